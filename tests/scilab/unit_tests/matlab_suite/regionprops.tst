// =============================================================================
// regionprops: MATLAB's measures of the regions of a binary image, a label
// matrix or a bwconncomp struct, with an intensity image; the struct array
// in label order, "basic" and "all", and the errors.
// =============================================================================
// <-- CLI SHELL MODE -->
// <-- NO CHECK REF -->

// Fixtures: Octave's image package (regionprops(L, I, "all") on these; its
// measures below are MATLAB's definitions).
B = [1 1 0 0 0 0 1; 0 1 1 0 1 1 0; 1 1 0 1 0 0 0; 1 1 0 1 0 1 1; 1 0 0 1 1 0 1] == 1;
L = bwlabel(B, 4);
I = matrix(10 * (1:35), 5, 7);
s = regionprops(L, I, "all");
assert_checkequal(typeof(s), "st");
assert_checkequal(size(s), [5 1]);
scalars = list( ..
  list("Area", [9 4 2 3 1]), ..
  list("Eccentricity", [0.8680230548 0.8660254038 0.8660254038 0.7302967433 0]), ..
  list("EquivDiameter", [3.385137501 2.256758334 1.595769122 1.954410048 1.128379167]), ..
  list("EulerNumber", [1 1 1 1 1]), ..
  list("Extent", [0.6 0.6666666667 1 0.75 1]), ..
  list("FilledArea", [9 4 2 3 1]), ..
  list("MajorAxisLength", [5.479862741 3.651483717 2.309401077 2.581988897 1.154700538]), ..
  list("MinorAxisLength", [2.720882781 1.825741858 1.154700538 1.763834207 1.154700538]), ..
  list("Orientation", [77.61242972 -71.56505118 0 -45 0]), ..
  list("Perimeter", [10.404 5.053 1.96 3.093 0]), ..
  list("MeanIntensity", [61.11111111 205 245 326.6666667 310]), ..
  list("MaxIntensity", [120 250 270 350 310]), ..
  list("MinIntensity", [10 180 220 290 310]));
