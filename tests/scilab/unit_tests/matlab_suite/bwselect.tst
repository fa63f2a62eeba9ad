// =============================================================================
// bwselect: the objects holding the given points (columns c, rows r, MATLAB's
// rounding), 8 or 4 neighbours, points on the background or off the image,
// the linear indices, and the errors.  (Octave's bwselect does not follow
// MATLAB's default of 8 neighbours: no fixtures from it.)
// =============================================================================
// <-- CLI SHELL MODE -->
// <-- NO CHECK REF -->

B = [1 1 0 0 0 0 1; 0 1 1 0 1 1 0; 1 1 0 1 0 0 0; 1 1 0 1 0 1 1; 1 0 0 1 1 0 1] == 1;
L4 = bwlabel(B, 4);          // 1 to 5: the left block, the middle, the pair, the corner, the top right
// hand-checked: [c, r, n, the labels of L4 kept]
cases = list( ..
  list(1, 1, 4, 1), ..
  list([1 4.4], [1 3.4], 4, [1 2]), ..       // (3.4, 4.4) rounds to row 3, column 4
  list(5.4, 2.6, 4, []), ..                  // rounds to row 3, column 5: the background
  list(5.5, 2, 4, 3), ..                     // 5.5 rounds up to 6
  list([7 7], [5 1], 4, [4 5]), ..
  list(3, 1, 4, []), ..                      // background: nothing
  list([0 8 4], [1 1 %nan], 4, []));         // off the image: ignored
for k = 1:size(cases)
    c = cases(k);
    [b, idx] = bwselect(B, c(1), c(2), c(3));
    e = B & (L4 == -1);
    for j = c(4)
        e = e | (L4 == j);
    end
    assert_checkequal(b, e);
    if c(4) == [] then
        assert_checkequal(idx, []);
    else
        assert_checkequal(idx, find(e)');
    end
end
// 8 neighbours (the default): B is one object
assert_checkequal(bwselect(B, 6, 2), B);
assert_checkequal(bwselect(B, 6, 2, 8), B);
assert_checkequal(bwselect(uint8([0 7; 7 0]), 1, 2), [%f %t; %t %f]);
assert_checkequal(bwselect(uint8([0 7; 7 0]), 1, 2, 4), [%f %f; %t %f]);
assert_checkequal(bwselect([0 1 0 1]', [1; 1], [2; 4]), [%f %t %f %t]');
assert_checkequal(bwselect(zeros(2, 2), 1, 1), zeros(2, 2) == 1);
assert_checkequal(bwselect([], [], []), []);

assert_checkerror("bwselect(B)", "bwselect: Wrong number of input argument(s): 3 to 4 expected.");
assert_checkerror("bwselect(int32(B), 1, 1)", "bwselect: Wrong type for input argument #1: A boolean or real binary image (non-zero is in) expected.");
assert_checkerror("bwselect(B, ""a"", 1)", "bwselect: Wrong type for input argument #2: A real vector of coordinates expected.");
assert_checkerror("bwselect(B, 1, ones(2, 2))", "bwselect: Wrong size for input argument #3: A real vector of coordinates expected.");
assert_checkerror("bwselect(B, [1 2], 1)", "bwselect: Wrong size for input arguments #2 and #3: as many columns as rows expected.");
assert_checkerror("bwselect(B, 1, 1, 6)", "bwselect: Wrong value for input argument #4: 4 or 8 expected.");
