// The background models on their own (no interpreter): synthetic sequences with
// known ground truth, through the record that detectforeground uses.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>

#include <opencv2/core/core_c.h>
#include <opencv2/imgproc.hpp>

#include <sys/resource.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <new>

#include <opencv2/imgcodecs.hpp>

#include "background/background_models.h"
#include "background/fgd_model.h"
#include "reference_masks.h"
#include "sha256.h"
#include "synthetic_scene.h"

namespace {

struct ModelHolder {
    BGStatModel *m = nullptr;
    explicit ModelHolder(BGStatModel *model) : m(model) {}
    ~ModelHolder() { ReleaseBGStatModel(&m); }
    cv::Mat mask() const { return cv::cvarrToMat(m->foreground); }
};

struct Method {
    const char *name;
    BGStatModel *(*create)(const cv::Mat &);
};
const Method kMethods[] = {{"LI", CreateFGDStatModel}, {"GMM", CreateGaussianBGModel}};

double iou(const cv::Mat &mask, const cv::Rect &truth) {
    cv::Mat t = cv::Mat::zeros(mask.size(), CV_8UC1);
    t(truth).setTo(255);
    cv::Mat m = mask != 0, inter, uni;
    cv::bitwise_and(m, t, inter);
    cv::bitwise_or(m, t, uni);
    int u = cv::countNonZero(uni);
    return u ? double(cv::countNonZero(inter)) / u : 1.0;
}

// Foreground pixels inside `region`, leaving out `exclude`, as a fraction of the rest.
double fraction_marked(const cv::Mat &mask, const cv::Rect &region, const cv::Rect &exclude) {
    int marked = 0, total = 0;
    for (int y = region.y; y < region.br().y; ++y)
        for (int x = region.x; x < region.br().x; ++x) {
            if (exclude.contains(cv::Point(x, y))) continue;
            ++total;
            marked += mask.at<uint8_t>(y, x) != 0;
        }
    return total ? double(marked) / total : 0.0;
}

cv::Rect grown(const cv::Rect &r, int by) { return cv::Rect(r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by); }

}  // namespace

// The mixture only.  The FGD model is not held to this: a uniform square that bounces
// over the same pixels for hundreds of frames does not move inside itself between
// frames, its colour enters those pixels' colour tables (at first as background,
// while they are untrained), and the model then calls parts of it background.  That
// is the model's own behaviour; its masks are checked against its reference below.
TEST(BackgroundModels, MovingSquareOverTexture) {
    scene::Scene s = scene::standard();
    for (const Method &method : {kMethods[1]}) {
        cv::RNG rng(11);
        ModelHolder model(method.create(s.frame(0, rng)));
        ASSERT_NE(model.m, nullptr);
        for (int t = 1; t < 300; ++t) UpdateBGStatModel(s.frame(t, rng), model.m);
        double sum = 0, worst = 1;
        const int measured = 100;
        for (int t = 300; t < 300 + measured; ++t) {
            UpdateBGStatModel(s.frame(t, rng), model.m);
            cv::Mat mask = model.mask();
            ASSERT_EQ(mask.type(), CV_8UC1);
            ASSERT_EQ(mask.size(), s.background.size());
            double v = iou(mask, s.square_at(t));
            sum += v;
            worst = std::min(worst, v);
        }
        std::printf("%s: moving square IoU mean %.3f, worst %.3f\n", method.name, sum / measured, worst);
        EXPECT_GE(sum / measured, 0.7) << method.name;
        EXPECT_GE(worst, 0.5) << method.name;
    }
}

// A region that switches between two colours every `period` frames.  Where its colour
// holds (from the second frame of each colour on) the FGD model learns both colours
// and calls it background once its first cycles have passed; a region that changes on
// every frame is a moving pixel every frame, its co-occurrence prior only falls, and it
// stays foreground.
struct FlickerRun {
    double held_marked = 0;     // mean foreground fraction on frames where it holds, from `settled` on
    double switch_marked = 0;   // the same on frames where it switches
};

