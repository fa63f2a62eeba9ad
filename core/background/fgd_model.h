// The FGD statistical background model ("LI"; Li, Huang, Gu and Tian, 2003) on
// cv::Mat, free of the interpreter: usable and testable on its own.
//
//   talmo::FGDModel model(first_frame);      // learns nothing, gives no mask
//   model.update(frame);                     // one call per following frame
//   model.foreground();                      // CV_8UC1, 255 where foreground
//
// Frames are 8-bit with one or three channels, all of the first frame's size; a grey
// frame is taken as three equal channels.  Anything else throws std::invalid_argument
// and leaves the model as it was.  Memory that cannot be had throws std::bad_alloc.
//
// Every pixel keeps a colour table and a colour co-occurrence table (previous colour,
// current colour) of features with exponentially weighted frequencies, a background
// prior for each, and a "trained" flag for each; beside them the model keeps a
// reference background.  The rules below (fgd namespace) are the model's steps on
// plain buffers, so that each can be checked on its own.
#ifndef TALMO_FGD_MODEL_H
#define TALMO_FGD_MODEL_H

#include <cstdint>
#include <vector>

#include <opencv2/core.hpp>

namespace talmo {

// The model's defaults, the only parameters detectforeground uses.
struct FGDParams {
    int Lc = 128;           // levels per colour component: only gives the colour tolerance
    int N1c = 15;           // leading colour entries in the decision and the training sum
    int N2c = 25;           // colour entries kept per pixel
    int Lcc = 64;           // levels per co-occurrence component: only gives its tolerance
    int N1cc = 25;          // leading co-occurrence entries in the decision and the sum
    int N2cc = 40;          // co-occurrence entries kept per pixel
    float delta = 2.0f;     // tolerance scale
    float alpha1 = 0.1f;    // blending rate of the reference background
    float alpha2 = 0.005f;  // rate of trained tables, and the weight cut-off of the decision
    float alpha3 = 0.1f;    // rate of untrained tables
    float T = 0.9f;         // training threshold and once-off change threshold
    float minArea = 15.0f;  // smallest bounding-box area of a kept region
    bool fillHoles = true;  // regions are drawn without their holes
    int morphIter = 1;      // opening-closing iterations, 0: no smoothing
};

namespace fgd {

// One table of one pixel, stored by fields so that a pass over its entries runs on
// whole vectors: entry k is (v[k], v[n2 + k], ..., v[(K-1) n2 + k]) with weight w[k]
// and background weight wb[k]; K = 3: a colour; K = 6: previous colour, then current
// colour.  The first `*count` entries are in use (w > 0), ordered by non-increasing
// w; the others are empty (w = wb = 0).
template <int K> struct Table {
    float *w;
    float *wb;
    uint8_t *v;
    uint16_t *count;
    int n2;
};
constexpr int kMaxEntries = 65535;  // n2 at most: the count is 16 bits
constexpr int kMatchReadsPast = 16; // bytes that must be readable past the last plane

// The change threshold of one channel from its histogram of absolute differences:
// the largest standard deviation of the tails {d >= t}, truncated, at least 10.
int ChangeThreshold(const uint32_t histogram[256]);

// The decision on a changed pixel with a trained table: true for foreground.  Sums
// w and wb of every entry among the first n1 that matches u within delta in each
// component, stopping at the first entry whose w is at most `cutoff`; foreground
// unless 2 * sum(wb) * prior > sum(w).
template <int K>
bool Foreground(const Table<K> &table, int n1, const uint8_t *u, int delta, float cutoff, float prior);

// One learning step of one table at one pixel (the table is updated this frame).
struct TableStep {
    float alpha;      // this frame's rate (fast while untrained)
    int n1, n2;       // leading entries in the training sum; entries kept
    int delta;        // match tolerance per component
    float T;          // training and once-off threshold
    bool flip_prior;  // a once-off change also turns the prior into 1 - prior
};
// Decays the prior and every entry, reinforces the closest matching entry or puts u
// in the last place, moves that one entry forward past lighter ones, sets `trained`
// once the leading weights exceed T, and makes the once-off change.  `background`:
// the pixel's final label.
template <int K>
void Learn(const Table<K> &table, const uint8_t *u, bool background, float &prior, uint8_t &trained,
           const TableStep &step);

// The reference background's blend of an unchanged background pixel, per channel.
uint8_t Blend(uint8_t background, uint8_t frame, float alpha1);

// Scratch of the region filter, sized once for an image.
struct RegionScratch {
    std::vector<int32_t> label, stamp, stack;
    std::vector<uint8_t> redraw;
    struct Box {
        int x0, y0, x1, y1;
    };
    std::vector<Box> boxes;
    void resize(int pixels);
};

// The region filter on a 0/255 mask (CV_8UC1, continuous): clears the image's outer
// frame, drops 8-connected regions whose bounding box is smaller than minArea, and
// redraws each kept region with its holes filled (a kept region inside another's
// hole keeps only its outline).  Returns the number of regions kept.  fillHoles off
// with minArea <= 0 leaves the mask alone and returns 0; fillHoles off with a
// positive minArea is not offered (throws std::invalid_argument at model creation).
int FilterRegions(cv::Mat &mask, float minArea, bool fillHoles, RegionScratch &scratch);

}  // namespace fgd

class FGDModel {
public:
    // Throws std::invalid_argument for a frame or parameters it cannot use.
    explicit FGDModel(const cv::Mat &first_frame, const FGDParams &params = FGDParams());

