// =============================================================================
// imabsdiff: MATLAB's absolute differences: class of the first operand, saturation, rounding for a scalar.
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
cases($ + 1) = list(uint8([0 255 10]), uint8([255 0 12]), uint8([255 255 2]));
// Octave's image package: imabsdiff(int8([-128 127 -3]), int8([127 -128 4]))
cases($ + 1) = list(int8([-128 127 -3]), int8([127 -128 4]), int8([127 127 7]));
cases($ + 1) = list(int16([-5 3]), int16([5 -3]), int16([10 6]));
cases($ + 1) = list(uint16([1 65535]), uint16([65535 1]), uint16([65534 65534]));
cases($ + 1) = list(int32([-2147483648 5]), int32([2147483647 5]), int32([2147483647 0]));
cases($ + 1) = list(uint32([1 4294967295]), uint32([4294967295 0]), uint32([4294967294 4294967295]));
cases($ + 1) = list([0.25 -1], [0.5 1], [0.25 2]);
cases($ + 1) = list([%t %f], [%f %f], [1 0]);
// a scalar second operand (MATLAB takes only arrays): rounded like the others
cases($ + 1) = list(uint8([3 10]), 2.5, uint8([1 8]));
cases($ + 1) = list(uint8([3 10]), uint8(5), uint8([2 5]));
cases($ + 1) = list(3, 5, 2);
check_cases(imabsdiff, cases);
c = uint8(cat(3, [1 2], [30 40], [250 6]));
assert_checkequal(imabsdiff(c, c), uint8(zeros(1, 2, 3)));

// ---- errors, common to the five functions
a = uint8([1 2; 3 4]);
assert_checkerror("imabsdiff(a)", "imabsdiff: Wrong number of input argument(s): 2 expected.");
assert_checkerror("imabsdiff(a, uint8([1 2 3]))", "imabsdiff: Wrong size for input argument #2: An array of the size of argument #1 or a scalar expected.");
assert_checkerror("imabsdiff(a, [1 2; 3 4])", "imabsdiff: Wrong type for input argument #2: A uint8 array or a numeric scalar expected.");
assert_checkerror("imabsdiff(a, int16(a))", "imabsdiff: Wrong type for input argument #2: A uint8 array or a numeric scalar expected.");
assert_checkerror("imabsdiff(""ab"", 1)", "imabsdiff: Wrong type for input argument #1: A real, boolean or 8-, 16- or 32-bit integer array expected.");
assert_checkerror("imabsdiff(int64([1 2]), 1)", "imabsdiff: Wrong type for input argument #1: A real, boolean or 8-, 16- or 32-bit integer array expected.");
assert_checkerror("imabsdiff(a, ""b"")", "imabsdiff: Wrong type for input argument #2: An array of the size and class of argument #1 or a numeric scalar expected.");
assert_checkerror("imabsdiff(a, 1 + %i)", "imabsdiff: Wrong type for input argument #2: An array of the size and class of argument #1 or a numeric scalar expected.");
// the inputs are untouched
b = a; r = imabsdiff(a, uint8([5 6; 7 8])); assert_checkequal(a, b);
