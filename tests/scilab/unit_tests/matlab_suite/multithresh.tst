// =============================================================================
// multithresh: Otsu's levels on 256 bins of the image's own range, the exact
// search of two levels and more, degenerate images, and the errors.
// =============================================================================
// <-- CLI SHELL MODE -->
// <-- NO CHECK REF -->

// hand-checked: [image, n, levels, metric].  Two groups: bins 1 and 256 of
// the range tie on every split between them (mean bin 128: 127/255 of the
// range).  Three values 0, 5, 10: bins 1, 129, 256; the first class may end
// at bins 1 to 128 (mean 64.5), the second at 129 to 255 (mean 192).  NaN is
// left out; one value gives it n times.
cases = list( ..
  list(uint8([10 20 30; 200 210 220]), 1, 10 + 127 / 255 * 210, -1), ..
  list(uint8([0 0 255 255]), 1, 127, 1), ..
  list([%t %f %f], 1, 127 / 255, 1), ..
  list(uint16([1000 1000 3000 3000]), 1, 1000 + 127 / 255 * 2000, 1), ..
  list(int16([-100 100]), 1, -100 + 127 / 255 * 200, 1), ..
  list([0 %nan 10], 1, 127 / 255 * 10, 1), ..
  list([0 0 0 5 5 5 10 10 10], 2, [63.5 191] / 255 * 10, 1), ..
  list(ones(3, 3) * 7, 3, [7 7 7], 0));
for k = 1:size(cases)
    c = cases(k);
    [t, metric] = multithresh(c(1), c(2));
    assert_checkequal(typeof(t), "constant");
    assert_checkalmostequal(t, c(3), 1e-14, 1e-14);
    if c(4) >= 0 then assert_checkalmostequal(metric, c(4), 1e-14, 1e-14); end
end
// one level is the default, and is graythresh's on the image's own range
I = uint8([10 20 30; 200 210 220]);
assert_checkequal(multithresh(I), multithresh(I, 1));
J = uint8([0 40 90 91 200 255; 13 60 70 170 180 250]);
assert_checkalmostequal(multithresh(J), graythresh(J) * 255, 1e-14);
// three clusters with three levels: one level between each pair and
// imquantize puts each cluster in its class
A = [1 2 3 50 51 52 120 121 200 201];
[t, metric] = multithresh(A, 3);
assert_checkequal(imquantize(A, t), [1 1 1 2 2 2 3 3 4 4]);
assert_checktrue(metric > 0.99 & metric <= 1);
// twenty levels on a ramp: increasing, within the range, metric near 1
[t, metric] = multithresh(uint8(0:255), 20);
assert_checkequal(size(t), [1 20]);
assert_checktrue(and(diff(t) > 0) & t(1) >= 0 & t($) <= 255);
assert_checktrue(metric > 0.99);

assert_checkerror("multithresh()", "multithresh: Wrong number of input argument(s): 1 to 2 expected.");
assert_checkerror("multithresh(int32(1))", "multithresh: Wrong type for input argument #1: A uint8, uint16, int16, double or boolean image expected.");
assert_checkerror("multithresh([])", "multithresh: Wrong size for input argument #1: A non-empty image expected.");
assert_checkerror("multithresh(I, 0)", "multithresh: Wrong value for input argument #2: An integer from 1 to 20 expected.");
assert_checkerror("multithresh(I, 21)", "multithresh: Wrong value for input argument #2: An integer from 1 to 20 expected.");
assert_checkerror("multithresh(I, 1.5)", "multithresh: Wrong value for input argument #2: An integer from 1 to 20 expected.");
