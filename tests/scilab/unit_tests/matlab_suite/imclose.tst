// =============================================================================
// imclose: MATLAB's closing: dilation then erosion by the same element.  Octave's image package as fixtures (it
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
  "200 200 255 190 190 190 200 180 180 180 190 190 200 180 180 180 190 190 200 180 180 180 240 240 220 220 201 201 201 230 250 201 201 201 201 230 250 201 201 201 201 230"
  "200 200 255 150 150 190 200 140 150 150 150 150 90 140 140 150 150 160 90 90 180 150 240 130 90 220 99 170 120 130 250 99 99 99 120 120 130 130 99 201 120 230"
  "200 80 255 150 99 190 200 80 75 150 99 160 90 140 75 111 99 160 90 140 180 111 240 130 90 220 99 170 120 130 250 130 99 170 120 130 17 130 44 201 77 230"
  "80 80 255 190 190 190 200 150 150 150 99 99 140 140 111 111 111 160 90 90 180 180 240 240 220 220 170 170 130 130 250 99 99 99 120 120 130 130 130 201 201 230"
  "200 200 255 190 190 190 200 200 200 190 190 190 200 200 200 220 190 190 200 200 220 201 240 190 200 220 201 201 201 230 250 201 201 201 201 201 201 201 201 201 201 230"
];
for k = 1:size(ses)
    r = imclose(I, ses(k));
    assert_checkequal(typeof(r), "uint8");
    assert_checkequal(size(r), [6 7]);
    assert_checkequal(double(r(:))', evstr("[" + fixtures(k) + "]"));
end
BW = [0 0 0 0 0 0; 0 1 1 1 0 0; 0 1 1 1 0 1; 0 1 1 1 0 0; 0 0 0 0 0 0; 1 1 0 0 0 0] == 1;
r = imclose(BW, strel("square", 3));
assert_checkequal(typeof(r), "boolean");
assert_checkequal(bool2s(r(:))', [1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 0 0 1 1 1 1 0 0 0 0 1 0 0 0 0 0 1 0 0 0]);
// a neighbourhood matrix stands for its strel
assert_checkequal(imclose(I, [1 1 0]), imclose(I, strel([1 1 0])));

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
    assert_checkequal(imclose(as(cls, A), sq), as(cls, ones(5, 6) * hi));
    // a 3 x 3 block of the spot's value is kept whole, also against the border
    A = ones(5, 6) * hi; A(1:3, 4:6) = lo;
    assert_checkequal(imclose(as(cls, A), sq), as(cls, A));
    // a full image of one value: the padding never reaches in, the image is itself
    for v = [lo hi]
        F = as(cls, ones(4, 4) * v);
        assert_checkequal(imclose(F, strel("disk", 3)), F);
    end
end

// ---- planes of a 3-D array are worked one by one
A = uint8(grand(6, 7, 3, "uin", 0, 255));
se = strel("diamond", 2);
R = imclose(A, se);
assert_checkequal(size(R), [6 7 3]);
for p = 1:3
    assert_checkequal(R(:, :, p), imclose(A(:, :, p), se));
end
// a large diamond (a sequence of crosses) is the diamond applied whole, borders included
A = grand(20, 23, "def");
[X, Y] = meshgrid(-6:6, -6:6);
assert_checkequal(imclose(A, strel("diamond", 6)), imclose(A, abs(X) + abs(Y) <= 6));
assert_checkequal(imclose(A, strel("octagon", 6)), imclose(A, strel("octagon", 6).Neighborhood));
assert_checkequal(imclose([], sq), []);

assert_checkerror("imclose(I)", "imclose: Wrong number of input argument(s): 2 expected.");
assert_checkerror("imclose(int32(I), sq)", "imclose: Wrong type for input argument #1: A uint8, uint16, int16, double or boolean image expected.");
assert_checkerror("imclose(I, ""disk"")", "imclose: Wrong type for input argument #2: A strel or a neighbourhood (a real or boolean matrix) expected.");
assert_checkerror("imclose(I, ones(2, 2, 2))", "imclose: Wrong size for input argument #2: A 2-D neighbourhood expected.");
