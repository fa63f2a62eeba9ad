// talmotest: the "Image view" window.  Without a display the handler reports an
// error instead of letting the window toolkit end the process; with one (the
// suite runs again under Xvfb, see view_test.sh) the window shows the image.
#include "talmo_test.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <opencv2/imgcodecs.hpp>

using namespace talmo_test;
using host::Value;

namespace {

const char kNoDisplay[] =
    "talmotest: Can not open the image window: no display is reachable (DISPLAY or WAYLAND_DISPLAY).\r\n";

// Sets or clears an environment variable for one scope.
struct EnvVar {
    std::string name;
    bool had;
    std::string old;
    EnvVar(const char *n, const char *value) : name(n) {
        const char *v = std::getenv(n);
        had = v != nullptr;
        if (had) old = v;
        if (value) setenv(n, value, 1);
        else unsetenv(n);
    }
    ~EnvVar() {
        if (had) setenv(name.c_str(), old.c_str(), 1);
        else unsetenv(name.c_str());
    }
};

// A rows x cols uint8 colour hypermatrix: the top half (r1, g1, b1), the rest (r2, g2, b2).
Value TwoColours(int rows, int cols, const int top[3], const int bottom[3]) {
    std::vector<long long> e(size_t(rows) * cols * 3);
    for (int p = 0; p < 3; ++p)
        for (int c = 0; c < cols; ++c)
            for (int r = 0; r < rows; ++r) e[r + c * rows + p * rows * cols] = r < rows / 2 ? top[p] : bottom[p];
    return Value::hypermatrix({rows, cols, 3}, Value::integer(host::UInt8, rows, cols * 3, e));
}

struct Box {
    long count = 0;
    int top = INT_MAX, bottom = -1, left = INT_MAX, right = -1;
};

// Where the screen shows exactly this colour (rgb).
Box Find(const cv::Mat &screen, const int rgb[3]) {
    Box b;
    for (int y = 0; y < screen.rows; ++y)
        for (int x = 0; x < screen.cols; ++x) {
            cv::Vec3b p = screen.at<cv::Vec3b>(y, x);
            if (p[2] == rgb[0] && p[1] == rgb[1] && p[0] == rgb[2]) {
                ++b.count;
                b.top = std::min(b.top, y);
                b.bottom = std::max(b.bottom, y);
                b.left = std::min(b.left, x);
                b.right = std::max(b.right, x);
            }
        }
    return b;
}

}  // namespace

TEST(ImageView, CountsAreChecked) {
    Outcome none = call("talmotest", {});
    EXPECT_EQ(none.error_text(), "talmotest: Wrong number of input arguments: 1 expected.\n");
    EXPECT_EQ(none.ret, 0);
    Outcome two = call("talmotest", {Value::scalar(1), Value::scalar(2)});
    EXPECT_EQ(two.error_text(), "talmotest: Wrong number of input arguments: 1 expected.\n");
    EXPECT_EQ(two.ret, 0);
}

TEST(ImageView, NotAnImagePrintsAndReturns) {
    struct Case {
        Value arg;
        std::string printed;
    } cases[] = {
        {Value::string("x"), "This data type can't be converted to an image.\r\nNULL image\r\n"},
        {Value::integer(host::UInt32, 1, 1, {1}),
         "This integer data type is not supported by TALMO. Integer type number: 14. \r\nNULL image\r\n"},
        {Value::hypermatrix({2, 2, 3}, Value::real(11, 1, {})),
         "Broken hypermatrix: The hypermatrix declares 2 X 2 X 3, but actually 11 elements.\r\nNULL image\r\n"},
    };
    // No display is needed to refuse these.
    EnvVar x("DISPLAY", nullptr), w("WAYLAND_DISPLAY", nullptr);
    for (const auto &c : cases) {
        Outcome o = call("talmotest", {c.arg}, 0);
        EXPECT_EQ(o.ret, 0);
        EXPECT_EQ(o.printed, c.printed);
        EXPECT_FALSE(o.raised()) << o.error_text();
        EXPECT_TRUE(o.results.empty());
    }
}

TEST(ImageView, NoDisplayIsAnErrorNotAnAbort) {
    const int grey[3] = {90, 90, 90};
    Value image = TwoColours(4, 4, grey, grey);
    {
        EnvVar x("DISPLAY", nullptr), w("WAYLAND_DISPLAY", nullptr);
        Outcome o = call("talmotest", {image}, 0);
        EXPECT_EQ(o.ret, -1);
        EXPECT_EQ(o.error_code(), 999);
        EXPECT_EQ(o.error_text(), kNoDisplay);
        EXPECT_EQ(o.printed, "");
    }
    {
        // A display that nobody serves, as after a closed ssh session.
        EnvVar x("DISPLAY", ":9471"), w("WAYLAND_DISPLAY", nullptr);
        Outcome o = call("talmotest", {image}, 0);
        EXPECT_EQ(o.ret, -1);
        EXPECT_EQ(o.error_text(), kNoDisplay);
    }
    // Still alive, and the next call works as before.
    Outcome again = call("talmotest", {Value::string("x")}, 0);
    EXPECT_EQ(again.printed, "This data type can't be converted to an image.\r\nNULL image\r\n");
}

TEST(ImageView, WindowShowsTheImage) {
    const char *display = std::getenv("DISPLAY");
    if (!display || !*display) {
        if (std::getenv("TALMO_REQUIRE_DISPLAY")) FAIL() << "no display under the display runner";
        GTEST_SKIP() << "no display (tests/view_test.sh runs this under Xvfb)";
    }
    // Planes red, green, blue: the first plane must show as red.
    const int top[3] = {200, 30, 60}, bottom[3] = {10, 220, 90};
    const int rows = 120, cols = 160;
    Value image = TwoColours(rows, cols, top, bottom);
    for (int i = 0; i < 40; ++i) {
        Outcome o = call("talmotest", {image}, 0);
        ASSERT_EQ(o.ret, 0) << o.error_text();
        ASSERT_FALSE(o.raised()) << o.error_text();
        ASSERT_EQ(o.printed, "");
        usleep(10000);
    }
    std::string shot = scratch("screen.png");
    std::string command = "import -window root " + shot;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    cv::Mat screen = cv::imread(shot, cv::IMREAD_COLOR);
    ASSERT_FALSE(screen.empty());
    Box upper = Find(screen, top), lower = Find(screen, bottom);
    // The whole image, at its own size, the first rows on top.
    EXPECT_EQ(upper.count, long(rows / 2) * cols);
    EXPECT_EQ(lower.count, long(rows - rows / 2) * cols);
    EXPECT_EQ(upper.right - upper.left + 1, cols);
    EXPECT_EQ(upper.bottom - upper.top + 1, rows / 2);
    EXPECT_EQ(lower.top, upper.bottom + 1);
    EXPECT_EQ(lower.left, upper.left);
}
