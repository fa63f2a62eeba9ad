// =============================================================================
// imbothat: MATLAB's bottom-hat: the closing less the image.  Octave's image package as fixtures (it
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
  "188 120 0 181 126 0 0 114 150 30 91 150 155 40 105 69 187 30 110 170 0 160 0 170 187 0 141 31 149 100 0 196 102 113 81 215 233 71 157 0 124 0"
  "188 120 0 141 86 0 0 74 120 0 51 110 45 0 65 39 147 0 0 80 0 130 0 60 57 0 39 0 68 0 0 94 0 11 0 105 113 0 55 0 43 0"
  "188 0 0 141 35 0 0 14 45 0 0 120 45 0 0 0 96 0 0 130 0 91 0 60 57 0 39 0 68 0 0 125 0 82 0 115 0 0 0 0 0 0"
  "68 0 0 181 126 0 0 84 120 0 0 59 95 0 36 0 108 0 0 80 0 160 0 170 187 0 110 0 78 0 0 94 0 11 0 105 113 0 86 0 124 0"
  "188 120 0 181 126 0 0 134 170 40 91 150 155 60 125 109 187 30 110 190 40 181 0 120 167 0 141 31 149 100 0 196 102 113 81 186 184 71 157 0 124 0"
];
for k = 1:size(ses)
    r = imbothat(I, ses(k));
    assert_checkequal(typeof(r), "uint8");
    assert_checkequal(size(r), [6 7]);
    assert_checkequal(double(r(:))', evstr("[" + fixtures(k) + "]"));
end
BW = [0 0 0 0 0 0; 0 1 1 1 0 0; 0 1 1 1 0 1; 0 1 1 1 0 0; 0 0 0 0 0 0; 1 1 0 0 0 0] == 1;
r = imbothat(BW, strel("square", 3));
assert_checkequal(typeof(r), "boolean");
assert_checkequal(bool2s(r(:))', [1 1 1 1 1 0 1 0 0 0 1 0 1 0 0 0 0 0 1 0 0 0 0 0 0 0 1 0 0 0 0 0 0 0 0 0]);
// a neighbourhood matrix stands for its strel
assert_checkequal(imbothat(I, [1 1 0]), imbothat(I, strel([1 1 0])));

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
    E = zeros(5, 6); E(3, 3) = hi - lo;
    if cls == "boolean" then E = E <> 0; else E = as(cls, E); end
    assert_checkequal(imbothat(as(cls, A), sq), E);
    // a 3 x 3 block of the spot's value against the border is no hat
    A = ones(5, 6) * hi; A(1:3, 4:6) = lo;
    assert_checkequal(imbothat(as(cls, A), sq), as(cls, zeros(5, 6)));
    // a full image of one value: the padding never reaches in, no hat
    for v = [lo hi]
        F = as(cls, ones(4, 4) * v);
        assert_checkequal(imbothat(F, strel("disk", 3)), as(cls, zeros(4, 4)));
    end
end

// ---- planes of a 3-D array are worked one by one
A = uint8(grand(6, 7, 3, "uin", 0, 255));
se = strel("diamond", 2);
R = imbothat(A, se);
assert_checkequal(size(R), [6 7 3]);
for p = 1:3
    assert_checkequal(R(:, :, p), imbothat(A(:, :, p), se));
end
// a large diamond (a sequence of crosses) is the diamond applied whole, borders included
A = grand(20, 23, "def");
[X, Y] = meshgrid(-6:6, -6:6);
assert_checkequal(imbothat(A, strel("diamond", 6)), imbothat(A, abs(X) + abs(Y) <= 6));
assert_checkequal(imbothat(A, strel("octagon", 6)), imbothat(A, strel("octagon", 6).Neighborhood));
assert_checkequal(imbothat([], sq), []);

assert_checkerror("imbothat(I)", "imbothat: Wrong number of input argument(s): 2 expected.");
assert_checkerror("imbothat(int32(I), sq)", "imbothat: Wrong type for input argument #1: A uint8, uint16, int16, double or boolean image expected.");
assert_checkerror("imbothat(I, ""disk"")", "imbothat: Wrong type for input argument #2: A strel or a neighbourhood (a real or boolean matrix) expected.");
assert_checkerror("imbothat(I, ones(2, 2, 2))", "imbothat: Wrong size for input argument #2: A 2-D neighbourhood expected.");
