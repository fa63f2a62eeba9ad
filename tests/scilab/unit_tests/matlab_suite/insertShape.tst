// =============================================================================
// insertShape: 1-based positions, the pixels at the edges of each shape,
// several shapes a call, colours, opacity, classes, and the errors.
// =============================================================================
// <-- CLI SHELL MODE -->
// <-- NO CHECK REF -->

z = uint8(zeros(10, 12));
crisp = list("SmoothEdges", %f);

// ---- a rectangle [x y w h] covers columns x .. x+w-1 and rows y .. y+h-1;
// its border lies inside it
o = insertShape(z, "Rectangle", [2 3 4 5], "Color", [255 0 0]);
assert_checkequal(size(o), [10 12 3]);
assert_checkequal(typeof(o), "uint8");
r = o(:, :, 1);
expected = zeros(10, 12); expected(3:7, 2:5) = 255; expected(4:6, 3:4) = 0;
assert_checkequal(double(r), expected);
assert_checkequal(or(o(:, :, 2:3) <> uint8(0)), %f);
// a 2-pixel border: two rows and columns on each side, inside the box
o = insertShape(z, "Rectangle", [2 3 6 5], "LineWidth", 2, "Color", "white");
expected = zeros(10, 12); expected(3:7, 2:7) = 255; expected(5, 4:5) = 0;
assert_checkequal(double(o(:, :, 1)), expected);
// partly outside the image: the visible part is drawn
o = insertShape(z, "Rectangle", [-1 -1 4 4], "Color", "white");
expected = zeros(10, 12); expected(1:2, 2) = 255; expected(2, 1:2) = 255;
assert_checkequal(double(o(:, :, 1)), expected);
// entirely outside: nothing
assert_checkequal(insertShape(z, "Rectangle", [20 20 3 3]), cat(3, z, z, z));

// ---- filled shapes: opacity 0.6 by default, rounded halves away from zero
o = insertShape(z + 100, "FilledRectangle", [3 2 2 3]);
// yellow over 100: 0.6 * 255 + 0.4 * 100 = 193 in R and G, 0.4 * 100 = 40 in B
assert_checkequal(o(2:4, 3:4, 1), uint8(193 * ones(3, 2)));
assert_checkequal(o(2:4, 3:4, 3), uint8(40 * ones(3, 2)));
assert_checkequal(o(1, 3, 1), uint8(100));
assert_checkequal(o(2, 5, 1), uint8(100));
// 0.5 * 255 + 0.5 * 100 = 177.5 -> 178
o = insertShape(z + 100, "FilledRectangle", [1 1 2 2], "Opacity", 0.5, "Color", "white");
assert_checkequal(o(1:2, 1:2, 1), uint8(178 * ones(2, 2)));
o = insertShape(z, "FilledRectangle", [1 1 2 2], "Opacity", 1, "Color", "red");
assert_checkequal(o(1:2, 1:2, 1), uint8(255 * ones(2, 2)));
assert_checkequal(o(3, 3, 1), uint8(0));

// ---- lines through the points [x1 y1 x2 y2 ...]
o = insertShape(z, "Line", [1 1 4 4 8 4], "Color", "white", crisp(:));
expected = zeros(10, 12); expected([1 12 23 34]) = 255; expected(4, 5:8) = 255;
assert_checkequal(double(o(:, :, 1)), expected);
// antialiased by default (MATLAB's SmoothEdges): the inner points at full
// strength, their neighbours and the ends partly covered
o = insertShape(z, "Line", [1 1 4 4], "Color", "white");
r = double(o(:, :, 1));
assert_checkequal(r([12 23]), [255 255]);
assert_checktrue(r(1, 1) > 0 & r(1, 1) < 255);
assert_checktrue(o(1, 2, 1) > 0 & o(1, 2, 1) < 255);

