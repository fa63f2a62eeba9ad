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

function found = exported(f, expected)
    // The figure, exported, holds `expected` somewhere, exactly.  Tried a
    // few times: on a loaded machine the renderer may not have drawn yet.
    h = size(expected, 1); w = size(expected, 2);
    // (The figure's own size is checked at once: a wrong one is no race.)
    assert_checkequal(f.axes_size, [w + 1, h + 1 + 28]);
    found = %f;
    for attempt = 1:40
        xs2png(f, png);
        s = imread(png);
        if size(s, 3) == 4 then
            s = s(:, :, 2:4);  // imread gives the planes of an RGBA file as A, R, G, B
        end
        [rr, cc] = find(s(:, :, 1) == expected(1, 1, 1) & s(:, :, 2) == expected(1, 1, 2) & s(:, :, 3) == expected(1, 1, 3));
        for k = 1:size(rr, "*")
            if rr(k) + h - 1 <= size(s, 1) & cc(k) + w - 1 <= size(s, 2) then
                if and(s(rr(k):rr(k)+h-1, cc(k):cc(k)+w-1, :) == expected) then
                    found = %t;
                    return
                end
            end
        end
        sleep(500);
        if modulo(attempt, 8) == 0 then
            // still not drawn: a loaded machine's renderer may have dropped the
            // frame; the figure is drawn again
            f.immediate_drawing = "off";
            f.immediate_drawing = "on";
        end
    end
    mprintf("not found: figure %s, axes_size %s, export %s\n", f.figure_name, sci2exp(f.axes_size), sci2exp(size(s)));
endfunction

assert_checktrue(exported(f, im));
// grey and boolean images too (shown as three equal planes)
g = uint8(ones(h, 1) * (0:w-1));
imshow(g, "grey");
assert_checktrue(exported(gcf(), cat(3, g, g, g)));
b = ones(h, 1) * (0:w-1) > 80;
imshow(b, "boolean");
v = uint8(255 * bool2s(b));
assert_checktrue(exported(gcf(), cat(3, v, v, v)));
mprintf("imshow figure: pixel for pixel\n");
