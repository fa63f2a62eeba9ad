// =============================================================================
// imdivide: MATLAB's quotients: class of the first operand, rounding halves away from zero, saturation, division by zero.
// =============================================================================
// <-- CLI SHELL MODE -->
// <-- NO CHECK REF -->

// Cases: list(x, y, expected); the expected value carries the class.
function check_cases(f, cases)
    for k = 1:size(cases)
        c = cases(k);
        r = f(c(1), c(2));
        if typeof(r) <> typeof(c(3)) | or(size(r) <> size(c(3))) | or(r <> c(3)) then
            error(msprintf("case %d: got %s, expected %s", k, sci2exp(r), sci2exp(c(3))));
        end
    end
endfunction

cases = list();
// Octave's image package: imdivide(uint8([5 7 1 5 0]), uint8([2 2 3 0 0]))
cases($ + 1) = list(uint8([5 7 1 5 0]), uint8([2 2 3 0 0]), uint8([3 4 0 255 0]));
// Octave's image package: imdivide(int8([-5 5 -7]), int8([2 0 0]))
cases($ + 1) = list(int8([-5 5 -7]), int8([2 0 0]), int8([-3 127 -128]));
cases($ + 1) = list(uint8([1 3 5 255]), 2, uint8([1 2 3 128]));
cases($ + 1) = list(uint8([10 200]), 0.5, uint8([20 255]));
cases($ + 1) = list(uint8([10 0]), 0, uint8([255 0]));
cases($ + 1) = list(uint8([10 20]), -2, uint8([0 0]));
// Octave's image package: imdivide(uint16([65535 3]), uint16([2 2]))
cases($ + 1) = list(uint16([65535 3]), uint16([2 2]), uint16([32768 2]));
cases($ + 1) = list(int16([-7 7 0]), int16([2 -2 0]), int16([-4 -4 0]));
cases($ + 1) = list(int32([7 -7]), 2, int32([4 -4]));
cases($ + 1) = list(uint32([7 5]), uint32([2 0]), uint32([4 4294967295]));
cases($ + 1) = list(uint8([9 12]), uint8(4), uint8([2 3]));
cases($ + 1) = list([1 -3], 4, [0.25 -0.75]);
cases($ + 1) = list([1 -1 0], 0, [%inf -%inf %nan]);
cases($ + 1) = list([%t %f], 2, [0.5 0]);
for k = 1:size(cases)
    c = cases(k);
    r = imdivide(c(1), c(2));
    assert_checkequal(typeof(r), typeof(c(3)));
    // NaN compares unequal to itself: compare where not NaN
    if typeof(r) == "constant" then
        assert_checkequal(isnan(r), isnan(c(3)));
        assert_checkequal(r(~isnan(r)), c(3)(~isnan(c(3))));
    else
        assert_checkequal(r, c(3));
    end
end
c = uint8(cat(3, [1 2], [30 40], [250 6]));
assert_checkequal(imdivide(c, 4), uint8(cat(3, [0 1], [8 10], [63 2])));

// ---- errors, common to the five functions
a = uint8([1 2; 3 4]);
assert_checkerror("imdivide(a)", "imdivide: Wrong number of input argument(s): 2 expected.");
assert_checkerror("imdivide(a, uint8([1 2 3]))", "imdivide: Wrong size for input argument #2: An array of the size of argument #1 or a scalar expected.");
assert_checkerror("imdivide(a, [1 2; 3 4])", "imdivide: Wrong type for input argument #2: A uint8 array or a numeric scalar expected.");
assert_checkerror("imdivide(a, int16(a))", "imdivide: Wrong type for input argument #2: A uint8 array or a numeric scalar expected.");
assert_checkerror("imdivide(""ab"", 1)", "imdivide: Wrong type for input argument #1: A real, boolean or 8-, 16- or 32-bit integer array expected.");
assert_checkerror("imdivide(int64([1 2]), 1)", "imdivide: Wrong type for input argument #1: A real, boolean or 8-, 16- or 32-bit integer array expected.");
assert_checkerror("imdivide(a, ""b"")", "imdivide: Wrong type for input argument #2: An array of the size and class of argument #1 or a numeric scalar expected.");
assert_checkerror("imdivide(a, 1 + %i)", "imdivide: Wrong type for input argument #2: An array of the size and class of argument #1 or a numeric scalar expected.");
// the inputs are untouched
b = a; r = imdivide(a, uint8([5 6; 7 8])); assert_checkequal(a, b);

// ---- every quotient of two bytes against the reference rule: the exact
// quotient rounded halves away from zero, saturated, x/0 saturated
[xs, ys] = meshgrid(0:255, 0:255);
q = double(imdivide(uint8(xs), uint8(ys)));
ref = min(255, floor(xs ./ max(ys, 1) + 0.5));
ref(ys == 0 & xs > 0) = 255;
ref(ys == 0 & xs == 0) = 0;
assert_checkequal(q, ref);
[xs, ys] = meshgrid(-128:127, -128:127);
q = double(imdivide(int8(xs), int8(ys)));
r = xs ./ ys;
ref = sign(r) .* floor(abs(r) + 0.5);
ref(ys == 0) = 127 * sign(xs(ys == 0));
ref(ys == 0 & xs < 0) = -128;
ref = max(-128, min(127, ref));
assert_checkequal(q, ref);
