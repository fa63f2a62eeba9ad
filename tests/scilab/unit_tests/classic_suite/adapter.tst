// =============================================================================
// Values crossing between Scilab 6 and the library: every kind of argument an
// image primitive takes, N-D arrays both ways, and the kinds the library has no
// form for.  int_imadd is the carrier: it takes two images of any accepted kind
// and gives one of the same kind (a + b, saturated).
// =============================================================================
// <-- CLI SHELL MODE -->
// <-- NO CHECK REF -->

// ---- N-D arrays: an N-D uint8 array arrives as "hm" and its result leaves as an N-D array
a = uint8(matrix(1:24, 2, 4, 3));
c = int_imadd(a, a);
assert_checkequal(size(c), [2 4 3]);
assert_checkequal(inttype(c), 11);
assert_checkequal(c, 2 * a);
// Every plane keeps its place (no plane swapped on the way in or out).
assert_checkequal(c(:, :, 3), 2 * a(:, :, 3));
// Saturation is OpenCV's, so values really went through the library.
assert_checkequal(int_imadd(uint8(200 * ones(2, 2, 3)), uint8(100 * ones(2, 2, 3))), uint8(255 * ones(2, 2, 3)));
d = matrix((1:24) / 4, 2, 4, 3);
assert_checkequal(int_imadd(d, d), 2 * d);
i16 = int16(matrix(-12:11, 2, 4, 3));
assert_checkequal(int_imadd(i16, i16), 2 * i16);

// ---- plain matrices of every accepted kind keep their kind
kinds = list(int8([1 -2; 3 4]), int16([1 -2; 3 4]), int32([1 -2; 3 4]), uint8([1 2; 3 4]), ..
             uint16([1 2; 3 400]), [0.5 1.5; -2 4]);
for k = 1:size(kinds)
    x = kinds(k);
    y = int_imadd(x, x);
    assert_checkequal(typeof(y), typeof(x));
    if type(x) == 8 then
        assert_checkequal(inttype(y), inttype(x));
    end
    assert_checkequal(y, 2 * x);
end
// A single row and a single column keep their shape.
assert_checkequal(int_imadd(uint8(1:5), uint8(1:5)), uint8(2:2:10));
assert_checkequal(int_imadd((1:5)', (1:5)'), (2:2:10)');

// ---- a user-built "hm" list arrives as that list
h = mlist(["hm", "dims", "entries"], int32([2 4 3]), uint8(1:24)');
assert_checkequal(int_imadd(h, a), 2 * a);
h2 = mlist(["hm", "dims", "entries"], int32([2 4]), (1:8)');
assert_checkequal(int_imadd(h2, h2), 2 * matrix(1:8, 2, 4));

// ---- kinds the bridge refuses arrive as themselves, so its messages name them
log = TMPDIR + "/talmo_adapter_printed.txt";
diary(log, "new");
execstr("z = int_imadd(int64([1 2]), int64([1 2]))", "errcatch");
execstr("z = int_imadd(uint64([1 2]), uint64([1 2]))", "errcatch");
execstr("z = int_imadd(uint32([1 2]), uint32([1 2]))", "errcatch");
execstr("z = int_imadd(rand(2, 2, 3) > 0.5, rand(2, 2, 3) > 0.5)", "errcatch");
diary(log, "close");
printed = mgetl(log);
assert_checktrue(grep(printed, "Integer type number: 8. ") <> []);
assert_checktrue(grep(printed, "Integer type number: 18. ") <> []);
assert_checktrue(grep(printed, "Integer type number: 14. ") <> []);
assert_checktrue(grep(printed, "The data type of 1''th argument is 4. It can''t be converted to an image.") <> []);
// No "\r" reaches Scilab's console (mgetl would hide one: read the bytes).
fd = mopen(log, "rb");
bytes = mget(100000, "uc", fd);
mclose(fd);
assert_checktrue(size(bytes, "*") > 0);
assert_checkequal(find(bytes == 13), []);

// ---- values with no stand-in form are refused by name, and nothing is left half-done
assert_checkerror("int_imadd(%s, 1)", "int_imadd: input argument #1: values of Scilab type 2 can not be passed to the toolbox.");
assert_checkerror("int_imadd(1, sparse([1 0]))", "int_imadd: input argument #2: values of Scilab type 5 can not be passed to the toolbox.");
assert_checkerror("int_imadd(struct(""a"", 1), 1)", "int_imadd: input argument #1: structs can not be passed to the toolbox.");
assert_checkerror("int_imadd(1, {1, 2})", "int_imadd: input argument #2: cells can not be passed to the toolbox.");
assert_checkerror("int_imadd(list(1, %s), 1)", "int_imadd: input argument #1: values of Scilab type 2 can not be passed to the toolbox.");
assert_checkequal(int_imadd(a, a), 2 * a);

// ---- results: a typed record with strings and reals, its fields by name
info = imfinfo(talmo_getpath() + "/demos/data/scene.png");
assert_checkequal(typeof(info), "V");
assert_checkequal(type(info), 17);
assert_checkequal(getfield(1, info), ["V" "Filename" "FileSize" "Width" "Height" "BitDepth" "ColorType"]');
