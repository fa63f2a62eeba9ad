// Video file information: aviinfo.
#include <sys/stat.h>

#include <cstdint>
#include <string>

#include <opencv2/videoio.hpp>

#include "handlers.h"
#include "talmo_bridge.h"
#include "talmo_guard.h"
#include "video/file_capture.h"

namespace {

// The capture reports the four-character code as a double: an unsigned 32-bit
// tag, so values above INT_MAX are legitimate.  Anything outside 32 bits (or not
// a number) names no codec.
uint32_t FourccOf(double value) {
    if (!(value >= 0.0 && value < 4294967296.0)) return 0;
    return static_cast<uint32_t>(value);
}

}  // namespace

// info = aviinfo(filename)
extern "C" int int_aviinfo(char *fname) {
    TALMO_CHECK_COUNTS(fname, 1, 1, 1, 1);
    const char *file = nullptr;
    if (!GetStringArg(1, &file)) return 0;
    return TalmoGuarded(fname, [&]() -> int {
        const std::string path = file;  // may throw: inside the guard
        // The call's own capture, closed by its destructor on every way out; a slot
        // open on the same file is not moved.
        // A file only (a FIFO, a device or a folder refused before any open;
        // no name reaches a network protocol or a pipe).
        cv::VideoCapture capture;
        std::string refusal;
        // A folder keeps the open message (it blocks nothing); a FIFO or a
        // device gets its own before any open.
        const bool folder = talmo::KindOfPath(path) == talmo::PathKind::kDirectory;
        if (folder || !talmo::OpenFileCapture(capture, path, &refusal) || !capture.isOpened()) {
            if (!refusal.empty()) {
                Scierror(999, "%s: Can not open video file %s: %s.\r\n", fname, path.c_str(), refusal.c_str());
                return -1;
            }
            Scierror(999, "%s: Can not open video file %s. Maybe the codec of the video can not be handled.\r\n",
                     fname, path.c_str());
            return -1;
        }
        cv::Mat first;
        capture.read(first);

        int pos = 2, eight = 8, k = 1, one = 1, l = 0;
        if (!createvar_(&pos, (char *)"m", &eight, &one, &l, 1)) return 0;
        static const char *names[] = {"V",      "Filename",  "FileSize",         "FramesPerSecond",
                                      "Width",  "Height",    "NumFrames",        "VideoCompression"};
        if (!createlistvarfromptr_(&pos, &k, (char *)"S", &one, &eight, (void *)names, 1)) return 0;
        if (!PutListText(pos, 2, path.c_str(), static_cast<int>(path.size()))) return 0;
        // The size as a real: files of 2 GiB and more keep their true size.
        struct stat st;
        if (stat(path.c_str(), &st) != 0) {
            Scierror(999, "%s: Can not get the information of file %s.\r\n", fname, path.c_str());
            return -1;
        }
        if (!PutListNumber(pos, 3, static_cast<double>(st.st_size))) return 0;
        if (!PutListNumber(pos, 4, capture.get(cv::CAP_PROP_FPS))) return 0;
        if (!PutListNumber(pos, 5, capture.get(cv::CAP_PROP_FRAME_WIDTH))) return 0;
        if (!PutListNumber(pos, 6, capture.get(cv::CAP_PROP_FRAME_HEIGHT))) return 0;
        // The header's count may be wrong; counting by grabbing every frame is not.
        errno = 0;
        while (capture.grab()) {
        }
        // OpenCV reports a failed allocation as no frame: a failure, not the end.
        if (errno == ENOMEM) {
            Scierror(999, "%s: Can not count the frames of video file %s: %s.\r\n", fname, path.c_str(),
                     talmo::SystemRefusal(ENOMEM).c_str());
            return -1;
        }
        if (!PutListNumber(pos, 7, capture.get(cv::CAP_PROP_POS_FRAMES))) return 0;
        const uint32_t code = FourccOf(capture.get(cv::CAP_PROP_FOURCC));
        const char codec[4] = {static_cast<char>(code & 0xFF), static_cast<char>((code >> 8) & 0xFF),
                               static_cast<char>((code >> 16) & 0xFF), static_cast<char>((code >> 24) & 0xFF)};
        if (!PutListText(pos, 8, codec, 4)) return 0;
        LhsVar(1) = 2;
        return 0;
    });
}
