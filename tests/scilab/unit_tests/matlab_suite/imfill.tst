// =============================================================================
// imfill: holes of binary and grey images (4- or 8-connected background),
// flood fills from locations, each class, borders, and the errors.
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
r = imfill(BW, "holes");
assert_checkequal(typeof(r), "boolean");
assert_checkequal(vals(r), [0 0 0 0 0 1 0 1 1 1 1 0 0 1 1 1 1 0 0 1 1 1 0 0 0 1 1 1 0 0 0 0 0 0 0 0 0 0 1 0 0 1 0 0 0 0 1 1]);
assert_checkequal(vals(imfill(BW, 4, "HOLES")), [0 0 0 0 0 1 0 1 1 1 1 0 0 1 1 1 1 0 0 1 1 1 0 0 0 1 1 1 0 0 0 0 0 0 0 0 0 0 1 0 0 1 0 0 0 0 1 1]);
assert_checkequal(vals(imfill(BW, 8, "holes")), [0 0 0 0 0 1 0 1 1 1 1 0 0 1 0 0 1 0 0 1 0 1 0 0 0 1 1 1 0 0 0 0 0 0 0 0 0 0 1 0 0 1 0 0 0 0 1 1]);
assert_checkequal(vals(imfill(BW, [3 3])), [0 0 0 0 0 1 0 1 1 1 1 0 0 1 1 1 1 0 0 1 1 1 0 0 0 1 1 1 0 0 0 0 0 0 0 0 0 0 1 0 0 1 0 0 0 0 1 1]);
assert_checkequal(vals(imfill(BW, [3 3], 8)), [1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1]);
assert_checkequal(vals(imfill(BW, [1; 15])), [1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1]);
r = imfill(I);
assert_checkequal(typeof(r), "uint8");
assert_checkequal(vals(r), [50 50 50 50 50 50 50 200 200 200 200 50 50 200 200 200 200 50 50 200 200 200 200 50 50 200 200 200 60 50 50 50 50 50 70 50]);
assert_checkequal(vals(imfill(I, "holes")), [50 50 50 50 50 50 50 200 200 200 200 50 50 200 200 200 200 50 50 200 200 200 200 50 50 200 200 200 60 50 50 50 50 50 70 50]);
assert_checkequal(vals(imfill(I, 8)), [50 50 50 50 50 50 50 200 200 200 200 50 50 200 200 200 200 50 50 200 200 200 200 50 50 200 200 200 60 50 50 50 50 50 70 50]);
// a linear index and its [row col] are the same location
assert_checkequal(imfill(BW, 15), imfill(BW, [3 3]));
assert_checkequal(imfill(BW, [3 3; 1 1]), imfill(BW, [15; 1]));

// hand-checked, each class: a ring of hi around a pit of mid is filled to hi;
// a ring open at the border (the pit reaches the border) is not; a pit
// touching the ring's inside corner only diagonally stays with 8.
classes = list(list("uint8", 10, 90, 40), list("uint16", 100, 60000, 3000), list("int16", -300, 200, 0), ..
               list("double", 0.25, 0.75, 0.5), list("boolean", 0, 1, 0));
for k = 1:size(classes)
    c = classes(k); cls = c(1); lo = c(2); hi = c(3); mid = c(4);
    A = ones(5, 5) * lo; A(2:4, 2:4) = hi; A(3, 3) = mid;
    E = A; E(3, 3) = hi;
    assert_checkequal(imfill(as(cls, A), "holes"), as(cls, E));
    B = ones(4, 4) * hi; B(1, 2) = mid; B(2, 2) = mid;
    assert_checkequal(imfill(as(cls, B), "holes"), as(cls, B));
    // a hole linked to the outside through a corner: filled with 4, kept with 8
    C = ones(4, 4) * hi; C(1, 1) = lo; C(2, 2) = lo;
    E4 = ones(4, 4) * hi; E4(1, 1) = lo;
    assert_checkequal(imfill(as(cls, C), 4, "holes"), as(cls, E4));
    assert_checkequal(imfill(as(cls, C), 8, "holes"), as(cls, C));
    // full and constant images are unchanged
    assert_checkequal(imfill(as(cls, ones(3, 3) * hi), "holes"), as(cls, ones(3, 3) * hi));
    assert_checkequal(imfill(as(cls, ones(3, 3) * lo), "holes"), as(cls, ones(3, 3) * lo));
end
assert_checkequal(imfill([], "holes"), []);

assert_checkerror("imfill()", "imfill: Wrong number of input argument(s): 1 to 3 expected.");
assert_checkerror("imfill(BW)", "imfill: Wrong number of input arguments: a binary image needs ""holes"" or locations to fill (the interactive choice of points is not provided).");
assert_checkerror("imfill(int32(I))", "imfill: Wrong type for input argument #1: A uint8, uint16, int16, double or boolean image expected.");
assert_checkerror("imfill(BW, ""all"")", "imfill: Wrong value for input argument #2: ""holes"" expected.");
assert_checkerror("imfill(I, 6)", "imfill: Wrong value for input argument #2: 4 or 8 expected.");
assert_checkerror("imfill(BW, 6, ""holes"")", "imfill: Wrong value for input argument #2: 4 or 8 expected.");
assert_checkerror("imfill(BW, [1 2 3])", "imfill: Wrong type for input argument #2: Linear indices (a column) or [row col] rows expected.");
assert_checkerror("imfill(BW, 49)", "imfill: Wrong value for input argument #2: Locations inside the image expected.");
assert_checkerror("imfill(BW, [7 1])", "imfill: Wrong value for input argument #2: Locations inside the image expected.");
assert_checkerror("imfill(BW, 3, 5)", "imfill: Wrong value for input argument #3: 4 or 8 expected.");
assert_checkerror("imfill(I, 4, ""holes"", 1)", "imfill: Wrong number of input argument(s): 1 to 3 expected.");
