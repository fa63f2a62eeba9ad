// Names that are not video files must not block, connect or read a pipe:
// VideoReader, aviopen and aviinfo refuse FIFOs, devices and folders before
// any open, and give FFmpeg a file's name only through its file protocol.

// The error of a call, or "" when it succeeded.
function msg = error_of(code)
    msg = "";
    if execstr(code, "errcatch") <> 0 then
        msg = strcat(lasterror(), " ");
    end
endfunction

function expect_error(code, pattern)
    msg = error_of(code);
    if msg == "" | grep(msg, "/" + strsubst(pattern, "/", "\/") + "/", "r") == [] then
        error(msprintf("%s: expected an error matching %s, got ""%s""", code, pattern, msg));
    end
endfunction

//## not_files_refused_at_once
// A FIFO named like a video blocked every reader until a writer came; a device
// gives endless bytes; a folder is no file either.  Each is refused by kind
// before any open (by the primitives, a folder with their open message).
//$ setup mkfifo fifo.avi && mkdir folder.avi && ln -s /dev/zero zero.avi
//$ ok
kinds = ["fifo.avi", "a FIFO"; "zero.avi", "a device"; "folder.avi", "a folder"];
for i = 1:size(kinds, 1)
    f = kinds(i, 1);
    tail = """" + f + """ is " + kinds(i, 2) + ", not a file: only regular files are read\.$";
    expect_error("VideoReader(""" + f + """)", "^VideoReader: Can not open video file " + f + ": " + tail);
    if f == "folder.avi" then
        // The primitives keep their open message for a folder, which blocks nothing.
        expect_error("aviopen(""" + f + """)", "^aviopen: Can not open video file " + f + "\.  Maybe the codec of the video can not be handled or the file does not exist\.$");
        expect_error("aviinfo(""" + f + """)", "^aviinfo: Can not open video file " + f + "\. Maybe the codec of the video can not be handled\.$");
    else
        expect_error("aviopen(""" + f + """)", "^aviopen: Can not open video file " + f + ": " + tail);
        expect_error("aviinfo(""" + f + """)", "^aviinfo: Can not open video file " + f + ": " + tail);
    end
end
// Nothing was left open by the refusals.
assert_checkequal(avilistopened(), []);

//## urls_reach_no_network_without_the_option
// A silent server that logs every connection: no reader may connect to it.
//$ setup /usr/bin/python3 "$TALMO_ROOT/tests/scilab/cases/hostile_paths/silent_server.py" port.txt connections.txt
//$ error ^VideoReader: Can not open video file http://127\.0\.0\.1:[0-9]+/clip\.avi: no such file; a URL is read only when asked for, with VideoReader\(url, "AllowStreams", %t\)\.$
//$ check test ! -s connections.txt
port = mgetl("port.txt");
tcp = "tcp://127.0.0.1:" + port;
expect_error("VideoReader(""" + tcp + """)", "^VideoReader: Can not open video file " + tcp + ": no such file; a URL is read only when asked for");
// The primitives read files only: a URL is a missing file to them.
expect_error("aviopen(""" + tcp + """)", "^aviopen: Can not open video file " + tcp + "\. ");
expect_error("aviinfo(""" + tcp + """)", "^aviinfo: Can not open video file " + tcp + "\. ");
VideoReader("http://127.0.0.1:" + port + "/clip.avi");

//## stream_with_the_option_times_out
// Asked for, a stream is read, but a server that never answers gives the
// timeout's error, not a hang.
//$ setup /usr/bin/python3 "$TALMO_ROOT/tests/scilab/cases/hostile_paths/silent_server.py" port.txt connections.txt
//$ error ^VideoReader: Can not open the stream tcp://127\.0\.0\.1:[0-9]+: no answer within 1 s \(the Timeout\)\.$
//$ check test -s connections.txt
port = mgetl("port.txt");
VideoReader("tcp://127.0.0.1:" + port, "AllowStreams", %t, "Timeout", 1);

//## stream_read_when_asked
// Asked for, a stream is read: a Matroska clip over HTTP, whose count the
// container does not hold and the reader does not count (a stream may never
// end): NumFrames is 0, and the frames come until the stream ends.
//$ setup ffmpeg -v error -f lavfi -i testsrc=size=64x48:rate=10 -frames:v 12 -c:v mpeg4 clip.mkv && /usr/bin/python3 "$TALMO_ROOT/tests/scilab/cases/hostile_paths/http_server.py" port.txt
//$ error ^read: The number of frames of clip\.mkv is not known \(a stream\): read its frames with hasFrame and readFrame\.$
url = "http://127.0.0.1:" + mgetl("port.txt") + "/clip.mkv";
v = VideoReader(url, "AllowStreams", %t, "Timeout", 5);
assert_checkequal([v.NumFrames v.Width v.Height], [0 64 48]);
k = 0;
while hasFrame(v)
    assert_checkequal(size(readFrame(v)), [48 64 3]);
    k = k + 1;
end
assert_checkequal(k, 12);
closeVideo(v);
// The same file is counted: 12 frames.
assert_checkequal(VideoReader("clip.mkv").NumFrames, 12);
read(VideoReader(url, "AllowStreams", %t));

//## protocol_names_are_files
// "pipe:0" would read Scilab's standard input, "tcp:..." connect: as names
// they are files.  A clip under such names is read as the clip; a missing one
// is a missing file.
//$ setup ffmpeg -v error -f lavfi -i testsrc=size=64x48:rate=10 -frames:v 12 -c:v mpeg4 -vtag XVID clip.avi && cp clip.avi pipe:0 && cp clip.avi tcp:x
//$ ok
v = VideoReader("pipe:0");
assert_checkequal(v.NumFrames, 12);
assert_checkequal(size(readFrame(v)), [48 64 3]);
closeVideo(v);
assert_checkequal(aviinfo("tcp:x").NumFrames, 12);
n = aviopen("pipe:0");
assert_checkequal(size(avireadframe(n)), [48 64 3]);
aviclose(n);
expect_error("VideoReader(""pipe:1"")", "^VideoReader: Can not open video file pipe:1\.$");
expect_error("aviopen(""pipe:1"")", "^aviopen: Can not open video file pipe:1\. ");

//## ctrl_c_stops_a_stream_that_waits
// A stream given a long timeout still stops at Ctrl-C: once Scilab is
// connected to the silent server, SIGINT goes to its process group, as a
// terminal sends it, and the connection must close at once (not after the
// 60 s timeout), Scilab still running.  Scilab then pauses for the user, whom a case does not
// have: the wrap ends it after the connection is seen closed.
//$ setup /usr/bin/python3 "$TALMO_ROOT/tests/scilab/cases/hostile_paths/silent_server.py" port.txt connections.txt
//$ wrap trap : INT; "$@" & s=$!; for i in $(seq 80); do [ -s connections.txt ] && break; sleep 0.1; done; b=$(pgrep -P $s); kill -INT -- -$$; open() { ss -Htn state established dst "127.0.0.1:$(cat port.txt)" | wc -l; }; for i in $(seq 30); do [ "$(open)" = 0 ] && break; sleep 0.1; done; open > open_after_ctrl_c.txt; kill -0 $b && echo alive > scilab_after_ctrl_c.txt; kill -KILL $b $s; wait; exit 0
//$ ok
//$ check test -s connections.txt && test "$(cat open_after_ctrl_c.txt)" = 0 && test -s scilab_after_ctrl_c.txt
port = mgetl("port.txt");
VideoReader("tcp://127.0.0.1:" + port, "AllowStreams", %t, "Timeout", 60);
