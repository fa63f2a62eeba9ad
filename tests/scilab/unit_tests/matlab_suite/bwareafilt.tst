// =============================================================================
// bwareafilt: the objects whose area lies in a range, or the n largest or
// smallest, 8- or 4-connected, ties, classes, empty and full images, errors.
// =============================================================================
// <-- CLI SHELL MODE -->
// <-- NO CHECK REF -->

// Objects (8-connected): a 2x2 square of 4 at the top left, a column of 2
// below it, a bent 3 (a diagonal step), an 8 (a row of 4 and a 2x2 square
// joined at a corner), a row of 3 and a column of 4.
B = [1 1 0 0 1 0 0 1 1 1;
     1 1 0 0 1 0 0 0 0 0;
     0 0 0 1 0 0 1 1 0 1;
     1 0 0 0 0 0 1 1 0 1;
     1 0 1 1 1 1 0 0 0 1;
     0 0 0 0 0 0 0 0 0 1] == 1;
function s = vals(r)
    if typeof(r) == "boolean" then r = bool2s(r); end
    s = double(r(:))';
endfunction
// Fixtures: Octave's image package.
r_2_4 = [1 1 0 1 1 0 1 1 0 0 0 0 0 0 0 0 0 0 0 0 1 0 0 0 1 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1 0 0 0 0 0 1 0 0 0 0 0 1 0 1 1 1 1];
r_3_inf = [1 1 0 0 0 0 1 1 0 0 0 0 0 0 0 0 1 0 0 0 1 0 1 0 1 1 0 0 1 0 0 0 0 0 1 0 0 0 1 1 0 0 1 0 1 1 0 0 1 0 0 0 0 0 1 0 1 1 1 1];
r_2_4_c4 = [1 1 0 1 1 0 1 1 0 0 0 0 0 0 0 0 1 0 0 0 0 0 1 0 1 1 0 0 1 0 0 0 0 0 1 0 0 0 1 1 0 0 1 0 1 1 0 0 1 0 0 0 0 0 1 0 1 1 1 1];
n2 = [1 1 0 0 0 0 1 1 0 0 0 0 0 0 0 0 1 0 0 0 0 0 1 0 0 0 0 0 1 0 0 0 0 0 1 0 0 0 1 1 0 0 0 0 1 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0];
n1s = [0 0 0 1 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0];
n2_c4 = [1 1 0 0 0 0 1 1 0 0 0 0 0 0 0 0 1 0 0 0 0 0 1 0 0 0 0 0 1 0 0 0 0 0 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0];
n3s_c4 = [0 0 0 1 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1 0 0 0 1 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0];
r = bwareafilt(B, [2 4]);
assert_checkequal(typeof(r), "boolean");
assert_checkequal(size(r), [6 10]);
assert_checkequal(vals(r), r_2_4);
assert_checkequal(vals(bwareafilt(B, [3 %inf])), r_3_inf);
assert_checkequal(vals(bwareafilt(B, [2 4], 4)), r_2_4_c4);
assert_checkequal(vals(bwareafilt(B, 2)), n2);
assert_checkequal(vals(bwareafilt(B, 2, "largest", 8)), n2);
assert_checkequal(vals(bwareafilt(B, 1, "smallest")), n1s);
assert_checkequal(vals(bwareafilt(B, 2, 4)), n2_c4);
assert_checkequal(vals(bwareafilt(B, 3, "Smallest", 4)), n3s_c4);

