// detectforeground: starting, updating and replacing the process-wide background
// model through the driver.  The model lives for the whole process, so every test
// starts its own sequence; the first test must run first (it sees no model yet).
#include "talmo_test.h"
#include "mat_values.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

using namespace talmo_test;
using host::Value;

namespace {

const char kMethodMessage[] =
    "detectforeground: The function now only supports 'LI' and 'GMM' background modeling. Please input the right "
    "background modeling method name.\r\n";

// The scene that tells the methods apart after one learnt frame: a 16x16 square
// that both mark, and a 2x2 speck that the mixture marks but the FGD model's
// cleaning drops.
const int kSquarePixels = 16 * 16, kSpeckPixels = 2 * 2;

cv::Mat background(cv::Size size, int channels = 3) {
    cv::Mat bgr(size, CV_8UC3, cv::Scalar(120, 90, 60));
    if (channels == 3) return bgr;
    cv::Mat grey;
    cv::cvtColor(bgr, grey, cv::COLOR_BGR2GRAY);
    return grey;
}

cv::Mat with_objects(cv::Size size, int channels = 3) {
    cv::Mat f = background(size, channels);
    f(cv::Rect(size.width / 2, size.height / 2 - 8, 16, 16)).setTo(cv::Scalar(250, 250, 250));
    f(cv::Rect(4, 4, 2, 2)).setTo(cv::Scalar(0, 0, 0));
    return f;
}

const cv::Size kSize(64, 48), kOtherSize(80, 60);

// The mask of a call: uint8, frame height by width, 0 or 255; returns its count of 255.
int mask_count(const Outcome &o, cv::Size size) {
    EXPECT_EQ(o.ret, 0) << o.error_text();
    EXPECT_TRUE(o.errors.empty()) << o.error_text();
    if (o.results.size() != 1) {
        ADD_FAILURE() << "no result";
        return -1;
    }
    const Value &m = o.results[0];
    EXPECT_EQ(m.type, host::Integer) << m.describe();
    EXPECT_EQ(m.subtype, host::UInt8);
    EXPECT_EQ(m.rows, size.height);
    EXPECT_EQ(m.cols, size.width);
    int on = 0;
    for (unsigned char b : m.bytes) {
        EXPECT_TRUE(b == 0 || b == 255) << int(b);
        on += b == 255;
    }
    return on;
}

void expect_empty(const Outcome &o) {
    EXPECT_EQ(o.ret, 0) << o.error_text();
    EXPECT_TRUE(o.errors.empty()) << o.error_text();
    ASSERT_EQ(o.results.size(), 1u);
    EXPECT_EQ(o.results[0].type, host::Real);
    EXPECT_EQ(o.results[0].rows, 0);
    EXPECT_EQ(o.results[0].cols, 0);
}

Outcome start(const cv::Mat &frame, const char *method) {
    return call("detectforeground", {ToHost(frame), Value::string(method)});
}
Outcome feed(const cv::Mat &frame) { return call("detectforeground", {ToHost(frame)}); }

// What a model started from the plain background says of the scene with objects.
const int kLI = kSquarePixels, kGMM = kSquarePixels + kSpeckPixels;

}  // namespace

TEST(DetectForeground, WithoutAModelAFrameAloneStartsLI) {
    // The tests before may have left a model: the first frame goes to a fresh process.
    InFreshProcess([] {
        expect_empty(feed(background(kSize)));
        EXPECT_EQ(mask_count(feed(with_objects(kSize)), kSize), kLI);
    });
}

TEST(DetectForeground, MethodsRestartTheModel) {
    // A method restarts the model mid-sequence, from that call's frame.
    expect_empty(start(background(kSize), "GMM"));
    EXPECT_EQ(mask_count(feed(with_objects(kSize)), kSize), kGMM);
    expect_empty(start(background(kSize), "LI"));
    EXPECT_EQ(mask_count(feed(with_objects(kSize)), kSize), kLI);
    // The same method again restarts too: the objects learnt just now are forgotten.
    expect_empty(start(background(kSize), "LI"));
    EXPECT_EQ(mask_count(feed(with_objects(kSize)), kSize), kLI);
}

