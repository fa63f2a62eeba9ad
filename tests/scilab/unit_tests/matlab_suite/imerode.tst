// =============================================================================
// imerode: MATLAB's erosion: the minimum over the element (not reflected); outside the image the class's maximum, so the border is never eroded by the padding.  Octave's image package as fixtures (it
// agrees with MATLAB's definition here), every class, borders, planes, empty
// and full images, and the errors.
// =============================================================================
// <-- CLI SHELL MODE -->
// <-- NO CHECK REF -->
// ---- fixtures: Octave's image package on a 6 x 7 uint8 image with five
// elements (square 3, diamond 1, the asymmetric [1 1 0] whose origin is its
// middle, a vertical line of 3, the exact disk of radius 2), and a binary image.
I = uint8([ 12 200  45  90  33 250  17;
            80  66 140  10 220   5 130;
           255  30  75 180  60  99  44;
             9 150 111  20 170  88 201;
            64  99   3 240  52 120  77;
           190  40 160  70 130  15 230]);
ses = list(strel("square", 3), strel("diamond", 1), strel([1 1 0]), strel("line", 3, 90), strel("disk", 2, 0));
fixtures = [
  "12 12 9 9 9 40 12 12 9 3 3 3 10 10 10 3 3 3 10 10 10 3 3 3 5 5 5 20 15 15 5 5 5 44 15 15 5 5 5 44 15 15"
  "12 12 9 9 9 40 12 30 30 9 3 40 45 10 30 3 3 3 10 10 10 20 3 70 33 5 60 20 52 15 5 5 5 88 15 15 17 5 44 44 77 15"
  "12 80 255 9 64 190 12 66 30 9 64 40 45 66 30 111 3 40 45 10 75 20 3 70 33 10 60 20 52 70 33 5 60 88 52 15 17 5 44 88 77 15"
  "12 12 9 9 9 64 66 30 30 30 40 40 45 45 75 3 3 3 10 10 10 20 20 70 33 33 60 52 52 52 5 5 5 88 15 15 17 17 44 44 77 77"
  "12 9 9 9 3 9 12 10 9 3 3 3 10 10 3 3 3 3 10 5 10 3 3 3 5 5 5 20 3 15 5 5 5 5 15 15 5 5 5 44 15 15"
];
for k = 1:size(ses)
    r = imerode(I, ses(k));
    assert_checkequal(typeof(r), "uint8");
    assert_checkequal(size(r), [6 7]);
    assert_checkequal(double(r(:))', evstr("[" + fixtures(k) + "]"));
end
BW = [0 0 0 0 0 0; 0 1 1 1 0 0; 0 1 1 1 0 1; 0 1 1 1 0 0; 0 0 0 0 0 0; 1 1 0 0 0 0] == 1;
r = imerode(BW, strel("square", 3));
assert_checkequal(typeof(r), "boolean");
assert_checkequal(bool2s(r(:))', [0 0 0 0 0 0 0 0 0 0 0 0 0 0 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0]);
// a neighbourhood matrix stands for its strel
assert_checkequal(imerode(I, [1 1 0]), imerode(I, strel([1 1 0])));

// ---- hand-checked, each class: a 5 x 6 image of one value with one other
// value at (3, 3), by a 3 x 3 square.
function y = as(cls, x)
    select cls
    case "uint8" then y = uint8(x);
    case "uint16" then y = uint16(x);
    case "int16" then y = int16(x);
    case "boolean" then y = x <> 0;
    else y = x;
    end
endfunction
// [class, lo, hi]
classes = list(list("uint8", 10, 90), list("uint16", 1000, 60000), list("int16", -300, 200), ..
               list("double", 0.25, 0.75), list("boolean", 0, 1));
sq = strel("square", 3);
for k = 1:size(classes)
    c = classes(k); cls = c(1); lo = c(2); hi = c(3);
    A = ones(5, 6) * hi; A(3, 3) = lo;
    E = ones(5, 6) * hi; E(2:4, 2:4) = lo;
    assert_checkequal(imerode(as(cls, A), sq), as(cls, E));
    // at the border: the spot at a corner reaches only inside
    A = ones(5, 6) * hi; A(1, 1) = lo;
    E = ones(5, 6) * hi; E(1:2, 1:2) = lo;
    assert_checkequal(imerode(as(cls, A), sq), as(cls, E));
    // a full image of one value: the padding never reaches in, the image is itself
    for v = [lo hi]
        F = as(cls, ones(4, 4) * v);
        assert_checkequal(imerode(F, strel("disk", 3)), F);
    end
end

// ---- planes of a 3-D array are worked one by one
A = uint8(grand(6, 7, 3, "uin", 0, 255));
se = strel("diamond", 2);
R = imerode(A, se);
assert_checkequal(size(R), [6 7 3]);
for p = 1:3
    assert_checkequal(R(:, :, p), imerode(A(:, :, p), se));
end
// a large diamond (a sequence of crosses) is the diamond applied whole, borders included
A = grand(20, 23, "def");
[X, Y] = meshgrid(-6:6, -6:6);
assert_checkequal(imerode(A, strel("diamond", 6)), imerode(A, abs(X) + abs(Y) <= 6));
assert_checkequal(imerode(A, strel("octagon", 6)), imerode(A, strel("octagon", 6).Neighborhood));
// an element with nothing in it: every pixel sees only the padding
assert_checkequal(imerode(zeros(3, 3), strel("square", 0)), ones(3, 3) * %inf);
assert_checkequal(imerode(uint8(zeros(3, 3)), [0 0]), uint8(255 * ones(3, 3)));
assert_checkequal(imerode([], sq), []);

assert_checkerror("imerode(I)", "imerode: Wrong number of input argument(s): 2 expected.");
assert_checkerror("imerode(int32(I), sq)", "imerode: Wrong type for input argument #1: A uint8, uint16, int16, double or boolean image expected.");
assert_checkerror("imerode(I, ""disk"")", "imerode: Wrong type for input argument #2: A strel or a neighbourhood (a real or boolean matrix) expected.");
assert_checkerror("imerode(I, ones(2, 2, 2))", "imerode: Wrong size for input argument #2: A 2-D neighbourhood expected.");
