// The FGD model's rules, one at a time, on fixtures small enough to follow by hand:
// the table steps and the region filter on hand-made tables and masks, the rest on
// the model itself with frames of a few pixels.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include <opencv2/core.hpp>

#include "background/fgd_model.h"

namespace fgd = talmo::fgd;

namespace {

// A table of K-byte features, filled from rows of (w, wb, bytes).
template <int K> struct TestTable {
    struct Row {
        float w, wb;
        std::array<uint8_t, K> v;
    };
    int n2;
    std::vector<float> w, wb;
    std::vector<uint8_t> v;
    uint16_t count = 0;
    TestTable(int entries, std::vector<Row> rows)
        : n2(entries), w(entries), wb(entries), v(size_t(entries) * K + fgd::kMatchReadsPast) {
        for (const Row &r : rows) {
            w[count] = r.w;
            wb[count] = r.wb;
            for (int m = 0; m < K; ++m) v[m * n2 + count] = r.v[m];
            ++count;
        }
    }
    fgd::Table<K> ref() { return {w.data(), wb.data(), v.data(), &count, n2}; }
    std::array<uint8_t, K> vec(int k) const {
        std::array<uint8_t, K> out;
        for (int m = 0; m < K; ++m) out[m] = v[m * n2 + k];
        return out;
    }
};
using Colours = TestTable<3>;
using Col = std::array<uint8_t, 3>;

const float kA3 = 0.1f, kKeep3 = 0.9f;  // fl(1 - 0.1f) = 0.899999976f
// A colour table of 4 entries, 3 leading, tolerance 4, at the fast rate.
const fgd::TableStep kFast{kA3, 3, 4, 4, 0.9f, true};

cv::Mat solid(int w, int h, cv::Scalar colour) { return cv::Mat(h, w, CV_8UC3, colour); }

}  // namespace

// ---------------------------------------------------------------- change threshold

TEST(FGDRules, ThresholdFromTheDifferenceHistogram) {
    struct Case {
        std::vector<std::pair<int, uint32_t>> bins;  // (difference, pixels)
        int tau;
    } cases[] = {
        {{{0, 70}, {10, 20}, {40, 10}}, 14},  // the largest tail spread, sqrt(200), not its position
        {{{0, 50}, {200, 50}}, 100},          // the whole histogram's spread
        {{{0, 80}, {10, 10}, {11, 10}}, 10},  // spread under 10: the floor
        {{{0, 1000}}, 10},                    // no difference at all: every tail above is empty
        {{{255, 7}}, 10},                     // one value: no spread
        {{{0, 1}, {255, 1}}, 127},            // sqrt(127.5^2) truncated
    };
    for (const Case &c : cases) {
        uint32_t h[256] = {};
        for (auto [d, n] : c.bins) h[d] = n;
        EXPECT_EQ(fgd::ChangeThreshold(h), c.tau) << c.bins.size() << " bins, first " << c.bins[0].first;
    }
}

// The worked example on the model: per channel, strictly above the threshold.
TEST(FGDRules, ChangedMeansStrictlyAboveTheThreshold) {
    cv::Mat first = solid(10, 10, cv::Scalar(0, 0, 0)), second = first.clone();
    // Channel 0: 70 pixels unchanged, 20 by 10, 10 by 40 (threshold 14).  Channel 1:
    // 80 unchanged, 10 by 10, 10 by 11 (threshold 10, the floor).  Channel 2 unchanged.
    for (int k = 0; k < 100; ++k) {
        uint8_t *px = second.ptr<uint8_t>(k / 10) + 3 * (k % 10);
        px[0] = k < 20 ? 10 : k < 30 ? 40 : 0;
        px[1] = k >= 50 && k < 60 ? 10 : k >= 60 && k < 70 ? 11 : 0;
    }
    talmo::FGDModel model(first);
    model.update(second);
    EXPECT_EQ(model.last_thresholds()[0], 14);
    EXPECT_EQ(model.last_thresholds()[1], 10);
    EXPECT_EQ(model.last_thresholds()[2], 10);
    for (int k = 0; k < 100; ++k) {
        const bool changed = (k >= 20 && k < 30) || (k >= 60 && k < 70);
        EXPECT_EQ(model.motion_mask().at<uint8_t>(k / 10, k % 10), changed ? 255 : 0) << "pixel " << k;
        EXPECT_EQ(model.difference_mask().at<uint8_t>(k / 10, k % 10), changed ? 255 : 0) << "pixel " << k;
    }
}

