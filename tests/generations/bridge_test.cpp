// The image-matrix bridge: element codes, host order <-> image order, host
// arguments -> IplImage, IplImage -> host results.  The bridge is exported for
// other native code; these tests play such code: a handler of their own, run by
// the host's runner through the driver's stack, calls Mat2IplImg and IplImg2Mat.
#include "talmo_test.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <functional>
#include <random>

#include <opencv2/core.hpp>
#include <opencv2/core/core_c.h>
#include <opencv2/imgproc.hpp>

#include "mat_values.h"
#include "talmo_bridge.h"

using namespace talmo_test;
using host::Value;

namespace {

// ---------------------------------------------------------------- a handler of our own

std::function<int(char *)> g_body;

// The body lives in a global because sci_gateway takes a plain function, which can't carry
// captures. Whatever g_body holds when invoke runs is the handler, so a test must set it before
// each run.
int TestHandler(char *fname) { return g_body(fname); }
int TestEntry() {
    sci_gateway((char *)"bridge", TestHandler);
    return 0;
}

// Runs body as a handler with args on the stack.
host::Outcome RunHandler(const std::vector<Value> &args, std::function<int(char *)> body) {
    // The body stays in g_body after the run, with references into the caller's frame. That holds
    // up because invoke finishes before this function returns; don't invoke again later without
    // setting a new body.
    g_body = std::move(body);
    host::raw::begin();
    // Arguments go up in vector order, so args[0] is position 1 for the handler. An empty vector
    // leaves position 1 free for a result, which Result relies on.
    for (const auto &a : args) host::raw::push(a);
    return host::raw::invoke(&TestEntry, 1, 1);
}

// What Mat2IplImg(1) made of an argument: the record's fields and each row's data.
struct Seen {
    // Stays false when Mat2IplImg gives null. The other fields then keep defaults that describe no
    // image, with origin at -1 because 0 is a real origin.
    bool made = false;
    int width = 0, height = 0, depth = 0, channels = 0, origin = -1;
    std::vector<std::vector<unsigned char>> rows;  // W*N*B bytes each
};

Seen Convert(const Value &arg, host::Outcome *outcome = nullptr) {
    Seen seen;
    host::Outcome o = RunHandler({arg}, [&](char *) {
        // ImagePtr owns the image and lets it go when the lambda ends, so everything a test wants
        // to look at later is copied into seen here.
        ImagePtr image(Mat2IplImg(1));
        if (!image) return 0;
        seen.made = true;
        seen.width = image->width;
        seen.height = image->height;
        seen.depth = image->depth;
        seen.channels = image->nChannels;
        seen.origin = image->origin;
        // Signed depths carry a flag in the top bit, and the mask leaves just the bit count:
        // IPL_DEPTH_16S is 0x80000010, which gives 16 and so 2 bytes. Rows are stepped by
        // widthStep but only row_bytes are kept, so alignment bytes never reach a comparison: a
        // 3-wide uint8 row keeps 3 bytes of its 4.
        int row_bytes = image->width * image->nChannels * ((image->depth & 0xff) / 8);
        for (int r = 0; r < image->height; ++r) {
            const unsigned char *p = reinterpret_cast<unsigned char *>(image->imageData) + r * image->widthStep;
            seen.rows.emplace_back(p, p + row_bytes);
        }
        return 0;
    });
    // Handed out whether or not an image was made, since the refusal tests need the printed text
    // and the errors of a run that gave none.
    if (outcome) *outcome = o;
    return seen;
}

// Mat2IplImg(1) then IplImg2Mat at position 2, named as the result.
host::Outcome RoundTrip(const Value &arg) {
    // Position 1 is still taken by the argument, so the result is built at 2 and LhsVar(1) = 2
    // names it as the first output. When no image is made nothing is named, and callers see that
    // in the size of results.
    return RunHandler({arg}, [](char *) {
        ImagePtr image(Mat2IplImg(1));
        if (!image) return -1;
        IplImg2Mat(image.get(), 2);
        LhsVar(1) = 2;
        return 0;
    });
}

// IplImg2Mat(image, 1) with no arguments on the stack; returns its result too.
host::Outcome Result(IplImage *image, int *ret = nullptr) {
    // The result is named only when IplImg2Mat reports success. After a failure position 1 may
    // hold nothing, so naming it would refer to a variable that was never made.
    return RunHandler({}, [&](char *) {
        int r = IplImg2Mat(image, 1);
        if (ret) *ret = r;
        if (r) LhsVar(1) = 1;
        return 0;
    });
}

// Gives the low `width` bytes of each number as they lie in memory on a little-endian machine:
// with width 2, -2 becomes fe ff and 300 becomes 2c 01. Two's complement makes the cut right for
// negative numbers as long as the value fits the width.
std::vector<unsigned char> Bytes(std::initializer_list<int> v, int width) {
    std::vector<unsigned char> out;
    for (int x : v) {
        long long u = x;
        unsigned char b[8];
        std::memcpy(b, &u, 8);
        out.insert(out.end(), b, b + width);
    }
    return out;
}

// Copies the elements' own memory, so a test can state a row of doubles by value and still compare
// it byte by byte with Seen::rows.
template <typename T> std::vector<unsigned char> BytesOf(const std::vector<T> &v) {
    std::vector<unsigned char> out(v.size() * sizeof(T));
    std::memcpy(out.data(), v.data(), out.size());
    return out;
}

// Ties an IplImage depth to the host's element code and the element size. The tests that cover
// every depth loop over a table of these, so a new depth joins them by a new row there.
struct Depth {
    int depth;
    // For integers this is the host's subtype number, with ten added for unsigned: 1 and 11 for
    // one byte, 2 and 12 for two. 32 and 64 mark float and double, which both come back to the
    // host as real matrices.
    int code;
    int bytes;
    int cv_depth;
};
// The signed IPL constants are unsigned expressions with the top bit set, and braces forbid
// narrowing them to int, hence the casts. The random-shape test counts on seven rows here in its
// final check.
const Depth kDepths[] = {
    {static_cast<int>(IPL_DEPTH_8S), 1, 1, CV_8S},   {static_cast<int>(IPL_DEPTH_16S), 2, 2, CV_16S},
    {static_cast<int>(IPL_DEPTH_32S), 4, 4, CV_32S}, {IPL_DEPTH_8U, 11, 1, CV_8U},
    {IPL_DEPTH_16U, 12, 2, CV_16U},                  {IPL_DEPTH_32F, 32, 4, CV_32F},
    {IPL_DEPTH_64F, 64, 8, CV_64F},
};

// The conversion as first written: one walk over host order, one element per step.
void ReferenceToImage(const unsigned char *src, unsigned char *img, int H, int W, int N, int B, int step) {
    // The source is read straight through: rows change fastest, then columns, then planes. Plane p
    // goes to channel N-1-p, so with N = 3 the first plane lands in the third element of each
    // pixel. Only pixel bytes are written, which lets callers prefill the buffer and find the
    // padding as they left it.
    for (int p = 0; p < N; ++p)
        for (int c = 0; c < W; ++c)
            for (int r = 0; r < H; ++r, src += B)
                std::memcpy(img + size_t(r) * step + (size_t(c) * N + (N - 1 - p)) * B, src, B);
}
// Same walk and same index as the other direction with source and destination exchanged, so the
// two are exact inverses. The destination is packed and every one of its bytes is written.
void ReferenceToHost(const unsigned char *img, unsigned char *dst, int H, int W, int N, int B, int step) {
    for (int p = 0; p < N; ++p)
        for (int c = 0; c < W; ++c)
            for (int r = 0; r < H; ++r, dst += B)
                std::memcpy(dst, img + size_t(r) * step + (size_t(c) * N + (N - 1 - p)) * B, B);
}

// An image header over a buffer of our own with `pad` extra bytes per row.
struct PaddedImage {
    // The header points into the vector beside it. The vector frees the pixels, so the header must
    // not go to cvReleaseImage, and a copy of this struct would still point at the first one's
    // buffer.
    IplImage header;
    std::vector<unsigned char> buffer;
    PaddedImage(int W, int H, int depth, int N, int pad, unsigned char fill) {
        cvInitImageHeader(&header, cvSize(W, H), depth, N);
        int B = (depth & 0xff) / 8;
        // cvInitImageHeader rounds rows up to its default alignment; this replaces that with
        // exactly the data plus pad. A 1x1 uint8 image with pad 0 then has a step of 1, a layout
        // cvCreateImage would not produce. imageSize has to be recomputed to agree.
        header.widthStep = W * N * B + pad;
        header.imageSize = header.widthStep * H;
        // One byte more than the image needs. Tests compare the whole buffer, so a write just past
        // the last row changes this byte and shows up as a difference.
        buffer.assign(size_t(header.imageSize) + 1, fill);
        header.imageData = reinterpret_cast<char *>(buffer.data());
    }
};

}  // namespace

