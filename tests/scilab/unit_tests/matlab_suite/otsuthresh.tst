// =============================================================================
// otsuthresh: Otsu's level and metric of a histogram, ties, degenerate
// histograms, and the errors.
// =============================================================================
// <-- CLI SHELL MODE -->
// <-- NO CHECK REF -->

// Fixture (Octave's image package): imhist of the disk-on-a-ramp image.
[X, Y] = meshgrid(1:16, 1:12);
I = uint8(150 * bool2s((X - 8.3).^2 + (Y - 6.6).^2 < 16) + 3 * X + 2 * Y);
[t, em] = otsuthresh(imhist(I));
assert_checkequal(t, 123 / 255);
assert_checkalmostequal(em, 0.948245963972803, 1e-12);

// hand-checked: [counts, level, metric].  [1 0 0 5]: every split after bin 1
// and before bin 4 ties (bins 1 to 3: mean 2, level 1/3) and separates the
// two values fully; [1 1]: one split, level 0; one bin used, all zero, or
// one bin: 0.
cases = list( ..
  list([1 0 0 5], 1 / 3, 1), ..
  list([1; 0; 0; 5], 1 / 3, 1), ..
  list([1 1], 0, 1), ..
  list([0 4 0 0 0], 0, 0), ..
  list([0 0 0], 0, 0), ..
  list(7, 0, 0));
for k = 1:size(cases)
    c = cases(k);
    [t, em] = otsuthresh(c(1));
    assert_checkequal(t, c(2));
    assert_checkalmostequal(em, c(3), 1e-14);
end
// three groups (10 at bin 1, 10 at bin 5, 1 at bin 10): the first group apart
// gives a between-class variance of 4.95 against 2.22 for the last one apart;
// the tied bins 1 to 4 give k = 2.5, level 1.5 / 9
[t, em] = otsuthresh([10 0 0 0 10 0 0 0 0 1]);
assert_checkalmostequal(t, 1.5 / 9, 1e-15);
assert_checkerror("otsuthresh()", "otsuthresh: Wrong number of input argument(s): 1 expected.");
assert_checkerror("otsuthresh([])", "otsuthresh: Wrong type for input argument #1: A real vector of counts expected.");
assert_checkerror("otsuthresh(ones(2, 2))", "otsuthresh: Wrong type for input argument #1: A real vector of counts expected.");
assert_checkerror("otsuthresh([1 -1])", "otsuthresh: Wrong value for input argument #1: Finite non-negative counts expected.");
assert_checkerror("otsuthresh([1 %nan])", "otsuthresh: Wrong value for input argument #1: Finite non-negative counts expected.");
assert_checkerror("otsuthresh([1 %inf])", "otsuthresh: Wrong value for input argument #1: Finite non-negative counts expected.");
