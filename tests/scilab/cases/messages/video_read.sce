// VideoReader's messages say what happened and what is accepted.

function expect_error(code, expected)
    if execstr(code, "errcatch") == 0 then
        error(code + ": no error");
    end
    msg = strcat(lasterror(), " ");
    if msg <> expected then
        error(msprintf("%s: expected ""%s"", got ""%s""", code, expected, msg));
    end
endfunction

//## reader_options
// Its options: the names it takes, a boolean, a timeout in range; an option
// of a wrong name names the ones there are.
//$ setup ffmpeg -v error -f lavfi -i testsrc=size=64x48:rate=10 -frames:v 5 -c:v mpeg4 -vtag XVID clip.avi
//$ ok
expect_error("VideoReader(""clip.avi"", ""Stream"", %t)", ..
    "VideoReader: Wrong value for input argument #2: ""AllowStreams"" or ""Timeout"" expected.");
expect_error("VideoReader(""clip.avi"", ""AllowStreams"", 1)", ..
    "VideoReader: Wrong type for input argument #3: A boolean (%t or %f) expected.");
expect_error("VideoReader(""clip.avi"", ""Timeout"", 0)", ..
    "VideoReader: Wrong value for input argument #3: A timeout in ]0, 3600] seconds expected.");
expect_error("VideoReader(""clip.avi"", ""Timeout"")", ..
    "VideoReader: Wrong number of input arguments: options come as name-value pairs.");
// A file is read as a file whatever the options.
v = VideoReader("clip.avi", "AllowStreams", %t, "Timeout", 2);
assert_checkequal(v.NumFrames, 5);
closeVideo(v);

//## reader_end_and_missing
// The end of a whole file counts its frames; a missing name is a missing file.
//$ setup ffmpeg -v error -f lavfi -i testsrc=size=64x48:rate=10 -frames:v 5 -c:v mpeg4 -vtag XVID clip.avi
//$ ok
v = VideoReader("clip.avi");
for k = 1:5
    f = readFrame(v);
end
assert_checkfalse(hasFrame(v));
expect_error("readFrame(v)", "readFrame: No frame left in clip.avi: all 5 frames have been read (test hasFrame before reading).");
expect_error("VideoReader(""none.avi"")", "VideoReader: Can not open video file none.avi.");
expect_error("VideoReader(""rtsp://127.0.0.1:9/x"")", ..
    "VideoReader: Can not open video file rtsp://127.0.0.1:9/x: no such file; a URL is read only when asked for, with VideoReader(url, ""AllowStreams"", %t).");
