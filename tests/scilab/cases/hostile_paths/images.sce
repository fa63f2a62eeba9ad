// Paths that are not files: imread, imfinfo, int_imwrite and imwrite.  A FIFO
// named x.png blocked every codec's open until a writer came; a device was
// read or written as if it were a file.  Each is refused at once, by what it is.

// The call must fail with a message matching the pattern.
function expect_error(code, pattern)
    if execstr(code, "errcatch") == 0 then
        error("no error from " + code);
    end
    msg = strcat(lasterror(), " ");
    if regexp(msg, pattern) == [] then
        error("the message of " + code + " is """ + msg + """, it does not match " + pattern);
    end
endfunction
// A path as a literal inside /.../.
function r = rx(path)
    r = strsubst(strsubst(path, ".", "\."), "/", "\/");
endfunction
im = uint8(matrix(1:12, 3, 4));

//## fifo_and_devices_for_readers
//$ setup mkfifo x.png && mkfifo y.tif && ln -s x.png link.png
readers = ["a = imread(""%s"");", "a = imread(""%s"", 2);", "[a, m] = imread(""%s"");", "[a, m, al] = imread(""%s"");", "a = imfinfo(""%s"");"];
paths = ["x.png", "FIFO"; "y.tif", "FIFO"; "link.png", "FIFO"; "/dev/zero", "device"; "/dev/null", "device"];
for k = 1:size(paths, 1)
    for r = readers
        code = msprintf(r, paths(k, 1));
        expect_error(code, "/^(imread|imfinfo): """ + rx(paths(k, 1)) + """ is a " + paths(k, 2) + ", not a file: only regular files are read\.$/");
    end
end

//## fifo_and_devices_for_writers
// int_imwrite's status is for what OpenCV could not write; a FIFO or a device
// in the file's place is an error (the result stays -1, nothing was tried).
//$ setup mkfifo x.png && mkfifo y.jpg
for f = ["x.png", "y.jpg", "/dev/full", "/dev/null"]
    what = "FIFO"; if part(f, 1:5) == "/dev/" then what = "device"; end
    accepted = ", not a file: only regular files, or new names in a folder, are written\.$/";
    expect_error("r = int_imwrite(im, """ + f + """);", "/^int_imwrite: """ + rx(f) + """ is a " + what + accepted);
    expect_error("imwrite(im, """ + f + """, ""png"");", "/^imwrite: """ + rx(f) + """ is a " + what + accepted);
end
//$ check [ -p x.png ] && [ -p y.jpg ] && [ "$(ls -A | grep -c '^\.')" = 0 ]

//## folders
// A folder is no image: imread and imfinfo keep their "Can not open" message,
// int_imwrite its 0, imwrite says what it is.  Nothing is written into it.
//$ setup mkdir d.png
expect_error("a = imread(""d.png"");", "/^imread: Can not open file d.png\.$/");
expect_error("a = imfinfo(""d.png"");", "/^imfinfo: Can not open image file d.png\.$/");
assert_checkequal(int_imwrite(im, "d.png"), 0);
expect_error("imwrite(im, ""d.png"");", "/^imwrite: ""d.png"" is a folder, not a file: only regular files, or new names in a folder, are written\.$/");
//$ check [ -d d.png ] && [ -z "$(ls -A d.png)" ] && [ "$(ls -A | grep -c '^\.')" = 0 ]

//## through_a_link_to_a_file
// A symbolic link to a file is written through: the link stays, the file changes.
//$ setup /usr/bin/python3 -c "import cv2,numpy as n;cv2.imwrite('old.png',n.zeros((2,2),n.uint8))" && ln -s old.png link.png && ln -s old.png link2.png
assert_checkequal(int_imwrite(im, "link.png"), 1);
assert_checkequal(imread("old.png"), im);
imwrite(im', "link2.png");
assert_checkequal(imread("link2.png"), im');
//$ check [ -L link.png ] && [ -L link2.png ] && [ -f old.png ] && [ "$(ls -A | grep -c '^\.')" = 0 ]