for j = 1:size(scalars)
    name = scalars(j)(1);
    got = [];
    for k = 1:5
        got(k) = s(k)(name);
    end
    assert_checkalmostequal(got', scalars(j)(2), 1e-9, 1e-9);
end
BB = [0.5 0.5 3 5; 3.5 2.5 2 3; 4.5 1.5 2 1; 5.5 3.5 2 2; 6.5 0.5 1 1];
C = [1.666666667 2.777777778; 4.25 4.25; 5.5 2; 6.666666667 4.333333333; 7 1];
WC = [1.981818182 2.818181818; 4.304878049 4.329268293; 5.551020408 2; 6.704081633 4.357142857; 7 1];
for k = 1:5
    assert_checkequal(s(k).BoundingBox, BB(k, :));
    assert_checkalmostequal(s(k).Centroid, C(k, :), 1e-9);
    assert_checkalmostequal(s(k).WeightedCentroid, WC(k, :), 1e-9);
    assert_checkequal(s(k).PixelIdxList, find(L == k)');
    [r, c] = find(L == k);
    assert_checkequal(s(k).PixelList, [c' r']);
    assert_checkequal(s(k).PixelValues, I(L == k));
    assert_checkequal(s(k).Image, L(BB(k, 2) + 0.5:BB(k, 2) + BB(k, 4) - 0.5, BB(k, 1) + 0.5:BB(k, 1) + BB(k, 3) - 0.5) == k);
    sub = s(k).SubarrayIdx;
    assert_checkequal(size(sub), [1 2]);
    assert_checkequal(sub{1}, BB(k, 2) + 0.5:BB(k, 2) + BB(k, 4) - 0.5);
    assert_checkequal(sub{2}, BB(k, 1) + 0.5:BB(k, 1) + BB(k, 3) - 0.5);
end
assert_checkequal(s(1).Extrema, [0.5 0.5; 2.5 0.5; 3.5 1.5; 3.5 2.5; 1.5 5.5; 0.5 5.5; 0.5 5.5; 0.5 0.5]);
// the hull through the pixels' edge midpoints, closed (first vertex from the smallest x)
assert_checkequal(s(3).ConvexHull, [4.5 2; 5 1.5; 6 1.5; 6.5 2; 6 2.5; 5 2.5; 4.5 2]);
assert_checkequal(s(3).ConvexImage, [%t %t]);
assert_checkequal(s(3).ConvexArea, 2);
assert_checkequal(s(3).Solidity, 1);
assert_checkequal(inttype(regionprops(L, uint8(I), "MaxIntensity")(2).MaxIntensity), 11);
assert_checkequal(regionprops(L, uint8(I), "PixelValues")(4).PixelValues, uint8([290; 340; 350]));

// a binary image is labelled with 8 neighbours (Octave: 31.212 -7.5384 1 19 35)
t = regionprops(B, "Perimeter", "Orientation", "EulerNumber", "FilledArea", "ConvexArea");
assert_checkequal(size(t), [1 1]);
assert_checkequal(fieldnames(t), ["Perimeter"; "Orientation"; "EulerNumber"; "FilledArea"; "ConvexArea"]);
assert_checkalmostequal([t.Perimeter t.Orientation t.EulerNumber t.FilledArea t.ConvexArea], [31.212 -7.538437 1 19 35], 1e-6);
// a ring holding an island (Octave: Euler 0 and 1, filled 25 and 1, perimeters 15.316 and 0)
R = ones(5, 5) == 1; R(2:4, 2:4) = %f; R(3, 3) = %t;
t = regionprops(R, "EulerNumber", "FilledArea", "Perimeter", "Area", "FilledImage");
assert_checkequal([t(1).EulerNumber t(2).EulerNumber t(1).FilledArea t(2).FilledArea t(1).Area t(2).Area], [0 1 25 1 16 1]);
assert_checkalmostequal([t(1).Perimeter t(2).Perimeter], [15.316 0], 1e-12, 1e-12);
assert_checkequal(t(1).FilledImage, ones(5, 5) == 1);

// hand-checked: a 2 x 3 block: its ellipse along x (orientation 0), a 3 x 1
// column (90), a diagonal pair (45 counter-clockwise, y up)
t = regionprops(ones(2, 3), "Orientation", "MajorAxisLength", "MinorAxisLength", "Perimeter", "Extent");
assert_checkequal(t.Orientation, 0);
assert_checkalmostequal([t.MajorAxisLength t.MinorAxisLength], [2 * sqrt(2) * sqrt(2/3 + 1/12) * sqrt(2), 2 * sqrt(2) * sqrt(1/4 + 1/12) * sqrt(2)], 1e-12);
assert_checkalmostequal(t.Perimeter, 6 * 0.980 - 4 * 0.091, 1e-12);
assert_checkequal(t.Extent, 1);
assert_checkequal(regionprops(ones(3, 1), "Orientation").Orientation, 90);
assert_checkalmostequal(regionprops([0 1; 1 0], "Orientation").Orientation, 45, 1e-12);
// the same regions from a struct, a label matrix, an integer label matrix
CC = bwconncomp(B, 4);
for p = ["Area" "Centroid" "BoundingBox" "Perimeter" "ConvexHull" "Extrema"]
    a = regionprops(CC, p); b = regionprops(L, p); c = regionprops(uint8(L), p);
    for k = 1:5
        assert_checkequal(a(k)(p), s(k)(p));
        assert_checkequal(b(k)(p), s(k)(p));
        assert_checkequal(c(k)(p), s(k)(p));
    end
end
// a binary image asked only the basic measures takes OpenCV's statistics: the
// same values as through the index lists, in the same order
Z = [B ~B; ~B B; R(:, 1:4) R(:, 2:5) R(:, 1:4) R(:, 2:3)];
fast = regionprops(Z);
slow = regionprops(bwlabel(Z), "Area", "Centroid", "BoundingBox", "Perimeter");
assert_checkequal(size(fast), size(slow));
for k = 1:size(fast, 1)
    assert_checkequal([fast(k).Area fast(k).Centroid fast(k).BoundingBox], [slow(k).Area slow(k).Centroid slow(k).BoundingBox]);
end
// random images: the centroids' last bits too (the mean of 1-based coordinates)
grand("setsd", 7);
for t = 1:6
    Z = grand(40 + t, 37, "def") > 0.5;
    fast = regionprops(Z);
    slow = regionprops(bwlabel(Z), "Area", "Centroid", "BoundingBox");
    for k = 1:size(fast, 1)
        assert_checkequal([fast(k).Area fast(k).Centroid fast(k).BoundingBox], [slow(k).Area slow(k).Centroid slow(k).BoundingBox]);
    end
end
// "basic" (the default) is Area, Centroid, BoundingBox; a label with no pixel
b = regionprops([0 2; 0 2]);
assert_checkequal(fieldnames(b), ["Area"; "Centroid"; "BoundingBox"]);
assert_checkequal(size(b), [2 1]);
assert_checkequal(b(1).Area, 0);
assert_checkequal(b(1).BoundingBox, [0.5 0.5 0 0]);
assert_checkequal(isnan(b(1).Centroid), [%t %t]);
assert_checkequal([b(2).Area b(2).Centroid b(2).BoundingBox], [2 2 1.5 1.5 0.5 1 2]);
e = regionprops(zeros(3, 3), "Area");
assert_checkequal([typeof(e) string(size(e))], ["st" "0" "0"]);
assert_checkequal(size(regionprops([], "all")), [0 0]);
assert_checkequal(fieldnames(regionprops(L, "all")), fieldnames(s)(1:22));

assert_checkerror("regionprops()", "regionprops: Wrong number of input argument(s): 1 to 40 expected.");
assert_checkerror("regionprops(""a"")", "regionprops: Wrong type for input argument #1: A binary image (boolean), a label matrix (real or integer) or a connected-components struct expected.");
assert_checkerror("regionprops([1 2^20 + 1])", "regionprops: Wrong value for input argument #1: a label matrix of non-negative integers up to 2^20 expected.");
assert_checkerror("regionprops([1 0.5])", "regionprops: Wrong value for input argument #1: a label matrix of non-negative integers up to 2^20 expected.");
assert_checkerror("regionprops(L, ""Areas"")", "regionprops: Wrong value for input argument #2: ""Areas"" is not a property: ""Area"", ""BoundingBox"", ""Centroid"", ... (see help regionprops), ""all"" or ""basic"" expected.");
assert_checkerror("regionprops(L, ""MeanIntensity"")", "regionprops: Wrong value for input argument #2: ""MeanIntensity"" needs an intensity image (argument #2).");
assert_checkerror("regionprops(L, ones(2, 2), ""Area"")", "regionprops: Wrong size for input argument #2: an intensity image of the regions'' size (5 x 7) expected.");
assert_checkerror("regionprops(L, I, 3)", "regionprops: Wrong type for input argument #3: A property name (string) expected.");
bad = CC; bad.PixelIdxList = {[1; 99], 2, 3, 4, 5};
assert_checkerror("regionprops(bad)", "regionprops: Wrong value for input argument #1: PixelIdxList{1} holds 99: indices 1 to 35 expected.");
