// meanshift and camshift: hue-histogram tracking on synthetic frames, a saturated
// square over a grey background.  Both primitives run every case; each keeps its
// own state, and each test initialises the tracker it uses.
#include "talmo_test.h"

#include <cmath>
#include <limits>

#include <opencv2/imgproc.hpp>

#include "vision_values.h"

using namespace talmo_test;
using host::Value;

namespace {

// Squares are placed from 0 and windows from 1, so a square at (40, 30) with side 30 has the
// window {41, 31, 30, 30}.
const int kW = 160, kH = 120;
// OpenCV's order is blue, green, red. In its 8-bit HSV encoding these have hues 0, 120 and 60, far
// enough apart for a hue histogram to tell them from one another.
const cv::Scalar kRed(0, 0, 255), kBlue(255, 0, 0), kGreen(0, 200, 0);

struct Primitive {
    const char *name;
    // camshift adds a fifth value, which is 0 after an initialisation, so the tests append a 0 to
    // the expected row when this is 5.
    int length;  // of the result
};
const Primitive kPrimitives[] = {{"meanshift", 4}, {"camshift", 5}};

// A grey frame with filled squares: (colour, top-left, side).
struct Square {
    cv::Scalar colour;
    cv::Point at;
    int side;
};
// Squares are drawn in list order, so a later one covers an earlier one where they overlap. The
// grey background has saturation 0.
cv::Mat frame(const std::vector<Square> &squares, cv::Size size = cv::Size(kW, kH)) {
    cv::Mat m(size, CV_8UC3, cv::Scalar(128, 128, 128));
    for (const auto &s : squares) cv::rectangle(m, cv::Rect(s.at, cv::Size(s.side, s.side)), s.colour, cv::FILLED);
    return m;
}

Value row(const std::vector<double> &v) { return Value::real(1, static_cast<int>(v.size()), v); }

// With a window the call learns the histogram inside it and keeps the window; without one, as in
// track() below, it searches the image with what was learnt before.
Outcome init(const char *name, const cv::Mat &image, const Value &window) {
    return call(name, {ToHost(image), window});
}
Outcome track(const char *name, const cv::Mat &image) { return call(name, {ToHost(image)}); }

// The 1 x length row of a successful call.
std::vector<double> window_of(const Outcome &o, const Primitive &p) {
    // These are EXPECT checks because gtest's ASSERT macros can only be used in functions that
    // return void. A failed call therefore comes back to the caller as an empty vector, and tests
    // that index the result check its size first.
    EXPECT_EQ(o.ret, 0) << p.name << ": " << o.error_text();
    EXPECT_TRUE(o.errors.empty()) << p.name << ": " << o.error_text();
    if (o.results.size() != 1) {
        ADD_FAILURE() << p.name << ": no result";
        return {};
    }
    const Value &r = o.results[0];
    EXPECT_EQ(r.type, host::Real) << r.describe();
    EXPECT_EQ(r.rows, 1) << r.describe();
    EXPECT_EQ(r.cols, p.length) << r.describe();
    return r.values();
}

// The whole message is compared, line ending included, and a refused call must hand back no result
// beside its error.
void expect_error(const Outcome &o, const std::string &text, const std::string &what) {
    EXPECT_EQ(o.ret, -1) << what;
    EXPECT_EQ(o.error_code(), 999) << what;
    EXPECT_EQ(o.error_text(), text) << what;
    EXPECT_TRUE(o.results.empty()) << what;
}

std::string improper(const char *name) {
    return std::string(name) +
           ": Improper initial window. Please Input an initial window with right position and size.\r\n";
}

// The frame is built once and shared by the tests, so nobody may draw on it; the const reference
// guards against that by accident.
const cv::Mat &red_frame() {
    static cv::Mat m = frame({{kRed, {40, 30}, 30}});
    return m;
}

// What one search on red_frame() gives right after initialising on its square:
// after calls that must change nothing, the same search gives the same window.
std::vector<double> first_step(const Primitive &p) {
    // The search may move the kept window, so callers initialise again before the calls they want
    // to check. Otherwise their final search would start from another place than this one did.
    window_of(init(p.name, red_frame(), row({41, 31, 30, 30})), p);
    return window_of(track(p.name, red_frame()), p);
}

}  // namespace

