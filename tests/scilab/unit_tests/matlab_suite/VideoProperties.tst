// =============================================================================
// Assignable properties of VideoWriter (FrameRate, until writing begins) and
// VideoReader (CurrentTime: seeking by time), open(w), VideoWriter's profiles
// written and read back, BitsPerPixel, and their errors.
// =============================================================================
// <-- CLI SHELL MODE -->
// <-- NO CHECK REF -->

work = TMPDIR + "/VideoProperties_tst";
mkdir(work);

// Refused assignments are run here with execstr(..., "errcatch"), where the
// value lives: assert_checkerror would run them in its own scope, on a new
// local variable.

// Frame k: smooth ramps moved by k (the lossy codecs keep them well).
function im = ramp(k, grey)
    [x, y] = meshgrid(0:95, 0:63);
    r = uint8(round(255 * modulo(x + 3 * k, 96) / 95));
    if grey then
        im = r;
    else
        im = cat(3, r, uint8(round(255 * y / 63)), uint8(round(127 + 100 * sin((x + y + 5 * k) / 30))));
    end
endfunction

// ---- FrameRate assigned before writing reaches the file
f = work + "/rate.avi";
w = VideoWriter(f);
w.FrameRate = 10;
assert_checkequal(w.FrameRate, 10);
w2 = w;               // copies share one writer
w2.FrameRate = 8;
assert_checkequal(w.FrameRate, 8);
for k = 1:3
    writeVideo(w, ramp(k, %f));
end
// Writing has begun: the rate is fixed, the error names the property.
assert_checkequal(execstr("w.FrameRate = 12", "errcatch"), 999);
assert_checkequal(lasterror(), "VideoWriter: FrameRate can not be set once writing has begun (open or the first frame).");
assert_checkequal(w.FrameRate, 8);
closeVideo(w);
assert_checkequal(execstr("w.FrameRate = 12", "errcatch"), 999);
assert_checkequal(lasterror(), msprintf("VideoWriter: The VideoWriter of %s has been closed by closeVideo.", f));
v = VideoReader(f);
assert_checkequal([v.FrameRate v.NumFrames], [8 3]);
closeVideo(v);

// ---- open(w): writing begins before the first frame; opening again does nothing
f = work + "/opened.avi";
w = VideoWriter(f, "Codec", "FFV1");
w.FrameRate = 5;
open(w);
open(w);
assert_checkequal(execstr("w.FrameRate = 6", "errcatch"), 999);
assert_checkequal(lasterror(), "VideoWriter: FrameRate can not be set once writing has begun (open or the first frame).");
assert_checkequal([w.FrameRate w.FrameCount], [5 0]);
assert_checktrue(w.IsOpen);
writeVideo(w, ramp(1, %t));
writeVideo(w, ramp(2, %t));
closeVideo(w);
assert_checkerror("open(w)", msprintf("open: The VideoWriter of %s has been closed by closeVideo.", f));
v = VideoReader(f);
assert_checkequal([v.FrameRate v.NumFrames], [5 2]);
assert_checkequal(readFrame(v, 2), cat(3, ramp(2, %t), ramp(2, %t), ramp(2, %t)));
closeVideo(v);
assert_checkerror("open(42)", "open: Wrong type for input argument #1: A VideoWriter expected.");
assert_checkerror("open(v)", "open: Wrong type for input argument #1: A VideoWriter expected.");

