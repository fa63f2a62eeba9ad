// =============================================================================
// detectObjects: 1-based boxes, the primitive's rectangles moved by one; the
// cascade by bundled name or by path; colour and grey input; the options; errors.
// =============================================================================
// <-- CLI SHELL MODE -->
// <-- NO CHECK REF -->

photo = imread(talmo_getpath() + "/demos/data/astronaut.jpg");
grey = rgb2gray(photo);
etc = talmo_getpath() + "/etc/";

// ---- against the primitive: same rectangles, x and y larger by exactly 1
cases = list(..
    list(photo, "frontalface_alt", "haarcascade_frontalface_alt.xml"), ..
    list(photo, "frontalface_default", "haarcascade_frontalface_default.xml"), ..
    list(grey, "frontalface_alt2", "haarcascade_frontalface_alt2.xml"), ..
    list(photo, "eye", "haarcascade_eye.xml"), ..
    list(photo, etc + "haarcascade_frontalface_alt.xml", "haarcascade_frontalface_alt.xml"));
for i = 1:size(cases)
    c = cases(i);
    ours = detectObjects(c(1), c(2));
    theirs = detectobjects(c(1), c(3));
    assert_checkfalse(isempty(ours));
    assert_checkequal(size(ours, 2), 4);
    // (OpenCV's parallel search may list the boxes in another order)
    assert_checkequal(gsort(ours, "lr", "i"), gsort(theirs + ones(size(theirs, 1), 1) * [1 1 0 0], "lr", "i"));
end

// The face: one box, on the face.
face = detectObjects(photo, "frontalface_alt");
assert_checkequal(size(face, 1), 1);
assert_checktrue(face(1) > 100 & face(1) < 160 & face(2) > 40 & face(2) < 100);
// Two of the eyes found lie inside it.
eyes = detectObjects(photo, "eye");
inside = eyes(:, 1) >= face(1) & eyes(:, 1) + eyes(:, 3) <= face(1) + face(3) & ..
         eyes(:, 2) >= face(2) & eyes(:, 2) + eyes(:, 4) <= face(2) + face(4);
assert_checkequal(size(find(inside), "*"), 2);

// Other spellings of a bundled name, a double image.
assert_checkequal(detectObjects(photo, "haarcascade_frontalface_alt.xml"), face);
assert_checkequal(detectObjects(photo, "frontalface_alt.xml"), face);
assert_checkequal(detectObjects(double(photo) / 255, "frontalface_alt"), face);

// ---- options: sizes bound the boxes, more neighbours find less
assert_checkequal(detectObjects(photo, "frontalface_alt", "MinSize", [20 20], "ScaleFactor", 1.1, "MinNeighbors", 3), face);
big = detectObjects(photo, "frontalface_alt", "MinSize", [110 110]);
assert_checktrue(~isempty(big) & and(big(:, 3:4) >= 110));
small = detectObjects(photo, "frontalface_alt", "MaxSize", [80 80]);
assert_checktrue(~isempty(small) & and(small(:, 3:4) <= 80));
assert_checktrue(isempty(detectObjects(photo, "frontalface_alt", "MinSize", [200 200])));
assert_checktrue(isempty(detectObjects(photo, "frontalface_alt", "MaxSize", [40 40])));
assert_checktrue(isempty(detectObjects(photo, "frontalface_alt", "minneighbors", 500)));
many = detectObjects(photo, "frontalface_alt", "MinNeighbors", 0);
assert_checktrue(size(many, 1) > 1);
fine = detectObjects(photo, "frontalface_alt", "ScaleFactor", 1.05);
assert_checkequal(size(fine, 1), 1);
// Nothing to find: the empty matrix.
assert_checkequal(detectObjects(uint8(128 * ones(100, 100)), "frontalface_alt"), []);

// ---- errors
assert_checkerror("detectObjects(photo, ""no_such"")", ..
    msprintf("detectObjects: Wrong value for input argument #2: No cascade ""no_such"": a bundled name (""frontalface_alt"", ""eye"", ...) of %s/etc or the path of a cascade file expected.", talmo_getpath()));
mputl("<opencv_storage></opencv_storage>", TMPDIR + "/bad_cascade.xml");
assert_checkerror("detectObjects(photo, TMPDIR + ""/bad_cascade.xml"")", "detectObjects: Can not load the cascade file " + TMPDIR + "/bad_cascade.xml.");
assert_checkerror("detectObjects(photo, ""eye"", ""Scale"", 2)", ..
    "detectObjects: Wrong value for input argument #3: ""ScaleFactor"", ""MinNeighbors"", ""MinSize"" or ""MaxSize"" expected.");
assert_checkerror("detectObjects(photo, ""eye"", ""ScaleFactor"", 1)", "detectObjects: Wrong value for input argument #4: A scale factor greater than 1 expected.");
assert_checkerror("detectObjects(photo, ""eye"", ""MinNeighbors"", -1)", "detectObjects: Wrong value for input argument #4: A non-negative integer expected.");
assert_checkerror("detectObjects(photo, ""eye"", ""MinSize"", [10 -1])", "detectObjects: Wrong value for input argument #4: A size [width height] of non-negative integers expected.");
assert_checkerror("detectObjects(photo, ""eye"", ""MinSize"")", "detectObjects: Wrong number of input arguments: options come as name-value pairs.");
assert_checkerror("detectObjects(int16(grey), ""eye"")", "detectObjects: Wrong type for input argument #1: A uint8, double or logical image expected.");
assert_checkerror("detectObjects(photo, 3)", "detectObjects: Wrong type for input argument #2: A string expected.");