TEST(Tracking, InitialisationReturnsTheWindowItKept) {
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    struct Case {
        std::vector<double> window;
        bool accepted;
        std::vector<double> kept;  // x, y counted from 1, width, height
    } cases[] = {
        {{10, 20, 30, 40}, true, {10, 20, 30, 40}},
        {{10.9, 20.2, 30.7, 40.99}, true, {10, 20, 30, 40}},  // toward zero after subtracting 1
        {{0.5, 1, 5, 5}, true, {1, 1, 5, 5}},                 // 0.5 - 1 truncates to 0
        {{1, 1, kW, kH}, true, {1, 1, kW, kH}},               // the whole image
        {{5, 5, 0, 10}, true, {5, 5, 0, 10}},                 // zero sizes pass
        {{5, 5, 10, 0}, true, {5, 5, 10, 0}},
        {{kW + 1, kH + 1, 0, 0}, true, {kW + 1, kH + 1, 0, 0}},
        {{10, 20, 30, 40, 77}, true, {10, 20, 30, 40}},       // a fifth value is not read
        {{0, 1, 5, 5}, false, {}},
        {{1, 0, 5, 5}, false, {}},
        {{-0.5, 1, 5, 5}, false, {}},
        {{2, 1, kW, kH}, false, {}},                          // one pixel too wide
        {{1, 2, kW, kH}, false, {}},
        {{1, 1, kW + 1, kH}, false, {}},
        {{5, 5, -1, 10}, false, {}},
        {{5, 5, 10, -0.5 - 1}, false, {}},
        {{nan, 5, 5, 5}, false, {}},
        {{5, 5, nan, 5}, false, {}},
        {{1e12, 5, 5, 5}, false, {}},
        {{5, 5, 1e12, 5}, false, {}},
        {{5, 5, 5, -1e12}, false, {}},
        {{5, 5, inf, 5}, false, {}},
        {{5, -inf, 5, 5}, false, {}},
        {{2, 1, 2147483648.0, 5}, false, {}},                // a width beyond an int
        {{2147483647.0, 1, -2147483647.0, 5}, false, {}},    // x + width in range, each far outside
    };
    // The far edge is x + width counted from 0 and may equal the image width. {161, 121, 0, 0}
    // gives 160 + 0 = 160 and passes, while {2, 1, 160, 120} gives 1 + 160 = 161 and is refused.
    for (const auto &p : kPrimitives) {
        for (const auto &c : cases) {
            std::string what = std::string(p.name) + " " + ::testing::PrintToString(c.window);
            Outcome o = init(p.name, red_frame(), row(c.window));
            if (!c.accepted) {
                expect_error(o, improper(p.name), what);
                continue;
            }
            std::vector<double> expected = c.kept;
            // No search has run yet, so camshift's fifth value is still 0.
            if (p.length == 5) expected.push_back(0);
            EXPECT_EQ(window_of(o, p), expected) << what;
        }
        // A column reads as a row does.
        Outcome o = init(p.name, red_frame(), Value::real(4, 1, {10, 20, 30, 40}));
        std::vector<double> expected = {10, 20, 30, 40};
        if (p.length == 5) expected.push_back(0);
        EXPECT_EQ(window_of(o, p), expected) << p.name << " column";
    }
}

