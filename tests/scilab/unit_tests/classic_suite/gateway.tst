// =============================================================================
// The toolbox in Scilab 6: loading, imfinfo, errors and printed text crossing
// into Scilab.  Run with the toolbox loaded: by test_run, or by
// tests/scilab/run, which execs a loader first (TALMO_LOADER).
// =============================================================================
// <-- CLI SHELL MODE -->
// <-- NO CHECK REF -->

// ---- the loader: every primitive of the generated list, the root that holds
// etc/, a second exec is harmless (also with the session's names protected)
names = mgetl(talmo_getpath() + "/etc/primitives.txt");
assert_checktrue(size(names, "*") >= 32);
for k = 1:size(names, "*")
    assert_checkequal([names(k), string(exists(names(k)))], [names(k), "1"]);
    execstr("t = type(" + names(k) + ");");
    assert_checkequal([names(k), string(t)], [names(k), "130"]);
end
assert_checktrue(isfile(talmo_getpath() + "/etc/haarcascade_frontalface_alt.xml"));
assert_checkfalse(or(part(talmo_getpath(), length(talmo_getpath())) == ["/", "\"]));
loader = getenv("TALMO_LOADER", talmo_getpath() + "/loader.sce");
root = talmo_getpath();
exec(loader, -1);
assert_checktrue(exists("imfinfo") == 1);
assert_checkequal([talmo_getpath(), TALMO_ROOT], [root, root]);
predef("all");
exec(loader, -1);
assert_checkequal([talmo_getpath(), TALMO_ROOT], [root, root]);
assert_checkequal(imfinfo(talmo_getpath() + "/demos/data/scene.png").Width, 640);
predef("clear");

// ---- imfinfo on the sample scene: a typed record "V" read by field names
photo = talmo_getpath() + "/demos/data/scene.png";
info = imfinfo(photo);
assert_checkequal(typeof(info), "V");
assert_checkequal(info.Filename, photo);
assert_checkequal(info.Width, 640);
assert_checkequal(info.Height, 400);
assert_checkequal(info.BitDepth, 8);
assert_checkequal(info.ColorType, "truecolor");
[x, ierr] = fileinfo(photo);
assert_checkequal(info.FileSize, x(1));

// ---- a grey file made here, named relative to the current directory
grey = TMPDIR + "/talmo_grey.pgm";
fd = mopen(grey, "wb");
mput([ascii("P5"), 10, ascii("3 2"), 10, ascii("255"), 10, 0:5], "uc", fd);
mclose(fd);
here = pwd();
cd(TMPDIR);
g = imfinfo("talmo_grey.pgm");
cd(here);
assert_checkequal(g.Filename, "talmo_grey.pgm");
assert_checkequal([g.Width, g.Height, g.BitDepth], [3, 2, 8]);
assert_checkequal(g.ColorType, "grayscale");
assert_checkequal(g.FileSize, 17);

// ---- a missing file: a Scilab error with the toolbox's code and text, no line end
caught = %f;
try
    imfinfo("missing.png");
catch
    caught = %t;
    [msg, code] = lasterror();
    assert_checkequal(msg, "imfinfo: Can not open image file missing.png.");
    assert_checkequal(code, 999);
end
assert_checktrue(caught);
assert_checkerror("imfinfo(""missing.png"")", "imfinfo: Can not open image file missing.png.");
assert_checkequal(execstr("imfinfo(""missing.png"")", "errcatch"), 999);
// A file that is not an image.
notimage = TMPDIR + "/talmo_not_an_image.png";
mputl("plain text", notimage);
assert_checkerror("imfinfo(notimage)", "imfinfo: Can not open image file " + notimage + ".");

// A message of several lines arrives as several lines, none ending in "\r".
assert_checkerror("avireadframe(3)", ["avireadframe: The 3''th file is not opened."; ..
                                      " Please use avilistopened command to show opened files."]);

// ---- the host's own checks keep their codes; the session goes on after each
assert_checkequal(execstr("imfinfo()", "errcatch"), 77);
assert_checkequal(lasterror(), "imfinfo: Wrong number of input arguments: 1 expected.");
assert_checkequal(execstr("imfinfo(1)", "errcatch"), 999);
assert_checkequal(lasterror(), "imfinfo: Wrong type for input argument #1: String expected.");
assert_checkequal(execstr("[a, b] = imfinfo(photo)", "errcatch"), 78);
// A Scilab value the toolbox has no form for is refused before the call.
assert_checkerror("imfinfo(%s)", "imfinfo: input argument #1: values of Scilab type 2 can not be passed to the toolbox.");
assert_checkequal(imfinfo(photo).Width, 640);

// ---- printed text reaches the Scilab console (and its diary)
log = TMPDIR + "/talmo_printed.txt";
diary(log, "new");
talmotest("not an image");
diary(log, "close");
printed = mgetl(log);
// (test_run echoes the commands, and the diary holds them too)
printed = printed(part(printed, 1:3) <> "-->" & stripblanks(printed) <> "");
assert_checkequal(printed, ["This data type can''t be converted to an image."; "NULL image"]);

// ---- a stand-in stack too small for the arguments: an error, not a crash
cmd = "TALMO_STACK_BYTES=65536 scilab-cli -nb -quit -e ""exec(''" + loader + "'', -1); " + ..
      "r = execstr(''imfinfo(string(zeros(1, 20000)))'', ''errcatch''); mprintf(''%d|%s\n'', r, lasterror()); exit(0);"" 2>&1";
[out, status] = unix_g(cmd);
assert_checkequal(status, 0);
out = out($);
assert_checkequal(part(out, 1:3), "17|");
assert_checktrue(strindex(out, "imfinfo: the stack is too small for the arguments") <> []);
