// =============================================================================
// imwrite: every accepted class and channel count written to real files and
// read back, formats by extension or by name, the JPEG quality, the indexed
// form, and each error (unknown format, missing folder, codec refusal, ...).
// =============================================================================
// <-- CLI SHELL MODE -->
// <-- NO CHECK REF -->

d = TMPDIR + "/imwrite_tst";
mkdir(d);
im = uint8(matrix(1:3:72, 2, 4, 3));

// ---- (image, file, what imread gives back, bit depth imfinfo reports).
// Doubles are x 255, clipped, rounded halves away from zero (2.5 -> 3, 127.5
// -> 128); a format of 8 bits takes uint16 scaled as im2uint8 does.
grey8 = uint8([0 7 128; 255 3 64]);
cases = list(..
    list(grey8, "g.png", grey8, 8), ..
    list(im, "rgb.png", im, 8), ..
    list(im, "rgb.tif", im, 8), ..
    list(im, "rgb.bmp", im, 8), ..
    list(grey8, "g.pgm", grey8, 8), ..
    list(im, "rgb.ppm", im, 8), ..
    list([%t %f %t; %f %f %t], "l.png", uint8([255 0 255; 0 0 255]), 8), ..
    list([0 0.5 2.5/255 1.2 -1 %nan], "d.png", uint8([0 128 3 255 0 0]), 8), ..
    list(uint16([0 1000; 65535 2]), "s.png", uint16([0 1000; 65535 2]), 16), ..
    list(uint16([0 1000; 65535 2]), "s.tif", uint16([0 1000; 65535 2]), 16), ..
    list(uint16([0 1000; 65535 2]), "s.bmp", uint8([0 4; 255 0]), 8));
for k = 1:size(cases)
    c = cases(k);
    f = d + "/" + c(2);
    imwrite(c(1), f);
    back = imread(f);
    assert_checkequal(back, c(3));
    info = imfinfo(f);
    assert_checkequal(info.BitDepth, c(4));
end

// ---- RGBA: the primitive imread gives the planes as A, R, G, B
rgba = cat(3, im, uint8([10 20 30 40; 50 60 70 80]));
imwrite(rgba, d + "/rgba.png");
back = imread(d + "/rgba.png");
assert_checkequal(back(:, :, [2 3 4 1]), rgba);
// double RGBA as well
imwrite(double(rgba) / 255, d + "/rgbad.png");
back = imread(d + "/rgbad.png");
assert_checkequal(back(:, :, [2 3 4 1]), rgba);

// ---- the format by name, whatever the extension
imwrite(im, d + "/named", "png");
assert_checkequal(imread(d + "/named"), im);
imwrite(im, d + "/named.dat", "PNG");
assert_checkequal(imfinfo(d + "/named.dat").Width, 4);

// ---- JPEG: MATLAB's default quality is 75; higher quality, bigger file
[cc, rr] = meshgrid(1:64, 1:64);
photo = uint8(cat(3, 2 * rr + 50 * sin(cc / 5), 3 * cc, 100 + 60 * cos(rr / 7)) + grand(64, 64, 3, "uin", 0, 20));
imwrite(photo, d + "/q.jpg");
imwrite(photo, d + "/q75.jpg", "Quality", 75);
imwrite(photo, d + "/q95.jpg", "quality", 95);
imwrite(photo, d + "/q5.jpg", "jpg", "Quality", 5);
function b = bytes(f)
    fd = mopen(f, "rb");
    b = mget(fileinfo(f)(1), "uc", fd);
    mclose(fd);
endfunction
assert_checkequal(bytes(d + "/q.jpg"), bytes(d + "/q75.jpg"));
assert_checktrue(fileinfo(d + "/q95.jpg")(1) > fileinfo(d + "/q75.jpg")(1));
assert_checktrue(fileinfo(d + "/q75.jpg")(1) > fileinfo(d + "/q5.jpg")(1));
back = imread(d + "/q95.jpg");
assert_checktrue(mean(abs(double(back) - double(photo))) < 8);

