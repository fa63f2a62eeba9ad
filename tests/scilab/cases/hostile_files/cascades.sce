// Hostile cascade files: each made in the case's folder from a cascade of
// opencv-data, with one thing wrong, and given to detectObjects (by path) or
// to detectobjects (under a root's etc/).  Every one must be refused when it
// is loaded, before OpenCV reads or runs it: detectObjects names the file and
// its fault, detectobjects keeps its one load-failure message.
im = uint8(grand(60, 80, "uin", 0, 255));

//## nesting 100000 levels deep (OpenCV's reader would overflow the stack)
//$ setup /usr/bin/python3 -c 'open("deep.xml", "w").write("<?xml version=\"1.0\"?>\n<opencv_storage>" + "<a>" * 100000 + "</a>" * 100000 + "</opencv_storage>\n")'
//$ error ^detectObjects: Can not load the cascade file .*/deep\.xml: it nests its elements more than 64 deep \(at byte [0-9]+\): at most 64 accepted\.$
detectObjects(im, pwd() + "/deep.xml");

//## nesting 100000 levels deep, through the primitive
//$ setup mkdir etc && /usr/bin/python3 -c 'open("etc/deep.xml", "w").write("<?xml version=\"1.0\"?>\n<opencv_storage><cascade>" + "<_>" * 100000 + "</_>" * 100000 + "</cascade></opencv_storage>\n")'
//$ error ^detectobjects: Failed to load object haar cascade file .*/etc/deep\.xml\.
talmo_init(pwd());
detectobjects(im, "deep.xml");

//## a second XML declaration, cut short, inside the storage (OpenCV's reader ends the process on a null pointer)
//$ setup /usr/bin/python3 -c 't = open("/usr/share/opencv4/haarcascades/haarcascade_eye.xml").read(); i = t.index("<featureType>"); open("decl.xml", "w").write(t[:i] + "<?xml version=")'
//$ error ^detectObjects: Can not load the cascade file .*/decl\.xml: it holds a declaration or directive \("<\?" or "<!"\) past its start at byte [0-9]+: OpenCV's XML storage is one declaration, elements and comments\.$
detectObjects(im, pwd() + "/decl.xml");

//## the opening declaration cut short, a tag cut short in its attribute, one spread over lines (null pointers in OpenCV's reader)
//$ setup printf '<?xml version=\t\t' > head.xml && printf '<?xml version=\r\r "1.0"?>\n' > lines.xml && /usr/bin/python3 -c 't = open("/usr/share/opencv4/haarcascades/haarcascade_eye.xml").read(); open("attr.xml", "w").write(t[:t.index("type_id=") + 8])'
//$ error ^detectObjects: Can not load the cascade file .*/attr\.xml: it holds a tag that is not whole \(on one line: name, attributes name="value", .>.\) at byte [0-9]+: OpenCV's XML storage is one declaration, elements and comments\.$
assert_checkerror("detectObjects(im, pwd() + ""/head.xml"")", ..
    "detectObjects: Can not load the cascade file " + pwd() + "/head.xml: it holds a tag that is not whole (on one line: name, attributes name=""value"", ''>'') at byte 0: OpenCV''s XML storage is one declaration, elements and comments.");
assert_checktrue(execstr("detectObjects(im, pwd() + ""/lines.xml"")", "errcatch") <> 0);
assert_checktrue(grep(lasterror(), "/lines.xml: it holds a tag that is not whole") == 1);
detectObjects(im, pwd() + "/attr.xml");

//## a feature index far outside the features (Haar stumps)
//$ setup /usr/bin/python3 -c 'import re; t = open("/usr/share/opencv4/haarcascades/haarcascade_frontalface_alt.xml").read(); open("bad.xml", "w").write(re.sub(r"(<internalNodes>\s*0 -1) 0 ", r"\1 99999999 ", t, 1))'
//$ error ^detectObjects: Can not load the cascade file .*/bad\.xml: it is not a usable cascade: the feature index 99999999 of stage 1, tree 1, node 1 is not one of its [0-9]+ features \(0 to [0-9]+\)\.$
detectObjects(im, pwd() + "/bad.xml");

