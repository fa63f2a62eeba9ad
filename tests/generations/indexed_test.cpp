// Indexed images and the byte encoding: ind2rgb and mat2utfimg through the gateway.
#include "talmo_test.h"

#include <cstring>

#include "address_space_cap.h"

using namespace talmo_test;
using host::Value;

namespace {

// A 3-row colour map, rows written as they read.
const Value kMap3 = Value::real(3, 3, {0.1, 0.4, 0.7,  // red of rows 1, 2, 3
                                       0.2, 0.5, 0.8,  // green
                                       0.3, 0.6, 0.9});
// The same map as kMap3, indexed by map row as the gateway counts it, from 1. Entry 0 is an empty
// filler: nothing may be read from it, so expected rows must stay within 1 to 3.
const std::vector<double> kRow[] = {{}, {0.1, 0.2, 0.3}, {0.4, 0.5, 0.6}, {0.7, 0.8, 0.9}};

// The entries that an m x n index image gives, pixel p (column-major) taking map row rows[p].
std::vector<double> coloured(const std::vector<int> &rows) {
    const size_t count = rows.size();
    // The result is three whole planes one after another, not triples per pixel. With 4 pixels,
    // the green value of the second (p = 1, k = 1) goes to element 1 + 1 * 4 = 5.
    std::vector<double> e(3 * count);
    for (size_t p = 0; p < count; ++p)
        for (size_t k = 0; k < 3; ++k) e[p + k * count] = kRow[rows[p]][k];
    return e;
}

// A failed ASSERT in here returns from this helper only, and the calling test runs on. A caller
// that reads the result afterwards has to cope with there being none.
void expect_rgb(const Outcome &o, int m, int n, const std::vector<double> &entries, const std::string &what) {
    EXPECT_EQ(o.ret, 0) << what;
    EXPECT_TRUE(o.errors.empty()) << what << ": " << o.error_text();
    EXPECT_EQ(o.printed, "") << what;
    ASSERT_EQ(o.results.size(), 1u) << what;
    const Value &hm = o.results[0];
    ASSERT_TRUE(hm.is_hypermatrix()) << what << ": " << hm.describe();
    EXPECT_EQ(hm.type, host::MList);
    // A hypermatrix is a list of three items: a 1x3 row of field names, the dimensions as an int32
    // row, then the entries.
    EXPECT_EQ(hm.items[0].rows, 1);
    EXPECT_EQ(hm.items[0].cols, 3);
    EXPECT_EQ(hm.items[1].type, host::Integer);
    EXPECT_EQ(hm.items[1].subtype, host::Int32);
    EXPECT_EQ(hm.items[1].rows, 1);
    EXPECT_EQ(hm.hm_dims(), (std::vector<int>{m, n, 3})) << what;
    const Value &e = hm.hm_entries();
    EXPECT_EQ(e.type, host::Real);
    // The entries are one column, whatever the image's shape. An empty image still has one column,
    // with 0 rows.
    EXPECT_EQ(e.rows, 3 * m * n);
    EXPECT_EQ(e.cols, 1);
    // Exact comparison of doubles holds because map values are copied into the result, with no
    // arithmetic on them.
    EXPECT_EQ(e.values(), entries) << what;
}

Outcome ind2rgb(const Value &indices, const Value &map) { return call("ind2rgb", {indices, map}); }

}  // namespace

// ------------------------------------------------------------------ ind2rgb

TEST(Ind2rgb, SmallIndexImage) {
    // int8([1 2; 3 1]): pixels (1,1) and (2,2) carry row 1.
    Value indices = Value::integer(host::Int8, 2, 2, {1, 3, 2, 1});
    Outcome o = ind2rgb(indices, kMap3);
    expect_rgb(o, 2, 2, coloured({1, 3, 2, 1}), "int8([1 2; 3 1])");
    // at() throws when expect_rgb found no result, where [] would read past the end of an empty
    // vector.
    const std::vector<double> e = o.results.at(0).hm_entries().values();
    // Checks the layout without going through coloured(), so a mistake in that helper cannot hide
    // one in the result. The stride 4 is the pixel count of one plane.
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(e[0 + 4 * k], kRow[1][k]);  // pixel (1, 1)
        EXPECT_EQ(e[3 + 4 * k], kRow[1][k]);  // pixel (2, 2)
    }
}

