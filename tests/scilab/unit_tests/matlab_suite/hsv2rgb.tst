// =============================================================================
// hsv2rgb: MATLAB's H x W x 3 form, and Scilab's own forms (N x 3 map, three
// planes, three outputs) giving exactly what Scilab's own hsv2rgb gives.
// =============================================================================
// <-- CLI SHELL MODE -->
// <-- NO CHECK REF -->

// ---- hand-checked: [h s v] -> [r g b]
cases = [
  0     1    1     1    0    0
  1/3   1    1     0    1    0
  2/3   1    1     0    0    1
  1     1    1     1    0    0
  1/6   1    1     1    1    0
  5/6   0.5  0.5   0.5  0.25 0.5
  0.25  0    0.7   0.7  0.7  0.7
  0.5   0.5  0.8   0.4  0.8  0.8
];
for k = 1:size(cases, 1)
    rgb = hsv2rgb(matrix(cases(k, 1:3), 1, 1, 3));
    assert_checkequal(size(rgb), [1 1 3]);
    assert_checkalmostequal(matrix(rgb, 1, 3), cases(k, 4:6), 1e-15, 1e-15);
end
// ---- the image form keeps H x W and gives planes with three outputs
rand("seed", 5);
hsv = rand(6, 9, 3);
rgb = hsv2rgb(hsv);
assert_checkequal(size(rgb), [6 9 3]);
[r, g, b] = hsv2rgb(hsv);
assert_checkequal(r, rgb(:, :, 1));
assert_checkequal(b, rgb(:, :, 3));
assert_checkequal(hsv2rgb([]), []);
// An image whose result is larger than the cache is written past it: the same
// doubles as the image's two halves give (each small enough to be written as
// usual), also where the planes do not share an alignment (an odd count).
for w = [1200 1201]
    big = rand(w, w, 3);
    top = hsv2rgb(big(1:600, :, :));
    bottom = hsv2rgb(big(601:$, :, :));
    assert_checkequal(hsv2rgb(big), [top; bottom]);
end

// ---- Scilab's own forms: the same values as Scilab's own macro, also for
// hues outside [0, 1] where its rule differs from MATLAB's
exec(SCI + "/modules/graphics/macros/hsv2rgb.sci", -1);
scilab_hsv2rgb = hsv2rgb;
clear hsv2rgb;
assert_checkequal([typeof(scilab_hsv2rgb) typeof(hsv2rgb)], ["function" "fptr"]);
maps = list(rand(50, 3), [0 1 1; 1 1 1; 1/6 1 0.5; 0 0 0], [1.2 1 1; -0.1 1 1; 0.5 0.5 0.5]);
for k = 1:size(maps)
    m = maps(k);
    assert_checkequal(hsv2rgb(m), scilab_hsv2rgb(m));
    [r1, g1, b1] = hsv2rgb(m);
    [r2, g2, b2] = scilab_hsv2rgb(m);
    assert_checkequal(list(r1, g1, b1), list(r2, g2, b2));
    if modulo(size(m, 1), 2) == 0 then
        h = matrix(m(:, 1), 2, -1); s = matrix(m(:, 2), 2, -1); v = matrix(m(:, 3), 2, -1);
        assert_checkequal(hsv2rgb(h, s, v), scilab_hsv2rgb(h, s, v));
        [r1, g1, b1] = hsv2rgb(h, s, v);
        [r2, g2, b2] = scilab_hsv2rgb(h, s, v);
        assert_checkequal(list(r1, g1, b1), list(r2, g2, b2));
    end
end
// the classic use: a colour map for a figure
assert_checkequal(hsv2rgb([(0:7)'/8 ones(8, 2)]), scilab_hsv2rgb([(0:7)'/8 ones(8, 2)]));

errors = [
    "hsv2rgb(uint8(ones(2, 2, 3)))"       "hsv2rgb: Wrong type for input argument #1: A double HSV image or colour map expected."
    "hsv2rgb(ones(2, 2))"                 "hsv2rgb: Wrong size for input argument #1: An H x W x 3 image or an N x 3 colour map expected."
    "hsv2rgb(ones(2, 2, 2))"              "hsv2rgb: Wrong size for input argument #1: An H x W x 3 image or an N x 3 colour map expected."
    "hsv2rgb(1, 2)"                       "hsv2rgb: Wrong number of input argument(s): 1 or 3 expected."
    "hsv2rgb(1, [2 3], 4)"                "hsv2rgb: Wrong size for input argument #2: 1 elements expected."
    "hsv2rgb(1, 1, ""a"")"                "hsv2rgb: Wrong type for input argument #3: A double matrix expected."
    "[a, b] = hsv2rgb(ones(1, 3))"        "hsv2rgb: Wrong number of output argument(s): 1 or 3 expected."
];
for k = 1:size(errors, 1)
    assert_checkerror(errors(k, 1), errors(k, 2));
end
