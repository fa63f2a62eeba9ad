// The state behind the cascade detection, the hue trackers and the foreground
// detectors of both libraries, free of the interpreter.  Frames are OpenCV
// images (BGR or grey); rectangles are 0-based here, the callers add the 1.
#ifndef TALMO_CORE_VISION_STATE_HPP
#define TALMO_CORE_VISION_STATE_HPP

#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <opencv2/core.hpp>
#include <opencv2/objdetect.hpp>

#include "background/background_models.h"
#include "background/fgd_model.h"

namespace talmo {

// ------------------------------------------------------------ cascades

// Where the cascades of a toolbox root are: <root>/etc.
std::string CascadeFolder(const std::string &root);

// The first of the roots (one at least) whose cascade folder exists, else the
// first root.
std::string FirstRootWithCascades(const std::vector<std::string> &roots);

// The file a cascade argument names: a bundled name ("frontalface_alt",
// "eye", also with the "haarcascade_" prefix or the ".xml" suffix) is
// <root>/etc/haarcascade_<name>.xml; anything with a '/' or ending in ".xml"
// that exists is a path of its own.  Empty when neither exists.
std::string CascadeFile(const std::string &root, const std::string &cascade);

// The detection models known by name to the MATLAB-named detectObjects
// ("FrontalFaceCART", ...), each with the cascade of opencv-data closest to it,
// a path under the cascade folder; null for a model none of them stands for.
struct CascadeModel {
    const char *name;
    const char *file;
};
// The model `name` is, compared without regard to case; null when it is none.
const CascadeModel *FindCascadeModel(const std::string &name);

// The cascade in `file`, or null when it can not be read as one (missing, not
// in OpenCV's storage format, no cascade in it, or no file named: "").  The
// file is checked whole before OpenCV reads it (cascade_checks.hpp); what is
// wrong with it goes to *fault when given (empty for a missing file and for
// one that is no storage of OpenCV's at all).
std::shared_ptr<cv::CascadeClassifier> LoadCascade(const std::string &file, std::string *fault = nullptr);

// Cascades loaded once and kept under the caller's key (the file, or the name
// it was asked by), at most `capacity` of them, the least recently used
// dropped first.  With make_room_first a miss drops that one before the file
// is read, so that a failed load leaves one fewer; otherwise only a cascade
// loaded displaces one.  Safe to share between threads.
class CascadeCache {
public:
    CascadeCache(size_t capacity, bool make_room_first) : capacity_(capacity), make_room_first_(make_room_first) {}
    // The cascade kept under `key`, else the one `file` holds, then kept under
    // it; null when the file holds none (why in *fault, as LoadCascade has it).
    std::shared_ptr<cv::CascadeClassifier> get(const std::string &key, const std::string &file,
                                               std::string *fault = nullptr);
    size_t size();

private:
    std::mutex mutex_;
    size_t capacity_;
    bool make_room_first_;
    std::list<std::pair<std::string, std::shared_ptr<cv::CascadeClassifier>>> entries_;  // most recent first
};

// detectObjects' cascades, keyed by file path, at most kCascadeCacheSize.  The
// only process-wide state of these functions; released when the library is
// unloaded.  Throws std::runtime_error when the file is not a cascade OpenCV
// can load: "Can not load the cascade file F." or, when the checks found what
// is wrong, "Can not load the cascade file F: it <fault>."
constexpr size_t kCascadeCacheSize = 4;
std::shared_ptr<cv::CascadeClassifier> CachedCascade(const std::string &file);
size_t CachedCascadeCount();

struct DetectOptions {
    double scale_factor = 1.1;
    int min_neighbors = 3;
    cv::Size min_size;   // 0 x 0: no limit
    cv::Size max_size;
    cv::Rect region;     // empty: the whole image
};
// Whether `region` is a non-empty rectangle inside an image of `size`.
bool RegionInside(const cv::Rect &region, cv::Size size);
// A colour image (three or four planes, B G R first) is searched in OpenCV's
// grey conversion of it; with a region, only that part, the boxes given in the
// whole image's coordinates.  Throws std::invalid_argument for a region that
// is not inside the image and for a search OpenCV's detector can not make
// (SearchFault).
std::vector<cv::Rect> DetectObjects(cv::CascadeClassifier &cascade, const cv::Mat &image,
                                    const DetectOptions &options);

// ------------------------------------------------------------ tracking

// The planes a hue tracker reads of a BGR image (8-bit: OpenCV's HSV): the hue,
// and the mask of the pixels of saturation >= 30 and value >= 10.
struct HuePlanes {
    explicit HuePlanes(const cv::Mat &bgr);
    cv::Mat hue, mask;
};

// The hue-histogram tracker itself, as the primitives have it: 20 hue bins
// over [0, 180) of plain counts from the masked pixels; the back projection
// masked the same way; the search stops after 10 iterations or a move under
// 1 pixel (TermCriteria(COUNT + EPS, 10, 1.0)).  No check of its own: a
// window outside the image is OpenCV's to refuse.
class HueTracker {
public:
    enum Search { MEAN_SHIFT, CAM_SHIFT };
    explicit HueTracker(Search search) : search_(search) {}
    // Learns the histogram from `window` (an empty one counts no pixel), which
    // becomes the tracker's window; the angle is 0 again.
    void learn(const HuePlanes &image, const cv::Rect &window);
    bool learnt() const { return !histogram_.empty(); }
    // Searches the object from `start`; the window found becomes the tracker's.
    const cv::Rect &track(const HuePlanes &image, const cv::Rect &start);
    Search search() const { return search_; }
    const cv::Rect &window() const { return window_; }
    // CamShift's angle of the last search (0 for mean shift).
    double angle() const { return angle_; }

private:
    Search search_;
    cv::Mat histogram_;
    cv::Rect window_;
    double angle_ = 0;
};

// A tracker value of the MATLAB-named functions: a hue tracker that checks its
// first window and brings a window that left the image back in.
class HistogramTracker {
public:
    using Search = HueTracker::Search;
    static constexpr Search MEAN_SHIFT = HueTracker::MEAN_SHIFT, CAM_SHIFT = HueTracker::CAM_SHIFT;
    // Learns the histogram from `window` of the BGR image.  Throws
    // std::invalid_argument for a window outside the image.
    HistogramTracker(Search search, const cv::Mat &bgr, const cv::Rect &window);
    // Searches the object from the last window; returns the new window.
    cv::Rect track(const cv::Mat &bgr, double *angle);
    Search search() const { return tracker_.search(); }
    const cv::Rect &window() const { return tracker_.window(); }
    double angle() const { return tracker_.angle(); }

private:
    HueTracker tracker_;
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

}  // namespace talmo

#endif
