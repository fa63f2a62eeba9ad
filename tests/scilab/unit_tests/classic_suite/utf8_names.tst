// =============================================================================
// File names with characters of every UTF-8 length, up to those past U+FFFF
// (four bytes), through both libraries' one string encoding: the primitives'
// (strings made UTF-8 on the way in), the MATLAB-named functions' (file
// names out, and back in as the reader's Name field).  The files must be the
// ones Scilab itself names with the same strings.
// =============================================================================
// <-- CLI SHELL MODE -->
// <-- NO CHECK REF -->

work = TMPDIR + "/utf8_names_tst";
mkdir(work);
im = uint8(zeros(6, 8, 3));
im(:, :, 1) = uint8(200);
im(2:4, 3:6, 3) = uint8(90);
// a, e acute (2 bytes), a CJK letter (3), musical G clef and a grinning face (4)
letters = "aé空𝄞😀";
assert_checkequal(length(letters), 5);

// ---- the primitives: written and read by name, and the name given back
picture = work + "/p " + letters + ".png";
int_imwrite(im, picture);
assert_checktrue(isfile(picture));
assert_checkequal(imread(picture), im);
assert_checkequal(imfinfo(picture).Filename, picture);
assert_checkequal(listfiles(work), "p " + letters + ".png");
deletefile(picture);

// ---- the MATLAB-named functions: the same
picture = work + "/m " + letters + ".png";
imwrite(im, picture);
assert_checkequal(listfiles(work), "m " + letters + ".png");
assert_checkequal(imread(picture), im);
deletefile(picture);
clip = work + "/v " + letters + ".avi";
w = VideoWriter(clip);
writeVideo(w, im);
closeVideo(w);
assert_checktrue(isfile(clip));
v = VideoReader(clip);
assert_checkequal(v.Name, "v " + letters + ".avi");
closeVideo(v);
deletefile(clip);
rmdir(work);