// ---------------------------------------------------------------- decision

TEST(FGDRules, DecisionSumsEveryMatchingLeadingEntry) {
    const Col u{11, 10, 10};
    struct Case {
        const char *what;
        std::vector<Colours::Row> rows;
        int n1;
        float prior;
        bool foreground;
    } cases[] = {
        // Both entries match: 2 * (0.4 + 0.1) * 0.9 = 0.9 > 0.8: background.
        {"two matches", {{0.5f, 0.4f, {10, 10, 10}}, {0.3f, 0.1f, {13, 12, 8}}}, 15, 0.9f, false},
        // The same with a prior of 0.7: 0.7 <= 0.8.
        {"lower prior", {{0.5f, 0.4f, {10, 10, 10}}, {0.3f, 0.1f, {13, 12, 8}}}, 15, 0.7f, true},
        // Only the first matches (the second is 5 off in one component): 0.72 > 0.5.
        {"one off by 5", {{0.5f, 0.4f, {10, 10, 10}}, {0.3f, 0.1f, {16, 10, 10}}}, 15, 0.9f, false},
        // The matching entry lies beyond the leading entries.
        {"beyond n1", {{0.5f, 0.0f, {90, 90, 90}}, {0.3f, 0.3f, {11, 10, 10}}}, 1, 0.9f, true},
        // An entry of weight alpha2 or less ends the walk: a fresh entry does not count.
        {"at the cut-off", {{0.005f, 0.005f, {11, 10, 10}}}, 15, 1.0f, true},
        {"just above it", {{0.0051f, 0.005f, {11, 10, 10}}}, 15, 1.0f, false},
        {"nothing matches", {{0.5f, 0.5f, {50, 50, 50}}}, 15, 1.0f, true},
        {"empty table", {}, 15, 1.0f, true},
    };
    for (Case &c : cases) {
        Colours t(25, c.rows);
        EXPECT_EQ(fgd::Foreground<3>(t.ref(), c.n1, u.data(), 4, 0.005f, c.prior), c.foreground) << c.what;
    }
}

// ---------------------------------------------------------------- learning a table

TEST(FGDRules, LearnDecaysEveryEntryAndReinforcesTheClosestMatch) {
    Colours t(4, {{0.5f, 0.4f, {9, 10, 10}}, {0.3f, 0.1f, {15, 14, 13}}, {0.1f, 0.05f, {13, 12, 16}}});
    float prior = 0.5f;
    uint8_t trained = 0;
    // Distances 7, 6 and 5, but entry 2 is 5 off in one component: no match.  Entry 1
    // is the closest of the two matches.
    const Col u{13, 12, 11};
    fgd::Learn<3>(t.ref(), u.data(), true, prior, trained, kFast);
    EXPECT_EQ(prior, 0.5f * kKeep3 + kA3);
    EXPECT_EQ(t.count, 3);
    EXPECT_EQ(t.w[0], 0.5f * kKeep3);
    EXPECT_EQ(t.wb[0], 0.4f * kKeep3);
    EXPECT_EQ(t.w[1], 0.3f * kKeep3 + kA3);
    EXPECT_EQ(t.wb[1], 0.1f * kKeep3 + kA3);  // background: wb gains too
    EXPECT_EQ(t.w[2], 0.1f * kKeep3);
    EXPECT_EQ(t.wb[2], 0.05f * kKeep3);
    EXPECT_EQ(t.vec(1), (Col{15, 14, 13}));  // the stored bytes are kept, not averaged

    // Under foreground only w gains, and the prior only decays.
    Colours f(4, {{0.5f, 0.4f, {10, 10, 10}}});
    prior = 0.5f;
    fgd::Learn<3>(f.ref(), u.data(), false, prior, trained, kFast);
    EXPECT_EQ(prior, 0.5f * kKeep3);
    EXPECT_EQ(f.w[0], 0.5f * kKeep3 + kA3);
    EXPECT_EQ(f.wb[0], 0.4f * kKeep3);
}

