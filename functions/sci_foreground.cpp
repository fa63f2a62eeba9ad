// Foreground detectors: foregroundDetector, detectForeground.  Each detector
// value owns its background model, the primitive's own code
// (primitives/background_models, primitives/fgd_model).
#include <cctype>
#include <cmath>
#include <memory>
#include <new>
#include <stdexcept>
#include <type_traits>

#include "frame_args.hpp"
#include "image_args.hpp"
#include "user_handle.hpp"
#include "vision/vision_state.hpp"

namespace talmo_user {

struct DetectorState {
    static const wchar_t *const kTypeName;
    static const wchar_t *const kShortName;
    static const std::vector<HandleField<DetectorState>> &Fields();
    std::unique_ptr<ForegroundModel> model;
};
const wchar_t *const DetectorState::kTypeName = L"ForegroundDetector";
const wchar_t *const DetectorState::kShortName = L"fgdet";

const std::vector<HandleField<DetectorState>> &DetectorState::Fields() {
    static const std::vector<HandleField<DetectorState>> fields = {
        {L"Method",
         [](const DetectorState &s) { return FieldText(s.model->method() == ForegroundModel::LI ? "LI" : "GMM"); }},
        {L"NumFrames", [](const DetectorState &s) { return FieldNumber(double(s.model->frames())); }},
        {L"FrameSize",
         [](const DetectorState &s) {
             return FieldRow({double(s.model->size().width), double(s.model->size().height)});
         }},
    };
    return fields;
}

}  // namespace talmo_user

using namespace talmo_user;

namespace {

// An option of either model: its name (lower case, as compared), where it goes.
struct GMMOption {
    const char *name;
    double GaussianBGParams::*real;
    int GaussianBGParams::*whole;
    double lo, hi;
};
const GMMOption kGMMOptions[] = {
    {"history", nullptr, &GaussianBGParams::history, 1, 1e6},
    {"numgaussians", nullptr, &GaussianBGParams::nmixtures, 1, 100},
    {"minimumbackgroundratio", &GaussianBGParams::background_ratio, nullptr, 0, 1},
    {"noisesigma", &GaussianBGParams::noise_sigma, nullptr, 0, 1e6},
    {"learningrate", &GaussianBGParams::learning_rate, nullptr, -1, 1},
};

struct LIOption {
    const char *name;
    float talmo::FGDParams::*real;
    int talmo::FGDParams::*whole;
    double lo, hi;
};
const LIOption kLIOptions[] = {
    {"alpha1", &talmo::FGDParams::alpha1, nullptr, 0, 1},
    {"alpha2", &talmo::FGDParams::alpha2, nullptr, 0, 1},
    {"alpha3", &talmo::FGDParams::alpha3, nullptr, 0, 1},
    {"delta", &talmo::FGDParams::delta, nullptr, 0, 255},
    {"t", &talmo::FGDParams::T, nullptr, 0, 1},
    {"minarea", &talmo::FGDParams::minArea, nullptr, 0, 1e9},
    {"lc", nullptr, &talmo::FGDParams::Lc, 2, 256},
    {"n1c", nullptr, &talmo::FGDParams::N1c, 1, 1000},
    {"n2c", nullptr, &talmo::FGDParams::N2c, 1, 1000},
    {"lcc", nullptr, &talmo::FGDParams::Lcc, 2, 256},
    {"n1cc", nullptr, &talmo::FGDParams::N1cc, 1, 1000},
    {"n2cc", nullptr, &talmo::FGDParams::N2cc, 1, 1000},
};

const char *kGMMNames = "\"History\", \"NumGaussians\", \"MinimumBackgroundRatio\", \"NoiseSigma\" or \"LearningRate\"";
const char *kLINames =
    "\"Alpha1\", \"Alpha2\", \"Alpha3\", \"Delta\", \"T\", \"MinArea\", \"Lc\", \"N1c\", \"N2c\", \"Lcc\", \"N1cc\" or \"N2cc\"";

template <typename Option, typename Params>
int SetOption(const Option *table, size_t n, Params *params, const std::string &name, double v) {
    for (size_t i = 0; i < n; ++i) {
        if (name != table[i].name) continue;
        if (!(v >= table[i].lo && v <= table[i].hi) || (table[i].whole && v != std::floor(v))) return -1;
        if (table[i].whole) {
            params->*(table[i].whole) = static_cast<int>(v);
        } else {
            params->*(table[i].real) = static_cast<std::remove_reference_t<decltype(params->*(table[i].real))>>(v);
        }
        return 1;
    }
    return 0;
}

}  // namespace

