// =============================================================================
// bwpropfilt: the objects whose measure is in a range, or the n largest or
// smallest (ties to the earlier objects), with an intensity image, 8 or 4
// neighbours, and the errors.
// =============================================================================
// <-- CLI SHELL MODE -->
// <-- NO CHECK REF -->

B = [1 1 0 0 0 0 1; 0 1 1 0 1 1 0; 1 1 0 1 0 0 0; 1 1 0 1 0 1 1; 1 0 0 1 1 0 1] == 1;
I = matrix(10 * (1:35), 5, 7);
L4 = bwlabel(B, 4);   // areas 9 4 2 3 1, perimeters 10.404 5.053 1.96 3.093 0
function e = kept(L, labels)
    e = L == -1;
    for j = labels
        e = e | (L == j);
    end
endfunction
// Fixtures: Octave's image package (the labels of L4 it keeps).
assert_checkequal(bwpropfilt(B, "Area", [2 4], 4), kept(L4, [2 3 4]));
assert_checkequal(bwpropfilt(B, "Area", 2, 4), kept(L4, [1 2]));
assert_checkequal(bwpropfilt(B, "Perimeter", 2, "smallest", 4), kept(L4, [3 5]));
assert_checkequal(bwpropfilt(B, I, "MeanIntensity", [200 300], 4), kept(L4, [2 3]));
assert_checkequal(bwpropfilt(B, "Orientation", 1, 4), kept(L4, 1));

// hand-checked: ties go to the earlier objects; 8 neighbours by default (one object)
T = [1 0 1 0 1 1] == 1;
assert_checkequal(bwpropfilt(T, "Area", 1, "smallest"), [%t %f %f %f %f %f]);
assert_checkequal(bwpropfilt(T, "Area", 2, "smallest"), [%t %f %t %f %f %f]);
assert_checkequal(bwpropfilt(T, "area", 1), [%f %f %f %f %t %t]);
assert_checkequal(bwpropfilt(T, "Area", 0), T & %f);
assert_checkequal(bwpropfilt(T, "Area", 9), T);
assert_checkequal(bwpropfilt(B, "Area", [19 19]), B);
assert_checkequal(bwpropfilt(B, "Area", [1 1], 4), kept(L4, 5));
assert_checkequal(bwpropfilt(B, "EulerNumber", [1 1]), B);
assert_checkequal(bwpropfilt(B, I, "MaxIntensity", 1, "smallest", 4), kept(L4, 1));
assert_checkequal(bwpropfilt(uint8(B), "Solidity", [1 1], 4), kept(L4, [3 4 5]));   // the L of 3 pixels is its own hull
assert_checkequal(bwpropfilt([], "Area", 1), []);

assert_checkerror("bwpropfilt(B, ""Area"")", "bwpropfilt: Wrong number of input argument(s): 3 to 6 expected.");
assert_checkerror("bwpropfilt(B, I, ""Area"")", "bwpropfilt: Wrong number of input arguments: a property and a range or a count expected.");
assert_checkerror("bwpropfilt(B, ones(2, 2), ""Area"", 1)", "bwpropfilt: Wrong size for input argument #2: an intensity image of bw''s size (5 x 7) expected.");
assert_checkerror("bwpropfilt(B, ""Centroid"", 1)", "bwpropfilt: Wrong value for input argument #2: a scalar property (""Area"", ""ConvexArea"", ""Eccentricity"", ""EquivDiameter"", ""EulerNumber"", ""Extent"", ""FilledArea"", ""MajorAxisLength"", ""MinorAxisLength"", ""Orientation"", ""Perimeter"", ""Solidity""; with an intensity image ""MaxIntensity"", ""MeanIntensity"", ""MinIntensity"") expected.");
assert_checkerror("bwpropfilt(B, ""MeanIntensity"", 1)", "bwpropfilt: Wrong value for input argument #2: ""MeanIntensity"" needs an intensity image (argument #2).");
assert_checkerror("bwpropfilt(B, ""Area"", [4 2])", "bwpropfilt: Wrong value for input argument #3: a range [low high] (low <= high) or a count (a non-negative integer) expected.");
assert_checkerror("bwpropfilt(B, ""Area"", 1.5)", "bwpropfilt: Wrong value for input argument #3: a range [low high] (low <= high) or a count (a non-negative integer) expected.");
assert_checkerror("bwpropfilt(B, ""Area"", 1, ""big"")", "bwpropfilt: Wrong value for input argument #4: ""largest"" or ""smallest"" expected.");
assert_checkerror("bwpropfilt(B, ""Area"", 1, 6)", "bwpropfilt: Wrong value for input argument #4: 4 or 8 expected.");
assert_checkerror("bwpropfilt(B, ""Area"", [1 2], 4, 4)", "bwpropfilt: Wrong number of input arguments: after the range only conn, after a count keep and conn expected.");