FlickerRun run_flicker(int period, int settled, int frames) {
    scene::Scene s = scene::standard(cv::Size(160, 120));
    s.square = cv::Size(16, 16);
    s.flicker = cv::Rect(90, 60, 40, 30);
    s.flicker_period = period;
    cv::RNG rng(12);
    talmo::FGDModel model(s.frame(0, rng));
    FlickerRun r;
    int held = 0, switched = 0;
    for (int t = 1; t < frames; ++t) {
        model.update(s.frame(t, rng));
        if (t < settled) continue;
        const double marked = fraction_marked(model.foreground(), s.flicker, grown(s.square_at(t), 4));
        if (t % period == 0) {
            r.switch_marked += marked;
            ++switched;
        } else {
            r.held_marked += marked;
            ++held;
        }
    }
    if (held) r.held_marked /= held;
    if (switched) r.switch_marked /= switched;
    return r;
}

TEST(BackgroundModels, FlickerHeldForTwoFramesIsLearntByLI) {
    for (int period : {2, 3, 5}) {
        const FlickerRun r = run_flicker(period, 60, 300);
        std::printf("LI: flicker every %d frames: marked %.4f where it holds, %.4f where it switches\n", period,
                    r.held_marked, r.switch_marked);
        EXPECT_EQ(r.held_marked, 0.0) << period;
        EXPECT_GT(r.switch_marked, 0.9) << period;  // a switch is motion, and foreground
    }
    const FlickerRun every = run_flicker(1, 60, 300);
    std::printf("LI: flicker every frame: marked %.4f\n", every.switch_marked);
    EXPECT_GT(every.switch_marked, 0.99);
}

TEST(BackgroundModels, PlacedObjectAbsorbed) {
    scene::Scene s = scene::standard();
    s.placed = cv::Rect(220, 170, 60, 40);
    s.placed_at = 300;
    for (const Method &method : kMethods) {
        cv::RNG rng(13);
        ModelHolder model(method.create(s.frame(0, rng)));
        for (int t = 1; t < 300; ++t) UpdateBGStatModel(s.frame(t, rng), model.m);
        int absorbed_after = -1;
        double seen = 0;
        for (int t = 300; t < 1000; ++t) {
            UpdateBGStatModel(s.frame(t, rng), model.m);
            double marked = fraction_marked(model.mask(), s.placed, grown(s.square_at(t), 4));
            if (t == 305) seen = marked;
            if (t > 305 && marked < 0.05 && absorbed_after < 0) absorbed_after = t - 300;
        }
        std::printf("%s: placed object marked %.3f after 5 frames, absorbed after %d frames\n", method.name, seen,
                    absorbed_after);
        EXPECT_GT(seen, 0.9) << method.name;
        EXPECT_GT(absorbed_after, 0) << method.name;
        EXPECT_LE(absorbed_after, 600) << method.name;
    }
}

// A grey frame is taken as three equal channels: grey frames and their colour copies
// give the same masks, through either method.
TEST(BackgroundModels, GreyFramesAreEqualChannels) {
    scene::Scene s = scene::standard(cv::Size(96, 72));
    s.square = cv::Size(16, 16);
    for (const Method &method : kMethods) {
        cv::RNG rng(14);
        std::vector<cv::Mat> grey;
        for (int t = 0; t < 60; ++t) {
            cv::Mat g;
            cv::cvtColor(s.frame(t, rng), g, cv::COLOR_BGR2GRAY);
            grey.push_back(g);
        }
        ModelHolder from_grey(method.create(grey[0]));
        cv::Mat c0;
        cv::cvtColor(grey[0], c0, cv::COLOR_GRAY2BGR);
        ModelHolder from_colour(method.create(c0));
        int marked = 0;
        for (int t = 1; t < 60; ++t) {
            cv::Mat c;
            cv::cvtColor(grey[t], c, cv::COLOR_GRAY2BGR);
            UpdateBGStatModel(grey[t], from_grey.m);
            UpdateBGStatModel(c, from_colour.m);
            ASSERT_EQ(cv::countNonZero(from_grey.mask() != from_colour.mask()), 0) << method.name << " frame " << t;
            marked += cv::countNonZero(from_grey.mask());
        }
        EXPECT_GT(marked, 0) << method.name;  // the square was seen at all
    }
}