// d = foregroundDetector(method, name, value, ...): method "GMM" (default) or "LI";
// "NumTrainingFrames" and "InitialVariance" of the GMM besides its table's options
TALMO_GATEWAY(sci_foregroundDetector) {
    const char *fname = "foregroundDetector";
    if (!CheckInputCount(fname, nin, 0, 25) || !CheckOutputCount(fname, nout, 0, 1)) return STATUS_ERROR;
    std::string method = "GMM";
    int first = 0;
    // The method comes first when given: an odd count, or a name that is one.
    if (nin % 2 == 1 || (nin > 0 && IsString(env, in[0]))) {
        std::string first_name;
        if (!GetString(env, in[0], fname, 1, &first_name)) return STATUS_ERROR;
        std::string upper = Lower(first_name);
        for (char &c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (nin % 2 == 1 || upper == "GMM" || upper == "LI") {
            method = first_name;
            first = 1;
        }
    }
    ForegroundModel::Method m;
    if (method == "GMM") {
        m = ForegroundModel::GMM;
    } else if (method == "LI") {
        m = ForegroundModel::LI;
    } else {
        Scierror(999, "%s: Wrong value for input argument #1: \"GMM\" or \"LI\" expected.\n", fname);
        return STATUS_ERROR;
    }
    GaussianBGParams gmm;
    talmo::FGDParams li;
    bool ok = ForEachOption(env, in, nin, first, fname, [&](const std::string &name, scilabVar v, int pos) {
        const bool training = name == "numtrainingframes", variance = name == "initialvariance";
        if ((training || variance) && m == ForegroundModel::LI) {
            Scierror(999, "%s: Wrong value for input argument #%d: \"%s\" has no counterpart in an \"LI\" detector.\n",
                     fname, pos - 1, training ? "NumTrainingFrames" : "InitialVariance");
            return false;
        }
        double value = 0;
        if (!GetRealScalar(env, v, fname, pos, &value)) return false;
        if (training) {
            if (!(value >= 1 && value <= 1e6) || value != std::floor(value)) {
                Scierror(999, "%s: Wrong value for input argument #%d: out of range.\n", fname, pos);
                return false;
            }
            // The training frames are the history: bgsegm learns at 1 / frame number up to it.
            gmm.history = gmm.training_frames = static_cast<int>(value);
            return true;
        }
        if (variance) {
            if (value != kGaussianBGInitialVariance) {
                Scierror(999, "%s: Wrong value for input argument #%d: The \"GMM\" model starts every component at variance %g, which can not be changed.\n",
                         fname, pos, kGaussianBGInitialVariance);
                return false;
            }
            return true;
        }
        int set = m == ForegroundModel::GMM
                      ? SetOption(kGMMOptions, sizeof kGMMOptions / sizeof *kGMMOptions, &gmm, name, value)
                      : SetOption(kLIOptions, sizeof kLIOptions / sizeof *kLIOptions, &li, name, value);
        if (set == 0)
            Scierror(999, "%s: Wrong value for input argument #%d: %s expected for a \"%s\" detector.\n", fname,
                     pos - 1, m == ForegroundModel::GMM ? kGMMNames : kLINames, method.c_str());
        if (set < 0) Scierror(999, "%s: Wrong value for input argument #%d: out of range.\n", fname, pos);
        return set > 0;
    });
    if (!ok) return STATUS_ERROR;
    if (m == ForegroundModel::LI) {
        // The model checks its own parameters: try them on a tiny frame now
        // rather than at the first real one.
        try {
            talmo::FGDModel probe(cv::Mat::zeros(2, 2, CV_8UC3), li);
        } catch (const std::invalid_argument &e) {
            Scierror(999, "%s: Wrong value of an \"LI\" option: %s\n", fname, e.what());
            return STATUS_ERROR;
        }
    }
    return Guarded(fname, [&]() -> int {
        auto state = std::make_shared<DetectorState>();
        state->model.reset(new ForegroundModel(m, gmm, li));
        out[0] = NewHandle(state);
        return STATUS_OK;
    });
}

// mask = detectForeground(d, frame): all %f for the first frame
TALMO_GATEWAY(sci_detectForeground) {
    const char *fname = "detectForeground";
    if (!CheckInputCount(fname, nin, 2, 2) || !CheckOutputCount(fname, nout, 0, 1)) return STATUS_ERROR;
    DetectorState *s = GetHandle<DetectorState>(in[0], fname, 1);
    if (!s) return STATUS_ERROR;
    cv::Mat frame;
    if (!GetFrame8(env, in[1], fname, 2, &frame)) return STATUS_ERROR;
    ForegroundModel &model = *s->model;
    try {
        const cv::Mat &mask = model.apply(frame);
        return PutMask(env, fname, mask, &out[0]) ? STATUS_OK : STATUS_ERROR;
    } catch (const std::bad_alloc &) {
        if (model.method() == ForegroundModel::LI)
            Scierror(999,
                     "%s: Not enough memory for an \"LI\" model of %dx%d frames (about %.0f MB); use \"GMM\" or smaller frames.\n",
                     fname, frame.cols, frame.rows, ForegroundModel::LIBytes(frame.size(), model.li()) / 1e6);
        else
            Scierror(999, "%s: No more memory.\n", fname);
    } catch (const std::invalid_argument &e) {
        Scierror(999, "%s: %s\n", fname, e.what());
    } catch (const cv::Exception &e) {
        Scierror(999, "%s: %s\n", fname, e.err.c_str());
    } catch (const std::exception &e) {
        Scierror(999, "%s: %s\n", fname, e.what());
    }
    return STATUS_ERROR;
}
