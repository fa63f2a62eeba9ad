// =============================================================================
// Video streams in Scilab 6: a file written with avifile and addframe, described
// with aviinfo, read back with aviopen and avireadframe; the slot numbers and the
// toolbox's messages as Scilab sees them.
// =============================================================================
// <-- CLI SHELL MODE -->
// <-- NO CHECK REF -->

avicloseall();
assert_checkequal(avilistopened(), []);

// Frames that tell themselves apart: a gradient with a square that moves.
function im = test_frame(k)
    [x, y] = meshgrid(0:319, 0:239);
    im = uint8(zeros(240, 320, 3));
    im(:, :, 1) = uint8(96 + 0 * x);
    im(:, :, 2) = uint8(floor(y * 255 / 240));
    im(:, :, 3) = uint8(floor(x * 255 / 320));
    r = 5 + 11 * k + (1:60);
    c = 10 + 17 * k + (1:60);
    im(r, c, 1) = uint8(230);
    im(r, c, 2) = uint8(40 + 7 * k);
    im(r, c, 3) = uint8(255 - 9 * k);
endfunction

function d = frame_error(a, b)
    d = mean(abs(double(a) - double(b)));
endfunction

// ---- writing: the lowest free slot, addframe gives its slot back
file = TMPDIR + "/talmo_video.avi";
nframes = 8;
n = avifile(file, [320; 240]);
assert_checkequal(n, 1);
assert_checkequal(avilistopened(), 1);
for k = 0:nframes - 1
    assert_checkequal(addframe(n, test_frame(k)), n);
end
// A smaller frame is scaled to the writer's size; other element types are refused.
assert_checkequal(addframe(n, test_frame(nframes)(1:2:$, 1:2:$, :)), n);
assert_checkerror("addframe(n, double(test_frame(0)))", "addframe: The input image must be UINT8.");
assert_checkerror("addframe(n, uint16(test_frame(0)))", "addframe: The input image must be UINT8.");
assert_checkerror("avireadframe(n)", "avireadframe: The opened file is for writing.");
aviclose(n);
assert_checkequal(avilistopened(), []);

// ---- aviinfo: a typed record "V"
info = aviinfo(file);
assert_checkequal(typeof(info), "V");
assert_checkequal(info.Filename, file);
assert_checkequal(info.Width, 320);
assert_checkequal(info.Height, 240);
assert_checkequal(info.FramesPerSecond, 25);
assert_checkequal(info.NumFrames, nframes + 1);
assert_checkequal(info.VideoCompression, "XVID");
[x, ierr] = fileinfo(file);
assert_checkequal(info.FileSize, x(1));

// ---- reading back: frame after frame, then the empty matrix with a warning
r = aviopen(file);
assert_checkequal(r, 1);
for k = 0:nframes - 1
    f = avireadframe(r);
    assert_checkequal(typeof(f), "uint8");
    assert_checkequal(size(f), [240 320 3]);
    assert_checktrue(frame_error(f, test_frame(k)) < 4);
end
f = avireadframe(r);
assert_checkequal(size(f), [240 320 3]);
f = avireadframe(r);
assert_checkequal(f, []);
assert_checkequal(avireadframe(r), []);
// By frame number, counted from 1: the first frame again after the end.
assert_checktrue(frame_error(avireadframe(r, 1), test_frame(0)) < 4);
assert_checktrue(frame_error(avireadframe(r, 5), test_frame(4)) < 4);
assert_checkequal(avireadframe(r, 100), []);
assert_checkerror("avireadframe(r, 0)", "avireadframe: The frame index should >=1, but your input is 0.");
assert_checkerror("addframe(r, test_frame(0))", "addframe: The opened file is not for writing.");

// ---- slot numbers: the lowest free one, 1 to 32
w = avifile(TMPDIR + "/talmo_second.avi", [64; 48], 15);
assert_checkequal(w, 2);
assert_checkequal(aviopen(file), 3);
aviclose(2);
assert_checkequal(avilistopened(), [1; 3]);
assert_checkequal(aviopen(file), 2);
assert_checkerror("aviclose(33)", "aviclose: The argument should >=1 and <= 32.");
assert_checkerror("aviclose(0)", "aviclose: The argument should >=1 and <= 32.");
assert_checkerror("aviclose(9)", "aviclose: The 9''th file is not opened.");
assert_checkerror("avireadframe(9)", ["avireadframe: The 9''th file is not opened."; ..
                                      " Please use avilistopened command to show opened files."]);
avicloseall();
assert_checkequal(avilistopened(), []);
assert_checkequal(aviinfo(TMPDIR + "/talmo_second.avi").FramesPerSecond, 15);

// ---- files and cameras that cannot be opened; nothing is left open
missing = TMPDIR + "/talmo_missing.avi";
assert_checkerror("aviopen(missing)", ["aviopen: Can not open video file " + missing + ". "; ..
                                       "Maybe the codec of the video can not be handled or the file does not exist."]);
assert_checkerror("aviinfo(missing)", "aviinfo: Can not open video file " + missing + ..
                  ". Maybe the codec of the video can not be handled.");
assert_checkerror("avifile(TMPDIR + ""/no/such/dir.avi"", [320; 240])", ..
                  "avifile: Can not create video file " + TMPDIR + "/no/such/dir.avi.");
assert_checkerror("camopen()", "camopen, Can not open the camera.");
assert_checkequal(execstr("avifile(file, [320, 240])", "errcatch"), 999);
assert_checkequal(lasterror(), "avifile: Wrong size for input argument #2: 2-by-1 matrix expected.");
assert_checkequal(avilistopened(), []);
