// The FGD statistical background model (Li, Huang, Gu and Tian, 2003) on cv::Mat.
// Free of the interpreter: usable and testable on its own.
//
//   talmo::FGDModel model(first_frame);      // the first frame is the reference background
//   model.update(frame);                     // one call per following frame
//   model.foreground();                      // CV_8UC1, 255 where foreground
//
// Frames are 8-bit with one or three channels, all of the first frame's size; a grey
// frame is taken as three equal channels.  Anything else throws std::invalid_argument
// and leaves the model as it was.
#ifndef TALMO_FGD_MODEL_H
#define TALMO_FGD_MODEL_H

#include <cstdint>
#include <vector>

#include <opencv2/core.hpp>

namespace talmo {

// The published defaults.
struct FGDParams {
    int Lc = 128;          // quantisation levels of a colour component (colour features)
    int N1c = 15;          // principal colour features per pixel
    int N2c = 25;          // colour features kept per pixel
    int Lcc = 64;          // quantisation levels of a co-occurrence component
    int N1cc = 25;         // principal co-occurrence features per pixel
    int N2cc = 40;         // co-occurrence features kept per pixel
    bool is_obj_without_holes = true;  // fill the holes of foreground blobs
    int perform_morphing = 1;          // opening-closing iterations on the mask, 0: none
    float alpha1 = 0.1f;   // reference background's rate on stationary background pixels
    float alpha2 = 0.005f; // feature learning rate
    float alpha3 = 0.1f;   // fastest feature learning rate, while the model is young
    float delta = 2.0f;    // feature match tolerance, in quantisation levels per component
    float T = 0.9f;        // mass of the principal features that makes a once-off change
    float minArea = 15.0f; // smaller foreground blobs are dropped (pixels)
};

class FGDModel {
public:
    // Throws std::invalid_argument for a frame or parameters it cannot use.
    explicit FGDModel(const cv::Mat &first_frame, const FGDParams &params = FGDParams());

    // Classifies the frame, cleans the mask, learns.  Throws std::invalid_argument
    // (model unchanged) for a frame of another size or an unsupported kind.
    void update(const cv::Mat &frame);

    const cv::Mat &foreground() const { return foreground_; }
    cv::Mat background() const;    // the reference background, CV_8UC3
    cv::Size size() const { return size_; }
    const FGDParams &params() const { return params_; }
    long frames() const { return updates_; }

    // The frame kinds the model takes; throws std::invalid_argument with the reason.
    static void check_frame(const cv::Mat &frame);

private:
    struct ColourEntry {       // a quantised colour and its weights
        float pv, pvb;         // P(v) and P(v, background), in units of scale_
        uint8_t v[3];
        uint8_t pad;
    };
    struct CoEntry {           // a quantised (previous, current) colour pair
        float pv, pvb;
        uint8_t v[6];
        uint8_t pad[2];
    };

    const cv::Mat &as_colour(const cv::Mat &frame);
    void thresholds(const cv::Mat &frame);
    void classify(const cv::Mat &frame);
    void clean();
    void learn(const cv::Mat &frame, float rate);
    void renormalise();

    FGDParams params_;
    cv::Size size_;
    int pixels_ = 0;
    int shift_c_ = 1, shift_cc_ = 2;   // quantisation as a right shift
    int delta_ = 2;
    long updates_ = 0;

    // Every table is allocated once, at creation, one block per pixel side by side.
    std::vector<ColourEntry> ctable_;  // pixels_ * N2c
    std::vector<CoEntry> cctable_;     // pixels_ * N2cc
    std::vector<float> reference_;     // pixels_ * 3, the reference background
    std::vector<uint8_t> state_;       // per pixel: change and classification bits
    // Probabilities are stored scaled: P = weight * scale_.  Forgetting multiplies
    // scale_ only, so a frame touches just the entries it matches.
    double scale_ = 1.0;

    cv::Mat colour_;       // a grey frame widened to three channels
    cv::Mat previous_;     // last frame, CV_8UC3
    cv::Mat raw_;          // classification before cleaning
    cv::Mat work_;         // cleaning scratch
    cv::Mat labels_, stats_, centroids_;
    std::vector<std::vector<cv::Point>> contours_;
    std::vector<uint8_t> keep_;
    cv::Mat foreground_;   // CV_8UC1, 255 foreground
    int tau_td_[3] = {0, 0, 0}, tau_bd_[3] = {0, 0, 0};
};

}  // namespace talmo

#endif
