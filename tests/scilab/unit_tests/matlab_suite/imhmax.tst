// =============================================================================
// imhmax: the maxima lowered by h (the reconstruction of im - h under im),
// 8- or 4-connected, each class, h rounded in an integer class, saturation,
// and the errors.
// =============================================================================
// <-- CLI SHELL MODE -->
// <-- NO CHECK REF -->

A = uint8([10 10 10 10 10 10 10 10 10 10;
           10 22 22 22 10 10 44 10 10 10;
           10 22 22 22 10 10 10 45 10 10;
           10 22 22 21 10 10 10 10 44 10;
           10 10 10 10 10 9 10 10 10 10;
           10 10 10 10 9 9 9 10 10 10;
           10 10 10 10 10 9 10 3 10 10;
           10 10 10 10 10 10 10 10 10 10]);
function s = vals(r)
    if typeof(r) == "boolean" then r = bool2s(r); end
    s = double(r(:))';
endfunction
function y = as(cls, x)
    select cls
    case "uint8" then y = uint8(x);
    case "uint16" then y = uint16(x);
    case "int16" then y = int16(x);
    else y = x;
    end
endfunction
// Fixtures: Octave's image package.  With 4 the diagonal 44 45 44 are three
// maxima, each lowered by 2 on its own.
hmax2 = [10 10 10 10 10 10 10 10 10 20 20 20 10 10 10 10 10 20 20 20 10 10 10 10 10 20 20 20 10 10 10 10 10 10 10 10 10 9 10 10 10 10 10 10 9 9 9 10 10 43 10 10 10 9 10 10 10 10 43 10 10 10 3 10 10 10 10 43 10 10 10 10 10 10 10 10 10 10 10 10];
hmax12 = [10 10 10 10 10 10 10 10 10 10 10 10 10 10 10 10 10 10 10 10 10 10 10 10 10 10 10 10 10 10 10 10 10 10 10 10 10 9 10 10 10 10 10 10 9 9 9 10 10 33 10 10 10 9 10 10 10 10 33 10 10 10 3 10 10 10 10 33 10 10 10 10 10 10 10 10 10 10 10 10];
hmax2_4 = [10 10 10 10 10 10 10 10 10 20 20 20 10 10 10 10 10 20 20 20 10 10 10 10 10 20 20 20 10 10 10 10 10 10 10 10 10 9 10 10 10 10 10 10 9 9 9 10 10 42 10 10 10 9 10 10 10 10 43 10 10 10 3 10 10 10 10 42 10 10 10 10 10 10 10 10 10 10 10 10];
r = imhmax(A, 2);
assert_checkequal(typeof(r), "uint8");
assert_checkequal(size(r), [8 10]);
assert_checkequal(vals(r), hmax2);
assert_checkequal(vals(imhmax(A, 2, 8)), hmax2);
assert_checkequal(vals(imhmax(A, 12)), hmax12);
assert_checkequal(vals(imhmax(A, 2, 4)), hmax2_4);
// 45 - 2.5 is 42.5, rounded up as MATLAB's imsubtract does
assert_checkequal(vals(imhmax(A, 2.5)), hmax2);
assert_checkequal(vals(imhmax(int16(A) - 20, 2)), hmax2 - 20);
assert_checkequal(vals(imhmax(double(A) / 4, 0.5) * 4), hmax2);

// A random image of four levels: many plateaus, touching at edges and
// corners (Octave's image package as fixtures).
R = uint8([1 3 0 3 1 3 1 0 1 3 2 0;
           1 0 0 1 0 1 0 1 0 2 0 1;
           2 1 1 3 0 1 3 0 0 1 3 2;
           3 2 2 0 1 3 0 3 3 2 1 3;
           2 1 3 0 1 2 3 3 3 0 0 0;
           3 0 3 1 1 3 2 3 3 1 0 3;
           0 3 1 0 0 2 0 2 3 1 1 2;
           2 3 1 3 2 1 0 2 3 2 0 0;
           0 0 0 1 1 3 1 0 3 2 0 3]);