// ---------------------------------------------------------------- element codes

TEST(BridgeCodes, TableBothWays) {
    for (const Depth &d : kDepths) {
        // Each row is checked in both directions, which also shows that no two depths share a
        // code.
        EXPECT_EQ(SciType2IplType(d.code), d.depth) << d.code;
        EXPECT_EQ(IplType2SciType(d.depth), d.code) << d.depth;
    }
    // Zero is the answer for no match, so it can't be a valid depth. The list holds the host's
    // 32-bit unsigned and 64-bit codes (14, 8 and 18), which have no IplImage depth here, along
    // with neighbours of valid codes.
    for (int code : {0, 3, 8, 14, 18, 16, 31, 65, -1}) EXPECT_EQ(SciType2IplType(code), 0) << code;
    // Near misses: host codes such as 2, 4 and 12 given in place of depths, the sign flag alone,
    // the flag with a bit count that has no signed form (0x80000040), and 8 with a stray high bit
    // (0x88). A lookup that masked the depth before comparing would wrongly accept some of them.
    for (unsigned depth : {0u, 1u, 2u, 4u, 12u, 24u, 0x80000001u, 0x80000040u, 0x88u, 0x80000000u, 0xfffffff8u})
        EXPECT_EQ(IplType2SciType(static_cast<int>(depth)), 0) << depth;
}

// ---------------------------------------------------------------- layouts

TEST(BridgeLayout, HostBufferLandsRowByRow) {
    // 1 4 2 5 3 6 in host order is the 2x3 matrix [1 2 3; 4 5 6].
    Seen s = Convert(Value::integer(host::UInt8, 2, 3, {1, 4, 2, 5, 3, 6}));
    ASSERT_TRUE(s.made);
    EXPECT_EQ(s.rows, (std::vector<std::vector<unsigned char>>{{1, 2, 3}, {4, 5, 6}}));

    // The same matrix as doubles, now straight through MatData2ImgData with no argument on the
    // stack. The expected value 1 + 3r + c counts along the rows: row 1, column 0 gives 4, which
    // is the second element in host order.
    std::vector<double> host{1, 4, 2, 5, 3, 6};
    IplImage *image = cvCreateImage(cvSize(3, 2), IPL_DEPTH_64F, 1);
    ASSERT_EQ(MatData2ImgData(image, host.data()), 1);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(reinterpret_cast<double *>(image->imageData + r * image->widthStep)[c], 1 + 3 * r + c);
    cvReleaseImage(&image);
}

TEST(BridgeLayout, ChannelsReverseIntoPlanes) {
    // Four channels: channel 3 is plane 0, channel 0 is plane 3.
    const int H = 2, W = 3, N = 4;
    IplImage *image = cvCreateImage(cvSize(W, H), IPL_DEPTH_16U, N);
    // Each value spells its own place: channel in the thousands, row in the tens, column in the
    // units. Any swap of axes therefore gives a wrong number. Host index 5 is plane 0, column 2,
    // row 1 and must hold 3012, from channel 3.
    for (int r = 0; r < H; ++r)
        for (int c = 0; c < W; ++c)
            for (int k = 0; k < N; ++k)
                reinterpret_cast<uint16_t *>(image->imageData + r * image->widthStep)[c * N + k] =
                    uint16_t(1000 * k + 10 * r + c);
    std::vector<uint16_t> host(H * W * N);
    ASSERT_EQ(ImgData2MatData(image, host.data()), 1);
    for (int p = 0; p < N; ++p)
        for (int c = 0; c < W; ++c)
            for (int r = 0; r < H; ++r)
                EXPECT_EQ(host[r + c * H + p * H * W], 1000 * (N - 1 - p) + 10 * r + c) << p << " " << r << " " << c;
    // And back.
    std::vector<unsigned char> before(image->imageData, image->imageData + image->imageSize);
    // Clears the pixels so that the comparison below can't pass on what was already there.
    std::memset(image->imageData, 0, image->imageSize);
    ASSERT_EQ(MatData2ImgData(image, host.data()), 1);
    // Comparing all of imageSize works because a row is 3 * 4 * 2 = 24 bytes, already a multiple
    // of four, so the image has no alignment bytes that the memset would have changed for good.
    EXPECT_EQ(std::vector<unsigned char>(image->imageData, image->imageData + image->imageSize), before);
    cvReleaseImage(&image);
}

TEST(BridgeLayout, NullPointersGiveZero) {
    IplImage *image = cvCreateImage(cvSize(2, 2), IPL_DEPTH_8U, 1);
    unsigned char buf[4] = {};
    // Each direction is tried with one pointer null and the other valid, so both checks are needed
    // to pass.
    EXPECT_EQ(MatData2ImgData(nullptr, buf), 0);
    EXPECT_EQ(MatData2ImgData(image, nullptr), 0);
    EXPECT_EQ(ImgData2MatData(nullptr, buf), 0);
    EXPECT_EQ(ImgData2MatData(image, nullptr), 0);
    cvReleaseImage(&image);
}

