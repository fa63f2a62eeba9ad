// =============================================================================
// imreconstruct: reconstruction by dilation of a marker under a mask, 8- or
// 4-connected, each class, the marker clipped to the mask, and the errors.
// =============================================================================
// <-- CLI SHELL MODE -->
// <-- NO CHECK REF -->

BW = [0 0 0 0 0 0 0 0;
      0 1 1 1 1 0 0 0;
      0 1 0 0 1 0 1 0;
      0 1 0 1 1 0 0 0;
      0 1 1 0 0 0 0 1;
      1 0 0 0 0 0 1 1] == 1;
I = uint8([50 50 50 50 50 50;
           50 200 200 200 200 50;
           50 200 90 30 200 50;
           50 200 120 200 200 50;
           50 200 200 200 60 70;
           50 50 50 50 50 50]);
// the elements column by column, as numbers
function s = vals(r)
    if typeof(r) == "boolean" then r = bool2s(r); end
    s = double(r(:))';
endfunction
function y = as(cls, x)
    select cls
    case "uint8" then y = uint8(x);
    case "uint16" then y = uint16(x);
    case "int16" then y = int16(x);
    case "boolean" then y = x <> 0;
    else y = x;
    end
endfunction
// Fixtures: Octave's image package (it agrees with MATLAB's definition).
M = uint8(zeros(6, 6)); M(3, 3) = 255;    // clipped to the mask's 90 first
assert_checkequal(vals(imreconstruct(M, I)), [50 50 50 50 50 50 50 90 90 90 90 50 50 90 90 90 90 50 50 90 30 90 90 50 50 90 90 90 60 50 50 50 50 50 70 50]);
assert_checkequal(vals(imreconstruct(M, I, 8)), [50 50 50 50 50 50 50 90 90 90 90 50 50 90 90 90 90 50 50 90 30 90 90 50 50 90 90 90 60 50 50 50 50 50 70 50]);
assert_checkequal(vals(imreconstruct(M, I, 4)), [50 50 50 50 50 50 50 90 90 90 90 50 50 90 90 90 90 50 50 90 30 90 90 50 50 90 90 90 60 50 50 50 50 50 60 50]);
M2 = BW & %f; M2(2, 2) = %t;
r = imreconstruct(M2, BW);
assert_checkequal(typeof(r), "boolean");
assert_checkequal(vals(r), [0 0 0 0 0 1 0 1 1 1 1 0 0 1 0 0 1 0 0 1 0 1 0 0 0 1 1 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0]);
assert_checkequal(vals(imreconstruct(M2, BW, 4)), [0 0 0 0 0 0 0 1 1 1 1 0 0 1 0 0 1 0 0 1 0 1 0 0 0 1 1 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0]);

// hand-checked, each class: a ridge of hi with a dip, the marker a spot of
// hi at one end: the reconstruction is hi along the 4-connected ridge, the
// dip's value past it; a diagonal step is crossed with 8 only.
classes = list(list("uint8", 10, 90, 40), list("uint16", 100, 60000, 3000), list("int16", -300, 200, 0), ..
               list("double", 0.25, 0.75, 0.5), list("boolean", 0, 1, 0));
for k = 1:size(classes)
    c = classes(k); cls = c(1); lo = c(2); hi = c(3); mid = c(4);
    mask = ones(3, 6) * lo; mask(2, :) = hi; mask(2, 4) = mid;
    marker = ones(3, 6) * lo; marker(2, 1) = hi;
    E = ones(3, 6) * lo; E(2, 1:3) = hi; E(2, 4:6) = mid;
    assert_checkequal(imreconstruct(as(cls, marker), as(cls, mask)), as(cls, E));
    // the marker above the mask is clipped to it
    assert_checkequal(imreconstruct(as(cls, mask), as(cls, mask)), as(cls, mask));
    D = ones(3, 3) * lo; D(1, 1) = hi; D(2, 2) = hi; D(3, 3) = hi;
    m0 = ones(3, 3) * lo; m0(1, 1) = hi;
    E4 = ones(3, 3) * lo; E4(1, 1) = hi;
    assert_checkequal(imreconstruct(as(cls, m0), as(cls, D), 4), as(cls, E4));
    assert_checkequal(imreconstruct(as(cls, m0), as(cls, D), 8), as(cls, D));
end
assert_checkequal(imreconstruct([], []), []);

assert_checkerror("imreconstruct(I)", "imreconstruct: Wrong number of input argument(s): 2 to 3 expected.");
assert_checkerror("imreconstruct(int32(I), I)", "imreconstruct: Wrong type for input argument #1: A uint8, uint16, int16, double or boolean image expected.");
assert_checkerror("imreconstruct(M, double(I))", "imreconstruct: Wrong type for input argument #2: A uint8 image (the class of the marker) expected.");
assert_checkerror("imreconstruct(M, I(1:5, :))", "imreconstruct: Wrong size for input argument #2: An image of the size of the marker expected.");
assert_checkerror("imreconstruct(M, I, 6)", "imreconstruct: Wrong value for input argument #3: 4 or 8 expected.");
assert_checkerror("imreconstruct(uint8(ones(2, 2, 3)), uint8(ones(2, 2, 3)))", "imreconstruct: Wrong size for input argument #1: A 2-D image (H x W) expected.");
