// =============================================================================
// Resizing: int_imresize(image, factor or [rows cols] [, method]).
// =============================================================================
// <-- CLI SHELL MODE -->
// <-- NO CHECK REF -->

im = uint8(matrix(0:34, 5, 7));

// ---- new sizes: sides rounded half to even
r = int_imresize(im, 0.5);
assert_checkequal(size(r), [2 4]);
assert_checkequal(typeof(r), "uint8");
assert_checkequal(size(int_imresize(im, [10 20])), [10 20]);
assert_checkequal(size(int_imresize(im, [10; 20])), [10 20]);
assert_checkequal(size(int_imresize(im, [2.5 3.5])), [2 4]);
assert_checkequal(int_imresize(im, 1), im);

// ---- methods
assert_checkequal(int_imresize(im, 2), int_imresize(im, 2, "nearest"));
assert_checkequal(int_imresize([1 2; 3 4], 2), [1 1 2 2; 1 1 2 2; 3 3 4 4; 3 3 4 4]);
assert_checkequal(int_imresize([0 10], [1 4], "bilinear"), [0 2.5 7.5 10]);
assert_checkequal(int_imresize([0 10 20 30], [1 2], "area"), [5 25]);
// types come back as they went in; colour planes stay
assert_checkequal(int_imresize(int32([-7 16777217]), 1), int32([-7 16777216]));
assert_checkequal(size(int_imresize(uint8(ones(2, 2, 3)), 2, "bicubic")), [4 4 3]);

// ---- refusals
assert_checkerror("int_imresize(im, 2, ""Bilinear"")", ..
                  ["int_imresize: Interpolation method ''Bilinear'' is not supported."; ..
                   "See the help page of int_imresize for detailed information."]);
assert_checkerror("int_imresize(im, 0)", "int_imresize: The scaled image size is invalid.");
assert_checkerror("int_imresize(im, [0.5 3])", "int_imresize: The scaled image size is invalid.");
assert_checkerror("int_imresize(im, [1 2 3])", ..
                  "int_imresize: The second parameter should be a double value or 1X2 vector.");