TEST(BridgeLayout, RowPaddingIsNeverTouched) {
    // Every depth, one to four channels, rows with extra bytes: both directions
    // give the reference's bytes, and the padding keeps its sentinel.
    std::mt19937 rng(7);
    for (const Depth &d : kDepths)
        for (int N = 1; N <= 4; ++N) {
            // With an odd pad, rows of 2, 4 and 8 byte elements start at odd addresses from the
            // second row on. A conversion that assumed aligned elements or a step divisible by the
            // element size would go wrong here.
            const int H = 3, W = 5, pad = 11, B = d.bytes;
            PaddedImage img(W, H, d.depth, N, pad, 0xA5);
            std::vector<unsigned char> host(size_t(H) * W * N * B);
            for (auto &b : host) b = static_cast<unsigned char>(rng());
            ASSERT_EQ(MatData2ImgData(&img.header, host.data()), 1);
            // Starts from the same fill as the image's buffer. The reference leaves padding alone,
            // so equality of the whole buffers checks the pixels and the untouched bytes in one
            // go.
            std::vector<unsigned char> expect(img.buffer.size(), 0xA5);
            ReferenceToImage(host.data(), expect.data(), H, W, N, B, img.header.widthStep);
            EXPECT_EQ(img.buffer, expect) << "depth " << d.code << " channels " << N;

            // The padding holds garbage now; the host side must not see it.
            for (int r = 0; r < H; ++r)
                for (int i = 0; i < pad; ++i)
                    img.buffer[size_t(r) * img.header.widthStep + W * N * B + i] = static_cast<unsigned char>(rng());
            // Taken after the padding was overwritten, so the last check shows that reading an
            // image changes neither its pixels nor its padding.
            std::vector<unsigned char> padded = img.buffer;
            std::vector<unsigned char> back(host.size(), 0);
            ASSERT_EQ(ImgData2MatData(&img.header, back.data()), 1);
            EXPECT_EQ(back, host) << "depth " << d.code << " channels " << N;
            EXPECT_EQ(img.buffer, padded);
        }
}

TEST(BridgeLayout, PackedByteReorderings) {
    // img2mat: channel k becomes plane k (no reversal); mat2img is its inverse.
    const int H = 2, W = 3, N = 3;
    std::vector<unsigned char> image(H * W * N), host(H * W * N), again(H * W * N);
    // Values 1 to 18 are all different, so each byte can be traced. Row 1, column 2, channel 1 is
    // image[16], value 17, and must come out at host[1 + 2*2 + 1*6], which is host[11].
    for (int i = 0; i < H * W * N; ++i) image[i] = static_cast<unsigned char>(i + 1);
    // These two functions take width before height and no row step, so the image must be packed.
    // The sides differ here, which makes an exchange of the two sizes visible.
    img2mat(image.data(), host.data(), W, H, N);
    for (int k = 0; k < N; ++k)
        for (int c = 0; c < W; ++c)
            for (int r = 0; r < H; ++r) EXPECT_EQ(host[r + c * H + k * H * W], image[(r * W + c) * N + k]);
    mat2img(host.data(), again.data(), W, H, N);
    EXPECT_EQ(again, image);
}

// ---------------------------------------------------------------- arguments

TEST(BridgeArguments, KindsAndTheirImages) {
    // The expected rows are bytes in channel order. In the int8 dims case, sizes 1 2 2 split the
    // entries 1 2 3 4 into planes 1 2 and 3 4; reversed into channels, the two pixels are 3 1 and
    // 4 2. The entries' own shape plays no part: 4x1 and 1x4 both serve, as only their number must
    // fit the sizes.
    struct Case {
        const char *what;
        Value arg;
        int width, height, depth, channels;
        std::vector<std::vector<unsigned char>> rows;
    } cases[] = {
        {"real", Value::real(2, 2, {1.5, -3, 2, 4}), 2, 2, IPL_DEPTH_64F, 1,
         {BytesOf<double>({1.5, 2}), BytesOf<double>({-3, 4})}},
        {"int8", Value::integer(host::Int8, 1, 2, {-1, 7}), 2, 1, static_cast<int>(IPL_DEPTH_8S), 1, {{0xff, 7}}},
        {"int16", Value::integer(host::Int16, 2, 1, {-2, 300}), 1, 2, static_cast<int>(IPL_DEPTH_16S), 1,
         {Bytes({-2}, 2), Bytes({300}, 2)}},
        {"int32", Value::integer(host::Int32, 1, 1, {-70000}), 1, 1, static_cast<int>(IPL_DEPTH_32S), 1,
         {Bytes({-70000}, 4)}},
        {"uint16", Value::integer(host::UInt16, 1, 2, {65535, 1}), 2, 1, IPL_DEPTH_16U, 1, {Bytes({65535, 1}, 2)}},
        // Planes red (1, 2), green (3, 4), blue (5, 6) of a 1x2 image: channels blue, green, red.
        {"uint8 hm", Value::hypermatrix({1, 2, 3}, Value::integer(host::UInt8, 1, 6, {1, 2, 3, 4, 5, 6})), 2, 1,
         IPL_DEPTH_8U, 3, {{5, 3, 1, 6, 4, 2}}},
        {"real hm", Value::hypermatrix({1, 1, 2}, Value::real(2, 1, {10, 20})), 1, 1, IPL_DEPTH_64F, 2,
         {BytesOf<double>({20, 10})}},
        {"2x2x1 hm", Value::hypermatrix({2, 2, 1}, Value::integer(host::Int16, 4, 1, {1, 2, 3, 4})), 2, 2,
         static_cast<int>(IPL_DEPTH_16S), 1, {Bytes({1, 3}, 2), Bytes({2, 4}, 2)}},
        {"two dims", Value::hypermatrix({1, 3}, Value::real(1, 3, {7, 8, 9})), 3, 1, IPL_DEPTH_64F, 1,
         {BytesOf<double>({7, 8, 9})}},
        // dims of another integer width are read by their own width.
        {"int8 dims", Value::mlist({Value::string_matrix(1, 3, {"hm", "dims", "entries"}),
                                    Value::integer(host::Int8, 1, 3, {1, 2, 2}),
                                    Value::integer(host::UInt8, 1, 4, {1, 2, 3, 4})}),
         2, 1, IPL_DEPTH_8U, 2, {{3, 1, 4, 2}}},
        {"uint16 dims", Value::mlist({Value::string_matrix(1, 3, {"hm", "dims", "entries"}),
                                      Value::integer(host::UInt16, 1, 2, {2, 1}), Value::real(1, 2, {5, 6})}),
         1, 2, IPL_DEPTH_64F, 1, {BytesOf<double>({5}), BytesOf<double>({6})}},
        {"double dims in int8 column", Value::mlist({Value::string_matrix(1, 3, {"hm", "dims", "entries"}),
                                                     Value::integer(host::UInt8, 3, 1, {1, 1, 1}),
                                                     Value::integer(host::Int32, 1, 1, {9})}),
         1, 1, static_cast<int>(IPL_DEPTH_32S), 1, {Bytes({9}, 4)}},
    };
    for (const auto &c : cases) {
        host::Outcome o;
        Seen s = Convert(c.arg, &o);
        // Stops at the first failed case with the bridge's text in the message, since the fields
        // below would only repeat the defaults.
        ASSERT_TRUE(s.made) << c.what << ": " << o.printed << o.error_text();
        // A conversion that works must stay silent; a stray message would appear in the user's
        // console.
        EXPECT_EQ(o.printed, "") << c.what;
        EXPECT_EQ(s.width, c.width) << c.what;
        EXPECT_EQ(s.height, c.height) << c.what;
        EXPECT_EQ(s.depth, c.depth) << c.what;
        EXPECT_EQ(s.channels, c.channels) << c.what;
        EXPECT_EQ(s.origin, 0) << c.what;
        // Comparing the nested vectors also checks the number of rows and each row's length.
        EXPECT_EQ(s.rows, c.rows) << c.what;
    }
}

