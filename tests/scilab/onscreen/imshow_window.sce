// imshow in scilab-cli under a virtual display: the OpenCV window shows the
// image pixel for pixel (colour, and grey with a display range).  Run by
// imshow_display.sh with TALMO_SHOT (the screenshot file) set.
exec(getenv("TALMO_LOADER"), -1);
shot_file = getenv("TALMO_SHOT");

function found = shown(expected)
    // The screen holds `expected` (H x W x 3 uint8) somewhere, exactly.
    host("import -window root PNG24:" + shot_file);  // always 8-bit RGB
    s = imread(shot_file);
    h = size(expected, 1); w = size(expected, 2);
    [rr, cc] = find(s(:, :, 1) == expected(1, 1, 1) & s(:, :, 2) == expected(1, 1, 2) & s(:, :, 3) == expected(1, 1, 3));
    found = %f;
    for k = 1:size(rr, "*")
        if rr(k) + h - 1 <= size(s, 1) & cc(k) + w - 1 <= size(s, 2) then
            if and(s(rr(k):rr(k)+h-1, cc(k):cc(k)+w-1, :) == expected) then
                found = %t;
                return
            end
        end
    end
endfunction

h = 240; w = 320;
im = uint8(zeros(h, w, 3));
im(:, :, 1) = uint8(modulo(ones(h, 1) * (0:w-1) * 3, 256));
im(:, :, 2) = uint8(modulo((0:h-1)' * ones(1, w) * 5, 256));
im(:, :, 3) = 90;
im(1, 1, :) = 201;
imshow(im, "talmo imshow colour");
assert_checktrue(shown(im));

// grey double with a display range: [0.25 0.75] stretched to 0..255
g = ones(h, 1) * linspace(0, 1, w);
imshow(g, [0.25 0.75], "talmo imshow grey");
v = uint8(round(min(max((g - 0.25) / 0.5, 0), 1) * 255));
assert_checktrue(shown(cat(3, v, v, v)));
mprintf("imshow window: pixel for pixel\n");
