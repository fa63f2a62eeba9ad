// =============================================================================
// VideoWriter, writeVideo, closeVideo: grey, logical, double and RGB frames
// written with each codec and read back within the codec's error; the frame
// size fixed by the first frame; refused frames leave the file whole; errors.
// =============================================================================
// <-- CLI SHELL MODE -->
// <-- NO CHECK REF -->

work = TMPDIR + "/VideoWriter_tst";
mkdir(work);

// Frames that differ from one another: smooth ramps (which the lossy codecs
// keep well) moved by k.
function im = ramp(k, kind)
    [x, y] = meshgrid(0:159, 0:119);
    r = modulo(x + 3 * k, 160) / 159;
    g = y / 119;
    b = 0.5 + 0.4 * sin((x + y + 5 * k) / 30);
    select kind
    case "uint8 rgb" then im = uint8(round(255 * cat(3, r, g, b)));
    case "double rgb" then im = cat(3, r, g, b);
    case "uint8 grey" then im = uint8(round(255 * r));
    case "double grey" then im = g;
    case "logical" then im = r > 0.5;
    end
endfunction

// What a frame should read back as: RGB uint8, grey frames in all three planes.
function e = expected(im)
    if type(im) == 4 then
        im = 255 * bool2s(im);
    elseif type(im) == 1 then
        im = round(255 * im);
    end
    im = double(im);
    if ndims(im) == 2 then
        im = cat(3, im, im, im);
    end
    e = im;
endfunction

// codec, the largest mean absolute error allowed per frame (0: lossless),
// the pixel format ffprobe must see for grey frames.
codecs = [
    "XVID"  "4"  "yuv420p"
    "MJPG"  "4"  "yuvj420p"
    "FFV1"  "0"  "gray"
];
kinds = ["uint8 rgb" "double rgb" "uint8 grey" "double grey" "logical"];
for i = 1:size(codecs, 1)
    codec = codecs(i, 1);
    tolerance = evstr(codecs(i, 2));
    for kind = kinds
        f = work + "/" + codec + "_" + strsubst(kind, " ", "_") + ".avi";
        w = VideoWriter(f, "FrameRate", 12, "Codec", codec);
        assert_checkequal(typeof(w), "VideoWriter");
        for k = 1:6
            writeVideo(w, ramp(k, kind));
        end
        assert_checkequal(w.FrameCount, 6);
        closeVideo(w);
        assert_checkfalse(w.IsOpen);
        v = VideoReader(f);
        assert_checkequal([v.NumFrames v.Width v.Height v.FrameRate], [6 160 120 12]);
        for k = 1:6
            got = double(readFrame(v));
            err = mean(abs(got - expected(ramp(k, kind))));
            if err > tolerance then
                error(msprintf("%s %s frame %d: mean error %g over %g", codec, kind, k, err, tolerance));
            end
            if strindex(kind, "rgb") == [] then
                // a grey picture: the three planes equal
                assert_checkequal(got(:, :, 1), got(:, :, 3));
            end
        end
        closeVideo(v);
        if kind == "uint8 grey" then
            fmt = unix_g("ffprobe -v error -show_entries stream=pix_fmt -of csv=p=0 " + f);
            assert_checkequal(fmt, codecs(i, 3));
        end
    end
end

// ---- a frame of another size is refused; the frames before it stay in the file
f = work + "/sizes.avi";
w = VideoWriter(f);   // XVID at 25 frames per second
for k = 1:4
    writeVideo(w, ramp(k, "uint8 rgb"));
end
small = ramp(5, "uint8 rgb");
small = small(1:60, 1:80, :);
assert_checkerror("writeVideo(w, small)", msprintf("writeVideo: A frame of 80x60 pixels refused: the frames of %s are 160x120 (set by the first frame).", f));
assert_checkequal(w.FrameCount, 4);
writeVideo(w, ramp(5, "uint8 grey"));   // grey frames go into a colour file
assert_checkequal(w.FrameCount, 5);
closeVideo(w);
assert_checkerror("writeVideo(w, ramp(6, ""uint8 rgb""))", msprintf("writeVideo: The VideoWriter of %s has been closed by closeVideo.", f));
v = VideoReader(f);
assert_checkequal([v.NumFrames v.FrameRate], [5 25]);
n = 0;
while hasFrame(v)
    n = n + 1;
    err = mean(abs(double(readFrame(v)) - expected(ramp(n, "uint8 rgb"))));
    if n < 5 then assert_checktrue(err < 4); end
