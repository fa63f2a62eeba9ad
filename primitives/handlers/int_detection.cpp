// Cascade object detection: detectobjects, with the cascade kept between calls.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/objdetect.hpp>

#include "handlers.h"
#include "talmo_bridge.h"
#include "talmo_guard.h"

namespace {

// The last cascade loaded, and the name it was asked for by.  Process-wide and
// never released at the end: the next call with the same name reuses it.
cv::CascadeClassifier *LoadedCascade = nullptr;
char LoadedCascadeName[TALMO_PATH_MAX];

// The cascade goes with the library (Scilab unloads it when it quits, and a
// library unloaded during a session would lose it for good).
__attribute__((destructor)) void ReleaseCascadeAtUnload() {
    delete LoadedCascade;
    LoadedCascade = nullptr;
}

// Reads the cascade named `name` from the toolbox's etc directory into
// LoadedCascade; leaves it null when the file cannot be read.  A name or path
// that does not fit its buffer is a failed load too: cutting it would read
// another file.
void LoadCascade(const char *name, char *path, size_t path_size) {
    static const char kEtc[] = "/etc/";
    size_t length = std::strlen(name);
    size_t root = std::strlen(ToolboxRoot);
    if (length >= sizeof LoadedCascadeName) {
        LoadedCascadeName[0] = 0;
        return;
    }
    std::memcpy(LoadedCascadeName, name, length + 1);
    if (root + (sizeof kEtc - 1) + length >= path_size) return;
    std::memcpy(path, ToolboxRoot, root);
    std::memcpy(path + root, kEtc, sizeof kEtc - 1);
    std::memcpy(path + root + sizeof kEtc - 1, name, length + 1);

    std::unique_ptr<cv::CascadeClassifier> cascade(new cv::CascadeClassifier());
    bool loaded = false;
    try {
        loaded = cascade->load(path);
    } catch (const cv::Exception &) {
        // A file that is not in the storage format is unreadable, like a missing one.
        loaded = false;
    }
    if (loaded && !cascade->empty()) LoadedCascade = cascade.release();
}

// The cascade for `name`: the loaded one when the name is unchanged, otherwise a
// fresh load (which may leave none).
void ChooseCascade(const char *name) {
    if (LoadedCascade && std::strncmp(LoadedCascadeName, name, sizeof LoadedCascadeName) == 0) return;
    delete LoadedCascade;
    LoadedCascade = nullptr;
    char path[TALMO_PATH_MAX];
    LoadCascade(name, path, sizeof path);
}

}  // namespace

// rects = detectobjects(image, cascadename)
extern "C" int int_detectobjects(char *fname) {
    TALMO_CHECK_COUNTS(fname, 2, 2, 1, 1);
    const char *name = nullptr;
    if (!GetStringArg(2, &name)) return 0;
    return TalmoGuarded(fname, [&]() -> int {
        ChooseCascade(name);
        if (!LoadedCascade) {
            // The whole path, even one too long to have been tried.
            std::string path = std::string(ToolboxRoot) + "/etc/" + name;
            Scierror(999, "%s: Failed to load object haar cascade file %s.\r\n", fname, path.c_str());
            return -1;
        }

        ImagePtr input(Mat2IplImg(1));
        if (!input) {
            Scierror(999, "%s: Internal error for getting the image data.\r\n", fname);
            return -1;
        }
        if (input->depth != IPL_DEPTH_8U) {
            Scierror(999, "%s: Only 8-bit unsigned image is supported.\r\n", fname);
            return -1;
        }

        cv::Mat image = cv::cvarrToMat(input.get());
        cv::Mat grey;
        if (image.channels() == 1) {
            image.copyTo(grey);
        } else {
            // Three planes arrive in blue, green, red order.
            cv::cvtColor(image, grey, cv::COLOR_BGR2GRAY);
        }

        std::vector<cv::Rect> objects;
        LoadedCascade->detectMultiScale(grey, objects, 1.1, 3, 0, cv::Size(20, 20));

        int pos = Rhs + 1;
        if (objects.empty()) {
            double none = 0;
            if (!Create2DDoubleMat(pos, 0, 0, &none)) return 0;
        } else {
            ImagePtr result(cvCreateImage(cvSize(4, static_cast<int>(objects.size())), IPL_DEPTH_64F, 1));
            cv::Mat rows = cv::cvarrToMat(result.get());
            for (size_t i = 0; i < objects.size(); ++i) {
                double *row = rows.ptr<double>(static_cast<int>(i));
                row[0] = objects[i].x;
                row[1] = objects[i].y;
                row[2] = objects[i].width;
                row[3] = objects[i].height;
            }
            IplImg2Mat(result.get(), pos);
        }
        LhsVar(1) = pos;
        return 0;
    });
}