//## a negative feature index in an LBP cascade, through the primitive
//$ setup mkdir etc && /usr/bin/python3 -c 'import re; t = open("/usr/share/opencv4/lbpcascades/lbpcascade_frontalface.xml").read(); open("etc/lbp.xml", "w").write(re.sub(r"(<internalNodes>\s*0 -1) 46 ", r"\1 -5 ", t, 1))'
//$ error ^detectobjects: Failed to load object haar cascade file .*/etc/lbp\.xml\.
talmo_init(pwd());
detectobjects(im, "lbp.xml");

//## a child that is no node of its tree (two-split trees)
//$ setup /usr/bin/python3 -c 'import re; t = open("/usr/share/opencv4/haarcascades/haarcascade_lefteye_2splits.xml").read(); open("bad.xml", "w").write(re.sub(r"(<internalNodes>\s*)0 1 0 ", r"\g<1>0 7 0 ", t, 1))'
//$ error ^detectObjects: Can not load the cascade file .*/bad\.xml: it is not a usable cascade: the right child 7 of stage 1, tree 1, node 1 is neither the index of a later node \(1 to 1\) nor of a leaf \(0 to -2\)\.$
detectObjects(im, pwd() + "/bad.xml", "MinNeighbors", 0);

//## a child that points back to its own node (the detector would walk it for ever)
//$ setup /usr/bin/python3 -c 'import re; t = open("/usr/share/opencv4/haarcascades/haarcascade_lefteye_2splits.xml").read(); open("loop.xml", "w").write(re.sub(r"(<internalNodes>\s*0 1 0 \S+) -1 -2 ", r"\1 1 -2 ", t, 1))'
//$ error ^detectObjects: Can not load the cascade file .*/loop\.xml: it is not a usable cascade: the left child 1 of stage 1, tree 1, node 2 is neither the index of a later node \(none\)
detectObjects(im, pwd() + "/loop.xml");

//## one leaf fewer than its nodes need
//$ setup /usr/bin/python3 -c 'import re; t = open("/usr/share/opencv4/haarcascades/haarcascade_frontalface_alt.xml").read(); open("bad.xml", "w").write(re.sub(r"(<leafValues>\s*\S+) \S+</leafValues>", r"\1</leafValues>", t, 1))'
//$ error ^detectObjects: Can not load the cascade file .*/bad\.xml: it is not a usable cascade: stage 1, tree 1 has 1 <leafValues> for its 1 nodes: 2 expected\.$
detectObjects(im, pwd() + "/bad.xml");

//## a node cut short (its internalNodes no whole number of nodes), and a tree with none
//$ setup /usr/bin/python3 -c 'import re; t = open("/usr/share/opencv4/haarcascades/haarcascade_frontalface_alt.xml").read(); open("cut.xml", "w").write(re.sub(r"(<internalNodes>\s*0 -1 0) \S+</internalNodes>", r"\1</internalNodes>", t, 1)); open("none.xml", "w").write(re.sub(r"<internalNodes>[^<]*</internalNodes>", "<internalNodes></internalNodes>", t, 1))'
//$ error ^detectObjects: Can not load the cascade file .*/none\.xml: it is not a usable cascade: stage 1, tree 1 has no <internalNodes> or no <leafValues>\.$
assert_checkerror("detectObjects(im, pwd() + ""/cut.xml"")", ..
    "detectObjects: Can not load the cascade file " + pwd() + "/cut.xml: it is not a usable cascade: the <internalNodes> of stage 1, tree 1 hold 3 values: whole nodes of 4 expected.");
detectObjects(im, pwd() + "/none.xml");

//## a stage without trees, a cascade without stages
//$ setup /usr/bin/python3 -c 'import re; t = open("/usr/share/opencv4/haarcascades/haarcascade_eye.xml").read(); open("nostage.xml", "w").write(re.sub(r"<stages>.*</stages>", "<stages></stages>", t, 1, re.S)); open("notree.xml", "w").write(re.sub(r"<weakClassifiers>.*?</weakClassifiers>", "<weakClassifiers></weakClassifiers>", t, 1, re.S))'
//$ error ^detectObjects: Can not load the cascade file .*/notree\.xml: it is not a usable cascade: stage 1 has no <weakClassifiers>\.$
assert_checkerror("detectObjects(im, pwd() + ""/nostage.xml"")", ..
    "detectObjects: Can not load the cascade file " + pwd() + "/nostage.xml: it is not a usable cascade: it has no <stages>.");
detectObjects(im, pwd() + "/notree.xml");