// Two messages are told apart: a numeric value of the wrong type or with fewer than four elements
// gets the first, while strings and booleans, which are not numeric matrices at all, get the
// second.
TEST(Tracking, WindowsThatCanNotBeReadAreRefused) {
    const std::string short_text =
        ": The initial window must be a real vector of at least 4 elements: x, y, width and height.\r\n";
    const std::string unreadable = ": Can not get the initial window data.\r\n";
    struct Case {
        const char *what;
        Value window;
        std::string message;
    } cases[] = {
        {"three values", row({10, 20, 30}), short_text},
        {"one value", Value::scalar(10), short_text},
        {"empty", Value::empty(), short_text},
        {"int32", Value::integer(host::Int32, 1, 4, {10, 20, 30, 40}), short_text},
        {"uint8", Value::integer(host::UInt8, 1, 4, {10, 20, 30, 40}), short_text},
        {"string", Value::string("10 20 30 40"), unreadable},
        {"boolean", Value::boolean(1, 4, {1, 1, 1, 1}), unreadable},
    };
    for (const auto &p : kPrimitives) {
        for (const auto &c : cases) {
            Outcome o = init(p.name, red_frame(), c.window);
            EXPECT_EQ(o.ret, -1) << p.name << " " << c.what;
            EXPECT_EQ(o.error_code(), 999) << p.name << " " << c.what;
            // The stored messages start at the colon, and the tracker's name is put in front here
            // so that one table serves both trackers.
            EXPECT_EQ(o.error_text(), p.name + c.message) << p.name << " " << c.what;
            EXPECT_TRUE(o.results.empty()) << p.name << " " << c.what;
        }
    }
}

TEST(Tracking, RefusedInitialisationKeepsTheState) {
    // Reference: initialise on the red square, track it one step.
    const cv::Mat moved = frame({{kRed, {46, 34}, 30}});
    // The blue square fills the bottom right corner exactly: 130 + 30 = 160 and 90 + 30 = 120. The
    // window {131, 91, 40, 40} starts on it but reaches column 170, so it is refused although much
    // of it lies on blue pixels.
    const cv::Mat blue = frame({{kBlue, {130, 90}, 30}});
    struct Refusal {
        const char *what;
        Value window;
    } refusals[] = {
        {"partly outside", row({131, 91, 40, 40})},
        {"x = 0", row({0, 91, 20, 20})},
        {"three values", row({131, 91, 20})},
        {"int32", Value::integer(host::Int32, 1, 4, {131, 91, 20, 20})},
        {"string", Value::string("window")},
    };
    for (const auto &p : kPrimitives) {
        window_of(init(p.name, red_frame(), row({41, 31, 30, 30})), p);
        // The red square has moved by (6, 4) and still overlaps the window, so the search has
        // something to follow. The result is compared exactly later, since the same histogram,
        // window and image must give the same numbers.
        std::vector<double> reference = window_of(track(p.name, moved), p);
        // Two failed searches would both give an empty vector and compare equal, so an empty
        // reference must stop the test.
        ASSERT_FALSE(reference.empty());
        for (const auto &r : refusals) {
            // The search of the previous round may have moved the window, so each refusal starts
            // from a fresh initialisation.
            window_of(init(p.name, red_frame(), row({41, 31, 30, 30})), p);
            // The refused call would have learnt the blue square there.
            Outcome o = init(p.name, blue, r.window);
            ASSERT_EQ(o.ret, -1) << p.name << " " << r.what;
            EXPECT_EQ(window_of(track(p.name, moved), p), reference) << p.name << " after " << r.what;
        }
    }
}

