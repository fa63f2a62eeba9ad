// =============================================================================
// im2uint16: MATLAB's scaling, rounding and saturation from every image class,
// the indexed form, and the errors (values from Octave's image package).
// =============================================================================
// <-- CLI SHELL MODE -->
// <-- NO CHECK REF -->

d = [0 0.5 1 -0.2 1.3 %nan 2.5/255 0.25 127.5/255 1/3];
assert_checkequal(im2uint16(d), uint16([0 32768 65535 0 65535 0 643 16384 32768 21845]));
// a half: 1.5 / 65535 * 65535 rounds away from zero to 2
assert_checkequal(im2uint16(1.5 / 65535), uint16(2));
i16 = int16([-32768 -32767 0 -1 32767 100 -129 -128]);
assert_checkequal(im2uint16(i16), uint16([0 1 32768 32767 65535 32868 32639 32640]));
assert_checkequal(im2uint16(uint8([0 1 128 255])), uint16([0 257 32896 65535]));
assert_checkequal(im2uint16([%f %t]), uint16([0 65535]));
assert_checkequal(im2uint16(uint16([3 4])), uint16([3 4]));
assert_checkequal(size(im2uint16(uint8(ones(2, 3, 3)))), [2 3 3]);
assert_checkequal(im2uint16(uint8([])), uint16([]));

assert_checkequal(im2uint16([1 2 65536], "indexed"), uint16([0 1 65535]));
assert_checkequal(im2uint16(uint8([0 255]), "indexed"), uint16([0 255]));

errors = [
    "im2uint16(int8(1))"                "im2uint16: Wrong type for input argument #1: A uint8, uint16, int16, double or boolean image expected."
    "im2uint16(int16(1), ""indexed"")"  "im2uint16: Wrong type for input argument #1: A uint8, uint16 or double indexed image expected."
    "im2uint16(65537, ""indexed"")"     "im2uint16: Wrong value for input argument #1: indices from 1 to 65536 expected."
    "im2uint16(1, ""x"")"               "im2uint16: Wrong value for input argument #2: ""indexed"" expected."
    "im2uint16(1, ""indexed"", 3)"      "im2uint16: Wrong number of input argument(s): 1 to 2 expected."
];
for k = 1:size(errors, 1)
    assert_checkerror(errors(k, 1), errors(k, 2));
end
