// What the video writers say when they refuse: what happened and what is
// accepted; nothing is written where they refuse.
function im = frame(k)
    im = uint8(modulo((1:48)' * ones(1, 64) + 10 * k, 256));
endfunction

//## VideoWriter_png_name
// The container follows the extension: ".png" would get MPEG-4 in an image muxer's file.
//$ error ^VideoWriter: Can not create video file x\.png: the XVID video goes into the container its extension names, "\.avi", "\.mkv", "\.mp4" or "\.mov", not "\.png"\.$
//$ check ! test -e x.png
w = VideoWriter("x.png");

//## VideoWriter_profile_extension
//$ error ^VideoWriter: Can not create video file x\.mp4: the Y800 video goes into the container its extension names, "\.avi", "\.mkv" or "\.mov", not "\.mp4"\.$
//$ check ! test -e x.mp4
w = VideoWriter("x.mp4", "Grayscale AVI");

//## avifile_png_name
//$ error ^avifile: Can not create video file x\.png\. Its name must end in \.avi, \.mkv, \.mp4 or \.mov, the containers of its XVID video, not \.png\.$
//$ check ! test -e x.png
n = avifile("x.png", [64; 48], 25);

//## avifile_no_extension
//$ error ^avifile: Can not create video file clip\. Its name must end in \.avi, \.mkv, \.mp4 or \.mov, the containers of its XVID video\.$
//$ check ! test -e clip
n = avifile("clip", [64; 48], 25);

//## avifile_rate_too_high
// 1001 frames per second used to make a file read back at 600.
//$ error ^avifile: Can not create video file x\.avi\. The frame rate must be a whole number in \[1, 1000\] frames per second, not 1001\.$
//$ check ! test -e x.avi
n = avifile("x.avi", [64; 64], 1001);

//## VideoWriter_rates_out_of_range
// Too high for the container, or too low for the writer's fraction (0.001 has
// no numerator at all): refused at once with the range, for both ways of setting it.
//$ error ^VideoWriter: The frame rate must be in \[0\.01, 1000\] frames per second, not 0\.001000\.$
//$ check ! test -e x.avi
assert_checkfalse(execstr("VideoWriter(""x.avi"", ""FrameRate"", 1001)", "errcatch") == 0);
assert_checkequal(lasterror(), "VideoWriter: The frame rate must be in [0.01, 1000] frames per second, not 1001.000000.");
w = VideoWriter("x.avi");
assert_checkfalse(execstr("w.FrameRate = 0.001", "errcatch") == 0);
assert_checkequal(w.FrameRate, 25);
w = VideoWriter("x.avi", "FrameRate", 0.001);

//## VideoWriter_lowest_rate_is_held
// The lowest rate taken is the one the file holds.
//$ ok
//$ check test "$(ffprobe -v error -select_streams v:0 -show_entries stream=r_frame_rate -of csv=p=0 x.avi)" = 1/100
w = VideoWriter("x.avi", "FrameRate", 0.01);
writeVideo(w, frame(1));
writeVideo(w, frame(2));
closeVideo(w);
