// =============================================================================
// Video streams when the files or the disk misbehave: each case gives a Scilab
// error (or the documented end of the video) and leaves the session and the
// other streams working.
// =============================================================================
// <-- CLI SHELL MODE -->
// <-- NO CHECK REF -->

avicloseall();

function im = fault_frame(k)
    im = uint8(zeros(48, 64, 3));
    im(:, :, 1) = uint8(modulo(7 * k, 256));
    im(:, :, 2) = uint8(128);
    im(8:24, 4 + k:20 + k, 3) = uint8(250);
endfunction

// The loader a session of its own runs: the checkout's when the test runner names
// it, else the loaded toolbox's own (as under ATOMS).
loader = getenv("TALMO_LOADER", talmo_getpath() + "/loader.sce");
// A session of its own (same library, same build), its output lines.
function [out, status] = other_session(code)
    cmd = "scilab-cli -nb -quit -e """ + strsubst(code, """", """""") + """ 2>&1";
    [out, status] = unix_g(cmd);
endfunction

// ---- a writer still open when Scilab quits: its file is finished, every frame kept
file = TMPDIR + "/talmo_unclosed.avi";
code = "exec(''" + loader + "'', -1); n = avifile(''" + file + "'', [64; 48], 25); " + ..
       "for k = 1:12, addframe(n, uint8(128 * ones(48, 64, 3))); end; exit(0);";
[out, status] = other_session(code);
assert_checkequal(status, 0);
info = aviinfo(file);
assert_checkequal(info.NumFrames, 12);
r = aviopen(file);
count = 0;
while ~isempty(avireadframe(r))
    count = count + 1;
end
aviclose(r);
assert_checkequal(count, 12);
assert_checkequal(avilistopened(), []);

// A good video, and a stream that stays open through every case below: it must
// still work at the end.
good = TMPDIR + "/talmo_good.avi";
n = avifile(good, [64; 48], 25);
for k = 1:40
    addframe(n, fault_frame(k));
end
aviclose(n);
keeper = aviopen(good);
assert_checkequal(size(avireadframe(keeper)), [48 64 3]);
keeper_reader = VideoReader(good);
assert_checkequal(size(readFrame(keeper_reader)), [48 64 3]);

function copy_part(from, to, fraction)
    [x] = fileinfo(from);
    fd = mopen(from, "rb"); b = mget(floor(x(1) * fraction), "uc", fd); mclose(fd);
    fd = mopen(to, "wb"); mput(b, "uc", fd); mclose(fd);
endfunction

// Reads until the end or an error; the number of frames read.
function count = read_all(r)
    count = 0;
    while %t
        if execstr("f = avireadframe(r)", "errcatch") <> 0 then break; end
        if isempty(f) then break; end
        count = count + 1;
    end
endfunction

// ---- a file truncated mid-stream: the frames before the cut, then the end;
// asking a reader for a frame past the cut is an error
cut = TMPDIR + "/talmo_cut.avi";
copy_part(good, cut, 0.5);
r = aviopen(cut);
assert_checktrue(read_all(r) < 40);
aviclose(r);
v = VideoReader(cut);
while hasFrame(v)
    f = readFrame(v);
end
assert_checktrue(execstr("readFrame(v)", "errcatch") <> 0);
assert_checktrue(strindex(lasterror(), "readFrame") == 1);
assert_checktrue(execstr("readFrame(v, 39)", "errcatch") <> 0);
closeVideo(v);
// Cut inside the header: no video at all.
copy_part(good, cut, 0.02);
assert_checktrue(execstr("aviopen(cut)", "errcatch") <> 0);
assert_checktrue(execstr("VideoReader(cut)", "errcatch") <> 0);
assert_checktrue(strindex(lasterror(), "VideoReader") == 1);

// ---- a file replaced while open (in place, then by another file under its name)
moved = TMPDIR + "/talmo_moved.avi";
copyfile(good, moved);
r = aviopen(moved);
v = VideoReader(moved);
fd = mopen(moved, "wb"); mput(uint8(grand(1, 30000, "uin", 0, 255)), "uc", fd); mclose(fd);
read_all(r);
while hasFrame(v)
    if execstr("f = readFrame(v)", "errcatch") <> 0 then break; end
end
aviclose(r);
closeVideo(v);
copyfile(good, moved);
r = aviopen(moved);
deletefile(moved);
copyfile(cut, moved);
read_all(r);
aviclose(r);

// ---- a device as the file (/dev/full would fail every write): refused before
// any open; a full disk itself is a hostile case (cases/lying_writers/video_write.sce)
full = TMPDIR + "/talmo_full.avi";
unix_g("ln -sf /dev/full """ + full + """");
assert_checkerror("avifile(full, [64; 48], 25)", ["avifile: Can not create video file " + full + "."; ..
                  full + " is a device: only regular files, or new names in a folder, are written."]);
assert_checktrue(execstr("w = VideoWriter(full)", "errcatch") <> 0);
assert_checktrue(strindex(lasterror(), "VideoWriter: Can not create video file " + full + ": """ + full + """ is a device") == 1);
deletefile(full);

// ---- names with spaces and non-ASCII letters: the same name in and out
name = TMPDIR + "/vidéo 日本 ç x.avi";
n = avifile(name, [64; 48], 25);
for k = 1:5
    addframe(n, fault_frame(k));
end
aviclose(n);
assert_checktrue(isfile(name));
info = aviinfo(name);
assert_checkequal(info.Filename, name);
assert_checkequal(info.NumFrames, 5);
r = aviopen(name);
assert_checkequal(read_all(r), 5);
aviclose(r);
w = VideoWriter(TMPDIR + "/écrit 空.avi");
writeVideo(w, fault_frame(1));
closeVideo(w);
v = VideoReader(TMPDIR + "/écrit 空.avi");
assert_checkequal(v.Name, "écrit 空.avi");
assert_checkequal(size(readFrame(v)), [48 64 3]);
closeVideo(v);
picture = TMPDIR + "/image à voir 図.png";
int_imwrite(fault_frame(2), picture);
assert_checkequal(imread(picture), fault_frame(2));
assert_checkequal(imfinfo(picture).Filename, picture);

// ---- a read-only folder, as an unprivileged user (root writes anyway)
locked = TMPDIR + "/talmo_locked";
mkdir(locked);
code = "exec(''" + loader + "'', -1); d = ''" + locked + "''; " + ..
       "a = execstr(''n = avifile(d + ''''/x.avi'''', [64; 48], 25)'', ''errcatch''); " + ..
       "b = execstr(''VideoWriter(d + ''''/y.avi'''')'', ''errcatch''); " + ..
       "c = int_imwrite(uint8(ones(4, 4)), d + ''/z.png''); " + ..
       "e = execstr(''imwrite(uint8(ones(4, 4)), d + ''''/z.png'''')'', ''errcatch''); " + ..
       "r = aviopen(''" + good + "''); s = size(avireadframe(r)); aviclose(r); " + ..
       "mprintf(''RESULT %d %d %d %d %d\n'', a <> 0, b <> 0, c, e <> 0, s(1)); exit(0);";
as_root = getenv("USER", "") == "root" | unix_g("id -u") == "0";
// A toolbox installed in root's own home (ATOMS) is out of nobody's reach: the
// case then runs in the checkout's test run only.
nobody_reaches = ~as_root | unix_g("runuser -u nobody -- test -r """ + loader + """ && echo yes") == "yes";
if ~nobody_reaches then
    mprintf("read-only folder case left to the checkout''s run: nobody cannot read %s\n", loader);
elseif as_root then
    // Scilab needs a home it can write (SCIHOME) and its own TMPDIR.
    nobody_home = TMPDIR + "/nobody_home";
    mkdir(nobody_home);
    unix_g("chmod 755 """ + TMPDIR + """ && chown nobody """ + locked + """ """ + nobody_home + """");
    unix_g("chmod 555 """ + locked + """");
    cmd = "cd / && runuser -u nobody -- env HOME=" + nobody_home + " TMPDIR=" + nobody_home + " TALMO_BUILD_DIR=""" + ..
          getenv("TALMO_BUILD_DIR", "") + """ scilab-cli -nb -quit -e """ + strsubst(code, """", """""") + """ 2>&1";
    [out, status] = unix_g(cmd);
else
    unix_g("chmod 555 """ + locked + """");
    [out, status] = other_session(code);
end
if nobody_reaches then
    line = out(grep(out, "RESULT"));
    assert_checkequal(line, "RESULT 1 1 0 1 48");
end
unix_g("chmod 755 """ + locked + """");

// ---- the stream open since the start still works
assert_checkequal(size(avireadframe(keeper)), [48 64 3]);
assert_checkequal(size(readFrame(keeper_reader)), [48 64 3]);
aviclose(keeper);
closeVideo(keeper_reader);
assert_checkequal(avilistopened(), []);
