// Foreground detection: detectforeground and the process-wide background model.
#include <cstring>

#include <opencv2/core.hpp>
#include <opencv2/core/core_c.h>

#include "background/background_models.h"
#include "handlers.h"
#include "talmo_bridge.h"
#include "talmo_guard.h"

namespace {

// The current model, of either method.  Replaced when a model is started, never
// released otherwise: it lives until the process ends.
BGStatModel *BackgroundModel = nullptr;

// The model goes with the library (unloaded when Scilab quits).
__attribute__((destructor)) void ReleaseModelAtUnload() { ReleaseBGStatModel(&BackgroundModel); }

typedef BGStatModel *(*BGModelCreator)(const cv::Mat &first_frame);

struct BGMethod {
    const char *name;
    BGModelCreator create;
};
const BGMethod kMethods[] = {{"LI", CreateFGDStatModel}, {"GMM", CreateGaussianBGModel}};
const BGModelCreator kDefaultMethod = CreateFGDStatModel;

// Method names are compared exactly, case and all, over at most this many characters.
const size_t kMethodNameMax = 2048;

BGModelCreator MethodNamed(const char *name) {
    for (const BGMethod &method : kMethods)
        if (std::strncmp(name, method.name, kMethodNameMax) == 0) return method.create;
    return nullptr;
}

// Puts a model started from this frame in place of the current one.  The frame is
// checked before the current model goes, so that a frame no model can take leaves
// the running model in place; a construction that fails all the same (memory)
// leaves no model, and the next one-argument call starts one again.
void StartModel(BGModelCreator create, const cv::Mat &frame) {
    CheckBGFrame(frame);
    ReleaseBGStatModel(&BackgroundModel);
    BackgroundModel = create(frame);
}

bool SameSize(const BGStatModel *model, const cv::Mat &frame) {
    return model->foreground->width == frame.cols && model->foreground->height == frame.rows;
}

int PushEmptyMatrix(int pos) {
    double none = 0;
    return Create2DDoubleMat(pos, 0, 0, &none);
}

}  // namespace

// mask = detectforeground(frame) / [] = detectforeground(frame, method)
extern "C" int int_detectforeground(char *fname) {
    TALMO_CHECK_COUNTS(fname, 1, 2, 1, 1);
    return TalmoGuarded(fname, [&]() -> int {
        ImagePtr image(Mat2IplImg(1));
        if (!image) {
            Scierror(999, "%s: Internal error of getting image data.\r\n", fname);
            return -1;
        }
        cv::Mat frame = cv::cvarrToMat(image.get());
        const int out = Rhs + 1;

        if (Rhs == 2) {
            const char *method = nullptr;
            if (!GetStringArg(2, &method)) return 0;
            BGModelCreator create = MethodNamed(method);
            if (!create) {
                Scierror(999,
                         "%s: The function now only supports 'LI' and 'GMM' background modeling. Please input the "
                         "right background modeling method name.\r\n",
                         fname);
                return -1;
            }
            StartModel(create, frame);
            PushEmptyMatrix(out);
        } else if (!BackgroundModel) {
            StartModel(kDefaultMethod, frame);
            PushEmptyMatrix(out);
        } else if (SameSize(BackgroundModel, frame)) {
            UpdateBGStatModel(frame, BackgroundModel);
            IplImg2Mat(BackgroundModel->foreground, out);
        } else {
            // Another frame size: a new "LI" model, whatever method the old one used.
            StartModel(kDefaultMethod, frame);
            PushEmptyMatrix(out);
        }
        LhsVar(1) = out;
        return 0;
    });
}