TEST(BridgeArguments, RefusalsPrintOneLine) {
    const Value names = Value::string_matrix(1, 3, {"hm", "dims", "entries"});
    // Several cases have a matching element count and must still be refused: sizes -1 -1 1
    // multiply to 1 with one entry, and 0 2 1 to 0 with none. So each size has to be checked for
    // being positive before the product is compared. 2097152 * 2097152 * 4194304 is 2^21 * 2^21 *
    // 2^22 = 2^64, which is 0 in 64 bits and would match an empty entries matrix.
    struct Case {
        const char *what;
        Value arg;
        // The full text, with its spaces and \r\n, compared exactly. The choice of message also
        // fixes details: int8 sizes of -1 must be read with their sign, because 255 by 255 against
        // one entry would print the broken-hypermatrix line instead.
        std::string printed;
    } cases[] = {
        {"uint32 matrix", Value::integer(host::UInt32, 2, 2, {1, 2, 3, 4}),
         "This integer data type is not supported by TALMO. Integer type number: 14. \r\n"},
        {"int64 matrix", Value::integer(host::Int64, 1, 1, {1}),
         "This integer data type is not supported by TALMO. Integer type number: 8. \r\n"},
        {"uint64 hm", Value::hypermatrix({1, 1, 1}, Value::integer(host::UInt64, 1, 1, {1})),
         "This integer data type is not supported by TALMO. Integer type number: 18. \r\n"},
        {"uint32 hm", Value::hypermatrix({1, 2}, Value::integer(host::UInt32, 1, 2, {1, 2})),
         "This integer data type is not supported by TALMO. Integer type number: 14. \r\n"},
        {"boolean hm", Value::hypermatrix({2, 2, 1}, Value::boolean(2, 2, {1, 0, 0, 1})),
         "The data type of 1'th argument is 4. It can't be converted to an image.\r\n"},
        {"string hm", Value::hypermatrix({1, 1}, Value::string("x")),
         "The data type of 1'th argument is 10. It can't be converted to an image.\r\n"},
        {"2x2x3 with 11", Value::hypermatrix({2, 2, 3}, Value::real(11, 1, {})),
         "Broken hypermatrix: The hypermatrix declares 2 X 2 X 3, but actually 11 elements.\r\n"},
        {"2x2x3 with 13 ints", Value::hypermatrix({2, 2, 3}, Value::integer(host::UInt8, 1, 13, {})),
         "Broken hypermatrix: The hypermatrix declares 2 X 2 X 3, but actually 13 elements.\r\n"},
        {"uint64 matrix", Value::integer(host::UInt64, 2, 2, {1, 2, 3, 4}),
         "This integer data type is not supported by TALMO. Integer type number: 18. \r\n"},
        {"four dims", Value::hypermatrix({2, 2, 3, 1}, Value::real(12, 1, {})),
         "The 1'th argument is not a hypermatrix.\r\n"},
        {"no dims", Value::mlist({names, Value::integer(host::Int32, 0, 0, {}), Value::real(4, 1, {})}),
         "The 1'th argument is not a hypermatrix.\r\n"},
        {"one dim", Value::hypermatrix({4}, Value::real(4, 1, {})), "The 1'th argument is not a hypermatrix.\r\n"},
        {"names in a column", Value::mlist({Value::string_matrix(3, 1, {"hm", "dims", "entries"}),
                                            Value::integer(host::Int32, 1, 2, {1, 1}), Value::scalar(1)}),
         "The 1'th argument is not a hypermatrix.\r\n"},
        {"other names", Value::mlist({Value::string_matrix(1, 3, {"hm", "dims", "Entries"}),
                                      Value::integer(host::Int32, 1, 2, {1, 1}), Value::scalar(1)}),
         "The 1'th argument is not a hypermatrix.\r\n"},
        {"names in capitals", Value::mlist({Value::string_matrix(1, 3, {"HM", "dims", "entries"}),
                                            Value::integer(host::Int32, 1, 2, {1, 1}), Value::scalar(1)}),
         "The 1'th argument is not a hypermatrix.\r\n"},
        {"string", Value::string("photo.png"), "This data type can't be converted to an image.\r\n"},
        {"boolean", Value::boolean(1, 1, {1}), "This data type can't be converted to an image.\r\n"},
        {"plain list", Value::list({Value::scalar(1)}), "This data type can't be converted to an image.\r\n"},
        // Sizes that describe no image are refused before an image is made.
        {"zero rows", Value::hypermatrix({0, 2, 1}, Value::real(0, 0, {})),
         "The 1'th argument is not a hypermatrix.\r\n"},
        {"negative sizes", Value::hypermatrix({-1, -1, 1}, Value::real(1, 1, {1})),
         "The 1'th argument is not a hypermatrix.\r\n"},
        {"negative channels", Value::hypermatrix({1, 1, -1}, Value::real(1, 1, {1})),
         "The 1'th argument is not a hypermatrix.\r\n"},
        {"int8 dims of -1", Value::mlist({names, Value::integer(host::Int8, 1, 2, {-1, -1}), Value::scalar(1)}),
         "The 1'th argument is not a hypermatrix.\r\n"},
        // Products that wrap to the element count in 64 or in 32 bits.
        {"2^64 elements", Value::hypermatrix({2097152, 2097152, 4194304}, Value::real(0, 0, {})),
         "Broken hypermatrix: The hypermatrix declares 2097152 X 2097152 X 4194304, but actually 0 elements.\r\n"},
        {"2^32 elements",
         Value::hypermatrix({65536, 65536, 1}, Value::real(0, 0, {})),
         "Broken hypermatrix: The hypermatrix declares 65536 X 65536 X 1, but actually 0 elements.\r\n"},
        {"2^32 elements over two channels", Value::hypermatrix({65536, 32768, 2}, Value::integer(host::UInt8, 0, 0, {})),
         "Broken hypermatrix: The hypermatrix declares 65536 X 32768 X 2, but actually 0 elements.\r\n"},
        {"2^31-1 rows", Value::hypermatrix({2147483647, 2, 1}, Value::integer(host::UInt8, 1, 2, {1, 2})),
         "Broken hypermatrix: The hypermatrix declares 2147483647 X 2 X 1, but actually 2 elements.\r\n"},
        {"names but no entries", Value::mlist({names, Value::integer(host::Int32, 1, 2, {1, 1})}),
         "The 1'th argument is not a hypermatrix.\r\n"},
    };
    for (const auto &c : cases) {
        host::Outcome o;
        Seen s = Convert(c.arg, &o);
        EXPECT_FALSE(s.made) << c.what;
        EXPECT_EQ(o.printed, c.printed) << c.what;
        // A refusal is a printed line and a null image, not a host error. Raising one is left to
        // the handler that called the bridge.
        EXPECT_TRUE(o.errors.empty()) << c.what << ": " << o.error_text();
    }
}

