// =============================================================================
// adaptthresh: the local mean with replicated borders, scaled by the
// sensitivity and polarity, clipped to [0, 1]; the neighbourhood's
// orientation and default; classes; the errors.
// =============================================================================
// <-- CLI SHELL MODE -->
// <-- NO CHECK REF -->

// hand-checked: [image, options, expected].  A 1 x 4 row [0 .3 .6 .9] with a
// 1 x 3 box has the means [.1 .3 .6 .8] (the ends replicated); a 3 x 1 box
// sees each pixel alone.  The scale is 0.6 + (1 - s) bright, 0.4 + s dark.
r = [0 0.3 0.6 0.9];
cases = list( ..
  list(r, list(0.5, "NeighborhoodSize", [1 3]), 1.1 * [0.1 0.3 0.6 0.8]), ..
  list(r, list(0.5, "NeighborhoodSize", [3 1]), 1.1 * r), ..
  list(r, list("NeighborhoodSize", [1 3]), 1.1 * [0.1 0.3 0.6 0.8]), ..
  list(r, list(0.3, "NeighborhoodSize", [1 3], "ForegroundPolarity", "dark"), 0.7 * [0.1 0.3 0.6 0.8]), ..
  list(r, list(0, "NeighborhoodSize", [1 3]), min(1, 1.6 * [0.1 0.3 0.6 0.8])), ..
  list(r', list(0.5, "NeighborhoodSize", [3 1]), 1.1 * [0.1 0.3 0.6 0.8]'), ..
  list(uint8([0 51 102 153]), list(1, "neighborhoodsize", [1 3], "statistic", "MEAN"), 0.6 * [0.2 0.6 1.2 1.6] / 3), ..
  list(uint16([0 13107 26214 39321]), list(1, "NeighborhoodSize", [1 3]), 0.6 * [0.2 0.6 1.2 1.6] / 3), ..
  list(int16([-32768 -19661 -6554 6553]), list(1, "NeighborhoodSize", [1 3]), 0.6 * [0.2 0.6 1.2 1.6] / 3), ..
  list(ones(3, 3), list(0.5, "NeighborhoodSize", 3), ones(3, 3)), ..
  list(zeros(2, 5), list("ForegroundPolarity", "dark"), zeros(2, 5)));
for k = 1:size(cases)
    c = cases(k);
    t = adaptthresh(c(1), c(2)(:));
    assert_checkequal(size(t), size(c(3)));
    assert_checkalmostequal(t, c(3), 1e-12, 1e-15);
end
// the default neighbourhood is 2 floor(size / 16) + 1: [5 7] for 32 x 48
A = grand(32, 48, "def");
assert_checkequal(adaptthresh(A), adaptthresh(A, 0.5, "NeighborhoodSize", [5 7]));
assert_checkfalse(and(adaptthresh(A) == adaptthresh(A, 0.5, "NeighborhoodSize", [7 5])));
// a 3 x 3 mean inside the image, by hand
t = adaptthresh(A, 0.5, "NeighborhoodSize", 3);
assert_checkalmostequal(t(10, 20), min(1, 1.1 * mean(A(9:11, 19:21))), 1e-12);
assert_checktrue(and(t >= 0 & t <= 1));
assert_checkequal(adaptthresh([]), []);

assert_checkerror("adaptthresh()", "adaptthresh: Wrong number of input argument(s): 1 to 10 expected.");
assert_checkerror("adaptthresh([%t %f])", "adaptthresh: Wrong type for input argument #1: A uint8, uint16, int16 or double image expected.");
assert_checkerror("adaptthresh(A, 2)", "adaptthresh: Wrong value for input argument #2: A sensitivity in [0, 1] expected.");
assert_checkerror("adaptthresh(A, ""NeighborhoodSize"", 4)", "adaptthresh: Wrong value for input argument #3: Odd positive integers expected.");
assert_checkerror("adaptthresh(A, ""NeighborhoodSize"", [3 0])", "adaptthresh: Wrong value for input argument #3: Odd positive integers expected.");
assert_checkerror("adaptthresh(A, ""ForegroundPolarity"", ""up"")", "adaptthresh: Wrong value for input argument #3: ""bright"" or ""dark"" expected.");
assert_checkerror("adaptthresh(A, ""Statistic"", ""median"")", "adaptthresh: Wrong value for input argument #3: ""mean"" expected (the only statistic provided).");
assert_checkerror("adaptthresh(A, ""Size"", 3)", "adaptthresh: Wrong value for input argument #2: ""Sensitivity"", ""ForegroundPolarity"", ""NeighborhoodSize"" or ""Statistic"" expected.");
assert_checkerror("adaptthresh(A, 0.5, ""Statistic"")", "adaptthresh: Wrong number of input arguments: options come as name-value pairs.");