TEST(FGDRules, EqualDistancesGoToTheLowerIndex) {
    Colours t(4, {{0.5f, 0.0f, {10, 10, 10}}, {0.3f, 0.0f, {12, 10, 10}}, {0.2f, 0.0f, {11, 11, 10}}});
    float prior = 0;
    uint8_t trained = 0;
    const Col u{11, 10, 10};  // distance 1 to each entry
    fgd::Learn<3>(t.ref(), u.data(), false, prior, trained, kFast);
    EXPECT_EQ(t.w[0], 0.5f * kKeep3 + kA3);
    EXPECT_EQ(t.w[1], 0.3f * kKeep3);
    EXPECT_EQ(t.w[2], 0.2f * kKeep3);
}

TEST(FGDRules, ReinforcedEntryMovesInFrontOfTheFirstThatIsNotHeavier) {
    // After decay: 0.45, 0.18, 0.135; entry 2 gains 0.1 -> 0.235: it passes entry 1 only.
    Colours t(4, {{0.5f, 0.0f, {10, 10, 10}}, {0.2f, 0.0f, {50, 50, 50}}, {0.15f, 0.0f, {90, 90, 90}}});
    float prior = 0;
    uint8_t trained = 0;
    const Col u{90, 90, 90};
    fgd::Learn<3>(t.ref(), u.data(), false, prior, trained, kFast);
    EXPECT_EQ(t.vec(0), (Col{10, 10, 10}));
    EXPECT_EQ(t.vec(1), (Col{90, 90, 90}));
    EXPECT_EQ(t.w[1], 0.15f * kKeep3 + kA3);
    EXPECT_EQ(t.vec(2), (Col{50, 50, 50}));
    EXPECT_EQ(t.w[2], 0.2f * kKeep3);
}

TEST(FGDRules, UnmatchedFeatureIsInsertedAfterTheHeavierEntries) {
    const Col u{200, 0, 0};
    float prior = 0;
    uint8_t trained = 0;
    {
        // Room left: after decay 0.45, 0.27, 0.045; the new entry (w = wb = 0.1, though
        // the pixel is foreground) goes before the lighter one.
        Colours t(4, {{0.5f, 0.2f, {10, 10, 10}}, {0.3f, 0.0f, {50, 50, 50}}, {0.05f, 0.05f, {90, 90, 90}}});
        fgd::Learn<3>(t.ref(), u.data(), false, prior, trained, kFast);
        EXPECT_EQ(t.count, 4);
        EXPECT_EQ(t.vec(2), u);
        EXPECT_EQ(t.w[2], kA3);
        EXPECT_EQ(t.wb[2], kA3);
        EXPECT_EQ(t.vec(3), (Col{90, 90, 90}));
        EXPECT_EQ(t.w[3], 0.05f * kKeep3);
    }
    {
        // Full: the last entry is lost and the new one takes the last place.
        Colours t(4, {{0.5f, 0.0f, {10, 10, 10}},
                      {0.3f, 0.0f, {50, 50, 50}},
                      {0.2f, 0.0f, {90, 90, 90}},
                      {0.15f, 0.0f, {130, 130, 130}}});
        fgd::Learn<3>(t.ref(), u.data(), false, prior, trained, kFast);
        EXPECT_EQ(t.count, 4);
        EXPECT_EQ(t.vec(2), (Col{90, 90, 90}));
        EXPECT_EQ(t.vec(3), u);
        EXPECT_EQ(t.w[3], kA3);
    }
    {
        // Equal weight: in front of the equal entry (0.11111112f decays to exactly 0.1f).
        Colours t(4, {{0.5f, 0.0f, {10, 10, 10}}, {0.11111112f, 0.0f, {50, 50, 50}}});
        ASSERT_EQ(0.11111112f * kKeep3, kA3);
        fgd::Learn<3>(t.ref(), u.data(), false, prior, trained, kFast);
        EXPECT_EQ(t.vec(1), u);
        EXPECT_EQ(t.vec(2), (Col{50, 50, 50}));
    }
    {
        // An empty table.
        Colours t(4, {});
        fgd::Learn<3>(t.ref(), u.data(), true, prior, trained, kFast);
        EXPECT_EQ(t.count, 1);
        EXPECT_EQ(t.vec(0), u);
        EXPECT_EQ(t.w[0], kA3);
    }
}

