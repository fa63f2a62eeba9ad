// The state behind the user-level video, detection, tracking and foreground
// functions, on its own (no interpreter): the frame reader's threads and
// hand-over, the writer's refusals, the cascade cache's bound and order.
#include <atomic>
#include <cstdio>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "video/video_io.hpp"
#include "vision/vision_state.hpp"

using namespace talmo;

namespace {

std::string Scratch(const std::string &name) {
    return std::string(TALMO_BINARY_DIR) + "/tests/user_state_" + name;
}

// Frame k: a gradient with a square that moves, easy to tell apart.
cv::Mat TestFrame(int k) {
    cv::Mat f(48, 64, CV_8UC3);
    for (int r = 0; r < f.rows; ++r)
        for (int c = 0; c < f.cols; ++c) f.at<cv::Vec3b>(r, c) = cv::Vec3b(uchar(4 * c), uchar(5 * r), uchar(7 * k));
    cv::rectangle(f, cv::Rect(2 * k % 50, 10, 12, 12), cv::Scalar(255, 255, 255), cv::FILLED);
    return f;
}

bool Same(const cv::Mat &a, const cv::Mat &b) { return a.size() == b.size() && cv::norm(a, b, cv::NORM_INF) == 0; }

// A lossless clip of n frames.
std::string Clip(int n) {
    std::string path = Scratch("clip.avi");
    FrameWriter w(path, "FFV1", 25);
    for (int k = 0; k < n; ++k) w.write(TestFrame(k));
    w.close();
    return path;
}

// A converter that counts what it made and what the reader dropped: a value
// deleted before the test took it.
std::atomic<int> made{0}, dropped{0};
struct CountedFrame final : ConvertedFrame {
    cv::Mat frame;
    bool taken = false;
    ~CountedFrame() override {
        if (!taken) ++dropped;
    }
};
std::unique_ptr<ConvertedFrame> Make(const cv::Mat &bgr) {
    ++made;
    auto value = std::make_unique<CountedFrame>();
    value->frame = bgr.clone();
    return value;
}
// The next value, taken by the test.
cv::Mat Take(FrameReader &r) {
    std::unique_ptr<ConvertedFrame> value = r.next_converted();
    auto &counted = dynamic_cast<CountedFrame &>(*value);
    counted.taken = true;
    return counted.frame;
}

}  // namespace

TEST(FrameReader, ReadsSeeksAndEnds) {
    const int n = 20;
    std::string path = Clip(n);
    FrameReader r(path);
    EXPECT_EQ(r.facts().frames, n);
    EXPECT_EQ(r.facts().width, 64);
    EXPECT_EQ(r.facts().height, 48);
    EXPECT_DOUBLE_EQ(r.facts().frame_rate, 25);
    for (int k = 0; k < n; ++k) {
        ASSERT_TRUE(r.has_frame());
        EXPECT_TRUE(Same(r.next(), TestFrame(k))) << k;
    }
    EXPECT_FALSE(r.has_frame());
    EXPECT_THROW(r.next(), std::runtime_error);
    // After the end, and backwards: frame k, then k + 1.
    for (int k : {3, 0, 19, 7}) {
        r.seek(k);
        EXPECT_EQ(r.position(), k);
        EXPECT_TRUE(Same(r.next(), TestFrame(k))) << k;
        if (k + 1 < n) {
            EXPECT_TRUE(Same(r.next(), TestFrame(k + 1))) << k;
        }
    }
    r.close();
    r.close();
    EXPECT_TRUE(r.closed());
    EXPECT_FALSE(r.has_frame());
    EXPECT_THROW(r.next(), std::runtime_error);
    EXPECT_THROW(r.seek(1), std::runtime_error);
    std::remove(path.c_str());
}

