// The FGD statistical background model (Li, Huang, Gu and Tian, 2003).
//
// Each pixel keeps two tables of quantised features, sorted by probability:
// colours for stationary pixels and colour co-occurrences (previous colour, current
// colour) for moving ones.  An entry holds P(v) and P(v, background); both are
// estimated over all frames, so the co-occurrence table of a pixel that seldom moves
// stays light and cannot pass for a once-off change.  Per frame:
//   1. change detection: temporal difference (frame - previous frame) and background
//      difference (frame - reference background), each with an adaptive threshold;
//   2. a changed pixel is matched against the principal entries of its feature's
//      table and is background when P(v, b) > P(v, f) over the matched entries,
//      foreground otherwise or when nothing matches; an unchanged pixel is background;
//   3. the mask is cleaned: opening and closing, holes filled, small blobs dropped;
//   4. learning: the feature's entry gains weight (and background weight if the
//      cleaned mask calls the pixel background), a new feature replaces the weakest
//      entry, a once-off change swaps background and foreground weights, and the
//      reference background follows.
#include "fgd_model.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include <opencv2/imgproc.hpp>

namespace talmo {

namespace {

enum : uint8_t {
    kTemporalChange = 1,    // differs from the previous frame
    kBackgroundChange = 2,  // differs from the reference background
    kMatchedBackground = 4, // changed, and the tables call it background
};

// The adaptive threshold of a difference image, per channel.  Camera noise makes most
// of the difference; its spread is estimated robustly from the median of the absolute
// differences (median = 0.6745 sigma for Gaussian noise), so that moving objects, as
// long as they cover less than half the frame, do not raise it.  A change is a
// difference beyond 3 sigma, but never below kMinTau (clean or synthetic frames would
// otherwise flag every rounding step) nor above kMaxTau (a frame full of change keeps
// finding its large differences).
constexpr double kSigmas = 3.0;
constexpr int kMinTau = 8;
constexpr int kMaxTau = 40;
constexpr double kRenormaliseBelow = 1e-12;

int adaptive_threshold(const int *histogram, int total) {
    double half = total / 2.0, below = 0;
    double median = 0;
    for (int k = 0; k < 256; ++k) {
        if (below + histogram[k] >= half) {
            // Value k stands for [k - 0.5, k + 0.5), zero for [0, 0.5).
            double lo = k == 0 ? 0.0 : k - 0.5, width = k == 0 ? 0.5 : 1.0;
            median = lo + width * (half - below) / std::max(histogram[k], 1);
            break;
        }
        below += histogram[k];
    }
    int tau = static_cast<int>(std::ceil(kSigmas * median / 0.6745));
    return std::clamp(tau, kMinTau, kMaxTau);
}

bool power_of_two_levels(int levels) { return levels >= 2 && levels <= 256 && (levels & (levels - 1)) == 0; }

void check_params(const FGDParams &p) {
    auto fail = [](const char *what) { throw std::invalid_argument(std::string("FGD model: ") + what); };
    if (!power_of_two_levels(p.Lc) || !power_of_two_levels(p.Lcc))
        fail("quantisation levels must be a power of two in 2..256");
    if (p.N2c < 1 || p.N1c < 1 || p.N1c > p.N2c) fail("colour table sizes need 1 <= N1c <= N2c");
    if (p.N2cc < 1 || p.N1cc < 1 || p.N1cc > p.N2cc) fail("co-occurrence table sizes need 1 <= N1cc <= N2cc");
    auto rate = [](float a) { return a > 0.0f && a <= 1.0f; };
    if (!rate(p.alpha1) || !rate(p.alpha2) || !rate(p.alpha3)) fail("learning rates must lie in (0, 1]");
    if (!(p.delta >= 0.0f) || !(p.T > 0.0f && p.T <= 1.0f) || !(p.minArea >= 0.0f) || p.perform_morphing < 0)
        fail("delta, T, minArea or perform_morphing out of range");
}

inline bool near(const uint8_t *a, const uint8_t *b, int n, int delta) {
    for (int c = 0; c < n; ++c)
        if (std::abs(int(a[c]) - int(b[c])) > delta) return false;
    return true;
}

// Entries stay sorted by P(v), strongest first: forgetting scales all alike, so only
// the entry that just gained can move, and only up.
template <typename Entry> void bubble_up(Entry *table, int k) {
    while (k > 0 && table[k].pv > table[k - 1].pv) {
        std::swap(table[k], table[k - 1]);
        --k;
    }
}

// The entries among the first `principal` that match v: their P(v) and P(v, b) sums.
template <typename Entry>
void match_principal(const Entry *table, int principal, const uint8_t *v, int n, int delta, float &pv, float &pvb) {
    pv = 0;
    pvb = 0;
    for (int k = 0; k < principal; ++k) {
        if (table[k].pv <= 0) break;  // the rest is unused
        if (near(table[k].v, v, n, delta)) {
            pv += table[k].pv;
            pvb += table[k].pvb;
        }
    }
}

// One learning step of one table at one pixel.  Returns true when the pixel's
// principal features, labelled foreground, now carry more than T of its
// probability: a once-off change (an object that came and stayed, a light switched
// on).  Background and foreground weights are then swapped, P(v, b) <- P(v) -
// P(v, b): the new appearance becomes background and the old one foreground.
// Weak foreground features (under 1 - T of the probability) keep their label: an
// object that only passed by must stay foreground and not become background with
// the change.
template <typename Entry>
bool learn_entry(Entry *table, int size, int principal, const uint8_t *v, int n, int delta, bool background,
                 float gain, double scale, float T, bool once_off_allowed) {
    int k = 0;
    while (k < size && !(table[k].pv > 0 && near(table[k].v, v, n, delta))) ++k;
    if (k == size) {
        k = size - 1;  // a new feature replaces the weakest
        std::copy(v, v + n, table[k].v);
        table[k].pv = 0;
        table[k].pvb = 0;
    }
    table[k].pv += gain;
    if (background) table[k].pvb += gain;
    bubble_up(table, k);
    // Background gains leave the foreground mass as it was.
    if (background || !once_off_allowed) return false;

    double foreground_mass = 0;
    for (int j = 0; j < principal; ++j) foreground_mass += double(table[j].pv) - double(table[j].pvb);
    if (foreground_mass * scale <= T) return false;
    const double weak = (1.0 - T) / scale;
    for (int j = 0; j < size; ++j) {
        double f = double(table[j].pv) - double(table[j].pvb);
        if (f > table[j].pvb && f < weak) continue;
        table[j].pvb = static_cast<float>(std::max(0.0, f));
    }
    return true;
}

}  // namespace

void FGDModel::check_frame(const cv::Mat &frame) {
    if (frame.empty() || frame.dims != 2)
        throw std::invalid_argument("Background models need a non-empty two-dimensional frame.");
    if (frame.depth() != CV_8U || (frame.channels() != 1 && frame.channels() != 3))
        throw std::invalid_argument("Background models take 8-bit frames of 1 or 3 channels.");
}

FGDModel::FGDModel(const cv::Mat &first_frame, const FGDParams &params) : params_(params) {
    check_params(params_);
    check_frame(first_frame);
    // Pixels are counted in int, as the image record counts them.
    if (double(first_frame.cols) * first_frame.rows > double(INT_MAX))
        throw std::invalid_argument("FGD model: the frame is too large.");
    size_ = first_frame.size();
    pixels_ = size_.area();
    delta_ = static_cast<int>(std::floor(params_.delta));
    shift_c_ = 0;
    while ((256 >> shift_c_) > params_.Lc) ++shift_c_;
    shift_cc_ = 0;
    while ((256 >> shift_cc_) > params_.Lcc) ++shift_cc_;

    // Tables start empty: the first frame is only the reference background and the
    // previous frame; features are learnt from the updates.
    ctable_.assign(size_t(pixels_) * params_.N2c, ColourEntry{0, 0, {0, 0, 0}, 0});
    cctable_.assign(size_t(pixels_) * params_.N2cc, CoEntry{0, 0, {0, 0, 0, 0, 0, 0}, {0, 0}});
    state_.assign(pixels_, 0);
    colour_.create(size_, CV_8UC3);
    raw_.create(size_, CV_8UC1);
    work_.create(size_, CV_8UC1);
    foreground_ = cv::Mat::zeros(size_, CV_8UC1);

    const cv::Mat &frame = as_colour(first_frame);
    frame.copyTo(previous_);
    reference_.resize(size_t(pixels_) * 3);
    for (int y = 0; y < size_.height; ++y) {
        const uint8_t *f = frame.ptr<uint8_t>(y);
        float *r = &reference_[size_t(y) * size_.width * 3];
        for (int x = 0; x < size_.width * 3; ++x) r[x] = f[x];
    }
}

const cv::Mat &FGDModel::as_colour(const cv::Mat &frame) {
    if (frame.channels() == 3) return frame;
    cv::cvtColor(frame, colour_, cv::COLOR_GRAY2BGR);  // same size: the buffer is reused
    return colour_;
}

cv::Mat FGDModel::background() const {
    cv::Mat out(size_, CV_8UC3);
    for (int y = 0; y < size_.height; ++y) {
        uint8_t *o = out.ptr<uint8_t>(y);
        const float *r = &reference_[size_t(y) * size_.width * 3];
        for (int x = 0; x < size_.width * 3; ++x) o[x] = cv::saturate_cast<uint8_t>(r[x]);
    }
    return out;
}

void FGDModel::update(const cv::Mat &input) {
    check_frame(input);
    if (input.size() != size_)
        throw std::invalid_argument("FGD model: the frame's size differs from the model's.");
    const cv::Mat &frame = as_colour(input);

    ++updates_;
    // When alpha3 applies: while the model is young its tables are learnt as running
    // frequencies (rate 1/n at the n-th update), never faster than alpha3 and never
    // slower than alpha2.  A fresh model is thus usable after a few dozen frames
    // instead of the several hundred that alpha2 alone needs; from the 1/alpha2-th
    // update on, alpha2 rules.
    float rate = std::max(params_.alpha2, std::min(params_.alpha3, 1.0f / float(updates_)));

    thresholds(frame);
    classify(frame);
    clean();
    learn(frame, rate);
}

void FGDModel::thresholds(const cv::Mat &frame) {
    int td[3][256] = {}, bd[3][256] = {};
    for (int y = 0; y < size_.height; ++y) {
        const uint8_t *f = frame.ptr<uint8_t>(y), *p = previous_.ptr<uint8_t>(y);
        const float *r = &reference_[size_t(y) * size_.width * 3];
        for (int x = 0; x < size_.width; ++x) {
            for (int c = 0; c < 3; ++c) {
                int i = 3 * x + c;
                ++td[c][std::abs(int(f[i]) - int(p[i]))];
                int b = static_cast<int>(std::fabs(float(f[i]) - r[i]) + 0.5f);
                ++bd[c][std::min(b, 255)];
            }
        }
    }
    for (int c = 0; c < 3; ++c) {
        tau_td_[c] = adaptive_threshold(td[c], pixels_);
        tau_bd_[c] = adaptive_threshold(bd[c], pixels_);
    }
}

void FGDModel::classify(const cv::Mat &frame) {
    const int N1c = params_.N1c, N2c = params_.N2c, N1cc = params_.N1cc, N2cc = params_.N2cc;
    for (int y = 0; y < size_.height; ++y) {
        const uint8_t *f = frame.ptr<uint8_t>(y), *p = previous_.ptr<uint8_t>(y);
        const float *r = &reference_[size_t(y) * size_.width * 3];
        uint8_t *out = raw_.ptr<uint8_t>(y);
        for (int x = 0; x < size_.width; ++x) {
            const int i = y * size_.width + x;
            const uint8_t *fi = f + 3 * x, *pi = p + 3 * x;
            const float *ri = r + 3 * x;
            uint8_t s = 0;
            for (int c = 0; c < 3; ++c) {
                if (std::abs(int(fi[c]) - int(pi[c])) > tau_td_[c]) s |= kTemporalChange;
                if (std::fabs(float(fi[c]) - ri[c]) > float(tau_bd_[c])) s |= kBackgroundChange;
            }
            if (!s) {
                state_[i] = 0;
                out[x] = 0;
                continue;
            }
            float pv, pvb;
            if (s & kTemporalChange) {
                uint8_t v[6] = {uint8_t(pi[0] >> shift_cc_), uint8_t(pi[1] >> shift_cc_), uint8_t(pi[2] >> shift_cc_),
                                uint8_t(fi[0] >> shift_cc_), uint8_t(fi[1] >> shift_cc_), uint8_t(fi[2] >> shift_cc_)};
                match_principal(&cctable_[size_t(i) * N2cc], N1cc, v, 6, delta_, pv, pvb);
            } else {
                uint8_t v[3] = {uint8_t(fi[0] >> shift_c_), uint8_t(fi[1] >> shift_c_), uint8_t(fi[2] >> shift_c_)};
                match_principal(&ctable_[size_t(i) * N2c], N1c, v, 3, delta_, pv, pvb);
            }
            // Bayes: background when P(b | v) > P(f | v), i.e. P(v, b) > P(v) - P(v, b).
            bool background = pv > 0 && 2 * pvb > pv;
            if (background) s |= kMatchedBackground;
            state_[i] = s;
            out[x] = background ? 0 : 255;
        }
    }
}

void FGDModel::clean() {
    static const cv::Mat kernel = cv::getStructuringElement(cv::MORPH_RECT, cv::Size(3, 3));
    if (params_.perform_morphing > 0) {
        cv::morphologyEx(raw_, work_, cv::MORPH_OPEN, kernel, cv::Point(-1, -1), params_.perform_morphing);
        cv::morphologyEx(work_, foreground_, cv::MORPH_CLOSE, kernel, cv::Point(-1, -1), params_.perform_morphing);
    } else {
        raw_.copyTo(foreground_);
    }
    if (params_.is_obj_without_holes) {
        // The outer contours, filled, are the blobs without their holes.
        cv::findContours(foreground_, contours_, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_SIMPLE);
        cv::drawContours(foreground_, contours_, -1, cv::Scalar(255), cv::FILLED);
    }
    if (params_.minArea <= 1.0f) return;
    // Blob size counted in pixels (a contour's polygon area undercounts small blobs).
    int n = cv::connectedComponentsWithStats(foreground_, labels_, stats_, centroids_, 8, CV_32S);
    keep_.assign(n, 255);
    keep_[0] = 0;
    bool dropping = false;
    for (int k = 1; k < n; ++k) {
        if (stats_.at<int>(k, cv::CC_STAT_AREA) < params_.minArea) {
            keep_[k] = 0;
            dropping = true;
        }
    }
    if (!dropping) return;
    for (int y = 0; y < size_.height; ++y) {
        const int *l = labels_.ptr<int>(y);
        uint8_t *m = foreground_.ptr<uint8_t>(y);
        for (int x = 0; x < size_.width; ++x) m[x] = keep_[l[x]];
    }
}

void FGDModel::learn(const cv::Mat &frame, float rate) {
    const int N1c = params_.N1c, N2c = params_.N2c, N1cc = params_.N1cc, N2cc = params_.N2cc;
    const float a1 = params_.alpha1, T = params_.T;
    // P <- (1 - rate) P for every entry of every pixel, then + rate where matched.
    scale_ *= 1.0 - rate;
    const float gain = static_cast<float>(rate / scale_);
    // A young model's tables are frequencies over a short past: a feature seen in 18
    // of the first 20 frames is no evidence of a lasting change yet.  Once-off changes
    // are declared from the 1/alpha2-th update on, when the tables span the full
    // learning horizon (objects in the first frame stay ghosts until then).
    const bool once_off_allowed = updates_ * double(params_.alpha2) >= 1.0;
    for (int y = 0; y < size_.height; ++y) {
        const uint8_t *f = frame.ptr<uint8_t>(y), *p = previous_.ptr<uint8_t>(y);
        const uint8_t *mask = foreground_.ptr<uint8_t>(y);
        float *r = &reference_[size_t(y) * size_.width * 3];
        for (int x = 0; x < size_.width; ++x) {
            const int i = y * size_.width + x;
            const uint8_t *fi = f + 3 * x, *pi = p + 3 * x;
            float *ri = r + 3 * x;
            const uint8_t s = state_[i];
            const bool background = mask[x] == 0;
            bool once_off;
            if (s & kTemporalChange) {
                uint8_t v[6] = {uint8_t(pi[0] >> shift_cc_), uint8_t(pi[1] >> shift_cc_), uint8_t(pi[2] >> shift_cc_),
                                uint8_t(fi[0] >> shift_cc_), uint8_t(fi[1] >> shift_cc_), uint8_t(fi[2] >> shift_cc_)};
                once_off = learn_entry(&cctable_[size_t(i) * N2cc], N2cc, N1cc, v, 6, delta_, background, gain,
                                       scale_, T, once_off_allowed);
            } else {
                uint8_t v[3] = {uint8_t(fi[0] >> shift_c_), uint8_t(fi[1] >> shift_c_), uint8_t(fi[2] >> shift_c_)};
                once_off = learn_entry(&ctable_[size_t(i) * N2c], N2c, N1c, v, 3, delta_, background, gain, scale_, T,
                                       once_off_allowed);
            }
            // The reference background: a pixel whose changed appearance the tables
            // call background (or that has just become background by a once-off
            // change) takes the current frame; unchanged background pixels follow it
            // slowly.  Changed pixels that only the cleaning called background (the
            // eroded rim of an object, noise) leave it alone: they would drag it
            // towards the object.
            if (once_off || (background && (s & kMatchedBackground))) {
                for (int c = 0; c < 3; ++c) ri[c] = fi[c];
            } else if (background && s == 0) {
                for (int c = 0; c < 3; ++c) ri[c] += a1 * (float(fi[c]) - ri[c]);
            }
        }
    }
    frame.copyTo(previous_);
    if (scale_ < kRenormaliseBelow) renormalise();
}

void FGDModel::renormalise() {
    const float s = static_cast<float>(scale_);
    for (ColourEntry &e : ctable_) {
        e.pv *= s;
        e.pvb *= s;
    }
    for (CoEntry &e : cctable_) {
        e.pv *= s;
        e.pvb *= s;
    }
    scale_ = 1.0;
}

}  // namespace talmo
