/*
 * Runs cascade detection, hue tracking and foreground segmentation on OpenCV images. A cascade
 * argument is first resolved to a file path; the file is then checked and loaded, and can be kept
 * in a mutex-guarded list shared by the whole process. A search is tested against the loaded
 * cascade before the detector runs. Tracking learns a hue histogram from one window, then moves
 * that window over the back projection of later frames, each search leaving its result as the
 * tracker's window. The foreground model is built by its first frame and updated by later ones of
 * the same size.
 */
#include "vision/vision_state.hpp"

#include "vision/cascade_checks.hpp"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include <strings.h>
#include <sys/stat.h>

#include <opencv2/core/core_c.h>
#include <opencv2/imgproc.hpp>
#include <opencv2/video/tracking.hpp>

namespace talmo {

// ------------------------------------------------------------ cascades

namespace {

bool IsFile(const std::string &path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsFolder(const std::string &path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The size test comes first because the unsigned subtraction would wrap for a string shorter than
// the ending.
bool EndsWith(const std::string &s, const std::string &end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

std::string CascadeFolder(const std::string &root) { return root + "/etc"; }

std::string FirstRootWithCascades(const std::vector<std::string> &roots) {
    for (const std::string &root : roots)
        if (IsFolder(CascadeFolder(root))) return root;
    // Needs a non-empty list, since front() of an empty vector is undefined.
    return roots.front();
}

std::string CascadeFile(const std::string &root, const std::string &cascade) {
    if (cascade.empty()) return "";
    // An existing ".xml" file in the working directory wins over a bundled one of the same name.
    // Only a bare name falls through to the bundled folder; a missing path with a '/' ends here as
    // "".
    if (cascade.find('/') != std::string::npos || EndsWith(cascade, ".xml")) {
        if (IsFile(cascade)) return cascade;
        if (cascade.find('/') != std::string::npos) return "";
    }
    std::string name = cascade;
    // The suffix goes before the prefix, so "haarcascade_eye.xml" becomes "haarcascade_eye", then
    // "eye", and the path built ends in "/etc/haarcascade_eye.xml".
    if (EndsWith(name, ".xml")) name.resize(name.size() - 4);
    if (name.rfind("haarcascade_", 0) == 0) name = name.substr(12);
    std::string bundled = CascadeFolder(root) + "/haarcascade_" + name + ".xml";
    return IsFile(bundled) ? bundled : "";
}

namespace {

// The closest cascades: the tree-based ("CART") models to the cascades of
// two-split trees, the stump-based eyes to the only one-eye cascades there are.
const CascadeModel kCascadeModels[] = {
    {"FrontalFaceCART", "haarcascade_frontalface_alt2.xml"},
    {"FrontalFaceLBP", "lbpcascades/lbpcascade_frontalface.xml"},
    {"UpperBody", "haarcascade_upperbody.xml"},
    {"ProfileFace", "haarcascade_profileface.xml"},
    {"LeftEye", "haarcascade_lefteye_2splits.xml"},
    {"RightEye", "haarcascade_righteye_2splits.xml"},
    {"LeftEyeCART", "haarcascade_lefteye_2splits.xml"},
    {"RightEyeCART", "haarcascade_righteye_2splits.xml"},
    {"EyePairBig", nullptr},
    {"EyePairSmall", nullptr},
    {"Nose", nullptr},
    {"Mouth", nullptr},
};

}  // namespace

// The result points into a static table, so the caller must not free it. A known model can still
// have a null file, so test that separately from a null result.
const CascadeModel *FindCascadeModel(const std::string &name) {
    for (const CascadeModel &m : kCascadeModels)
        if (strcasecmp(name.c_str(), m.name) == 0) return &m;
    return nullptr;
}

std::shared_ptr<cv::CascadeClassifier> LoadCascade(const std::string &file, std::string *fault) {
    if (fault) fault->clear();
    if (file.empty()) return nullptr;
    // Never OpenCV's own load: its reader recurses once per nesting level and
    // its detector trusts every index of the file.
    CascadeRead read = ReadCascadeFile(file);
    if (!read.cascade && fault) *fault = read.fault;
    return read.cascade;
}

std::shared_ptr<cv::CascadeClassifier> CascadeCache::get(const std::string &key, const std::string &file,
                                                         std::string *fault) {
    if (fault) fault->clear();
    // Held through the load as well, so two threads missing on the same key read the file once;
    // the price is that other lookups wait for that read.
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->first == key) {
            // splice relinks the node without copying it, so `it` stays valid for the return
            // below.
            entries_.splice(entries_.begin(), entries_, it);
            return it->second;
        }
    }
    if (make_room_first_ && entries_.size() >= capacity_) entries_.pop_back();
    std::shared_ptr<cv::CascadeClassifier> cascade = LoadCascade(file, fault);
    if (!cascade) return nullptr;
    // The new entry goes in front and trimming takes from the back, so the least recently used one
    // goes. A dropped cascade lives on while a caller still holds its shared_ptr.
    entries_.emplace_front(key, cascade);
    while (entries_.size() > capacity_) entries_.pop_back();
    return cascade;
}

size_t CascadeCache::size() {
    std::lock_guard<std::mutex> lock(mutex_);
    return entries_.size();
}

namespace {

CascadeCache &Cache() {
    static CascadeCache cache(kCascadeCacheSize, false);   // destroyed, with its cascades, when the library is unloaded
    return cache;
}

}  // namespace

std::shared_ptr<cv::CascadeClassifier> CachedCascade(const std::string &file) {
    std::string fault;
    // The path is the key, so a file changed on disk is not read again while its entry stays in
    // the cache.
    std::shared_ptr<cv::CascadeClassifier> cascade = Cache().get(file, file, &fault);
    if (!cascade)
        throw std::runtime_error("Can not load the cascade file " + file + (fault.empty() ? "." : ": it " + fault + "."));
    return cascade;
}

size_t CachedCascadeCount() { return Cache().size(); }

bool RegionInside(const cv::Rect &region, cv::Size size) {
    // Compares with size minus offset because x + width could overflow an int: with x 10 and width
    // INT_MAX in a 640-wide image, the test is INT_MAX <= 630, which is false.
    return region.x >= 0 && region.y >= 0 && region.width > 0 && region.height > 0 &&
           region.width <= size.width - region.x && region.height <= size.height - region.y;
}

std::vector<cv::Rect> DetectObjects(cv::CascadeClassifier &cascade, const cv::Mat &image,
                                    const DetectOptions &options) {
    const bool whole = options.region.empty();
    if (!whole && !RegionInside(options.region, image.size()))
        throw std::invalid_argument("The region must lie inside the image.");
    const cv::Mat part = whole ? image : image(options.region);
    // Checked against the part actually searched, not the whole image, and before the colour
    // conversion.
    const std::string fault = SearchFault(cascade, part.size(), options.scale_factor, options.min_size,
                                          options.max_size);
    if (!fault.empty()) throw std::invalid_argument(fault);
    cv::Mat grey;
    if (part.channels() == 1) {
        grey = part;
    } else {
        cv::cvtColor(part, grey, cv::COLOR_BGR2GRAY);
    }
    std::vector<cv::Rect> objects;
    cascade.detectMultiScale(grey, objects, options.scale_factor, options.min_neighbors, 0, options.min_size,
                             options.max_size);
    // The detector's boxes are relative to the part searched: with a region at (100, 50), a box at
    // (10, 20) becomes (110, 70). The default region's corner is (0, 0), which changes nothing.
    for (cv::Rect &r : objects) r += options.region.tl();
    return objects;
}

// ------------------------------------------------------------ tracking

namespace {

// Each bin spans 180 / 20 = 9 hues, so hue 95 falls in bin 10 (90 to 98).
const int kHueBins = 20;
const float kHueRange[] = {0, 180};

}  // namespace

HuePlanes::HuePlanes(const cv::Mat &bgr) {
    cv::Mat hsv;
    cv::cvtColor(bgr, hsv, cv::COLOR_BGR2HSV);
    cv::extractChannel(hsv, hue, 0);
    // Hue below 180, saturation at least 30, value at least 10.  The upper
    // bounds are exclusive; on 8-bit values these inclusive ones are the same test.
    cv::inRange(hsv, cv::Scalar(0, 30, 10), cv::Scalar(180 - 1, 256 - 1, 256 - 1), mask);
}

void HueTracker::learn(const HuePlanes &image, const cv::Rect &window) {
    // Allocated even when no pixel is counted, so learnt() is true after an empty window too.
    cv::Mat histogram = cv::Mat::zeros(kHueBins, 1, CV_32F);
    const cv::Mat hue = image.hue(window), mask = image.mask(window);
    // An empty window counts no pixel (OpenCV refuses an empty image).
    if (!hue.empty()) {
        const int channel = 0, bins = kHueBins;
        const float *ranges[] = {kHueRange};
        cv::calcHist(&hue, 1, &channel, mask, histogram, 1, &bins, ranges, true, false);
    }
    histogram_ = histogram;
    window_ = window;
    angle_ = 0;
}

const cv::Rect &HueTracker::track(const HuePlanes &image, const cv::Rect &start) {
    cv::Mat projection;
    const int channel = 0;
    const float *ranges[] = {kHueRange};
    // Replaces each hue by the count of its bin, saturated to 8 bits: bins of 300 and 1000 pixels
    // both project as 255. The range must be the one used in learn(), or hues would be looked up
    // in the wrong bins.
    cv::calcBackProject(&image.hue, 1, &channel, histogram_, projection, ranges, 1.0, true);
    cv::bitwise_and(projection, image.mask, projection);
    // A copy, because both searches below rewrite the rectangle they are given.
    cv::Rect window = start;
    const cv::TermCriteria criteria(cv::TermCriteria::COUNT + cv::TermCriteria::EPS, 10, 1.0);
    if (search_ == CAM_SHIFT) {
        angle_ = cv::CamShift(projection, window, criteria).angle;
    } else {
        cv::meanShift(projection, window, criteria);
        angle_ = 0;
    }
    window_ = window;
    return window_;
}

HistogramTracker::HistogramTracker(Search search, const cv::Mat &bgr, const cv::Rect &window) : tracker_(search) {
    // Tested here because learn() has no check of its own.
    if (window.x < 0 || window.y < 0 || window.width <= 0 || window.height <= 0 ||
        window.x + window.width > bgr.cols || window.y + window.height > bgr.rows)
        throw std::invalid_argument("The window must lie inside the image and have a positive size.");
    tracker_.learn(HuePlanes(bgr), window);
}

cv::Rect HistogramTracker::track(const cv::Mat &bgr, double *angle) {
    const HuePlanes image(bgr);
    // A window that left the image (a frame of another size) is brought back in.
    const cv::Rect &last = tracker_.window();
    // In a 320 x 240 frame, a last window of 50 x 60 at (300, 200) is cut to 20 x 40. One at (400,
    // 300) has no overlap, so the search restarts at the top left corner with the old size, capped
    // to the frame.
    cv::Rect window = last & cv::Rect(0, 0, bgr.cols, bgr.rows);
    if (window.area() == 0) window = cv::Rect(0, 0, std::min(bgr.cols, last.width), std::min(bgr.rows, last.height));
    tracker_.track(image, window);
    if (angle) *angle = tracker_.angle();
    return tracker_.window();
}

// ------------------------------------------------------------ foreground

ForegroundModel::ForegroundModel(Method method, const GaussianBGParams &gmm, const talmo::FGDParams &li)
    : method_(method), gmm_(gmm), li_(li) {}

// Runs with a null model_ if no frame was ever applied, so the release has to accept that.
ForegroundModel::~ForegroundModel() { ReleaseBGStatModel(&model_); }

double ForegroundModel::LIBytes(cv::Size size, const talmo::FGDParams &p) {
    // Per pixel: N2c colour entries of 12 bytes, N2cc co-occurrence entries of
    // 16, the reference background (3 floats) and a state byte.
    double per_pixel = 12.0 * p.N2c + 16.0 * p.N2cc + 12 + 1;
    // Computed in double, so large frames do not overflow an int. With N2c 10 and N2cc 20, a pixel
    // takes 120 + 320 + 13 = 453 bytes, and a 640 x 480 frame 139,161,600.
    return per_pixel * size.width * size.height;
}

const cv::Mat &ForegroundModel::apply(const cv::Mat &frame) {
    CheckBGFrame(frame);
    if (!model_) {
        // If creation throws, model_ stays null and the next frame starts the model afresh.
        model_ = method_ == LI ? CreateFGDStatModel(frame, li_) : CreateGaussianBGModel(frame, gmm_);
        size_ = frame.size();
        frames_ = 1;
        mask_ = cv::Mat::zeros(size_, CV_8UC1);
        return mask_;
    }
    if (frame.size() != size_)
        throw std::invalid_argument("The frame is " + std::to_string(frame.cols) + "x" + std::to_string(frame.rows) +
                                    " pixels; this detector's frames are " + std::to_string(size_.width) + "x" +
                                    std::to_string(size_.height) + ".");
    UpdateBGStatModel(frame, model_);
    ++frames_;
    // Wraps the model's own foreground pixels without copying them, so a later apply() may change
    // a mask returned earlier; clone it to keep it.
    mask_ = cv::cvarrToMat(model_->foreground);
    return mask_;
}

}  // namespace talmo
