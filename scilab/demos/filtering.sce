// Filtering and scaling: the sample photo blurred and sharpened with imfilter,
// halved with int_imresize and with impyramid, and each result written as PNG.

photo = imread(TALMO_DEMO_DATA + "/photo.jpg");
photo_size = size(photo);
mprintf("  photo: %d x %d, %d planes of %s\n", photo_size(2), photo_size(1), photo_size(3), typeof(photo));

// Mean absolute difference per element, through the toolbox's own arithmetic.
function d = mean_change(a, b)
    e = int_imabsdiff(a, b);
    d = sum(double(e)) / size(e, "*");
endfunction

blurred = imfilter(photo, ones(5, 5) / 25);
sharpened = imfilter(photo, [0 -1 0; -1 5 -1; 0 -1 0]);
mprintf("  blur (5x5 mean):   changes a pixel by %.2f on average\n", mean_change(photo, blurred));
mprintf("  sharpen (3x3):     changes a pixel by %.2f on average\n", mean_change(photo, sharpened));

halved = int_imresize(photo, 0.5, "area");
reduced = impyramid(photo, "reduce");
halved_size = size(halved);
reduced_size = size(reduced);
mprintf("  int_imresize 0.5:  %d x %d\n", halved_size(2), halved_size(1));
mprintf("  impyramid reduce:  %d x %d\n", reduced_size(2), reduced_size(1));
if and(halved_size == reduced_size) then
    mprintf("  the two halves differ by %.2f on average\n", mean_change(halved, reduced));
end

names = ["blurred" "sharpened" "halved" "reduced"];
images = list(blurred, sharpened, halved, reduced);
for k = 1:size(names, "*")
    file = TALMO_DEMO_OUT + "/photo_" + names(k) + ".png";
    written = int_imwrite(images(k), file);
    if written == 1 then
        mprintf("  wrote %s\n", file);
    else
        mprintf("  could not write %s\n", file);
    end
end
