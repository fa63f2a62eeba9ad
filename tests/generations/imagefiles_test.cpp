// imread and int_imwrite: image files through OpenCV's codecs, into host
// matrices and hypermatrices and back.
#include "talmo_test.h"

#include <sys/stat.h>

#include <fstream>
#include <initializer_list>
#include <limits>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

using namespace talmo_test;
using host::Value;

namespace {

// True for whatever stat can reach, a directory included. The write tests use it to show that a
// refused image left nothing behind, not even an empty file.
bool exists(const std::string &path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// A BGR test card: every pixel different, so a swapped plane or a transposition shows.
cv::Mat Card(int rows, int cols, int type) {
    cv::Mat m(rows, cols, type);
    const int n = m.channels();
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            for (int k = 0; k < n; ++k) {
                // Row, column and channel have different weights, so a step along one does not
                // look like a step along another: r=1, c=2, k=1 gives 7 + 26 + 61 = 94, while r=2,
                // c=1, k=1 gives 14 + 13 + 61 = 88.
                int v = (r * 7 + c * 13 + k * 61) % 251;
                // Multiplying by 257 repeats v in both bytes, and adding k makes the low byte
                // differ in channels after the first: v=94, k=1 gives 24159, or 0x5e5f. A reader
                // that drops or swaps bytes is then noticed. The largest v, 250, still fits in 16
                // bits.
                if (m.depth() == CV_16U) m.ptr<uint16_t>(r)[c * n + k] = static_cast<uint16_t>(v * 257 + k);
                else m.ptr<uint8_t>(r)[c * n + k] = static_cast<uint8_t>(v);
            }
    return m;
}

// EXPECT and not ASSERT, because gtest's ASSERT macros need a function that returns void. The
// scratch directory is shared by the whole process, so a name used twice overwrites the earlier
// file.
std::string Write(const std::string &name, const cv::Mat &m) {
    std::string path = scratch(name);
    EXPECT_TRUE(cv::imwrite(path, m)) << path;
    return path;
}

// The host-order elements an image of the file's kind must come back as:
// plane p is channel N-1-p.
std::vector<double> HostOrder(const cv::Mat &m) {
    // Expects 8-bit or 16-bit unsigned images; a depth other than CV_16U is read as bytes. The
    // result is column-major within a plane, with the planes one after another. In a 2 x 3 BGR
    // image, the red of row 1, column 2 lands at 1 + 2*2 + 0 = 5, and its blue at 5 + 2*6 = 17.
    const int H = m.rows, W = m.cols, N = m.channels();
    std::vector<double> out(size_t(H) * W * N);
    for (int p = 0; p < N; ++p)
        for (int c = 0; c < W; ++c)
            for (int r = 0; r < H; ++r) {
                int k = N - 1 - p;
                out[r + size_t(c) * H + size_t(p) * H * W] =
                    m.depth() == CV_16U ? m.ptr<uint16_t>(r)[c * N + k] : m.ptr<uint8_t>(r)[c * N + k];
            }
    return out;
}

// -999 stands for a missing or surplus result. It differs from the three answers the tests look
// for, 1, 0 and -1, so a call without a result cannot pass as one of them.
double WriteResult(const Outcome &o) { return o.results.size() == 1 ? o.results[0].at(0) : -999; }

// IMREAD_UNCHANGED keeps the file's own depth and channel count. The default mode would turn a
// grey file into three 8-bit channels, and the type comparison in Same would then fail.
cv::Mat ReadBack(const std::string &path) { return cv::imread(path, cv::IMREAD_UNCHANGED); }

// Size and type are compared first because cv::norm throws on images that do not match; the short
// circuit turns such a pair into a plain false. A largest difference of 0 means that no element
// differs.
bool Same(const cv::Mat &a, const cv::Mat &b) {
    return a.size() == b.size() && a.type() == b.type() && cv::norm(a, b, cv::NORM_INF) == 0;
}

// Names no file has: one far longer than any path, one with bytes above 127.
std::string LongName() { return scratch(std::string(5000, 'p') + ".png"); }
std::string HighBytesName() { return scratch("\xe9t\xe9\xff\x80.png"); }

// PNG files written here byte by byte, for the kinds the codecs do not write
// (palettes, grey with alpha): zlib's stored blocks, CRC-32 and Adler-32.
uint32_t Crc32(const std::string &bytes) {
    uint32_t c = 0xffffffffu;
    // The bytes are taken as unsigned: a signed char above 127 would be sign-extended and would
    // disturb the upper bits of c.
    for (unsigned char b : bytes) {
        c ^= b;
        // One step per bit, lowest bit first. 0u - (c & 1u) is all ones when the bit shifted out
        // is 1 and zero otherwise, so the polynomial is applied just when it is needed, without a
        // branch.
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
    }
    return ~c;
}

std::string Be32(uint32_t v) {
    // PNG stores its integers with the most significant byte first: 13 becomes 0, 0, 0, 13. The
    // casts are needed because a braced list does not accept narrowing.
    return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

std::string Chunk(const std::string &type, const std::string &data) {
    // The length counts the data alone, while the CRC covers the type and the data but not the
    // length. IEND, which has no data, therefore has length 0 and still carries a CRC over its
    // four letters.
    return Be32(uint32_t(data.size())) + type + data + Be32(Crc32(type + data));
}

std::string Stored(const std::string &raw) {
    // Adler-32 keeps two sums modulo 65521: a starts at 1 and adds the bytes, b adds up the
    // successive values of a. For the bytes 0 and 1, a goes 1, 2 and b goes 1, 3, which gives
    // 0x00030002.
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    // A stored block holds its length in 16 bits, so raw must stay below 65536 bytes; there is no
    // splitting into several blocks. The length is followed by its complement, both low byte
    // first: three rows of four 8-bit indices make 3 * (1 + 4) = 15 bytes, written 0f 00 f0 ff.
    const uint16_t n = uint16_t(raw.size());
    std::string z = {char(0x78), char(0x01), char(0x01), char(n & 0xff), char(n >> 8), char(~n & 0xff),
                     char((~n >> 8) & 0xff)};
    // The checksum is taken over the raw bytes and, unlike the block length, is written high byte
    // first.
    return z + raw + Be32((b << 16) | a);
}

// Rows of packed samples (filter byte added here), colour type `ctype`.
std::string WritePng(const std::string &name, int w, int h, int depth, int ctype,
                     const std::vector<std::string> &rows, const std::string &extra = "") {
    std::string raw;
    // Each row is preceded by filter type 0, which means its bytes stand for themselves. The rows
    // must already be packed to the width and depth given; nothing here checks or pads them.
    for (const std::string &r : rows) raw += std::string(1, '\0') + r;
    std::string ihdr = Be32(uint32_t(w)) + Be32(uint32_t(h)) + std::string{char(depth), char(ctype), 0, 0, 0};
    // extra goes between IHDR and IDAT because PLTE and tRNS have to come before the pixel data. A
    // caller that passes both must put PLTE first.
    std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", ihdr) + extra + Chunk("IDAT", Stored(raw)) +
                      Chunk("IEND", "");
    std::string path = scratch(name);
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before its path is handed back.
    std::ofstream(path, std::ios::binary) << png;
    return path;
}

std::string Bytes(std::initializer_list<int> v) {
    std::string s;
    // Appending one char at a time keeps zero bytes, which a conversion from a C string would stop
    // at.
    for (int b : v) s += char(b);
    return s;
}

// Column-major values of a row-major table.
std::vector<double> Columns(const std::vector<std::vector<double>> &rows) {
    // The table must have at least one row, since the width is taken from rows[0], and its rows
    // must be equally long. {{1, 2}, {3, 4}} becomes 1, 3, 2, 4.
    std::vector<double> out;
    for (size_t c = 0; c < rows[0].size(); ++c)
        for (const auto &r : rows) out.push_back(r[c]);
    return out;
}

// This is the host's [], a real matrix of 0 x 0, which imread gives in place of a map or an alpha
// plane that the file does not have.
bool IsEmpty(const Value &v) { return v.type == host::Real && v.rows == 0 && v.cols == 0; }

}  // namespace

TEST(Imread, FilesOfEachKind) {
    struct Case {
        const char *file;
        cv::Mat image;
        int subtype;
        // False for the JPEG, whose lossy coding does not give back the same values. Its image is
        // one flat colour, so that the error stays within the tolerance of 4 used below.
        bool exact;
    } cases[] = {
        {"colour.png", Card(5, 7, CV_8UC3), host::UInt8, true},
        {"colour.bmp", Card(3, 9, CV_8UC3), host::UInt8, true},
        {"colour.tif", Card(4, 4, CV_8UC3), host::UInt8, true},
        {"colour.ppm", Card(2, 6, CV_8UC3), host::UInt8, true},
        {"colour.jpg", cv::Mat(16, 24, CV_8UC3, cv::Scalar(40, 120, 200)), host::UInt8, false},
        {"grey.png", Card(6, 5, CV_8UC1), host::UInt8, true},
        {"grey.pgm", Card(3, 3, CV_8UC1), host::UInt8, true},
        {"grey16.png", Card(4, 3, CV_16UC1), host::UInt16, true},
        {"colour16.png", Card(2, 3, CV_16UC3), host::UInt16, true},
        // Four channels: blue, green, red, alpha become planes alpha, red, green, blue.
        {"alpha.png", Card(3, 4, CV_8UC4), host::UInt8, true},
    };
    for (const auto &c : cases) {
        std::string path = Write(c.file, c.image);
        Outcome o = call("imread", {Value::string(path)});
        ASSERT_EQ(o.ret, 0) << c.file << " " << o.error_text();
        ASSERT_FALSE(o.raised()) << c.file << " " << o.error_text();
        ASSERT_EQ(o.results.size(), 1u) << c.file;
        const Value &v = o.results[0];
        const int H = c.image.rows, W = c.image.cols, N = c.image.channels();
        const Value *entries = &v;
        // One channel comes back as a plain integer matrix, several as a hypermatrix whose planes
        // lie side by side in its entries. colour.png, 5 x 7 with three channels, has dims 5, 7, 3
        // and entries of 5 x 21.
        if (N == 1) {
            EXPECT_EQ(v.type, host::Integer) << c.file;
            EXPECT_EQ(v.rows, H) << c.file;
            EXPECT_EQ(v.cols, W) << c.file;
        } else {
            ASSERT_TRUE(v.is_hypermatrix()) << c.file << " " << v.describe();
            EXPECT_EQ(v.hm_dims(), (std::vector<int>{H, W, N})) << c.file;
            entries = &v.hm_entries();
            EXPECT_EQ(entries->rows, H) << c.file;
            EXPECT_EQ(entries->cols, W * N) << c.file;
        }
        EXPECT_EQ(entries->subtype, c.subtype) << c.file;
        if (c.exact) {
            EXPECT_EQ(entries->values(), HostOrder(c.image)) << c.file;
        } else {
            // JPEG: the colour survives roughly, red in the first plane.
            std::vector<double> got = entries->values();
            // The 16 x 24 image has 384 elements in a plane, so elements 0, 384 and 768 are the
            // first red, green and blue. The card's BGR colour (40, 120, 200) must come out there
            // as 200, 120, 40.
            const size_t plane = size_t(H) * W;
            EXPECT_NEAR(got[0], 200, 4);
            EXPECT_NEAR(got[plane], 120, 4);
            EXPECT_NEAR(got[2 * plane], 40, 4);
        }
    }
}

TEST(Imread, SamplePortrait) {
    Outcome o = call("imread", {Value::string(source_path("toolbox/demos/data/astronaut.jpg"))});
    ASSERT_EQ(o.results.size(), 1u) << o.error_text();
    // Rows come before columns: the picture is 352 wide and 320 high.
    EXPECT_EQ(o.results[0].hm_dims(), (std::vector<int>{320, 352, 3}));
    EXPECT_EQ(o.results[0].hm_entries().subtype, host::UInt8);
}

TEST(Imread, FilesThatCannotBeOpened) {
    std::string text = scratch("notes.png");
    std::ofstream(text) << "not an image\n";
    std::string truncated = scratch("truncated.png");
    {
        std::vector<unsigned char> png;
        cv::imencode(".png", Card(40, 40, CV_8UC3), png);
        // 60 bytes keep the 8-byte signature and the 25-byte IHDR chunk whole, so the file is
        // recognised as a PNG and has a valid size; the failure comes later, when the pixels are
        // decoded.
        std::ofstream(truncated, std::ios::binary).write(reinterpret_cast<const char *>(png.data()), 60);
    }
    for (const std::string &name : {std::string("no/such/dir/../file.png"), std::string("missing.png"), text,
                                    truncated, scratch_dir(), std::string(""), LongName(), HighBytesName()}) {
        Outcome o = call("imread", {Value::string(name)});
        // A file that cannot be read makes the handler return -1, while the host's argument checks
        // in the next test leave the return at 0. The message endings differ as well: \r\n here,
        // \n there.
        EXPECT_EQ(o.ret, -1) << name;
        EXPECT_EQ(o.error_code(), 999) << name;
        // The name exactly as passed.
        EXPECT_EQ(o.error_text(), "imread: Can not open file " + name + ".\r\n");
        EXPECT_TRUE(o.results.empty()) << name;
    }
}

TEST(Imread, ArgumentsTheHostRefuses) {
    struct Case {
        std::vector<Value> args;
        int lhs;
        std::string error;
    } cases[] = {
        {{}, 1, "imread: Wrong number of input arguments: 1 to 2 expected.\n"},
        {{Value::string("a.png"), Value::scalar(1), Value::scalar(1)}, 1,
         "imread: Wrong number of input arguments: 1 to 2 expected.\n"},
        {{Value::string("a.png")}, 4, "imread: Wrong number of output arguments: 1 to 3 expected.\n"},
        {{Value::scalar(3)}, 1, "imread: Wrong type for input argument #1: String expected.\n"},
        {{Value::string("a.png"), Value::string("b.png")}, 1,
         "imread: Wrong type for input argument #2: Real matrix expected.\n"},
    };
    for (const auto &c : cases) {
        // Too few and too many arguments get the same text, because imread takes a range of 1 to
        // 2. The last case answers about argument 2 and not about the file a.png, so the argument
        // types come before the file.
        Outcome o = driver().call(driver().fin_of("imread"), c.args, c.lhs);
        EXPECT_EQ(o.ret, 0);
        EXPECT_EQ(o.error_text(), c.error);
        EXPECT_TRUE(o.results.empty());
    }
}

TEST(Imwrite, ReadWriteGivesTheSamePixels) {
    // imread then int_imwrite: the planes are reversed again on the way in.
    for (const char *ext : {".png", ".bmp", ".tif", ".ppm"}) {
        cv::Mat card = Card(9, 11, CV_8UC3);
        std::string in = Write(std::string("in") + ext, card);
        Outcome r = call("imread", {Value::string(in)});
        ASSERT_EQ(r.results.size(), 1u) << ext << r.error_text();
        std::string out = scratch(std::string("out") + ext);
        // The image comes first and the path second. The matrix goes in just as imread returned
        // it, with red in plane 0, and int_imwrite turns the planes back into BGR order.
        Outcome w = call("int_imwrite", {r.results[0], Value::string(out)});
        EXPECT_EQ(w.ret, 0) << ext;
        EXPECT_FALSE(w.raised()) << ext << " " << w.error_text();
        ASSERT_EQ(w.results.size(), 1u);
        EXPECT_EQ(w.results[0].type, host::Real);
        EXPECT_EQ(WriteResult(w), 1) << ext;
        // Same accepts no difference at all, so the loop above must hold lossless formats only.
        EXPECT_TRUE(Same(ReadBack(out), card)) << ext;
    }
}

TEST(Imwrite, ImagesItSaves) {
    // A grey uint8 matrix, a 2-D and a 3-plane uint8 hypermatrix, a colour JPEG.
    struct Case {
        const char *file;
        Value image;
        // Left empty for the JPEG, where exact pixels cannot be expected; the loop then checks
        // just that the file is there. The other images are given in file order, as OpenCV reads
        // them: the column-major 1, 4, 2, 5, 3, 6 is the table 1 2 3 over 4 5 6, and the planes
        // 255, 0, 0 are the BGR pixel (0, 0, 255).
        cv::Mat expect;
    } cases[] = {
        {"grey.png", Value::integer(host::UInt8, 2, 3, {1, 4, 2, 5, 3, 6}),
         (cv::Mat_<uint8_t>(2, 3) << 1, 2, 3, 4, 5, 6)},
        {"hm2.png", Value::hypermatrix({1, 2}, Value::integer(host::UInt8, 1, 2, {9, 8})),
         (cv::Mat_<uint8_t>(1, 2) << 9, 8)},
        {"red.png", Value::hypermatrix({1, 1, 3}, Value::integer(host::UInt8, 1, 3, {255, 0, 0})),
         cv::Mat(1, 1, CV_8UC3, cv::Scalar(0, 0, 255))},
        {"red.jpg", Value::hypermatrix({8, 8, 3}, Value::integer(host::UInt8, 8, 24, std::vector<long long>(192, 0))),
         cv::Mat()},
    };
    for (const auto &c : cases) {
        std::string path = scratch(c.file);
        Outcome o = call("int_imwrite", {c.image, Value::string(path)});
        EXPECT_EQ(o.ret, 0) << c.file;
        EXPECT_FALSE(o.raised()) << c.file << " " << o.error_text();
        EXPECT_EQ(WriteResult(o), 1) << c.file;
        if (!c.expect.empty()) EXPECT_TRUE(Same(ReadBack(path), c.expect)) << c.file;
        else EXPECT_TRUE(exists(path)) << c.file;
    }
}

TEST(Imwrite, RefusalsLeaveNoFile) {
    const char kUint8[] = "int_imwrite: Only UINT8 image can be saved.\r\n";
    const char kChannels[] = "int_imwrite: Only single-channel or 3-channel can be saved.\r\n";
    const char kInternal[] = "int_imwrite: Internal error: can not alloc memory.\r\n";
    struct Case {
        const char *what;
        Value image;
        // error is what the call raises, printed what it writes out beside it. When the value
        // cannot be converted to an image, the reason is printed and the raised text is the
        // general one in kInternal. When it converts but may not be saved, the raised text says
        // why and nothing is printed. The broken hypermatrix declares 2 * 2 * 3 = 12 elements and
        // has 11.
        std::string error, printed;
    } cases[] = {
        {"double matrix", Value::real(2, 2, {0, 1, 2, 3}), kUint8, ""},
        {"int16 matrix", Value::integer(host::Int16, 2, 2, {}), kUint8, ""},
        {"int8 matrix", Value::integer(host::Int8, 1, 1, {}), kUint8, ""},
        {"uint16 matrix", Value::integer(host::UInt16, 2, 2, {1, 2, 3, 4}), kUint8, ""},
        {"NaN double", Value::real(1, 1, {std::numeric_limits<double>::quiet_NaN()}), kUint8, ""},
        {"double hm", Value::hypermatrix({1, 1, 3}, Value::real(3, 1, {})), kUint8, ""},
        {"4-plane uint8", Value::hypermatrix({2, 2, 4}, Value::integer(host::UInt8, 2, 8, {})), kChannels, ""},
        {"2-plane uint8", Value::hypermatrix({2, 2, 2}, Value::integer(host::UInt8, 2, 4, {})), kChannels, ""},
        // The channel count is checked before the depth.
        {"4-plane double", Value::hypermatrix({1, 1, 4}, Value::real(4, 1, {})), kChannels, ""},
        {"string", Value::string("x"), kInternal, "This data type can't be converted to an image.\r\n"},
        {"uint32", Value::integer(host::UInt32, 1, 1, {1}), kInternal,
         "This integer data type is not supported by TALMO. Integer type number: 14. \r\n"},
        {"broken hm", Value::hypermatrix({2, 2, 3}, Value::integer(host::UInt8, 1, 11, {})), kInternal,
         "Broken hypermatrix: The hypermatrix declares 2 X 2 X 3, but actually 11 elements.\r\n"},
    };
    int i = 0;
    for (const auto &c : cases) {
        // Every case gets a file name of its own, so the check that no file exists cannot be upset
        // by the case before it.
        std::string path = scratch("refused" + std::to_string(i++) + ".png");
        Outcome o = call("int_imwrite", {c.image, Value::string(path)});
        EXPECT_EQ(o.ret, 0) << c.what;
        EXPECT_EQ(o.error_code(), 999) << c.what;
        EXPECT_EQ(o.errors.size(), 1u) << c.what;
        EXPECT_EQ(o.error_text(), c.error) << c.what;
        EXPECT_EQ(o.printed, c.printed) << c.what;
        // A refusal raises an error and still names a result, -1, with a return value of 0. This
        // differs from imread, whose failures leave no result.
        EXPECT_EQ(WriteResult(o), -1) << c.what;
        EXPECT_FALSE(exists(path)) << c.what;
    }
}

TEST(Imwrite, FilesOpenCVWillNotWrite) {
    // Not written is a 0 and a clean return: an unknown extension, no directory,
    // no extension at all, an empty image.
    Value grey = Value::integer(host::UInt8, 2, 2, {1, 2, 3, 4});
    struct Case {
        Value image;
        std::string file;
    } cases[] = {
        {grey, scratch("picture.unknownext")},
        {grey, scratch("no-extension")},
        {grey, scratch("missing-dir/picture.png")},
        {Value::integer(host::UInt8, 0, 0, {}), scratch("empty.png")},
    };
    for (const auto &c : cases) {
        Outcome o = call("int_imwrite", {c.image, Value::string(c.file)});
        EXPECT_EQ(o.ret, 0) << c.file;
        EXPECT_FALSE(o.raised()) << c.file << " " << o.error_text();
        // 0 says that the image was acceptable but no file came of it, and no error goes with it;
        // a script has to look at the result to notice. -1, in the test above, goes with a raised
        // error.
        EXPECT_EQ(WriteResult(o), 0) << c.file;
        EXPECT_FALSE(exists(c.file)) << c.file;
    }
}

TEST(Imwrite, ArgumentsTheHostRefuses) {
    Value grey = Value::integer(host::UInt8, 1, 1, {1});
    struct Case {
        std::vector<Value> args;
        std::string error;
    } cases[] = {
        {{grey}, "int_imwrite: Wrong number of input arguments: 2 expected.\n"},
        {{grey, Value::string("a.png"), Value::string("b")}, "int_imwrite: Wrong number of input arguments: 2 expected.\n"},
        {{grey, Value::scalar(1)}, "int_imwrite: Wrong type for input argument #2: String expected.\n"},
        {{grey, Value::hypermatrix({1, 1, 3}, Value::integer(host::UInt8, 1, 3, {1, 2, 3}))},
         "int_imwrite: Wrong type for input argument #2: String expected.\n"},
    };
    for (const auto &c : cases) {
        // None of these calls reaches the saving code: the result list is empty, where a refusal
        // by int_imwrite itself would hold -1.
        Outcome o = call("int_imwrite", c.args);
        EXPECT_EQ(o.ret, 0);
        EXPECT_EQ(o.error_text(), c.error);
        EXPECT_TRUE(o.results.empty());
    }
}

// A five-entry palette (red, green, blue, two greys of sorts) and its indices.
const std::string kPalette = Bytes({255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30, 200, 100, 50});
// The palette's bytes, three to an entry in the order red, green, blue, divided by 255. The test
// compares doubles for equality, so the values are written as the same division and not as rounded
// decimals.
const std::vector<std::vector<double>> kMap = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1},
                                               {10 / 255.0, 20 / 255.0, 30 / 255.0},
                                               {200 / 255.0, 100 / 255.0, 50 / 255.0}};

