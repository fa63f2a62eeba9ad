// Names a video writer must not follow: FIFOs, devices and folders are
// refused before any open (a FIFO would block it), and no name reaches one of
// FFmpeg's other protocols.
function im = frame(k)
    im = uint8(modulo((1:48)' * ones(1, 64) + 10 * k, 256));
endfunction

//## avifile_fifo
//$ setup mkfifo x.avi
//$ error ^avifile: Can not create video file x\.avi\. x\.avi is a FIFO: only regular files, or new names in a folder, are written\.$
//$ check test -p x.avi
n = avifile("x.avi", [64; 48], 25);

//## VideoWriter_fifo
//$ setup mkfifo x.avi
//$ error ^VideoWriter: Can not create video file x\.avi: "x\.avi" is a FIFO, not a file: only regular files, or new names in a folder, are written\.$
//$ check test -p x.avi
w = VideoWriter("x.avi");

//## VideoWriter_fifo_made_after_creation
// The name becomes a FIFO between VideoWriter and the first frame.
//$ error ^writeVideo: Can not create video file x\.avi \(XVID, 64x48\): "x\.avi" is a FIFO
//$ check test -p x.avi
w = VideoWriter("x.avi");
host("mkfifo x.avi");
writeVideo(w, frame(1));

//## VideoWriter_folder
//$ setup mkdir d.avi
//$ error ^VideoWriter: Can not create video file d\.avi: "d\.avi" is a folder, not a file
//$ check test -d d.avi && test -z "$(ls -A d.avi)"
w = VideoWriter("d.avi");

//## avifile_device
//$ setup ln -s /dev/null x.avi
//$ error ^avifile: Can not create video file x\.avi\. x\.avi is a device: only regular files, or new names in a folder, are written\.$
//$ check test -L x.avi
n = avifile("x.avi", [64; 48], 25);

//## VideoWriter_pipe_name
// "pipe:1" is a file name: the video goes into ./pipe:1.avi, not to the console.
//$ ok
//$ check test -s 'pipe:1.avi' && ! grep -q RIFF "$CASE_LOG"
//$ check test "$(ffprobe -v error -count_frames -select_streams v:0 -show_entries stream=nb_read_frames -of csv=p=0 'file:pipe:1.avi')" = 3
w = VideoWriter("pipe:1");
for k = 1:3
    writeVideo(w, frame(k));
end
closeVideo(w);

//## avifile_protocol_names
// Names that look like FFmpeg's protocols are files in the working folder.
//$ ok
//$ check test -s 'pipe:1.avi' && test -s 'file:x.avi' && ! grep -q RIFF "$CASE_LOG"
for name = ["pipe:1.avi", "file:x.avi"]
    n = avifile(name, [64; 48], 25);
    addframe(n, uint8(ones(48, 64, 3)));
    aviclose(n);
end
