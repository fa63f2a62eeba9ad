// =============================================================================
// im2bw: a level in [0, 1] (0.5 by default) brought to each class's range,
// colour through rgb2gray, and the errors.
// =============================================================================
// <-- CLI SHELL MODE -->
// <-- NO CHECK REF -->

// Fixture (Octave's image package): im2bw(I, 0.4) of the disk-on-a-ramp
// image has 51 pixels set.
[X, Y] = meshgrid(1:16, 1:12);
I = uint8(150 * bool2s((X - 8.3).^2 + (Y - 6.6).^2 < 16) + 3 * X + 2 * Y);
assert_checkequal(sum(bool2s(im2bw(I, 0.4))), 51);
assert_checkequal(im2bw(I, 0.4), I > 102);

// hand-checked: [image, level, expected]; 0.5 is 127.5 for uint8
cases = list( ..
  list(uint8([127 128]), [], [%f %t]), ..
  list(uint16([32767 32768]), [], [%f %t]), ..
  list(int16([-1 0]), [], [%f %t]), ..
  list([0.5 0.51], [], [%f %t]), ..
  list([%t %f], [], [%t %f]), ..
  list([%t %f], 1, [%f %f]), ..
  list(uint8([0 1; 2 3]), 0, [%f %t; %t %t]));
for k = 1:size(cases)
    c = cases(k);
    if c(2) == [] then
        bw = im2bw(c(1));
    else
        bw = im2bw(c(1), c(2));
    end
    assert_checkequal(bw, c(3));
end
// RGB: the grey of rgb2gray
C = cat(3, I, I / 2, uint8(255) - I);
assert_checkequal(im2bw(C, 0.3), im2bw(rgb2gray(C), 0.3));
assert_checkequal(im2bw(double(C) / 255, 0.3), im2bw(rgb2gray(double(C) / 255), 0.3));
assert_checkequal(im2bw([]), []);

assert_checkerror("im2bw()", "im2bw: Wrong number of input argument(s): 1 to 2 expected.");
assert_checkerror("im2bw(int32(1))", "im2bw: Wrong type for input argument #1: A uint8, uint16, int16, double or boolean image expected.");
assert_checkerror("im2bw(ones(2, 2, 2))", "im2bw: Wrong size for input argument #1: An H x W grey or H x W x 3 RGB image expected.");
assert_checkerror("im2bw(int16(ones(2, 2, 3)))", "im2bw: Wrong type for input argument #1: A uint8, uint16 or double RGB image expected.");
assert_checkerror("im2bw(I, -0.1)", "im2bw: Wrong value for input argument #2: A level in [0, 1] expected.");