TEST(Imread, PalettePngGivesIndicesAndMap) {
    struct Case {
        const char *what;
        std::string path;
        int rows, cols;
        // The expected tables are written row by row and turned by Columns. For the 1-bit case,
        // 0xa5 is 10100101 and the top bit of 0x80 adds the ninth index, 1. For the 4-bit case,
        // 0x01 0x20 gives 0, 1, 2 and a last half byte that is dropped. With tRNS holding 0 and
        // 128, the row 4, 0, 1, 2 has the alpha 255, 0, 128, 255.
        std::vector<std::vector<double>> indices, map, alpha;  // alpha empty: []
    } cases[] = {
        {"8-bit", WritePng("pal8.png", 4, 3, 8, 3, {Bytes({0, 1, 2, 3}), Bytes({4, 0, 1, 2}), Bytes({3, 4, 0, 1})},
                           Chunk("PLTE", kPalette)),
         3, 4, {{0, 1, 2, 3}, {4, 0, 1, 2}, {3, 4, 0, 1}}, kMap, {}},
        // Entries past the tRNS chunk's two are opaque.
        {"8-bit, tRNS", WritePng("pal8t.png", 4, 3, 8, 3, {Bytes({0, 1, 2, 3}), Bytes({4, 0, 1, 2}), Bytes({3, 4, 0, 1})},
                                 Chunk("PLTE", kPalette) + Chunk("tRNS", Bytes({0, 128}))),
         3, 4, {{0, 1, 2, 3}, {4, 0, 1, 2}, {3, 4, 0, 1}}, kMap, {{0, 128, 255, 255}, {255, 0, 128, 255}, {255, 255, 0, 128}}},
        // Two indices a byte, the last half byte of each row padding.
        {"4-bit, odd width", WritePng("pal4.png", 3, 2, 4, 3, {Bytes({0x01, 0x20}), Bytes({0x21, 0x00})},
                                      Chunk("PLTE", kPalette.substr(0, 9))),
         2, 3, {{0, 1, 2}, {2, 1, 0}}, {kMap[0], kMap[1], kMap[2]}, {}},
        // Eight a byte, most significant bit first.
        {"1-bit", WritePng("pal1.png", 9, 1, 1, 3, {Bytes({0xa5, 0x80})}, Chunk("PLTE", kPalette.substr(0, 6))), 1, 9,
         {{1, 0, 1, 0, 0, 1, 0, 1, 1}}, {kMap[0], kMap[1]}, {}},
    };
    for (const auto &c : cases) {
        // Asking for a second result is what switches imread from colours to indices; the test
        // after this one reads palette files with one result. The third result adds the alpha and
        // must not change the first two.
        for (int lhs : {2, 3}) {
            Outcome o = call("imread", {Value::string(c.path)}, lhs);
            ASSERT_EQ(o.ret, 0) << c.what << " " << o.error_text();
            ASSERT_FALSE(o.raised()) << c.what << " " << o.error_text();
            ASSERT_EQ(o.results.size(), size_t(lhs)) << c.what;
            const Value &a = o.results[0], &map = o.results[1];
            EXPECT_EQ(a.type, host::Integer) << c.what;
            EXPECT_EQ(a.subtype, host::UInt8) << c.what;
            EXPECT_EQ(a.rows, c.rows) << c.what;
            EXPECT_EQ(a.cols, c.cols) << c.what;
            // The indices stay zero-based, as they are in the file: index 0 belongs to the first
            // row of the map.
            EXPECT_EQ(a.values(), Columns(c.indices)) << c.what;
            EXPECT_EQ(map.type, host::Real) << c.what;
            // The map has as many rows as the PLTE chunk has entries, not as many as the bit depth
            // could address: the 4-bit file has 9 palette bytes and so 3 rows, not 16.
            EXPECT_EQ(map.rows, int(c.map.size())) << c.what;
            EXPECT_EQ(map.cols, 3) << c.what;
            EXPECT_EQ(map.values(), Columns(c.map)) << c.what;
            if (lhs < 3) continue;
            const Value &alpha = o.results[2];
            if (c.alpha.empty()) {
                EXPECT_TRUE(IsEmpty(alpha)) << c.what << " " << alpha.describe();
            } else {
                EXPECT_EQ(alpha.subtype, host::UInt8) << c.what;
                EXPECT_EQ(alpha.rows, c.rows) << c.what;
                EXPECT_EQ(alpha.values(), Columns(c.alpha)) << c.what;
            }
        }
    }
}

