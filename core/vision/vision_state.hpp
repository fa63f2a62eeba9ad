// The state behind detectObjects, the trackers and the foreground detectors,
// free of the interpreter.  Frames are OpenCV images (BGR or grey, 8-bit);
// rectangles are 0-based here, the gateways add the 1.
#ifndef TALMO_USER_VISION_STATE_HPP
#define TALMO_USER_VISION_STATE_HPP

#include <memory>
#include <string>
#include <vector>

#include <opencv2/core.hpp>
#include <opencv2/objdetect.hpp>

#include "background/background_models.h"
#include "background/fgd_model.h"

namespace talmo_user {

// ------------------------------------------------------------ cascades

// The file a cascade argument names: a bundled name ("frontalface_alt",
// "eye", also with the "haarcascade_" prefix or the ".xml" suffix) is
// <root>/etc/haarcascade_<name>.xml; anything with a '/' or ending in ".xml"
// that exists is a path of its own.  Empty when neither exists.
std::string CascadeFile(const std::string &root, const std::string &cascade);

// Loaded cascades, at most kCascadeCacheSize, keyed by file path, least
// recently used dropped first.  The only process-wide state of these
// functions; released when the library is unloaded.  Throws
// std::runtime_error when the file is not a cascade OpenCV can load.
constexpr size_t kCascadeCacheSize = 4;
std::shared_ptr<cv::CascadeClassifier> CachedCascade(const std::string &file);
size_t CachedCascadeCount();

struct DetectOptions {
    double scale_factor = 1.1;
    int min_neighbors = 3;
    cv::Size min_size;   // 0 x 0: no limit
    cv::Size max_size;
};
std::vector<cv::Rect> DetectObjects(cv::CascadeClassifier &cascade, const cv::Mat &image,
                                    const DetectOptions &options);

// ------------------------------------------------------------ tracking

// A hue-histogram tracker with its own histogram and window.  As the
// primitives: 20 hue bins over [0, 180) of plain counts, from the pixels of
// saturation >= 30 and value >= 10 (OpenCV's 8-bit HSV); the back projection
// masked the same way; the search stops after 10 iterations or a move under
// 1 pixel (TermCriteria(COUNT + EPS, 10, 1.0)).
class HistogramTracker {
public:
    enum Search { MEAN_SHIFT, CAM_SHIFT };
    // Learns the histogram from `window` of the BGR image.  Throws
    // std::invalid_argument for a window outside the image.
    HistogramTracker(Search search, const cv::Mat &bgr, const cv::Rect &window);
    // Searches the object from the last window; returns the new window.
    cv::Rect track(const cv::Mat &bgr, double *angle);
    Search search() const { return search_; }
    const cv::Rect &window() const { return window_; }
    double angle() const { return angle_; }

private:
    Search search_;
    cv::Mat histogram_;
    cv::Rect window_;
    double angle_ = 0;
};

// ------------------------------------------------------------ foreground

// One background model ("GMM" or "LI", the primitive's code) learnt from the
// frames given to apply(); the first frame starts the model and gives an
// all-zero mask.  Every frame must have the first one's size.
class ForegroundModel {
public:
    enum Method { GMM, LI };
    ForegroundModel(Method method, const GaussianBGParams &gmm, const talmo::FGDParams &li);
    ~ForegroundModel();
    ForegroundModel(const ForegroundModel &) = delete;
    ForegroundModel &operator=(const ForegroundModel &) = delete;

    // The mask (8UC1, 255 foreground) of this frame.  Throws
    // std::invalid_argument for a frame the model can not take (kind, size)
    // and std::bad_alloc when the model does not fit in memory.
    const cv::Mat &apply(const cv::Mat &frame);

    Method method() const { return method_; }
    long frames() const { return frames_; }
    cv::Size size() const { return size_; }
    const GaussianBGParams &gmm() const { return gmm_; }
    const talmo::FGDParams &li() const { return li_; }
    // Bytes an LI model of this frame size allocates (its per-pixel tables).
    static double LIBytes(cv::Size size, const talmo::FGDParams &params);

private:
    Method method_;
    GaussianBGParams gmm_;
    talmo::FGDParams li_;
    BGStatModel *model_ = nullptr;
    cv::Size size_;
    long frames_ = 0;
    cv::Mat mask_;
};

}  // namespace talmo_user

#endif
