// Image files that are not what they claim, or that change while read:
// imread, imfinfo.  Every one is an error naming the file (never a signal,
// never an image of zeros or of filler rows).

// Little-endian bytes of a 32-bit and a 16-bit value.
function b = le32(v)
    b = [modulo(v, 256), modulo(floor(v / 256), 256), modulo(floor(v / 65536), 256), floor(v / 16777216)];
endfunction
function b = le16(v)
    b = [modulo(v, 256), floor(v / 256)];
endfunction
// A one-strip little-endian TIFF: tags gives [tag type value] rows on top of
// a W x H grey 8-bit image whose bytes are `data` (a later row for the same
// tag replaces the default).
function write_tiff(path, w, h, data, tags)
    t = [256 3 w; 257 3 h; 258 3 8; 259 3 1; 262 3 1; 273 4 0; 277 3 1; 278 3 h; 279 4 size(data, "*"); 284 3 1];
    for k = 1:size(tags, 1)
        i = find(t(:, 1) == tags(k, 1));
        if i == [] then t = [t; tags(k, :)]; else t(i, :) = tags(k, :); end
    end
    [s, o] = gsort(t(:, 1), "g", "i");
    t = t(o, :);
    n = size(t, 1);
    start = 8 + 2 + 12 * n + 4;
    b = [73 73 42 0, le32(8), le16(n)];
    for k = 1:n
        v = t(k, 3);
        if t(k, 1) == 273 & v == 0 then v = start; end
        if t(k, 2) == 3 then vb = [le16(v), 0, 0]; else vb = le32(v); end
        b = [b, le16(t(k, 1)), le16(t(k, 2)), le32(1), vb];
    end
    b = [b, le32(0), matrix(data, 1, -1)];
    fd = mopen(path, "wb");
    mput(b, "uc", fd);
    mclose(fd);