TEST(FrameReader, ConvertedValuesInOrderNoneLost) {
    const int n = 30;
    std::string path = Clip(n);
    made = dropped = 0;
    int taken = 0;
    {
        FrameReader r(path, Make);
        for (int k = 0; k < 10; ++k) {
            cv::Mat v = Take(r);
            ++taken;
            EXPECT_TRUE(Same(v, TestFrame(k))) << k;
        }
        // What was read ahead is dropped at a seek and at the close (has_frame
        // waits for the next frame's value: one at least is pending).
        ASSERT_TRUE(r.has_frame());
        r.seek(25);
        for (int k = 25; k < n; ++k) {
            cv::Mat v = Take(r);
            ++taken;
            EXPECT_TRUE(Same(v, TestFrame(k))) << k;
        }
        EXPECT_FALSE(r.has_frame());
        r.seek(2);
        cv::Mat v = Take(r);
        ++taken;
        EXPECT_TRUE(Same(v, TestFrame(2)));
        ASSERT_TRUE(r.has_frame());
    }   // closed with frames read ahead
    EXPECT_EQ(made.load(), taken + dropped.load());
    EXPECT_GE(dropped.load(), 2);
    std::remove(path.c_str());
}

TEST(FrameReader, RefusesWhatItCannotOpen) {
    EXPECT_THROW(FrameReader(Scratch("missing.avi")), std::runtime_error);
    std::string text = Scratch("text.avi");
    FILE *f = std::fopen(text.c_str(), "w");
    std::fputs("not a video", f);
    std::fclose(f);
    EXPECT_THROW(FrameReader{text}, std::runtime_error);
    std::remove(text.c_str());
}

TEST(FrameWriter, FixedSizeAndKind) {
    std::string path = Scratch("sizes.avi");
    {
        FrameWriter w(path, "ffv1", 10);
        w.write(TestFrame(0));
        EXPECT_THROW(w.write(cv::Mat(24, 32, CV_8UC3, cv::Scalar::all(9))), std::runtime_error);
        EXPECT_THROW(w.write(cv::Mat(48, 64, CV_16UC3, cv::Scalar::all(9))), std::runtime_error);
        cv::Mat grey;
        cv::cvtColor(TestFrame(1), grey, cv::COLOR_BGR2GRAY);
        w.write(grey);   // widened into the colour file
        EXPECT_EQ(w.frames(), 2);
    }   // closed by the destructor
    FrameReader r(path);
    EXPECT_EQ(r.facts().frames, 2);
    EXPECT_TRUE(Same(r.next(), TestFrame(0)));
    std::remove(path.c_str());

    FrameWriter g(Scratch("grey.avi"), "MJPG", 10);
    g.write(cv::Mat(48, 64, CV_8UC1, cv::Scalar::all(100)));
    EXPECT_THROW(g.write(TestFrame(0)), std::runtime_error);
    g.close();
    EXPECT_THROW(g.write(cv::Mat(48, 64, CV_8UC1, cv::Scalar::all(100))), std::runtime_error);
    std::remove(Scratch("grey.avi").c_str());

    EXPECT_THROW(FrameWriter(Scratch("x.avi"), "H264", 25), std::runtime_error);
    EXPECT_THROW(FrameWriter(Scratch("x.avi"), "XVID", 0), std::runtime_error);
    EXPECT_THROW(FrameWriter(Scratch("no/such/x.avi"), "XVID", 25), std::runtime_error);
}

