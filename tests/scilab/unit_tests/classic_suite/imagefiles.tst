// =============================================================================
// Image files in Scilab 6: imread and int_imwrite on the sample portrait and on
// files made here, and their errors.
// =============================================================================
// <-- CLI SHELL MODE -->
// <-- NO CHECK REF -->

photo_file = talmo_getpath() + "/demos/data/astronaut.jpg";

// ---- imread: a colour file is an H x W x 3 uint8 array
im = imread(photo_file);
assert_checkequal(size(im), [320 352 3]);
assert_checkequal(typeof(im), "uint8");
assert_checkequal(inttype(im), 11);

// ---- int_imwrite then imread gives the same pixels (PNG is lossless)
g = TMPDIR + "/talmo_photo.png";
assert_checkequal(int_imwrite(im, g), 1);
assert_checkequal(imread(g), im);

// ---- the planes are red, green, blue: a pure red pixel stays red
red = uint8(zeros(2, 3, 3));
red(:, :, 1) = 255;
f = TMPDIR + "/talmo_red.bmp";
assert_checkequal(int_imwrite(red, f), 1);
back = imread(f);
assert_checkequal(back, red);

// ---- grey images: a uint8 matrix comes back as a matrix
grey = uint8([0 10 20; 30 40 50]);
f = TMPDIR + "/talmo_grey.png";
assert_checkequal(int_imwrite(grey, f), 1);
assert_checkequal(imread(f), grey);

// ---- what int_imwrite refuses: an error raised, nothing written
f = TMPDIR + "/talmo_double.png";
assert_checkerror("int_imwrite(double(im), f)", "int_imwrite: Only UINT8 image can be saved.");
assert_checkfalse(isfile(f));
assert_checkerror("int_imwrite(uint16(grey), f)", "int_imwrite: Only UINT8 image can be saved.");
four = uint8(zeros(2, 2, 4));
assert_checkerror("int_imwrite(four, f)", "int_imwrite: Only single-channel or 3-channel can be saved.");
assert_checkfalse(isfile(f));
assert_checkerror("int_imwrite(""text"", f)", "int_imwrite: Internal error: can not alloc memory.");

// ---- a name OpenCV will not write: 0, no error
assert_checkequal(int_imwrite(grey, TMPDIR + "/talmo_grey.unknownext"), 0);
assert_checkequal(int_imwrite(grey, TMPDIR + "/no/such/dir/x.png"), 0);

// ---- imread of a file that is not there: the name as passed
assert_checkerror("imread(""no_such_file.png"")", "imread: Can not open file no_such_file.png.");
ierr = execstr("imread(""no_such_file.png"")", "errcatch");
assert_checkequal(ierr, 999);