//## a rectangle outside the window, and a fourth rectangle (OpenCV keeps three)
//$ setup /usr/bin/python3 -c 'import re; t = open("/usr/share/opencv4/haarcascades/haarcascade_frontalface_alt.xml").read(); open("out.xml", "w").write(re.sub(r"(<rects>\s*<_>\s*)3 7 14 4 ", r"\g<1>3 7 140 4 ", t, 1)); open("four.xml", "w").write(re.sub(r"(<rects>\s*<_>[^<]*</_>)", r"\1<_>1 1 2 2 1.</_><_>1 1 2 2 1.</_>", t, 1))'
//$ error ^detectObjects: Can not load the cascade file .*/four\.xml: it is not a usable cascade: feature 0 has 4 rectangles: 1 to 3 expected\.$
assert_checkerror("detectObjects(im, pwd() + ""/out.xml"")", ..
    "detectObjects: Can not load the cascade file " + pwd() + "/out.xml: it is not a usable cascade: rectangle 1 of feature 0 [3 7 140 4] is not inside the 20x20 window.");
detectObjects(im, pwd() + "/four.xml");

//## a tilted rectangle that reaches out of the window
//$ setup /usr/bin/python3 -c 'import re; t = open("/usr/share/opencv4/haarcascades/haarcascade_lefteye_2splits.xml").read(); open("tilted.xml", "w").write(re.sub(r"9 7 6 6 -1\.(</_>\s*<_>\s*7 9 6 2 3\.</_></rects>\s*<tilted>1)", r"9 7 6 12 -1.\1", t, 1))'
//$ error ^detectObjects: Can not load the cascade file .*/tilted\.xml: it is not a usable cascade: tilted rectangle 1 of feature [0-9]+ \[9 7 6 12\] is not inside the 20x20 window\.$
detectObjects(im, pwd() + "/tilted.xml");

//## LBP blocks outside the window, and a category count LBP codes do not fit
//$ setup /usr/bin/python3 -c 'import re; t = open("/usr/share/opencv4/lbpcascades/lbpcascade_frontalface.xml").read(); open("blocks.xml", "w").write(re.sub(r"(<rect>\s*)0 0 3 5</rect>", r"\g<1>0 0 9 5</rect>", t, 1)); open("cats.xml", "w").write(t.replace("<maxCatCount>256</maxCatCount>", "<maxCatCount>1</maxCatCount>"))'
//$ error ^detectObjects: Can not load the cascade file .*/cats\.xml: it is not a usable cascade: its <maxCatCount> is 1: 256 for LBP features expected\.$
assert_checkerror("detectObjects(im, pwd() + ""/blocks.xml"")", ..
    "detectObjects: Can not load the cascade file " + pwd() + "/blocks.xml: it is not a usable cascade: the blocks of feature 0 [0 0 9 5] are not inside the 24x24 window.");
detectObjects(im, pwd() + "/cats.xml");

//## a negative window, a NaN threshold, an infinite leaf
//$ setup /usr/bin/python3 -c 'import re; t = open("/usr/share/opencv4/haarcascades/haarcascade_eye.xml").read(); open("neg.xml", "w").write(t.replace("<height>20</height>", "<height>-20</height>", 1)); open("nan.xml", "w").write(re.sub(r"(<internalNodes>\s*0 -1 0) \S+<", r"\1 nan<", t, 1)); open("inf.xml", "w").write(re.sub(r"(<leafValues>\s*)\S+", r"\g<1>1e400", t, 1))'
//$ error ^detectObjects: Can not load the cascade file .*/inf\.xml: it is not a usable cascade: a leaf value of stage 1, tree 1 is inf: a finite number \(of a float's range\) expected\.$
assert_checkerror("detectObjects(im, pwd() + ""/neg.xml"")", ..
    "detectObjects: Can not load the cascade file " + pwd() + "/neg.xml: it is not a usable cascade: its window is 20x-20 pixels: sides from 1 to 4096 expected.");
assert_checkerror("detectObjects(im, pwd() + ""/nan.xml"")", ..
    "detectObjects: Can not load the cascade file " + pwd() + "/nan.xml: it is not a usable cascade: the threshold of stage 1, tree 1, node 1 is not a number.");
detectObjects(im, pwd() + "/inf.xml");