    // Classifies the frame, cleans the mask, learns; returns the number of regions
    // kept.  Throws std::invalid_argument (model unchanged) for a frame of another
    // size or an unsupported kind.
    int update(const cv::Mat &frame);

    const cv::Mat &foreground() const { return foreground_; }  // CV_8UC1, 0 or 255
    const cv::Mat &background() const { return background_; }  // reference, CV_8UC3
    const cv::Mat &motion_mask() const { return motion_; }     // frame vs previous, 0/255
    const cv::Mat &difference_mask() const { return difference_; }  // frame vs reference
    cv::Size size() const { return size_; }
    const FGDParams &params() const { return params_; }
    const int *last_thresholds() const { return tau_; }  // motion 0..2, background 3..5

    // One pixel's learnt state, for inspection.
    struct PixelState {
        float priorC, priorCC;
        bool trainedC, trainedCC;
        fgd::Table<3> C;   // views into the model: look, do not touch
        fgd::Table<6> CC;
    };
    PixelState pixel(int x, int y);

    // The frame kinds the model takes; throws std::invalid_argument with the reason.
    static void check_frame(const cv::Mat &frame);

private:
    const cv::Mat &as_colour(const cv::Mat &frame);
    void change_detection(const uint8_t *frame);
    int classify(const uint8_t *frame);
    void smooth();
    void learn(const uint8_t *frame);

    FGDParams params_;
    cv::Size size_;
    int pixels_ = 0;
    int delta_c_ = 4, delta_cc_ = 8;
    fgd::TableStep colour_step_[2], co_step_[2];  // [trained]
    std::vector<uint8_t> blend_;                   // 256 x 256: Blend(b, i)

    // Per pixel, allocated once at creation: each pixel's table is a block of n2
    // weights, n2 background weights, K planes of n2 bytes, side by side with the
    // next pixel's.
    template <int K> struct Tables {
        std::vector<float> w, wb;
        std::vector<uint8_t> v;
        std::vector<uint16_t> count;
        int n2 = 0;
        void allocate(int pixels, int entries);
        fgd::Table<K> at(int p) {
            return {&w[size_t(p) * n2], &wb[size_t(p) * n2], &v[size_t(p) * n2 * K], &count[p], n2};
        }
    };
    Tables<3> colour_;
    Tables<6> co_;
    std::vector<float> prior_c_, prior_cc_;
    std::vector<uint8_t> trained_c_, trained_cc_;

    cv::Mat colour_frame_;  // a grey frame widened to three channels
    cv::Mat previous_, background_;         // CV_8UC3
    cv::Mat motion_, difference_;           // CV_8UC1, 0/255
    cv::Mat foreground_, morph_, rows_;     // CV_8UC1; morph_, rows_: smoothing scratch
    fgd::RegionScratch regions_;
    int tau_[6] = {0, 0, 0, 0, 0, 0};
};

}  // namespace talmo

#endif
