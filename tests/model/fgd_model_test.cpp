// The background models on their own (no interpreter): synthetic sequences with
// known ground truth, through the record that detectforeground uses.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>

#include <opencv2/core/core_c.h>
#include <opencv2/imgproc.hpp>

#include "background_models.h"
#include "fgd_model.h"
#include "synthetic_scene.h"

namespace {

// Owns one model for the length of a scope, so a fatal ASSERT that returns early from a test still
// releases it. Keep one holder per model: two holding the same pointer would both release it.
struct ModelHolder {
    BGStatModel *m = nullptr;
    explicit ModelHolder(BGStatModel *model) : m(model) {}
    ~ModelHolder() { ReleaseBGStatModel(&m); }
    // The Mat is a header over the model's own foreground image, not a copy. Read it before the
    // next update, and clone it if a mask must outlive the model or be compared with a later one.
    cv::Mat mask() const { return cv::cvarrToMat(m->foreground); }
};

// Pairs a label for printed results and failure messages with a creation function, so that one
// test body can run both methods.
struct Method {
    const char *name;
    BGStatModel *(*create)(const cv::Mat &);
};
const Method kMethods[] = {{"LI", CreateFGDStatModel}, {"GMM", CreateGaussianBGModel}};

// Intersection over union of the marked pixels and the true rectangle. Two 10x10 squares 5 pixels
// apart in x share 50 pixels of 150, giving 0.33. `truth` must lie inside the mask, or taking the
// sub-matrix throws.
double iou(const cv::Mat &mask, const cv::Rect &truth) {
    cv::Mat t = cv::Mat::zeros(mask.size(), CV_8UC1);
    t(truth).setTo(255);
    // Any non-zero mark becomes 255, so the masks combine properly whatever value the model writes
    // for foreground.
    cv::Mat m = mask != 0, inter, uni;
    cv::bitwise_and(m, t, inter);
    cv::bitwise_or(m, t, uni);
    int u = cv::countNonZero(uni);
    // With nothing marked and an empty truth the two agree, hence 1 rather than a division by
    // zero.
    return u ? double(cv::countNonZero(inter)) / u : 1.0;
}

// Foreground pixels inside `region`, leaving out `exclude`, as a fraction of the rest.
double fraction_marked(const cv::Mat &mask, const cv::Rect &region, const cv::Rect &exclude) {
    int marked = 0, total = 0;
    for (int y = region.y; y < region.br().y; ++y)
        for (int x = region.x; x < region.br().x; ++x) {
            // contains() leaves out the right and bottom edges, as the loops do with br(), so
            // touching rectangles share no pixels.
            if (exclude.contains(cv::Point(x, y))) continue;
            ++total;
            marked += mask.at<uint8_t>(y, x) != 0;
        }
    // An `exclude` that covers the whole region leaves nothing to count, and the result is 0.
    return total ? double(marked) / total : 0.0;
}

// Widens on all four sides: a 40x40 square at (10, 10) grown by 4 is 48x48 at (6, 6). The result
// may reach past the image, which does no harm where it is only used to exclude points.
cv::Rect grown(const cv::Rect &r, int by) { return cv::Rect(r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by); }

}  // namespace

TEST(BackgroundModels, MovingSquareOverTexture) {
    scene::Scene s = scene::standard();
    for (const Method &method : kMethods) {
        // Seeded afresh for each method, so both start from the same random stream.
        cv::RNG rng(11);
        ModelHolder model(method.create(s.frame(0, rng)));
        ASSERT_NE(model.m, nullptr);
        // Learning only: 299 updates go unmeasured before the scores are taken.
        for (int t = 1; t < 300; ++t) UpdateBGStatModel(s.frame(t, rng), model.m);
        double sum = 0, worst = 1;
        const int measured = 100;
        for (int t = 300; t < 300 + measured; ++t) {
            UpdateBGStatModel(s.frame(t, rng), model.m);
            cv::Mat mask = model.mask();
            ASSERT_EQ(mask.type(), CV_8UC1);
            ASSERT_EQ(mask.size(), s.background.size());
            // The truth must be taken at the same t as the frame just fed in.
            double v = iou(mask, s.square_at(t));
            sum += v;
            worst = std::min(worst, v);
        }
        std::printf("%s: moving square IoU mean %.3f, worst %.3f\n", method.name, sum / measured, worst);
        EXPECT_GE(sum / measured, 0.7) << method.name;
        // The mean alone could hide a lost frame: 99 frames at 0.75 and one at 0 still average
        // 0.74, but the worst would be 0.
        EXPECT_GE(worst, 0.5) << method.name;
    }
}