TEST(DetectForeground, NewFrameSizeContinuesAsLI) {
    expect_empty(start(background(kSize), "GMM"));
    EXPECT_EQ(mask_count(feed(with_objects(kSize)), kSize), kGMM);
    expect_empty(feed(background(kOtherSize)));
    EXPECT_EQ(mask_count(feed(with_objects(kOtherSize)), kOtherSize), kLI);
    // And back: each size change starts afresh.
    expect_empty(feed(background(kSize)));
    EXPECT_EQ(mask_count(feed(with_objects(kSize)), kSize), kLI);
}

TEST(DetectForeground, InvalidMethodKeepsTheRunningModel) {
    expect_empty(start(background(kSize), "GMM"));
    for (const char *name : {"li", "GMM ", "XYZ", "", "L", "LII", "gmm", " LI", "\xe9t\xe9\xff\x80"}) {
        Outcome o = start(background(kOtherSize), name);
        EXPECT_EQ(o.ret, -1) << name;
        EXPECT_EQ(o.error_code(), 999) << name;
        EXPECT_EQ(o.error_text(), kMethodMessage) << name;
        EXPECT_EQ(o.errors.size(), 1u);
        EXPECT_TRUE(o.results.empty()) << name;
    }
    // Still the mixture learnt from its one frame, of the first size.
    EXPECT_EQ(mask_count(feed(with_objects(kSize)), kSize), kGMM);
}

TEST(DetectForeground, UnconvertibleFrameKeepsTheRunningModel) {
    expect_empty(start(background(kSize), "GMM"));
    const Value not_images[] = {
        Value::string("frame.png"),
        Value::boolean(2, 2, {1, 0, 0, 1}),
        Value::integer(host::UInt32, 2, 2, {1, 2, 3, 4}),
    };
    for (const Value &v : not_images) {
        for (bool with_method : {false, true}) {
            std::vector<Value> args = {v};
            if (with_method) args.push_back(Value::string("LI"));
            Outcome o = call("detectforeground", args);
            EXPECT_EQ(o.ret, -1) << v.describe();
            EXPECT_EQ(o.error_code(), 999);
            EXPECT_EQ(o.error_text(), "detectforeground: Internal error of getting image data.\r\n");
            EXPECT_TRUE(o.results.empty());
        }
    }
    EXPECT_EQ(mask_count(feed(with_objects(kSize)), kSize), kGMM);
}

// Frames the models do not take (not 8-bit, or neither 1 nor 3 channels) are refused
// with the reason, before the running model is touched.
TEST(DetectForeground, FramesOfOtherKindsRefused) {
    const std::string refusal = "detectforeground: Background models take 8-bit frames of 1 or 3 channels.\r\n";
    for (const char *method : {"LI", "GMM"}) {
        expect_empty(start(background(kSize), method));
        cv::Mat four(kSize, CV_8UC4, cv::Scalar::all(7));
        std::vector<unsigned char> raw(four.total() * 4, 7);
        const Value others[] = {
            Value::real(kSize.height, kSize.width, std::vector<double>(kSize.area(), 0.5)),
            Value::integer(host::UInt16, kSize.height, kSize.width, std::vector<long long>(kSize.area(), 300)),
            Value::hypermatrix({kSize.height, kSize.width, 4},
                               Value::integer_raw(host::UInt8, kSize.height, kSize.width * 4, raw)),
        };
        for (const Value &v : others) {
            for (bool with_method : {false, true}) {
                std::vector<Value> args = {v};
                if (with_method) args.push_back(Value::string("LI"));
                Outcome o = call("detectforeground", args);
                EXPECT_EQ(o.ret, -1) << method << " " << v.describe();
                EXPECT_EQ(o.error_code(), 999);
                EXPECT_EQ(o.error_text(), refusal);
                EXPECT_TRUE(o.results.empty());
            }
        }
        EXPECT_EQ(mask_count(feed(with_objects(kSize)), kSize), std::string(method) == "LI" ? kLI : kGMM) << method;
    }
}