TEST(Imread, PalettePngWithOneResultGivesItsColours) {
    // As it always did: the decoder's colours, four planes with a tRNS chunk.
    std::string plain = WritePng("pal1c.png", 2, 1, 8, 3, {Bytes({1, 3})}, Chunk("PLTE", kPalette));
    std::string clear = WritePng("pal1t.png", 2, 1, 8, 3, {Bytes({1, 3})}, Chunk("PLTE", kPalette) + Chunk("tRNS", Bytes({9, 7})));
    Outcome o = call("imread", {Value::string(plain)});
    ASSERT_EQ(o.results.size(), 1u) << o.error_text();
    EXPECT_EQ(o.results[0].hm_dims(), (std::vector<int>{1, 2, 3}));
    // Indices 1 and 3 are the colours (0, 255, 0) and (10, 20, 30). Plane by plane that is red 0,
    // 10, then green 255, 20, then blue 0, 30.
    EXPECT_EQ(o.results[0].hm_entries().values(), (std::vector<double>{0, 10, 255, 20, 0, 30}));
    o = call("imread", {Value::string(clear)});
    ASSERT_EQ(o.results.size(), 1u) << o.error_text();
    EXPECT_EQ(o.results[0].hm_dims(), (std::vector<int>{1, 2, 4}));
    // Alpha is the decoder's last channel and therefore the first plane. Index 1 takes the second
    // tRNS byte, 7; index 3 lies past the end of the chunk and is opaque, 255.
    EXPECT_EQ(o.results[0].hm_entries().values(), (std::vector<double>{7, 255, 0, 10, 255, 20, 0, 30}));
}