TEST(Cascades, NamesAndPaths) {
    // Bundled names are looked for in <root>/etc: here the system's folder stands in.
    const std::string etc_root = std::string(TALMO_BINARY_DIR) + "/tests/user_state_root";
    ASSERT_EQ(std::system(("mkdir -p " + etc_root + "/etc && cp /usr/share/opencv4/haarcascades/haarcascade_eye.xml " +
                           etc_root + "/etc/").c_str()),
              0);
    const std::string eye = etc_root + "/etc/haarcascade_eye.xml";
    for (const char *name : {"eye", "haarcascade_eye", "eye.xml", "haarcascade_eye.xml"})
        EXPECT_EQ(CascadeFile(etc_root, name), eye) << name;
    EXPECT_EQ(CascadeFile(etc_root, eye), eye);   // a path of its own
    EXPECT_EQ(CascadeFile(etc_root, "/usr/share/opencv4/haarcascades/haarcascade_smile.xml"),
              "/usr/share/opencv4/haarcascades/haarcascade_smile.xml");
    EXPECT_EQ(CascadeFile(etc_root, "smile"), "");   // not bundled in this root
    EXPECT_EQ(CascadeFile(etc_root, "/no/such/cascade.xml"), "");
    EXPECT_EQ(CascadeFile(etc_root, ""), "");
}

TEST(Cascades, RootsThatHoldThem) {
    const std::string etc_root = std::string(TALMO_BINARY_DIR) + "/tests/user_state_root";
    const std::string bare = std::string(TALMO_BINARY_DIR) + "/tests";   // no etc/ of its own
    ASSERT_EQ(std::system(("mkdir -p " + etc_root + "/etc").c_str()), 0);
    EXPECT_EQ(CascadeFolder(etc_root), etc_root + "/etc");
    EXPECT_EQ(CascadeFolder(""), "/etc");
    EXPECT_EQ(FirstRootWithCascades({bare, etc_root}), etc_root);
    EXPECT_EQ(FirstRootWithCascades({etc_root, bare}), etc_root);
    EXPECT_EQ(FirstRootWithCascades({bare, bare + "/no_such_root"}), bare);   // none: the first
}

// The primitives' cache: one cascade, kept under the name it was asked by, and
// released before another is read, so that a failed load leaves none.
TEST(Cascades, RoomMadeFirstAFailedLoadLeavesNone) {
    const std::string eye = "/usr/share/opencv4/haarcascades/haarcascade_eye.xml";
    const std::string smile = "/usr/share/opencv4/haarcascades/haarcascade_smile.xml";
    CascadeCache one(1, true);
    auto kept = one.get("eye", eye);
    ASSERT_TRUE(kept);
    EXPECT_EQ(one.get("eye", smile), kept);   // the key decides, not the file
    EXPECT_EQ(one.get("eye", ""), kept);
    EXPECT_FALSE(one.get("missing", Scratch("missing.xml")));
    EXPECT_EQ(one.size(), 0u);
    auto again = one.get("eye", eye);
    ASSERT_TRUE(again);
    EXPECT_NE(again, kept);   // read again
    EXPECT_FALSE(one.get("none", ""));   // no file named: no cascade
    EXPECT_EQ(one.size(), 0u);

    // Without it, a failed load displaces nothing.
    CascadeCache two(2, false);
    auto a = two.get("a", eye);
    auto b = two.get("b", smile);
    EXPECT_FALSE(two.get("c", ""));
    EXPECT_EQ(two.size(), 2u);
    EXPECT_EQ(two.get("a", eye), a);
    EXPECT_EQ(two.get("b", smile), b);
}

TEST(Cascades, BoundedLeastRecentlyUsedFirstOut) {
    const std::string dir = "/usr/share/opencv4/haarcascades/haarcascade_";
    const std::vector<std::string> files = {dir + "eye.xml", dir + "smile.xml", dir + "frontalface_alt.xml",
                                            dir + "frontalface_alt2.xml", dir + "upperbody.xml",
                                            dir + "lowerbody.xml"};
    auto eye = CachedCascade(files[0]);
    EXPECT_EQ(CachedCascade(files[0]), eye);   // loaded once
    auto smile = CachedCascade(files[1]);
    CachedCascade(files[2]);
    CachedCascade(files[3]);
    EXPECT_EQ(CachedCascadeCount(), kCascadeCacheSize);
    EXPECT_EQ(CachedCascade(files[0]), eye);   // used last: stays when the next one comes
    CachedCascade(files[4]);                   // drops smile, the least recently used
    EXPECT_EQ(CachedCascadeCount(), kCascadeCacheSize);
    EXPECT_EQ(CachedCascade(files[0]), eye);
    EXPECT_NE(CachedCascade(files[1]), smile);   // loaded again
    EXPECT_EQ(CachedCascadeCount(), kCascadeCacheSize);
    // A file that is no cascade: an error, and nothing cached.
    std::string bad = Scratch("bad.xml");
    FILE *f = std::fopen(bad.c_str(), "w");
    std::fputs("<opencv_storage></opencv_storage>", f);
    std::fclose(f);
    EXPECT_THROW(CachedCascade(bad), std::runtime_error);
    EXPECT_EQ(CachedCascadeCount(), kCascadeCacheSize);
    std::remove(bad.c_str());
}

