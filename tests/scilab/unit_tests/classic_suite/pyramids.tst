// =============================================================================
// Pyramids: impyramid(image, "reduce" | "expand").
// =============================================================================
// <-- CLI SHELL MODE -->
// <-- NO CHECK REF -->

im = uint8(50 * ones(4, 6));

// ---- sizes: halved rounding up, or doubled; a constant image stays constant
assert_checkequal(impyramid(im, "reduce"), uint8(50 * ones(2, 3)));
assert_checkequal(impyramid(im, "expand"), uint8(50 * ones(8, 12)));
assert_checkequal(size(impyramid(uint8(ones(5, 7)), "reduce")), [3 4]);
assert_checkequal(size(impyramid(1, "reduce")), [1 1]);
assert_checkequal(size(impyramid(1, "expand")), [2 2]);

// ---- the 5x5 Gaussian: weights [1 4 6 4 1]/16, mirrored at the border
impulse = zeros(4, 4);
impulse(3, 3) = 256;
assert_checkequal(impyramid(impulse, "reduce"), [4 14; 14 49]);

// ---- types and planes kept
c = impyramid(uint8(ones(4, 6, 3)), "reduce");
assert_checkequal(size(c), [2 3 3]);
assert_checkequal(typeof(c), "uint8");

// ---- refusals: the message begins with the method the caller gave
assert_checkerror("impyramid(im, ""Reduce"")", "Reduce, undefined method.");
assert_checkequal(execstr("impyramid(int32(im), ""reduce"")", "errcatch"), 999);
assert_checktrue(strindex(lasterror(), "impyramid: OpenCV") == 1);