// ---- properties that can not be set, values that are refused
w = VideoWriter(work + "/refused.avi");
refused = [
    "w.Quality = 75",        "VideoWriter: No property named ""Quality""; the properties that can be set are FrameRate."
    "w.Codec = ""MJPG""",    "VideoWriter: Codec is read-only; the properties that can be set are FrameRate."
    "w.FrameCount = 3",      "VideoWriter: FrameCount is read-only; the properties that can be set are FrameRate."
    "w.FrameRate = ""10""",  "VideoWriter: Wrong type for FrameRate: A real number expected."
    "w.FrameRate = [10 12]", "VideoWriter: Wrong type for FrameRate: A real number expected."
    "w.FrameRate = 10 + %i", "VideoWriter: Wrong type for FrameRate: A real number expected."
    "w.FrameRate = 0",       "VideoWriter: The frame rate must be in [0.01, 1000] frames per second, not 0.000000."
    "w.FrameRate = %nan",    "VideoWriter: The frame rate must be in [0.01, 1000] frames per second, not nan."
    "w.FrameRate = 1001",    "VideoWriter: The frame rate must be in [0.01, 1000] frames per second, not 1001.000000."
];
for i = 1:size(refused, 1)
    assert_checkequal(execstr(refused(i, 1), "errcatch"), 999);
    assert_checkequal(lasterror(), refused(i, 2));
end
assert_checkequal([w.FrameRate w.FrameCount], [25 0]);
assert_checkequal(w.Codec, "XVID");   // the default is still XVID
closeVideo(w);

// ---- profiles: written and read back
// profile, Codec, extension, grey frames, largest mean absolute error per
// frame (0: lossless), what ffprobe sees (codec, pixel format).
profiles = [
    "Motion JPEG AVI"   "MJPG"  ".avi"  "F"  "4"  "mjpeg,yuvj420p"
    "Uncompressed AVI"  "RGBA"  ".avi"  "F"  "0"  "rawvideo,rgba"
    "Grayscale AVI"     "Y800"  ".avi"  "T"  "0"  "rawvideo,gray"
    "MPEG-4"            "H264"  ".mp4"  "F"  "4"  "h264,yuv420p"
];
for i = 1:size(profiles, 1)
    grey = profiles(i, 4) == "T";
    tolerance = evstr(profiles(i, 5));
    // No extension: the profile's; names compared without regard to case.
    w = VideoWriter(work + "/profile" + string(i), convstr(profiles(i, 1)));
    assert_checkequal([w.Filename w.Codec], ["profile" + string(i) + profiles(i, 3), profiles(i, 2)]);
    assert_checkequal(w.FrameRate, 25);
    w.FrameRate = 15;
    for k = 1:7
        writeVideo(w, ramp(k, grey));
    end
    assert_checkequal(w.ColorChannels, 1 + 2 * bool2s(~grey));
    closeVideo(w);
    f = work + "/" + w.Filename;
    v = VideoReader(f);
    assert_checkequal([v.NumFrames v.Width v.Height v.FrameRate v.BitsPerPixel], [7 96 64 15 24]);
    for k = 1:7
        want = double(ramp(k, grey));
        if grey then want = cat(3, want, want, want); end
        err = mean(abs(double(readFrame(v)) - want));
        if err > tolerance then
            error(msprintf("%s frame %d: mean error %g over %g", profiles(i, 1), k, err, tolerance));
        end
    end
    assert_checkfalse(hasFrame(v));
    closeVideo(v);
    assert_checkequal(unix_g("ffprobe -v error -show_entries stream=codec_name,pix_fmt -of csv=p=0 " + f), profiles(i, 6));