TEST(Tracking, ASecondInitialisationReplacesTheHistogram) {
    // Learn red, then blue.  On a frame with only red near the window, a blue-only
    // histogram sees nothing there and the window stays; a red one would be pulled over.
    const cv::Mat both = frame({{kRed, {10, 10}, 30}, {kBlue, {90, 60}, 30}});
    // The window {91, 61, 30, 30} covers columns 90 to 119 and rows 60 to 89, with its centre at
    // (105, 75). This red square covers 100 to 129 and 70 to 99, with its centre at (115, 85), so
    // they share 20 by 20 pixels.
    const cv::Mat red_near = frame({{kRed, {100, 70}, 30}});
    for (const auto &p : kPrimitives) {
        window_of(init(p.name, both, row({11, 11, 30, 30})), p);
        window_of(init(p.name, both, row({91, 61, 30, 30})), p);
        std::vector<double> w = window_of(track(p.name, red_near), p);
        ASSERT_GE(w.size(), 4u);
        // Subtracting 1 goes back to counting from 0, and half the size gives the centre: 91 - 1 +
        // 30 / 2 = 105.
        double cx = w[0] - 1 + w[2] / 2, cy = w[1] - 1 + w[3] / 2;
        EXPECT_NEAR(cx, 105, 2) << p.name << " " << ::testing::PrintToString(w);
        EXPECT_NEAR(cy, 75, 2) << p.name << " " << ::testing::PrintToString(w);
        // For meanshift the whole window must be unchanged. For camshift only the centre is
        // checked, because it may also change the size of the window.
        if (std::string(p.name) == "meanshift") {
            EXPECT_EQ(w, (std::vector<double>{91, 61, 30, 30}));
        }
        // Learnt on red again, the same frame moves the window onto the red square.
        window_of(init(p.name, both, row({11, 11, 30, 30})), p);
        // The window holds only a 20 by 20 corner of the red square. The grey around it is
        // unsaturated and adds nothing, so the histogram is still purely red.
        window_of(init(p.name, red_near, row({91, 61, 30, 30})), p);
        w = window_of(track(p.name, red_near), p);
        // The square starts at column 100 and is 30 wide, so its centre is 115, ten columns right
        // of where the window started.
        EXPECT_NEAR(w[0] - 1 + w[2] / 2, 115, 3) << p.name << " " << ::testing::PrintToString(w);
    }
}

// For 8-bit pixels saturation is 255 * (max - min) / max, so (226, 226, 255) gives 255 - 226 = 29
// and (225, 225, 255) gives 30. The dark pixel (0, 0, 7) is fully saturated, so only its
// brightness can keep it out.
TEST(Tracking, OnlySaturatedBrightPixelsAreLearnt) {
    // Grey, dark and pale pixels all have the red square's hue, 0.  Learnt beside
    // a green square, none of them may count: then a red square next to the
    // window is invisible and the window stays where it is.  A pale pixel of
    // saturation exactly 30 does count, and pulls the window over.
    struct Case {
        const char *what;
        cv::Scalar pale;
        bool pulled;
    } cases[] = {
        {"saturation 29", cv::Scalar(226, 226, 255), false},
        {"saturation 30", cv::Scalar(225, 225, 255), true},
    };
    // This square covers columns 70 to 99. The window starts on columns 40 to 79, so ten columns
    // of red are already inside it and can pull it if hue 0 was learnt.
    const cv::Mat red_near = frame({{kRed, {70, 40}, 30}});
    for (const auto &p : kPrimitives) {
        for (const auto &c : cases) {
            // All three squares lie inside the learning window. The green one makes sure that the
            // histogram is not empty, whichever way the pale pixels go.
            cv::Mat learn = frame({{kGreen, {40, 30}, 20}, {c.pale, {62, 30}, 8}, {cv::Scalar(0, 0, 7), {62, 40}, 8}});
            window_of(init(p.name, learn, row({41, 31, 40, 30})), p);
            std::vector<double> w = window_of(track(p.name, red_near), p);
            ASSERT_GE(w.size(), 4u);
            double cx = w[0] - 1 + w[2] / 2;
            if (c.pulled) {
                EXPECT_GT(cx, 70) << p.name << " " << c.what << " " << ::testing::PrintToString(w);
            } else {
                // A window that stays put has its centre at 41 - 1 + 40 / 2 = 60.
                EXPECT_NEAR(cx, 60, 1) << p.name << " " << c.what << " " << ::testing::PrintToString(w);
            }
        }
    }
}

