// =============================================================================
// imtophat: MATLAB's top-hat: the image less its opening.  Octave's image package as fixtures (it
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
  "0 68 243 0 24 150 188 54 18 140 59 0 33 128 63 101 0 157 80 0 160 0 220 55 23 210 16 126 8 115 245 0 55 44 76 0 12 125 0 157 33 215"
  "0 50 225 0 24 150 155 36 0 120 59 0 0 95 45 81 0 90 45 0 120 0 170 0 0 160 0 82 0 60 217 0 11 0 32 0 0 86 0 113 0 153"
  "0 0 0 0 0 0 155 0 0 39 35 0 0 74 0 0 0 90 45 0 105 0 188 0 0 210 0 82 0 60 217 0 39 0 43 0 0 125 0 113 0 215"
  "0 68 243 0 0 126 134 0 0 110 59 0 0 65 0 36 0 157 80 0 160 0 170 0 0 160 0 110 0 78 245 0 11 0 32 0 0 86 0 124 0 153"
  "0 68 243 0 55 181 188 54 18 140 90 31 33 128 65 91 0 145 78 0 160 0 220 55 23 200 40 126 32 110 240 0 55 44 76 0 12 86 0 157 33 186"
];
for k = 1:size(ses)
    r = imtophat(I, ses(k));
    assert_checkequal(typeof(r), "uint8");
    assert_checkequal(size(r), [6 7]);
    assert_checkequal(double(r(:))', evstr("[" + fixtures(k) + "]"));
end
BW = [0 0 0 0 0 0; 0 1 1 1 0 0; 0 1 1 1 0 1; 0 1 1 1 0 0; 0 0 0 0 0 0; 1 1 0 0 0 0] == 1;
r = imtophat(BW, strel("square", 3));
assert_checkequal(typeof(r), "boolean");
assert_checkequal(bool2s(r(:))', [0 0 0 0 0 1 0 0 0 0 0 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1 0 0 0]);
// a neighbourhood matrix stands for its strel
assert_checkequal(imtophat(I, [1 1 0]), imtophat(I, strel([1 1 0])));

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
    A = ones(5, 6) * lo; A(3, 3) = hi;
    E = zeros(5, 6); E(3, 3) = hi - lo;
    if cls == "boolean" then E = E <> 0; else E = as(cls, E); end
    assert_checkequal(imtophat(as(cls, A), sq), E);
    // a 3 x 3 block of the spot's value against the border is no hat
    A = ones(5, 6) * lo; A(1:3, 4:6) = hi;
    assert_checkequal(imtophat(as(cls, A), sq), as(cls, zeros(5, 6)));
    // a full image of one value: the padding never reaches in, no hat
    for v = [lo hi]
        F = as(cls, ones(4, 4) * v);
        assert_checkequal(imtophat(F, strel("disk", 3)), as(cls, zeros(4, 4)));
    end
end

// ---- planes of a 3-D array are worked one by one
A = uint8(grand(6, 7, 3, "uin", 0, 255));
se = strel("diamond", 2);
R = imtophat(A, se);
assert_checkequal(size(R), [6 7 3]);
for p = 1:3
    assert_checkequal(R(:, :, p), imtophat(A(:, :, p), se));
end
// a large diamond (a sequence of crosses) is the diamond applied whole, borders included
A = grand(20, 23, "def");
[X, Y] = meshgrid(-6:6, -6:6);
assert_checkequal(imtophat(A, strel("diamond", 6)), imtophat(A, abs(X) + abs(Y) <= 6));
assert_checkequal(imtophat(A, strel("octagon", 6)), imtophat(A, strel("octagon", 6).Neighborhood));
assert_checkequal(imtophat([], sq), []);

assert_checkerror("imtophat(I)", "imtophat: Wrong number of input argument(s): 2 expected.");
assert_checkerror("imtophat(int32(I), sq)", "imtophat: Wrong type for input argument #1: A uint8, uint16, int16, double or boolean image expected.");
assert_checkerror("imtophat(I, ""disk"")", "imtophat: Wrong type for input argument #2: A strel or a neighbourhood (a real or boolean matrix) expected.");
assert_checkerror("imtophat(I, ones(2, 2, 2))", "imtophat: Wrong size for input argument #2: A 2-D neighbourhood expected.");
