// =============================================================================
// im2uint8: MATLAB's scaling, rounding (halves away from zero) and saturation
// from every image class, the indexed form, and the errors.  Expected values
// were computed with Octave's image package (same definitions as MATLAB's).
// =============================================================================
// <-- CLI SHELL MODE -->
// <-- NO CHECK REF -->

// ---- double: x * 255 rounded, clipped to [0, 1] first, NaN gives 0;
// 2.5/255 and 127.5/255 are halves (OpenCV's rounding to even gives 2 and 128)
d = [0 0.5 1 -0.2 1.3 %nan 2.5/255 0.25 127.5/255 1/3 %inf -%inf];
assert_checkequal(im2uint8(d), uint8([0 128 255 0 255 0 3 64 128 85 255 0]));
// ---- uint16: x / 257 rounded
u16 = uint16([0 128 129 385 386 65535 32768 257 1000]);
assert_checkequal(im2uint8(u16), uint8([0 0 1 1 2 255 128 1 4]));
// ---- int16: shifted to uint16 first
i16 = int16([-32768 -32767 0 -1 32767 100 -129 -128]);
assert_checkequal(im2uint8(i16), uint8([0 0 128 127 255 128 127 127]));
// ---- logical: 0 / 255; uint8 unchanged
assert_checkequal(im2uint8([%f %t; %t %f]), uint8([0 255; 255 0]));
assert_checkequal(im2uint8(uint8([0 7 255])), uint8([0 7 255]));

// ---- shapes are kept, any number of dimensions; empty gives empty
x = rand(3, 4, 3);
y = im2uint8(x);
assert_checkequal(size(y), [3 4 3]);
assert_checkequal(y, uint8(floor(x * 255 + 0.5)));
assert_checkequal(size(im2uint8(rand(2, 3, 2, 2))), [2 3 2 2]);
assert_checkequal(im2uint8([]), uint8([]));
// a large image goes through the parallel path with the same values
big = grand(1000, 700, 3, "unf", -0.1, 1.1);
ref = uint8(floor(min(max(big, 0), 1) * 255 + 0.5));
assert_checkequal(im2uint8(big), ref);

// ---- indexed: double indices 1..256 become 0..255, uint16 must fit
assert_checkequal(im2uint8([1 2 256], "indexed"), uint8([0 1 255]));
assert_checkequal(im2uint8(uint16([0 255]), "INDEXED"), uint8([0 255]));

// ---- errors
errors = [
    "im2uint8(int8(1))"               "im2uint8: Wrong type for input argument #1: A uint8, uint16, int16, double or boolean image expected."
    "im2uint8(int32(1))"              "im2uint8: Wrong type for input argument #1: A uint8, uint16, int16, double or boolean image expected."
    "im2uint8(uint32(1))"             "im2uint8: Wrong type for input argument #1: A uint8, uint16, int16, double or boolean image expected."
    "im2uint8(""a"")"                 "im2uint8: Wrong type for input argument #1: A uint8, uint16, int16, double or boolean image expected."
    "im2uint8(1 + %i)"                "im2uint8: Wrong type for input argument #1: A uint8, uint16, int16, double or boolean image expected."
    "im2uint8(%t, ""indexed"")"       "im2uint8: Wrong type for input argument #1: A uint8, uint16 or double indexed image expected."
    "im2uint8([1 257], ""indexed"")"  "im2uint8: Wrong value for input argument #1: indices from 1 to 256 expected."
    "im2uint8([0 1], ""indexed"")"    "im2uint8: Wrong value for input argument #1: indices from 1 to 256 expected."
    "im2uint8(1.5, ""indexed"")"      "im2uint8: Wrong value for input argument #1: indices from 1 to 256 expected."
    "im2uint8(uint16(256), ""indexed"")" "im2uint8: Wrong value for input argument #1: indices from 0 to 255 expected."
    "im2uint8(1, ""direct"")"         "im2uint8: Wrong value for input argument #2: ""indexed"" expected."
    "im2uint8(1, 2)"                  "im2uint8: Wrong type for input argument #2: A string expected."
    "im2uint8()"                      "im2uint8: Wrong number of input argument(s): 1 to 2 expected."
    "[a, b] = im2uint8(1)"            "im2uint8: Wrong number of output argument(s): 1 expected."
];
for k = 1:size(errors, 1)
    assert_checkerror(errors(k, 1), errors(k, 2));
end