TEST(FGDRules, EntriesUnderTheFloorAreClearedNotMatched) {
    // 1.05e-10 decays under 1e-10: cleared, so the feature it held is inserted afresh.
    Colours t(4, {{0.5f, 0.0f, {10, 10, 10}}, {1.05e-10f, 1.0e-10f, {90, 90, 90}}});
    float prior = 0;
    uint8_t trained = 0;
    const Col u{90, 90, 90};
    fgd::Learn<3>(t.ref(), u.data(), false, prior, trained, kFast);
    EXPECT_EQ(t.count, 2);
    EXPECT_EQ(t.w[1], kA3);
    EXPECT_EQ(t.wb[1], kA3);
    EXPECT_EQ(t.w[2], 0.0f);
}

TEST(FGDRules, TrainedOnceTheLeadingWeightsExceedT) {
    const Col u{10, 10, 10};
    struct Case {
        std::vector<Colours::Row> rows;
        bool trained;
    } cases[] = {
        // 0.81 + 0.1 = 0.91 > 0.9 (the leading entries: 3 of 4).
        {{{0.9f, 0.0f, {10, 10, 10}}}, true},
        // 0.72 + 0.1: not yet.
        {{{0.8f, 0.0f, {10, 10, 10}}}, false},
        // 0.55 + 0.18 + 0.135 = 0.865 among the leading three; the fourth would make 1.0.
        {{{0.5f, 0.0f, {10, 10, 10}}, {0.2f, 0.0f, {50, 50, 50}}, {0.15f, 0.0f, {90, 90, 90}},
          {0.15f, 0.0f, {130, 130, 130}}},
         false},
    };
    for (Case &c : cases) {
        Colours t(4, c.rows);
        float prior = 0.5f;  // under background: no once-off change
        uint8_t trained = 0;
        fgd::Learn<3>(t.ref(), u.data(), true, prior, trained, kFast);
        EXPECT_EQ(trained, c.trained ? 1 : 0) << c.rows.size() << " rows";
    }
}

TEST(FGDRules, OnceOffChangeTurnsForegroundIntoBackground) {
    const Col u{10, 10, 10};
    for (bool colour : {true, false}) {
        Colours t(4, {{0.95f, 0.0f, {10, 10, 10}}});
        float prior = 0.1f;
        uint8_t trained = 0;
        fgd::TableStep step = kFast;
        step.flip_prior = colour;
        fgd::Learn<3>(t.ref(), u.data(), false, prior, trained, step);
        // w = 0.955, prior 0.09: S - prior * Sb = 0.955 > 0.9, wb = 0.955 / 0.91.
        EXPECT_EQ(t.w[0], 0.955f);
        EXPECT_EQ(t.wb[0], 1.0494505f);
        EXPECT_EQ(trained, 1);
        // Only the colour table's prior is turned over.
        EXPECT_EQ(prior, colour ? 0.91f : 0.089999996f);
    }
}

// Sound behaviour: a prior of exactly 1 would divide by zero.  No change is made.
TEST(FGDRules, OnceOffChangeWithAPriorOfOneChangesNothing) {
    Colours t(4, {{1.5f, 0.0f, {10, 10, 10}}});
    float prior = 1.0f;  // 1 * 0.9f + 0.1f rounds back to 1
    uint8_t trained = 0;
    const Col u{200, 200, 200};
    fgd::Learn<3>(t.ref(), u.data(), true, prior, trained, kFast);
    // S = 1.35 + 0.1, Sb = 0.1: S - Sb > 0.9, yet nothing is divided by 1 - 1.
    EXPECT_EQ(prior, 1.0f);
    EXPECT_EQ(t.wb[0], 0.0f);
    EXPECT_EQ(t.wb[1], kA3);
    EXPECT_TRUE(std::isfinite(t.wb[0]) && std::isfinite(t.wb[1]));
}

