// =============================================================================
// imquantize: classes by levels (a <= levels(1) is 1, above levels(N) is
// N + 1), given values, the index, every class and shape, and the errors.
// =============================================================================
// <-- CLI SHELL MODE -->
// <-- NO CHECK REF -->

// Fixture (Octave's image package): imquantize(I, [60 120]) of the
// disk-on-a-ramp image puts 125, 16 and 51 pixels in classes 1, 2, 3.
[X, Y] = meshgrid(1:16, 1:12);
I = uint8(150 * bool2s((X - 8.3).^2 + (Y - 6.6).^2 < 16) + 3 * X + 2 * Y);
q = imquantize(I, [60 120]);
assert_checkequal([sum(q == 1), sum(q == 2), sum(q == 3)], [125 16 51]);

// hand-checked: [a, levels, values ([] for the default), expected]
cases = list( ..
  list(uint8([10 50 100 200]), [50 150], [], [1 1 2 3]), ..
  list(uint8([10 50 100 200]), [50 150], [0 128 255], [0 0 128 255]), ..
  list([0.1 0.5 0.9; %nan -%inf %inf], 0.5, [], [1 1 2; 1 1 2]), ..
  list([%f %t], 0.5, [-1 1], [-1 1]), ..
  list(int16([-300 -200 0 7]), [-200; 0], [], [1 1 2 3]), ..
  list(uint16([0 65535]), 65534, [], [1 2]), ..
  list(int8([-5 5]), 0, [], [1 2]), ..
  list(int32([-5 5]), 0, [], [1 2]));
for k = 1:size(cases)
    c = cases(k);
    if c(3) == [] then
        [q, index] = imquantize(c(1), c(2));
    else
        [q, index] = imquantize(c(1), c(2), c(3));
        assert_checkequal(c(3)(index), q);
    end
    assert_checkequal(typeof(q), "constant");
    assert_checkequal(q, c(4));
end
// the shape of a 3-D array is kept
a = matrix(1:12, 2, 3, 2);
[q, index] = imquantize(a, [4 8]);
assert_checkequal(size(q), [2 3 2]);
assert_checkequal(q(:)', [1 1 1 1 2 2 2 2 3 3 3 3]);
assert_checkequal(index, q);
assert_checkequal(imquantize([], 1), []);

assert_checkerror("imquantize(1)", "imquantize: Wrong number of input argument(s): 2 to 3 expected.");
assert_checkerror("imquantize(""a"", 1)", "imquantize: Wrong type for input argument #1: A real, boolean, int8, int16, int32, uint8 or uint16 array expected.");
assert_checkerror("imquantize(uint32(1), 1)", "imquantize: Wrong type for input argument #1: A real, boolean, int8, int16, int32, uint8 or uint16 array expected.");
assert_checkerror("imquantize(1, [])", "imquantize: Wrong type for input argument #2: A real vector of levels expected.");
assert_checkerror("imquantize(1, [2 1])", "imquantize: Wrong value for input argument #2: Increasing levels expected.");
assert_checkerror("imquantize(1, [1 1])", "imquantize: Wrong value for input argument #2: Increasing levels expected.");
assert_checkerror("imquantize(1, [1 2], ""a"")", "imquantize: Wrong type for input argument #3: A real vector of values expected.");
assert_checkerror("imquantize(1, [1 2], [1 2])", "imquantize: Wrong size for input argument #3: 3 values (one more than the levels) expected.");
