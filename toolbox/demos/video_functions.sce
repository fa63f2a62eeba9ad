// Video with the functions users know: VideoReader on OpenCV's sample
// vtest.avi (or, where it is missing, on a sample video written here with
// VideoWriter), the Canny edges of every frame written with VideoWriter,
// people boxed in a frame with detectObjects and insertShape, one of them
// tracked over a few dozen frames, and the foreground masks written as a
// grey video.  Long loops print a progress line (frame k of N, frames per
// second) at most once a second.

source = "/usr/share/doc/opencv-doc/examples/data/vtest.avi";
sample = ~isfile(source);
if sample then
    // The sample video: a pan across the sample scene with a magenta disc
    // crossing it, 120 frames of 320 x 240 at 25 frames per second.
    source = TALMO_DEMO_OUT + "/sample_pan.avi";
    scene = imread(TALMO_DEMO_DATA + "/scene.png");
    [x, y] = meshgrid(1:320, 1:240);
    w = VideoWriter(source, "FrameRate", 25);
    for k = 0:119
        c = 1 + round(k * (size(scene, 2) - 320) / 119);
        f = scene(1:240, c:c + 319, :);
        disc = (x - (40 + 2 * k)).^2 + (y - 120).^2 <= 15^2;
        magenta = [230 30 200];
        for p = 1:3
            plane = f(:, :, p);
            plane(disc) = magenta(p);
            f(:, :, p) = plane;
        end
        writeVideo(w, f);
    end
    closeVideo(w);
    mprintf("No vtest.avi (Debian''s opencv-doc): wrote the sample video %s\n", source);
end

// A progress line at most once a second, and at the last frame.
function last = video_progress(label, k, n, last)
    t = toc();
    if t - last >= 1 | k == n then
        mprintf("  %s: frame %d of %d, %.0f frames per second\n", label, k, n, k / max(t, 1e-6));
        last = t;
    end
endfunction

v = VideoReader(source);
mprintf("%s: %d x %d, %g frames per second, %d frames (%.1f s), codec %s\n", v.Name, v.Width, v.Height, ..
        v.FrameRate, v.NumFrames, v.Duration, v.Codec);

// ---- the Canny edges of every frame, written as grey pictures
edges_file = TALMO_DEMO_OUT + "/edges.avi";
w = VideoWriter(edges_file, "FrameRate", v.FrameRate, "Codec", "XVID");
n = v.NumFrames;
k = 0;
last = -1;
tic();
while hasFrame(v)
    k = k + 1;
    writeVideo(w, int_canny(rgb2gray(readFrame(v)), 50, 150, 3));
    last = video_progress("edges", k, n, last);
end
closeVideo(w);
mprintf("Wrote %s: %d frames of Canny edges in %.2f s\n", edges_file, w.FrameCount, toc());

// ---- people (or faces) boxed in one frame
middle = max(1, round(n / 8));
im = readFrame(v, middle);
cascade = "fullbody";
// (five neighbours drop most false boxes; OpenCV's parallel search lists the
// boxes in no fixed order, so they are sorted)
boxes = gsort(detectObjects(im, cascade, "MinNeighbors", 5), "lr", "i");
if isempty(boxes) then
    cascade = "frontalface_alt";
    boxes = detectObjects(im, cascade);
end
mprintf("detectObjects(frame %d, ""%s""): %d boxes\n", middle, cascade, size(boxes, 1));
for i = 1:size(boxes, 1)
    mprintf("  [x y w h] = [%d %d %d %d]\n", boxes(i, :));
end
boxed_file = TALMO_DEMO_OUT + "/boxed.png";
if ~isempty(boxes) then
    imwrite(insertShape(im, "Rectangle", boxes, "Color", "yellow", "LineWidth", 2), boxed_file);
else
    imwrite(im, boxed_file);
end
mprintf("Wrote %s\n", boxed_file);

// ---- one object tracked over 30 frames: the most colourful box found (the
// trackers follow hue), the sample video's disc, or the middle of the frame
if isempty(boxes) & sample then
    // the magenta disc of the sample video: centre (40 + 2 k, 120) in frame k + 1
    window = [40 + 2 * (middle - 1) - 9, 120 - 9, 19, 19];
elseif isempty(boxes) then
    window = [round(v.Width / 2) - 20, round(v.Height / 2) - 20, 40, 40];
else
    colour = zeros(size(boxes, 1), 1);
    for i = 1:size(boxes, 1)
        b = double(im(boxes(i, 2):boxes(i, 2) + boxes(i, 4) - 1, boxes(i, 1):boxes(i, 1) + boxes(i, 3) - 1, :));
        colour(i) = mean(max(b, "m") - min(b, "m"));
    end
    [most, i] = max(colour);
    window = boxes(i, :);
end
t = camshiftTracker(im, window);
track_file = TALMO_DEMO_OUT + "/tracking.avi";
w = VideoWriter(track_file, "FrameRate", v.FrameRate, "Codec", "MJPG");
mprintf("camshiftTracker from [%d %d %d %d] at frame %d\n", window, middle);
for k = 1:30
    if ~hasFrame(v) then
        break
    end
    f = readFrame(v);
    box = trackObject(t, f);
    writeVideo(w, insertShape(f, "Rectangle", box(1:4), "Color", "red", "LineWidth", 2));
    if modulo(k, 10) == 0 then
        mprintf("  frame %d: [x y w h] = [%d %d %d %d], angle %.1f\n", middle + k, box(1:4), box(5));
    end
end
closeVideo(w);
mprintf("Wrote %s: the window drawn on %d frames\n", track_file, w.FrameCount);

// ---- foreground masks (Gaussian mixture) of the first 200 frames
mask_file = TALMO_DEMO_OUT + "/foreground.avi";
d = foregroundDetector("GMM");
w = VideoWriter(mask_file, "FrameRate", v.FrameRate, "Codec", "FFV1");
m = min(200, n);
f = readFrame(v, 1);
last = -1;
tic();
for k = 1:m
    if k > 1 then
        f = readFrame(v);
    end
    mask = detectForeground(d, f);
    writeVideo(w, mask);
    last = video_progress("foreground", k, m, last);
end
closeVideo(w);
closeVideo(v);
mprintf("Wrote %s: %d masks, %.1f %% of the last one in the foreground\n", mask_file, w.FrameCount, ..
        100 * sum(mask) / size(mask, "*"));