// ---- imread's palette, alpha and page forms, on files written here by python3
// (zlib for the PNGs; a TIFF of three grey pages laid out by hand; a GIF of one pixel)
maker = TMPDIR + "/talmo_make_files.py";
mputl([
"import struct, sys, zlib"
"d = sys.argv[1]"
"def chunk(t, b):"
"    return struct.pack("">I"", len(b)) + t + b + struct.pack("">I"", zlib.crc32(t + b))"
"def png(name, w, h, depth, ctype, rows, extra=b""""):"
"    raw = b"""".join(b""\0"" + bytes(r) for r in rows)"
"    head = struct.pack("">IIBBBBB"", w, h, depth, ctype, 0, 0, 0)"
"    data = b""\x89PNG\r\n\x1a\n"" + chunk(b""IHDR"", head) + extra"
"    open(d + name, ""wb"").write(data + chunk(b""IDAT"", zlib.compress(raw)) + chunk(b""IEND"", b""""))"
"pal = chunk(b""PLTE"", bytes([255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30, 200, 100, 50]))"
"idx = [[0, 1, 2, 3], [4, 0, 1, 2], [3, 4, 0, 1]]"
"png(""pal8.png"", 4, 3, 8, 3, idx, pal)"
"png(""pal8t.png"", 4, 3, 8, 3, idx, pal + chunk(b""tRNS"", bytes([0, 128])))"
"# 2-bit indices: four to a byte, and a palette of four at most"
"png(""pal2.png"", 5, 1, 2, 3, [[0x1b, 0x80]], chunk(b""PLTE"", bytes([255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30])))"
"png(""ga.png"", 2, 1, 8, 4, [[10, 200, 90, 30]])"
"png(""rgba.png"", 2, 1, 8, 6, [[1, 2, 3, 4, 5, 6, 7, 8]])"
"png(""rgba16.png"", 1, 1, 16, 6, [struct.pack("">HHHH"", 1000, 2000, 3000, 4000)])"
"open(d + ""one.gif"", ""wb"").write(bytes.fromhex(""474946383961010001008000000000"""
"    ""00ffffff2c00000000010001000002024401003b""))"
"out = bytearray(b""II*\0\0\0\0\0"")"
"link = 4"
"for p in (1, 2, 3):"
"    pix = bytes(10 * p + k for k in range(6))"
"    at = len(out)"
"    out += pix"
"    tags = [(256, 3, 3), (257, 3, 2), (258, 3, 8), (259, 3, 1), (262, 3, 1), (273, 4, at),"
"            (277, 3, 1), (278, 3, 2), (279, 4, 6)]"
"    struct.pack_into(""<I"", out, link, len(out))"
"    out += struct.pack(""<H"", len(tags))"
"    for t, ty, v in tags:"
"        out += struct.pack(""<HHI"", t, ty, 1) + struct.pack(""<HH"" if ty == 3 else ""<I"", *((v, 0) if ty == 3 else (v,)))"
"    link = len(out)"
"    out += bytes(4)"
"open(d + ""pages.tif"", ""wb"").write(out)"
], maker);
dir = TMPDIR + "/talmo_forms/";
mkdir(dir);
[out, status] = unix_g("/usr/bin/python3 """ + maker + """ """ + dir + """");
assert_checkequal(status, 0);

// ---- [im, map]: a palette PNG's indices (uint8, 0 the first entry) and palette in [0, 1]
map5 = [255 0 0; 0 255 0; 0 0 255; 10 20 30; 200 100 50] / 255;
idx = uint8([0 1 2 3; 4 0 1 2; 3 4 0 1]);
cases = list( ..
    list("pal8.png", idx, map5, []), ..
    list("pal8t.png", idx, map5, uint8([0 128 255 255; 255 0 128 255; 255 255 0 128])), ..
    list("pal2.png", uint8([0 1 2 3 2]), map5(1:4, :), []));
for k = 1:size(cases)
    c = cases(k);
    [a, m] = imread(dir + c(1));
    assert_checkequal(a, c(2));
    assert_checkequal(m, c(3));
    [a, m, al] = imread(dir + c(1));
    assert_checkequal(a, c(2));
    assert_checkequal(m, c(3));
    assert_checkequal(al, c(4));
end
// the colours are the map's rows at index + 1
[a, m] = imread(dir + "pal8.png");
rgb = imread(dir + "pal8.png");
assert_checkequal(double(rgb(:, :, 1)), 255 * matrix(m(double(a) + 1, 1), 3, 4));

// ---- one result keeps the decoder's image: colours, and alpha, red, green, blue planes
assert_checkequal(size(imread(dir + "pal8.png")), [3 4 3]);
assert_checkequal(size(imread(dir + "pal8t.png")), [3 4 4]);
four = imread(dir + "rgba.png");
assert_checkequal(four(:, :, 1), uint8([4 8]));
assert_checkequal(four(:, :, 2), uint8([1 5]));

// ---- [im, map, alpha]: the colour planes red, green, blue, map [], alpha of the image's class
rgb = uint8(zeros(1, 2, 3)); rgb(:, :, 1) = [1 5]; rgb(:, :, 2) = [2 6]; rgb(:, :, 3) = [3 7];
rgb16 = uint16(zeros(1, 1, 3)); rgb16(:) = [1000; 2000; 3000];
cases = list( ..
    list("rgba.png", rgb, uint8([4 8])), ..
    list("rgba16.png", rgb16, uint16(4000)), ..
    list("ga.png", uint8([10 90]), uint8([200 30])));
for k = 1:size(cases)
    c = cases(k);
    [a, m, al] = imread(dir + c(1));
    assert_checkequal(a, c(2));
    assert_checkequal(m, []);
    assert_checkequal(al, c(3));
    [a, m] = imread(dir + c(1));
    assert_checkequal(a, c(2));
end
[a, m, al] = imread(photo_file);
assert_checkequal(a, im);
assert_checkequal(m, []);
assert_checkequal(al, []);

// ---- imread(f, k): page k of a multi-page TIFF; page 1 is the file's first image
for k = 1:3
    assert_checkequal(imread(dir + "pages.tif", k), uint8(10 * k + [0 1 2; 3 4 5]));
    [a, m] = imread(dir + "pages.tif", k);
    assert_checkequal(a, uint8(10 * k + [0 1 2; 3 4 5]));
    assert_checkequal(m, []);
end
assert_checkequal(imread(dir + "pages.tif"), imread(dir + "pages.tif", 1));
assert_checkequal(imread(photo_file, 1), im);

// ---- pages that are not there, and GIF files
whole = "imread: Wrong value for input argument #2: A positive integer page number expected.";
errors = [
    "imread(dir + ""pages.tif"", 4)",    "imread: Wrong value for input argument #2: Page 4 asked, file " + dir + "pages.tif has 3 page(s)."
    "imread(photo_file, 2)",             "imread: Wrong value for input argument #2: Page 2 asked, file " + photo_file + " has 1 page(s)."
    "imread(dir + ""pages.tif"", 0)",    whole
    "imread(dir + ""pages.tif"", 2.5)",  whole
    "imread(dir + ""pages.tif"", %nan)", whole
    "imread(dir + ""pages.tif"", [1 2])", whole
    "[a, m] = imread(dir + ""one.gif"")", "imread: Can not read GIF file " + dir + "one.gif: OpenCV 4.6 has no GIF decoder."
    "[a, m, al] = imread(dir + ""one.gif"")", "imread: Can not read GIF file " + dir + "one.gif: OpenCV 4.6 has no GIF decoder."
    "a = imread(dir + ""one.gif"")",     "imread: Can not open file " + dir + "one.gif."
    "[a, m] = imread(""no_such_file.png"")", "imread: Can not open file no_such_file.png."
];
for k = 1:size(errors, 1)
    assert_checkerror(errors(k, 1), errors(k, 2));
    assert_checkequal(execstr(errors(k, 1), "errcatch"), 999);
end
// counts: the interpreter's own words
assert_checkequal(execstr("[a, b, c, d] = imread(photo_file)", "errcatch"), 78);
assert_checkequal(execstr("imread(photo_file, 1, 1)", "errcatch"), 77);
