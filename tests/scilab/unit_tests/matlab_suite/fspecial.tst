// =============================================================================
// fspecial: MATLAB's kernels and defaults, and the errors.
// =============================================================================
// <-- CLI SHELL MODE -->
// <-- NO CHECK REF -->

// ---- fixed kernels and the defaults
assert_checkequal(fspecial("sobel"), [1 2 1; 0 0 0; -1 -2 -1]);
assert_checkequal(fspecial("prewitt"), [1 1 1; 0 0 0; -1 -1 -1]);
assert_checkequal(fspecial("average"), ones(3, 3) / 9);
assert_checkequal(fspecial("average", [2 4]), ones(2, 4) / 8);
assert_checkequal(fspecial("average", 1), 1);
// laplacian 0.2 and unsharp 0.2 (MATLAB's published values)
assert_checkalmostequal(fspecial("laplacian"), [1 4 1; 4 -20 4; 1 4 1] / 6, 1e-15);
assert_checkalmostequal(fspecial("unsharp"), [-1 -4 -1; -4 26 -4; -1 -4 -1] / 6, 1e-15);
assert_checkequal(fspecial("laplacian", 0), [0 1 0; 1 -4 1; 0 1 0]);
// Octave's image package: fspecial("laplacian", 0.5)
assert_checkalmostequal(fspecial("laplacian", 0.5), [1 1 1; 1 -8 1; 1 1 1] / 3, 1e-15);

// ---- gaussian: exp(-(x^2 + y^2) / (2 sigma^2)), normalised
g = fspecial("gaussian");
e = exp(-[2 1 2; 1 0 1; 2 1 2] / (2 * 0.25)); e = e / sum(e);
assert_checkalmostequal(g, e, 1e-15);
assert_checkalmostequal(sum(g), 1, 1e-15);
// Octave's image package: fspecial("gaussian", [5 3], 1.2), column by column
oct = [0.025073462728772491 0.071056596386684878 0.10055440395623821 0.071056596386684878 0.025073462728772491
       0.035482238497467955 0.10055440395623821 0.14229767071828181 0.10055440395623821 0.035482238497467955
       0.025073462728772491 0.071056596386684878 0.10055440395623821 0.071056596386684878 0.025073462728772491]';
assert_checkalmostequal(fspecial("gaussian", [5 3], 1.2), oct, 1e-14);
assert_checkequal(size(fspecial("gaussian", 4)), [4 4]);

// ---- log: a Gaussian's Laplacian made to sum to zero (MATLAB's published
// 5 x 5 default, to its four decimals; Octave's own "log" differs)
l = fspecial("log");
assert_checkalmostequal(l(3, :), [0.0564 0.7146 -4.9048 0.7146 0.0564], [], 1e-4);
assert_checkalmostequal(l(1, :), [0.0448 0.0468 0.0564 0.0468 0.0448], [], 1e-4);
assert_checkalmostequal(sum(l), 0, [], 1e-14);
assert_checkequal(l, l');

// ---- disk: each pixel's covered area; Octave's image package integrates the
// same areas another way (fspecial("disk") and fspecial("disk", 3))
d = fspecial("disk");
assert_checkequal(size(d), [11 11]);
assert_checkalmostequal([d(6, 6) d(1, 6) d(2, 3) d(3, 2) d(1, 4)], ..
    [0.012732395447351627 0.0062599347021485806 0.0061570695796651321 0.0061570695796651321 0.0012496038320163798], 1e-12);
assert_checkalmostequal(sum(d), 1, 1e-14);
d3 = fspecial("disk", 3);
assert_checkalmostequal(d3(4, :), [0.01719059627630137 0.035367765131532301 0.035367765131532301 0.035367765131532301 0.035367765131532301 0.035367765131532301 0.01719059627630137], 1e-12);
assert_checkalmostequal(d3(1, :), [0 0.00028091918666532976 0.011025027879660542 0.01719059627630137 0.011025027879660542 0.00028091918666532976 0], [], 1e-14);
// radius 1: the centre 1/pi (fully covered, over pi r^2)
assert_checkalmostequal(fspecial("disk", 1)(2, 2), 1 / %pi, 1e-12);

// ---- motion: a line of len pixels at theta degrees
assert_checkalmostequal(fspecial("motion"), ones(1, 9) / 9, 1e-14);
assert_checkalmostequal(fspecial("motion", 5, 90), ones(5, 1) / 5, 1e-14);
m = fspecial("motion", 5, 45);
assert_checkequal(size(m), [5 5]);
assert_checkalmostequal(sum(m), 1, 1e-14);
// the anti-diagonal carries the most weight, and the kernel is symmetric about it
assert_checkequal(m, m($:-1:1, $:-1:1));
assert_checktrue(m(5, 1) > 0 & m(1, 5) > 0 & m(1, 1) == 0 & m(5, 5) == 0);
// 135 degrees is the mirror image
assert_checkalmostequal(fspecial("motion", 5, 135), m(:, $:-1:1), 1e-14);

// ---- names: any case, any unambiguous prefix
assert_checkequal(fspecial("Gauss", 5, 2), fspecial("gaussian", [5 5], 2));
assert_checkequal(fspecial("SOB"), fspecial("sobel"));

// ---- errors
assert_checkerror("fspecial()", "fspecial: Wrong number of input arguments: 1 to 3 expected.");
assert_checkerror("fspecial(3)", "fspecial: Wrong type for input argument #1: A string expected.");
msg = "fspecial: Wrong value for input argument #1: Must be in the set {""average"", ""disk"", ""gaussian"", ""laplacian"", ""log"", ""motion"", ""prewitt"", ""sobel"", ""unsharp""}.";
assert_checkerror("fspecial(""box"")", msg);
assert_checkerror("fspecial(""l"")", msg);
assert_checkerror("fspecial(""sobel"", 3)", "fspecial: Wrong number of input arguments: 1 to 1 expected for ""sobel"".");
assert_checkerror("fspecial(""average"", 0)", "fspecial: Wrong value for input argument #2: Positive integers expected.");
assert_checkerror("fspecial(""average"", [1 2 3])", "fspecial: Wrong type for input argument #2: A positive integer or a vector of two expected.");
assert_checkerror("fspecial(""gaussian"", 3, 0)", "fspecial: Wrong value for input argument #3: A positive real scalar expected.");
assert_checkerror("fspecial(""disk"", -1)", "fspecial: Wrong value for input argument #2: A positive real scalar expected.");
assert_checkerror("fspecial(""laplacian"", 2)", "fspecial: Wrong value for input argument #2: A real scalar in [0, 1] expected.");
assert_checkerror("fspecial(""motion"", 9, ""a"")", "fspecial: Wrong type for input argument #3: A real scalar expected.");