// ---- indexed: the map's colours, as a true-colour file
X = uint8([0 1; 2 0]);
map = [1 0 0; 0 1 0; 0 0 1];
imwrite(X, map, d + "/ind.png");
back = imread(d + "/ind.png");
assert_checkequal(back, uint8(cat(3, [255 0; 0 255], [0 255; 0 0], [0 0; 255 0])));
imwrite(double(X) + 1, map, d + "/ind2.png");
assert_checkequal(imread(d + "/ind2.png"), back);

// ---- errors; a refused call writes nothing
errors = [
    "imwrite(im, d + ""/a.xyz"")"                  "imwrite: Unknown image format ""xyz"": png, jpg, tif, bmp, webp, jp2, pgm, ppm, pbm, pnm or ras expected."
    "imwrite(im, d + ""/a"", ""gif"")"             "imwrite: Unknown image format ""gif"": png, jpg, tif, bmp, webp, jp2, pgm, ppm, pbm, pnm or ras expected."
    "imwrite(im, d + ""/noext"")"                  "imwrite: Can not tell the format of " + d + "/noext: a file extension or a format (png, jpg, tif, bmp, webp, jp2, pgm, ppm, pbm, pnm or ras) expected."
    "imwrite(im, d + ""/missing/a.png"")"          "imwrite: Can not write " + d + "/missing/a.png: the folder " + d + "/missing does not exist."
    "imwrite(im, d + ""/rgb.png/a.png"")"          "imwrite: Can not write " + d + "/rgb.png/a.png: the folder " + d + "/rgb.png does not exist."
    "imwrite(uint8(zeros(1, 70000)), d + ""/w.jpg"")" "imwrite: The jpg encoder refused the image: Raw image encoder error: Maximum supported image dimension is 65500 pixels."
    "imwrite(grey8, d + ""/w.ppm"")"               "imwrite: The ppm encoder refused the image: Portable bitmap(.ppm) expects BGR image."
    "imwrite(rgba, d + ""/w.jpg"")"                "imwrite: The jpg format holds no alpha plane: a grey or RGB image, or png, tif or webp, expected."
    "imwrite(int16(grey8), d + ""/w.png"")"        "imwrite: Wrong type for input argument #1: A uint8, uint16, double or boolean image expected."
    "imwrite(int8(grey8), d + ""/w.png"")"         "imwrite: Wrong type for input argument #1: A uint8, uint16, double or boolean image expected."
    "imwrite(uint8(ones(2, 2, 2)), d + ""/w.png"")" "imwrite: Wrong size for input argument #1: A grey (H x W), RGB (H x W x 3) or RGBA (H x W x 4) image expected."
    "imwrite([], d + ""/w.png"")"                  "imwrite: Wrong size for input argument #1: A non-empty image expected."
    "imwrite(im, 3)"                               "imwrite: Wrong type for input argument #2: A string expected."
    "imwrite(X, map, 3)"                           "imwrite: Wrong type for input argument #3: A string expected."
    "imwrite(im, d + ""/w.jpg"", ""Quality"", 101)" "imwrite: Wrong value for input argument #4: A quality from 0 to 100 expected."
    "imwrite(im, d + ""/w.jpg"", ""Quality"", ""x"")" "imwrite: Wrong type for input argument #4: A real scalar expected."
    "imwrite(im, d + ""/w.jpg"", ""Bits"", 8)"     "imwrite: Wrong value for input argument #3: ""Quality"" expected."
    "imwrite(X, [1 0 0], d + ""/w.png"")"          "imwrite: Wrong value for input argument #1: indices into the 1 colours of the map expected."
    "imwrite(X, [1 0; 0 1], d + ""/w.png"")"       "imwrite: Wrong size for input argument #2: An N x 3 double colour map expected."
    "imwrite(im)"                                  "imwrite: Wrong number of input argument(s): 2 to 7 expected."
    "r = imwrite(im, d + ""/w.png"")"              "imwrite: Wrong number of output argument(s): 0 expected."
];
for k = 1:size(errors, 1)
    assert_checkerror(errors(k, 1), errors(k, 2));
end
assert_checkequal(listfiles(d + "/w.*"), []);
