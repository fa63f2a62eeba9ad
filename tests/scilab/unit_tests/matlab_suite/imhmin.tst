// =============================================================================
// imhmin: the minima raised by h (MATLAB's complement of imhmax of the
// complement), 8- or 4-connected, each class, h rounded in an integer class,
// saturation, and the errors.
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
// Fixtures: Octave's image package.  With 8 the 9 cross and the 3 are one
// basin (the 3 raised by h); with 4 the cross is a minimum of its own, 1 deep.
hmin1 = [10 10 10 10 10 10 10 10 10 22 22 22 10 10 10 10 10 22 22 22 10 10 10 10 10 22 22 21 10 10 10 10 10 10 10 10 10 9 10 10 10 10 10 10 9 9 9 10 10 44 10 10 10 9 10 10 10 10 45 10 10 10 4 10 10 10 10 44 10 10 10 10 10 10 10 10 10 10 10 10];
hmin5 = [10 10 10 10 10 10 10 10 10 22 22 22 10 10 10 10 10 22 22 22 10 10 10 10 10 22 22 21 10 10 10 10 10 10 10 10 10 9 10 10 10 10 10 10 9 9 9 10 10 44 10 10 10 9 10 10 10 10 45 10 10 10 8 10 10 10 10 44 10 10 10 10 10 10 10 10 10 10 10 10];
hmin1_4 = [10 10 10 10 10 10 10 10 10 22 22 22 10 10 10 10 10 22 22 22 10 10 10 10 10 22 22 21 10 10 10 10 10 10 10 10 10 10 10 10 10 10 10 10 10 10 10 10 10 44 10 10 10 10 10 10 10 10 45 10 10 10 4 10 10 10 10 44 10 10 10 10 10 10 10 10 10 10 10 10];
r = imhmin(A, 1);
assert_checkequal(typeof(r), "uint8");
assert_checkequal(vals(r), hmin1);
assert_checkequal(vals(imhmin(A, 5)), hmin5);
assert_checkequal(vals(imhmin(A, 1, 4)), hmin1_4);
assert_checkequal(vals(imhmin(int16(A) - 20, 1)), hmin1 - 20);
assert_checkequal(vals(imhmin(double(A) / 4, 1.25) * 4), hmin5);
// the complement's 252 - 2.5 is 249.5, rounded up to 250: the 3 becomes 5
// (not 3 + 2.5 rounded, 6)
E = hmin1; E(63) = 5;
assert_checkequal(vals(imhmin(A, 2.5)), E);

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
rnd_hmin2 = [2 2 2 3 2 3 2 2 2 3 2 2 2 2 2 3 3 2 2 2 2 2 3 3 2 2 2 3 2 3 2 2 2 2 3 2 2 2 2 2 2 2 2 2 2 3 2 2 3 2 3 2 2 3 2 2 3 2 3 2 2 2 2 2 2 2 3 3 3 2 2 2 2 2 2 3 3 3 3 3 3 3 2 2 2 2 2 2 2 2 2 2 3 2 2 2 2 2 2 2 2 2 3 2 3 2 2 3];
rnd_hmin1_4 = [1 1 2 3 2 3 1 2 1 3 1 1 2 1 1 3 3 1 1 1 1 2 3 3 1 1 1 3 1 3 1 1 1 1 3 1 1 1 1 1 1 1 1 2 1 3 1 1 3 2 3 2 1 3 1 1 3 1 3 2 1 1 1 1 1 1 3 3 3 2 2 1 1 1 1 3 3 3 3 3 3 3 2 1 2 1 1 1 2 2 2 1 3 1 1 1 1 1 1 1 1 2 3 1 3 2 1 3];
assert_checkequal(vals(imhmin(R, 2)), rnd_hmin2);
assert_checkequal(vals(imhmin(R, 1, 4)), rnd_hmin1_4);

// hand-checked, each class: a pit 3 below a plateau that touches the border,
// with a shoulder 1 below beside it; h 0 changes nothing, h 2 raises the pit
// to the shoulder, h 3 fills both; far above, the whole image rises by h.
classes = list(list("uint8", 255, 100), list("uint16", 65535, 600), list("int16", 32767, -5), list("double", 2.5, -7.25));
for k = 1:size(classes)
    c = classes(k); cls = c(1); hi = c(2); base = c(3);
    I = ones(3, 4) * base; I(2, 2) = base - 3; I(2, 3) = base - 1; I(3, 4) = hi;
    assert_checkequal(imhmin(as(cls, I), 0), as(cls, I));
    E = I; E(2, 2) = base - 1;
    assert_checkequal(imhmin(as(cls, I), 2), as(cls, E));
    F = I; F(2, 2:3) = base;
    assert_checkequal(imhmin(as(cls, I), 3), as(cls, F));
    assert_checkequal(imhmin(as(cls, I), 50), as(cls, max(I, base - 3 + 50)));
    e = hi + 7; if cls <> "double" then e = hi; end
    assert_checkequal(imhmin(as(cls, ones(2, 2) * hi), 7), as(cls, ones(2, 2) * e));
end
assert_checkequal(imhmin(uint8([5 5; 5 5]), 2), uint8([7 7; 7 7]));
assert_checkequal(imhmin([], 1), []);

assert_checkerror("imhmin(A, 1, 4, 1)", "imhmin: Wrong number of input argument(s): 2 to 3 expected.");
assert_checkerror("imhmin(A == 10, 1)", "imhmin: Wrong type for input argument #1: A uint8, uint16, int16 or double image expected.");
assert_checkerror("imhmin(A, -0.5)", "imhmin: Wrong value for input argument #2: A finite non-negative height expected.");
assert_checkerror("imhmin(A, 1, 2)", "imhmin: Wrong value for input argument #3: 4 or 8 expected.");