TEST(BackgroundModels, FlickerLearntAsBackgroundByLI) {
    scene::Scene s = scene::standard();
    s.flicker = cv::Rect(200, 150, 90, 70);
    cv::RNG rng(12);
    talmo::FGDModel model(s.frame(0, rng));
    double early = 0;
    for (int t = 1; t < 300; ++t) {
        model.update(s.frame(t, rng));
        // Sums ten frames, each already divided by 10, into a mean. The margin of 4 keeps the
        // moving square and marks along its edges from counting as flicker.
        if (t >= 1 && t < 11) early += fraction_marked(model.foreground(), s.flicker, grown(s.square_at(t), 4)) / 10;
    }
    double fp = 0, found = 0;
    const int measured = 200;
    for (int t = 300; t < 300 + measured; ++t) {
        model.update(s.frame(t, rng));
        fp += fraction_marked(model.foreground(), s.flicker, grown(s.square_at(t), 4));
        found += iou(model.foreground(), s.square_at(t));
    }
    std::printf("LI: flicker marked %.3f in frames 1-10, false positives %.4f after learning, square IoU %.3f\n",
                early, fp / measured, found / measured);
    EXPECT_GT(early, 0.5);  // it had to be learnt: at first it is all change
    EXPECT_LT(fp / measured, 0.05);
    // Learning the flicker must not cost the detection of the real object.
    EXPECT_GE(found / measured, 0.7);
}

TEST(BackgroundModels, PlacedObjectAbsorbed) {
    scene::Scene s = scene::standard();
    s.placed = cv::Rect(220, 170, 60, 40);
    s.placed_at = 300;
    for (const Method &method : kMethods) {
        cv::RNG rng(13);
        ModelHolder model(method.create(s.frame(0, rng)));
        for (int t = 1; t < 300; ++t) UpdateBGStatModel(s.frame(t, rng), model.m);
        // Stays -1 if the object is not absorbed, which fails the check for a positive count
        // below.
        int absorbed_after = -1;
        double seen = 0;
        for (int t = 300; t < 1000; ++t) {
            UpdateBGStatModel(s.frame(t, rng), model.m);
            double marked = fraction_marked(model.mask(), s.placed, grown(s.square_at(t), 4));
            if (t == 305) seen = marked;
            // Keeps the first frame that qualifies: absorption at t = 450 is recorded as 150, and
            // later frames do not replace it. The run goes 100 frames past the limit of 600, so a
            // late absorption is reported with its number.
            if (t > 305 && marked < 0.05 && absorbed_after < 0) absorbed_after = t - 300;
        }
        std::printf("%s: placed object marked %.3f after 5 frames, absorbed after %d frames\n", method.name, seen,
                    absorbed_after);
        // The object must first be seen; otherwise a model that missed it altogether would pass as
        // having absorbed it.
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
        // The grey frames are made once and kept, so both models get the same noise and differ
        // only in channel count.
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
            // Fatal at the first difference, since the two models' states may have parted from
            // there on.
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
    // Wrong depth twice, wrong channel count twice, one row short, and empty. The creation check
    // at the end picks from this list by index, so keep the order.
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
            // By now both models have learnt from 19 updates, and 20 more comparisons follow in
            // which a changed internal state can show up in the mask.
            if (t == 20) {
                for (const cv::Mat &b : bad) {
                    EXPECT_THROW(UpdateBGStatModel(b, tested.m), std::invalid_argument) << method.name;
                }
            }
            UpdateBGStatModel(frames[t], tested.m);
            UpdateBGStatModel(frames[t], twin.m);
            ASSERT_EQ(cv::countNonZero(tested.mask() != twin.mask()), 0) << method.name << " frame " << t;
        }
        // bad[4] is left out because its fault is only a size that differs from an existing
        // model's; as a first frame it has nothing to disagree with.
        for (const cv::Mat &b : {bad[0], bad[1], bad[2], bad[5]})
            EXPECT_THROW(method.create(b), std::invalid_argument) << method.name;
    }
}