TEST(HistogramTracker, OwnStateEach) {
    cv::Mat a(120, 160, CV_8UC3, cv::Scalar(90, 90, 90));
    cv::rectangle(a, cv::Rect(20, 20, 20, 20), cv::Scalar(40, 30, 220), cv::FILLED);    // red
    cv::rectangle(a, cv::Rect(100, 60, 20, 20), cv::Scalar(210, 60, 30), cv::FILLED);   // blue
    HistogramTracker red(HistogramTracker::CAM_SHIFT, a, cv::Rect(22, 22, 16, 16));
    HistogramTracker blue(HistogramTracker::MEAN_SHIFT, a, cv::Rect(102, 62, 16, 16));
    cv::Mat b(120, 160, CV_8UC3, cv::Scalar(90, 90, 90));
    cv::rectangle(b, cv::Rect(26, 22, 20, 20), cv::Scalar(40, 30, 220), cv::FILLED);
    cv::rectangle(b, cv::Rect(96, 64, 20, 20), cv::Scalar(210, 60, 30), cv::FILLED);
    double angle = 0;
    cv::Rect r = red.track(b, &angle), l = blue.track(b, nullptr);
    EXPECT_NEAR(r.x + r.width / 2.0, 36, 3);
    EXPECT_NEAR(l.x + l.width / 2.0, 106, 3);
    EXPECT_EQ(l.size(), cv::Size(16, 16));   // mean shift keeps the size
    EXPECT_THROW(HistogramTracker(HistogramTracker::MEAN_SHIFT, a, cv::Rect(150, 0, 20, 20)), std::invalid_argument);
    EXPECT_THROW(HistogramTracker(HistogramTracker::MEAN_SHIFT, a, cv::Rect(0, 0, 0, 20)), std::invalid_argument);
}

TEST(ForegroundModel, FirstFrameEmptyThenSizeFixed) {
    for (auto method : {ForegroundModel::GMM, ForegroundModel::LI}) {
        ForegroundModel m(method, GaussianBGParams(), talmo::FGDParams());
        cv::Mat bg(60, 80, CV_8UC3, cv::Scalar(100, 120, 140));
        EXPECT_EQ(cv::countNonZero(m.apply(bg)), 0);
        cv::Mat f = bg.clone();
        cv::rectangle(f, cv::Rect(30, 20, 12, 12), cv::Scalar(250, 250, 20), cv::FILLED);
        EXPECT_GT(cv::countNonZero(m.apply(f)), 100);
        EXPECT_THROW(m.apply(cv::Mat(30, 80, CV_8UC3, cv::Scalar::all(0))), std::invalid_argument);
        EXPECT_EQ(m.frames(), 2);
    }
    // About 950 bytes a pixel with the published parameters: ~420 MB at 768x576, ~2 GB at 1080p.
    EXPECT_NEAR(ForegroundModel::LIBytes(cv::Size(768, 576), talmo::FGDParams()) / 1e6, 421, 5);
    EXPECT_NEAR(ForegroundModel::LIBytes(cv::Size(1920, 1080), talmo::FGDParams()) / 1e9, 1.98, 0.05);
}