// ---------------------------------------------------------------- reference background

TEST(FGDRules, BlendRoundsInFloatWithTiesToEven) {
    const int vectors[][3] = {{0, 5, 0},   {0, 25, 2},   {5, 0, 4},     {15, 0, 14},  {5, 10, 6},
                              {1, 56, 6},  {13, 28, 14}, {100, 105, 100}, {0, 255, 26}, {255, 255, 255}};
    for (const auto &v : vectors)
        EXPECT_EQ(fgd::Blend(uint8_t(v[0]), uint8_t(v[1]), 0.1f), v[2]) << v[0] << ", " << v[1];
}

// One frame of a 20x20 scene through each class of pixel (the tables are untrained):
//   a 6x6 block that appears: moving, foreground, the background keeps its old value;
//   a lone pixel that changes: moving, but the smoothing removes it: background, copied;
//   pixels that change a little (13 -> 28 is under the threshold): blended.
// The next frame, the block stays: stationary but unlike the background, and with an
// untrained colour table background; the background takes its value.
TEST(FGDRules, BackgroundUpdateForEachClassOfPixel) {
    const cv::Mat first = solid(20, 20, cv::Scalar(13, 13, 13));
    cv::Mat second = first.clone();
    second(cv::Rect(6, 6, 6, 6)).setTo(cv::Scalar(200, 200, 200));
    second.at<cv::Vec3b>(2, 16) = cv::Vec3b(250, 250, 250);
    second.at<cv::Vec3b>(17, 3) = cv::Vec3b(28, 28, 28);
    talmo::FGDModel model(first);
    model.update(second);
    const cv::Mat &F = model.foreground(), &B = model.background();
    EXPECT_EQ(F.at<uint8_t>(8, 8), 255);
    EXPECT_EQ(B.at<cv::Vec3b>(8, 8), cv::Vec3b(13, 13, 13));  // foreground: unchanged
    EXPECT_EQ(model.motion_mask().at<uint8_t>(2, 16), 255);
    EXPECT_EQ(F.at<uint8_t>(2, 16), 0);
    EXPECT_EQ(B.at<cv::Vec3b>(2, 16), cv::Vec3b(250, 250, 250));  // moving background: copied
    EXPECT_EQ(model.motion_mask().at<uint8_t>(17, 3), 0);
    EXPECT_EQ(model.difference_mask().at<uint8_t>(17, 3), 0);
    EXPECT_EQ(B.at<cv::Vec3b>(17, 3), cv::Vec3b(14, 14, 14));  // unchanged background: blended
    EXPECT_EQ(cv::countNonZero(F), 36);

    model.update(second);
    EXPECT_EQ(model.motion_mask().at<uint8_t>(8, 8), 0);
    EXPECT_EQ(model.difference_mask().at<uint8_t>(8, 8), 255);
    EXPECT_FALSE(model.pixel(8, 8).trainedC);
    EXPECT_EQ(cv::countNonZero(F), 0);                              // untrained: background
    EXPECT_EQ(B.at<cv::Vec3b>(8, 8), cv::Vec3b(200, 200, 200));   // and the background takes it
}

// A moving pixel whose co-occurrence table is untrained is foreground, however often
// its change has been seen: here a block that blinks on and off for 21 frames.
TEST(FGDRules, UntrainedMovingPixelIsForeground) {
    const cv::Mat off = solid(20, 20, cv::Scalar(13, 13, 13));
    cv::Mat on = off.clone();
    on(cv::Rect(6, 6, 6, 6)).setTo(cv::Scalar(200, 200, 200));
    talmo::FGDModel model(off);
    for (int t = 1; t <= 21; ++t) {
        model.update(t % 2 ? on : off);
        ASSERT_FALSE(model.pixel(8, 8).trainedCC) << t;
        EXPECT_EQ(model.motion_mask().at<uint8_t>(8, 8), 255) << t;
        EXPECT_EQ(cv::countNonZero(model.foreground()), 36) << t;
    }
}

