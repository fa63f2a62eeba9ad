// Detection and tracking: the faces of the sample portrait found with a Haar
// cascade and framed in a copy of it, then a coloured square followed through
// a short synthetic sequence by meanshift and camshift.

// ---- faces: rows of x, y (from 0), width, height
photo = imread(TALMO_DEMO_DATA + "/astronaut.jpg");
[h, w, planes] = size(photo);
faces = detectobjects(photo, "haarcascade_frontalface_alt.xml");
mprintf("Faces in astronaut.jpg (%d x %d): %d\n", w, h, size(faces, 1));
framed = photo;
green = uint8([0 255 0]);
for i = 1:size(faces, 1)
    f = faces(i, :);
    mprintf("  face %d at x = %d, y = %d, %d x %d pixels\n", i, f(1), f(2), f(3), f(4));
    // A frame two pixels wide just inside the rectangle (Scilab counts from 1).
    r1 = f(2) + 1; r2 = min(f(2) + f(4), h);
    c1 = f(1) + 1; c2 = min(f(1) + f(3), w);
    for p = 1:3
        framed([r1, r1 + 1, r2 - 1, r2], c1:c2, p) = green(p);
        framed(r1:r2, [c1, c1 + 1, c2 - 1, c2], p) = green(p);
    end
end
file = TALMO_DEMO_OUT + "/faces.png";
written = int_imwrite(framed, file);
mprintf("Photo with the faces framed written %d to %s\n", written, file);

// ---- tracking: a red square moving right and down over a grey field
function im = demo_frame(x, y)
    im = uint8(128 * ones(120, 160, 3));
    im(y:y + 23, x:x + 23, 1) = uint8(230);
    im(y:y + 23, x:x + 23, 2) = uint8(20);
    im(y:y + 23, x:x + 23, 3) = uint8(40);
endfunction

x = 21; y = 16;
first = demo_frame(x, y);
m = meanshift(first, [x y 24 24]);
c = camshift(first, [x y 24 24]);
mprintf("\nTracking a 24 x 24 red square (windows: x, y from 1, width, height; camshift adds the angle)\n");
mprintf("  frame  square     meanshift            camshift\n");
mprintf("  %5d  %3d %3d    %3d %3d %3d %3d      %3d %3d %3d %3d %6.1f\n", 0, x, y, m, c);
worst = 0;
for k = 1:12
    x = x + 6; y = y + 4;
    im = demo_frame(x, y);
    m = meanshift(im);
    c = camshift(im);
    mprintf("  %5d  %3d %3d    %3d %3d %3d %3d      %3d %3d %3d %3d %6.1f\n", k, x, y, m, c);
    centre = [x y] + 11.5;
    worst = max([worst, abs(m(1:2) + (m(3:4) - 1) / 2 - centre), abs(c(1:2) + (c(3:4) - 1) / 2 - centre)]);
end
mprintf("Largest distance between a window''s centre and the square''s: %.1f pixels\n", worst);