TEST(Imread, AlphaComesApart) {
    // Colour planes red, green, blue in the image; the alpha plane alone, of its class.
    struct Case {
        const char *file;
        cv::Mat image;
        int subtype;
    } cases[] = {
        {"apart8.png", Card(3, 4, CV_8UC4), host::UInt8},
        {"apart16.png", Card(2, 5, CV_16UC4), host::UInt16},
        {"apart8.tif", Card(4, 2, CV_8UC4), host::UInt8},
    };
    for (const auto &c : cases) {
        std::string path = Write(c.file, c.image);
        // bgr is allocated here because mixChannels writes into existing images and does not
        // create them. The pairs in colour copy channels 0, 1 and 2 to the same places and leave
        // out channel 3, the alpha.
        cv::Mat bgr(c.image.size(), CV_MAKETYPE(c.image.depth(), 3)), alpha;
        const int colour[] = {0, 0, 1, 1, 2, 2};
        cv::mixChannels(&c.image, 1, &bgr, 1, colour, 3);
        cv::extractChannel(c.image, alpha, 3);
        for (int lhs : {2, 3}) {
            Outcome o = call("imread", {Value::string(path)}, lhs);
            ASSERT_FALSE(o.raised()) << c.file << " " << o.error_text();
            ASSERT_EQ(o.results.size(), size_t(lhs)) << c.file;
            const Value &a = o.results[0];
            ASSERT_TRUE(a.is_hypermatrix()) << c.file << " " << a.describe();
            // Three planes even with two results: the alpha is split off whether or not the caller
            // asks for it. With one result the same kind of file gives four planes, as alpha.png
            // does in FilesOfEachKind.
            EXPECT_EQ(a.hm_dims(), (std::vector<int>{c.image.rows, c.image.cols, 3})) << c.file;
            EXPECT_EQ(a.hm_entries().subtype, c.subtype) << c.file;
            EXPECT_EQ(a.hm_entries().values(), HostOrder(bgr)) << c.file;
            EXPECT_TRUE(IsEmpty(o.results[1])) << c.file;
            if (lhs < 3) continue;
            const Value &al = o.results[2];
            EXPECT_EQ(al.type, host::Integer) << c.file;
            EXPECT_EQ(al.subtype, c.subtype) << c.file;
            EXPECT_EQ(al.rows, c.image.rows) << c.file;
            EXPECT_EQ(al.cols, c.image.cols) << c.file;
            EXPECT_EQ(al.values(), HostOrder(alpha)) << c.file;
        }
    }
}