TEST(FGDModel, PublishedDefaultsAndParameterChecks) {
    talmo::FGDParams p;
    EXPECT_EQ(p.Lc, 128);
    EXPECT_EQ(p.N1c, 15);
    EXPECT_EQ(p.N2c, 25);
    EXPECT_EQ(p.Lcc, 64);
    EXPECT_EQ(p.N1cc, 25);
    EXPECT_EQ(p.N2cc, 40);
    EXPECT_TRUE(p.is_obj_without_holes);
    EXPECT_EQ(p.perform_morphing, 1);
    EXPECT_FLOAT_EQ(p.alpha1, 0.1f);
    EXPECT_FLOAT_EQ(p.alpha2, 0.005f);
    EXPECT_FLOAT_EQ(p.alpha3, 0.1f);
    EXPECT_FLOAT_EQ(p.delta, 2.0f);
    EXPECT_FLOAT_EQ(p.T, 0.9f);
    EXPECT_FLOAT_EQ(p.minArea, 15.0f);

    // A usable frame, so that a throw below comes from the parameters.
    const cv::Mat frame(8, 8, CV_8UC3, cv::Scalar::all(100));
    // Each entry spoils one field and leaves the others at their defaults, on which some cases
    // lean: N1c = 30 is larger than the default N2c of 25.
    const std::function<void(talmo::FGDParams &)> broken[] = {
        [](talmo::FGDParams &q) { q.Lc = 100; },    [](talmo::FGDParams &q) { q.Lcc = 512; },
        [](talmo::FGDParams &q) { q.N1c = 30; },    [](talmo::FGDParams &q) { q.N2cc = 0; },
        [](talmo::FGDParams &q) { q.alpha2 = 0; },  [](talmo::FGDParams &q) { q.alpha1 = 1.5f; },
        [](talmo::FGDParams &q) { q.T = 0; },       [](talmo::FGDParams &q) { q.delta = -1; },
        [](talmo::FGDParams &q) { q.perform_morphing = -1; },
    };
    for (const auto &b : broken) {
        // Fresh defaults for each case; carried over, the first bad value would go on causing the
        // throw and hide the later checks.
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
    // Nine pixels, under the default minimum area of 15.
    speck(cv::Rect(10, 10, 3, 3)).setTo(scene::kSquareColour);
    ring(cv::Rect(20, 20, 24, 24)).setTo(scene::kSquareColour);
    // Puts the original texture back in the middle, leaving a ring 4 pixels thick whose hole
    // matches the background exactly.
    bg(cv::Rect(24, 24, 16, 16)).copyTo(ring(cv::Rect(24, 24, 16, 16)));
    talmo::FGDParams bare;
    bare.perform_morphing = 0;
    bare.is_obj_without_holes = false;
    bare.minArea = 0;
    talmo::FGDModel raw(bg, bare), cleaned(bg);
    raw.update(speck);
    cleaned.update(speck);
    EXPECT_EQ(cv::countNonZero(raw.foreground()), 9);
    EXPECT_EQ(cv::countNonZero(cleaned.foreground()), 0);
    // New models, because the speck update has already changed the state of the first pair.
    talmo::FGDModel raw_ring(bg, bare), cleaned_ring(bg);
    raw_ring.update(ring);
    cleaned_ring.update(ring);
    // 576 - 256 = 320 pixels, the ring alone.
    EXPECT_EQ(cv::countNonZero(raw_ring.foreground()), 24 * 24 - 16 * 16);
    EXPECT_EQ(cv::countNonZero(cleaned_ring.foreground()), 24 * 24);  // the hole filled
}