end
assert_checkequal(n, 5);
closeVideo(v);

// A grey file refuses colour frames, keeps what it has.
f = work + "/grey.avi";
w = VideoWriter(f, "Codec", "FFV1");
writeVideo(w, ramp(1, "logical"));
assert_checkerror("writeVideo(w, ramp(2, ""uint8 rgb""))", msprintf("writeVideo: An RGB frame refused: %s was started with a grey frame and holds grey frames.", f));
writeVideo(w, ramp(3, "logical"));
clear w;   // the last copy gone: the file is closed and complete
v = VideoReader(f);
assert_checkequal(v.NumFrames, 2);
assert_checkequal(readFrame(v, 2), uint8(expected(ramp(3, "logical"))));
closeVideo(v);

// A name without an extension gets ".avi"; copies share one writer.
w = VideoWriter(work + "/noext", "Codec", "mjpg");
assert_checkequal([w.Filename, w.Codec], ["noext.avi", "MJPG"]);
w2 = w;
writeVideo(w2, ramp(1, "double rgb"));
assert_checkequal(w.FrameCount, 1);
closeVideo(w);
assert_checktrue(isfile(work + "/noext.avi"));

// ---- errors
assert_checkerror("VideoWriter(work + ""/x.avi"", ""Codec"", ""H264"")", "VideoWriter: Unknown codec ""H264"": ""XVID"", ""MJPG"" or ""FFV1"" expected.");
assert_checkerror("VideoWriter(work + ""/x.avi"", ""FrameRate"", 0)", "VideoWriter: The frame rate must be in [0.01, 1000] frames per second, not 0.000000.");
assert_checkerror("VideoWriter(work + ""/x.avi"", ""Rate"", 5)", "VideoWriter: Wrong value for input argument #2: ""FrameRate"" or ""Codec"" expected.");
assert_checkerror("VideoWriter(work + ""/x.avi"", ""FrameRate"")", "VideoWriter: Wrong number of input arguments: options come as name-value pairs.");
assert_checkerror("VideoWriter(work + ""/no/such/x.avi"")", msprintf("VideoWriter: Can not create video file %s: its folder %s does not exist or is not writable.", work + "/no/such/x.avi", work + "/no/such"));
w = VideoWriter(work + "/errors.avi");
assert_checkerror("writeVideo(w, int16(ones(8, 8)))", "writeVideo: Wrong type for input argument #2: A uint8, double or logical image expected.");
assert_checkerror("writeVideo(w, uint8(ones(8, 8, 2)))", "writeVideo: Wrong size for input argument #2: An H x W grey or H x W x 3 RGB image expected.");
assert_checkerror("writeVideo(w, uint8([]))", "writeVideo: Wrong size for input argument #2: A non-empty image expected.");
assert_checkerror("writeVideo(42, uint8(ones(8, 8)))", "writeVideo: Wrong type for input argument #1: A VideoWriter expected.");
assert_checkerror("closeVideo(42)", "closeVideo: Wrong type for input argument #1: A VideoReader or a VideoWriter expected.");
assert_checkequal(w.FrameCount, 0);
closeVideo(w);
// Frames under 8 pixels wide are refused for every codec, before anything is
// written; 8 is the narrowest that FFmpeg converts safely.
for codec = ["XVID" "MJPG" "FFV1"]
    f = work + "/narrow_" + codec + ".avi";
    w = VideoWriter(f, "Codec", codec);
    assert_checkerror("writeVideo(w, uint8(ones(16, 7)))", msprintf("writeVideo: Can not create video file %s (%s, 7x16): frames narrower than 8 pixels can not be written.", f, codec));
    assert_checkequal(w.FrameCount, 0);
    writeVideo(w, uint8(ones(16, 8, 3)));
    assert_checkequal(w.FrameCount, 1);
    closeVideo(w);
end
