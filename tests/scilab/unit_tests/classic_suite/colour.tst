// =============================================================================
// Colour spaces in Scilab 6: int_cvtcolor's plane order, its round trips in
// single precision, and its printed errors.
// =============================================================================
// <-- CLI SHELL MODE -->
// <-- NO CHECK REF -->

function t = talmo_printed(instruction)
    f = TMPDIR + "/talmo_printed.txt";
    deletefile(f);
    diary(f, "new");
    execstr(instruction, "errcatch");
    diary(f, "close");
    t = strcat(mgetl(f), ascii(10));
endfunction

// ---- pure red: planes value, saturation, hue
red = zeros(2, 3, 3);
red(:, :, 1) = 1;
hsv = int_cvtcolor(red, "rgb2hsv");
assert_checkequal(size(hsv), [2 3 3]);
assert_checkequal(hsv(:, :, 1), ones(2, 3));
assert_checkalmostequal(hsv(:, :, 2), ones(2, 3), 1e-6);
assert_checkequal(hsv(:, :, 3), zeros(2, 3));

// ---- round trips come back to the input, in single precision
rand("seed", 7);
im = rand(4, 5, 3);
back = int_cvtcolor(int_cvtcolor(im, "rgb2hsv"), "hsv2rgb");
assert_checktrue(max(abs(back - im)) < 1e-6);
back = int_cvtcolor(int_cvtcolor(im, "rgb2ycrcb"), "ycrcb2rgb");
// OpenCV's YCrCb coefficients are rounded to a few digits each way
assert_checktrue(max(abs(back - im)) < 5e-4);
ycc = int_cvtcolor(im, "rgb2ycrcb");
y = 0.299 * im(:, :, 1) + 0.587 * im(:, :, 2) + 0.114 * im(:, :, 3);
assert_checktrue(max(abs(ycc(:, :, 3) - y)) < 1e-6);

// ---- errors are printed, not raised, and give no result
assert_checkequal(talmo_printed("int_cvtcolor(im, ""RGB2HSV"")"), "int_cvtcolor error: unsupport convertion code RGB2HSV.");
assert_checkequal(talmo_printed("int_cvtcolor(uint8(im * 255), ""nope"")"), "int_cvtcolor error: The input image must be double type.");
assert_checkequal(talmo_printed("int_cvtcolor(im(:, :, 1), ""rgb2hsv"")"), "int_cvtcolor error: The input image must be 3-channel image.");
assert_checkequal(execstr("int_cvtcolor(im, ""rgb2hsv "")", "errcatch"), 0);
assert_checkequal(execstr("x = int_cvtcolor(im, ""rgb2hsv "")", "errcatch"), 999);
assert_checkfalse(isdef("x"));