// A frame the model cannot use is refused before anything changes: the model then
// goes on exactly as a twin that never saw it.
TEST(BackgroundModels, RefusedFramesLeaveTheModelAsItWas) {
    scene::Scene s = scene::standard(cv::Size(96, 72));
    s.square = cv::Size(16, 16);
    const cv::Mat bad[] = {
        cv::Mat(72, 96, CV_16UC3, cv::Scalar::all(1000)),
        cv::Mat(72, 96, CV_64FC1, cv::Scalar::all(0.5)),
        cv::Mat(72, 96, CV_8UC4, cv::Scalar::all(9)),
        cv::Mat(72, 96, CV_8UC2, cv::Scalar::all(9)),
        cv::Mat(71, 96, CV_8UC3, cv::Scalar::all(9)),
        cv::Mat(),
    };
    for (const Method &method : kMethods) {
        cv::RNG rng(15);
        std::vector<cv::Mat> frames;
        for (int t = 0; t < 40; ++t) frames.push_back(s.frame(t, rng));
        ModelHolder tested(method.create(frames[0]));
        ModelHolder twin(method.create(frames[0]));
        for (int t = 1; t < 40; ++t) {
            if (t == 20) {
                for (const cv::Mat &b : bad) {
                    EXPECT_THROW(UpdateBGStatModel(b, tested.m), std::invalid_argument) << method.name;
                }
            }
            UpdateBGStatModel(frames[t], tested.m);
            UpdateBGStatModel(frames[t], twin.m);
            ASSERT_EQ(cv::countNonZero(tested.mask() != twin.mask()), 0) << method.name << " frame " << t;
        }
        for (const cv::Mat &b : {bad[0], bad[1], bad[2], bad[5]})
            EXPECT_THROW(method.create(b), std::invalid_argument) << method.name;
    }
}

TEST(FGDModel, DefaultsAndParameterChecks) {
    talmo::FGDParams p;
    EXPECT_EQ(p.Lc, 128);
    EXPECT_EQ(p.N1c, 15);
    EXPECT_EQ(p.N2c, 25);
    EXPECT_EQ(p.Lcc, 64);
    EXPECT_EQ(p.N1cc, 25);
    EXPECT_EQ(p.N2cc, 40);
    EXPECT_TRUE(p.fillHoles);
    EXPECT_EQ(p.morphIter, 1);
    EXPECT_EQ(p.alpha1, 0.1f);
    EXPECT_EQ(p.alpha2, 0.005f);
    EXPECT_EQ(p.alpha3, 0.1f);
    EXPECT_EQ(p.delta, 2.0f);
    EXPECT_EQ(p.T, 0.9f);
    EXPECT_EQ(p.minArea, 15.0f);

    const cv::Mat frame(8, 8, CV_8UC3, cv::Scalar::all(100));
    const std::function<void(talmo::FGDParams &)> broken[] = {
        [](talmo::FGDParams &q) { q.Lc = 0; },      [](talmo::FGDParams &q) { q.Lcc = 512; },
        [](talmo::FGDParams &q) { q.N1c = 30; },    [](talmo::FGDParams &q) { q.N2cc = 0; },
        [](talmo::FGDParams &q) { q.N2c = 65536; },  // counts are 16 bits
        [](talmo::FGDParams &q) { q.alpha2 = 0; },  [](talmo::FGDParams &q) { q.alpha1 = 1.5f; },
        [](talmo::FGDParams &q) { q.T = 0; },       [](talmo::FGDParams &q) { q.delta = -1; },
        [](talmo::FGDParams &q) { q.delta = 300; },
        [](talmo::FGDParams &q) { q.morphIter = -1; },
        [](talmo::FGDParams &q) { q.fillHoles = false; },  // with minArea 15
    };
    for (const auto &b : broken) {
        talmo::FGDParams q;
        b(q);
        EXPECT_THROW(talmo::FGDModel(frame, q), std::invalid_argument);
    }
}