//## the old format: a fourth rectangle (OpenCV's converter writes past its three)
//$ setup /usr/bin/python3 -c 'import re; t = open("/usr/share/opencv4/haarcascades/haarcascade_licence_plate_rus_16stages.xml").read(); open("old.xml", "w").write(re.sub(r"(<rects>\s*<_>[^<]*</_>)", r"\1<_>1 1 2 2 1.</_><_>1 1 2 2 1.</_>", t, 1))'
//$ error ^detectObjects: Can not load the cascade file .*/old\.xml: it is an old-format Haar cascade that can not be used: the feature of stage 1, tree 1, node 1 has 4 rectangles: 1 to 3 expected\.$
detectObjects(im, pwd() + "/old.xml");

//## the old format: a rectangle outside the window, a node index for a leaf (its tree one leaf short)
//$ setup /usr/bin/python3 -c 'import re; t = open("/usr/share/opencv4/haarcascades/haarcascade_licence_plate_rus_16stages.xml").read(); open("oldrect.xml", "w").write(t.replace("32 2 8 6 -1.", "32 2 80 6 -1.", 1)); open("oldnode.xml", "w").write(re.sub(r"<right_val>[^<]*</right_val>", "<right_node>9</right_node>", t, 1))'
//$ error ^detectObjects: Can not load the cascade file .*/oldnode\.xml: it is not a usable cascade: stage 1, tree 1 has 1 <leafValues> for its 1 nodes: 2 expected\.$
assert_checkerror("detectObjects(im, pwd() + ""/oldrect.xml"")", ..
    "detectObjects: Can not load the cascade file " + pwd() + "/oldrect.xml: it is not a usable cascade: rectangle 1 of feature 0 [32 2 80 6] is not inside the 64x16 window.");
detectObjects(im, pwd() + "/oldnode.xml");

//## an empty file, through both functions
//$ setup mkdir etc && : > etc/empty.xml
//$ error ^detectobjects: Failed to load object haar cascade file .*/etc/empty\.xml\.
assert_checkerror("detectObjects(im, pwd() + ""/etc/empty.xml"")", ..
    "detectObjects: Can not load the cascade file " + pwd() + "/etc/empty.xml: it is empty.");
talmo_init(pwd());
detectobjects(im, "empty.xml");

//## a cascade cut short between elements, inside a tag, and binary junk
//$ setup head -c 20003 /usr/share/opencv4/haarcascades/haarcascade_frontalface_alt.xml > cut.xml && head -c 20000 /usr/share/opencv4/haarcascades/haarcascade_frontalface_alt.xml > tag.xml && /usr/bin/python3 -c 'open("junk.xml", "wb").write(bytes(range(256)) * 16)'
//$ error ^detectObjects: Can not load the cascade file .*/junk\.xml: it holds binary data \(byte 0\), not a cascade in OpenCV's XML storage format\.$
assert_checkerror("detectObjects(im, pwd() + ""/cut.xml"")", ..
    "detectObjects: Can not load the cascade file " + pwd() + "/cut.xml: it is not well-formed XML storage: OpenCV''s reader stopped at ""parseValue"".");
assert_checkerror("detectObjects(im, pwd() + ""/tag.xml"")", ..
    "detectObjects: Can not load the cascade file " + pwd() + "/tag.xml: it holds a tag that is not whole (on one line: name, attributes name=""value"", ''>'') at byte 19999: OpenCV''s XML storage is one declaration, elements and comments.");
detectObjects(im, pwd() + "/junk.xml");

//## a file larger than any cascade (read no further than its size)
//$ setup truncate -s 70M huge.xml
//$ error ^detectObjects: Can not load the cascade file .*/huge\.xml: it can not be read: ".*/huge\.xml" holds 73400320 bytes, more than the 67108864 read at most\.$
detectObjects(im, pwd() + "/huge.xml");

//## a real cascade still detects after a refused one (nothing stays broken)
//$ setup /usr/bin/python3 -c 'open("deep.xml", "w").write("<?xml version=\"1.0\"?>\n<opencv_storage>" + "<a>" * 1000 + "</a>" * 1000 + "</opencv_storage>\n")'
//$ ok
photo = imread(talmo_getpath() + "/demos/data/astronaut.jpg");
assert_checktrue(execstr("detectObjects(photo, pwd() + ""/deep.xml"")", "errcatch") <> 0);
face = detectObjects(photo, "frontalface_alt");
assert_checkequal(size(face, 1), 1);
assert_checkequal(detectobjects(photo, "haarcascade_frontalface_alt.xml"), face - [1 1 0 0]);
