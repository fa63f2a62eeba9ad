// =============================================================================
// imsubtract: MATLAB's differences: class of the first operand, rounding halves away from zero, saturation.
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
cases($ + 1) = list(uint8([5 200]), 10, uint8([0 190]));
cases($ + 1) = list(uint8([5 6]), 2.5, uint8([3 4]));
// Octave's image package: imsubtract(int8([-5 100 -120]), 10.5)
cases($ + 1) = list(int8([-5 100 -120]), 10.5, int8([-16 90 -128]));
cases($ + 1) = list(int8([-100 100]), int8([100 -100]), int8([-128 127]));
cases($ + 1) = list(uint8([3 200]), uint8([9 100]), uint8([0 100]));
cases($ + 1) = list(int16([-32760 0]), 10, int16([-32768 -10]));
cases($ + 1) = list(uint16([5 65535]), uint16([6 1]), uint16([0 65534]));
cases($ + 1) = list(uint32([5 4000000000]), 6, uint32([0 3999999994]));
cases($ + 1) = list(int32([-2147483647 0]), 5, int32([-2147483648 -5]));
cases($ + 1) = list(uint8([10 20]), int8(-5), uint8([15 25]));
cases($ + 1) = list([0.25 1], 0.5, [-0.25 0.5]);
cases($ + 1) = list([%t %f], [%f %t], [1 -1]);
cases($ + 1) = list([%t %f], 2, [-1 -2]);
check_cases(imsubtract, cases);
c = uint8(cat(3, [1 2], [30 40], [250 6]));
assert_checkequal(imsubtract(c, 5), uint8(cat(3, [0 0], [25 35], [245 1])));

// ---- errors, common to the five functions
a = uint8([1 2; 3 4]);
assert_checkerror("imsubtract(a)", "imsubtract: Wrong number of input argument(s): 2 expected.");
assert_checkerror("imsubtract(a, uint8([1 2 3]))", "imsubtract: Wrong size for input argument #2: An array of the size of argument #1 or a scalar expected.");
assert_checkerror("imsubtract(a, [1 2; 3 4])", "imsubtract: Wrong type for input argument #2: A uint8 array or a numeric scalar expected.");
assert_checkerror("imsubtract(a, int16(a))", "imsubtract: Wrong type for input argument #2: A uint8 array or a numeric scalar expected.");
assert_checkerror("imsubtract(""ab"", 1)", "imsubtract: Wrong type for input argument #1: A real, boolean or 8-, 16- or 32-bit integer array expected.");
assert_checkerror("imsubtract(int64([1 2]), 1)", "imsubtract: Wrong type for input argument #1: A real, boolean or 8-, 16- or 32-bit integer array expected.");
assert_checkerror("imsubtract(a, ""b"")", "imsubtract: Wrong type for input argument #2: An array of the size and class of argument #1 or a numeric scalar expected.");
assert_checkerror("imsubtract(a, 1 + %i)", "imsubtract: Wrong type for input argument #2: An array of the size and class of argument #1 or a numeric scalar expected.");
// the inputs are untouched
b = a; r = imsubtract(a, uint8([5 6; 7 8])); assert_checkequal(a, b);

// ---- halves away from zero around 0, and the extremes
assert_checkequal(imsubtract(uint8([2 3 5]), 2.5), uint8([0 1 3]));
assert_checkequal(imsubtract(uint8([2 3 5]), -2.5), uint8([5 6 8]));
assert_checkequal(imsubtract(uint16([2 3]), %inf), uint16([0 0]));
assert_checkequal(imsubtract(uint8([2 3]), %nan), uint8([0 0]));
