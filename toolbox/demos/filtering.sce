// Filtering and scaling: the sample scene blurred and sharpened with imfilter,
// halved with int_imresize and with impyramid, and each result written as PNG.

scene = imread(TALMO_DEMO_DATA + "/scene.png");
scene_size = size(scene);
mprintf("  scene: %d x %d, %d planes of %s\n", scene_size(2), scene_size(1), scene_size(3), typeof(scene));

// Mean absolute difference per element, through the toolbox's own arithmetic.
function d = mean_change(a, b)
    e = int_imabsdiff(a, b);
    d = sum(double(e)) / size(e, "*");
endfunction

blurred = imfilter(scene, ones(5, 5) / 25);
sharpened = imfilter(scene, [0 -1 0; -1 5 -1; 0 -1 0]);
mprintf("  blur (5x5 mean):   changes a pixel by %.2f on average\n", mean_change(scene, blurred));
mprintf("  sharpen (3x3):     changes a pixel by %.2f on average\n", mean_change(scene, sharpened));

halved = int_imresize(scene, 0.5, "area");
reduced = impyramid(scene, "reduce");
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
    file = TALMO_DEMO_OUT + "/scene_" + names(k) + ".png";
    written = int_imwrite(images(k), file);
    if written == 1 then
        mprintf("  wrote %s\n", file);
    else
        mprintf("  could not write %s\n", file);
    end
end
