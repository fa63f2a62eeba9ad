// =============================================================================
// rgb2hsv: planes H, S, V in [0, 1] as MATLAB defines them, from uint8,
// uint16 and double images and colour maps; three outputs; errors.  The
// expected values of the 2x11 image are Octave's (image package) results.
// =============================================================================
// <-- CLI SHELL MODE -->
// <-- NO CHECK REF -->

// ---- hand-checked pixels: [r g b] -> [h s v]; ties take blue before green
// before red (MATLAB's order): [0.5 0.25 0.5] has h = (4 + 1) / 6
cases = [
  0    0    0      0     0    0
  1    0    0      0     1    1
  0    1    0      1/3   1    1
  0    0    1      2/3   1    1
  1    1    0      1/6   1    1
  1    0    1      5/6   1    1
  0.5  0.5  0.5    0     0    0.5
  0.5  0.25 0.5    5/6   0.5  0.5
  1    0.5  0.5    0     0.5  1
  0.2  0.4  0.1    5/18  0.75  0.4
];
for k = 1:size(cases, 1)
    hsv = rgb2hsv(matrix(cases(k, 1:3), 1, 1, 3));
    assert_checkalmostequal(matrix(hsv, 1, 3), cases(k, 4:6), 1e-15, 1e-15);
end

// ---- a 2x11 image against Octave
r = [0 1 0 0 1 0.5 0.2 1 0.3 0.25 0.6; 0 0 1 0 1 0.5 0.4 1 0.3 0.75 0.1];
g = [0 0 0 1 1 0.5 0.6 0 0.3 0.5 0.6; 0 1 0 1 0 0.25 0.1 0.5 0.7 0.25 0.6];
b = [0 0 1 1 0 0.5 0.8 1 0.3 0.75 0.2; 1 0 1 0 1 0.1 0.9 0.5 0.1 0.25 0.6];
x = cat(3, r, g, b);
octave = [0 0.66666666666666663 0 0.33333333333333331 0.66666666666666663 0.83333333333333337 0.5 0.33333333333333331 0.16666666666666666 0.83333333333333337 0 0.062499999999999993 0.55555555555555558 0.72916666666666663 0.83333333333333337 0 0 0.27777777777777779 0.58333333333333326 0 0.16666666666666663 0.5 0 1 1 1 1 1 1 1 1 1 0 0.80000000000000004 0.75 0.88888888888888884 1 0.5 0 0.8571428571428571 0.66666666666666674 0.66666666666666674 0.66666666666666663 0.83333333333333326 0 1 1 1 1 1 1 1 1 1 0.5 0.5 0.80000000000000004 0.90000000000000002 1 1 0.29999999999999999 0.69999999999999996 0.75 0.75 0.59999999999999998 0.59999999999999998];
hsv = rgb2hsv(x);
assert_checkequal(size(hsv), [2 11 3]);
assert_checkalmostequal(hsv(:)', octave, 1e-14, 1e-15);
// uint8 and uint16 are scaled to [0, 1] first (Octave's hue of uint8(x * 255))
// (Scilab's uint8() truncates, Octave's rounds: round first)
h8 = rgb2hsv(uint8(round(x * 255)));
assert_checkalmostequal(matrix(h8(:, :, 1), 1, -1), [0 0.66666666666666663 0 0.33333333333333331 0.66666666666666663 0.83333333333333337 0.5 0.33333333333333331 0.16666666666666666 0.83333333333333337 0 0.062091503267973851 0.55555555555555558 0.72875816993464049 0.83333333333333337 0 0 0.27777777777777779 0.58267716535433067 0 0.16666666666666663 0.5], 1e-14, 1e-15);
assert_checkalmostequal(rgb2hsv(uint16(round(x * 65535))), hsv, 0, 1e-4);
assert_checkequal(typeof(h8), "constant");

// ---- three outputs are the planes; a colour map gives a map
[h, s, v] = rgb2hsv(x);
assert_checkequal(h, hsv(:, :, 1));
assert_checkequal(s, hsv(:, :, 2));
assert_checkequal(v, hsv(:, :, 3));
map = [1 0 0; 0 1 0; 0.5 0.25 0.5];
assert_checkalmostequal(rgb2hsv(map), [0 1 1; 1/3 1 1; 5/6 0.5 0.5], 1e-15);
assert_checkequal(rgb2hsv([]), []);
// round trip through hsv2rgb
rand("seed", 3);
y = rand(20, 30, 3);
assert_checkalmostequal(hsv2rgb(rgb2hsv(y)), y, 1e-13, 1e-14);
// An image whose result is larger than the cache is written past it: the same
// doubles as its two halves give (written as usual), also where the planes do
// not share an alignment (an odd count), for each class; three planes too.
for w = [1200 1201]
    big = rand(w, w, 3);
    for im = list(big, uint8(255 * big), uint16(65535 * big))
        assert_checkequal(rgb2hsv(im), [rgb2hsv(im(1:600, :, :)); rgb2hsv(im(601:$, :, :))]);
    end
    [h, s, v] = rgb2hsv(uint8(255 * big));
    assert_checkequal(cat(3, h, s, v), rgb2hsv(uint8(255 * big)));
end

errors = [
    "rgb2hsv(int16(ones(2, 2, 3)))"   "rgb2hsv: Wrong type for input argument #1: A uint8, uint16 or double RGB image expected."
    "rgb2hsv(ones(2, 2, 3) > 0)"      "rgb2hsv: Wrong type for input argument #1: A uint8, uint16 or double RGB image expected."
    "rgb2hsv(ones(2, 2))"             "rgb2hsv: Wrong size for input argument #1: An H x W x 3 image or an N x 3 colour map expected."
    "rgb2hsv(uint8(ones(2, 3)))"      "rgb2hsv: Wrong size for input argument #1: An H x W x 3 image or an N x 3 colour map expected."
    "rgb2hsv(ones(2, 2, 4))"          "rgb2hsv: Wrong size for input argument #1: An H x W x 3 image or an N x 3 colour map expected."
    "rgb2hsv(x, x)"                   "rgb2hsv: Wrong number of input argument(s): 1 expected."
    "[a, b] = rgb2hsv(x)"             "rgb2hsv: Wrong number of output argument(s): 1 or 3 expected."
];
for k = 1:size(errors, 1)
    assert_checkerror(errors(k, 1), errors(k, 2));
end
