// What image file functions say: what happened and what is accepted, the file
// named as it was passed.

//## readers_say_why
//$ setup mkfifo pipe.png && truncate -s 3G huge.png && /usr/bin/python3 -c "import cv2,numpy as n;j=cv2.imencode('.jpg',n.zeros((40,40,3),n.uint8))[1].tobytes();open('cut.jpg','wb').write(j[:len(j)//2]);t=bytearray(cv2.imencode('.tiff',n.zeros((4,4),n.uint8),[cv2.IMWRITE_TIFF_COMPRESSION,1])[1].tobytes());import struct;o=struct.unpack_from('<I',t,4)[0];c=struct.unpack_from('<H',t,o)[0];[struct.pack_into('<H',t,o+2+12*k+8,99) for k in range(c) if struct.unpack_from('<H',t,o+2+12*k)[0]==259];open('c99.tif','wb').write(t)"
table = [
    "imread(""pipe.png"")", "imread: ""pipe.png"" is a FIFO, not a file: only regular files are read."
    "imfinfo(""/dev/zero"")", "imfinfo: ""/dev/zero"" is a device, not a file: only regular files are read."
    "imread(""huge.png"")", "imread: Can not open file huge.png: ""huge.png"" holds 3221225472 bytes, more than the 2147483647 read at most."
    "imfinfo(""huge.png"")", "imfinfo: Can not open image file huge.png: ""huge.png"" holds 3221225472 bytes, more than the 2147483647 read at most."
    "imread(""cut.jpg"")", "imread: Can not open file cut.jpg: the JPEG data end before the image does."
    "imread(""c99.tif"")", "imread: Can not open file c99.tif: the TIFF decoder reported: Compression scheme 99 strip decoding is not implemented."
    "imread(""missing.png"")", "imread: Can not open file missing.png."
];
for k = 1:size(table, 1)
    assert_checkerror(table(k, 1), table(k, 2));
end

//## writers_say_why
//$ setup mkfifo pipe.png && mkdir folder.png
im = uint8([1 2; 3 4]);
table = [
    "int_imwrite(im, ""pipe.png"")", "int_imwrite: ""pipe.png"" is a FIFO, not a file: only regular files, or new names in a folder, are written."
    "imwrite(im, ""pipe.png"")", "imwrite: ""pipe.png"" is a FIFO, not a file: only regular files, or new names in a folder, are written."
    "imwrite(im, ""folder.png"")", "imwrite: ""folder.png"" is a folder, not a file: only regular files, or new names in a folder, are written."
    "imwrite(im, ""/dev/null"", ""png"")", "imwrite: ""/dev/null"" is a device, not a file: only regular files, or new names in a folder, are written."
];
for k = 1:size(table, 1)
    assert_checkerror(table(k, 1), table(k, 2));
end
