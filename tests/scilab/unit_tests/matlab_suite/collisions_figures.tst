// =============================================================================
// close and hsv2rgb in the full Scilab: Scilab's own close still closes
// figures, hsv2rgb's Scilab forms still give Scilab's values, and the
// toolbox's close still closes its videos; also in a session of its own that
// used Scilab's close, hsv2rgb and read before loading the toolbox, and after
// clear there.
// =============================================================================
// <-- TEST WITH GRAPHIC -->
// <-- NO CHECK REF -->
// <-- NO CHECK ERROR OUTPUT -->

if getscilabmode() <> "NWNI" then
    // ---- Scilab's close: a handle, a number, several, the current one
    before = winsid();
    f1 = figure(); f2 = figure(); f3 = figure(); f4 = figure();
    ids = [f1.figure_id f2.figure_id f3.figure_id f4.figure_id];
    close(f1);
    assert_checkequal(or(winsid() == ids(1)), %f);
    close(ids(2));
    assert_checkequal(or(winsid() == ids(2)), %f);
    scf(f3);
    close();
    assert_checkequal(or(winsid() == ids(3)), %f);
    f5 = figure();
    close([ids(4) f5.figure_id]);
    assert_checkequal(winsid(), before);
    assert_checkerror("close(1, 2)", "Wrong number of input arguments.");
    // ---- the toolbox's close: its videos
    w = VideoWriter(TMPDIR + "/figures.avi", "FrameRate", 10, "Codec", "MJPG");
    for k = 1:3
        writeVideo(w, uint8(60 * k * ones(16, 24)));
    end
    close(w);
    assert_checkfalse(w.IsOpen);
    v = VideoReader(TMPDIR + "/figures.avi");
    close(v);
    assert_checkerror("readFrame(v)", msprintf("readFrame: The VideoReader of %s has been closed by closeVideo.", TMPDIR + "/figures.avi"));

    // ---- hsv2rgb is the toolbox's, with Scilab's values for Scilab's forms
    assert_checkequal(typeof(hsv2rgb), "fptr");
    scilab_hsv2rgb = graphicslib.hsv2rgb;
    m = [0 1 1; 1/6 1 0.5; 0.3 0.2 0.9; 0 0 0];
    assert_checkequal(hsv2rgb(m), scilab_hsv2rgb(m));
    [r1, g1, b1] = hsv2rgb(m(:, 1), m(:, 2), m(:, 3));
    [r2, g2, b2] = scilab_hsv2rgb(m(:, 1), m(:, 2), m(:, 3));
    assert_checkequal(list(r1, g1, b1), list(r2, g2, b2));

    // ---- a session of its own: Scilab's close, hsv2rgb and read used first
    mputl(["1 2 3"; "4 5 6"], TMPDIR + "/figures.txt");
    child = TMPDIR + "/figures_child.sce";
    mputl([
        "try"
        "  m = [0 1 1; 1/6 1 0.5; 0.3 0.2 0.9];"
        "  h = hsv2rgb(m);"
        "  f = figure(); close(f);"
        "  t = read(""" + TMPDIR + "/figures.txt"", 2, 3);"
        "  exec(""" + talmo_getpath() + "/loader.sce"", -1);"
        "  for pass = 1:2"
        "    assert_checkequal([typeof(close) typeof(read) typeof(hsv2rgb)], [""function"" ""function"" ""fptr""]);"
        "    assert_checkequal(hsv2rgb(m), h);"
        "    assert_checkequal(read(""" + TMPDIR + "/figures.txt"", 2, 3), t);"
        "    n = size(winsid(), ""*""); f = figure(); close(f);"
        "    assert_checkequal(size(winsid(), ""*""), n);"
        "    v = VideoReader(""" + TMPDIR + "/figures.avi"");"
        "    assert_checkequal(size(read(v, [1 3])), [16 24 3 3]);"
        "    close(v);"
        "    assert_checkequal(execstr(""readFrame(v)"", ""errcatch"") <> 0, %t);"
        "    clear v f n"
        "    if pass == 1 then"
        "      clear"
        "      m = [0 1 1; 1/6 1 0.5; 0.3 0.2 0.9];"
        "      h = graphicslib.hsv2rgb(m);"
        "      t = [1 2 3; 4 5 6];"
        "    end"
        "  end"
        "  mprintf(""talmo-child passed\n"");"
        "catch"
        "  mprintf(""talmo-child failed: %s\n"", lasterror());"
        "end"
        "exit(0);"], child);
    [out, status, err] = unix_g("cd """ + TMPDIR + """ && scilab -nw -nb -noatomsautoload -quit -f """ + child + """ </dev/null");
    out = out(stripblanks(out) <> "" & part(out, 1:10) <> "Picked up ");
    if status <> 0 | or(out <> "talmo-child passed") | size(out, "*") <> 1 then
        error(strcat(["the session of its own (exit " + string(status) + "):"; out; err], " | "));
    end
end