// hand-checked: the range's ends are in; each class (non-zero is in)
R = zeros(6, 10); R(5, 3:6) = 1; R(3:4, 7:8) = 1;     // the 8, alone of its size
assert_checkequal(bwareafilt(B, [8 8]), R == 1);
assert_checkequal(bwareafilt(B, [8 8], 4), B & %f);   // with 4 it is two 4s
assert_checkequal(bwareafilt(B, 1), R == 1);
E = B; E(1, 8:10) = %f; E(1:2, 5) = %f; E(3, 4) = %f; E(4:5, 1) = %f;
assert_checkequal(bwareafilt(B, [4 %inf]), E);
for x = list(uint8(B) * 7, uint16(B), int16(B) * -3, double(B) * 0.5)
    assert_checkequal(bwareafilt(x, [2 4]), bwareafilt(B, [2 4]));
    assert_checkequal(bwareafilt(x, 1, "smallest", 4), bwareafilt(B, 1, "smallest", 4));
end
// ties for the n-th place go to the objects met first column by column
// (MATLAB's order), here the one in the lower left, not the upper right
T = [0 0 0 1 1; 0 0 0 0 0; 1 1 0 0 0];
assert_checkequal(bwareafilt(T == 1, 1), [0 0 0 0 0; 0 0 0 0 0; 1 1 0 0 0] == 1);
assert_checkequal(bwareafilt(T' == 1, 1), [0 0 0 1 1; 0 0 0 0 0; 0 0 0 0 0]' == 1);   // the transpose: the other one
// n larger than the number of objects keeps them all; a range with none
// in it, none
assert_checkequal(bwareafilt(B, 100), B);
assert_checkequal(bwareafilt(B, [5 7]), B & %f);
assert_checkequal(bwareafilt(B, [0 0]), B & %f);
// empty and full images
assert_checkequal(bwareafilt(ones(3, 4) == 1, 1), ones(3, 4) == 1);
assert_checkequal(bwareafilt(ones(3, 4) == 1, [1 11]), zeros(3, 4) == 1);
assert_checkequal(bwareafilt(zeros(3, 4) == 1, 2, "smallest"), zeros(3, 4) == 1);
assert_checkequal(bwareafilt([], 1), []);

assert_checkerror("bwareafilt(B)", "bwareafilt: Wrong number of input argument(s): 2 to 4 expected.");
assert_checkerror("bwareafilt(int32(B), 1)", "bwareafilt: Wrong type for input argument #1: A boolean or real binary image (non-zero is in) expected.");
assert_checkerror("bwareafilt(uint8(ones(2, 2, 3)), 1)", "bwareafilt: Wrong size for input argument #1: A 2-D binary image (H x W) expected.");
assert_checkerror("bwareafilt(B, 0)", "bwareafilt: Wrong value for input argument #2: A positive integer count of objects expected.");
assert_checkerror("bwareafilt(B, 1.5)", "bwareafilt: Wrong value for input argument #2: A positive integer count of objects expected.");
assert_checkerror("bwareafilt(B, [4 2])", "bwareafilt: Wrong value for input argument #2: [low high] areas, 0 <= low <= high, expected.");
assert_checkerror("bwareafilt(B, [%nan 2])", "bwareafilt: Wrong value for input argument #2: [low high] areas, 0 <= low <= high, expected.");
assert_checkerror("bwareafilt(B, [1 2 3])", "bwareafilt: Wrong type for input argument #2: A real vector of 1 to 2 elements expected.");
assert_checkerror("bwareafilt(B, 2, ""biggest"")", "bwareafilt: Wrong value for input argument #3: ""largest"" or ""smallest"" expected.");
assert_checkerror("bwareafilt(B, [1 2], ""largest"")", "bwareafilt: Wrong type for input argument #3: A connectivity (4 or 8) expected: ""largest"" and ""smallest"" go with a count n.");
assert_checkerror("bwareafilt(B, 2, 6)", "bwareafilt: Wrong value for input argument #3: 4 or 8 expected.");
assert_checkerror("bwareafilt(B, 2, ""largest"", 4, 1)", "bwareafilt: Wrong number of input argument(s): 2 to 4 expected.");
assert_checkerror("bwareafilt(B, [1 2], 4, 4)", "bwareafilt: Wrong number of input argument(s): 3 expected here.");
