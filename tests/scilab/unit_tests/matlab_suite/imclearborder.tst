// =============================================================================
// imclearborder: what touches the border removed (binary) or taken away
// (grey, MATLAB's I - reconstruction from the border), 8- or 4-connected,
// each class, and the errors.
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
// Fixtures: Octave's image package for binary images.
r = imclearborder(BW);
assert_checkequal(typeof(r), "boolean");
assert_checkequal(vals(r), [0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1 0 0 0 0 0 0 0 0 0]);
assert_checkequal(vals(imclearborder(BW, 4)), [0 0 0 0 0 0 0 1 1 1 1 0 0 1 0 0 1 0 0 1 0 1 0 0 0 1 1 1 0 0 0 0 0 0 0 0 0 0 1 0 0 0 0 0 0 0 0 0]);
// Grey images, hand-checked as MATLAB defines them (I less the reconstruction
// of its border under it; Octave's image package keeps the inside whole):
// the border's 70 reaches the ring diagonally with 8 (200 - 70 = 130, the
// pits 90 - 70 and 120 - 70), only as the 60 beside it with 4.
E = uint8(zeros(6, 6)); E(2:5, 2:5) = 130; E(3, 3) = 20; E(4, 3) = 50; E(3, 4) = 0; E(5, 5) = 0;
assert_checkequal(imclearborder(I), E);
E = uint8(zeros(6, 6)); E(2:5, 2:5) = 140; E(3, 3) = 30; E(4, 3) = 60; E(3, 4) = 0; E(5, 5) = 0;
assert_checkequal(imclearborder(I, 4), E);

// hand-checked, each class: an object touching the border goes, an inner one
// stays; a diagonal contact with the border's object counts with 8 only.
classes = list(list("uint8", 0, 90), list("uint16", 0, 60000), list("int16", -300, 200), ..
               list("double", 0, 0.75), list("boolean", 0, 1));
for k = 1:size(classes)
    c = classes(k); cls = c(1); lo = c(2); hi = c(3);
    A = ones(6, 6) * lo; A(1:2, 1) = hi; A(4:5, 4:5) = hi;
    E = ones(6, 6) * lo; E(4:5, 4:5) = hi;
    if cls == "int16" then E = E - lo; end   // what the border reaches (lo) is taken away
    assert_checkequal(imclearborder(as(cls, A)), as(cls, E));
    B = ones(5, 5) * lo; B(1, 1) = hi; B(2, 2) = hi; B(3, 3) = hi;
    E4 = B; E4(1, 1) = lo;
    E8 = ones(5, 5) * lo;
    if cls == "int16" then E4 = E4 - lo; E8 = E8 - lo; end
    assert_checkequal(imclearborder(as(cls, B), 4), as(cls, E4));
    assert_checkequal(imclearborder(as(cls, B), 8), as(cls, E8));
end
// a full image touches the border everywhere: nothing is left
assert_checkequal(imclearborder(ones(3, 3) == 1), ones(3, 3) == 0);
assert_checkequal(imclearborder(uint8(ones(3, 3) * 7)), uint8(zeros(3, 3)));
assert_checkequal(imclearborder([]), []);

assert_checkerror("imclearborder()", "imclearborder: Wrong number of input argument(s): 1 to 2 expected.");
assert_checkerror("imclearborder(int32(I))", "imclearborder: Wrong type for input argument #1: A uint8, uint16, int16, double or boolean image expected.");
assert_checkerror("imclearborder(I, 6)", "imclearborder: Wrong value for input argument #2: 4 or 8 expected.");
assert_checkerror("imclearborder(uint8(ones(2, 2, 3)))", "imclearborder: Wrong size for input argument #1: A 2-D image (H x W) expected.");