TEST(Tracking, ImagesThatAreNotThreePlanesAreRefused) {
    // The four-plane image is plain red in its first three planes, so it is the plane count that
    // is refused and not the colours.
    cv::Mat grey(kH, kW, CV_8UC1, cv::Scalar(128)), four(kH, kW, CV_8UC4, cv::Scalar(0, 0, 255, 255));
    for (const auto &p : kPrimitives) {
        std::vector<double> reference = first_step(p);
        // first_step() has already searched once, so the tracker is set back to the start before
        // the refused calls.
        window_of(init(p.name, red_frame(), row({41, 31, 30, 30})), p);
        const std::string channels = std::string(p.name) + ": Only 3-channel image is supported.\r\n";
        const std::string no_data = std::string(p.name) + ": Can not get the image data.\r\n";
        expect_error(track(p.name, grey), channels, "grey");
        expect_error(init(p.name, grey, row({1, 1, 5, 5})), channels, "grey init");
        expect_error(track(p.name, four), channels, "four planes");
        expect_error(call(p.name, {Value::string("frame")}), no_data, "string");
        expect_error(call(p.name, {Value::string("frame"), row({1, 1, 5, 5})}), no_data, "string init");
        // The host's own count checks.
        Outcome o = call(p.name, {});
        // The host's count check leaves ret at 0 and raises its own error, whereas the trackers'
        // refusals above return -1 with code 999.
        EXPECT_EQ(o.ret, 0);
        EXPECT_TRUE(o.raised());
        o = call(p.name, {ToHost(red_frame()), row({1, 1, 5, 5}), row({1, 1, 5, 5})});
        EXPECT_EQ(o.ret, 0);
        EXPECT_TRUE(o.raised());
        // None of it changed the state.
        EXPECT_EQ(window_of(track(p.name, red_frame()), p), reference) << p.name;
    }
}

TEST(Tracking, OtherDepthsReachOpenCVWhichRefusesThem) {
    // Only 8-bit images have the HSV encoding that the bounds are made for;
    // OpenCV's refusal of the others is reported, and the state stays.
    cv::Mat as_16u, as_double, as_8s;
    // The scales keep the same picture within each depth: 255 becomes 65280 in 16 bits, 1.0 as a
    // double, and the largest value, 127, in signed 8 bits. Only the depth can then be the reason
    // for a refusal.
    red_frame().convertTo(as_16u, CV_16U, 256);
    red_frame().convertTo(as_double, CV_64F, 1.0 / 255);
    red_frame().convertTo(as_8s, CV_8S, 0.5);
    for (const auto &p : kPrimitives) {
        std::vector<double> reference = first_step(p);
        window_of(init(p.name, red_frame(), row({41, 31, 30, 30})), p);
        for (const cv::Mat &image : {as_16u, as_double, as_8s}) {
            // Both ways in are tried, the search and the initialisation. The refused
            // initialisation carries a valid window, so it must not take effect before the image
            // has been converted.
            for (bool with_window : {false, true}) {
                Outcome o = with_window ? init(p.name, image, row({1, 1, 5, 5})) : track(p.name, image);
                EXPECT_EQ(o.ret, -1) << p.name << " depth " << image.depth();
                EXPECT_EQ(o.error_code(), 999);
                // rfind(prefix, 0) == 0 means that the text starts with the prefix. The rest is
                // OpenCV's own wording, so only the tracker's name and the words "Unsupported
                // depth" are checked.
                EXPECT_EQ(o.error_text().rfind(std::string(p.name) + ": ", 0), 0u) << o.error_text();
                EXPECT_NE(o.error_text().find("Unsupported depth"), std::string::npos) << o.error_text();
                EXPECT_TRUE(o.results.empty());
            }
        }
        EXPECT_EQ(window_of(track(p.name, red_frame()), p), reference) << p.name;
    }
}

// A width of 0 passes the initialisation, so the error appears only at the search, reported under
// the tracker's own name.
TEST(Tracking, ZeroSizedWindowIsKeptButCanNotBeSearched) {
    for (const auto &p : kPrimitives) {
        window_of(init(p.name, red_frame(), row({41, 31, 0, 30})), p);
        Outcome o = track(p.name, red_frame());
        EXPECT_EQ(o.ret, -1) << p.name;
        EXPECT_EQ(o.error_code(), 999);
        EXPECT_EQ(o.error_text().rfind(std::string(p.name) + ": ", 0), 0u) << o.error_text();
        EXPECT_TRUE(o.results.empty());
    }
}

