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
