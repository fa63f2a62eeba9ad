// Grey levels, resizing and colour spaces with the user-level names: the
// portrait in grey (MATLAB's weights), resized with each method, its hue,
// saturation and value planes, its luma and chroma planes, a hue rotation
// through hsv2rgb, and each result written to a file with imwrite.

photo = imread(TALMO_DEMO_DATA + "/astronaut.jpg");
[h, w, c] = size(photo);
mprintf("astronaut.jpg: %d x %d, %d planes, %s\n", w, h, c, typeof(photo));

// ---- grey
grey = rgb2gray(photo);
file = TALMO_DEMO_OUT + "/astronaut_grey.png";
imwrite(grey, file);
mprintf("grey (rgb2gray): mean level %.1f, written to %s\n", mean(double(grey)), file);

// ---- resizing: half size with each method, double size bicubic, a fixed width
for method = ["nearest" "bilinear" "bicubic" "box"]
    small = imresize(photo, 0.5, method);
    file = TALMO_DEMO_OUT + "/astronaut_half_" + method + ".png";
    imwrite(small, file);
    mprintf("imresize 0.5 %-9s %d x %d, written to %s\n", method, size(small, 2), size(small, 1), file);
end
big = imresize(grey, 2);
file = TALMO_DEMO_OUT + "/astronaut_grey_double.jpg";
imwrite(big, file, "Quality", 90);
mprintf("imresize 2 bicubic     %d x %d, written to %s (JPEG, quality 90)\n", size(big, 2), size(big, 1), file);
thumb = imresize(photo, [%nan 160]);
file = TALMO_DEMO_OUT + "/astronaut_thumb.png";
imwrite(thumb, file);
mprintf("imresize [%%nan 160]   %d x %d (aspect kept), written to %s\n", size(thumb, 2), size(thumb, 1), file);

// ---- colour spaces
[hu, sa, va] = rgb2hsv(photo);
names = ["hue" "saturation" "value"];
planes = list(hu, sa, va);
for k = 1:3
    file = TALMO_DEMO_OUT + "/astronaut_" + names(k) + ".png";
    imwrite(planes(k), file);  // doubles in [0, 1]
    mprintf("rgb2hsv %-10s in [%.3f, %.3f], written to %s\n", names(k), min(planes(k)), max(planes(k)), file);
end
// a third of a turn of hue: red becomes green, green blue, blue red
turned = hsv2rgb(cat(3, modulo(hu + 1/3, 1), sa, va));
file = TALMO_DEMO_OUT + "/astronaut_hue_turned.png";
imwrite(turned, file);
mprintf("hsv2rgb of the hue turned by 1/3, written to %s\n", file);

ycc = rgb2ycbcr(photo);
mprintf("rgb2ycbcr: Y in [%d, %d], Cb in [%d, %d], Cr in [%d, %d] (studio range 16..235, 16..240)\n", ..
        double(min(ycc(:, :, 1))), double(max(ycc(:, :, 1))), double(min(ycc(:, :, 2))), double(max(ycc(:, :, 2))), ..
        double(min(ycc(:, :, 3))), double(max(ycc(:, :, 3))));
file = TALMO_DEMO_OUT + "/astronaut_luma.png";
imwrite(ycc(:, :, 1), file);
back = ycbcr2rgb(ycc);
mprintf("ycbcr2rgb back to RGB: largest difference %d levels; luma written to %s\n", ..
        max(abs(double(back) - double(photo))), file);

// ---- classes
d = im2double(photo);
u16 = im2uint16(photo);
mprintf("im2double: %s in [%g, %g]; im2uint16: %s up to %d; im2uint8 back equal: %s\n", typeof(d), min(d), max(d), ..
        typeof(u16), double(max(u16)), string(and(im2uint8(d) == photo)));
file = TALMO_DEMO_OUT + "/astronaut_16bit.png";
imwrite(u16, file);
info = imfinfo(file);
mprintf("16-bit PNG written to %s (%d bits per sample)\n", file, info.BitDepth);
