// =============================================================================
// Indexed images and the byte encoding in Scilab 6: ind2rgb and mat2utfimg.
// =============================================================================
// <-- CLI SHELL MODE -->
// <-- NO CHECK REF -->

function t = talmo_printed(instruction)
    f = TMPDIR + "/talmo_printed.txt";
    deletefile(f);
    diary(f, "new");
    execstr(instruction, "errcatch");
    diary(f, "close");
    t = strcat(mgetl(f), ascii(10));
endfunction

// ---- ind2rgb: map rows by index, out-of-range indices take the nearest end
map = [0.1 0.2 0.3; 0.4 0.5 0.6; 0.7 0.8 0.9];
rgb = ind2rgb(int8([1 2; 3 1]), map);
assert_checkequal(size(rgb), [2 2 3]);
assert_checkequal(typeof(rgb), "constant");
assert_checkequal(rgb(:, :, 1), [0.1 0.4; 0.7 0.1]);
assert_checkequal(rgb(:, :, 3), [0.3 0.6; 0.9 0.3]);
assert_checkequal(ind2rgb(int16([0 -5 4]), map), matrix([0.1 0.1 0.7 0.2 0.2 0.8 0.3 0.3 0.9], [1 3 3]));
for kind = list(int8(2), uint8(2), int16(2), uint16(2), int32(2), uint32(2))
    assert_checkequal(ind2rgb(kind, map), matrix([0.4 0.5 0.6], [1 1 3]));
end

// ---- ind2rgb prints its refusals
assert_checkequal(talmo_printed("ind2rgb([1 2], map)"), "Argument 1 should be integer matrix and 2 should be Nx3 double matrix");
assert_checkequal(talmo_printed("ind2rgb(uint8(1), [1 2 3 4])"), "colormap should be Nx3 matrix!");
assert_checkequal(talmo_printed("ind2rgb(uint8(1), [1 2 %i])"), "colormap should be real matrix!");

// ---- mat2utfimg: modified UTF-8, pixel by pixel, planes in order
assert_checkequal(mat2utfimg(uint8(65)), uint8(65));
assert_checkequal(mat2utfimg(uint8(0)), uint8([192 128]));
assert_checkequal(mat2utfimg(uint8(200)), uint8([195 136]));
im = uint8(zeros(1, 2, 3));
im(1, 1, :) = uint8([10 0 200]);
im(1, 2, :) = uint8([65 128 127]);
assert_checkequal(mat2utfimg(im), uint8([10 192 128 195 136 65 194 128 127]));
// No image: the real 0, after the bridge's line
assert_checkequal(mat2utfimg("text"), 0);
