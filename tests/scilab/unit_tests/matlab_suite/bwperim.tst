// =============================================================================
// bwperim: the object pixels with a background neighbour (4 or 8), the
// outside counting as background, any class as a binary image, and the errors.
// =============================================================================
// <-- CLI SHELL MODE -->
// <-- NO CHECK REF -->

// Fixtures: Octave's image package (it agrees with MATLAB's definition).
BW = [1 1 1 0 0 0 0;
      1 1 1 0 1 1 0;
      1 1 1 0 1 1 0;
      0 0 0 0 1 1 1;
      0 1 1 1 1 1 1;
      0 1 1 1 1 1 1] == 1;
r = bwperim(BW);
assert_checkequal(typeof(r), "boolean");
assert_checkequal(bool2s(r(:))', [1 1 1 0 0 0 1 0 1 0 1 1 1 1 1 0 1 1 0 0 0 0 1 1 0 1 1 1 0 1 0 1 1 0 0 1 0 0 0 1 1 1]);
assert_checkequal(bool2s(bwperim(BW, 8)(:))', [1 1 1 0 0 0 1 0 1 0 1 1 1 1 1 0 1 1 0 0 0 0 1 1 0 1 1 1 1 1 0 1 1 1 0 1 0 0 0 1 1 1]);
assert_checkequal(bwperim(BW, 4), r);

// hand-checked: [image, conn, expected]; a full image's perimeter is its
// border (the outside is background); a pixel whose only background
// neighbour is diagonal is on the 8-perimeter only.
t = %t; f = %f;
D = ones(3, 3); D(1, 1) = 0;
cases = list( ..
  list(ones(3, 3), 4, [t t t; t f t; t t t]), ..
  list(ones(1, 1), 8, t), ..
  list(zeros(2, 2), 8, [f f; f f]), ..
  list([0 0 0 0 0; 0 1 1 1 0; 0 1 1 1 0; 0 1 1 1 0; 0 0 0 0 0], 4, [f f f f f; f t t t f; f t f t f; f t t t f; f f f f f]), ..
  list([D; ones(2, 3)], 4, [f t t; t f t; t f t; t f t; t t t]), ..
  list([D; ones(2, 3)], 8, [f t t; t t t; t f t; t f t; t t t]), ..
  list(uint8([0 5 5 5 0]), 4, [f t t t f]), ..
  list(uint16([0 5 5 5 0]'), 8, [f t t t f]'), ..
  list(int16([-1 -1 0]), 4, [t t f]), ..
  list([0.5 %nan 0], 4, [t t f]));
for k = 1:size(cases)
    c = cases(k);
    assert_checkequal(bwperim(c(1), c(2)), c(3));
end
assert_checkequal(bwperim([]), []);

assert_checkerror("bwperim()", "bwperim: Wrong number of input argument(s): 1 to 2 expected.");
assert_checkerror("bwperim(int32(BW))", "bwperim: Wrong type for input argument #1: A boolean or real binary image (non-zero is in) expected.");
assert_checkerror("bwperim(ones(2, 2, 2))", "bwperim: Wrong size for input argument #1: A 2-D binary image (H x W) expected.");
assert_checkerror("bwperim(BW, 6)", "bwperim: Wrong value for input argument #2: 4 or 8 expected.");
