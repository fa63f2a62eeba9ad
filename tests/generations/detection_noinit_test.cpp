// detectobjects in a process where talmo_init has never run: the toolbox root is
// empty, so cascades are looked for under "/etc/".  A suite of its own, since any
// talmo_init would set the root for the rest of the process.
#include "talmo_test.h"

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "vision_values.h"

using namespace talmo_test;
using host::Value;

namespace {

Value photo_grey() {
    cv::Mat g;
    cv::cvtColor(cv::imread(source_path("toolbox/demos/data/astronaut.jpg"), cv::IMREAD_COLOR), g, cv::COLOR_BGR2GRAY);
    return ToHost(g);
}

}  // namespace

TEST(DetectionBeforeInit, LooksUnderSlashEtc) {
    Outcome o = call("detectobjects", {photo_grey(), Value::string("talmo-no-such-cascade.xml")});
    EXPECT_EQ(o.ret, -1);
    EXPECT_EQ(o.error_code(), 999);
    EXPECT_EQ(o.error_text(),
              "detectobjects: Failed to load object haar cascade file /etc/talmo-no-such-cascade.xml.\r\n");

    // "/etc/" + "../<absolute path without its slash>" reaches the toolbox's cascade.
    std::string cascade = toolbox_path("etc/haarcascade_frontalface_alt.xml");
    ASSERT_EQ(cascade[0], '/');
    o = call("detectobjects", {photo_grey(), Value::string(".." + cascade)});
    ASSERT_TRUE(o.errors.empty()) << o.error_text();
    ASSERT_EQ(o.results.size(), 1u);
    EXPECT_GE(o.results[0].rows, 1);
    EXPECT_EQ(o.results[0].cols, 4);
}