TEST(Imread, GreyWithAlphaIsOnePlaneAndItsAlpha) {
    std::string path = WritePng("greyalpha.png", 2, 2, 8, 4, {Bytes({10, 200, 90, 30}), Bytes({0, 255, 255, 0})});
    Outcome o = call("imread", {Value::string(path)}, 3);
    ASSERT_EQ(o.results.size(), 3u) << o.error_text();
    EXPECT_EQ(o.results[0].subtype, host::UInt8);
    EXPECT_EQ(o.results[0].rows, 2);
    // Each row holds pairs of grey and alpha: (10, 200), (90, 30) over (0, 255), (255, 0). Read
    // down the columns, the grey is 10, 0, 90, 255 and the alpha 200, 255, 30, 0.
    EXPECT_EQ(o.results[0].values(), (std::vector<double>{10, 0, 90, 255}));
    EXPECT_TRUE(IsEmpty(o.results[1]));
    EXPECT_EQ(o.results[2].values(), (std::vector<double>{200, 255, 30, 0}));
    // One result: four planes, as the decoder gives it.
    o = call("imread", {Value::string(path)});
    ASSERT_EQ(o.results.size(), 1u) << o.error_text();
    EXPECT_EQ(o.results[0].hm_dims(), (std::vector<int>{2, 2, 4}));
}

