// The two background models behind detectforeground, behind one record.
#include "background/background_models.h"

#include <memory>
#include <stdexcept>

#include <opencv2/bgsegm.hpp>
#include <opencv2/imgproc.hpp>

#include "background/fgd_model.h"

namespace {

// "LI": the library's own FGD model with its published defaults.
struct FGDStatModel : BGStatModel {
    talmo::FGDModel fgd;
    IplImage header;
    FGDStatModel(const cv::Mat &frame, const talmo::FGDParams &params) : BGStatModel{}, fgd(frame, params) {
        refresh();
    }
    void refresh() {
        header = cvIplImage(fgd.foreground());
        foreground = &header;
    }
};

// "GMM": the Gaussian mixture of bgsegm with the old model's defaults: 200 frames of
// history, 5 Gaussians, background ratio 0.7, noise sigma left to bgsegm.
struct GaussianBGModel : BGStatModel {
    cv::Ptr<cv::bgsegm::BackgroundSubtractorMOG> mog;
    cv::Mat colour;   // a grey frame widened to three channels
    cv::Mat mask;     // 255 foreground, 0 background
    cv::Size size;
    double learning_rate = -1;
    long training_frames = 0;
    long frames = 0;  // frames learnt, the first one included
    IplImage header;
    void refresh() {
        header = cvIplImage(mask);
        foreground = &header;
    }
};

void release_fgd(BGStatModel **model) {
    delete static_cast<FGDStatModel *>(*model);
    *model = nullptr;
}

void update_fgd(const cv::Mat &frame, BGStatModel *model) {
    auto *m = static_cast<FGDStatModel *>(model);
    m->fgd.update(frame);
    m->refresh();
}

void release_gmm(BGStatModel **model) {
    delete static_cast<GaussianBGModel *>(*model);
    *model = nullptr;
}

// The mixture re-learns from scratch when the frame type changes, so every frame
// reaches it as three channels.
const cv::Mat &gmm_colour(GaussianBGModel *m, const cv::Mat &frame) {
    if (frame.channels() == 3) return frame;
    cv::cvtColor(frame, m->colour, cv::COLOR_GRAY2BGR);
    return m->colour;
}

void update_gmm(const cv::Mat &frame, BGStatModel *model) {
    auto *m = static_cast<GaussianBGModel *>(model);
    CheckBGFrame(frame);
    if (frame.size() != m->size)
        throw std::invalid_argument("GMM model: the frame's size differs from the model's.");
    // bgsegm's own rate (-1) is 1 / frame number up to the history.
    const double rate = ++m->frames <= m->training_frames ? -1 : m->learning_rate;
    m->mog->apply(gmm_colour(m, frame), m->mask, rate);
    m->refresh();
}

}  // namespace

void CheckBGFrame(const cv::Mat &frame) { talmo::FGDModel::check_frame(frame); }

BGStatModel *CreateFGDStatModel(const cv::Mat &first_frame) {
    return CreateFGDStatModel(first_frame, talmo::FGDParams());
}

BGStatModel *CreateFGDStatModel(const cv::Mat &first_frame, const talmo::FGDParams &params) {
    auto *m = new FGDStatModel(first_frame, params);
    m->release = release_fgd;
    m->update = update_fgd;
    return m;
}

BGStatModel *CreateGaussianBGModel(const cv::Mat &first_frame) {
    return CreateGaussianBGModel(first_frame, GaussianBGParams());
}

BGStatModel *CreateGaussianBGModel(const cv::Mat &first_frame, const GaussianBGParams &params) {
    CheckBGFrame(first_frame);
    std::unique_ptr<GaussianBGModel> m(new GaussianBGModel());
    m->mog = cv::bgsegm::createBackgroundSubtractorMOG(params.history, params.nmixtures,
                                                       params.background_ratio, params.noise_sigma);
    m->learning_rate = params.learning_rate;
    m->training_frames = params.training_frames;
    m->frames = 1;
    m->size = first_frame.size();
    m->mask = cv::Mat::zeros(m->size, CV_8UC1);
    // The first frame initialises the mixture (learning rate 1); its mask is not a result.
    m->mog->apply(gmm_colour(m.get(), first_frame), m->mask);
    m->mask.setTo(0);
    m->refresh();
    m->release = release_gmm;
    m->update = update_gmm;
    return m.release();
}

void UpdateBGStatModel(const cv::Mat &frame, BGStatModel *model) {
    if (model) model->update(frame, model);
}

void ReleaseBGStatModel(BGStatModel **model) {
    if (model && *model) (*model)->release(model);
}