TEST(Ind2rgb, IndicesOutOfRangeTakeTheNearestEnd) {
    struct Case {
        long long index;
        int row;
    } cases[] = {{1, 1}, {2, 2}, {3, 3}, {0, 1}, {-5, 1}, {4, 3}, {127, 3}, {-128, 1}};
    for (const auto &c : cases) {
        Outcome o = ind2rgb(Value::integer(host::Int8, 1, 1, {c.index}), kMap3);
        expect_rgb(o, 1, 1, coloured({c.row}), "index " + std::to_string(c.index));
    }
    // A single-row map colours every pixel with that row.
    Value one_row = Value::real(1, 3, {0.25, 0.5, 0.75});
    // Int16 rather than int8, since 300 has to fit. With one row both ends of the valid range are
    // 1, so -1, 0 and 300 all land there.
    Outcome o = ind2rgb(Value::integer(host::Int16, 2, 3, {-1, 0, 1, 2, 3, 300}), one_row);
    std::vector<double> e;
    // Six pixels of one colour make six equal reds, then six greens, then six blues.
    for (double v : {0.25, 0.5, 0.75}) e.insert(e.end(), 6, v);
    expect_rgb(o, 2, 3, e, "single-row map");
}

TEST(Ind2rgb, EveryIntegerKind) {
    // The same small image in each kind, with each kind's extremes beside it.
    struct Kind {
        int subtype;
        long long low, high;
    } kinds[] = {
        {host::Int8, -128, 127},           {host::Int16, -32768, 32767},
        {host::Int32, -2147483648LL, 2147483647LL}, {host::UInt8, 0, 255},
        {host::UInt16, 0, 65535},          {host::UInt32, 0, 4294967295LL},
    };
    for (const auto &k : kinds) {
        // The last two pixels hold the extremes: the low one must give row 1 and the high one row
        // 3. The uint32 maximum catches a signed 32-bit read, where 4294967295 would become -1 and
        // take row 1.
        Value indices = Value::integer(k.subtype, 2, 3, {1, 2, 3, 2, k.low, k.high});
        expect_rgb(ind2rgb(indices, kMap3), 2, 3, coloured({1, 2, 3, 2, 1, 3}),
                   "sub-type " + std::to_string(k.subtype));
    }
}

TEST(Ind2rgb, EmptyIndexImage) {
    // An empty index image is not refused: it gives a 0x0x3 hypermatrix with no entries.
    expect_rgb(ind2rgb(Value::integer(host::UInt8, 0, 0, {}), kMap3), 0, 0, {}, "empty");
}

