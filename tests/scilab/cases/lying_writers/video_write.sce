// Video writers that claimed success: a full disk, a file or folder removed
// while written, a second writer of the same file.  Where an error is
// reported, no file that looks whole is left.
function im = noise(k)
    im = uint8(grand(240, 320, 3, "uin", 0, 255));
endfunction

//## addframe_full_disk
// The disk fills while frames are written: addframe says so and removes the
// file it can not finish.
//$ setup mkdir full
//$ wrap unshare -m bash -c 'mount -t tmpfs -o size=200k t "$CASE_DIR/full" || exit 9; "$0" "$@"; rc=$?; ls -A "$CASE_DIR/full" > "$CASE_DIR/left.txt"; exit $rc' "$@"
//$ error ^addframe: Write frame error, please check input image size and depth\. Can not write to .*full/x\.avi: No space left on device\. The file could not be finished and has been removed
//$ check test -f left.txt && ! test -s left.txt
n = avifile("full/x.avi", [320; 240], 25);
for k = 1:400
    addframe(n, noise(k));
end

//## aviclose_full_disk
// The frames fit in the muxer's buffer and reach the disk only at the close,
// which the disk refuses: aviclose says so, and no 0-byte or cut file is left.
//$ setup mkdir full
//$ wrap unshare -m bash -c 'mount -t tmpfs -o size=60k t "$CASE_DIR/full" || exit 9; "$0" "$@"; rc=$?; ls -A "$CASE_DIR/full" > "$CASE_DIR/left.txt"; exit $rc' "$@"
//$ error ^aviclose: Can not finish video file .*full/x\.avi: No space left on device\. The file has been removed: none of its frames is kept\.
//$ check test -f left.txt && ! test -s left.txt
n = avifile("full/x.avi", [320; 240], 25);
for k = 1:2
    addframe(n, noise(k));
end
aviclose(n);

//## writeVideo_full_disk
// writeVideo's message claims no frame that the file does not hold: the file
// that can not be finished is removed, and the message says so.
//$ setup mkdir full
//$ wrap unshare -m bash -c 'mount -t tmpfs -o size=200k t "$CASE_DIR/full" || exit 9; "$0" "$@"; rc=$?; ls -A "$CASE_DIR/full" > "$CASE_DIR/left.txt"; exit $rc' "$@"
//$ error ^writeVideo: Can not write to .*full/x\.avi: No space left on device \(at frame [0-9]+\)\. The file could not be finished and has been removed: none of the [0-9]+ frames written before is kept
//$ check test -f left.txt && ! test -s left.txt
w = VideoWriter("full/x.avi");
for k = 1:400
    writeVideo(w, noise(k));
end

//## closeVideo_full_disk
//$ setup mkdir full
//$ wrap unshare -m bash -c 'mount -t tmpfs -o size=60k t "$CASE_DIR/full" || exit 9; "$0" "$@"; rc=$?; ls -A "$CASE_DIR/full" > "$CASE_DIR/left.txt"; exit $rc' "$@"
//$ error ^closeVideo: Can not finish .*full/x\.avi: No space left on device\. The file has been removed: none of its 2 frames is kept\.
//$ check test -f left.txt && ! test -s left.txt
w = VideoWriter("full/x.avi");
for k = 1:2
    writeVideo(w, noise(k));
end
closeVideo(w);

//## addframe_folder_removed
// The folder goes while frames are written: the next frame is refused, with why.
//$ error ^addframe: Write frame error, please check input image size and depth\. The video file d/x\.avi was removed \(or its folder was\) while it was written: its frames are lost
//$ check ! test -e d
mkdir("d");
n = avifile("d/x.avi", [320; 240], 25);
addframe(n, noise(1));
removedir("d");
addframe(n, noise(2));

//## aviclose_folder_removed
// No frame after the removal: the close finds it.
//$ error ^aviclose: Can not finish video file d/x\.avi: it was removed \(or its folder was\) while it was written\.
mkdir("d");
n = avifile("d/x.avi", [320; 240], 25);
addframe(n, noise(1));
host("rm -rf d");
aviclose(n);