// The rate is alpha3 until the table's training sum exceeds T, at the 22nd update
// of a feature seen every time, and alpha2 from the next update on.  A table that is
// not updated does not decay: the colour table of a moving pixel.
TEST(FGDRules, RateSwitchesWhenTrainedAndOnlyTheUpdatedTableDecays) {
    const cv::Mat grey = solid(8, 8, cv::Scalar(90, 90, 90));
    talmo::FGDModel model(grey);
    float w = 0;
    for (int t = 1; t <= 22; ++t) {
        model.update(grey);
        w = w * kKeep3 + kA3;
        const auto px = model.pixel(4, 4);
        ASSERT_EQ(px.C.w[0], w) << t;
        ASSERT_EQ(px.CC.w[0], w) << t;  // untrained: learns where nothing moves too
        EXPECT_EQ(px.trainedC, t == 22) << t;
        EXPECT_EQ(px.trainedCC, t == 22) << t;
    }
    EXPECT_EQ(w, 0.90152293f);
    model.update(grey);
    auto px = model.pixel(4, 4);
    EXPECT_EQ(px.C.w[0], 0.9020153f);  // w * 0.995f + 0.005f
    // A trained co-occurrence table is updated only where the pixel moves.
    EXPECT_EQ(px.CC.w[0], 0.90152293f);
    EXPECT_EQ(*px.C.count, 1);

    // The whole frame changes: more than half changed, and every pixel moves.  The
    // colour tables are not updated and keep their weights; the co-occurrence tables
    // learn the change.
    const cv::Mat bright = solid(8, 8, cv::Scalar(200, 200, 200));
    model.update(bright);
    px = model.pixel(4, 4);
    EXPECT_EQ(px.C.w[0], 0.9020153f);
    EXPECT_EQ(*px.CC.count, 2);
    EXPECT_EQ(px.CC.w[0], 0.90152293f * 0.995f);
}

// More than half the pixels changed (raw classification): every table counts as trained.
TEST(FGDRules, GlobalChangeTrainsEveryTable) {
    for (int changed_rows : {5, 6}) {  // 50 of 100 pixels: not more than half; 60: more
        const cv::Mat first = solid(10, 10, cv::Scalar(20, 20, 20));
        cv::Mat second = first.clone();
        second(cv::Rect(0, 0, 10, changed_rows)).setTo(cv::Scalar(220, 220, 220));
        talmo::FGDModel model(first);
        model.update(second);
        const bool global = changed_rows == 6;
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x) {
                ASSERT_EQ(model.pixel(x, y).trainedC, global) << changed_rows << " rows, " << x << "," << y;
                ASSERT_EQ(model.pixel(x, y).trainedCC, global) << changed_rows << " rows, " << x << "," << y;
            }
    }
}

// ---------------------------------------------------------------- region filter

namespace {

cv::Mat draw(int w, int h, const std::vector<cv::Rect> &on, const std::vector<cv::Rect> &off = {}) {
    cv::Mat m = cv::Mat::zeros(h, w, CV_8UC1);
    for (const cv::Rect &r : on) m(r).setTo(255);
    for (const cv::Rect &r : off) m(r).setTo(0);
    return m;
}

}  // namespace

TEST(FGDRules, RegionFilterKeepsBoxesOfAtLeastMinArea) {
    struct Case {
        const char *what;
        cv::Mat mask;
        int kept;
        int pixels;
    };
    cv::Mat diagonal = cv::Mat::zeros(12, 12, CV_8UC1);
    for (int k = 0; k < 5; ++k) diagonal.at<uint8_t>(3 + k, 3 + k) = 255;
    Case cases[] = {
        {"1x14 bar", draw(20, 12, {{3, 5, 14, 1}}), 0, 0},
        {"2x7 block", draw(20, 12, {{3, 3, 7, 2}}), 0, 0},
        {"3x5 block", draw(20, 12, {{3, 3, 5, 3}}), 1, 15},
        {"1x15 bar", draw(20, 12, {{3, 5, 15, 1}}), 1, 15},
        {"diagonal of 5 (box 5x5)", diagonal, 1, 5},
        {"on the frame: cleared first", draw(20, 12, {{0, 0, 20, 2}}), 1, 18},
        {"two regions, one small", draw(20, 12, {{2, 2, 4, 4}, {12, 8, 2, 2}}), 1, 16},
    };
    fgd::RegionScratch scratch;
    for (Case &c : cases) {
        scratch.resize(c.mask.rows * c.mask.cols);
        EXPECT_EQ(fgd::FilterRegions(c.mask, 15.0f, true, scratch), c.kept) << c.what;
        EXPECT_EQ(cv::countNonZero(c.mask), c.pixels) << c.what;
    }
}

