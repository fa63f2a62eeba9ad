// talmotest: shows an image argument in the "Image view" window.

#include <cstdlib>
#include <string>

#include <opencv2/highgui.hpp>

#include "handlers.h"
#include "display/display_reachable.h"
#include "talmo_bridge.h"
#include "talmo_guard.h"

// talmotest(image)
extern "C" int int_test(char *fname) {
    TALMO_CHECK_COUNTS(fname, 1, 1, 0, 1);
    return TalmoGuarded(fname, [&]() -> int {
        ImagePtr image(Mat2IplImg(1));
        // A failed conversion only prints a line and returns 0; the display failure below raises
        // an error and returns -1.
        if (!image) {
            sciprint("NULL image\r\n");
            return 0;
        }
        std::string why;
        // Asked before any window call, so an unreachable display ends as a Scilab error giving
        // the reason.
        if (!DisplayReachable(&why)) {
            Scierror(999, "%s: Can not open the image window: %s.\r\n", fname, why.c_str());
            return -1;
        }
        cv::namedWindow("Image view", cv::WINDOW_AUTOSIZE);
        cv::imshow("Image view", cv::cvarrToMat(image.get()));
        // HighGUI draws only while its events are processed: without this short wait the window
        // could stay blank. The key is ignored.
        cv::waitKey(10);
        return 0;
    });
}