// ---- circles [x y r]: the outline at distance r, the centre left alone
o = insertShape(z, "Circle", [6 6 3], "Color", "white", crisp(:));
r = double(o(:, :, 1));
assert_checkequal(r([6 6 3 9], [3 9 6 6])([1 6 11 16]), [255 255 255 255]);
assert_checkequal(r(6, 6), 0);
assert_checkequal(r([6 6 2 10], [2 10 6 6])([1 6 11 16]), [0 0 0 0]);
o = insertShape(z, "FilledCircle", [6 6 3], "Color", "white", "Opacity", 1, crisp(:));
r = double(o(:, :, 1));
assert_checkequal(r(3:9, 6)', 255 * ones(1, 7));
assert_checkequal(r(6, 3:9), 255 * ones(1, 7));
assert_checkequal([r(2, 6) r(10, 6) r(6, 2) r(6, 10)], [0 0 0 0]);

// ---- several shapes, one row each, one colour each
o = insertShape(z, "Rectangle", [1 1 2 2; 5 5 2 2], "Color", ["red"; "blue"]);
assert_checkequal(double([o(1, 1, 1) o(1, 1, 3) o(5, 5, 1) o(5, 5, 3)]), [255 0 0 255]);
o = insertShape(z, "Rectangle", [1 1 2 2; 5 5 2 2], "Color", [0 255 0; 10 20 30]);
assert_checkequal(double(matrix(o(5, 5, :), 1, 3)), [10 20 30]);
assert_checkequal(double(matrix(o(1, 1, :), 1, 3)), [0 255 0]);

// ---- classes: the input's class, colours in its range; grey becomes RGB
for t = list(list(uint16(zeros(4, 4)), [65535 65535 0]), list(int16(zeros(4, 4)), [32767 32767 -32768]), ..
             list(zeros(4, 4), [1 1 0]))
    o = insertShape(t(1), "Rectangle", [1 1 2 2]);
    assert_checkequal(typeof(o), typeof(t(1)));
    assert_checkequal(double(matrix(o(1, 1, :), 1, 3)), t(2));
    assert_checkequal(double(matrix(o(3, 3, :), 1, 3)), [0 0 0]);
end
rgb = uint8(grand(6, 7, 3, "uin", 0, 255));
keep = rgb;
o = insertShape(rgb, "Rectangle", [2 2 3 3]);
assert_checkequal(rgb, keep);
assert_checkequal(o(5:6, :, :), rgb(5:6, :, :));
assert_checkequal(double(matrix(o(2, 2, :), 1, 3)), [255 255 0]);
// the names are matched without regard to case
assert_checkequal(insertShape(z, "filledcircle", [3 3 1], "color", "W", "OPACITY", 1), ..
                  insertShape(z, "FilledCircle", [3 3 1], "Color", "white", "Opacity", 1));

// ---- errors
assert_checkerror("insertShape(z, ""Rectangle"")", "insertShape: Wrong number of input argument(s): 3 to 11 expected.");
assert_checkerror("insertShape(z == 0, ""Rectangle"", [1 1 2 2])", "insertShape: Wrong type for input argument #1: A uint8, uint16, int16 or double image expected.");
assert_checkerror("insertShape(uint8(zeros(3, 3, 2)), ""Rectangle"", [1 1 2 2])", "insertShape: Wrong size for input argument #1: An H x W grey or H x W x 3 RGB image expected.");
assert_checkerror("insertShape(z, ""Star"", [1 1 2 2])", "insertShape: Wrong value for input argument #2: ""Rectangle"", ""FilledRectangle"", ""Line"", ""Polygon"", ""FilledPolygon"", ""Circle"" or ""FilledCircle"" expected.");
assert_checkerror("insertShape(z, ""Rectangle"", [1 1 2])", "insertShape: Wrong size for input argument #3: Rows of [x y width height] expected.");
assert_checkerror("insertShape(z, ""Circle"", [1 1])", "insertShape: Wrong size for input argument #3: Rows of [x y radius] expected.");
assert_checkerror("insertShape(z, ""Line"", [1 1 2])", "insertShape: Wrong size for input argument #3: Rows of [x1 y1 x2 y2 ...] expected.");
assert_checkerror("insertShape(z, ""Rectangle"", ""a"")", "insertShape: Wrong type for input argument #3: Rows of [x y width height] expected.");
assert_checkerror("insertShape(z, ""Rectangle"", [1 %nan 2 2])", "insertShape: Wrong value for input argument #3: Finite positions expected.");
assert_checkerror("insertShape(z, ""Rectangle"", [1 1 2 2], ""Color"", ""pink"")", "insertShape: Wrong value for input argument #5: A colour name (""blue"", ""green"", ""red"", ""cyan"", ""magenta"", ""yellow"", ""black"", ""white"" or their first letter, ""k"" for black) expected.");
assert_checkerror("insertShape(z, ""Rectangle"", [1 1 2 2], ""Color"", [1 2])", "insertShape: Wrong type for input argument #5: A colour name, a vector of names or rows of [R G B] expected.");
assert_checkerror("insertShape(z, ""Rectangle"", [1 1 2 2], ""Color"", [""red""; ""blue""])", "insertShape: Wrong size for input argument #5: One colour or one per shape (1) expected.");
assert_checkerror("insertShape(z, ""Rectangle"", [1 1 2 2], ""LineWidth"", 0)", "insertShape: Wrong value for input argument #5: An integer from 1 to 1000 expected.");
assert_checkerror("insertShape(z, ""FilledRectangle"", [1 1 2 2], ""Opacity"", 2)", "insertShape: Wrong value for input argument #5: A value in [0, 1] expected.");
assert_checkerror("insertShape(z, ""Line"", [1 1 2 2], ""SmoothEdges"", 1)", "insertShape: Wrong type for input argument #5: A boolean expected.");
assert_checkerror("insertShape(z, ""Line"", [1 1 2 2], ""Thickness"", 1)", "insertShape: Wrong value for input argument #4: ""Color"", ""LineWidth"", ""Opacity"" or ""SmoothEdges"" expected.");
assert_checkerror("insertShape(z, ""Line"", [1 1 2 2], ""Color"")", "insertShape: Wrong number of input arguments: options come as name-value pairs.");

// ---- far-off positions are cut off, nothing breaks
assert_checkequal(insertShape(z, "FilledRectangle", [1 1 1e300 1e300], "Opacity", 1, "Color", "white")(:, :, 1), uint8(255 * ones(10, 12)));
assert_checkequal(insertShape(z, "Circle", [-1e300 1 3]), cat(3, z, z, z));
r = insertShape(z, "Line", [1 1 1e300 -1e300 3 3], "LineWidth", 4);
assert_checkequal(size(r), [10 12 3]);
