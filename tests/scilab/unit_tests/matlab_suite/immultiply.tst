// =============================================================================
// immultiply: MATLAB's products: class of the first operand, rounding halves away from zero, saturation, logical masks.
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
// halves away from zero; Octave's image package gives the same (the
// primitive int_immultiply rounds to even: 0 2 2 128)
cases($ + 1) = list(uint8([1 3 5 255]), 0.5, uint8([1 2 3 128]));
cases($ + 1) = list(uint8([20 16]), uint8([20 2]), uint8([255 32]));
// Octave's image package: immultiply(int16([-200 300 7]), int16([200 -200 -3]))
cases($ + 1) = list(int16([-200 300 7]), int16([200 -200 -3]), int16([-32768 -32768 -21]));
cases($ + 1) = list(uint16([300 2]), uint16([300 3]), uint16([65535 6]));
cases($ + 1) = list(int8([-3 3]), 0.5, int8([-2 2]));
cases($ + 1) = list(int32([65536 -3]), int32([65536 3]), int32([2147483647 -9]));
cases($ + 1) = list(uint8([4 100]), -1, uint8([0 0]));
cases($ + 1) = list(uint8([4 100]), int16(3), uint8([12 255]));
cases($ + 1) = list([0.5 -2], [0.5 4], [0.25 -8]);
// a logical mask keeps the other operand where true, in its class
cases($ + 1) = list([%t %f], uint8([7 9]), uint8([7 0]));
cases($ + 1) = list(uint8([7 9]), [%f %t], uint8([0 9]));
cases($ + 1) = list([%t %f %t], [0.5 2 -1], [0.5 0 -1]);
cases($ + 1) = list(int16([-5 6]), [%t %f], int16([-5 0]));
cases($ + 1) = list([%t %f %t], [%t %t %f], [%t %f %f]);
cases($ + 1) = list(%t, %t, %t);
cases($ + 1) = list([%t %f], 3, [3 0]);
check_cases(immultiply, cases);
c = uint8(cat(3, [1 2], [30 40], [250 6]));
assert_checkequal(immultiply(c, 2), uint8(cat(3, [2 4], [60 80], [255 12])));

// ---- errors, common to the five functions
a = uint8([1 2; 3 4]);
assert_checkerror("immultiply(a)", "immultiply: Wrong number of input argument(s): 2 expected.");
assert_checkerror("immultiply(a, uint8([1 2 3]))", "immultiply: Wrong size for input argument #2: An array of the size of argument #1 or a scalar expected.");
assert_checkerror("immultiply(a, [1 2; 3 4])", "immultiply: Wrong type for input argument #2: A uint8 array or a numeric scalar expected.");
assert_checkerror("immultiply(a, int16(a))", "immultiply: Wrong type for input argument #2: A uint8 array or a numeric scalar expected.");
assert_checkerror("immultiply(""ab"", 1)", "immultiply: Wrong type for input argument #1: A real, boolean or 8-, 16- or 32-bit integer array expected.");
assert_checkerror("immultiply(int64([1 2]), 1)", "immultiply: Wrong type for input argument #1: A real, boolean or 8-, 16- or 32-bit integer array expected.");
assert_checkerror("immultiply(a, ""b"")", "immultiply: Wrong type for input argument #2: An array of the size and class of argument #1 or a numeric scalar expected.");
assert_checkerror("immultiply(a, 1 + %i)", "immultiply: Wrong type for input argument #2: An array of the size and class of argument #1 or a numeric scalar expected.");
// the inputs are untouched
b = a; r = immultiply(a, uint8([5 6; 7 8])); assert_checkequal(a, b);
