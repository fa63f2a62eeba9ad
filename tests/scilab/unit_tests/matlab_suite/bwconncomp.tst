// =============================================================================
// bwconncomp: the struct's four fields, the index lists in label order and
// ascending, 4 or 8 neighbours, empty and full images, and the errors.
// =============================================================================
// <-- CLI SHELL MODE -->
// <-- NO CHECK REF -->

// Fixture: Octave's image package (bwconncomp(B, 4)).
B = [1 1 0 0 0 0 1; 0 1 1 0 1 1 0; 1 1 0 1 0 0 0; 1 1 0 1 0 1 1; 1 0 0 1 1 0 1] == 1;
CC = bwconncomp(B, 4);
assert_checkequal(typeof(CC), "st");
assert_checkequal(fieldnames(CC), ["Connectivity"; "ImageSize"; "NumObjects"; "PixelIdxList"]);
assert_checkequal(CC.Connectivity, 4);
assert_checkequal(CC.ImageSize, [5 7]);
assert_checkequal(CC.NumObjects, 5);
assert_checkequal(typeof(CC.PixelIdxList), "ce");
assert_checkequal(size(CC.PixelIdxList), [1 5]);
expected = list([1; 3; 4; 5; 6; 7; 8; 9; 12], [18; 19; 20; 25], [22; 27], [29; 34; 35], [31]);
for k = 1:5
    assert_checkequal(CC.PixelIdxList{k}, expected(k));
end

// hand-checked: [image, conn, lists]
cases = list( ..
  list(B, 8, list(find(B)')), ..
  list([0 1; 1 0], 4, list(2, 3)), ..
  list([0 1; 1 0], 8, list([2; 3])), ..
  list(ones(2, 2), 4, list((1:4)')), ..
  list([1 0 1]', 8, list(1, 3)));
for k = 1:size(cases)
    c = cases(k);
    CC = bwconncomp(c(1), c(2));
    assert_checkequal(CC.Connectivity, c(2));
    assert_checkequal(CC.ImageSize, size(c(1)));
    assert_checkequal(CC.NumObjects, size(c(3)));
    for j = 1:size(c(3))
        assert_checkequal(CC.PixelIdxList{j}, c(3)(j));
    end
end
CC = bwconncomp(zeros(3, 2));
assert_checkequal(CC.Connectivity, 8);
assert_checkequal(CC.ImageSize, [3 2]);
assert_checkequal(CC.NumObjects, 0);
assert_checkequal(size(CC.PixelIdxList), [0 0]);
CC = bwconncomp([]);
assert_checkequal(CC.ImageSize, [0 0]);
assert_checkequal(CC.NumObjects, 0);

assert_checkerror("bwconncomp()", "bwconncomp: Wrong number of input argument(s): 1 to 2 expected.");
assert_checkerror("bwconncomp(ones(2, 2, 2))", "bwconncomp: Wrong size for input argument #1: A 2-D binary image (H x W) expected.");
assert_checkerror("bwconncomp(B, 6)", "bwconncomp: Wrong value for input argument #2: 4 or 8 expected.");
