// =============================================================================
// insertText: the box at its anchor, the text inside it, options, classes,
// and the errors.
// =============================================================================
// <-- CLI SHELL MODE -->
// <-- NO CHECK REF -->

z = uint8(zeros(40, 80));

// ---- the default: black text on a yellow box of opacity 0.6, its top-left
// corner at the position (1-based)
o = insertText(z, [5 3], "Hi");
assert_checkequal(size(o), [40 80 3]);
assert_checkequal(typeof(o), "uint8");
r = double(o(:, :, 1)); b = double(o(:, :, 3));
[rows, cols] = find(r > 0);
assert_checkequal([min(rows) min(cols)], [3 5]);
// the box's colour: 0.6 * 255 = 153 in R and G, nothing in B
assert_checkequal(r(3, 5), 153);
assert_checkequal(double(o(3, 5, 2)), 153);
assert_checkequal(or(b <> 0), %f);
// outside the box nothing changes; inside it, the black text darkens some pixels
assert_checkequal(r(1:2, :), zeros(2, 80));
assert_checkequal(r(:, 1:4), zeros(40, 4));
box = r(min(rows):max(rows), min(cols):max(cols));
assert_checktrue(or(box < 153));
assert_checktrue(max(rows) < 40 & max(cols) < 80);

// ---- larger fonts give larger boxes, the text's own colour, no box
[r1, c1] = find(insertText(z, [1 1], "Hi", "FontSize", 10)(:, :, 1) > 0);
[r2, c2] = find(insertText(z, [1 1], "Hi", "FontSize", 20)(:, :, 1) > 0);
assert_checktrue(max(r2) > max(r1) & max(c2) > max(c1));
o = insertText(z, [1 1], "Hi", "TextColor", "white", "BoxOpacity", 0);
assert_checkequal(or(o(:, :, 3) <> o(:, :, 1)), %f);
assert_checktrue(max(o(:, :, 1)) > uint8(200));  // antialiased strokes
[rows, cols] = find(o(:, :, 1) > 0);
assert_checktrue(min(rows) > 1 & min(cols) > 1);
o = insertText(z, [1 1], "Hi", "BoxColor", [0 0 200], "BoxOpacity", 1);
assert_checkequal(double(matrix(o(1, 1, :), 1, 3)), [0 0 200]);

// ---- anchors: the box's right-bottom corner at the position
o = insertText(z, [60 30], "Hi", "AnchorPoint", "RightBottom");
[rows, cols] = find(o(:, :, 1) > 0);
assert_checkequal([max(rows) max(cols)], [30 60]);
o = insertText(z, [40 20], "Hi", "AnchorPoint", "Center");
[rows, cols] = find(o(:, :, 1) > 0);
assert_checktrue(abs((min(cols) + max(cols)) / 2 - 40) <= 1 & abs((min(rows) + max(rows)) / 2 - 20) <= 1);

// ---- several texts, one per row; numbers are written out
o = insertText(z, [1 1; 41 21], ["a"; "b"]);
assert_checkequal(double([o(1, 1, 1) o(21, 41, 1)]), [153 153]);
assert_checkequal(insertText(z, [1 1], 42), insertText(z, [1 1], "42"));
assert_checkequal(insertText(z, [1 1; 41 21], "same"), insertText(z, [1 1; 41 21], ["same"; "same"]));
// partly outside: the visible part
o = insertText(z, [75 35], "Hello");
assert_checkequal(o(1:34, :, :), uint8(zeros(34, 80, 3)));
assert_checkequal(double(o(35, 75, 1)), 153);  // the box's corner, in its margin

// ---- classes and the input untouched
d = zeros(20, 30, 3); keep = d;
o = insertText(d, [1 1], "x");
assert_checkequal(typeof(o), "constant");
assert_checkequal(o(1, 1, :), matrix([0.6 0.6 0], 1, 1, 3));
assert_checkequal(d, keep);
assert_checkequal(typeof(insertText(uint16(zeros(20, 30)), [1 1], "x")), "uint16");

// ---- errors
assert_checkerror("insertText(z, [1 1])", "insertText: Wrong number of input argument(s): 3 to 13 expected.");
assert_checkerror("insertText(z, [1 1 1], ""a"")", "insertText: Wrong size for input argument #2: Rows of [x y] expected.");
assert_checkerror("insertText(z, [1 1], list(1))", "insertText: Wrong type for input argument #3: A string, a vector of strings or real numbers expected.");
assert_checkerror("insertText(z, [1 1; 2 2], [""a""; ""b""; ""c""])", "insertText: Wrong size for input argument #3: One text or one per position (2) expected.");
assert_checkerror("insertText(z, [1 1], ""a"", ""FontSize"", 0)", "insertText: Wrong value for input argument #5: An integer from 1 to 200 expected.");
assert_checkerror("insertText(z, [1 1], ""a"", ""BoxOpacity"", -1)", "insertText: Wrong value for input argument #5: A value in [0, 1] expected.");
assert_checkerror("insertText(z, [1 1], ""a"", ""AnchorPoint"", ""Top"")", "insertText: Wrong value for input argument #5: ""LeftTop"", ""LeftCenter"", ""LeftBottom"", ""CenterTop"", ""Center"", ""CenterBottom"", ""RightTop"", ""RightCenter"" or ""RightBottom"" expected.");
assert_checkerror("insertText(z, [1 1], ""a"", ""Font"", ""Arial"")", "insertText: Wrong value for input argument #4: ""FontSize"", ""TextColor"", ""BoxColor"", ""BoxOpacity"" or ""AnchorPoint"" expected.");
assert_checkerror("insertText(z, [1 1], ""a"", ""TextColor"", ""grey"")", "insertText: Wrong value for input argument #5: A colour name (""blue"", ""green"", ""red"", ""cyan"", ""magenta"", ""yellow"", ""black"", ""white"" or their first letter, ""k"" for black) expected.");