TEST(BridgeArguments, AFourthElementDoesNotMoveTheEntries) {
    // Element 3 is read through the list's own offsets, wherever a longer list keeps it.
    const Value names = Value::string_matrix(1, 3, {"hm", "dims", "entries"});
    host::Outcome o;
    // Sizes 2 and 3 need six entries. Taking the list's last element instead of its third would
    // find the single number 9 and report a broken hypermatrix.
    Seen s = Convert(Value::mlist({names, Value::integer(host::Int32, 1, 2, {2, 3}),
                                   Value::real(6, 1, {1, 2, 3, 4, 5, 6}), Value::scalar(9)}),
                     &o);
    ASSERT_TRUE(s.made) << o.printed;
    EXPECT_EQ(s.width, 3);
    EXPECT_EQ(s.height, 2);
    EXPECT_EQ(s.depth, IPL_DEPTH_64F);
    EXPECT_EQ(s.channels, 1);
    EXPECT_EQ(o.printed, "");
}

TEST(BridgeArguments, FailedHostFetchesPrintNothing) {
    // The host reports these itself; the bridge adds nothing.
    const Value names = Value::string_matrix(1, 3, {"hm", "dims", "entries"});
    // Here the element asked for is of the wrong kind, so the host's own fetch fails and records
    // an error. Null must still come back, without a second message about the same argument.
    struct Case {
        const char *what;
        Value arg;
    } cases[] = {
        {"complex matrix", Value::complex(1, 1, {1}, {2})},
        {"names not strings", Value::mlist({Value::scalar(1), Value::scalar(2), Value::scalar(3)})},
        {"real dims", Value::mlist({names, Value::real(1, 2, {1, 1}), Value::scalar(1)})},
        {"complex entries", Value::mlist({names, Value::integer(host::Int32, 1, 2, {1, 1}),
                                          Value::complex(1, 1, {1}, {1})})},
    };
    for (const auto &c : cases) {
        host::Outcome o;
        Seen s = Convert(c.arg, &o);
        EXPECT_FALSE(s.made) << c.what;
        EXPECT_EQ(o.printed, "") << c.what;
        // Exactly one: after a failed fetch the bridge has to stop, since trying further elements
        // could add more errors.
        EXPECT_EQ(o.errors.size(), 1u) << c.what;
    }
}

TEST(BridgeArguments, ImageTooLargeIsRefusedCleanly) {
    // A 1-column uint8 image has 4-byte rows: 540e6 rows need 2.16e9 bytes, more
    // than the record's 32-bit size can hold (the host data is only 540 MB).
    const int rows = 540000000;
    // The argument takes one byte of stack per row, and the margin leaves room for the variable's
    // header and the runner's own needs. Smaller stacks skip the test rather than fail it.
    if (host::stack_size() < size_t(rows) + 4096) GTEST_SKIP() << "stack too small";
    g_body = [](char *) {
        ImagePtr image(Mat2IplImg(1));
        return image ? 1 : 0;
    };
    host::raw::begin();
    // Pushed straight onto the stack, since a Value would hold another 540 MB. The elements are
    // left unset; the image is refused before any would be copied.
    host::raw::push_int(host::UInt8, rows, 1);
    host::Outcome o = host::raw::invoke(&TestEntry, 1, 1);
    EXPECT_EQ(o.ret, 0);
    EXPECT_EQ(o.printed, "Create IplImage for 1'th argument failed.\r\n");
    EXPECT_TRUE(o.errors.empty()) << o.error_text();

    // A hypermatrix row of 180e6 pixels of three bytes: 540 MB in all, but the
    // record computes a row's length in bits in 32 bits (4.32e9 bits).
    host::raw::begin();
    // Opens a list of three elements, which the next pushes fill in order: names, sizes, entries.
    // end_list has to follow the last one before the handler runs.
    host::raw::begin_list(host::MList, 3);
    std::string_view hm[] = {"hm", "dims", "entries"};
    host::raw::push_strings(1, 3, hm);
    int32_t *dims = static_cast<int32_t *>(host::raw::push_int(host::Int32, 1, 3));
    dims[0] = 1;
    dims[1] = 180000000;
    dims[2] = 3;
    // The count equals 1 * 180000000 * 3, so the hypermatrix itself is sound and only making the
    // image can fail. In 32 bits the 4.32e9 bits of a row wrap to 25032704, about 3 MB, far too
    // little for 540 MB of pixels.
    host::raw::push_int(host::UInt8, 1, 540000000);
    host::raw::end_list();
    g_body = [](char *) {
        ImagePtr image(Mat2IplImg(1));
        return image ? 1 : 0;
    };
    o = host::raw::invoke(&TestEntry, 1, 1);
    EXPECT_EQ(o.ret, 0);
    EXPECT_EQ(o.printed, "Create IplImage for 1'th argument failed.\r\n");
}

TEST(BridgeArguments, PositionIsTheArgumentsOwn) {
    // Messages and data use the position asked for, not the first argument.
    host::Outcome o = RunHandler({Value::scalar(1), Value::hypermatrix({2, 2, 3, 1}, Value::real(12, 1, {}))},
                                 [](char *) {
                                     // Argument 1 is a good scalar. Had the bridge looked at it
                                     // instead, an image would be made and nothing printed.
                                     ImagePtr a(Mat2IplImg(2));
                                     return a ? 1 : 0;
                                 });
    EXPECT_EQ(o.ret, 0);
    EXPECT_EQ(o.printed, "The 2'th argument is not a hypermatrix.\r\n");
}

// ---------------------------------------------------------------- results

TEST(BridgeResults, KindsForEachDepthAndChannelCount) {
    const int H = 2, W = 3;
    for (const Depth &d : kDepths)
        for (int N : {1, 2, 3, 4}) {
            IplImage *image = cvCreateImage(cvSize(W, H), d.depth, N);
            // The Mat is only a view of the image's memory, so filling it fills the image.
            cv::Mat view = cv::cvarrToMat(image);
            cv::randu(view, cv::Scalar::all(-100), cv::Scalar::all(100));
            std::vector<unsigned char> host(size_t(H) * W * N * d.bytes);
            // The expected bytes are worked out before the bridge sees the image, and must be,
            // because the image is released before the checks.
            ReferenceToHost(reinterpret_cast<unsigned char *>(image->imageData), host.data(), H, W, N, d.bytes,
                            image->widthStep);
            int ret = -1;
            host::Outcome o = Result(image, &ret);
            // Released ahead of the assertions: a failing ASSERT leaves the test at once and would
            // leak it. The results were copied into the outcome, so they don't depend on the
            // image.
            cvReleaseImage(&image);
            std::string what = "code " + std::to_string(d.code) + " N " + std::to_string(N);
            ASSERT_EQ(ret, 1) << what;
            ASSERT_EQ(o.results.size(), 1u) << what;
            const Value &v = o.results[0];
            const Value *entries = &v;
            // One channel gives a plain H x W matrix; two or more give a hypermatrix, even for the
            // two and four channel images that have no colour meaning.
            if (N == 1) {
                EXPECT_EQ(v.rows, H) << what;
                EXPECT_EQ(v.cols, W) << what;
            } else {
                ASSERT_TRUE(v.is_hypermatrix()) << what << " " << v.describe();
                EXPECT_EQ(v.items[0].rows, 1);
                EXPECT_EQ(v.items[0].cols, 3);
                EXPECT_EQ(v.items[1].type, host::Integer);
                EXPECT_EQ(v.items[1].subtype, host::Int32);
                EXPECT_EQ(v.items[1].rows, 1);
                EXPECT_EQ(v.items[1].cols, 3);
                EXPECT_EQ(v.hm_dims(), (std::vector<int>{H, W, N})) << what;
                entries = &v.items[2];
                bool real = d.code == 32 || d.code == 64;
                // Entries are shaped by kind: real ones form a single column, integer ones keep H
                // rows with the planes side by side. A 2x3 image with four channels gives 24x1 or
                // 2x12. The order of the elements is the same in both.
                EXPECT_EQ(entries->rows, real ? H * W * N : H) << what;
                EXPECT_EQ(entries->cols, real ? 1 : W * N) << what;
            }
            if (d.code == 32 || d.code == 64) {
                ASSERT_EQ(entries->type, host::Real) << what;
                std::vector<double> expect(size_t(H) * W * N);
                // The host's real matrices hold doubles, so float pixels are widened one by one.
                // Every float is exactly a double, which is why plain equality is enough.
                for (size_t i = 0; i < expect.size(); ++i)
                    expect[i] = d.code == 32 ? double(reinterpret_cast<float *>(host.data())[i])
                                             : reinterpret_cast<double *>(host.data())[i];
                EXPECT_EQ(entries->re, expect) << what;
            } else {
                ASSERT_EQ(entries->type, host::Integer) << what;
                EXPECT_EQ(entries->subtype, d.code) << what;
                EXPECT_EQ(entries->bytes, host) << what;
            }
        }
}

