// =============================================================================
// Kernel filtering: imfilter(image, kernel) and filter2(kernel, image).
// =============================================================================
// <-- CLI SHELL MODE -->
// <-- NO CHECK REF -->

A = [1 2 4; 8 16 32; 0 1 0];

// ---- the kernel as given (not flipped), centred, border replicated
assert_checkequal(filter2([1 2 3], A), [9 17 22; 72 136 176; 3 2 1]);
assert_checkequal(imfilter(uint8(A), [1; 2; 3]), uint8([27 54 108; 17 37 68; 8 21 32]));
assert_checkequal(imfilter(A, int32([1 2 3])), [9 17 22; 72 136 176; 3 2 1]);

// ---- imfilter keeps the image's type and saturates; filter2 gives reals
assert_checkequal(imfilter(uint8(200 * ones(2, 2)), 2), uint8(255 * ones(2, 2)));
assert_checkequal(filter2(2, uint8(200 * ones(2, 2))), 400 * ones(2, 2));
// a double image goes through single precision
assert_checkequal(imfilter(0.1, 1) == 0.1, %f);
assert_checkalmostequal(imfilter(0.1, 1), 0.1, 1e-7);

// ---- a colour image, all planes at once
c = uint8(cat(3, [10 20], [30 40], [50 200]));
assert_checkequal(imfilter(c, 2), uint8(cat(3, [20 40], [60 80], [100 255])));

// ---- refusals
assert_checkerror("imfilter(uint8(A), ones(3, 3, 3))", "imfilter: The kernel must be 2D matrix.");
assert_checkerror("filter2(c, A)", "filter2: The kernel must be 2D matrix.");
