// detectObjects' options: every value refused says what it was given and what
// is accepted, in the toolbox's words, never OpenCV's assertion text.
photo = imread(talmo_getpath() + "/demos/data/astronaut.jpg");

//## a scale factor so close to 1 that the detector would list millions of scales
//$ error ^detectObjects: Wrong value for input argument #4: The scale factor 1\.0000001 would search the 352x320 image at more than 100000 scales: a scale factor of at least 1\.0[0-9]* expected\.$
detectObjects(photo, "FrontalFaceCART", "ScaleFactor", 1.0000001);

//## the factor the message offers is accepted, a little less is not
//$ ok
m = "";
try
    detectObjects(photo, "eye", "ScaleFactor", 1.0000001);
catch
    m = lasterror();
end
least = evstr(strsubst(part(m, strindex(m, "at least ") + 9:length(m)), " expected.", ""));
assert_checktrue(least > 1.0000001 & least < 1.01);
detectObjects(photo(1:40, 1:40, :), "eye", "ScaleFactor", 1.05);
assert_checkequal(execstr("detectObjects(photo, ""eye"", ""ScaleFactor"", least - 2e-6)", "errcatch") <> 0, %t);
assert_checktrue(grep(lasterror(), "The scale factor") == 1);

//## a factor whose pyramid of integral images is more than the detector addresses
//$ error ^detectObjects: Wrong value for input argument #6: The scale factor 1\.0003 would need integral images of [0-9]+ values for the 1000x800 image, more than the detector addresses \(2147483647\): a scale factor of at least 1\.[0-9]+ expected \(or a larger MinSize, a smaller MaxSize or a region\)\.$
big = uint8(grand(800, 1000, "uin", 0, 255));
detectObjects(big, "FrontalFaceCART", "MinNeighbors", 3, "ScaleFactor", 1.0003);

//## scale factors out of range: 1 or less, not a number, 100 or more
//$ error ^detectObjects: Wrong value for input argument #4: A scale factor greater than 1 and below 100 expected\.$
for v = [1, 0.5, -2, %nan]
    assert_checkerror("detectObjects(photo, ""eye"", ""ScaleFactor"", v)", ..
        "detectObjects: Wrong value for input argument #4: A scale factor greater than 1 expected.");
end
detectObjects(photo, "eye", "ScaleFactor", 100);

//## neighbour counts: negative, fractional, beyond the largest
//$ error ^detectObjects: Wrong value for input argument #4: A non-negative integer of at most 1000000 expected\.$
for v = [-1, 2.5, %nan, -%inf]
    assert_checkerror("detectObjects(photo, ""eye"", ""MinNeighbors"", v)", ..
        "detectObjects: Wrong value for input argument #4: A non-negative integer expected.");
end
detectObjects(photo, "eye", "MergeThreshold", 2e6);

//## sizes: negative, fractional, one number, beyond the largest
//$ error ^detectObjects: Wrong value for input argument #4: A size \[width height\] of non-negative integers below 1000000 expected\.$
bad = list([-1 10], [10.5 10], 10, [10 %nan]);
for i = 1:size(bad)
    v = bad(i);
    assert_checkerror("detectObjects(photo, ""eye"", ""MaxSize"", v)", ..
        "detectObjects: Wrong value for input argument #4: A size [width height] of non-negative integers expected.");
end
detectObjects(photo, "eye", "MinSize", [1e6 20]);

//## a region not whole or outside, named with the image's size
//$ error ^detectObjects: Wrong value for input argument #4: The region \[300 300 100 100\] is not inside the 352x320 image\.$
assert_checkerror("detectObjects(photo, ""eye"", ""ROI"", [1 1 %inf 10])", ..
    "detectObjects: Wrong value for input argument #4: A region [x y width height] of integers, of positive size, expected.");
detectObjects(photo, "eye", "ROI", [300 300 100 100]);

//## the primitive's fixed search (1.1, 20x20) still runs on a large image
//$ ok
r = detectobjects(uint8(zeros(3000, 3000)), "haarcascade_frontalface_alt.xml");
assert_checkequal(r, []);
