// =============================================================================
// label2rgb: MATLAB's default map (jet over max(L) colours) and zero colour
// (white), named maps, matrices, zero colours, the fixed shuffle, classes of
// L, and the errors.
// =============================================================================
// <-- CLI SHELL MODE -->
// <-- NO CHECK REF -->

function c = colours(rgb)
    c = [double(matrix(rgb(:, :, 1), -1, 1)) double(matrix(rgb(:, :, 2), -1, 1)) double(matrix(rgb(:, :, 3), -1, 1))];
endfunction

// Fixtures: Octave's image package (its jet, hot and summer are MATLAB's formulas).
fixtures = list( ..
  list(list(0:9), [255 255 255;0 0 255;0 85 255;0 170 255;0 255 255;85 255 170;170 255 85;255 255 0;255 170 0;255 85 0]), ..
  list(list(0:3), [255 255 255;0 0 255;0 255 255;255 255 0]), ..
  list(list(0:6, "hot", "k"), [0 0 0;128 0 0;255 0 0;255 128 0;255 255 0;255 255 128;255 255 255]), ..
  list(list(0:4, "summer", [0.2 0.4 0.6]), [51 102 153;0 128 102;85 170 102;170 212 102;255 255 102]), ..
  list(list(uint8([0 3 1]), [0.1 0.2 0.3; 0.5 0.5 0.5; 1 0 0.498]), [255 255 255;255 0 127;26 51 77]));
for k = 1:size(fixtures)
    a = fixtures(k)(1);
    select size(a)
    case 1 then r = label2rgb(a(1));
    case 2 then r = label2rgb(a(1), a(2));
    case 3 then r = label2rgb(a(1), a(2), a(3));
    end
    assert_checkequal(inttype(r), 11);
    assert_checkequal(size(r), [size(a(1)) 3]);
    assert_checkequal(colours(r), fixtures(k)(2));
end

// hand-checked: MATLAB's ramps at m = 3 (rows 0, 1/2, 1 of the ramp: 0, 128, 255)
cases = list( ..
  list("gray", [0 0 0; 128 128 128; 255 255 255]), ..
  list("cool", [0 255 255; 128 128 255; 255 0 255]), ..
  list("spring", [255 0 255; 255 128 128; 255 255 0]), ..
  list("autumn", [255 0 0; 255 128 0; 255 255 0]), ..
  list("winter", [0 0 255; 0 128 191; 0 255 128]), ..
  list("copper", [0 0 0; 159 100 63; 255 199 127]), ..
  list("GRAY", [0 0 0; 128 128 128; 255 255 255]));
for k = 1:size(cases)
    c = cases(k);
    assert_checkequal(colours(label2rgb([1 2 3], c(1))), c(2));
end
// zero colours by letter and name, L of any label class
L = [0 1; 2 0];
assert_checkequal(label2rgb(L, "gray", "r")(:, :, 1), uint8([255 0; 255 255]));
assert_checkequal(label2rgb(L, "gray", "blue")(1, 1, :), matrix(uint8([0 0 255]), 1, 1, 3));
assert_checkequal(label2rgb(int16(L)), label2rgb(L));
assert_checkequal(label2rgb(uint16(L)), label2rgb(L));
assert_checkequal(label2rgb(L == 1), label2rgb(double(L == 1)));
assert_checkequal(label2rgb(bwlabel([1 0 1 0 1] == 1)), label2rgb([1 0 2 0 3]));
assert_checkequal(label2rgb(zeros(2, 2)), uint8(255 * ones(2, 2, 3)));
assert_checkequal(label2rgb([]), []);
// the shuffle: the map's colours, each once, in a fixed order different from the plain one
M = [(1:12)' / 12, zeros(12, 2)];
s1 = label2rgb(1:12, M, "k", "shuffle");
assert_checkequal(s1, label2rgb(1:12, M, "k", "shuffle"));
assert_checkequal(gsort(double(s1(:, :, 1)), "g", "i"), double(label2rgb(1:12, M)(:, :, 1)));
assert_checkfalse(and(s1 == label2rgb(1:12, M, "k", "noshuffle")));

assert_checkerror("label2rgb()", "label2rgb: Wrong number of input argument(s): 1 to 4 expected.");
assert_checkerror("label2rgb(""a"")", "label2rgb: Wrong type for input argument #1: A label matrix (real or integer) expected.");
assert_checkerror("label2rgb([0 1.5])", "label2rgb: Wrong value for input argument #1: labels 0 to 2^24 (non-negative integers) expected.");
assert_checkerror("label2rgb([0 -1])", "label2rgb: Wrong value for input argument #1: labels 0 to 2^24 (non-negative integers) expected.");
assert_checkerror("label2rgb([0 %nan])", "label2rgb: Wrong value for input argument #1: labels 0 to 2^24 (non-negative integers) expected.");
msg = "label2rgb: Wrong value for input argument #2: a colormap (m x 3 in [0, 1]) or ""jet"", ""gray"", ""hot"", ""cool"", ""spring"", ""summer"", ""autumn"", ""winter"", ""copper"", ""bone"" expected.";
assert_checkerror("label2rgb([0 1], ""parula"")", msg);
assert_checkerror("label2rgb([0 1], [1 2 3])", msg);
assert_checkerror("label2rgb([0 1], ones(2, 2))", msg);
assert_checkerror("label2rgb([0 3], eye(2, 3))", "label2rgb: Wrong size for input argument #2: a colormap of at least 3 colours (the largest label) expected.");
assert_checkerror("label2rgb([0 1], ""jet"", ""q"")", "label2rgb: Wrong value for input argument #3: An RGB triple in [0, 1] or a colour ""y"", ""m"", ""c"", ""r"", ""g"", ""b"", ""w"", ""k"" expected.");
assert_checkerror("label2rgb([0 1], ""jet"", [2 0 0])", "label2rgb: Wrong value for input argument #3: An RGB triple in [0, 1] or a colour ""y"", ""m"", ""c"", ""r"", ""g"", ""b"", ""w"", ""k"" expected.");
assert_checkerror("label2rgb([0 1], ""jet"", ""w"", ""random"")", "label2rgb: Wrong value for input argument #4: ""noshuffle"" or ""shuffle"" expected.");
