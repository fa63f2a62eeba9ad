// Figure checks for tests run in the full Scilab (<-- TEST WITH GRAPHIC -->):
// what a figure shows, read back through xs2png.
//
//   exec(talmo_getpath() + "/tests/support/figures.sci", -1);
//   f = talmo_figure_of_image(im);        // im drawn one pixel per pixel
//   shown = talmo_figure_pixels(f);       // H x W x 3 uint8, planes R G B
//   talmo_check_shown(f, im, 16);         // centre 33 x 33 pixels equal im's
//
// The full Scilab draws under Xvfb only with the OpenGL core profile off
// (JAVA_TOOL_OPTIONS=-Djogl.disable.openglcore=true): tests/scilab/run-figures
// and tests/scilab/run-atoms set it for the session.

// A new figure showing im (H x W, or H x W x 3 uint8 with planes R G B) with
// Scilab's Matplot, axes filling the figure, one image pixel per screen pixel.
function f = talmo_figure_of_image(im)
    H = size(im, 1);
    W = size(im, 2);
    f = scf();
    f.axes_size = [W H];
    a = gca();
    a.margins = [0 0 0 0];
    a.axes_visible = ["off" "off" "off"];
    a.tight_limits = ["on" "on" "on"];
    Matplot(im);
    a.data_bounds = [0.5 0.5; W + 0.5 H + 0.5];
endfunction

// What figure f shows, exported with xs2png: an h x w x 3 uint8 hypermatrix,
// planes R G B.  (imread gives a PNG with alpha as planes A R G B.)
function shown = talmo_figure_pixels(f)
    file = TMPDIR + "/talmo_figure_" + string(f.figure_id) + ".png";
    xs2png(f, file);
    png = imread(file);
    deletefile(file);
    if size(png, 3) == 4 then
        shown = png(:, :, 2:4);
    else
        shown = png(:, :, 1:3);
    end
endfunction

// Raises an error unless figure f is as large as im and its pixels within
// `radius` of the centre (a (2 radius + 1)-pixel square) are exactly im's.
function talmo_check_shown(f, im, radius)
    shown = talmo_figure_pixels(f);
    if size(im, 3) == 1 then
        im = cat(3, im, im, im);
    end
    H = size(im, 1);
    W = size(im, 2);
    if or([size(shown, 1), size(shown, 2)] <> [H, W]) then
        error(msprintf("talmo_check_shown: the figure exports %d x %d pixels, the image has %d x %d", ..
                       size(shown, 1), size(shown, 2), H, W));
    end
    r = floor(H / 2) + (-radius:radius);
    c = floor(W / 2) + (-radius:radius);
    d = abs(double(shown(r, c, :)) - double(im(r, c, :)));
    if max(d) <> 0 then
        error(msprintf("talmo_check_shown: %d of the centre pixels differ from the image''s (by up to %d)", ..
                       sum(max(d, "m") > 0), max(d)));
    end
endfunction
