// =============================================================================
// bweuler: objects less holes with 8 or 4 neighbours, borders, empty and full
// images, classes, and the errors.
// =============================================================================
// <-- CLI SHELL MODE -->
// <-- NO CHECK REF -->

// Fixtures: Octave's image package.
B = [1 1 0 0 0 0 1; 0 1 1 0 1 1 0; 1 1 0 1 0 0 0; 1 1 0 1 0 1 1; 1 0 0 1 1 0 1] == 1;
R = ones(5, 5) == 1; R(2:4, 2:4) = %f; R(3, 3) = %t;
assert_checkequal([bweuler(B, 4) bweuler(B, 8) bweuler(R, 4) bweuler(R, 8)], [5 1 1 1]);
assert_checkequal(bweuler(B), 1);

// hand-checked: [image, n, expected]
O = ones(3, 3); O(2, 2) = 0;
X = [1 0 1; 0 1 0; 1 0 1];
cases = list( ..
  list(O, 8, 0), ..
  list(O, 4, 0), ..
  list(X, 8, 1), ..
  list(X, 4, 5), ..
  list(1 - X, 8, 0), ..         // a diamond ring: closed through diagonals, its hole the centre
  list(1 - X, 4, 4), ..         // four separate pixels with 4 neighbours
  list([O O], 8, -1), ..        // one object, two holes
  list(ones(4, 4), 8, 1), ..
  list(zeros(4, 4), 4, 0), ..
  list(uint8([0 9 0 9]), 8, 2), ..
  list(int16([-1; 0; -1]), 4, 2), ..
  list([%nan 0 1], 8, 2));
for k = 1:size(cases)
    c = cases(k);
    assert_checkequal(bweuler(c(1), c(2)), c(3));
end
assert_checkequal(bweuler([]), 0);
// the same as regionprops' EulerNumber over a single object
assert_checkequal(bweuler(R(:, 1:2)), regionprops(R(:, 1:2) , "EulerNumber").EulerNumber);

assert_checkerror("bweuler()", "bweuler: Wrong number of input argument(s): 1 to 2 expected.");
assert_checkerror("bweuler(int32(B))", "bweuler: Wrong type for input argument #1: A boolean or real binary image (non-zero is in) expected.");
assert_checkerror("bweuler(ones(2, 2, 2))", "bweuler: Wrong size for input argument #1: A 2-D binary image (H x W) expected.");
assert_checkerror("bweuler(B, 6)", "bweuler: Wrong value for input argument #2: 4 or 8 expected.");
