// =============================================================================
// bwlabeln: a 2-D image's labels are bwlabel's (MATLAB's order, 4 or 8
// neighbours, 8 the default), the count, and the errors.
// =============================================================================
// <-- CLI SHELL MODE -->
// <-- NO CHECK REF -->

// Fixture: Octave's image package (bwlabeln, 8 neighbours).
B = [1 1 0 0 0 0 1; 0 1 1 0 1 1 0; 1 1 0 1 0 0 0; 1 1 0 1 0 1 1; 1 0 0 1 1 0 1] == 1;
[L, n] = bwlabeln(B);
assert_checkequal(L, double(B));
assert_checkequal(n, 1);
// hand-checked: [image, conn, expected L]
cases = list( ..
  list(B, 4, [1 1 0 0 0 0 5; 0 1 1 0 3 3 0; 1 1 0 2 0 0 0; 1 1 0 2 0 4 4; 1 0 0 2 2 0 4]), ..
  list([0 1; 1 0], 4, [0 2; 1 0]), ..
  list([0 1; 1 0], 8, [0 1; 1 0]), ..
  list(zeros(2, 3), 8, zeros(2, 3)), ..
  list(uint8(ones(2, 3)), 4, ones(2, 3)));
for k = 1:size(cases)
    c = cases(k);
    [L, n] = bwlabeln(c(1), c(2));
    assert_checkequal(L, c(3));
    assert_checkequal(n, max([0; c(3)(:)]));
    assert_checkequal(L, bwlabel(c(1), c(2)));
end
assert_checkequal(bwlabeln([]), []);

assert_checkerror("bwlabeln()", "bwlabeln: Wrong number of input argument(s): 1 to 2 expected.");
assert_checkerror("bwlabeln(ones(2, 2, 2))", "bwlabeln: Wrong size for input argument #1: A 2-D binary image (H x W) expected.");
assert_checkerror("bwlabeln(B, 26)", "bwlabeln: Wrong value for input argument #2: 4 or 8 expected.");
assert_checkerror("bwlabeln(""ab"")", "bwlabeln: Wrong type for input argument #1: A boolean or real binary image (non-zero is in) expected.");
