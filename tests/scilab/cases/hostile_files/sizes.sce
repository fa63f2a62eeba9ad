// Sizes taken from the caller's numbers: each is checked before anything of
// that size is made, so that no size crashes Scilab, corrupts the heap or
// leaves the process to the out-of-memory killer.
function expect_refusal(code, pattern)
    if execstr(code, "errcatch") == 0 then
        error("no error from: " + code);
    end
    msg = strcat(lasterror(), " ");
    if regexp(msg, pattern) == [] then
        error("from: " + code + ": the message """ + msg + """ does not match " + pattern);
    end
endfunction

//## fspecial_gaussian_beyond_scilab_index
// 46341^2 elements is past Scilab's index range: Scilab crashed making the grid.
//$ error ^fspecial: Wrong value for input argument #2: the hsize gives a 46341 x 46341 kernel; at most 16777216 elements \(4096 x 4096\) expected\.$
h = fspecial("gaussian", 46341);

//## fspecial_every_type_and_size_form
// Every type whose kernel takes a size, with each form of size that cannot be
// made or means nothing: refused before a grid is made.
big = "at most 16777216 elements";
cases = [
    "fspecial(""average"", [1 3e9])",          big
    "fspecial(""average"", [1e5 1e5])",        big
    "fspecial(""gaussian"", [2 1.5e9], 2)",    big
    "fspecial(""log"", 1e5)",                  big
    "fspecial(""disk"", 1e5)",                 big
    "fspecial(""disk"", 1e300)",               big
    "fspecial(""motion"", 1e9)",               big
    "fspecial(""motion"", 1e300, 45)",         big
    "fspecial(""gaussian"", %inf)",            "Positive integers expected"
    "fspecial(""average"", [3 -%inf])",        "Positive integers expected"
    "fspecial(""log"", %nan)",                 "Positive integers expected"
    "fspecial(""average"", -3)",               "Positive integers expected"
    "fspecial(""average"", 2.5)",              "Positive integers expected"
    "fspecial(""gaussian"", [0 3])",           "Positive integers expected"
    "fspecial(""disk"", 0)",                   "A positive real scalar expected"
    "fspecial(""disk"", %nan)",                "A positive real scalar expected"
    "fspecial(""motion"", %inf)",              "A positive real scalar expected"
    "fspecial(""motion"", -1)",                "A positive real scalar expected"
    "fspecial(""gaussian"", 3, 1e-300)",       "A positive real scalar in \[1e-150, 1e\+150\] expected"
    "fspecial(""log"", 5, 1e-100)",            "A positive real scalar in \[1e-75, 1e\+75\] expected"
    "fspecial(""log"", 5, 1e100)",             "A positive real scalar in \[1e-75, 1e\+75\] expected"
    "fspecial(""gaussian"", 3, %inf)",         "A positive real scalar expected"
    "fspecial(""gaussian"", 3, 0)",            "A positive real scalar expected"
];
for i = 1:size(cases, 1)
    expect_refusal("h = " + cases(i, 1) + ";", "/^fspecial: Wrong value for input argument #[23]: .*" + cases(i, 2) + "/");
end
// The largest kernel is made; a disk within one pixel is the pixel.
assert_checkequal(size(fspecial("average", [1 16777216])), [1 16777216]);
assert_checkequal(fspecial("disk", 1e-300), 1);

//## imresize_tiny_scale_kernels
// A scale of 1e-9 widens each output's kernel to 4e9 taps: refused before any
// table is made (it reached std::vector's own length check).
//$ error ^imresize: Wrong value for input argument #2: a scale of 1e-09 needs kernels of 4e\+09 taps; a larger scale or "Antialiasing" false expected\.$
im = uint8(grand(20, 20, 3, "uin", 0, 255));
r = imresize(im, 1e-9);

//## imresize_result_beyond_address_space
// Under a 4 GB address space a 20000 x 20000 double RGB result (9.6 GB) is
// refused by its size, before Scilab or the resampler asks for it.
//$ wrap ulimit -v 4000000; exec "$@"
//$ error ^imresize: Wrong value for input argument #2: a 20000 x 20000 result needs [0-9.]+ GB, at most [0-9.]+ GB expected\.$
r = imresize(rand(30, 30, 3), [20000 20000]);

//## imresize_scale_forms
// NaN, infinities, zeros and negatives in either form: refused with the forms
// accepted.
what = "A positive scale or \[rows cols\] \(positive integers, one may be %nan\) expected";
im = uint8(grand(8, 8, "uin", 0, 255));
for s = list(%nan, %inf, -%inf, 0, -2, [0 5], [5 -1], [%nan %nan], [2.5 3], [%inf 3], [1e10 3])
    expect_refusal("r = imresize(im, s);", "/^imresize: Wrong value for input argument #2: " + what + "/");
end
expect_refusal("r = imresize(im, 1e9);", "/^imresize: Wrong value for input argument #2: the result would have/");

//## insertShape_polygon_of_200000_random_vertices
// OpenCV's fill re-sorts the edges across each row by bubble sort: minutes
// for this polygon.  Refused at once, with the bound.
//$ error ^insertShape: Wrong value for input argument #3: polygon 1 has [0-9]+ edges across one row of the image; at most 2000 expected\.$
im = uint8(zeros(480, 640, 3));
p = grand(1, 400000, "unf", 0, 640);
r = insertShape(im, "FilledPolygon", p);

//## insertShape_large_simple_polygon_is_drawn
// A polygon of 200000 vertices with two edges across each row is drawn as
// before; and a polygon reaching 1e9 rows above the image is cut above it
// instead of its rows being visited one by one (it took minutes).
im = uint8(zeros(480, 640, 3));
t = linspace(0, 2 * %pi, 200001); t($) = [];
p = zeros(1, 400000);
p(1:2:$) = 320 + 200 * cos(t);
p(2:2:$) = 240 + 200 * sin(t);
r = insertShape(im, "FilledPolygon", p, "Opacity", 1, "SmoothEdges", %f);
assert_checkequal(r(240, 320, 1), uint8(255));
assert_checkequal(r(10, 10, 1), uint8(0));
far = repmat([1 -1e9 640 -1e9 320 400], 1, 300) + grand(1, 1800, "unf", 0, 1);
r = insertShape(im, "FilledPolygon", far, "Opacity", 1);
assert_checkequal(r(480, 1, 1), uint8(0));

//## insertText_long_text_under_small_address_space
// A text of 150000 characters at 200 pixels is a box of about 4 GB: only the
// part inside the image is drawn, so a 4 GB address space is enough.
//$ wrap ulimit -v 4000000; exec "$@"
im = uint8(zeros(480, 640, 3));
r = insertText(im, [1 1], strcat(string(ones(1, 150000))), "FontSize", 200, "BoxOpacity", 0, "TextColor", "white");
assert_checktrue(or(r(:, :, 1) > 0));
expect_refusal("r = insertText(im, [1 1], strcat(string(ones(1, 1000001))));", ..
    "/^insertText: Wrong size for input argument #3: a text of 1000001 characters; at most 1000000 expected\.$/");

//## insertShape_circles_of_huge_radius
// Circles of radius 1e9 around the image: OpenCV walked each circumference
// (2^28 pixels, about half a second a circle); the disc covers the image and
// the ring misses it, settled at once.
im = uint8(zeros(480, 640, 3));
c = [100 * ones(60, 2), 1e9 * ones(60, 1)];
r = insertShape(im, "FilledCircle", c, "Opacity", 1, "Color", "white");
assert_checkequal(min(r), uint8(255));
r = insertShape(im, "Circle", c, "LineWidth", 1000);
assert_checkequal(max(r), uint8(0));
// Rims of radius 1e8 across the image: each pixel seen takes its cover from
// its distance to the centre (OpenCV walked each rim whole).
c = repmat([320 -1e8+240 1e8], 100, 1);
r = insertShape(im, "Circle", c, "SmoothEdges", %f, "Color", "white");
assert_checkequal(find(r(:, 320, 1) > 0), 240);
r = insertShape(im, "FilledCircle", c, "Opacity", 1, "Color", "white");
assert_checkequal(r(239, 320, 1), uint8(255));
assert_checkequal(r(241, 320, 1), uint8(0));