//## closeVideo_folder_removed
// A VideoWriter whose folder is deleted while writing does not report success.
//$ error ^closeVideo: Can not finish d/x\.avi: it was removed \(or its folder was\) while it was written\. The file has been removed: none of its 3 frames is kept\.
mkdir("d");
w = VideoWriter("d/x.avi");
for k = 1:3
    writeVideo(w, noise(k));
end
removedir("d");
closeVideo(w);

//## writeVideo_folder_removed
//$ error ^writeVideo: d/x\.avi was removed \(or its folder was\) while it was written: its 2 frames are lost; the writer takes no more frames\.
mkdir("d");
w = VideoWriter("d/x.avi");
writeVideo(w, noise(1));
writeVideo(w, noise(2));
host("rm -rf d");
writeVideo(w, noise(3));

//## two_VideoWriters_one_file
// The second writer of a file is refused at its first frame (the lock is per
// open file, so it holds within one process too); the first writes on and its
// file is whole.  The second writer's message is raised last, for the check.
//$ error ^writeVideo: Can not create video file x\.avi \(XVID, 320x240\): another writer \(of this or another process\) is writing it; close that one first\.$
//$ check test "$(ffprobe -v error -count_frames -select_streams v:0 -show_entries stream=nb_read_frames -of csv=p=0 x.avi)" = 3
w1 = VideoWriter("x.avi");
writeVideo(w1, noise(1));
w2 = VideoWriter("x.avi");
if execstr("writeVideo(w2, noise(1))", "errcatch") == 0 then
    error("the second writer was taken");
end
second = lasterror();
writeVideo(w1, noise(2));
writeVideo(w1, noise(3));
closeVideo(w1);
closeVideo(w2);
error(second);

//## two_avifiles_one_file
//$ error ^avifile: Can not create video file x\.avi\. Another writer \(of this or another process\) is writing it; close that one first\.$
//$ check test "$(ffprobe -v error -count_frames -select_streams v:0 -show_entries stream=nb_read_frames -of csv=p=0 x.avi)" = 2
n1 = avifile("x.avi", [320; 240], 25);
addframe(n1, noise(1));
if execstr("n2 = avifile(""x.avi"", [320; 240], 25)", "errcatch") == 0 then
    error("the second writer was taken");
end
second = lasterror();
addframe(n1, noise(2));
aviclose(n1);
assert_checkequal(avilistopened(), 1 * []);
error(second);

//## writer_of_another_process
// Another process holds the file (flock(1) takes the same lock): the writer
// is refused at once, and that process's file is not truncated.
//$ setup printf 'kept' > x.avi
//$ error ^avifile: Can not create video file x\.avi\. Another writer \(of this or another process\) is writing it
//$ check test "$(cat x.avi)" = kept
host("flock x.avi sleep 4 > /dev/null 2>&1 &");
sleep(500);
n = avifile("x.avi", [320; 240], 25);

//## writer_in_another_scilab
// A second Scilab writes x.avi; this one's writer of the same file is refused
// at its first frame, and the other's file comes out whole.
//$ error ^writeVideo: Can not create video file x\.avi \(XVID, 320x240\): another writer \(of this or another process\) is writing it; close that one first\.$
//$ check test -f done.txt
//$ check test "$(ffprobe -v error -count_frames -select_streams v:0 -show_entries stream=nb_read_frames -of csv=p=0 x.avi)" = 6
other = ["exec(""" + getenv("TALMO_ROOT") + "/toolbox/loader.sce"", -1);"
         "n = avifile(""x.avi"", [320; 240], 25);"
         "for k = 1:6, addframe(n, uint8(grand(240, 320, 3, ""uin"", 0, 255))); sleep(300); end"
         "aviclose(n); mputl(""done"", ""done.txt""); exit(0);"];
mputl(other, "other.sce");
host("scilab-cli -nb -quit -f other.sce > other.log 2>&1 &");
for i = 1:150
    if isfile("x.avi") then break; end
    sleep(100);
end
w = VideoWriter("x.avi");
if execstr("writeVideo(w, noise(1))", "errcatch") == 0 then
    error("the second writer was taken");
end
second = lasterror();
for i = 1:200
    if isfile("done.txt") then break; end
    sleep(100);
end
closeVideo(w);
error(second);
