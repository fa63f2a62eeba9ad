// Edges, histograms and drawing with the user-level names: the faces that the
// primitive detectobjects finds in the portrait boxed and labelled with
// insertShape and insertText, MATLAB's Sobel and Canny edge maps of the scene,
// and its grey-level histogram, as numbers and as a picture drawn with bars.

// ---- faces: detectobjects gives rows of x, y (from 0), width, height
photo = imread(TALMO_DEMO_DATA + "/astronaut.jpg");
faces = detectobjects(photo, "haarcascade_frontalface_alt.xml");
mprintf("Faces in astronaut.jpg: %d\n", size(faces, 1));
boxed = photo;
if ~isempty(faces) then
    boxes = faces;
    boxes(:, 1:2) = boxes(:, 1:2) + 1;  // insertShape counts from 1
    boxed = insertShape(photo, "Rectangle", boxes, "Color", "green", "LineWidth", 3);
    labels = "face " + string((1:size(faces, 1))');
    boxed = insertText(boxed, [boxes(:, 1), max(boxes(:, 2) - 24, 1)], labels, "FontSize", 14, "BoxColor", "green");
    for i = 1:size(boxes, 1)
        mprintf("  face %d: box [%d %d %d %d] (1-based)\n", i, boxes(i, :));
    end
end
file = TALMO_DEMO_OUT + "/faces_boxed.png";
int_imwrite(boxed, file);
mprintf("Portrait with the faces boxed written to %s\n", file);

// ---- edges of the scene, as MATLAB's edge finds them
scene = imread(TALMO_DEMO_DATA + "/scene.png");
grey = rgb2gray(scene);
[h, w] = size(grey);
for method = ["sobel", "prewitt", "canny"]
    [bw, t] = edge(scene, method);
    file = TALMO_DEMO_OUT + "/edge_" + method + ".png";
    int_imwrite(uint8(255 * bool2s(bw)), file);
    mprintf("edge %-7s threshold %-15s %6d edge pixels of %d, written to %s\n", method, sci2exp(round(t * 1000) / 1000), ..
            sum(bool2s(bw)), h * w, file);
end

// ---- the grey histogram: 32 bins, written as numbers and drawn as bars
[counts, x] = imhist(grey, 32);
file = TALMO_DEMO_OUT + "/histogram.csv";
mputl(["grey,count"; msprintf("%g,%d\n", x, counts)], file);
mprintf("Histogram of the grey scene (32 bins, %d pixels) written to %s\n", sum(counts), file);
chart = uint8(255 * ones(220, 32 * 10 + 20, 3));
heights = round(180 * counts / max(counts));
bars = [10 + 10 * (0:31)' + 1, 211 - heights, 8 * ones(32, 1), heights];
bars = bars(heights > 0, :);
chart = insertShape(chart, "FilledRectangle", bars, "Color", "blue", "Opacity", 1);
chart = insertShape(chart, "Line", [10 211 330 211], "Color", "black", "SmoothEdges", %f);
chart = insertText(chart, [12 2], "grey levels of scene.png", "FontSize", 12, "BoxOpacity", 0);
file = TALMO_DEMO_OUT + "/histogram.png";
int_imwrite(chart, file);
mprintf("Histogram drawn with insertShape written to %s\n", file);

// ---- the arithmetic: the scene brightened and its difference from the original
brighter = imadd(scene, 60);
diff = imabsdiff(brighter, scene);
mprintf("imadd(scene, 60): %d of %d values saturated at 255; largest change %d\n", ..
        sum(bool2s(brighter == uint8(255) & scene <> uint8(255))), size(scene, "*"), double(max(diff)));
