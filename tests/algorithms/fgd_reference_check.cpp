// Runs the FGD model over the frames of a video and compares every mask with the
// model's reference masks (mask_NNNN.png for frame NNNN; frame 1 creates the model).
//
//   fgd_reference_check VIDEO MASK_FOLDER LAST_FRAME
//
// Exit status 0 when every mask 2..LAST_FRAME is identical, 1 otherwise, 2 on bad use.
#include <cstdio>
#include <cstdlib>
#include <string>

#include <opencv2/videoio.hpp>

#include "reference_masks.h"

int main(int argc, char **argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s VIDEO MASK_FOLDER LAST_FRAME\n", argv[0]);
        return 2;
    }
    const int last = std::atoi(argv[3]);
    cv::VideoCapture video(argv[1], cv::CAP_FFMPEG);
    if (!video.isOpened() || last < 2) {
        std::fprintf(stderr, "%s: cannot read %s (or LAST_FRAME < 2)\n", argv[0], argv[1]);
        return 2;
    }
    const reference::Comparison c = reference::compare(
        [&](int) {
            cv::Mat frame;
            video.read(frame);
            return frame;
        },
        last, argv[2]);
    std::printf("%s\n", c.report().c_str());
    return c.frames == last - 1 && c.missing == 0 && c.differing == 0 ? 0 : 1;
}
