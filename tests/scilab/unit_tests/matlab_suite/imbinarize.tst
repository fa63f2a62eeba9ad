// =============================================================================
// imbinarize: Otsu's global level by default, a level and an image of levels
// brought to each class's range, "adaptive" with its options, and the errors.
// =============================================================================
// <-- CLI SHELL MODE -->
// <-- NO CHECK REF -->

// The disk-on-a-ramp image: Otsu's level is 123/255 (graythresh's fixture from
// Octave's image package), so the global result is I > 123.
[X, Y] = meshgrid(1:16, 1:12);
I = uint8(150 * bool2s((X - 8.3).^2 + (Y - 6.6).^2 < 16) + 3 * X + 2 * Y);
bw = imbinarize(I);
assert_checkequal(typeof(bw), "boolean");
assert_checkequal(bw, I > 123);
assert_checkequal(imbinarize(I, "global"), bw);
assert_checkequal(imbinarize(I, "GLOBAL"), bw);
assert_checkequal(imbinarize(double(I) / 255), bw);

// hand-checked: [image, level, expected]; level 0.4 is 102 for uint8, 26214
// for uint16, -32768 + 26214 = -6554 for int16; the pixel must be above it.
cases = list( ..
  list(uint8([0 102 103 255]), 0.4, [%f %f %t %t]), ..
  list(uint16([0 26214 26215 65535]), 0.4, [%f %f %t %t]), ..
  list(int16([-32768 -6554 -6553 32767]), 0.4, [%f %f %t %t]), ..
  list([0 0.4 0.41 1], 0.4, [%f %f %t %t]), ..
  list([-0.5 1.5], 0.5, [%f %t]), ..
  list(uint8([0 1]), 0, [%f %t]), ..
  list(int16([-32768 -32767]), 0, [%f %t]), ..
  list(uint8([254 255]), 1, [%f %f]), ..
  list(uint8([254 255]'), 0.999, [%f %t]'));
for k = 1:size(cases)
    c = cases(k);
    assert_checkequal(imbinarize(c(1), c(2)), c(3));
end
// an image of levels, one a pixel (unit scale, brought to the class's range)
assert_checkequal(imbinarize([0.2 0.8; 0.5 0.5], [0.1 0.9; 0.5 0.4]), [%t %f; %f %t]);
assert_checkequal(imbinarize(uint8([100 200]), [0.5 0.5]), [%f %t]);
assert_checkequal(imbinarize(int16([0 -1]), [0.5 0.5]), [%t %f]);

// "adaptive": a 2 x 2 image has a 1 x 1 neighbourhood (2 floor(2/16) + 1), so
// its level is the pixel scaled by 0.6 + (1 - s) (bright) or 0.4 + s (dark)
A = uint8([0 10; 20 30]);
assert_checkequal(imbinarize(A, "adaptive"), [%f %f; %f %f]);
assert_checkequal(imbinarize(A, "adaptive", "ForegroundPolarity", "dark"), [%f %t; %t %t]);
assert_checkequal(imbinarize(A, "adaptive", "Sensitivity", 1), [%f %t; %t %t]);
assert_checkequal(imbinarize(A, "Adaptive", "sensitivity", 0.8, "foregroundpolarity", "DARK"), [%f %f; %f %f]);
// and on a larger image, the comparison with adaptthresh's level
assert_checkequal(imbinarize(I, "adaptive", "Sensitivity", 0.4), double(I) / 255 > adaptthresh(I, 0.4));

// empty in, empty out; one value: Otsu's level is 0, so a zero image is all false and any other all true
assert_checkequal(imbinarize(uint8([])), []);
assert_checkequal(imbinarize(uint8(zeros(3, 3))), zeros(3, 3) == 1);
assert_checkequal(imbinarize(uint8(ones(3, 3) * 9)), ones(3, 3) == 1);

assert_checkerror("imbinarize()", "imbinarize: Wrong number of input argument(s): 1 to 6 expected.");
assert_checkerror("imbinarize([%t %f])", "imbinarize: Wrong type for input argument #1: A uint8, uint16, int16 or double image expected.");
assert_checkerror("imbinarize(ones(2, 2, 3))", "imbinarize: Wrong size for input argument #1: A grey image (H x W) expected.");
assert_checkerror("imbinarize(I, ""local"")", "imbinarize: Wrong value for input argument #2: ""global"" or ""adaptive"" expected.");
assert_checkerror("imbinarize(I, 1.5)", "imbinarize: Wrong value for input argument #2: A level in [0, 1] expected.");
assert_checkerror("imbinarize(I, ones(2, 2))", "imbinarize: Wrong size for input argument #2: An image of levels of the size of #1 expected.");
assert_checkerror("imbinarize(I, ""global"", 0.5)", "imbinarize: Wrong number of input argument(s): 1 to 2 expected.");
assert_checkerror("imbinarize(I, ""adaptive"", ""Size"", 3)", "imbinarize: Wrong value for input argument #3: ""Sensitivity"" or ""ForegroundPolarity"" expected.");
assert_checkerror("imbinarize(I, ""adaptive"", ""Sensitivity"", -1)", "imbinarize: Wrong value for input argument #4: A sensitivity in [0, 1] expected.");
assert_checkerror("imbinarize(I, ""adaptive"", ""ForegroundPolarity"", ""grey"")", "imbinarize: Wrong value for input argument #4: ""bright"" or ""dark"" expected.");
assert_checkerror("imbinarize(I, ""adaptive"", ""Sensitivity"")", "imbinarize: Wrong number of input arguments: options come as name-value pairs.");