// A result can be passed straight back as an initial window. Both count from 1, fractions are cut
// off, and camshift's fifth value is not read, so all four pairings of the trackers must work.
TEST(Tracking, AResultIsAWindowForEither) {
    for (const auto &first : kPrimitives) {
        window_of(init(first.name, red_frame(), row({41, 31, 30, 30})), first);
        std::vector<double> found = window_of(track(first.name, frame({{kRed, {44, 33}, 30}})), first);
        for (const auto &second : kPrimitives) {
            std::vector<double> kept = window_of(init(second.name, red_frame(), row(found)), second);
            ASSERT_GE(kept.size(), 4u);
            // For x of at least 1, cutting x - 1 and adding 1 again equals cutting x itself, so
            // one comparison serves for positions and sizes.
            for (int i = 0; i < 4; ++i) EXPECT_EQ(kept[i], std::trunc(found[i])) << first.name << " -> " << second.name;
        }
    }
}

// Each search must start from the window found by the one before. The square moves 4 columns a
// frame and is 24 wide, so after six frames it has left the first window entirely.
TEST(Tracking, TheWindowFollowsTheSquare) {
    for (const auto &p : kPrimitives) {
        for (const cv::Scalar &colour : {kRed, kGreen, kBlue}) {
            cv::Point at(20, 15);
            window_of(init(p.name, frame({{colour, at, 24}}), row({at.x + 1.0, at.y + 1.0, 24, 24})), p);
            for (int i = 1; i <= 20; ++i) {
                // After 20 steps the square is at (100, 75) and ends before column 124 and row 99,
                // so it stays whole inside the 160 by 120 frame.
                at += cv::Point(4, 3);
                std::vector<double> w = window_of(track(p.name, frame({{colour, at, 24}})), p);
                ASSERT_GE(w.size(), 4u);
                double cx = w[0] - 1 + w[2] / 2, cy = w[1] - 1 + w[3] / 2;
                // The centre of the square is its corner plus half of 24. Three pixels of slack
                // are allowed because the search need not settle exactly on it.
                EXPECT_NEAR(cx, at.x + 12, 3) << p.name << " frame " << i << " " << ::testing::PrintToString(w);
                EXPECT_NEAR(cy, at.y + 12, 3) << p.name << " frame " << i << " " << ::testing::PrintToString(w);
                // meanshift moves its window without resizing it, so 24 by 24 must last through
                // all the frames.
                if (p.length == 4) {
                    EXPECT_EQ(w[2], 24);
                    EXPECT_EQ(w[3], 24);
                }
            }
        }
    }
}

TEST(Tracking, SearchOnASmallerImageStaysInside) {
    for (const auto &p : kPrimitives) {
        // The kept window covers columns 100 to 149 and rows 80 to 109, which lies wholly outside
        // the 60 by 40 image searched next. It must be brought inside instead of being used as it
        // stands.
        window_of(init(p.name, red_frame(), row({101, 81, 50, 30})), p);
        std::vector<double> w = window_of(track(p.name, frame({{kRed, {5, 5}, 20}}, cv::Size(60, 40))), p);
        ASSERT_GE(w.size(), 4u) << p.name;
        EXPECT_GE(w[0], 1) << ::testing::PrintToString(w);
        EXPECT_GE(w[1], 1) << ::testing::PrintToString(w);
        // x - 1 + width is the first column after the window counted from 0, so it may equal the
        // image width of 60 but not pass it.
        EXPECT_LE(w[0] - 1 + w[2], 60) << ::testing::PrintToString(w);
        EXPECT_LE(w[1] - 1 + w[3], 40) << ::testing::PrintToString(w);
    }
}
