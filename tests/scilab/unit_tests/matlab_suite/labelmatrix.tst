// =============================================================================
// labelmatrix: bwlabel's labels back from bwconncomp's struct, the class by
// the number of objects, hand-made structs, and the errors.
// =============================================================================
// <-- CLI SHELL MODE -->
// <-- NO CHECK REF -->

// Fixture: Octave's image package (labelmatrix(bwconncomp(B, 4))).
B = [0 0 0 1; 0 0 0 1; 0 1 0 0; 1 0 0 1; 0 1 0 0; 1 1 0 1; 0 0 1 0; 0 0 1 0; 0 1 1 0; 1 0 0 1] == 1;
L = labelmatrix(bwconncomp(B, 4));
assert_checkequal(L, uint8([0 0 0 6; 0 0 0 6; 0 4 0 0; 1 0 0 7; 0 2 0 0; 2 2 0 8; 0 0 5 0; 0 0 5 0; 0 5 5 0; 3 0 0 9]));
for conn = [4 8]
    assert_checkequal(double(labelmatrix(bwconncomp(B, conn))), bwlabel(B, conn));
end

// the class follows the number of objects: 255 and 256 isolated pixels
D = zeros(1, 512); D(1:2:509) = 1;
assert_checkequal(inttype(labelmatrix(bwconncomp(D))), 11);            // uint8: 255 objects
D(511) = 1;
L = labelmatrix(bwconncomp(D));
assert_checkequal(inttype(L), 12);                                     // uint16: 256
assert_checkequal(double(L(511)), 256);
assert_checkequal(double(L), bwlabel(D));

// a struct made by hand: overlapping lists, the later one wins; no object
s = struct("Connectivity", 8, "ImageSize", [2 3], "NumObjects", 2, "PixelIdxList", {[1; 2]});
s.PixelIdxList = {[1; 2; 3], [3; 6]};
assert_checkequal(labelmatrix(s), uint8([1 2 0; 1 0 2]));
assert_checkequal(labelmatrix(bwconncomp(zeros(2, 3))), uint8(zeros(2, 3)));

assert_checkerror("labelmatrix()", "labelmatrix: Wrong number of input argument(s): 1 expected.");
assert_checkerror("labelmatrix(B)", "labelmatrix: Wrong type for input argument #1: A connected-components struct (as bwconncomp gives) expected.");
t = s; t.ImageSize = 6;
assert_checkerror("labelmatrix(t)", "labelmatrix: Wrong value for input argument #1: a connected-components struct whose ImageSize is 2 real numbers expected.");
t = s; t.NumObjects = 3;
assert_checkerror("labelmatrix(t)", "labelmatrix: Wrong value for input argument #1: a PixelIdxList cell of NumObjects index vectors expected.");
t = s; t.PixelIdxList = {[1; 2], [3; 7]};
assert_checkerror("labelmatrix(t)", "labelmatrix: Wrong value for input argument #1: PixelIdxList{2} holds 7: indices 1 to 6 expected.");
t = s; t.PixelIdxList = {[1; 2], "a"};
assert_checkerror("labelmatrix(t)", "labelmatrix: Wrong value for input argument #1: PixelIdxList{2} must be a real vector of indices.");
t = s; t.NumObjects = -1;
assert_checkerror("labelmatrix(t)", "labelmatrix: Wrong value for input argument #1: non-negative integer ImageSize and NumObjects expected.");
