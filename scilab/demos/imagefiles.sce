// Image files: the sample photo read into a hypermatrix, written back as PNG,
// and read again to see that the copy holds the same pixels.

photo_file = TALMO_DEMO_DATA + "/photo.jpg";
photo = imread(photo_file);
[h, w, planes] = size(photo);
mprintf("Read %s: %d x %d, %d planes of %s\n", photo_file, w, h, planes, typeof(photo));
mprintf("Mean red, green, blue: %.1f %.1f %.1f\n", mean(double(photo(:, :, 1))), ..
        mean(double(photo(:, :, 2))), mean(double(photo(:, :, 3))));

copy_file = TALMO_DEMO_OUT + "/photo_copy.png";
written = int_imwrite(photo, copy_file);
mprintf("Written %d to %s\n", written, copy_file);

copy = imread(copy_file);
if and(size(copy) == size(photo)) & and(copy == photo) then
    mprintf("Read back: %d x %d, the same pixels\n", size(copy, 2), size(copy, 1));
else
    mprintf("Read back: the copy differs from the photo\n");
end

// One plane alone is a grey image.
red_file = TALMO_DEMO_OUT + "/photo_red.png";
written = int_imwrite(photo(:, :, 1), red_file);
mprintf("Red plane written %d to %s\n", written, red_file);