TEST(BridgeResults, ColourImageFirstPlaneIsChannelTwo) {
    IplImage *image = cvCreateImage(cvSize(640, 480), IPL_DEPTH_8U, 3);
    cv::Mat view = cv::cvarrToMat(image);
    view.setTo(cv::Scalar(10, 20, 30));  // blue, green, red
    host::Outcome o = Result(image);
    cvReleaseImage(&image);
    ASSERT_EQ(o.results.size(), 1u);
    const Value &v = o.results[0];
    ASSERT_TRUE(v.is_hypermatrix());
    EXPECT_EQ(v.hm_dims(), (std::vector<int>{480, 640, 3}));
    const Value &e = v.hm_entries();
    EXPECT_EQ(e.subtype, host::UInt8);
    EXPECT_EQ(e.rows, 480);
    // The three planes lie side by side: 640 * 3 = 1920 columns of 480 rows.
    EXPECT_EQ(e.cols, 1920);
    const size_t plane = 480 * 640;
    // Looks at bytes on the plane borders, where a wrong plane size would show first. A plane is
    // 307200 bytes, so bytes 307199 and 307200 must differ: 30 from red, then 20 from green.
    EXPECT_EQ(e.bytes[0], 30);
    EXPECT_EQ(e.bytes[plane - 1], 30);
    EXPECT_EQ(e.bytes[plane], 20);
    EXPECT_EQ(e.bytes[2 * plane], 10);
    EXPECT_EQ(e.bytes[3 * plane - 1], 10);
}

TEST(BridgeResults, BottomUpImageIsFlippedAndStaysFlipped) {
    IplImage *image = cvCreateImage(cvSize(2, 3), IPL_DEPTH_8U, 1);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c) image->imageData[r * image->widthStep + c] = char(10 * r + c);
    // Origin 1 says the first stored row is the bottom of the picture. The stored rows are 0 1, 10
    // 11 and 20 21, so the upright picture starts with 20 21; read down the columns that is 20 10
    // 0, then 21 11 1.
    image->origin = 1;
    host::Outcome o = Result(image);
    ASSERT_EQ(o.results.size(), 1u);
    // The last stored row comes first.
    EXPECT_EQ(o.results[0].values(), (std::vector<double>{20, 10, 0, 21, 11, 1}));
    // The flip is done in the caller's own image and the origin is reset with it. Both must change
    // together: with the origin left at 1, the next conversion would turn the rows over again.
    EXPECT_EQ(image->origin, 0);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c) EXPECT_EQ(image->imageData[r * image->widthStep + c], char(10 * (2 - r) + c));
    cvReleaseImage(&image);
}

TEST(BridgeResults, NullAndUnmappedDepthsMakeNothing) {
    int ret = -1;
    host::Outcome o = Result(nullptr, &ret);
    EXPECT_EQ(ret, 0);
    EXPECT_TRUE(o.results.empty());
    EXPECT_TRUE(o.errors.empty());

    IplImage *image = cvCreateImage(cvSize(4, 4), IPL_DEPTH_8U, 1);
    // Only the header's depth is changed, to one with no host code. The pixels stay an 8-bit
    // image, and the depth is put back before the release.
    image->depth = IPL_DEPTH_1U;
    ret = -1;
    bool made = true;
    // Result isn't used here because the handler must look at position 1 itself. A null GetData(1)
    // shows that no variable was begun there before the depth was refused; `made` starts true so
    // that the probe has to run to pass.
    o = RunHandler({}, [&](char *) {
        ret = IplImg2Mat(image, 1);
        made = GetData(1) != nullptr;
        return 0;
    });
    image->depth = IPL_DEPTH_8U;
    cvReleaseImage(&image);
    EXPECT_EQ(ret, 0);
    EXPECT_FALSE(made);
    EXPECT_EQ(o.printed, "");
    EXPECT_TRUE(o.errors.empty());
}

TEST(BridgeResults, EveryKindRoundTrips) {
    // Host value -> image -> host value gives the same elements, in the result table's shape.
    std::vector<Value> args = {
        Value::real(2, 3, {1, 2, 3, 4, 5, 6}),
        Value::integer(host::Int8, 2, 2, {-128, 127, 0, -1}),
        Value::integer(host::Int16, 1, 3, {-32768, 32767, 5}),
        Value::integer(host::Int32, 3, 1, {INT_MIN, INT_MAX, 0}),
        Value::integer(host::UInt8, 2, 2, {0, 255, 1, 2}),
        Value::integer(host::UInt16, 2, 1, {65535, 0}),
    };
    // Plain matrices must come back equal as whole values: type, shape and elements. The integers
    // include both ends of their range, which a conversion through a wrong sign or width would
    // change.
    for (const Value &a : args) {
        host::Outcome o = RoundTrip(a);
        ASSERT_EQ(o.results.size(), 1u) << a.describe() << o.printed;
        EXPECT_EQ(o.results[0], a) << a.describe() << " -> " << o.results[0].describe();
    }
    struct HmCase {
        std::vector<int> dims;
        Value entries;
    } hms[] = {
        {{2, 3, 3}, Value::integer(host::UInt8, 2, 9, {})},
        {{3, 1, 2}, Value::integer(host::Int16, 6, 1, {})},
        {{1, 2, 4}, Value::integer(host::Int32, 2, 4, {})},
        {{2, 2, 3}, Value::real(12, 1, {})},
        {{1, 1, 5}, Value::real(1, 5, {})},
    };
    // Taken by reference because the loop fills in the entries before building the argument.
    for (auto &h : hms) {
        if (h.entries.type == host::Real)
            for (size_t i = 0; i < h.entries.re.size(); ++i) h.entries.re[i] = 0.5 * double(i) - 3;
        else
            for (size_t i = 0; i < h.entries.bytes.size(); ++i) h.entries.bytes[i] = static_cast<unsigned char>(i * 37 + 1);
        Value arg = Value::hypermatrix(h.dims, h.entries);
        host::Outcome o = RoundTrip(arg);
        ASSERT_EQ(o.results.size(), 1u) << arg.describe() << o.printed;
        const Value &v = o.results[0];
        ASSERT_TRUE(v.is_hypermatrix()) << v.describe();
        EXPECT_EQ(v.hm_dims(), h.dims);
        // Elements are compared without the entries' shape, which may change on the way: the 1x5
        // real entries return as a 5x1 column and the 6x1 int16 ones as 3x2. Sizes, order and
        // subtype must survive.
        EXPECT_EQ(v.hm_entries().values(), h.entries.values()) << arg.describe();
        EXPECT_EQ(v.hm_entries().subtype, h.entries.subtype);
    }
}

