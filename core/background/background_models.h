// Background models behind detectforeground: one small record, two methods.
// Free of the interpreter, like the FGD model itself.
#ifndef TALMO_BACKGROUND_MODELS_H
#define TALMO_BACKGROUND_MODELS_H

#include <opencv2/core.hpp>
#include <opencv2/core/types_c.h>

// What a caller may rely on: the model's own release and update operations and its
// foreground image (8-bit, one channel, the frame's size, 255 where foreground).
// Each method's data follows the record in its own derived type.
struct BGStatModel {
    void (*release)(BGStatModel **model);
    void (*update)(const cv::Mat &frame, BGStatModel *model);
    IplImage *foreground;
};

// Both take 8-bit frames of 1 or 3 channels; a grey frame is taken as three equal
// channels.  Creation learns nothing but the first frame.  A frame they cannot use
// throws std::invalid_argument before anything is changed.
BGStatModel *CreateFGDStatModel(const cv::Mat &first_frame);      // "LI"
BGStatModel *CreateGaussianBGModel(const cv::Mat &first_frame);   // "GMM"

// The same models with their main parameters given.  The defaults are the ones
// above: the FGD model's published values, and for the mixture 200 frames of
// history, 5 Gaussians, background ratio 0.7, noise sigma 0 (bgsegm's own
// choice), learning rate -1 (1 / frames seen, up to the history), no training
// frames.  With training frames, frames 1 to training_frames learn at 1 / frame
// number (up to the history) and a learning rate given applies after them only.
// Every new mixture component starts at variance 30^2, which bgsegm fixes.
struct GaussianBGParams {
    int history = 200;
    int nmixtures = 5;
    double background_ratio = 0.7;
    double noise_sigma = 0;
    double learning_rate = -1;
    int training_frames = 0;
};
constexpr double kGaussianBGInitialVariance = 30.0 * 30.0;
namespace talmo { struct FGDParams; }
BGStatModel *CreateFGDStatModel(const cv::Mat &first_frame, const talmo::FGDParams &params);
BGStatModel *CreateGaussianBGModel(const cv::Mat &first_frame, const GaussianBGParams &params);

// The checks both methods make, for callers that must know before they act.
void CheckBGFrame(const cv::Mat &frame);

void UpdateBGStatModel(const cv::Mat &frame, BGStatModel *model);
void ReleaseBGStatModel(BGStatModel **model);   // null-safe, sets *model to null

#endif