// A grey frame is taken as three equal channels, by both methods, whatever the
// first frame was.  Between a colour frame and a grey one every pixel differs
// (120, 90, 60 against 84, 84, 84): the mixture's variances still take it, but the
// FGD model's thresholds follow the frame's own differences, so there every pixel
// inside the image's outer frame has changed and, untrained, is foreground.
TEST(DetectForeground, GreyAndColourFrames) {
    for (const char *method : {"LI", "GMM"}) {
        const bool li = std::string(method) == "LI";
        const int expected = li ? kLI : kGMM;
        const int mixed = li ? (kSize.width - 2) * (kSize.height - 2) : kGMM;
        expect_empty(start(background(kSize, 1), method));
        EXPECT_EQ(mask_count(feed(with_objects(kSize, 1)), kSize), expected) << method;
        expect_empty(start(background(kSize, 3), method));
        EXPECT_EQ(mask_count(feed(with_objects(kSize, 1)), kSize), mixed) << method;
        expect_empty(start(background(kSize, 1), method));
        EXPECT_EQ(mask_count(feed(with_objects(kSize, 3)), kSize), mixed) << method;
    }
}

// The host's own checks: counts and a method that is not a string.  The model is
// not touched.
TEST(DetectForeground, HostChecksLeaveTheModel) {
    expect_empty(start(background(kSize), "GMM"));
    struct Case {
        std::vector<Value> args;
        int lhs;
        std::string text;  // "" where the host's wording is not pinned here
    } cases[] = {
        {{}, 1, ""},
        {{ToHost(background(kOtherSize)), Value::string("LI"), Value::scalar(1)}, 1, ""},
        {{ToHost(background(kOtherSize))}, 2, ""},
        {{ToHost(background(kOtherSize)), Value::scalar(1)}, 1,
         "detectforeground: Wrong type for input argument #2: String expected.\n"},
        {{ToHost(background(kOtherSize)), Value::string_matrix(1, 2, {"LI", "GMM"})}, 1, ""},
    };
    for (const Case &c : cases) {
        Outcome o = call("detectforeground", c.args, c.lhs);
        EXPECT_EQ(o.ret, 0);
        EXPECT_TRUE(o.raised()) << c.args.size();
        if (!c.text.empty()) {
            EXPECT_EQ(o.error_text(), c.text);
        }
        EXPECT_TRUE(o.results.empty());
    }
    EXPECT_EQ(mask_count(feed(with_objects(kSize)), kSize), kGMM);
}

// A longer run: the square moving over the learnt background is found every frame,
// and nothing is marked beyond where it is or has just been (the FGD model also
// marks the strip it has just left: that changed since the last frame).
TEST(DetectForeground, MovingSquareFollowed) {
    for (const char *method : {"LI", "GMM"}) {
        expect_empty(start(background(kSize), method));
        for (int t = 0; t < 40; ++t) mask_count(feed(background(kSize)), kSize);
        cv::Rect before;
        for (int t = 0; t < 20; ++t) {
            cv::Mat f = background(kSize);
            cv::Rect square(4 + 2 * t, 10 + t, 12, 12);
            f(square).setTo(cv::Scalar(250, 250, 250));
            Outcome o = feed(f);
            int marked = mask_count(o, kSize);
            ASSERT_EQ(o.results.size(), 1u);
            // The mask's element (row y, column x) is pixel (x, y), column-major.
            const Value &m = o.results[0];
            int inside = 0, outside = 0;
            for (int x = 0; x < kSize.width; ++x)
                for (int y = 0; y < kSize.height; ++y) {
                    bool on = m.bytes[size_t(x) * kSize.height + y] == 255;
                    if (square.contains({x, y})) inside += on;
                    else if (!before.contains({x, y})) outside += on;
                }
            EXPECT_EQ(inside, 144) << method << " frame " << t;
            EXPECT_EQ(outside, 0) << method << " frame " << t;
            EXPECT_GE(marked, 144);
            before = square;
        }
    }
}
