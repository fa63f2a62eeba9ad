// Writers of image files that said they wrote what they did not: int_imwrite
// answered 1 on a full disk and left a cut file.  Now a file is written whole
// under a temporary name and renamed into place, or not at all: int_imwrite's
// status is 0, imwrite raises an error, an earlier file stays byte for byte and
// no temporary file is left.  The full disk is a 200 KB tmpfs in a private
// mount namespace, looked at again from inside it once Scilab has ended
// (same.txt: the earlier file is unchanged; after.txt: what the folder holds).

// An image no 200 KB disk holds, whatever the format's compression.
big = uint8(grand(900, 900, 3, "uin", 0, 255));
small = uint8(matrix(1:12, 3, 4));

//## full_disk_int_imwrite
//$ setup mkdir full && /usr/bin/python3 -c "import cv2,numpy as n;cv2.imwrite('ref.png',n.full((5,7),9,n.uint8))"
//$ wrap unshare -m bash -c 'mount -t tmpfs -o size=200k t full && for f in a.png a.tif a.bmp a.jpg; do cp ref.png full/$f; done && "$0" "$@"; rc=$?; for f in a.png a.tif a.bmp a.jpg; do cmp -s ref.png full/$f || echo "$f changed"; done > changed.txt; ls -A full > after.txt; exit $rc' "$@"
for f = ["full/a.png", "full/a.tif", "full/a.bmp", "full/a.jpg", "full/new.png"]
    r = int_imwrite(big, f);
    if r <> 0 then error("int_imwrite(big, """ + f + """) on a full disk answered " + string(r)); end
end
// A file that fits is still written.
assert_checkequal(int_imwrite(small, "full/small.png"), 1);
assert_checkequal(imread("full/small.png"), small);
//$ check [ ! -s changed.txt ] && [ "$(cat after.txt | tr '\n' ' ')" = "a.bmp a.jpg a.png a.tif small.png " ]

//## full_disk_imwrite
//$ setup mkdir full && /usr/bin/python3 -c "import cv2,numpy as n;cv2.imwrite('ref.png',n.full((5,7),9,n.uint8))"
//$ wrap unshare -m bash -c 'mount -t tmpfs -o size=200k t full && for f in a.png a.tif; do cp ref.png full/$f; done && "$0" "$@"; rc=$?; for f in a.png a.tif; do cmp -s ref.png full/$f || echo "$f changed"; done > changed.txt; ls -A full > after.txt; exit $rc' "$@"
for f = ["full/a.png", "full/a.tif", "full/new.jpg"]
    if execstr("imwrite(big, """ + f + """)", "errcatch") == 0 then error("imwrite on a full disk raised nothing"); end
    msg = lasterror();
    if regexp(msg, "/^imwrite: cannot write """ + strsubst(f, "/", "\/") + """: No space left on device\.$/") == [] then
        error("unexpected message: " + msg);
    end
end
imwrite(small, "full/small.png");
assert_checkequal(imread("full/small.png"), small);
//$ check [ ! -s changed.txt ] && [ "$(cat after.txt | tr '\n' ' ')" = "a.png a.tif small.png " ]

//## dev_full
// /dev/full takes every write and fails it at the flush: OpenCV's writer
// answered 1.  A device is no file: refused before anything is written.
r = -2;
if execstr("r = int_imwrite(small, ""/dev/full"");", "errcatch") == 0 then error("int_imwrite into /dev/full raised nothing"); end
assert_checkequal(r, -2);
assert_checktrue(regexp(lasterror(), "/^int_imwrite: ""\/dev\/full"" is a device, not a file/") <> []);
if execstr("imwrite(small, ""/dev/full"", ""png"");", "errcatch") == 0 then error("imwrite into /dev/full raised nothing"); end
assert_checktrue(regexp(lasterror(), "/^imwrite: ""\/dev\/full"" is a device, not a file/") <> []);

//## replacing_a_file
// An earlier file is replaced whole, keeps its permissions, and no temporary is left.
//$ setup /usr/bin/python3 -c "import cv2,numpy as n;cv2.imwrite('old.png',n.zeros((30,30),n.uint8));cv2.imwrite('old2.tif',n.zeros((30,30),n.uint8))" && chmod 640 old.png old2.tif
assert_checkequal(int_imwrite(small, "old.png"), 1);
assert_checkequal(imread("old.png"), small);
imwrite(small, "old2.tif");
assert_checkequal(imread("old2.tif"), small);
assert_checkequal(int_imwrite(small, "fresh.png"), 1);
//$ check [ "$(stat -c %a old.png old2.tif | tr '\n' ' ')" = "640 640 " ] && [ "$(ls -A | grep -c '^\.')" = 0 ] && [ "$(stat -c %a fresh.png)" = "$(umask -S >/dev/null; printf '%o' $(( 0666 & ~$(umask) )))" ]
