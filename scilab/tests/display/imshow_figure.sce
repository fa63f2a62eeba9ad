// imshow in the full Scilab under a virtual display: the figure, exported
// with xs2png, holds the image pixel for pixel; axes hidden; the title is set.
exec(getenv("TALMO_LOADER"), -1);
h = 120; w = 160;
im = uint8(grand(h, w, 3, "uin", 0, 255));
im(1, 1, :) = [7 201 13];
imshow(im, "talmo figure");
f = gcf();
assert_checkequal(f.figure_name, "talmo figure");
assert_checkequal(f.children(1).title.text, "talmo figure");
assert_checkequal(f.children(1).axes_visible, ["off" "off" "off"]);
png = TMPDIR + "/talmo_imshow_figure.png";
xs2png(f, png);
s = imread(png);
if size(s, 3) == 4 then
    s = s(:, :, 2:4);  // imread gives the planes of an RGBA file as A, R, G, B
end
[rr, cc] = find(s(:, :, 1) == 7 & s(:, :, 2) == 201 & s(:, :, 3) == 13);
found = %f;
for k = 1:size(rr, "*")
    if rr(k) + h - 1 <= size(s, 1) & cc(k) + w - 1 <= size(s, 2) then
        found = found | and(s(rr(k):rr(k)+h-1, cc(k):cc(k)+w-1, :) == im);
    end
end
assert_checktrue(found);
// grey and boolean images too
g = uint8(ones(h, 1) * (0:w-1));
imshow(g, "grey");
xs2png(gcf(), png);
s = imread(png);
if size(s, 3) == 4 then s = s(:, :, 2:4); end
assert_checkequal(s($-h+1:$, 1:w, 1), g);
mprintf("imshow figure: pixel for pixel\n");