// Cleaning: with no morphing and no minimum area the raw classification shows; with
// the defaults a speck smaller than the minimum area is dropped and a ring is filled.
TEST(FGDModel, MaskCleaning) {
    cv::Mat bg = scene::texture(cv::Size(64, 64), 3);
    cv::Mat speck = bg.clone(), ring = bg.clone();
    speck(cv::Rect(10, 10, 3, 3)).setTo(scene::kSquareColour);
    ring(cv::Rect(20, 20, 24, 24)).setTo(scene::kSquareColour);
    bg(cv::Rect(24, 24, 16, 16)).copyTo(ring(cv::Rect(24, 24, 16, 16)));
    talmo::FGDParams bare;
    bare.morphIter = 0;
    bare.fillHoles = false;
    bare.minArea = 0;
    talmo::FGDModel raw(bg, bare), cleaned(bg);
    raw.update(speck);
    cleaned.update(speck);
    EXPECT_EQ(cv::countNonZero(raw.foreground()), 9);
    EXPECT_EQ(cv::countNonZero(cleaned.foreground()), 0);
    talmo::FGDModel raw_ring(bg, bare), cleaned_ring(bg);
    raw_ring.update(ring);
    cleaned_ring.update(ring);
    EXPECT_EQ(cv::countNonZero(raw_ring.foreground()), 24 * 24 - 16 * 16);
    EXPECT_EQ(cv::countNonZero(cleaned_ring.foreground()), 24 * 24);  // the hole filled
}

// The reference scene, regenerated by its own script (tests/data/fgd) into the build
// tree: the same pixels (their digests), then the same masks as the model's reference,
// every one.
TEST(FGDModel, SyntheticSceneGivesTheReferenceMasks) {
    const std::string ref = std::string(TALMO_SOURCE_DIR) + "/tests/data/fgd";
    const std::string out = std::string(TALMO_BINARY_DIR) + "/fgd-reference-scene";
    std::ifstream digests(ref + "/scene_pixels.sha256");
    ASSERT_TRUE(digests) << "the scene's pixel digests are missing in the repository: " << ref << "/scene_pixels.sha256";
    std::map<std::string, std::string> expected;
    for (std::string hash, name; digests >> hash >> name;) expected[name] = hash;
    ASSERT_EQ(expected.size(), 200u);

    const std::string command = "/usr/bin/python3 '" + ref + "/make_scene.py' '" + out + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    auto frame = [&](int k) {
        char name[32];
        std::snprintf(name, sizeof name, "f_%04d.png", k);
        cv::Mat f = cv::imread(out + "/scene/" + name, cv::IMREAD_UNCHANGED);
        EXPECT_FALSE(f.empty()) << name;
        if (f.empty()) return f;
        EXPECT_TRUE(f.isContinuous() && f.type() == CV_8UC3) << name;
        EXPECT_EQ(digest::sha256(f.data, f.total() * f.elemSize()), expected[name]) << name;
        return f;
    };
    const reference::Comparison c = reference::compare(frame, 200, ref + "/scene");
    std::printf("synthetic scene: %s\n", c.report().c_str());
    EXPECT_EQ(c.frames, 199);
    EXPECT_EQ(c.missing, 0);
    EXPECT_EQ(c.differing, 0) << c.report();
}

// Tables that do not fit: std::bad_alloc (the primitive's guard reports it), and
// nothing is left half made.  In a child process whose address space is capped.
TEST(FGDModel, AllocationFailureIsReported) {
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer's own mappings fail first under so tight a cap and end the
    // child before the model sees a failed allocation: the plain build checks this.
    GTEST_SKIP() << "address-space cap under AddressSanitizer";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const cv::Mat frame(1024, 1024, CV_8UC3, cv::Scalar::all(7));  // about 870 MB of tables
    auto capped = [&] {
        rlimit cap{};
        std::ifstream statm("/proc/self/statm");
        size_t pages = 0;
        statm >> pages;
        cap.rlim_cur = cap.rlim_max = pages * size_t(sysconf(_SC_PAGESIZE)) + (size_t(256) << 20);
        if (setrlimit(RLIMIT_AS, &cap) != 0) std::_Exit(2);
        try {
            talmo::FGDModel model(frame);
        } catch (const std::bad_alloc &) {
            // The model's memory went back: a small one still fits.
            talmo::FGDModel small(cv::Mat(64, 64, CV_8UC3, cv::Scalar::all(7)));
            small.update(cv::Mat(64, 64, CV_8UC3, cv::Scalar::all(9)));
            std::_Exit(0);
        }
        std::_Exit(1);
    };
    EXPECT_EXIT(capped(), testing::ExitedWithCode(0), "");
}
