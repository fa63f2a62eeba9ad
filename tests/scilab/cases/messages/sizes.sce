// What a refused call says: its function's name, what happened and what is
// accepted, never a text of the library's insides.
function expect_message(code, pattern)
    if execstr(code, "errcatch") == 0 then
        error("no error from: " + code);
    end
    msg = strcat(lasterror(), " ");
    if regexp(msg, pattern) == [] then
        error("from: " + code + ": the message """ + msg + """ does not match " + pattern);
    end
    if regexp(msg, "/std::|max_size|Assertion|s >= 0|Wrong number of output argument/") <> [] then
        error("from: " + code + ": the message """ + msg + """ tells the library''s insides");
    end
endfunction

//## primitive_reason_is_its_error
// Primitives that print their reason and end without the result an
// assignment waits for: the reason is the error (Scilab said only "Wrong
// number of output argument(s): 0 expected").
g = uint8(grand(20, 30, "uin", 0, 255));
cases = [
    "r = int_canny(g, 1, 2, [3 3]);",        "^int_canny Error: arguments must be scalars$"
    "r = int_canny(""x"", 1, 2, 3);",        "^int_canny: .*can''t be converted to an image\. int_canny Error: can''t read the input image$"
    "r = int_cvtcolor(g, ""rgb2gray"");",    "^int_cvtcolor error: The input image must be 3-channel image\.$"
    "r = int_cvtcolor(""x"", ""rgb2gray"");", "^int_cvtcolor: .*can''t be converted to an image\. int_cvtcolor error: can''t load the input image\.$"
    "r = int_cvtcolor(cat(3, g, g, g), ""rgb2gray"");", "^int_cvtcolor error: The input image must be double type\.$"
    "r = int_cvtcolor(rand(2, 2, 3), ""nosuch"");",     "^int_cvtcolor error: unsupport convertion code nosuch\.$"
    "r = ind2rgb(g, rand(3, 2));",           "^ind2rgb: colormap should be Nx3 matrix!$"
    "r = ind2rgb(rand(2, 2), rand(3, 3));",  "^ind2rgb: Argument 1 should be integer matrix and 2 should be Nx3 double matrix"
];
for i = 1:size(cases, 1)
    expect_message(cases(i, 1), "/" + cases(i, 2) + "/");
end
// A call that succeeds still gives its result; without an assignment the
// reason is printed only, as it always was, and so is talmotest's of a
// non-image (it has no result).
r = int_canny(g, 1, 2, 3);
assert_checkequal(size(r), [20 30]);
assert_checkequal(execstr("int_canny(g, 1, 2, [3 3])", "errcatch"), 0);
talmotest("x");
//$ check grep -q "NULL image" "$CASE_LOG"
//$ check test "$(grep -c "int_canny Error: arguments must be scalars" "$CASE_LOG")" -ge 2

//## sizes_name_the_function_and_the_bound
// Sizes refused by their bytes or their count name the function and the
// bound accepted (the bytes' bound is the 4 GB address space).
//$ wrap ulimit -v 4000000; exec "$@"
im = uint8(grand(20, 20, 3, "uin", 0, 255));
cases = [
    "r = imresize(im, 1e-9);",                     "^imresize: Wrong value for input argument #2: a scale of 1e-09 needs kernels of 4e\+09 taps; a larger scale or ""Antialiasing"" false expected\.$"
    "r = imresize(im, 1e-12, ""Antialiasing"", %t);", "^imresize: Wrong value for input argument #2: a scale of 1e-12 needs kernels of 4e\+12 taps"
    "r = imresize(rand(20, 20, 3), [20000 20000]);", "^imresize: Wrong value for input argument #2: a 20000 x 20000 result needs [0-9.]+ [kMGTP]?B, at most [0-9.]+ [kMGTP]?B expected\.$"
    "h = fspecial(""gaussian"", 46341);",          "^fspecial: Wrong value for input argument #2: the hsize gives a 46341 x 46341 kernel; at most 16777216 elements \(4096 x 4096\) expected\.$"
    "h = fspecial(""disk"", 1e6);",                "^fspecial: Wrong value for input argument #2: the radius gives a 2000001 x 2000001 kernel; at most 16777216 elements"
    "h = fspecial(""motion"", 1e8, 0);",           "^fspecial: Wrong value for input argument #2: the length gives a 1 x 100000001 kernel; at most 16777216 elements"
    "h = fspecial(""gaussian"", 3, 1e-200);",      "^fspecial: Wrong value for input argument #3: A positive real scalar in \[1e-150, 1e\+150\] expected\.$"
    "r = insertShape(im, ""FilledPolygon"", grand(1, 20000, ""unf"", 0, 20));", "^insertShape: Wrong value for input argument #3: polygon 1 has [0-9]+ edges across one row of the image; at most 2000 expected\.$"
    "r = insertText(im, [1 1], strcat(string(ones(1, 1000001))));", "^insertText: Wrong size for input argument #3: a text of 1000001 characters; at most 1000000 expected\.$"
    "r = imhist(im(:, :, 1), 1e9);",            "^imhist: Wrong value for input argument #2: 1000000000 bins; at most 16777216 expected\.$"
];
for i = 1:size(cases, 1)
    expect_message(cases(i, 1), "/" + cases(i, 2) + "/");
end
// Below the bounds the same calls give their results.
assert_checkequal(size(imresize(im, 1e-7, "Antialiasing", %f)), [1 1 3]);
assert_checkequal(size(fspecial("motion", 4000, 0)), [1 4001]);
r = insertShape(im, "FilledPolygon", grand(1, 200, "unf", 0, 20));
assert_checkequal(size(r), [20 20 3]);