TEST(Ind2rgb, RefusedArguments) {
    // Refusals are printed, not raised: the call returns 0 with no error and no result. This
    // message has no line end, unlike the two below, and the text is compared whole.
    const std::string kinds = "Argument 1 should be integer matrix and 2 should be Nx3 double matrix";
    const std::string real = "colormap should be real matrix!\n";
    const std::string nx3 = "colormap should be Nx3 matrix!\n";
    // Valid indices, so that in the cases using them only the map can be the cause of the refusal.
    Value indices = Value::integer(host::UInt8, 1, 2, {1, 2});
    struct Case {
        const char *what;
        Value first, second;
        std::string message;
    } cases[] = {
        {"double index matrix", Value::real(1, 2, {1, 2}), kMap3, kinds},
        {"integer map", indices, Value::integer(host::UInt8, 2, 3, {1, 2, 3, 4, 5, 6}), kinds},
        {"string index", Value::string("1"), kMap3, kinds},
        {"index hypermatrix", Value::hypermatrix({1, 2, 1}, Value::integer(host::UInt8, 1, 2, {1, 2})), kMap3, kinds},
        {"boolean map", indices, Value::boolean(1, 3, {1, 0, 1}), kinds},
        {"complex map", indices, Value::complex(1, 3, {1, 2, 3}, {0, 0, 1}), real},
        {"complex 4-column map: complex first", indices, Value::complex(1, 4, {1, 2, 3, 4}, {1, 1, 1, 1}), real},
        {"4-column map", indices, Value::real(2, 4, {1, 2, 3, 4, 5, 6, 7, 8}), nx3},
        {"3-row, 2-column map", indices, Value::real(3, 2, {1, 2, 3, 4, 5, 6}), nx3},
        {"empty map", indices, Value::empty(), nx3},
        // A map of no rows has no colour to give (the index would read before the map).
        {"0x3 map", indices, Value::real(0, 3, {}), nx3},
    };
    for (const auto &c : cases) {
        Outcome o = ind2rgb(c.first, c.second);
        EXPECT_EQ(o.ret, 0) << c.what;
        EXPECT_TRUE(o.errors.empty()) << c.what << ": " << o.error_text();
        EXPECT_EQ(o.printed, c.message) << c.what;
        EXPECT_TRUE(o.results.empty()) << c.what;
    }
    // A wrong argument count takes the other path: it is reported as an error, and nothing is
    // printed.
    Outcome one = call("ind2rgb", {indices});
    EXPECT_EQ(one.error_text(), "ind2rgb: Wrong number of input arguments: 2 expected.\n");
    EXPECT_EQ(one.printed, "");
}

TEST(Ind2rgb, WorkingBuffersThatCannotBeHad) {
    // 16 million uint8 indices: 128 MB as doubles, then 384 MB of result values.
    // Each cap lets a different one fail.
    PrepareCappedChildren();
    auto push = [] {
        // Fills every index with 2, a valid row of the map, so memory is the one thing left to
        // fail.
        std::memset(host::raw::push_int(host::UInt8, 4000, 4000), 2, 4000 * 4000);
        host::raw::push(kMap3);
    };
    const size_t MB = kMiB;
    // 64 MiB cannot hold the 128 MB of doubles. 256 MiB holds them, but leaves too little for the
    // 384 MB of result values.
    for (size_t headroom : {64 * MB, 256 * MB}) {
        // The call runs in a child process, so the cap does not outlive it. Exit code 0 is what
        // passes.
        EXPECT_EXIT(CallCapped(headroom, "ind2rgb", push, 0, true,
                               "ind2rgb: Internal error: can not alloc memory.\r\n"),
                    testing::ExitedWithCode(0), "")
            << headroom / MB << " MB";
    }
}

// ------------------------------------------------------------------ mat2utfimg

namespace {

std::vector<long long> bytes_of(const Outcome &o) {
    std::vector<long long> out;
    // Without exactly one result the list stays empty, so a comparison with expected bytes fails
    // instead of reading a missing element.
    if (o.results.size() != 1) return out;
    for (size_t i = 0; i < o.results[0].count(); ++i) out.push_back(o.results[0].int_at(i));
    return out;
}

Outcome utf(const Value &image) { return call("mat2utfimg", {image}); }

}  // namespace

// Samples 1 to 127 are one byte. From 128 up they take two, 192 + (v >> 6) and 128 + (v & 63): 200
// gives 192 + 3 = 195 and 128 + 8 = 136. Zero also takes two, 192 128, so no zero byte appears in
// the output.
TEST(Mat2utfimg, OneSample) {
    struct Case {
        long long sample;
        std::vector<long long> bytes;
    } cases[] = {
        {65, {65}},          {0, {192, 128}},     {200, {195, 136}}, {1, {1}},
        {127, {127}},        {128, {194, 128}},   {191, {194, 191}}, {192, {195, 128}},
        {255, {195, 191}},
    };
    for (const auto &c : cases) {
        Outcome o = utf(Value::integer(host::UInt8, 1, 1, {c.sample}));
        EXPECT_EQ(o.ret, 0);
        EXPECT_TRUE(o.errors.empty()) << o.error_text();
        ASSERT_EQ(o.results.size(), 1u) << c.sample;
        const Value &row = o.results[0];
        EXPECT_EQ(row.type, host::Integer);
        EXPECT_EQ(row.subtype, host::UInt8);
        EXPECT_EQ(row.rows, 1);
        EXPECT_EQ(bytes_of(o), c.bytes) << c.sample;
    }
}

