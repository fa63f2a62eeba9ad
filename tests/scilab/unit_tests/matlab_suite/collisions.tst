// =============================================================================
// Names the toolbox shares with Scilab: close and read take the toolbox's
// videos and hand every other call to Scilab's own, unchanged; both still win
// after clear, in a function, and when Scilab's own read was used before the
// toolbox loaded (a session of its own).  hsv2rgb's Scilab forms are in
// hsv2rgb.tst; close of a figure and hsv2rgb used first are in
// collisions_figures.tst (full Scilab).
// =============================================================================
// <-- NO CHECK REF -->
// <-- NO CHECK ERROR OUTPUT -->

// A 6-frame video whose frame k is grey 40 * k, and a text file for read.
movie = TMPDIR + "/collisions.avi";
w = VideoWriter(movie, "FrameRate", 10, "Codec", "MJPG");
for k = 1:6
    writeVideo(w, uint8(40 * k * ones(16, 24)));
end
// ---- close(w) closes a writer as closeVideo does: the file is complete
close(w);
assert_checkfalse(w.IsOpen);
close(w);                                   // a closed one: nothing to do
text = TMPDIR + "/collisions.txt";
mputl(["1 2 3"; "4 5 6"], text);

// ---- read(v, ...): frames stacked along dimension 4, as readFrame gives them
v = VideoReader(movie);
frames = list();
for k = 1:6
    frames(k) = readFrame(v, k);
end
cases = list(..
    list(list(3), [3 3]), ..
    list(list([2 5]), [2 5]), ..
    list(list([4 %inf]), [4 6]), ..
    list(list(%inf), [6 6]), ..
    list(list(), [1 6]), ..
    list(list([6 6]), [6 6]));
for c = cases
    video = read(v, c(1)(:));
    span = c(2);
    n = span(2) - span(1) + 1;
    if n == 1 then
        assert_checkequal(size(video), [16 24 3]);
    else
        assert_checkequal(size(video), [16 24 3 n]);
    end
    assert_checkequal(typeof(video), "uint8");
    for k = 1:n
        assert_checkequal(video(:, :, :, k), frames(span(1) + k - 1));
    end
end
// reading with readFrame goes on after the last frame read
read(v, [2 3]);
assert_checkequal(readFrame(v), frames(4));

errors = [
    "read(v, 0)"           "read: Wrong value for input argument #2: Frame numbers from 1, the first not after the last, expected."
    "read(v, 2.5)"         "read: Wrong value for input argument #2: Frame numbers from 1, the first not after the last, expected."
    "read(v, [4 2])"       "read: Wrong value for input argument #2: Frame numbers from 1, the first not after the last, expected."
    "read(v, 7)"           msprintf("read: Frame 7 is beyond the end of %s, which has 6 frames.", v.Path + "/" + v.Name)
    "read(v, [1 2 3])"     "read: Wrong type for input argument #2: A frame number or [first last] expected."
    "read(v, ""1"")"       "read: Wrong type for input argument #2: A frame number or [first last] expected."
    "read(v, 1, 2)"        "read: Wrong number of input arguments: 1 to 2 expected."
    "[a, b] = read(v, 1)"  "read: Wrong number of output arguments: 1 expected."
];
for k = 1:size(errors, 1)
    assert_checkerror(errors(k, 1), errors(k, 2));
end

// ---- close(v) closes a reader as closeVideo does; read then says so
close(v);
assert_checkerror("read(v, 1)", msprintf("read: The VideoReader of %s has been closed by closeVideo.", v.Path + "/" + v.Name));
assert_checkerror("readFrame(v)", msprintf("readFrame: The VideoReader of %s has been closed by closeVideo.", v.Path + "/" + v.Name));

