// =============================================================================
// imcomplement: each class reflected in its range, shapes kept, and the errors.
// =============================================================================
// <-- CLI SHELL MODE -->
// <-- NO CHECK REF -->

// hand-checked: [image, expected]
cases = list( ..
  list(uint8([0 100 255]), uint8([255 155 0])), ..
  list(uint16([0 1 65535]), uint16([65535 65534 0])), ..
  list(int16([-32768 -1 0 5 32767]), int16([32767 0 -1 -6 -32768])), ..
  list([0 0.25 1 -0.5 1.5], [1 0.75 0 1.5 -0.5]), ..
  list([%t %f; %f %f], [%f %t; %t %t]), ..
  list(uint8(ones(2, 2, 3) * 9), uint8(ones(2, 2, 3) * 246)), ..
  list(uint8([]), []));
for k = 1:size(cases)
    c = cases(k);
    r = imcomplement(c(1));
    assert_checkequal(r, c(2));
end
// twice is the image again
A = uint16(grand(4, 5, "uin", 0, 65535));
assert_checkequal(imcomplement(imcomplement(A)), A);

assert_checkerror("imcomplement()", "imcomplement: Wrong number of input argument(s): 1 expected.");
assert_checkerror("imcomplement(int32(1))", "imcomplement: Wrong type for input argument #1: A uint8, uint16, int16, double or boolean image expected.");
