// =============================================================================
// im2double and im2single: MATLAB's scaling from every image class, the
// indexed form, and the errors (values from Octave's image package).  Scilab
// has no single precision: im2single gives the same doubles.
// =============================================================================
// <-- CLI SHELL MODE -->
// <-- NO CHECK REF -->

u16 = uint16([0 128 129 385 386 65535 32768 257 1000]);
i16 = int16([-32768 -32767 0 -1 32767 100 -129 -128]);
u8 = uint8([0 1 128 255]);
cases = list(..
    list(u8, [0 0.0039215686274509803 0.50196078431372548 1]), ..
    list(u16, [0 0.001953154802777142 0.0019684138246738384 0.0058747234302281223 0.0058899824521248187 1 0.50000762951094835 0.0039215686274509803 0.015259021896696421]), ..
    list(i16, [0 1.5259021896696422e-05 0.50000762951094835 0.49999237048905165 1 0.50153353170061798 0.49803921568627452 0.49805447470817121]), ..
    list([%t %f], [1 0]), ..
    list([0.2 -3 %nan 7], [0.2 -3 %nan 7]));
for f = ["im2double" "im2single"]
    for k = 1:size(cases)
        c = cases(k);
        execstr("r = " + f + "(c(1));");
        assert_checkequal(typeof(r), "constant");
        assert_checkalmostequal(r, c(2), 1e-15);
    end
    execstr("r = " + f + "(uint8(ones(2, 3, 3, 2)));");
    assert_checkequal(size(r), [2 3 3 2]);
    execstr("r = " + f + "(uint8([3 0]), ""indexed"");");
    assert_checkequal(r, [4 1]);
    execstr("r = " + f + "(uint16([65535]), ""indexed"");");
    assert_checkequal(r, 65536);
    execstr("r = " + f + "([2 5], ""indexed"");");
    assert_checkequal(r, [2 5]);
    assert_checkerror(f + "(int8(1))", f + ": Wrong type for input argument #1: A uint8, uint16, int16, double or boolean image expected.");
    assert_checkerror(f + "(uint32(1))", f + ": Wrong type for input argument #1: A uint8, uint16, int16, double or boolean image expected.");
    assert_checkerror(f + "(%t, ""indexed"")", f + ": Wrong type for input argument #1: A uint8, uint16 or double indexed image expected.");
    assert_checkerror(f + "(1, ""index"")", f + ": Wrong value for input argument #2: ""indexed"" expected.");
    assert_checkerror(f + "()", f + ": Wrong number of input argument(s): 1 to 2 expected.");
end
// the input is never changed (results are new values)
a = uint8([1 2 3]);
b = im2double(a);
assert_checkequal(a, uint8([1 2 3]));
// im2single is im2double's twin (doubles: Scilab has no single precision)
assert_checkequal(im2single(uint8([0 51 255])), [0 0.2 1]);
assert_checkequal(im2single(int16([-32768 32767])), [0 1]);