TEST(Imread, NoPaletteNoAlphaGivesEmpties) {
    for (const char *file : {"plain.png", "plain.bmp", "plain.jpg"}) {
        cv::Mat card = Card(5, 6, CV_8UC3);
        std::string path = Write(file, card);
        Outcome one = call("imread", {Value::string(path)});
        ASSERT_EQ(one.results.size(), 1u) << file << " " << one.error_text();
        Outcome o = call("imread", {Value::string(path)}, 3);
        ASSERT_EQ(o.results.size(), 3u) << file << " " << o.error_text();
        EXPECT_EQ(o.results[0].hm_dims(), one.results[0].hm_dims()) << file;
        // Compared with the one-result call and not with the card, because the JPEG does not
        // return the card's exact values.
        EXPECT_EQ(o.results[0].hm_entries().values(), one.results[0].hm_entries().values()) << file;
        EXPECT_TRUE(IsEmpty(o.results[1])) << file;
        EXPECT_TRUE(IsEmpty(o.results[2])) << file;
    }
    Outcome o = call("imread", {Value::string(Write("plaingrey.png", Card(3, 3, CV_8UC1)))}, 2);
    ASSERT_EQ(o.results.size(), 2u) << o.error_text();
    EXPECT_EQ(o.results[0].values(), HostOrder(Card(3, 3, CV_8UC1)));
    EXPECT_TRUE(IsEmpty(o.results[1]));
}

