// =============================================================================
// Edges in Scilab 6: int_sobel and int_canny on small images whose answers are
// known, their errors, and both on the sample scene.
// =============================================================================
// <-- CLI SHELL MODE -->
// <-- NO CHECK REF -->

// What a call printed: the console text between diary on and off.
function t = talmo_printed(instruction)
    f = TMPDIR + "/talmo_printed.txt";
    deletefile(f);
    diary(f, "new");
    execstr(instruction, "errcatch");
    diary(f, "close");
    t = strcat(mgetl(f), ascii(10));
endfunction

// ---- int_sobel: the x derivative of a 3x3 image, worked out by hand
im = [1 2 4; 0 3 9; 5 5 5];
[magnitude, ratio] = int_sobel(im, 1, 0, -1);
assert_checkequal(magnitude, [6 18 12; 7 21 14; 3 9 6]);
assert_checkequal(ratio, -1);
// The default ratio 0.2: threshold 0.8 * 3 + 0.2 * 21 = 6.6
[edges, ratio] = int_sobel(im, 1, 0);
assert_checkequal(edges, uint8([0 255 255; 255 255 255; 0 255 0]));
assert_checkequal(ratio, 0.2);
assert_checkequal(int_sobel(uint8(im), 1, 0), edges);
assert_checkequal(int_sobel(uint16(im), 1, 0), edges);
assert_checkequal(int_sobel(im, 1, 0, 1), uint8(zeros(3, 3)));
[m, r] = int_sobel(im, 1, 0, %nan);
assert_checkequal(m, magnitude);
assert_checktrue(isnan(r));

// ---- int_sobel errors are raised
assert_checkequal(execstr("int_sobel(im, 2, 0)", "errcatch"), 999);
assert_checkequal(lasterror(), "error: int_sobel: The direction should be 0 or 1.");
assert_checkequal(execstr("int_sobel(im, [1 0], 0)", "errcatch"), 999);
assert_checkequal(lasterror(), "eroror: int_sobel: parameters for sobel must be scalars.");
assert_checkequal(execstr("int_sobel(ones(2, 2, 3), 1, 0)", "errcatch"), 999);
assert_checkequal(lasterror(), "int_sobel: The input image must be singel channel image.");
// Orders 0 and 0 are OpenCV's to refuse
assert_checkequal(execstr("int_sobel(im, 0, 0)", "errcatch"), 999);
assert_checktrue(strindex(lasterror(), "int_sobel: OpenCV") == 1);

// ---- int_canny: a step of 255 gives a line, a step of 1 rounds to nothing
step = [zeros(8, 4), 255 * ones(8, 4)];
line = zeros(8, 8);
line(:, 4) = 255;
assert_checkequal(int_canny(step, 50, 150, 3), uint8(line));
assert_checkequal(int_canny(step / 255, 50, 150, 3), uint8(zeros(8, 8)));

// ---- int_canny prints its own errors and gives no result
assert_checkequal(talmo_printed("int_canny(step, [50 60], 150, 3)"), "int_canny Error: arguments must be scalars");
assert_checkequal(execstr("int_canny(step, [50 60], 150, 3)", "errcatch"), 0);
// An aperture OpenCV refuses is raised
assert_checkequal(execstr("int_canny(step, 50, 150, 4)", "errcatch"), 999);
assert_checktrue(strindex(lasterror(), "int_canny: OpenCV") == 1);

// ---- the sample scene: a colour image is taken to grey first
photo = imread(talmo_getpath() + "/demos/data/scene.png");
e = int_canny(photo, 50, 150, 3);
assert_checkequal(size(e), [400 640]);
assert_checkequal(typeof(e), "uint8");
assert_checktrue(and(e == 0 | e == 255));
assert_checktrue(or(e == 255));
// uint8 images are read as Scilab holds them, other classes through image
// order: the same edges
assert_checkequal(e, int_canny(double(photo), 50, 150, 3));
rand("seed", 3);
for sz = list([1 1], [1 9], [9 1], [7 13], [400 641])
    g = uint8(85 * floor(4 * rand(sz(1), sz(2))));
    assert_checkequal(int_canny(g, 10, 30, 3), int_canny(double(g), 10, 30, 3));
    c = cat(3, g, 255 - g, g / 2);
    assert_checkequal(int_canny(c, 10, 30, 3), int_canny(double(c), 10, 30, 3));
end
grey = double(photo(:, :, 1)) * 0.299 + double(photo(:, :, 2)) * 0.587 + double(photo(:, :, 3)) * 0.114;
[s, r] = int_sobel(grey, 1, 1);
assert_checkequal(size(s), [400 640]);
assert_checktrue(or(s == 255));
