// =============================================================================
// Two-operand arithmetic: int_imadd, int_imsubtract, int_immultiply,
// int_imdivide, int_imabsdiff.
// =============================================================================
// <-- CLI SHELL MODE -->
// <-- NO CHECK REF -->

a = uint8([250 5; 100 0]);

// ---- image and real scalar: 8-bit stays 8-bit and saturates
assert_checkequal(int_imadd(a, 10), uint8([255 15; 110 10]));
assert_checkequal(int_imsubtract(a, 10), uint8([240 0; 90 0]));
// the factor scales before rounding (half to even), and /2 is *0.5
assert_checkequal(int_immultiply(uint8([1 3 5 255]), 0.5), uint8([0 2 2 128]));
assert_checkequal(int_imdivide(uint8([1 3 5 255]), 2), uint8([0 2 2 128]));
assert_checkequal(int_imdivide([1 -3], 4), [0.25 -0.75]);

// ---- two images
assert_checkequal(int_imabsdiff(a, uint8([200 10; 100 1])), uint8([50 5; 0 1]));
assert_checkequal(int_immultiply(a, uint8([2 2; 2 2])), uint8([255 10; 200 0]));
assert_checkequal(int_imabsdiff(3, 5), 2);

// ---- every plane of a colour image alike
c = uint8(cat(3, [1 2], [3 4], [5 6]));
assert_checkequal(int_imadd(c, 1), uint8(cat(3, [2 3], [4 5], [6 7])));

// ---- refusals, each primitive naming itself
assert_checkerror("int_imadd(a, uint8(1))", ..
                  "int_imadd: The second argument should be a double scalar, or of the same size with the first.");
assert_checkequal(execstr("int_imabsdiff(a, 1)", "errcatch"), 999);
assert_checkequal(lasterror(), "int_imabsdiff: The two input images do not have same image size.");
assert_checkerror("int_imsubtract(c, double(c(:, :, 1)))", ..
                  "int_imsubtract: The two input images do not have same channel number.");
assert_checkerror("int_imdivide(a, [1 2; 3 4])", "int_imdivide: The two input images do not have same depth.");
// the session goes on
assert_checkequal(int_imadd(uint8(1), 1), uint8(2));