TEST(Imread, PagesOfAMultiPageTiff) {
    // The pages are made to be told apart: the second has the first one's size but shifted
    // colours, and the third differs in size and in channel count. Returning the wrong page, or
    // page 1 each time, fails the comparison.
    std::vector<cv::Mat> pages = {Card(3, 4, CV_8UC3), Card(3, 4, CV_8UC3) + cv::Scalar(1, 2, 3), Card(2, 5, CV_8UC1)};
    std::string path = scratch("pages.tif");
    ASSERT_TRUE(cv::imwritemulti(path, pages));
    for (int k = 1; k <= 3; ++k) {
        // Pages count from 1 for the caller and from 0 in the vector, so k = 1 is pages[0].
        const cv::Mat &page = pages[size_t(k - 1)];
        for (int lhs : {1, 2}) {
            Outcome o = call("imread", {Value::string(path), Value::scalar(k)}, lhs);
            ASSERT_FALSE(o.raised()) << k << " " << o.error_text();
            ASSERT_EQ(o.results.size(), size_t(lhs)) << k;
            const Value &a = o.results[0];
            // A grey page is a plain matrix and has no hypermatrix entries to ask for, so the two
            // kinds are read differently.
            if (page.channels() == 1) EXPECT_EQ(a.values(), HostOrder(page)) << k;
            else EXPECT_EQ(a.hm_entries().values(), HostOrder(page)) << k;
            if (lhs == 2) {
                EXPECT_TRUE(IsEmpty(o.results[1])) << k;
            }
        }
    }
    // No page given is page 1; page 1 of a single image is that image.
    Outcome first = call("imread", {Value::string(path)});
    ASSERT_EQ(first.results.size(), 1u) << first.error_text();
    EXPECT_EQ(first.results[0].hm_entries().values(), HostOrder(pages[0]));
    std::string single = Write("single.png", Card(2, 2, CV_8UC3));
    Outcome o = call("imread", {Value::string(single), Value::scalar(1)});
    ASSERT_EQ(o.results.size(), 1u) << o.error_text();
    EXPECT_EQ(o.results[0].hm_entries().values(), HostOrder(Card(2, 2, CV_8UC3)));
}

