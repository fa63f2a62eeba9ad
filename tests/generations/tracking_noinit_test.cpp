// meanshift and camshift before any initialisation, in a process of their own
// (an initialisation lasts for the rest of the process).
#include "talmo_test.h"

#include <opencv2/imgproc.hpp>

#include "vision_values.h"

using namespace talmo_test;
using host::Value;

namespace {

// Scalars are in blue, green, red order, so the square is pure red. It covers columns 40 to 69 and
// rows 30 to 59 from 0; windows count from 1, so {41, 31, 30, 30} fits it exactly.
Value red_frame() {
    cv::Mat m(120, 160, CV_8UC3, cv::Scalar(128, 128, 128));
    cv::rectangle(m, cv::Rect(40, 30, 30, 30), cv::Scalar(0, 0, 255), cv::FILLED);
    return ToHost(m);
}

// An image without a window asks for a search, which needs a histogram learnt earlier in the
// process.
void expect_uninitialised(const char *name) {
    Outcome o = call(name, {red_frame()});
    EXPECT_EQ(o.ret, -1) << name;
    EXPECT_EQ(o.error_code(), 999) << name;
    EXPECT_EQ(o.error_text(), std::string(name) +
                                  ": Object histogram not initialized. Please input a window to initialize the "
                                  "tracker.\r\n");
    EXPECT_TRUE(o.results.empty()) << name;
}

}  // namespace

// The order of the steps matters: once a tracker is initialised it stays so, and its refusals can
// no longer be seen.
TEST(TrackingBeforeInit, EachTrackerNeedsItsOwnInitialisation) {
    expect_uninitialised("meanshift");
    expect_uninitialised("camshift");
    // A refused initialisation initialises nothing.
    Outcome o = call("meanshift", {red_frame(), Value::real(1, 4, {0, 0, 5, 5})});
    ASSERT_EQ(o.ret, -1);
    expect_uninitialised("meanshift");

    o = call("meanshift", {red_frame(), Value::real(1, 4, {41, 31, 30, 30})});
    ASSERT_TRUE(o.errors.empty()) << o.error_text();
    // meanshift holds a histogram by now, so a refusal here shows that camshift does not share it.
    expect_uninitialised("camshift");
    o = call("meanshift", {red_frame()});
    EXPECT_TRUE(o.errors.empty()) << o.error_text();

    o = call("camshift", {red_frame(), Value::real(1, 4, {41, 31, 30, 30})});
    ASSERT_TRUE(o.errors.empty()) << o.error_text();
    o = call("camshift", {red_frame()});
    EXPECT_TRUE(o.errors.empty()) << o.error_text();
}