TEST(BridgeResults, BuildersMakeTheResultTable) {
    std::vector<float> f{1.5f, 2.5f, 3.5f, 4.5f, 5.5f, 6.5f};
    std::vector<double> d{1, 2, 3, 4, 5, 6};
    std::vector<uint16_t> u{1, 2, 3, 4, 5, 6};
    g_body = [&](char *) {
        // The position comes first, then rows, columns and, for 3D, planes. The data is already in
        // host order, so the builders copy it as it stands and reverse nothing. All six take the
        // same six elements, so only the kind and the shape differ.
        Create2DIntMat(1, 2, 3, u.data(), host::UInt16);
        Create2DFloatMat(2, 3, 2, f.data());
        Create2DDoubleMat(3, 1, 6, d.data());
        Create3DIntMat(4, 1, 2, 3, u.data(), host::UInt16);
        Create3DFloatMat(5, 1, 3, 2, f.data());
        Create3DDoubleMat(6, 3, 1, 2, d.data());
        for (int k = 1; k <= 6; ++k) LhsVar(k) = k;
        return 0;
    };
    host::raw::begin();
    // Asks for six results instead of the one that RunHandler asks for; the handler names each of
    // them through LhsVar.
    host::Outcome o = host::raw::invoke(&TestEntry, 1, 6);
    ASSERT_EQ(o.results.size(), 6u) << o.error_text();
    EXPECT_EQ(o.results[0], Value::integer(host::UInt16, 2, 3, {1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(o.results[1], Value::real(3, 2, {1.5, 2.5, 3.5, 4.5, 5.5, 6.5}));
    EXPECT_EQ(o.results[2], Value::real(1, 6, {1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(o.results[3], Value::hypermatrix({1, 2, 3}, Value::integer(host::UInt16, 1, 6, {1, 2, 3, 4, 5, 6})));
    EXPECT_EQ(o.results[4], Value::hypermatrix({1, 3, 2}, Value::real(6, 1, {1.5, 2.5, 3.5, 4.5, 5.5, 6.5})));
    EXPECT_EQ(o.results[5], Value::hypermatrix({3, 1, 2}, Value::real(6, 1, {1, 2, 3, 4, 5, 6})));
}

TEST(BridgeResults, HostFailureGivesZero) {
    // A stack too small for the entries: the host reports, the builder gives 0.
    const size_t saved = host::stack_size();
    // 65536 bytes of stack against 128 * 128 doubles, which need 131072. The data is twice what
    // the whole stack can hold, so no other use of it can change the outcome.
    host::set_stack_size(size_t(1) << 16);
    std::vector<double> big(size_t(1) << 14);
    int ret3 = -1, ret2 = -1;
    host::Outcome o = RunHandler({}, [&](char *) {
        // Both builders run in one handler: a failed first call must return rather than leave the
        // handler, and the second must fail on its own account. That is why two errors are
        // expected below.
        ret3 = Create3DDoubleMat(1, 128, 128, 1, big.data());
        ret2 = Create2DDoubleMat(2, 128, 128, big.data());
        return 0;
    });
    // Put back before the first check, since a failing ASSERT would otherwise leave the tests that
    // follow with the small stack.
    host::set_stack_size(saved);
    EXPECT_EQ(ret3, 0);
    EXPECT_EQ(ret2, 0);
    ASSERT_EQ(o.errors.size(), 2u);
    EXPECT_EQ(o.errors[0].code, 17);
}

// ---------------------------------------------------------------- the fast conversions

TEST(BridgeLayout, MatchesThePlainWalkOnRandomShapes) {
    // The conversions against the plain walk they replace, on shapes that reach
    // every edge of the blocked copy: 1x1, single rows and columns, odd widths,
    // sizes around the block and square sides, padded rows; every depth, 1 to 4
    // channels.  The padding keeps its sentinel in both directions.
    std::mt19937 rng(20261220);
    // Pairs are height, then width. Long thin shapes come in both directions, so an exchange of
    // the two sides can't hide behind a square.
    std::vector<std::pair<int, int>> shapes = {{1, 1}, {1, 17}, {17, 1}, {2, 3}, {15, 16}, {16, 15}, {16, 16},
                                               {63, 65}, {64, 64}, {65, 129}, {3, 200}, {200, 3}, {131, 67}};
    std::uniform_int_distribution<int> side(1, 150);
    // The seed is fixed, so a failure can be run again, and the braces guarantee that height is
    // drawn before width. Another standard library may still turn the same random numbers into
    // other sizes.
    for (int i = 0; i < 40; ++i) shapes.push_back({side(rng), side(rng)});
    int checked = 0;
    for (const auto &[H, W] : shapes)
        for (const Depth &d : kDepths)
            for (int N = 1; N <= 4; ++N) {
                const int B = d.bytes;
                // Zero in about a third of the cases, which gives packed rows; otherwise 1 to 26
                // extra bytes, mostly not a multiple of the element size.
                const int pad = std::uniform_int_distribution<int>(0, 2)(rng) * (1 + int(rng() % 13));
                PaddedImage img(W, H, d.depth, N, pad, 0x5A);
                std::vector<unsigned char> host(size_t(H) * W * N * B);
                for (auto &b : host) b = static_cast<unsigned char>(rng());
                ASSERT_EQ(MatData2ImgData(&img.header, host.data()), 1);
                std::vector<unsigned char> expect(img.buffer.size(), 0x5A);
                ReferenceToImage(host.data(), expect.data(), H, W, N, B, img.header.widthStep);
                ASSERT_EQ(img.buffer, expect) << H << "x" << W << " code " << d.code << " N " << N << " pad " << pad;

                // Fills the padding as well as the pixels, so a conversion that read past a row's
                // end would bring foreign bytes into the result.
                for (auto &b : img.buffer) b = static_cast<unsigned char>(rng());
                std::vector<unsigned char> before = img.buffer;
                // Both start from the same fill. The reference overwrites all of its buffer, so an
                // element the bridge skipped stays at 0xEE and stands out against the expected
                // one.
                std::vector<unsigned char> got(host.size(), 0xEE), want(host.size(), 0xEE);
                ASSERT_EQ(ImgData2MatData(&img.header, got.data()), 1);
                ReferenceToHost(img.buffer.data(), want.data(), H, W, N, B, img.header.widthStep);
                ASSERT_EQ(got, want) << H << "x" << W << " code " << d.code << " N " << N << " pad " << pad;
                ASSERT_EQ(img.buffer, before);
                ++checked;
            }
    // Guards against loops that quietly run short: 13 fixed and 40 random shapes, times 7 depths
    // and 4 channel counts, make 1484.
    EXPECT_EQ(checked, int(shapes.size()) * 7 * 4);
}

TEST(BridgeLayout, LargeImagesInBandsMatchThePlainWalk) {
    // Images of a 1080p colour frame's bytes and more go in row bands on OpenCV's
    // threads (four here, whatever the machine has): band edges that fall on
    // the last rows, rows that make only two bands, wide elements, odd widths
    // and padded rows must give exactly what the plain walk gives.
    struct Case {
        int H, W, N, depth, B, pad;
    };
    const Case cases[] = {
        {2197, 3845, 1, IPL_DEPTH_8U, 1, 3},   // 4K and a bit, last band short
        {1080, 1920, 3, IPL_DEPTH_8U, 1, 0},   // a 1080p colour frame, the smallest in bands
        {1001, 2911, 3, IPL_DEPTH_8U, 1, 7},   // colour, rows not a multiple of the band
        {77, 40000, 3, IPL_DEPTH_8U, 1, 0},    // two bands: 64 rows and 13
        {1085, 1001, 1, IPL_DEPTH_64F, 8, 8},  // doubles
        {515, 2053, 4, IPL_DEPTH_16U, 2, 2},   // four channels of two bytes
    };
    const int threads = cv::getNumThreads();
    // The setting holds for the whole process, so the earlier count is kept and restored at the
    // end. Without it a machine with one core would never test the bands against each other.
    cv::setNumThreads(4);
    std::mt19937 rng(17);
    for (const Case &c : cases) {
        PaddedImage img(c.W, c.H, c.depth, c.N, c.pad, 0x5A);
        std::vector<unsigned char> host(size_t(c.H) * c.W * c.N * c.B);
        // Keeps the table honest: a case below 6220800 bytes would go the single-thread way and
        // pass without testing a band. The 1080p frame meets the bound exactly.
        ASSERT_GE(host.size(), size_t(1920) * 1080 * 3);
        for (auto &b : host) b = static_cast<unsigned char>(rng());
        ASSERT_EQ(MatData2ImgData(&img.header, host.data()), 1);
        std::vector<unsigned char> expect(img.buffer.size(), 0x5A);
        ReferenceToImage(host.data(), expect.data(), c.H, c.W, c.N, c.B, img.header.widthStep);
        // Comparing inside EXPECT_TRUE makes a failure report the case's sizes instead of the
        // contents of buffers of many megabytes.
        EXPECT_TRUE(img.buffer == expect) << c.H << "x" << c.W << "x" << c.N << " B " << c.B;

        for (auto &b : img.buffer) b = static_cast<unsigned char>(rng());
        const std::vector<unsigned char> before = img.buffer;
        std::vector<unsigned char> got(host.size(), 0xEE), want(host.size(), 0xEE);
        ASSERT_EQ(ImgData2MatData(&img.header, got.data()), 1);
        ReferenceToHost(img.buffer.data(), want.data(), c.H, c.W, c.N, c.B, img.header.widthStep);
        EXPECT_TRUE(got == want) << c.H << "x" << c.W << "x" << c.N << " B " << c.B;
        EXPECT_TRUE(img.buffer == before);
    }
    cv::setNumThreads(threads);
}

TEST(BridgeArguments, ColourComesGreyAsCvtColorMakesIt) {
    // Every 8-bit colour once (4096 x 4096, in bands on threads), and small odd
    // shapes on the calling thread: the grey plane must be cvtColor's, byte for
    // byte.  Other kinds come as Mat2IplImg gives them.
    auto grey_of = [](const Value &arg, int *channels, int *depth) {
        // The copy matters: cvarrToMat only views the image, which is gone once the handler
        // returns. If no image is made, out stays empty and the caller's channel count stays 0, so
        // the check on it fails.
        cv::Mat out;
        RunHandler({arg}, [&](char *) {
            ImagePtr image(Mat2IplImgGrey(1));
            if (!image) return 0;
            *channels = image->nChannels;
            *depth = image->depth;
            cv::cvarrToMat(image.get()).copyTo(out);
            return 0;
        });
        return out;
    };
    // 4096 * 4096 is 2^24, one pixel for each 24-bit colour. The pixel number's low byte is blue,
    // the next green and the third red, so pixel 0x010203 has blue 3, green 2 and red 1.
    cv::Mat all(4096, 4096, CV_8UC3);
    for (int i = 0; i < 4096 * 4096; ++i)
        all.at<cv::Vec3b>(i / 4096, i % 4096) = cv::Vec3b(uchar(i), uchar(i >> 8), uchar(i >> 16));
    cv::Mat odd(37, 53, CV_8UC3);
    // The upper bound is exclusive, so 256 is needed for 255 to occur.
    cv::randu(odd, 0, 256);
    for (const cv::Mat &bgr : {all, odd}) {
        cv::Mat want;
        cv::cvtColor(bgr, want, cv::COLOR_BGR2GRAY);
        int channels = 0, depth = 0;
        cv::Mat got = grey_of(ToHost(bgr), &channels, &depth);
        ASSERT_EQ(channels, 1);
        EXPECT_EQ(depth, IPL_DEPTH_8U);
        // Must hold before the next line, because comparing two Mats of different sizes throws.
        ASSERT_EQ(got.size(), want.size());
        EXPECT_EQ(cv::countNonZero(got != want), 0) << bgr.rows << "x" << bgr.cols;
    }
    // Three channels of 16 bits and one channel of 8 bits: neither is an 8-bit colour image, so
    // both must pass through with their channels and values as they were.
    cv::Mat wide(9, 11, CV_16UC3, cv::Scalar(1, 2, 3)), one(9, 11, CV_8UC1, cv::Scalar(7));
    for (const cv::Mat &m : {wide, one}) {
        int channels = 0, depth = 0;
        cv::Mat got = grey_of(ToHost(m), &channels, &depth);
        EXPECT_EQ(channels, m.channels());
        // countNonZero accepts a single channel only, so reshape(1) lays the channels out as extra
        // columns: 9x11 with three channels is compared as 9x33.
        EXPECT_EQ(cv::countNonZero(got.reshape(1) != m.reshape(1)), 0);
    }
}

TEST(BridgeLayout, PackedReorderingsMatchThePlainWalk) {
    std::mt19937 rng(5);
    for (const auto &[H, W] : std::vector<std::pair<int, int>>{{1, 1}, {5, 7}, {16, 16}, {33, 70}, {100, 3}})
        for (int N = 1; N <= 4; ++N) {
            // Exactly the pixels and no padding, as these functions take no row step. The size_t
            // cast comes first so that the whole product is computed in the wider type.
            const size_t n = size_t(H) * W * N;
            std::vector<unsigned char> image(n), host(n), want(n), back(n);
            for (auto &b : image) b = static_cast<unsigned char>(rng());
            img2mat(image.data(), host.data(), W, H, N);
            for (int k = 0; k < N; ++k)
                for (int c = 0; c < W; ++c)
                    for (int r = 0; r < H; ++r)
                        want[r + size_t(c) * H + size_t(k) * H * W] = image[(size_t(r) * W + c) * N + k];
            ASSERT_EQ(host, want) << H << "x" << W << "x" << N;
            // Going back from the bridge's own output must restore the image. As that output was
            // just matched with the plain walk, this checks mat2img alone.
            mat2img(host.data(), back.data(), W, H, N);
            ASSERT_EQ(back, image) << H << "x" << W << "x" << N;
        }
}