rnd_hmax1 = [1 1 2 2 2 2 0 2 0 2 0 1 2 1 0 2 2 0 0 0 1 2 2 2 1 1 0 2 1 2 0 0 1 0 2 1 1 0 0 1 1 1 0 2 1 2 1 1 2 2 2 2 1 2 1 0 2 0 2 2 0 0 1 0 1 0 2 2 2 2 2 0 1 0 0 2 2 2 2 2 2 2 2 1 2 0 1 1 2 2 2 0 2 1 0 0 1 0 0 0 1 2 2 0 2 2 0 2];
rnd_hmax1_4 = [1 1 2 2 2 2 0 2 0 2 0 1 2 1 0 2 2 0 0 0 1 2 2 2 1 1 0 2 1 2 0 0 1 0 2 1 1 0 0 1 1 1 0 2 1 2 1 1 2 2 2 2 1 2 1 0 2 0 2 2 0 0 1 0 0 0 2 2 2 2 2 0 1 0 0 2 2 2 2 2 2 2 2 1 2 0 1 1 2 2 2 0 2 1 0 0 1 0 0 0 1 2 2 0 2 2 0 2];
assert_checkequal(vals(imhmax(R, 1)), rnd_hmax1);
assert_checkequal(vals(imhmax(R, 1, 4)), rnd_hmax1_4);

// hand-checked, each class: a peak 3 above a plateau that touches the
// border, with a shoulder 1 above beside it; h 0 changes nothing, h 2 lowers
// the peak to the shoulder, h at the height flattens both; a
// marker below the class's minimum saturates.
classes = list(list("uint8", 0, 100), list("uint16", 0, 60000), list("int16", -32768, -5), list("double", -2.5, 7.25));
for k = 1:size(classes)
    c = classes(k); cls = c(1); lo = c(2); base = c(3);
    I = ones(3, 4) * base; I(2, 2) = base + 3; I(2, 3) = base + 1; I(3, 4) = lo;
    assert_checkequal(imhmax(as(cls, I), 0), as(cls, I));
    E = I; E(2, 2) = base + 1; E(2, 3) = base + 1;
    assert_checkequal(imhmax(as(cls, I), 2), as(cls, E));
    F = I; F(2, 2:3) = base;
    assert_checkequal(imhmax(as(cls, I), 3), as(cls, F));
    // far above the height: the whole image, one maximum now, goes down to
    // the peak less h
    assert_checkequal(imhmax(as(cls, I), 50), as(cls, min(I, base + 3 - 50)));
    // a flat image is one maximum, lowered by h; at an integer class's
    // minimum it saturates there
    e = lo - 7; if cls <> "double" then e = lo; end
    assert_checkequal(imhmax(as(cls, ones(2, 2) * lo), 7), as(cls, ones(2, 2) * e));
end
// the whole image is one maximum: lowered by h everywhere (no border)
assert_checkequal(imhmax(uint8([5 5; 5 5]), 2), uint8([3 3; 3 3]));
assert_checkequal(imhmax(uint8([5 5; 5 5]), 9), uint8([0 0; 0 0]));
assert_checkequal(imhmax([], 1), []);

assert_checkerror("imhmax(A)", "imhmax: Wrong number of input argument(s): 2 to 3 expected.");
assert_checkerror("imhmax(A == 10, 1)", "imhmax: Wrong type for input argument #1: A uint8, uint16, int16 or double image expected.");
assert_checkerror("imhmax(uint8(ones(2, 2, 3)), 1)", "imhmax: Wrong size for input argument #1: A 2-D image (H x W) expected.");
assert_checkerror("imhmax(A, -1)", "imhmax: Wrong value for input argument #2: A finite non-negative height expected.");
assert_checkerror("imhmax(A, %nan)", "imhmax: Wrong value for input argument #2: A finite non-negative height expected.");
assert_checkerror("imhmax(A, %inf)", "imhmax: Wrong value for input argument #2: A finite non-negative height expected.");
assert_checkerror("imhmax(A, [1 2])", "imhmax: Wrong type for input argument #2: A real scalar expected.");
assert_checkerror("imhmax(A, 1, 6)", "imhmax: Wrong value for input argument #3: 4 or 8 expected.");
