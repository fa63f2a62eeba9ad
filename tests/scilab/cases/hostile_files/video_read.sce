// Damaged video files: what the reader says must be what happened.  A file
// that ends before the count its header claims is truncated, not read to its
// end; a codec that no decoder here takes is refused at the open.

//## truncated_avi_ends_short_and_says_so
// The header claims 49 frames; half of the file is there.  hasFrame ends, and
// the next read says after how many frames the file ended, of how many.
//$ setup ffmpeg -v error -f lavfi -i testsrc=size=64x48:rate=10 -frames:v 49 -c:v mpeg4 -vtag XVID whole.avi && head -c $(( $(stat -c %s whole.avi) / 2 )) whole.avi > cut.avi
//$ error ^readFrame: No frame left in cut\.avi: the file ended after [0-9]+ frames? of the 49 its header claims \(it is truncated or damaged\)\.$
v = VideoReader("cut.avi");
assert_checkequal(v.NumFrames, 49);
k = 0;
while hasFrame(v)
    f = readFrame(v);
    k = k + 1;
end
assert_checktrue(k >= 1 & k < 49);
// read() says the same under its own name, and aviinfo counts what is there.
if execstr("read(v, [1 49])", "errcatch") == 0 then
    error("read(v, [1 49]) of the truncated file succeeded");
end
msg = lasterror();
if strindex(msg, msprintf("read: No frame left in cut.avi: the file ended after %d frame", k)) <> 1 then
    error("read: " + msg);
end
assert_checkequal(aviinfo("cut.avi").NumFrames, k);
v = VideoReader("cut.avi");
for i = 1:k
    f = readFrame(v);
end
readFrame(v);

//## codec_without_decoder_refused_at_open
// The same clip with its codec's tags made unknown: no decoder here takes it.
//$ setup ffmpeg -v error -f lavfi -i testsrc=size=64x48:rate=10 -frames:v 5 -c:v mpeg4 -vtag XVID whole.avi && /usr/bin/python3 -c 'd = open("whole.avi", "rb").read(); open("qq.avi", "wb").write(d.replace(b"XVID", b"QQQQ"))'
//$ error ^VideoReader: Can not decode video file qq\.avi: its codec QQQQ is not one that this FFmpeg decodes\.$
VideoReader("qq.avi");
