// =============================================================================
// rgb2gray: MATLAB's weights and rounding for every class it takes, colour
// maps, and its errors.
// =============================================================================
// <-- CLI SHELL MODE -->
// <-- NO CHECK REF -->

w = [0.298936021293775 0.587043074451121 0.114020904255103];

// ---- single pixels: [R G B] -> expected grey (uint8).  The weighted sums are
// 28.5052, 27.5005, 198.50000456, 18.1509 and 0.1140: rounded to the nearest,
// and OpenCV's own fixed-point weights would give 28, 27 and 198 for the first three.
cases = [
    0    0  250   29
    0    8  200   28
  243  194  105  199
   10   20   30   18
    0    0    1    0
  255  255  255  255
];
for k = 1:size(cases, 1)
    px = uint8(matrix(cases(k, 1:3), 1, 1, 3));
    g = rgb2gray(px);
    assert_checkequal(g, uint8(cases(k, 4)));
end

// ---- a 2x4 image against Octave's image functions (rgb2gray of the same
// values as uint8, uint16 (x 257) and double (/ 255))
v = [0 255 10 100 0 255 20 100 0 255 30 100 7 128 64 200 1 2 3 4 5 6 77 88];
im = uint8(matrix(v, 2, 4, 3));
assert_checkequal(rgb2gray(im), uint8([0 21 5 52; 226 89 152 157]));
assert_checkequal(rgb2gray(uint16(im) * 257), uint16([29 5382 1203 13449; 58121 22887 39078 40435]));
d = rgb2gray(double(im) / 255);
assert_checkalmostequal(d, [4.4714e-04 8.2128e-02 1.8351e-02 2.0521e-01; 8.8687e-01 3.4923e-01 5.9629e-01 6.1700e-01], 1e-4);
// double stays double and is the plain weighted sum (no rounding, no clipping)
dd = matrix(v, 2, 4, 3) / 255;
assert_checkalmostequal(d, w(1) * dd(:, :, 1) + w(2) * dd(:, :, 2) + w(3) * dd(:, :, 3), 1e-15);
assert_checkequal(rgb2gray(cat(3, 2, 2, 2)), w(1) * 2 + w(2) * 2 + w(3) * 2);
assert_checkequal(rgb2gray(cat(3, -1, 0, 0)), -w(1));

// ---- sizes: H x W x 3 gives H x W; an empty image ([] in Scilab) gives []
assert_checkequal(size(rgb2gray(uint8(zeros(5, 7, 3)))), [5 7]);
assert_checkequal(rgb2gray([]), []);
assert_checkequal(rgb2gray(uint8([])), uint8([]));
big = uint8(grand(300, 400, 3, "uin", 0, 255));
bg = rgb2gray(big);
ref = uint8(floor(w(1) * double(big(:, :, 1)) + w(2) * double(big(:, :, 2)) + w(3) * double(big(:, :, 3)) + 0.5));
assert_checkequal(bg, ref);

// ---- a colour map (N x 3 double) gives a grey map: the grey in all three columns
map = [1 0 0; 0 1 0; 0 0 1; 0.5 0.5 0.5];
gm = rgb2gray(map);
assert_checkequal(size(gm), [4 3]);
assert_checkequal(gm(:, 1), gm(:, 3));
assert_checkalmostequal(gm(:, 2), [w(1); w(2); w(3); 0.5 * sum(w)], 1e-15);

// ---- errors, each naming what is accepted
errors = [
    "rgb2gray(int8(ones(2, 2, 3)))"        "rgb2gray: Wrong type for input argument #1: A uint8, uint16 or double RGB image expected."
    "rgb2gray(int16(ones(2, 2, 3)))"       "rgb2gray: Wrong type for input argument #1: A uint8, uint16 or double RGB image expected."
    "rgb2gray(ones(2, 2, 3) == 1)"         "rgb2gray: Wrong type for input argument #1: A uint8, uint16 or double RGB image expected."
    "rgb2gray(""abc"")"                    "rgb2gray: Wrong type for input argument #1: A uint8, uint16 or double RGB image expected."
    "rgb2gray(ones(2, 2, 3) * %i)"         "rgb2gray: Wrong type for input argument #1: A uint8, uint16 or double RGB image expected."
    "rgb2gray(uint8(ones(4, 5)))"          "rgb2gray: Wrong size for input argument #1: An H x W x 3 RGB image or an N x 3 colour map expected."
    "rgb2gray(ones(4, 5))"                 "rgb2gray: Wrong size for input argument #1: An H x W x 3 RGB image or an N x 3 colour map expected."
    "rgb2gray(uint8(ones(4, 5, 4)))"       "rgb2gray: Wrong size for input argument #1: An H x W x 3 RGB image or an N x 3 colour map expected."
    "rgb2gray(uint8(ones(2, 2, 3, 2)))"    "rgb2gray: Wrong size for input argument #1: A uint8, uint16 or double RGB image expected."
    "rgb2gray()"                           "rgb2gray: Wrong number of input argument(s): 1 expected."
    "rgb2gray(im, im)"                     "rgb2gray: Wrong number of input argument(s): 1 expected."
    "[a, b] = rgb2gray(im)"                "rgb2gray: Wrong number of output argument(s): 1 expected."
];
for k = 1:size(errors, 1)
    assert_checkerror(errors(k, 1), errors(k, 2));
end
