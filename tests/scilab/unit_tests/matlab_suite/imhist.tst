// =============================================================================
// imhist: MATLAB's counts and bin locations for every class, n bins, and the
// errors.  (The plot of a call without outputs needs the full Scilab.)
// =============================================================================
// <-- CLI SHELL MODE -->
// <-- NO CHECK REF -->

// ---- uint8, 256 bins: one bin per value, locations 0 to 255
[c, x] = imhist(uint8([0 0 1 255; 7 7 7 128]));
assert_checkequal(size(c), [256 1]);
assert_checkequal(x, (0:255)');
expected = zeros(256, 1); expected([1 2 8 129 256]) = [2 1 3 1 1];
assert_checkequal(c, expected);
assert_checkequal(imhist(uint8([0 0 1 255; 7 7 7 128])), expected);

// ---- fewer bins: centres 255 / (n - 1) apart, each value in the bin of the
// nearest centre, halves up (cases checked against Octave's image package)
cases = list();
// centres 0, 127.5, 255: 63 -> 0, 64 -> 127.5, 191 -> 127.5, 192 -> 255
cases($ + 1) = list(uint8([0 63 64 191 192 255 42 43]), 3, [4; 2; 2], [0; 127.5; 255]);
// centres 0, 85, 170, 255: 42 | 43, 127 | 128, 212 | 213
cases($ + 1) = list(uint8([0 42 43 127 128 213 212 255]), 4, [2; 2; 2; 2], [0; 85; 170; 255]);
// double: [0, 1]; outside goes to the end bins, NaN is not counted
cases($ + 1) = list([-1 0.125 0.1249 2 0.5 0.625 %nan], 5, [2; 1; 1; 1; 1], [0; 0.25; 0.5; 0.75; 1]);
cases($ + 1) = list([0 1], 1, [2], [1]);
// infinities: the end bins; with one bin, that bin (its position once came out NaN)
cases($ + 1) = list([-%inf 0.5 %inf], 3, [1; 1; 1], [0; 0.5; 1]);
cases($ + 1) = list([-%inf 0.5 %inf %nan], 1, [3], [1]);
// logical: two bins, 0 and 1
cases($ + 1) = list([%t %f %t], 2, [1; 2], [0; 1]);
for k = 1:size(cases)
    t = cases(k);
    [c, x] = imhist(t(1), t(2));
    assert_checkequal(c, t(3));
    assert_checkequal(x, t(4));
end
// logical: 2 bins by default
[c, x] = imhist([%t %t %f]);
assert_checkequal([c x], [1 0; 2 1]);

// ---- the other integer classes span their own range
[c, x] = imhist(int16([-32768 0 -129 -128 32767 100]));
assert_checkequal(x([1 128 129 256])', [-32768 -129 128 32767]);
assert_checkequal(find(c), [1 128 129 256]);
assert_checkequal(c(find(c))', [1 2 2 1]);
[c, x] = imhist(uint16([0 257 65535 128 129]));
assert_checkequal(x([1 2 256])', [0 257 65535]);
assert_checkequal(c([1 2 256])', [2 2 1]);
[c, x] = imhist(int8([-128 127 0]), 2);
assert_checkequal([c x], [1 -128; 2 127]);  // 0 lies nearer 127 than -128
[c, x] = imhist(uint32([0 4294967295]), 2);
assert_checkequal([c x], [1 0; 1 4294967295]);
// every pixel is counted once, whatever its value
im = uint8(grand(120, 130, "uin", 0, 255));
c = imhist(im, 10);
assert_checkequal(sum(c), 120 * 130);
assert_checkequal(c(1), sum(bool2s(double(im) < 255 / 9 / 2)));
// the empty image counts nothing
assert_checkequal(imhist(uint8([]) , 4), zeros(4, 1));

// ---- errors
assert_checkerror("imhist()", "imhist: Wrong number of input argument(s): 1 to 2 expected.");
assert_checkerror("imhist(uint8(ones(2, 2, 3)))", "imhist: Wrong size for input argument #1: A grey image (H x W) expected.");
assert_checkerror("imhist(""a"")", "imhist: Wrong type for input argument #1: A real, boolean or integer (8 to 32 bits) grey image expected.");
assert_checkerror("imhist(uint8(1), 0)", "imhist: Wrong value for input argument #2: A positive integer expected.");
assert_checkerror("imhist(uint8(1), 2.5)", "imhist: Wrong value for input argument #2: A positive integer expected.");
assert_checkerror("imhist(uint8(1), [1 2])", "imhist: Wrong type for input argument #2: A real scalar expected.");
assert_checkerror("imhist([%t %f], 3)", "imhist: Wrong value for input argument #2: 2 expected for a boolean image.");
assert_checkerror("[a, b, c] = imhist(uint8(1))", "imhist: Wrong number of output argument(s): 1 to 2 expected.");

// ---- without outputs in scilab-cli: no figure, the counts come as ans
if getscilabmode() == "NWNI" then
    imhist(uint8([1 2 2 255]), 2);
    assert_checkequal(ans, [3; 1]);
end