TEST(Mat2utfimg, PixelThenPlaneOrder) {
    // A 1x2x3 image: pixel (1,1) is R 10, G 0, B 200; pixel (1,2) is R 65, G 128, B 127.
    Value image = Value::hypermatrix({1, 2, 3}, Value::integer(host::UInt8, 1, 6, {10, 65, 0, 128, 200, 127}));
    // The input stores each plane whole, while the output finishes one pixel before the next. Six
    // samples become nine bytes, as 0, 200 and 128 take two each.
    Outcome o = utf(image);
    ASSERT_TRUE(o.errors.empty()) << o.error_text();
    EXPECT_EQ(bytes_of(o), (std::vector<long long>{10, 192, 128, 195, 136, 65, 194, 128, 127}));
}

TEST(Mat2utfimg, PlainSamplesComeBackThemselves) {
    // 3x4x3 of samples 1..127: exactly 36 bytes, pixel by pixel along the rows, planes in order.
    const int m = 3, n = 4;
    std::vector<long long> entries(m * n * 3);
    // 37 and 127 share no factor, so the 36 samples all differ and any swap of order shows. They
    // start 1, 38, 75.
    for (size_t i = 0; i < entries.size(); ++i) entries[i] = 1 + (i * 37) % 127;
    Outcome o = utf(Value::hypermatrix({m, n, 3}, Value::integer(host::UInt8, m, n * 3, entries)));
    std::vector<long long> expected;
    // Planes vary fastest and rows slowest, the reverse of the storage. Row 1, column 2, plane 1
    // (from 0) is read from element 1 + 2 * 3 + 1 * 12 = 19.
    for (int r = 0; r < m; ++r)
        for (int c = 0; c < n; ++c)
            for (int p = 0; p < 3; ++p) expected.push_back(entries[r + c * m + p * m * n]);
    EXPECT_EQ(bytes_of(o), expected);
    // A plain matrix: one byte per pixel, row by row.
    Outcome grey = utf(Value::integer(host::UInt8, 2, 2, {1, 3, 2, 4}));
    EXPECT_EQ(bytes_of(grey), (std::vector<long long>{1, 2, 3, 4}));
}

TEST(Mat2utfimg, WiderSamplesAreReadAsBytes) {
    // No conversion to 8 bits: the first width * channels bytes of each row's
    // storage.  uint16 [258 772] is stored as bytes 02 01 04 03.
    Outcome o = utf(Value::integer(host::UInt16, 1, 2, {258, 772}));
    // Width 2 and one channel give two bytes, both from the first sample; 772 is never reached.
    // The low byte comes first, as on a little-endian machine.
    EXPECT_EQ(bytes_of(o), (std::vector<long long>{2, 1}));
}

TEST(Mat2utfimg, NoImageGivesTheRealZero) {
    for (const Value &v : {Value::string("photo"), Value::boolean(1, 1, {1})}) {
        Outcome o = utf(v);
        EXPECT_EQ(o.ret, 0);
        EXPECT_TRUE(o.errors.empty()) << o.error_text();
        EXPECT_EQ(o.printed, "This data type can't be converted to an image.\r\n");
        ASSERT_EQ(o.results.size(), 1u);
        // The placeholder is a real scalar, not a uint8 row, so its type tells it from encoded
        // bytes. The call still counts as a success, with the reason only printed.
        EXPECT_EQ(o.results[0], Value::scalar(0));
    }
}
