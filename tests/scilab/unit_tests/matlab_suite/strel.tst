// =============================================================================
// strel: every shape's neighbourhood (hand-checked), the value's fields and
// copies, its use by the morphology functions, and the errors.
// =============================================================================
// <-- CLI SHELL MODE -->
// <-- NO CHECK REF -->

t = %t; f = %f;
// [arguments, expected Neighborhood].  A line runs from -p to p, p =
// round((len - 1) / 2 [cos, -sin]): for 7 at 30 degrees, 3 sin(30) is just
// below 1.5 in binary, so p = [3, -1] and the line is 3 x 7.
cases = list( ..
  list(list("disk", 0), t), ..
  list(list("disk", 1), [f t f; t t t; f t f]), ..
  list(list("disk", 2), [f f t f f; f t t t f; t t t t t; f t t t f; f f t f f]), ..
  list(list("disk", 3), [f f f t f f f; f t t t t t f; f t t t t t f; t t t t t t t; f t t t t t f; f t t t t t f; f f f t f f f]), ..
  list(list("disk", 3, 0), [f f f t f f f; f t t t t t f; f t t t t t f; t t t t t t t; f t t t t t f; f t t t t t f; f f f t f f f]), ..
  list(list("square", 3), ones(3, 3) == 1), ..
  list(list("rectangle", [2 3]), ones(2, 3) == 1), ..
  list(list("diamond", 2), [f f t f f; f t t t f; t t t t t; f t t t f; f f t f f]), ..
  list(list("diamond", 0), t), ..
  list(list("line", 3, 0), [t t t]), ..
  list(list("line", 3, 90), [t; t; t]), ..
  list(list("line", 5, 45), [f f t; f t f; t f f]), ..
  list(list("line", 7, 30), [f f f f f t t; f f t t t f f; t t f f f f f]), ..
  list(list("octagon", 0), t), ..
  list(list("octagon", 3), [f f t t t f f; f t t t t t f; t t t t t t t; t t t t t t t; t t t t t t t; f t t t t t f; f f t t t f f]), ..
  list(list("arbitrary", [1 0; 0 1]), [t f; f t]), ..
  list(list([1 0 2]), [t f t]), ..
  list(list(uint8([0 2])), [f t]), ..
  list(list([t f t]'), [t f t]'));
for k = 1:size(cases)
    c = cases(k);
    se = strel(c(1)(:));
    assert_checkequal(typeof(se), "strel");
    assert_checkequal(se.Neighborhood, c(2));
    assert_checkequal(se.Dimensionality, 2);
end
// names in any case; the default n of a disk (4) gives the exact disk here
assert_checkequal(strel("DISK", 5).Neighborhood, strel("disk", 5, 0).Neighborhood);
assert_checkequal(strel("Disk", 5, 8).Neighborhood, strel("disk", 5, 0).Neighborhood);
// octagon 6: |x|, |y| <= 6 and |x| + |y| <= 8
[X, Y] = meshgrid(-6:6, -6:6);
assert_checkequal(strel("octagon", 6).Neighborhood, abs(X) + abs(Y) <= 8);
// a large diamond (worked as a sequence of crosses) is the whole diamond
[X, Y] = meshgrid(-9:9, -9:9);
assert_checkequal(strel("diamond", 9).Neighborhood, abs(X) + abs(Y) <= 9);
assert_checkequal(strel("square", 0).Neighborhood, []);
assert_checkequal(strel("square", 2).Shape, "square");
// a copy is the same element
se = strel("line", 5, 0); s2 = se;
assert_checkequal(s2.Neighborhood, [t t t t t]);
// a strel and its neighbourhood give the same result
A = zeros(9, 9); A(5, 5) = 1; A(2, 8) = 1;
for s = list(strel("diamond", 3), strel("octagon", 3), strel("line", 7, 30), strel("disk", 2))
    assert_checkequal(imdilate(A, s), imdilate(A, s.Neighborhood));
end

assert_checkerror("strel()", "strel: Wrong number of input argument(s): 1 to 3 expected.");
assert_checkerror("strel(""ball"", 3)", "strel: Wrong value for input argument #1: ""arbitrary"", ""disk"", ""square"", ""rectangle"", ""diamond"", ""line"" or ""octagon"" expected.");
assert_checkerror("strel(""disk"")", "strel: Wrong number of input argument(s): ""disk"" takes 1 to 2 parameters.");
assert_checkerror("strel(""disk"", 1.5)", "strel: Wrong value for input argument #2: A radius, an integer from 0 to 4096 expected.");
assert_checkerror("strel(""disk"", 3, 5)", "strel: Wrong value for input argument #3: 0, 4, 6 or 8 expected.");
assert_checkerror("strel(""square"", -1)", "strel: Wrong value for input argument #2: A width, an integer from 0 to 4096 expected.");
assert_checkerror("strel(""rectangle"", 3)", "strel: Wrong value for input argument #2: [m n], integers from 0 to 4096, expected.");
assert_checkerror("strel(""octagon"", 4)", "strel: Wrong value for input argument #2: A radius, a multiple of 3 from 0 to 4095 expected.");
assert_checkerror("strel(""line"", 0, 0)", "strel: Wrong value for input argument #2: A length in (0, 8192] expected.");
assert_checkerror("strel(""line"", 3, %nan)", "strel: Wrong value for input argument #3: A finite angle in degrees expected.");
assert_checkerror("strel(""line"", 3)", "strel: Wrong number of input argument(s): ""line"" takes 2 to 2 parameters.");
assert_checkerror("strel(ones(2, 2, 2))", "strel: Wrong size for input argument #1: A 2-D neighbourhood expected.");
assert_checkerror("strel([1 1], 2)", "strel: Wrong number of input argument(s): 1 expected.");
assert_checkerror("strel(int16(1))", "strel: Wrong type for input argument #1: A strel or a neighbourhood (a real or boolean matrix) expected.");
assert_checkerror("se.Radius", "strel: No field named ""Radius""; its fields are Neighborhood, Dimensionality, Shape.");