endfunction
// The call must fail with a message matching every pattern.
function expect_error(code, patterns)
    if execstr(code, "errcatch") == 0 then
        error("no error from " + code);
    end
    msg = strcat(lasterror(), " ");
    for p = patterns
        if regexp(msg, p) == [] then
            error("the message of " + code + " is """ + msg + """, it does not match /" + p + "/");
        end
    end
endfunction

//## tiff_changing_under_the_reader
// libtiff maps the file it reads: a file shortened under it killed Scilab with
// SIGBUS.  Here it is rewritten and cut short the whole time every reader reads it.
//$ setup /usr/bin/python3 -c "import cv2,numpy as n;a=(n.random.RandomState(0).rand(1200,1200,3)*255).astype(n.uint8);cv2.imwritemulti('full.tif',[a,a[::-1]],[cv2.IMWRITE_TIFF_COMPRESSION,1])" && cp full.tif big.tif
//$ wrap (while :; do cp full.tif big.tif; sleep 0.02; truncate -s 8192 big.tif; done) & w=$!; "$@"; rc=$?; kill $w; wait $w 2>/dev/null; exit $rc
//$ timeout 30
good = 0; bad = 0;
for k = 1:40
    for code = ["a = imread(""big.tif"");", "a = imread(""big.tif"", 2);", "[a, m] = imread(""big.tif"");", "a = imfinfo(""big.tif"");"]
        if execstr(code, "errcatch") == 0 then
            good = good + 1;
        else
            msg = lasterror();
            if regexp(msg, "/^(imread|imfinfo): (Can not open (image )?file big.tif|Wrong value for input argument #2: Page 2 asked)/") == [] then
                error("unexpected message: " + msg);
            end
            bad = bad + 1;
        end
    end
end
mprintf("%d reads, %d refused\n", good, bad);
if good == 0 then error("no read got the whole file: the case tests nothing"); end

//## tiff_codecs_that_cannot_decode
// A strip libtiff cannot decode read as an image of zeros: now the decoder's
// own reason.  One file per way (the first page, and a later page).
data = uint8(modulo(0:47, 251) + 1);
write_tiff("comp99.tif", 8, 6, data, [259 3 99]);
write_tiff("lzw.tif", 8, 6, data, [259 3 5]);
write_tiff("packbits.tif", 8, 6, data(1:5), [259 3 32773]);
write_tiff("ok.tif", 8, 6, data, []);
assert_checkequal(imread("ok.tif"), matrix(data, 8, 6)');
cases = ["comp99.tif", "Compression scheme 99"; "lzw.tif", "."; "packbits.tif", "PackBits"];
for k = 1:size(cases, 1)
    f = cases(k, 1);
    for code = ["a = imread(""" + f + """);", "[a, m] = imread(""" + f + """);"]
        expect_error(code, ["/^imread: Can not open file " + f + ": the TIFF decoder reported: .*" + cases(k, 2) + "/"]);
    end
    expect_error("a = imfinfo(""" + f + """);", ["/^imfinfo: Can not open image file " + f + ": the TIFF decoder reported: /"]);
end
// Page 2 of a file whose first page decodes.
//$ setup /usr/bin/python3 -c "import cv2,numpy as n;cv2.imwritemulti('two.tif',[n.full((6,8),5,n.uint8)]*2,[cv2.IMWRITE_TIFF_COMPRESSION,1]);b=bytearray(open('two.tif','rb').read());import struct;o=struct.unpack_from('<I',b,4)[0];c=struct.unpack_from('<H',b,o)[0];o=struct.unpack_from('<I',b,o+2+12*c)[0];c=struct.unpack_from('<H',b,o)[0];[struct.pack_into('<H',b,o+2+12*k+8,99) for k in range(c) if struct.unpack_from('<H',b,o+2+12*k)[0]==259];open('two.tif','wb').write(b)"
assert_checkequal(imread("two.tif"), uint8(5 * ones(6, 8)));
expect_error("a = imread(""two.tif"", 2);", ["/^imread: Can not open file two.tif: the TIFF decoder reported: .*Compression scheme 99/"]);

//## tiff_layouts_the_decoder_refuses
// Bit depths, sample formats and colour spaces OpenCV's decoder does not take,
// strips past the end, and three colour planes given one strip (libtiff then
// ignores the strip offsets and reads the file's first bytes as pixels): each
// an error, none an image.
data = uint8(1:48);
tags = list([258 3 3], [258 3 24], [262 3 5], [262 3 8], [339 3 3], [273 4 100000], [277 3 3; 262 3 2; 284 3 2]);
for k = 1:size(tags)
    f = "t" + string(k) + ".tif";
    write_tiff(f, 8, 6, data, tags(k));
    expect_error("a = imread(""" + f + """);", ["/^imread: Can not open file " + f + "/"]);
    expect_error("a = imfinfo(""" + f + """);", ["/^imfinfo: Can not open image file " + f + "/"]);
end
expect_error("a = imread(""t7.tif"");", ["/^imread: Can not open file t7.tif: the TIFF decoder reported: .*Incorrect count for ""StripOffsets""/"]);

//## cut_short_jpeg_and_png
// libjpeg decodes a cut JPEG with a warning, filling the rows it never got:
// now an error.  PNG, and a progressive JPEG, were already refused.
//$ setup /usr/bin/python3 -c "import cv2,numpy as n;a=(n.random.RandomState(1).rand(64,64,3)*255).astype(n.uint8);j=cv2.imencode('.jpg',a)[1].tobytes();p=cv2.imencode('.jpg',a,[cv2.IMWRITE_JPEG_PROGRESSIVE,1])[1].tobytes();q=cv2.imencode('.png',a)[1].tobytes();w=lambda f,b:open(f,'wb').write(b);w('ok.jpg',j);w('half.jpg',j[:len(j)//2]);w('noeoi.jpg',j[:-2]);w('head.jpg',j[:700]);w('prog.jpg',p[:len(p)//2]);w('cut.png',q[:len(q)-20]);w('okp.jpg',p)"
assert_checkequal(size(imread("ok.jpg")), [64 64 3]);
assert_checkequal(size(imread("okp.jpg")), [64 64 3]);
for f = ["half.jpg", "noeoi.jpg", "head.jpg"]
    expect_error("a = imread(""" + f + """);", ["/^imread: Can not open file " + f + ": the JPEG data end before the image does\.$/"]);
    expect_error("a = imfinfo(""" + f + """);", ["/^imfinfo: Can not open image file " + f + ": the JPEG data end before the image does\.$/"]);
end
for f = ["prog.jpg", "cut.png"]
    expect_error("a = imread(""" + f + """);", ["/^imread: Can not open file " + f + "/"]);
    expect_error("[a, m, al] = imread(""" + f + """);", ["/^imread: Can not open file " + f + "/"]);
end
