// Readers under the system's limits: a thread, memory or a descriptor refused
// is an error of its own words, never a crash, an abort or the end of a file,
// and once the limit is no longer reached, reading works again.

function msg = error_of(code)
    msg = "";
    if execstr(code, "errcatch") <> 0 then
        msg = strcat(lasterror(), " ");
    end
endfunction

//## threads_refused
// Under a process limit (an unused user id of its own, so that the limit
// counts this Scilab's threads alone), readers are opened until the system
// refuses one a thread.  The raw clip's decoder starts no thread of its own:
// the refusal falls on the reader's threads, which once made the constructor
// abort ("terminate called without an active exception").  The MPEG-4 clip's
// decoder does start threads: the primitives' refusal is of its own too.
//$ setup ffmpeg -v error -f lavfi -i testsrc=size=64x48:rate=10 -frames:v 10 -c:v rawvideo -pix_fmt bgr24 raw.avi && ffmpeg -v error -f lavfi -i testsrc=size=64x48:rate=10 -frames:v 10 -c:v mpeg4 -vtag XVID clip.avi && chmod o+x "$(dirname "$CASE_DIR")" && chmod 777 "$CASE_DIR"
//$ wrap ulimit -u 60; HOME="$CASE_DIR" exec setpriv --reuid=61990 --regid=61990 --clear-groups "$@"
//$ ok
readers = list();
msg = "";
while size(readers) < 200
    // (here, not in error_of: the list is this scope's)
    if execstr("r = VideoReader(""raw.avi"")", "errcatch") <> 0 then
        msg = strcat(lasterror(), " ");
        break;
    end
    readers($ + 1) = r;
end
refused = "the system refused a new thread (Resource temporarily unavailable: the process limit, ulimit -u, or no memory for its stack).";
if msg <> "VideoReader: Can not start the threads of the reader of raw.avi: " + refused then
    error("after " + string(size(readers)) + " readers: """ + msg + """");
end
// The primitives' captures start the decoder's threads: refused too (where
// the decoder runs on the caller's thread alone, they open).
for code = ["n = aviopen(""clip.avi"")", "i = aviinfo(""clip.avi"")"]
    msg = error_of(code);
    prim = part(code, 5:11);
    if msg <> "" & msg <> prim + ": Can not open video file clip.avi: " + part(refused, 1:length(refused) - 1) + "." then
        error(code + ": """ + msg + """");
    end
end
avicloseall();
// The readers opened before still read; closed, they give their threads back.
assert_checkequal(size(readFrame(readers(1))), [48 64 3]);
for i = 1:size(readers)
    closeVideo(readers(i));
end
v = VideoReader("clip.avi");
assert_checkequal(size(readFrame(v)), [48 64 3]);
closeVideo(v);

//## memory_refused_is_an_error_not_an_end
// Under an address-space limit, a clip of 16000 x 16000 frames (each 768 MB
// as BGR, read ahead) can not be decoded: the failure is an error of its
// own, never the end of the file (a decoder that could not allocate its
// frame once reported the end, as if the file held no frame).  Where the
// memory runs out (the decoder, or the frame's Scilab value) depends on what
// the process already holds: either is a memory error.
//$ setup ffmpeg -v error -f lavfi -i color=c=red:s=16000x16000 -frames:v 3 -c:v mjpeg -q:v 31 huge.avi
//$ wrap ulimit -v 4000000; exec "$@"
//$ timeout 30
//$ error ^(hasFrame|readFrame): (Can not decode frame [1-3] of huge\.avi: no more memory \((Cannot allocate memory|Failed to allocate [0-9]+ bytes)\)|No more memory)\.$
v = VideoReader("huge.avi");
assert_checkequal(v.NumFrames, 3);
k = 0;
while hasFrame(v)
    f = readFrame(v);
    f = [];
    k = k + 1;
end
error(msprintf("the reader ended after %d of the 3 frames without an error", k));

//## descriptors_refused
// Under a descriptor limit, readers are opened until the system refuses one a
// descriptor: the refusal says so (it once said the codec could not be
// handled), and closing readers makes room again.
//$ setup ffmpeg -v error -f lavfi -i testsrc=size=64x48:rate=10 -frames:v 10 -c:v rawvideo -pix_fmt bgr24 raw.avi
//$ wrap ulimit -n 60; exec "$@"
//$ ok
readers = list();
msg = "";
while size(readers) < 200
    if execstr("r = VideoReader(""raw.avi"")", "errcatch") <> 0 then
        msg = strcat(lasterror(), " ");
        break;
    end
    readers($ + 1) = r;
end
if grep(msg, "/^VideoReader: Can not open video file raw\.avi: no more file descriptors \(Too many open files; see ulimit -n\)\.$/", "r") == [] then
    error("after " + string(size(readers)) + " readers: """ + msg + """");
end
msg = "";
if execstr("n = aviopen(""raw.avi"")", "errcatch") <> 0 then
    msg = strcat(lasterror(), " ");
end
if msg <> "" & msg <> "aviopen: Can not open video file raw.avi: no more file descriptors (Too many open files; see ulimit -n)." then
    error("aviopen: """ + msg + """");
end
avicloseall();
for i = 1:size(readers)
    closeVideo(readers(i));
end
v = VideoReader("raw.avi");
assert_checkequal(size(readFrame(v)), [48 64 3]);
closeVideo(v);

//## primitives_memory_refused_is_an_error_not_an_end
// The same for the primitives: avireadframe can not decode and says so (it
// once warned "No frame" and gave [], as at the end of the file), or, where
// the decoded frame can not be made a Scilab value, says its own words for
// that.
//$ setup ffmpeg -v error -f lavfi -i color=c=red:s=16000x16000 -frames:v 3 -c:v mjpeg -q:v 31 huge.avi
//$ wrap ulimit -v 4000000; exec "$@"
//$ timeout 30
//$ error ^avireadframe: (Can not read a frame of huge\.avi: no more memory \(Cannot allocate memory\)|TALMO interal error)\.$
n = aviopen("huge.avi");
f = avireadframe(n);
