function imshow(im, varargin)
    // Shows an image: a figure in Scilab with graphics, a window in scilab-cli.
    //
    // Syntax
    //   imshow(im)
    //   imshow(im, title)
    //   imshow(im, [low high])         display range of a grey image
    //   imshow(im, [])                 the image's own minimum and maximum
    //   imshow(im, [low high], title)
    //   imshow(im, title, "wait")      scilab-cli: until a key or the window's close
    //   imshow(filename, ...)
    //
    // im: H x W, H x W x 3 (R, G, B) or H x W x 4 (RGBA, shown as RGB), of class
    // uint8, uint16, int16, double (in [0, 1]) or boolean.  In the full Scilab
    // the figure shows the image pixel for pixel (Matplot, axes hidden, the title
    // above).  In scilab-cli an OpenCV window shows it; imshow raises an error
    // when no display is reachable.
    //
    // Category: display

    fname = "imshow";
    nargs = size(varargin);
    if nargs > 3 then
        error(msprintf(_("%s: Wrong number of input argument(s): %d to %d expected.\n"), fname, 1, 4));
    end
    if type(im) == 10 then
        if size(im, "*") <> 1 then
            error(msprintf(_("%s: Wrong size for input argument #%d: A single file name expected.\n"), fname, 1));
        end
        im = imread(im);
    end
    // An optional display range first, then an optional title, then "wait".
    range = [];
    k = 1;
    if nargs >= k then
        r = varargin(k);
        if type(r) == 1 then
            if isempty(r) then
                range = "auto";
            else
                range = r;
            end
            k = k + 1;
        end
    end
    tit = "";
    if nargs >= k then
        tit = varargin(k);
        if type(tit) <> 10 | size(tit, "*") <> 1 then
            error(msprintf(_("%s: Wrong type for input argument #%d: A string expected.\n"), fname, k + 1));
        end
        k = k + 1;
    end
    wait = %f;
    if nargs >= k then
        w = varargin(k);
        if type(w) <> 10 | size(w, "*") <> 1 then
            error(msprintf(_("%s: Wrong type for input argument #%d: A string expected.\n"), fname, k + 1));
        end
        if convstr(w) <> "wait" then
            error(msprintf(_("%s: Wrong value for input argument #%d: ""wait"" expected.\n"), fname, k + 1));
        end
        wait = %t;
        k = k + 1;
    end
    if nargs >= k then
        error(msprintf(_("%s: Wrong type for input argument #%d: A string expected.\n"), fname, k + 1));
    end

    graphics = getscilabmode() <> "NWNI";
    u8 = talmo_display_image(im, range, graphics);
    h = size(u8, 1);
    w = size(u8, 2);
    if tit == "" then
        tit = msprintf("%d x %d", w, h);
    end
    if ~graphics then
        talmo_imshow_window(u8, tit, wait);
        return
    end

    // A figure whose drawing area is the image, pixel for pixel, with room
    // above it for the title.  The renderer draws a line over the top row and
    // the right column of the drawing area: one spare row and column keep it
    // off the image.
    top = 28;
    f = scf(max([winsid(), -1]) + 1);  // a new figure, whatever is open
    f.immediate_drawing = "off";
    f.figure_name = tit;
    f.axes_size = [w + 1, h + 1 + top];
    f.background = -2;
    a = gca();
    Matplot(u8);
    // (after Matplot, which sets up the axes for itself)
    a.margins = [0 0 top / (h + 1 + top) 0];
    a.axes_visible = ["off" "off" "off"];
    a.box = "off";
    a.isoview = "off";
    a.tight_limits = ["on" "on" "on"];
    a.data_bounds = [0.5 0.5; w + 1.5 h + 1.5];
    title(tit);
    f.immediate_drawing = "on";
endfunction