TEST(Imread, PagesThatAreNotThere) {
    std::string tiff = scratch("two.tif");
    ASSERT_TRUE(cv::imwritemulti(tiff, std::vector<cv::Mat>{Card(2, 2, CV_8UC1), Card(2, 2, CV_8UC1)}));
    std::string png = Write("one.png", Card(2, 2, CV_8UC1));
    // One message covers whatever is not a single positive whole number: zero, negatives,
    // fractions, NaN, infinity, a matrix and []. 1e300 gets it too, although it is a whole number,
    // and not the message about the file's page count.
    const std::string kWhole = "imread: Wrong value for input argument #2: A positive integer page number expected.\r\n";
    struct Case {
        std::string file;
        Value page;
        std::string error;
    } cases[] = {
        {tiff, Value::scalar(3), "imread: Wrong value for input argument #2: Page 3 asked, file " + tiff + " has 2 page(s).\r\n"},
        {png, Value::scalar(2), "imread: Wrong value for input argument #2: Page 2 asked, file " + png + " has 1 page(s).\r\n"},
        {tiff, Value::scalar(0), kWhole},
        {tiff, Value::scalar(-1), kWhole},
        {tiff, Value::scalar(1.5), kWhole},
        {tiff, Value::scalar(std::numeric_limits<double>::quiet_NaN()), kWhole},
        {tiff, Value::scalar(std::numeric_limits<double>::infinity()), kWhole},
        {tiff, Value::scalar(1e300), kWhole},
        {tiff, Value::real(1, 2, {1, 2}), kWhole},
        {tiff, Value::empty(), kWhole},
        // The page is checked before the file is opened.
        {"missing.tif", Value::scalar(0), kWhole},
        {"missing.tif", Value::scalar(2), "imread: Can not open file missing.tif.\r\n"},
    };
    for (const auto &c : cases) {
        // Run with one and with three results, since the page must be checked alike whichever way
        // the file is then read.
        for (int lhs : {1, 3}) {
            Outcome o = call("imread", {Value::string(c.file), c.page}, lhs);
            EXPECT_EQ(o.error_code(), 999) << c.page.describe();
            EXPECT_EQ(o.error_text(), c.error) << c.page.describe();
            EXPECT_TRUE(o.results.empty()) << c.page.describe();
        }
    }
}

TEST(Imread, GifNamesItsFormat) {
    // One pixel, written byte by byte.
    std::string gif = scratch("one.gif");
    std::ofstream(gif, std::ios::binary) << Bytes({0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 1, 0, 1, 0, 0x80, 0, 0, 0, 0, 0, 0xff,
                                                   0xff, 0xff, 0x2c, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 1, 0, 0x3b});
    for (int lhs : {2, 3}) {
        Outcome o = call("imread", {Value::string(gif)}, lhs);
        EXPECT_EQ(o.error_code(), 999);
        // The message that names the format appears when two or three results are asked for. With
        // one result the general message below stays, so scripts that compare its text keep
        // working.
        EXPECT_EQ(o.error_text(), "imread: Can not read GIF file " + gif + ": OpenCV 4.6 has no GIF decoder.\r\n");
        EXPECT_TRUE(o.results.empty());
    }
    // One result: the message every undecodable file has, as before.
    Outcome o = call("imread", {Value::string(gif)});
    EXPECT_EQ(o.error_text(), "imread: Can not open file " + gif + ".\r\n");
}

TEST(Imread, FilesThatCannotBeOpenedWithEveryResultCount) {
    // A palette PNG cut short: the decoder refuses it before the palette reader sees it.
    std::string full = WritePng("cut.png", 4, 3, 8, 3, {Bytes({0, 1, 2, 3}), Bytes({4, 0, 1, 2}), Bytes({3, 4, 0, 1})},
                                Chunk("PLTE", kPalette));
    std::string cut = scratch("cut_short.png");
    {
        std::ifstream in(full, std::ios::binary);
        // The extra parentheses around the first iterator keep this from being parsed as the
        // declaration of a function.
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The 20 bytes are the 12 of the IEND chunk, the 4 of IDAT's CRC and the 4 of the Adler-32
        // sum. The palette and the rows of indices are still whole, so a reader that looked just
        // at PLTE would find nothing wrong.
        std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() - 20);
    }
    for (const std::string &name : {std::string("missing.png"), cut, scratch_dir(), std::string("")}) {
        for (int lhs : {2, 3}) {
            Outcome o = call("imread", {Value::string(name)}, lhs);
            EXPECT_EQ(o.error_code(), 999) << name;
            // The same text as with one result, and no partial results: neither a map nor an alpha
            // plane is returned for a file whose image cannot be decoded.
            EXPECT_EQ(o.error_text(), "imread: Can not open file " + name + ".\r\n") << name;
            EXPECT_TRUE(o.results.empty()) << name;
        }
    }
}
