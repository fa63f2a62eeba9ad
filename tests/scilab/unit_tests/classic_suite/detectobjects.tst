// =============================================================================
// detectobjects in Scilab 6: the face of the sample portrait, nothing found, the
// errors, and the cascade kept between calls.
// =============================================================================
// <-- CLI SHELL MODE -->
// <-- NO CHECK REF -->

face = "haarcascade_frontalface_alt.xml";
photo = imread(talmo_getpath() + "/demos/data/astronaut.jpg");

// One row of r lies on the portrait's face: centre (177, 115), 98 by 98.
function ok = talmo_on_face(r)
    ok = %f;
    for i = 1:size(r, 1)
        c = r(i, 1:2) + r(i, 3:4) / 2;
        if and(abs(c - [177 115]) <= 6) & r(i, 3) == r(i, 4) & r(i, 3) >= 80 & r(i, 3) <= 120 then
            ok = %t;
        end
    end
endfunction

// ---- the face, in colour and in grey: x, y from 0, width, height
r = detectobjects(photo, face);
assert_checkequal(typeof(r), "constant");
// the face alone, nothing else of the head and shoulders
assert_checkequal(r, [128 66 98 98]);
grey = uint8(round(0.299 * double(photo(:, :, 1)) + 0.587 * double(photo(:, :, 2)) + 0.114 * double(photo(:, :, 3))));
assert_checktrue(talmo_on_face(detectobjects(grey, face)));

// ---- nothing found is the empty matrix, and a later face is found again
assert_checkequal(detectobjects(uint8(128 * ones(120, 160)), face), []);
assert_checkequal(detectobjects(uint8(128 * ones(120, 160, 3)), face), []);
assert_checktrue(talmo_on_face(detectobjects(photo, face)));

// ---- only 8-bit unsigned images; the cascade stays loaded
assert_checkerror("detectobjects(double(photo), face)", "detectobjects: Only 8-bit unsigned image is supported.");
assert_checkerror("detectobjects(uint16(grey), face)", "detectobjects: Only 8-bit unsigned image is supported.");
assert_checkerror("detectobjects(""photo"", face)", "detectobjects: Internal error for getting the image data.");
assert_checkequal(execstr("detectobjects(photo)", "errcatch") <> 0, %t);
assert_checkequal(execstr("detectobjects(photo, 1)", "errcatch") <> 0, %t);

// ---- a missing cascade: the whole path under the root's etc/, tried again next time
assert_checkerror("detectobjects(photo, ""no_such_cascade.xml"")", ..
    "detectobjects: Failed to load object haar cascade file " + talmo_getpath() + "/etc/no_such_cascade.xml.");
assert_checkerror("detectobjects(photo, ""no_such_cascade.xml"")", ..
    "detectobjects: Failed to load object haar cascade file " + talmo_getpath() + "/etc/no_such_cascade.xml.");
assert_checktrue(talmo_on_face(detectobjects(photo, face)));

// ---- loaded once per name: under a root of its own, the file can go away
root = TMPDIR + "/talmo_cascades";
mkdir(root);
mkdir(root + "/etc");
copyfile(talmo_getpath() + "/etc/" + face, root + "/etc/mine.xml");
copyfile(talmo_getpath() + "/etc/" + face, root + "/etc/other.xml");
talmo_init(root);
assert_checktrue(talmo_on_face(detectobjects(photo, "mine.xml")));
deletefile(root + "/etc/mine.xml");
assert_checktrue(talmo_on_face(detectobjects(photo, "mine.xml")));
// another name loads that file; back to the first, it is read again and is gone
assert_checktrue(talmo_on_face(detectobjects(photo, "other.xml")));
assert_checkerror("detectobjects(photo, ""mine.xml"")", ..
    "detectobjects: Failed to load object haar cascade file " + root + "/etc/mine.xml.");

// ---- a name too long for the path is refused whole, not cut
long = strcat(repmat("./", 1, 1100)) + "other.xml";
assert_checkerror("detectobjects(photo, long)", ..
    "detectobjects: Failed to load object haar cascade file " + root + "/etc/" + long + ".");
talmo_init(talmo_getpath());
assert_checktrue(talmo_on_face(detectobjects(photo, face)));
