// Video file information: aviinfo.
#include <sys/stat.h>

#include <cstring>
#include <string>

#include <opencv2/videoio.hpp>

#include "gateway.h"
#include "talmo_guard.h"

namespace {

int PutNumber(int pos, int k, double v) {
    int one = 1;
    double *p = &v;
    return createlistvarfromptr_(&pos, &k, (char *)"d", &one, &one, &p, 1);
}

int PutText(int pos, int k, const char *s, int length) {
    int one = 1;
    return createlistvarfromptr_(&pos, &k, (char *)"c", &length, &one, (void *)s, 1);
}

}  // namespace

// info = aviinfo(filename)
extern "C" int int_aviinfo(char *fname) {
    TALMO_CHECK_COUNTS(fname, 1, 1, 1, 1);
    const char *file = nullptr;
    if (!GetStringArg(1, &file)) return 0;
    const std::string path = file;
    return TalmoGuarded(fname, [&]() -> int {
        // The call's own capture, closed by its destructor on every way out; a slot
        // open on the same file is not moved.
        cv::VideoCapture capture(path, cv::CAP_FFMPEG);
        if (!capture.isOpened()) {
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
        if (!PutText(pos, 2, path.c_str(), static_cast<int>(path.size()))) return 0;
        // The size as a real: files of 2 GiB and more keep their true size.
        struct stat st;
        if (stat(path.c_str(), &st) != 0) {
            Scierror(999, "%s: Can not get the information of file %s.\r\n", fname, path.c_str());
            return -1;
        }
        if (!PutNumber(pos, 3, static_cast<double>(st.st_size))) return 0;
        if (!PutNumber(pos, 4, capture.get(cv::CAP_PROP_FPS))) return 0;
        if (!PutNumber(pos, 5, capture.get(cv::CAP_PROP_FRAME_WIDTH))) return 0;
        if (!PutNumber(pos, 6, capture.get(cv::CAP_PROP_FRAME_HEIGHT))) return 0;
        // The header's count may be wrong; counting by grabbing every frame is not.
        while (capture.grab()) {
        }
        if (!PutNumber(pos, 7, capture.get(cv::CAP_PROP_POS_FRAMES))) return 0;
        const unsigned code = static_cast<unsigned>(static_cast<int>(capture.get(cv::CAP_PROP_FOURCC)));
        const char codec[4] = {static_cast<char>(code & 0xFF), static_cast<char>((code >> 8) & 0xFF),
                               static_cast<char>((code >> 16) & 0xFF), static_cast<char>((code >> 24) & 0xFF)};
        if (!PutText(pos, 8, codec, 4)) return 0;
        LhsVar(1) = 2;
        return 0;
    });
}
