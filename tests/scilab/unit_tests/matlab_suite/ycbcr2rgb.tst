// =============================================================================
// ycbcr2rgb: the inverse of rgb2ycbcr (BT.601 studio range as MATLAB defines
// it) for uint8, uint16, double and maps; saturation and rounding; errors.
// Integer results are Octave's (image package).
// =============================================================================
// <-- CLI SHELL MODE -->
// <-- NO CHECK REF -->

r = [0 255 0 0 255 128 51 255; 0 0 255 0 255 128 102 255];
g = [0 0 255 0 255 128 153 0; 255 0 0 255 0 64 26 128];
b = [0 0 0 255 255 128 204 255; 0 255 255 0 255 26 230 128];
x = uint8(cat(3, r, g, b));
z = ycbcr2rgb(rgb2ycbcr(x));
assert_checkequal(inttype(z), 11);
assert_checkequal(double(z(:))', [0 0 254 0 0 255 0 0 255 255 128 129 51 103 255 255 0 255 0 0 255 0 0 255 255 0 128 64 152 26 0 128 0 1 0 255 1 254 255 1 255 254 128 27 205 230 254 128]);
// the studio limits give black and white; values beyond them saturate
w = uint8(cat(3, [16 235 0 255], [128 128 0 255], [128 128 0 255]));
assert_checkequal(double(matrix(ycbcr2rgb(w), 1, -1)), [0 255 0 255 0 255 136 125 0 255 0 255]);

// ---- uint16 and double round trips
x16 = uint16(x) * 257;
d16 = double(ycbcr2rgb(rgb2ycbcr(x16))) - double(x16);
assert_checktrue(max(abs(d16)) <= 257);
xd = double(x) / 255;
assert_checkalmostequal(ycbcr2rgb(rgb2ycbcr(xd)), xd, 0, 1e-12);
// ---- double results are clipped to [0, 1], as MATLAB does
assert_checkequal(matrix(ycbcr2rgb(cat(3, 0, 0.5, 0.5)), 1, 3), [0 0 0]);
assert_checkequal(matrix(ycbcr2rgb(cat(3, 1, 0.5, 0.5)), 1, 3), [1 1 1]);
// ---- maps
m = rgb2ycbcr([1 0 0; 0 1 0; 0.2 0.4 0.6]);
assert_checkalmostequal(ycbcr2rgb(m), [1 0 0; 0 1 0; 0.2 0.4 0.6], 0, 1e-12);
assert_checkequal(ycbcr2rgb([]), []);

errors = [
    "ycbcr2rgb(int8(ones(2, 2, 3)))"    "ycbcr2rgb: Wrong type for input argument #1: A uint8, uint16 or double YCbCr image expected."
    "ycbcr2rgb(uint8(ones(2, 2, 2)))"   "ycbcr2rgb: Wrong size for input argument #1: An H x W x 3 image or an N x 3 colour map expected."
    "ycbcr2rgb()"                       "ycbcr2rgb: Wrong number of input argument(s): 1 expected."
];
for k = 1:size(errors, 1)
    assert_checkerror(errors(k, 1), errors(k, 2));
end
