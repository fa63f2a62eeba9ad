#include "vision/vision_state.hpp"

#include <list>
#include <mutex>
#include <stdexcept>
#include <utility>

#include <sys/stat.h>

#include <opencv2/core/core_c.h>
#include <opencv2/imgproc.hpp>
#include <opencv2/video/tracking.hpp>

namespace talmo_user {

// ------------------------------------------------------------ cascades

namespace {

bool IsFile(const std::string &path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool EndsWith(const std::string &s, const std::string &end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

struct CascadeCache {
    std::mutex mutex;
    std::list<std::pair<std::string, std::shared_ptr<cv::CascadeClassifier>>> entries;  // most recent first
};

CascadeCache &Cache() {
    static CascadeCache cache;   // destroyed, with its cascades, when the library is unloaded
    return cache;
}

}  // namespace

std::string CascadeFile(const std::string &root, const std::string &cascade) {
    if (cascade.empty()) return "";
    if (cascade.find('/') != std::string::npos || EndsWith(cascade, ".xml")) {
        if (IsFile(cascade)) return cascade;
        if (cascade.find('/') != std::string::npos) return "";
    }
    std::string name = cascade;
    if (EndsWith(name, ".xml")) name.resize(name.size() - 4);
    if (name.rfind("haarcascade_", 0) == 0) name = name.substr(12);
    std::string bundled = root + "/etc/haarcascade_" + name + ".xml";
    return IsFile(bundled) ? bundled : "";
}

std::shared_ptr<cv::CascadeClassifier> CachedCascade(const std::string &file) {
    CascadeCache &cache = Cache();
    std::lock_guard<std::mutex> lock(cache.mutex);
    for (auto it = cache.entries.begin(); it != cache.entries.end(); ++it) {
        if (it->first == file) {
            cache.entries.splice(cache.entries.begin(), cache.entries, it);
            return it->second;
        }
    }
    auto cascade = std::make_shared<cv::CascadeClassifier>();
    bool loaded = false;
    try {
        loaded = cascade->load(file);
    } catch (const cv::Exception &) {
        loaded = false;
    }
    if (!loaded || cascade->empty()) throw std::runtime_error("Can not load the cascade file " + file + ".");
    cache.entries.emplace_front(file, cascade);
    while (cache.entries.size() > kCascadeCacheSize) cache.entries.pop_back();
    return cascade;
}

size_t CachedCascadeCount() {
    std::lock_guard<std::mutex> lock(Cache().mutex);
    return Cache().entries.size();
}

std::vector<cv::Rect> DetectObjects(cv::CascadeClassifier &cascade, const cv::Mat &image,
                                    const DetectOptions &options) {
    cv::Mat grey;
    if (image.channels() == 3) {
        cv::cvtColor(image, grey, cv::COLOR_BGR2GRAY);
    } else {
        grey = image;
    }
    std::vector<cv::Rect> objects;
    cascade.detectMultiScale(grey, objects, options.scale_factor, options.min_neighbors, 0, options.min_size,
                             options.max_size);
    return objects;
}

// ------------------------------------------------------------ tracking

namespace {

const int kHueBins = 20;
const float kHueRange[] = {0, 180};

// The hue plane and the mask of pixels with enough saturation and value.
void HueAndMask(const cv::Mat &bgr, cv::Mat &hue, cv::Mat &mask) {
    cv::Mat hsv;
    cv::cvtColor(bgr, hsv, cv::COLOR_BGR2HSV);
    cv::extractChannel(hsv, hue, 0);
    cv::inRange(hsv, cv::Scalar(0, 30, 10), cv::Scalar(179, 255, 255), mask);
}

}  // namespace

HistogramTracker::HistogramTracker(Search search, const cv::Mat &bgr, const cv::Rect &window)
    : search_(search), window_(window) {
    if (window.x < 0 || window.y < 0 || window.width <= 0 || window.height <= 0 ||
        window.x + window.width > bgr.cols || window.y + window.height > bgr.rows)
        throw std::invalid_argument("The window must lie inside the image and have a positive size.");
    cv::Mat hue, mask;
    HueAndMask(bgr, hue, mask);
    histogram_ = cv::Mat::zeros(kHueBins, 1, CV_32F);
    cv::Mat h = hue(window), m = mask(window);
    const int channel = 0, bins = kHueBins;
    const float *ranges[] = {kHueRange};
    cv::calcHist(&h, 1, &channel, m, histogram_, 1, &bins, ranges, true, false);
}

cv::Rect HistogramTracker::track(const cv::Mat &bgr, double *angle) {
    cv::Mat hue, mask, projection;
    HueAndMask(bgr, hue, mask);
    const int channel = 0;
    const float *ranges[] = {kHueRange};
    cv::calcBackProject(&hue, 1, &channel, histogram_, projection, ranges, 1.0, true);
    cv::bitwise_and(projection, mask, projection);
    // A window that left the image (a frame of another size) is brought back in.
    cv::Rect window = window_ & cv::Rect(0, 0, bgr.cols, bgr.rows);
    if (window.area() == 0) window = cv::Rect(0, 0, std::min(bgr.cols, window_.width), std::min(bgr.rows, window_.height));
    const cv::TermCriteria criteria(cv::TermCriteria::COUNT + cv::TermCriteria::EPS, 10, 1.0);
    if (search_ == CAM_SHIFT) {
        angle_ = cv::CamShift(projection, window, criteria).angle;
    } else {
        cv::meanShift(projection, window, criteria);
        angle_ = 0;
    }
    window_ = window;
    if (angle) *angle = angle_;
    return window_;
}

// ------------------------------------------------------------ foreground

ForegroundModel::ForegroundModel(Method method, const GaussianBGParams &gmm, const talmo::FGDParams &li)
    : method_(method), gmm_(gmm), li_(li) {}

ForegroundModel::~ForegroundModel() { ReleaseBGStatModel(&model_); }

double ForegroundModel::LIBytes(cv::Size size, const talmo::FGDParams &p) {
    // Per pixel: N2c colour entries of 12 bytes, N2cc co-occurrence entries of
    // 16, the reference background (3 floats) and a state byte.
    double per_pixel = 12.0 * p.N2c + 16.0 * p.N2cc + 12 + 1;
    return per_pixel * size.width * size.height;
}

const cv::Mat &ForegroundModel::apply(const cv::Mat &frame) {
    CheckBGFrame(frame);
    if (!model_) {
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
    mask_ = cv::cvarrToMat(model_->foreground);
    return mask_;
}

}  // namespace talmo_user