end
// A name with an extension keeps it.
w = VideoWriter(work + "/clip.avi", "MPEG-4");
assert_checkequal(w.Filename, "clip.avi");
closeVideo(w);
// Grayscale AVI holds grey frames only.
f = work + "/grey_only.avi";
w = VideoWriter(f, "Grayscale AVI");
assert_checkerror("writeVideo(w, ramp(1, %f))", msprintf("writeVideo: An RGB frame refused: %s is a grey-only (Y800) file.", f));
assert_checkequal(w.FrameCount, 0);
closeVideo(w);
// The profiles not made here are refused by name, like unknown ones.
made = """Motion JPEG AVI"", ""Uncompressed AVI"", ""Grayscale AVI"" or ""MPEG-4"" expected.";
for p = ["Archival" "Motion JPEG 2000" "Indexed AVI"]
    assert_checkerror("VideoWriter(work + ""/x"", p)", "VideoWriter: The profile """ + p + """ can not be written by this toolbox: " + made);
end
assert_checkerror("VideoWriter(work + ""/x"", ""H.264"")", "VideoWriter: Unknown profile ""H.264"": " + made);
// A number is no profile: the form with options, which wants pairs.
assert_checkerror("VideoWriter(work + ""/x"", 3)", "VideoWriter: Wrong number of input arguments: options come as name-value pairs.");
assert_checkerror("VideoWriter(work + ""/no/such/x"", ""MPEG-4"")", msprintf("VideoWriter: Can not create video file %s: its folder %s does not exist or is not writable.", work + "/no/such/x.mp4", work + "/no/such"));

// ---- CurrentTime: seeking by time.  Frame k of this lossless file is all
// 20 * k, shown from (k - 1) / 10 s on.
f = work + "/times.avi";
w = VideoWriter(f, "Uncompressed AVI");
w.FrameRate = 10;
for k = 1:12
    writeVideo(w, uint8(20 * k * ones(16, 16, 3)));
end
closeVideo(w);
v = VideoReader(f);
assert_checkequal([v.NumFrames v.Duration v.BitsPerPixel], [12 1.2 24]);
// time set, the frame read next ((0.7 + 0.1) * 10 is just under 8 in doubles:
// still frame 9's time)
times = [
    0.5   6
    0     1
    0.3   4
    0.55  6
    0.7   8
    (0.7 + 0.1)  9
    1.1   12
    0.099 1
];
for i = 1:size(times, 1)
    v.CurrentTime = times(i, 1);
    k = times(i, 2);
    assert_checkalmostequal(v.CurrentTime, (k - 1) / 10, 1e-12, 1e-12);
    im = readFrame(v);
    assert_checkequal(im(1, 1, :), uint8(20 * k * ones(1, 1, 3)));
    assert_checkalmostequal(v.CurrentTime, k / 10, 1e-12, 1e-12);
    if k < 12 then
        // reading goes on from there
        im = readFrame(v);
        assert_checkequal(im(1, 1, 1), uint8(20 * (k + 1)));
    end
end
v.CurrentTime = 1.2;   // the end
assert_checkfalse(hasFrame(v));
v.CurrentTime = 0;
assert_checktrue(hasFrame(v));
refused = [
    "v.CurrentTime = -0.1",   "VideoReader: CurrentTime must be in [0, 1.200000], not -0.100000."
    "v.CurrentTime = 1.3",    "VideoReader: CurrentTime must be in [0, 1.200000], not 1.300000."
    "v.CurrentTime = %nan",   "VideoReader: CurrentTime must be in [0, 1.200000], not nan."
    "v.CurrentTime = ""1""",  "VideoReader: Wrong type for CurrentTime: A real number expected."
    "v.NumFrames = 3",        "VideoReader: NumFrames is read-only; the properties that can be set are CurrentTime."
    "v.Time = 3",             "VideoReader: No property named ""Time""; the properties that can be set are CurrentTime."
];
for i = 1:size(refused, 1)
    assert_checkequal(execstr(refused(i, 1), "errcatch"), 999);
    assert_checkequal(lasterror(), refused(i, 2));
end
assert_checkequal(v.CurrentTime, 0);
closeVideo(v);
assert_checkequal(execstr("v.CurrentTime = 0.5", "errcatch"), 999);
assert_checkequal(lasterror(), msprintf("VideoReader: The VideoReader of %s has been closed by closeVideo.", f));

// ---- BitsPerPixel of files the toolbox did not write: every file is read as RGB24
f = work + "/grey.mkv";
[out, status] = unix_g("ffmpeg -v error -y -f lavfi -i testsrc2=size=64x48:rate=10 -frames:v 4 -c:v ffv1 -pix_fmt gray " + f);
assert_checkequal(status, 0);
v = VideoReader(f);
assert_checkequal([v.BitsPerPixel v.NumFrames], [24 4]);
assert_checkequal(v.VideoFormat, "RGB24");
assert_checkequal(size(readFrame(v)), [48 64 3]);
closeVideo(v);