// ---- MATLAB's model names: each found in the cascade it maps to, the name
// compared without regard to case; the default model is "FrontalFaceCART"
models = [
    "FrontalFaceCART", "haarcascade_frontalface_alt2.xml"
    "frontalfacelbp",  "lbpcascades/lbpcascade_frontalface.xml"
    "UPPERBODY",       "haarcascade_upperbody.xml"
    "ProfileFace",     "haarcascade_profileface.xml"
    "LeftEye",         "haarcascade_lefteye_2splits.xml"
    "RightEye",        "haarcascade_righteye_2splits.xml"
    "lefteyecart",     "haarcascade_lefteye_2splits.xml"
    "RightEyeCART",    "haarcascade_righteye_2splits.xml"];
// (boxes in a sorted order: the parallel search may list them in another)
function b = sorted(b)
    if ~isempty(b) then b = gsort(b, "lr", "i"); end
endfunction
for i = 1:size(models, 1)
    // no neighbour needed: every model has boxes to compare, even the bodies
    ours = detectObjects(photo, models(i, 1), "MinNeighbors", 0);
    assert_checkfalse(isempty(ours));
    assert_checkequal(sorted(ours), sorted(detectObjects(photo, etc + models(i, 2), "MinNeighbors", 0)));
end
assert_checkequal(detectObjects(photo), detectObjects(photo, "frontalface_alt2"));
assert_checkequal(size(detectObjects(photo), 1), 1);
lbp = detectObjects(photo, "FrontalFaceLBP");
assert_checkequal(size(lbp, 1), 1);
assert_checktrue(abs(lbp(1:2) - face(1:2)) < 10);
eyes = detectObjects(photo, "LeftEyeCART");
assert_checktrue(size(eyes, 1) >= 1 & and(eyes(:, 2) > face(2) & eyes(:, 2) < face(2) + face(4) / 2));
// The models opencv-data has no cascade for: refused, by name.
for m = ["EyePairBig", "EyePairSmall", "Nose", "Mouth"]
    assert_checkerror("detectObjects(photo, convstr(m))", ..
        "detectObjects: Wrong value for input argument #2: The model """ + m + """ has no counterpart here: opencv-data ships no cascade for it.");
end

// ---- MergeThreshold: the neighbour count under MATLAB's name (default 3 here)
assert_checkequal(size(detectObjects(photo, "FrontalFaceCART", "MergeThreshold", 0), 1), 25);
assert_checkequal(sorted(detectObjects(photo, "frontalface_alt", "MergeThreshold", 0)), sorted(many));
for t = [0 1 4 500]
    assert_checkequal(sorted(detectObjects(photo, "FrontalFaceCART", "MergeThreshold", t)), ..
                      sorted(detectObjects(photo, "FrontalFaceCART", "MinNeighbors", t)));
end
assert_checkequal(detectObjects(photo, "FrontalFaceCART", "MergeThreshold", 3), detectObjects(photo));
assert_checktrue(isempty(detectObjects(photo, "FrontalFaceCART", "MergeThreshold", 500)));
assert_checkerror("detectObjects(photo, ""eye"", ""MergeThreshold"", 1.5)", "detectObjects: Wrong value for input argument #4: A non-negative integer expected.");

// ---- a region: searched alone, boxes in the whole image's 1-based coordinates
crop = photo(40:199, 100:259, :);
inroi = detectObjects(photo, "FrontalFaceCART", "ROI", [100 40 160 160]);
assert_checkequal(size(inroi, 1), 1);
assert_checkequal(inroi, detectObjects(crop) + [99 39 0 0]);
assert_checktrue(inroi(1) >= 100 & inroi(2) >= 40 & inroi(1) + inroi(3) <= 260 & inroi(2) + inroi(4) <= 200);
cropped = detectObjects(grey(40:199, 100:259), "eye", "MinNeighbors", 0);
assert_checktrue(size(cropped, 1) > 2);
assert_checkequal(sorted(detectObjects(grey, "eye", "ROI", [100 40 160 160], "MinNeighbors", 0)), ..
                  sorted(cropped + ones(size(cropped, 1), 1) * [99 39 0 0]));
assert_checkequal(detectObjects(photo, "FrontalFaceCART", "ROI", [1 1 352 320]), detectObjects(photo));
assert_checkequal(detectObjects(photo, "FrontalFaceCART", "ROI", [1 1 100 100]), []);
assert_checkequal(detectObjects(photo, "FrontalFaceCART", "UseROI", %t, "ROI", [100 40 160 160]), inroi);
assert_checkequal(detectObjects(photo, "FrontalFaceCART", "ROI", [1 1 100 100], "useroi", %f), detectObjects(photo));
// Regions outside the image, regions of no size or not whole, a missing one.
outside = [300 300 100 100; 0 1 10 10; 1 0 10 10; 1 1 353 10; 1 1 10 321; 353 1 1 1];
for i = 1:size(outside, 1)
    r = outside(i, :);
    assert_checkerror("detectObjects(photo, ""eye"", ""ROI"", r)", ..
        msprintf("detectObjects: Wrong value for input argument #4: The region [%d %d %d %d] is not inside the 352x320 image.", r(1), r(2), r(3), r(4)));
end
bad = list([1 1 0 10], [1 1 10 -2], [1 1 10], [1.5 1 10 10]);
for i = 1:size(bad)
    r = bad(i);
    assert_checkerror("detectObjects(photo, ""eye"", ""ROI"", r)", ..
        "detectObjects: Wrong value for input argument #4: A region [x y width height] of integers, of positive size, expected.");
end
assert_checkerror("detectObjects(photo, ""eye"", ""UseROI"", %t)", "detectObjects: ""UseROI"" is %t but no ""ROI"" [x y width height] is given.");
assert_checkerror("detectObjects(photo, ""eye"", ""UseROI"", 1)", "detectObjects: Wrong type for input argument #4: A boolean expected.");
