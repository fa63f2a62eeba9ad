// Video: a pan across the sample scene, written as an XVID file at 25 frames per
// second, described with aviinfo, then read back frame by frame until the reader
// answers with the empty matrix.

scene = imread(TALMO_DEMO_DATA + "/scene.png");
scene_size = size(scene);
frame_w = 320;
frame_h = 240;
frames = 40;
top = floor((scene_size(1) - frame_h) / 2);

// The window slides from the left edge of the scene to its right edge.
function window = pan_window(scene, k)
    x = round(k * (scene_size(2) - frame_w) / (frames - 1));
    window = scene(top + (1:frame_h), x + (1:frame_w), :);
endfunction

video_file = TALMO_DEMO_OUT + "/pan.avi";
writer = avifile(video_file, [frame_w; frame_h], 25);
for k = 0:frames - 1
    addframe(writer, pan_window(scene, k));
end
aviclose(writer);
mprintf("Wrote %s: %d frames of %d x %d panning across the scene\n", video_file, frames, frame_w, frame_h);

info = aviinfo(video_file);
mprintf("aviinfo: %d x %d, %g frames per second, %d frames, codec %s, %d bytes\n", ..
        info.Width, info.Height, info.FramesPerSecond, info.NumFrames, info.VideoCompression, info.FileSize);

// XVID is lossy: compare each frame read with the window that was written.
reader = aviopen(video_file);
read_count = 0;
worst = 0;
while %t
    frame = avireadframe(reader);   // the empty matrix (and a warning) after the last frame
    if isempty(frame) then
        break;
    end
    written = pan_window(scene, read_count);
    worst = max(worst, mean(abs(double(frame) - double(written))));
    read_count = read_count + 1;
end
aviclose(reader);
mprintf("Read back %d frames; largest mean absolute difference from the written frames: %.2f\n", ..
        read_count, worst);
mprintf("Open streams after closing: %d\n", size(avilistopened(), "*"));
