// Image files: the sample scene read into a hypermatrix, written back as PNG,
// and read again to see that the copy holds the same pixels.

scene_file = TALMO_DEMO_DATA + "/scene.png";
scene = imread(scene_file);
[h, w, planes] = size(scene);
mprintf("Read %s: %d x %d, %d planes of %s\n", scene_file, w, h, planes, typeof(scene));
mprintf("Mean red, green, blue: %.1f %.1f %.1f\n", mean(double(scene(:, :, 1))), ..
        mean(double(scene(:, :, 2))), mean(double(scene(:, :, 3))));

copy_file = TALMO_DEMO_OUT + "/scene_copy.png";
written = int_imwrite(scene, copy_file);
mprintf("Written %d to %s\n", written, copy_file);

copy = imread(copy_file);
if and(size(copy) == size(scene)) & and(copy == scene) then
    mprintf("Read back: %d x %d, the same pixels\n", size(copy, 2), size(copy, 1));
else
    mprintf("Read back: the copy differs from the scene\n");
end

// One plane alone is a grey image.
red_file = TALMO_DEMO_OUT + "/scene_red.png";
written = int_imwrite(scene(:, :, 1), red_file);
mprintf("Red plane written %d to %s\n", written, red_file);