// ---- every other call is Scilab's own read's: same values, same errors
assert_checkequal(read(text, 2, 3), [1 2 3; 4 5 6]);
assert_checkequal(read(text, 1, 3), [1 2 3]);
assert_checkequal(read(text, -1, 3), [1 2 3; 4 5 6]);
assert_checkequal(read(text, 2, 1, "(a)"), ["1 2 3"; "4 5 6"]);
assert_checkequal(read(text, 2, 3), talmo_builtin_read(text, 2, 3));
for call = ["read()", "read(text)", "read(1, 2, 3, 4, 5)", "[a, b] = read(text, 2, 3)"]
    assert_checkequal(execstr(call, "errcatch"), execstr(strsubst(call, "read(", "talmo_builtin_read("), "errcatch"));
    msg = lasterror();
    assert_checkerror(call, msg);
end
// A missing file of a short name gets Scilab's own report; of a long one
// (where Scilab's read would overrun its buffer and kill the session) the
// same report, from the wrapper.
assert_checkerror("read(""no such file.txt"", 1, 1)", "File ""no such file.txt"" does not exist or read access denied.");
for long = [part("a", ones(1, 800)), part("b", ones(1, 2000))]
    assert_checkerror("read(long, [%t %f], int32(2147483647))", ..
                      msprintf("File ""%s"" does not exist or read access denied.", long));
end
// ... and close's: Scilab's own where there is one (the full Scilab), and
// scilab-cli's word for a name it does not know where there is none
if isdef("guilib") then
    scilab_close = guilib.close;
    assert_checkequal(execstr("scilab_close(1, 2)", "errcatch") <> 0, %t);
    assert_checkerror("close(1, 2)", lasterror());
    assert_checkerror("close(""no such gui"", 2)", "Wrong number of input arguments.");
else
    assert_checkerror("close(1)", "Undefined variable: close");
    assert_checkerror("close()", "Undefined variable: close");
end

// ---- a session of its own that used Scilab's read before loading the toolbox
child = TMPDIR + "/collisions_child.sce";
mputl([
    "try"
    "  m = read(""" + TMPDIR + "/collisions.txt"", 2, 3);"
    "  exec(""" + talmo_getpath() + "/loader.sce"", -1);"
    "  assert_checkequal([typeof(close) typeof(read)], [""function"" ""function""]);"
    "  assert_checkequal(read(""" + TMPDIR + "/collisions.txt"", 2, 3), m);"
    "  v = VideoReader(""" + movie + """);"
    "  assert_checkequal(read(v, 2), readFrame(VideoReader(""" + movie + """), 2));"
    "  close(v);"
    "  exec(""" + talmo_getpath() + "/loader.sce"", -1);     // again: nothing changes"
    "  clear"
    "  assert_checkequal(read(""" + TMPDIR + "/collisions.txt"", 1, 3), [1 2 3]);"
    "  v = VideoReader(""" + movie + """);"
    "  assert_checkequal(size(read(v, [5 %inf])), [16 24 3 2]);"
    "  close(v);"
    "  assert_checkerror(""readFrame(v)"", ""readFrame: The VideoReader of " + movie + " has been closed by closeVideo."");"
    "  mprintf(""talmo-child passed\n"");"
    "catch"
    "  mprintf(""talmo-child failed: %s\n"", lasterror());"
    "end"
    "exit(0);"], child);
[out, status, err] = unix_g("cd """ + TMPDIR + """ && scilab-cli -nb -noatomsautoload -quit -f """ + child + """ </dev/null");
out = out(stripblanks(out) <> "");
if status <> 0 | or(out <> "talmo-child passed") | size(out, "*") <> 1 then
    error(strcat(["the session of its own (exit " + string(status) + "):"; out; err], " | "));
end

// ---- the toolbox's forms still win after clear and inside a function
clear
assert_checkequal([typeof(close) typeof(read)], ["function" "function"]);
movie = TMPDIR + "/collisions.avi";
v = VideoReader(movie);
assert_checkequal(size(read(v, [1 2])), [16 24 3 2]);
function frame = third_frame(v)
    frame = read(v, 3);
    close(v);
endfunction
assert_checkequal(third_frame(v), readFrame(VideoReader(movie), 3));
assert_checkerror("readFrame(v)", msprintf("readFrame: The VideoReader of %s has been closed by closeVideo.", movie));
assert_checkequal(read(TMPDIR + "/collisions.txt", 1, 3), [1 2 3]);
