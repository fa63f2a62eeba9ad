// =============================================================================
// imadd: MATLAB's sums: class of the first operand, rounding halves away from zero, saturation, scalars of any class.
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
cases($ + 1) = list(uint8([250 5 100]), 10, uint8([255 15 110]));
// halves away from zero (OpenCV's rounding to even would give 2 2 4)
cases($ + 1) = list(uint8([1 2 3]), 0.5, uint8([2 3 4]));
// Octave's image package: imadd(uint8([1 2 3 250]), 5.5)
cases($ + 1) = list(uint8([1 2 3 250]), 5.5, uint8([7 8 9 255]));
cases($ + 1) = list(int8([-100 100 -5]), -30, int8([-128 70 -35]));
cases($ + 1) = list(int8(-5), -0.5, int8(-6));
cases($ + 1) = list(uint8([1 250]), -2, uint8([0 248]));
cases($ + 1) = list(uint16([65000 1]), uint16([1000 1]), uint16([65535 2]));
cases($ + 1) = list(int16([-32768 100]), int16([-1 -200]), int16([-32768 -100]));
cases($ + 1) = list(int32([2147483647 -5]), 10, int32([2147483647 5]));
cases($ + 1) = list(uint32([4294967295 0]), 1, uint32([4294967295 1]));
// a scalar of any class, applied by value
cases($ + 1) = list(uint8([10 1]), int16(-3), uint8([7 0]));
cases($ + 1) = list(uint8([10 1]), uint8(5), uint8([15 6]));
cases($ + 1) = list(int16([1 2]), int64(40000), int16([32767 32767]));
// double: plain sums, nothing clipped
cases($ + 1) = list([0.5 1], 0.75, [1.25 1.75]);
cases($ + 1) = list([0.5 -1], [0.25 3], [0.75 2]);
// logical: computed in double
cases($ + 1) = list([%t %f], 1, [2 1]);
cases($ + 1) = list([%t %f], [%t %t], [2 1]);
cases($ + 1) = list([%t %f], [0.5 0.5], [1.5 0.5]);
cases($ + 1) = list(uint8(7), uint8(250), uint8(255));
cases($ + 1) = list([], 3, []);
check_cases(imadd, cases);
// every plane of a colour image alike
c = uint8(cat(3, [1 2], [3 4], [250 6]));
assert_checkequal(imadd(c, 10), uint8(cat(3, [11 12], [13 14], [255 16])));
assert_checkequal(imadd(c, c), uint8(cat(3, [2 4], [6 8], [255 12])));

// ---- errors, common to the five functions
a = uint8([1 2; 3 4]);
assert_checkerror("imadd(a)", "imadd: Wrong number of input argument(s): 2 expected.");
assert_checkerror("imadd(a, uint8([1 2 3]))", "imadd: Wrong size for input argument #2: An array of the size of argument #1 or a scalar expected.");
assert_checkerror("imadd(a, [1 2; 3 4])", "imadd: Wrong type for input argument #2: A uint8 array or a numeric scalar expected.");
assert_checkerror("imadd(a, int16(a))", "imadd: Wrong type for input argument #2: A uint8 array or a numeric scalar expected.");
assert_checkerror("imadd(""ab"", 1)", "imadd: Wrong type for input argument #1: A real, boolean or 8-, 16- or 32-bit integer array expected.");
assert_checkerror("imadd(int64([1 2]), 1)", "imadd: Wrong type for input argument #1: A real, boolean or 8-, 16- or 32-bit integer array expected.");
assert_checkerror("imadd(a, ""b"")", "imadd: Wrong type for input argument #2: An array of the size and class of argument #1 or a numeric scalar expected.");
assert_checkerror("imadd(a, 1 + %i)", "imadd: Wrong type for input argument #2: An array of the size and class of argument #1 or a numeric scalar expected.");
// the inputs are untouched
b = a; r = imadd(a, uint8([5 6; 7 8])); assert_checkequal(a, b);

// ---- scalars at the extremes: infinite and NaN (NaN gives 0, as MATLAB's conversion)
assert_checkequal(imadd(uint8([0 7]), %inf), uint8([255 255]));
assert_checkequal(imadd(uint8([0 7]), -%inf), uint8([0 0]));
assert_checkequal(imadd(uint8([0 7]), %nan), uint8([0 0]));
assert_checkequal(imadd(uint16([0 7]), 1e12), uint16([65535 65535]));
assert_checkequal(imadd(int8([0 7]), %nan), int8([0 0]));
assert_checkequal(imadd(uint8([2 5]), -2.5), uint8([0 3]));
