// =============================================================================
// rgb2ycbcr: BT.601 studio range as MATLAB defines it (Y in [16, 235], Cb and
// Cr in [16, 240] for uint8, x 257 for uint16, / 255 for double), colour
// maps, errors.  Integer results are Octave's (image package); Octave derives
// its double coefficients from Kr and Kb while MATLAB uses the rounded table,
// so doubles are checked against the table within 1e-6 of Octave.
// =============================================================================
// <-- CLI SHELL MODE -->
// <-- NO CHECK REF -->

r = [0 255 0 0 255 128 51 255; 0 0 255 0 255 128 102 255];
g = [0 0 255 0 255 128 153 0; 255 0 0 255 0 64 26 128];
b = [0 0 0 255 255 128 204 255; 0 255 255 0 255 26 230 128];
x = uint8(cat(3, r, g, b));
y = rgb2ycbcr(x);
assert_checkequal(inttype(y), 11);
assert_checkequal(size(y), [2 8 3]);
assert_checkequal(double(y(:))', [16 145 81 41 145 106 41 145 235 106 126 84 126 78 106 159 128 54 90 240 54 202 240 54 128 202 128 102 166 206 202 109 128 34 240 110 34 222 110 34 128 222 128 159 80 147 222 184]);
y16 = rgb2ycbcr(uint16(x) * 257);
assert_checkequal(inttype(y16), 12);
assert_checkequal(double(y16(:))', [4112 37150 20941 10528 37150 27357 10528 37150 60395 27357 32364 21505 32434 19999 27357 40745 32896 13826 23182 61680 13826 51966 61680 13826 32896 51966 32896 26169 42538 53028 51966 28058 32896 8793 61680 28215 8793 56999 28215 8793 32896 56999 32896 40818 20446 37730 56999 47232]);

// ---- double: the table, exactly; black and white are the studio limits
T = [65.481 128.553 24.966; -37.797 -74.203 112; 112 -93.786 -18.214];
xd = double(x) / 255;
yd = rgb2ycbcr(xd);
for c = 1:3
    ref = [16 128 128](c) / 255 + (T(c, 1) * xd(:, :, 1) + T(c, 2) * xd(:, :, 2) + T(c, 3) * xd(:, :, 3)) / 255;
    assert_checkalmostequal(yd(:, :, c), ref, 1e-14);
end
assert_checkalmostequal(matrix(rgb2ycbcr(zeros(1, 1, 3)), 1, 3), [16 128 128] / 255, 1e-15);
assert_checkalmostequal(matrix(rgb2ycbcr(ones(1, 1, 3)), 1, 3), [235 128 128] / 255, 1e-14);
octave_d = [0.062745098039215685 0.56687450980392162 0.31953333333333334 0.16065098039215686 0.56687450980392162 0.41743921568627446 0.16065098039215686 0.56687450980392162];
assert_checkalmostequal(matrix(yd(1:8), 1, -1), octave_d, 0, 1e-6);
// double is not clipped (MATLAB keeps out-of-range values)
assert_checkalmostequal(matrix(rgb2ycbcr(cat(3, 2, 0, 0)), 1, 3), ([16 128 128] + 2 * T(:, 1)') / 255, 1e-14);

// ---- rounding halves away from zero, saturation: a uint8 pixel whose Y is
// 16 + 65.481 * 255 / 255 ... computed by hand for pure red: 81.481 -> 81,
// Cb 128 - 37.797 = 90.203 -> 90, Cr 128 + 112 = 240
assert_checkequal(double(matrix(rgb2ycbcr(uint8(cat(3, 255, 0, 0))), 1, 3)), [81 90 240]);

// ---- colour maps
map = [0 0 0; 1 1 1; 1 0 0];
ym = rgb2ycbcr(map);
assert_checkequal(size(ym), [3 3]);
assert_checkalmostequal(ym(3, :), ([16 128 128] + T(:, 1)') / 255, 1e-14);
assert_checkequal(rgb2ycbcr([]), []);

errors = [
    "rgb2ycbcr(int16(ones(2, 2, 3)))"   "rgb2ycbcr: Wrong type for input argument #1: A uint8, uint16 or double RGB image expected."
    "rgb2ycbcr(ones(2, 2, 3) > 0)"      "rgb2ycbcr: Wrong type for input argument #1: A uint8, uint16 or double RGB image expected."
    "rgb2ycbcr(uint8(ones(2, 2)))"      "rgb2ycbcr: Wrong size for input argument #1: An H x W x 3 image or an N x 3 colour map expected."
    "rgb2ycbcr(ones(2, 4))"             "rgb2ycbcr: Wrong size for input argument #1: An H x W x 3 image or an N x 3 colour map expected."
    "rgb2ycbcr(x, ""709"")"             "rgb2ycbcr: Wrong number of input argument(s): 1 expected."
    "[a, b] = rgb2ycbcr(x)"             "rgb2ycbcr: Wrong number of output argument(s): 1 expected."
];
for k = 1:size(errors, 1)
    assert_checkerror(errors(k, 1), errors(k, 2));
end
