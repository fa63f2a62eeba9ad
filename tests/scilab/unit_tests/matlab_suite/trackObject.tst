// =============================================================================
// camshiftTracker, meanshiftTracker, trackObject: two trackers on two objects
// of one synthetic clip each follow their own, as the primitives do; the
// windows are 1-based; copies share a tracker; errors.
// =============================================================================
// <-- CLI SHELL MODE -->
// <-- NO CHECK REF -->

// Frame k: a grey background, a red disc moving right, a blue square moving
// down-left (planes R G B, 240 x 320).
function im = frame(k)
    [x, y] = meshgrid(1:320, 1:240);
    r = 90 * ones(y); g = r; b = r;
    red = (x - (60 + 4 * k)).^2 + (y - 70).^2 <= 20^2;
    blue = abs(x - (250 - 2 * k)) <= 15 & abs(y - (60 + 3 * k)) <= 15;
    r(red) = 220; g(red) = 30; b(red) = 40;
    r(blue) = 30; g(blue) = 60; b(blue) = 210;
    im = uint8(cat(3, r, g, b));
endfunction

f0 = frame(0);
red0 = [60 - 25, 70 - 25, 50, 50];     // around the red disc, 1-based [x y w h]
blue0 = [250 - 20, 60 - 20, 40, 40];
tr = camshiftTracker(f0, red0);
tb = meanshiftTracker(f0, blue0);
assert_checkequal(typeof(tr), "HistogramTracker");
assert_checkequal([tr.Method, tb.Method], ["CAMSHIFT", "MEANSHIFT"]);
assert_checkequal(tr.Window, red0);
// The primitives, one of each, on the same objects.
camshift(f0, red0);
meanshift(f0, blue0);

for k = 1:30
    im = frame(k);
    a = trackObject(tr, im);
    b = trackObject(tb, im);
    assert_checkequal(size(a), [1 5]);
    assert_checkequal(size(b), [1 4]);
    assert_checkequal(a, camshift(im));
    assert_checkequal(b, meanshift(im));
    // Each window stays on its own object: centres within a few pixels.
    ca = a(1:2) + (a(3:4) - 1) / 2;
    cb = b(1:2) + (b(3:4) - 1) / 2;
    assert_checktrue(norm(ca - [60 + 4 * k, 70]) < 4);
    assert_checktrue(norm(cb - [250 - 2 * k, 60 + 3 * k]) < 4);
end
assert_checkequal(tr.Window, a(1:4));
assert_checkequal(tr.Angle, a(5));

// Copies share the tracker: tracking through one moves the other.
t2 = tb;
w = trackObject(t2, frame(31));
assert_checkequal(tb.Window, w);

// A window at the image's corner: x = 1, y = 1 is the top-left pixel.
t3 = meanshiftTracker(f0, [1 1 320 240]);
assert_checkequal(t3.Window, [1 1 320 240]);

// ---- errors
assert_checkerror("camshiftTracker(rgb2gray(f0), red0)", "camshiftTracker: Wrong size for input argument #1: An H x W x 3 RGB image expected.");
assert_checkerror("meanshiftTracker(f0, [0 1 10 10])", ..
    "meanshiftTracker: Wrong value for input argument #2: A window [x y w h] of integers inside the 320x240 image (x, y from 1, w, h at least 1) expected.");
assert_checkerror("meanshiftTracker(f0, [300 1 30 10])", ..
    "meanshiftTracker: Wrong value for input argument #2: A window [x y w h] of integers inside the 320x240 image (x, y from 1, w, h at least 1) expected.");
assert_checkerror("meanshiftTracker(f0, [1 1 0 10])", ..
    "meanshiftTracker: Wrong value for input argument #2: A window [x y w h] of integers inside the 320x240 image (x, y from 1, w, h at least 1) expected.");
assert_checkerror("meanshiftTracker(f0, [1 1 10])", ..
    "meanshiftTracker: Wrong value for input argument #2: A window [x y w h] of integers inside the 320x240 image (x, y from 1, w, h at least 1) expected.");
assert_checkerror("trackObject(42, f0)", "trackObject: Wrong type for input argument #1: A HistogramTracker expected.");
assert_checkerror("trackObject(tr, f0(:, :, 1))", "trackObject: Wrong size for input argument #2: An H x W x 3 RGB image expected.");
// A refused call leaves the tracker as it was.
before = tr.Window;
execstr("trackObject(tr, 1)", "errcatch");
assert_checkequal(tr.Window, before);