TEST(FGDRules, RegionFilterFillsHolesWithNestingByParity) {
    fgd::RegionScratch scratch;
    scratch.resize(40 * 40);
    // A ring around a hole that holds a small speck: filled, speck and all.
    cv::Mat ring = draw(40, 40, {{5, 5, 20, 20}, {14, 14, 1, 1}}, {{8, 8, 14, 14}});
    ring.at<uint8_t>(14, 14) = 255;
    EXPECT_EQ(fgd::FilterRegions(ring, 15.0f, true, scratch), 1);
    EXPECT_EQ(cv::countNonZero(ring), 400);
    // A ring whose hole holds a kept 6x6 block: the block keeps only its outline.
    cv::Mat nested = draw(40, 40, {{5, 5, 20, 20}, {12, 12, 6, 6}}, {{8, 8, 14, 14}});
    nested(cv::Rect(12, 12, 6, 6)).setTo(255);
    EXPECT_EQ(fgd::FilterRegions(nested, 15.0f, true, scratch), 2);
    EXPECT_EQ(cv::countNonZero(nested), 400 - 4 * 4);
    EXPECT_EQ(nested.at<uint8_t>(14, 14), 0);
    EXPECT_EQ(nested.at<uint8_t>(12, 14), 255);
    EXPECT_EQ(nested.at<uint8_t>(10, 10), 255);
    // An 8-connected ring (corners touching diagonally) is one region, and the cell it
    // encloses is filled: pixels reach the outside by 4-neighbour steps only.
    cv::Mat diamond = cv::Mat::zeros(12, 12, CV_8UC1);
    for (auto [x, y] : {std::pair{5, 3}, {6, 4}, {7, 5}, {6, 6}, {5, 7}, {4, 6}, {3, 5}, {4, 4}})
        diamond.at<uint8_t>(y, x) = 255;
    EXPECT_EQ(fgd::FilterRegions(diamond, 15.0f, true, scratch), 1);
    EXPECT_EQ(cv::countNonZero(diamond), 8 + 5);
}

// Tables past sixteen entries, and tolerances whose sums do not fit in a byte, take
// the same rules: a match at index 18 of 20, found and moved up past lighter entries.
TEST(FGDRules, LongTablesAndWideTolerances) {
    for (int delta : {4, 100}) {
        std::vector<Colours::Row> rows;
        for (int k = 0; k < 20; ++k) {
            const uint8_t c = uint8_t(k < 18 ? 250 - 12 * k : 40 + 120 * (k - 18));  // 18: (40, 40, 40)
            rows.push_back({0.04f - 0.001f * k, 0.0f, {c, c, c}});
        }
        Colours t(25, rows);
        fgd::TableStep step = kFast;
        step.n1 = 15;
        step.n2 = 25;
        step.delta = delta;
        float prior = 0;
        uint8_t trained = 0;
        const Col u{42, 41, 40};
        fgd::Learn<3>(t.ref(), u.data(), false, prior, trained, step);
        EXPECT_EQ(t.count, 20) << delta;
        // With delta 100 entries 10 to 17 match too, farther off.  The closest,
        // 0.022 * 0.9 + 0.1 = 0.1198, is now heavier than every other entry.
        EXPECT_EQ(t.vec(0), (Col{40, 40, 40})) << delta;
        EXPECT_EQ(t.w[0], 0.022f * kKeep3 + kA3) << delta;
        EXPECT_EQ(t.vec(1), (Col{250, 250, 250})) << delta;
        EXPECT_EQ(t.w[19], (0.04f - 0.001f * 19) * kKeep3) << delta;
    }
}
