// =============================================================================
// graythresh: Otsu's level on MATLAB's 256 bins for every class, ties as the
// mean bin, degenerate images, and the errors.
// =============================================================================
// <-- CLI SHELL MODE -->
// <-- NO CHECK REF -->

// A 12 x 16 image: a bright disk on a ramp.  Fixture: Octave's image package
// (graythresh 0.482352941176471 = 123/255 and otsuthresh's metric for uint8
// and double; for uint16 it counts 65536 bins and gives 0.484306095979248,
// where MATLAB's im2uint8 gives the uint8 level again).
[X, Y] = meshgrid(1:16, 1:12);
I = uint8(150 * bool2s((X - 8.3).^2 + (Y - 6.6).^2 < 16) + 3 * X + 2 * Y);
images = list(I, double(I) / 255, uint16(I) * 257, int16(double(I) * 257 - 32768), cat(3, I, I, I));
for k = 1:size(images)
    [level, em] = graythresh(images(k));
    assert_checkequal(level, 123 / 255);
    assert_checkalmostequal(em, 0.948245963972803, 1e-12);
end

// hand-checked: [image, level]; two groups of values tie on every bin between
// them (31 to 200, 1-based), whose mean 115.5 gives 114.5 / 255; a boolean's
// two values sit in bins 1 and 256 (mean 128); double is clipped to [0, 1],
// NaN counts as 0; one value, and an empty image, give 0.
cases = list( ..
  list(uint8([10 20 30; 200 210 220]), 114.5 / 255), ..
  list([%t %f], 127 / 255), ..
  list([-1 2], 127 / 255), ..
  list([%nan 1], 127 / 255), ..
  list(uint8(ones(4, 4) * 77), 0), ..
  list(zeros(3, 3), 0), ..
  list([], 0));
for k = 1:size(cases)
    c = cases(k);
    [level, em] = graythresh(c(1));
    assert_checkequal(level, c(2));
    assert_checktrue(em >= 0 & em <= 1);
end
// two separated values are perfectly split: metric 1; one value: 0
[level, em] = graythresh(uint8([0 0 255 255]));
assert_checkequal([level, em], [127 / 255, 1]);
[level, em] = graythresh(uint8(ones(4, 4) * 77));
assert_checkequal(em, 0);

assert_checkerror("graythresh()", "graythresh: Wrong number of input argument(s): 1 expected.");
assert_checkerror("graythresh(int32(1))", "graythresh: Wrong type for input argument #1: A uint8, uint16, int16, double or boolean image expected.");
assert_checkerror("graythresh(""a"")", "graythresh: Wrong type for input argument #1: A uint8, uint16, int16, double or boolean image expected.");
