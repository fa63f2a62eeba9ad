// =============================================================================
// camshift in Scilab 6: hue-histogram tracking of a saturated square over a grey
// background.  The session is fresh, so the tracker starts uninitialised.
// =============================================================================
// <-- CLI SHELL MODE -->
// <-- NO CHECK REF -->

// A 120 x 160 grey frame with a square of side s at column x, row y (from 1).
function im = talmo_frame(x, y, s, colour)
    im = uint8(128 * ones(120, 160, 3));
    for p = 1:3
        im(y:y + s - 1, x:x + s - 1, p) = uint8(colour(p));
    end
endfunction
red = [255 0 0];
frame = talmo_frame(41, 31, 30, red);
n = 5;   // result length
function w = talmo_kept(window)
    w = window;
    if 5 == 5 then
        w = [w 0];
    end
endfunction

// ---- no tracking before an initialisation, also after initialising meanshift
msg = "camshift: Object histogram not initialized. Please input a window to initialize the tracker.";
assert_checkerror("camshift(frame)", msg);
meanshift(frame, [41 31 30 30]);
assert_checkerror("camshift(frame)", msg);

// ---- an initialisation returns the window it kept: x, y from 1, width, height
assert_checkequal(camshift(frame, [10 20 30 40]), talmo_kept([10 20 30 40]));
assert_checkequal(camshift(frame, [10.9 20.2 30.7 40.99]), talmo_kept([10 20 30 40]));
assert_checkequal(camshift(frame, [0.5 1 5 5]), talmo_kept([1 1 5 5]));
assert_checkequal(camshift(frame, [10; 20; 30; 40]), talmo_kept([10 20 30 40]));
assert_checkequal(camshift(frame, [1 1 160 120]), talmo_kept([1 1 160 120]));
assert_checkequal(camshift(frame, [5 5 0 10]), talmo_kept([5 5 0 10]));

// ---- windows refused
improper = "camshift: Improper initial window. Please Input an initial window with right position and size.";
assert_checkerror("camshift(frame, [0 1 5 5])", improper);
assert_checkerror("camshift(frame, [2 1 160 120])", improper);
assert_checkerror("camshift(frame, [1 1 5 -1])", improper);
assert_checkerror("camshift(frame, [%nan 1 5 5])", improper);
unread = "camshift: The initial window must be a real vector of at least 4 elements: x, y, width and height.";
assert_checkerror("camshift(frame, [10 20 30])", unread);
assert_checkerror("camshift(frame, int32([10 20 30 40]))", unread);
assert_checkerror("camshift(frame, ""window"")", "camshift: Can not get the initial window data.");

// ---- images refused
assert_checkerror("camshift(uint8(128 * ones(120, 160)))", "camshift: Only 3-channel image is supported.");
assert_checkerror("camshift(""frame"")", "camshift: Can not get the image data.");
// other depths reach OpenCV, which refuses them
assert_checkequal(execstr("camshift(uint16(frame), [1 1 5 5])", "errcatch"), 999);
opencv = lasterror();   // OpenCV's text runs over several lines
assert_checktrue(strindex(opencv(1), "camshift: OpenCV") == 1);

// ---- the window follows the square over 20 frames
x = 21; y = 16;
camshift(talmo_frame(x, y, 24, red), [x y 24 24]);
for i = 1:20
    x = x + 4; y = y + 3;
    w = camshift(talmo_frame(x, y, 24, red));
    assert_checkequal(size(w), [1 n]);
    centre = w(1:2) - 1 + w(3:4) / 2;
    assert_checktrue(and(abs(centre - ([x y] - 1 + 12)) <= 3));
end
mprintf("camshift: window after 20 frames %s\n", sci2exp(w));

// ---- a refused initialisation keeps the state
camshift(frame, [41 31 30 30]);
expected = camshift(talmo_frame(45, 34, 30, red));
camshift(frame, [41 31 30 30]);
execstr("camshift(talmo_frame(131, 91, 30, [0 0 255]), [131 91 40 40])", "errcatch");
assert_checkequal(camshift(talmo_frame(45, 34, 30, red)), expected);

// ---- a result (camshift's has five elements) is a window for either
c = camshift(frame, [41 31 30 30]);
c = camshift(talmo_frame(44, 33, 30, red));
w = camshift(frame, c);
assert_checkequal(w(1:4), floor(c(1:4)));
