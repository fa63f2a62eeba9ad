// Edges and colour: Canny and Sobel edge maps of the sample scene written as
// PNG files, and the scene taken to HSV and back.

scene = imread(TALMO_DEMO_DATA + "/scene.png");
[h, w, planes] = size(scene);
mprintf("Scene: %d x %d, %d planes\n", w, h, planes);

// ---- Canny on the colour scene (taken to grey inside), two threshold pairs
for t = [50 150; 100 200]'
    edges = int_canny(scene, t(1), t(2), 3);
    file = TALMO_DEMO_OUT + msprintf("/canny_%d_%d.png", t(1), t(2));
    written = int_imwrite(edges, file);
    mprintf("Canny %3d/%3d: %6d edge pixels of %d (%.1f%%), written %d to %s\n", t(1), t(2), ..
            sum(edges == 255), h * w, 100 * sum(edges == 255) / (h * w), written, file);
end

// ---- Sobel on the grey scene: x, y and both; the map at the default ratio
grey = 0.299 * double(scene(:, :, 1)) + 0.587 * double(scene(:, :, 2)) + 0.114 * double(scene(:, :, 3));
orders = [1 0; 0 1; 1 1];
names = ["x", "y", "xy"];
for k = 1:3
    [map, ratio] = int_sobel(grey, orders(k, 1), orders(k, 2));
    magnitude = int_sobel(grey, orders(k, 1), orders(k, 2), -1);
    file = TALMO_DEMO_OUT + "/sobel_" + names(k) + ".png";
    written = int_imwrite(map, file);
    mprintf("Sobel %-2s: magnitude up to %7.1f, ratio %.1f marks %6d pixels, written %d to %s\n", ..
            names(k), max(magnitude), ratio, sum(map == 255), written, file);
end

// ---- HSV and back, in single precision
rgb = double(scene) / 255;
hsv = int_cvtcolor(rgb, "rgb2hsv");
mprintf("HSV: value %.3f..%.3f, saturation %.3f..%.3f, hue %.1f..%.1f degrees\n", ..
        min(hsv(:, :, 1)), max(hsv(:, :, 1)), min(hsv(:, :, 2)), max(hsv(:, :, 2)), ..
        min(hsv(:, :, 3)), max(hsv(:, :, 3)));
back = int_cvtcolor(hsv, "hsv2rgb");
mprintf("HSV and back: largest difference from the scene %.2g\n", max(abs(back - rgb)));
// The saturation plane as an image of its own
file = TALMO_DEMO_OUT + "/saturation.png";
written = int_imwrite(uint8(round(255 * hsv(:, :, 2))), file);
mprintf("Saturation plane written %d to %s\n", written, file);
file = TALMO_DEMO_OUT + "/hsv_and_back.png";
written = int_imwrite(uint8(round(255 * back)), file);
mprintf("Scene after HSV and back written %d to %s\n", written, file);
