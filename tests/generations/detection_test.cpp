// detectobjects: Haar cascade detection with the cascade kept between calls.
// The cascade is process-wide, so each test sets the root and the name it needs.
#include "talmo_test.h"

#include <cmath>
#include <filesystem>
#include <fstream>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "vision_values.h"

using namespace talmo_test;
using host::Value;
namespace fs = std::filesystem;

namespace {

const char kFace[] = "haarcascade_frontalface_alt.xml";
const char kPhoto[] = "toolbox/demos/data/astronaut.jpg";

std::string cascade_source(const std::string &name = kFace) { return toolbox_root() + "/etc/" + name; }

void init(const std::string &root) {
    Outcome o = call("talmo_init", {Value::string(root)}, 0);
    ASSERT_TRUE(o.errors.empty()) << o.error_text();
}

cv::Mat photo() {
    static cv::Mat m = cv::imread(source_path(kPhoto), cv::IMREAD_COLOR);
    return m;
}
cv::Mat photo_grey() {
    cv::Mat g;
    cv::cvtColor(photo(), g, cv::COLOR_BGR2GRAY);
    return g;
}

Outcome detect(const cv::Mat &image, const std::string &name) {
    return call("detectobjects", {ToHost(image), Value::string(name)});
}

// The rectangles found, or a failure with the outcome's message.
std::vector<std::vector<double>> found(const Outcome &o) {
    EXPECT_EQ(o.ret, 0) << o.error_text();
    EXPECT_TRUE(o.errors.empty()) << o.error_text();
    if (o.results.size() != 1) {
        ADD_FAILURE() << "no result";
        return {};
    }
    const Value &r = o.results[0];
    EXPECT_EQ(r.type, host::Real) << r.describe();
    if (r.rows > 0) {
        EXPECT_EQ(r.cols, 4) << r.describe();
    }
    return vision::rows_of(r);
}

// The face of the portrait, as the cascade finds it at 1.1, 3 neighbours, 20 by 20.
const std::vector<double> kFaceBox = {128, 66, 98, 98};

// One rectangle of the list lies on the portrait's face (centre 177, 115; 98 by 98).
bool has_photo_face(const std::vector<std::vector<double>> &rects) {
    for (const auto &r : rects) {
        double cx = r[0] + r[2] / 2, cy = r[1] + r[3] / 2;
        if (std::abs(cx - 177) <= 6 && std::abs(cy - 115) <= 6 && r[2] >= 80 && r[2] <= 120 && r[2] == r[3]) return true;
    }
    return false;
}

std::string load_failure(const std::string &path) {
    return "detectobjects: Failed to load object haar cascade file " + path + ".\r\n";
}

// A toolbox root of its own under the scratch directory, with these cascades in etc/.
std::string make_root(const std::string &dir, const std::vector<std::string> &cascades) {
    std::string root = scratch(dir);
    fs::create_directories(root + "/etc");
    for (const auto &name : cascades) {
        fs::copy_file(cascade_source(), root + "/etc/" + name, fs::copy_options::overwrite_existing);
    }
    return root;
}

}  // namespace

TEST(Detection, FindsTheFaceInColourAndInGrey) {
    ASSERT_EQ(photo().size(), cv::Size(352, 320)) << source_path(kPhoto);
    init(toolbox_root());
    // The face alone: nothing else of the head and shoulders is taken for one.
    auto colour = found(detect(photo(), kFace));
    EXPECT_EQ(colour, (std::vector<std::vector<double>>{kFaceBox}));
    // The grey image made by OpenCV's own conversion gives the same rectangles.
    auto grey = found(detect(photo_grey(), kFace));
    EXPECT_EQ(grey, colour);
    // And four planes are taken as colour with an extra one.
    cv::Mat bgra;
    cv::cvtColor(photo(), bgra, cv::COLOR_BGR2BGRA);
    EXPECT_EQ(found(detect(bgra, kFace)), colour);
}

TEST(Detection, NothingFoundIsTheEmptyMatrix) {
    init(toolbox_root());
    cv::Mat plain(342, 548, CV_8UC3, cv::Scalar(90, 140, 200));
    cv::Mat gradient(200, 300, CV_8UC1);
    for (int r = 0; r < gradient.rows; ++r)
        for (int c = 0; c < gradient.cols; ++c) gradient.at<uchar>(r, c) = static_cast<uchar>((r + 2 * c) % 256);
    // The face shrunk below 20 by 20 pixels (to about 15) is not reported either.
    cv::Mat small;
    cv::resize(photo(), small, cv::Size(), 0.15, 0.15, cv::INTER_AREA);
    for (const cv::Mat &image : {plain, gradient, small}) {
        Outcome o = detect(image, kFace);
        ASSERT_EQ(o.results.size(), 1u) << o.error_text();
        EXPECT_EQ(o.results[0].type, host::Real);
        EXPECT_EQ(o.results[0].rows, 0) << o.results[0].describe();
        EXPECT_EQ(o.results[0].cols, 0) << o.results[0].describe();
        EXPECT_EQ(o.ret, 0);
    }
    // A later call with a face finds it.
    EXPECT_TRUE(has_photo_face(found(detect(photo(), kFace))));
}

TEST(Detection, ObjectAtTheCornerIsAtZeroZero) {
    init(toolbox_root());
    // The portrait's face, cut out 4 rows below its box and shrunk to 26 by 26, in the
    // top-left corner of a grey field.
    cv::Mat face;
    cv::resize(photo_grey()(cv::Rect(128, 70, 98, 98)), face, cv::Size(26, 26), 0, 0, cv::INTER_AREA);
    cv::Mat field(80, 100, CV_8UC1, cv::Scalar(128));
    face.copyTo(field(cv::Rect(0, 0, 26, 26)));
    auto rects = found(detect(field, kFace));
    ASSERT_EQ(rects.size(), 1u) << ::testing::PrintToString(rects);
    EXPECT_EQ(rects[0], (std::vector<double>{0, 0, 24, 24}));
}

TEST(Detection, ErrorsLeaveTheCascadeLoaded) {
    // Load from a root of its own, then take the file away: every later call that
    // still detects used the cascade already in memory.
    std::string root = make_root("kept-root", {"kept.xml"});
    init(root);
    ASSERT_TRUE(has_photo_face(found(detect(photo(), "kept.xml"))));
    fs::remove(root + "/etc/kept.xml");

    cv::Mat grey = photo_grey();
    cv::Mat as_double, as_16u, as_8s;
    grey.convertTo(as_double, CV_64F);
    grey.convertTo(as_16u, CV_16U, 256);
    grey.convertTo(as_8s, CV_8S, 0.5);
    struct Case {
        const char *what;
        std::vector<Value> args;
        int lhs;
        int ret;
        std::string message;
    } cases[] = {
        {"double", {ToHost(as_double), Value::string("kept.xml")}, 1, -1,
         "detectobjects: Only 8-bit unsigned image is supported.\r\n"},
        {"uint16", {ToHost(as_16u), Value::string("kept.xml")}, 1, -1,
         "detectobjects: Only 8-bit unsigned image is supported.\r\n"},
        {"int8", {ToHost(as_8s), Value::string("kept.xml")}, 1, -1,
         "detectobjects: Only 8-bit unsigned image is supported.\r\n"},
        {"string image", {Value::string("photo"), Value::string("kept.xml")}, 1, -1,
         "detectobjects: Internal error for getting the image data.\r\n"},
        {"number as name", {ToHost(grey), Value::scalar(1)}, 1, 0, ""},
        {"one argument", {ToHost(grey)}, 1, 0, ""},
        {"two results", {ToHost(grey), Value::string("kept.xml")}, 2, 0, ""},
    };
    for (const auto &c : cases) {
        Outcome o = call("detectobjects", c.args, c.lhs);
        EXPECT_EQ(o.ret, c.ret) << c.what;
        ASSERT_TRUE(o.raised()) << c.what;
        if (!c.message.empty()) {
            EXPECT_EQ(o.error_code(), 999) << c.what;
            EXPECT_EQ(o.error_text(), c.message) << c.what;
        }
        EXPECT_TRUE(o.results.empty()) << c.what;
        EXPECT_TRUE(has_photo_face(found(detect(photo(), "kept.xml")))) << "after " << c.what;
    }
}

TEST(Detection, LoadsOncePerNameAndReloadsOnChange) {
    std::string root = make_root("reload-root", {"a.xml", "b.xml"});
    std::string a = root + "/etc/a.xml";
    init(root);
    ASSERT_TRUE(has_photo_face(found(detect(photo(), "a.xml"))));
    // The second call with the same name reads no file: a.xml is gone, and a new
    // root does not matter either while the name stays the same.
    fs::remove(a);
    init(scratch("no-such-root"));
    EXPECT_TRUE(has_photo_face(found(detect(photo(), "a.xml"))));
    init(root);
    // Another name releases it and loads that file.
    EXPECT_TRUE(has_photo_face(found(detect(photo(), "b.xml"))));
    // Back to the first name: it is read again, and it is missing now.
    Outcome o = detect(photo(), "a.xml");
    EXPECT_EQ(o.ret, -1);
    EXPECT_EQ(o.error_code(), 999);
    EXPECT_EQ(o.error_text(), load_failure(a));
    EXPECT_TRUE(o.results.empty());
    // A failed load leaves no cascade: the same name is tried again, and now the file is there.
    fs::copy_file(cascade_source(), a);
    EXPECT_TRUE(has_photo_face(found(detect(photo(), "a.xml"))));
}

TEST(Detection, MissingOrUnreadableCascadeReportsTheFullPath) {
    std::string root = make_root("bad-root", {});
    std::ofstream(root + "/etc/text.xml") << "not a cascade\n";
    std::ofstream(root + "/etc/empty.xml");
    // OpenCV's storage format, but no cascade in it.
    std::ofstream(root + "/etc/storage.xml") << "<?xml version=\"1.0\"?>\n<opencv_storage><n>1</n></opencv_storage>\n";
    fs::create_directories(root + "/etc/folder.xml");
    init(root);
    // The name is looked for under etc/ only, never as a path of its own.
    std::string absolute = cascade_source();
    for (const std::string &name : {std::string("missing.xml"), std::string("text.xml"), std::string("empty.xml"),
                                    std::string("storage.xml"), std::string("folder.xml"), absolute,
                                    std::string(""), std::string("\xe9t\xe9\xff\x80")}) {
        Outcome o = detect(photo_grey(), name);
        EXPECT_EQ(o.ret, -1) << name;
        ASSERT_EQ(o.errors.size(), 1u) << name << ": " << o.error_text();
        EXPECT_EQ(o.error_code(), 999) << name;
        EXPECT_EQ(o.error_text(), load_failure(root + "/etc/" + name)) << name;
        EXPECT_TRUE(o.results.empty()) << name;
    }
    // The next call with the missing name tries again.
    fs::copy_file(cascade_source(), root + "/etc/missing.xml");
    EXPECT_TRUE(has_photo_face(found(detect(photo(), "missing.xml"))));
}

TEST(Detection, NamesAndPathsBeyondTheBufferAreRefusedNotCut) {
    // root/etc/, then "./" repeated, then the cascade's name: a path of exactly
    // 2047 characters, the most that the 2048-byte buffer holds, still loads.
    std::string root = make_root("long-root", {"face.xml"});
    std::string prefix = root + "/etc/";
    auto name_for_path_of = [&](size_t total) {
        size_t pad = total - prefix.size() - std::string("face.xml").size();
        std::string name(pad % 2, '/');
        for (size_t i = 0; i < pad / 2; ++i) name += "./";
        return name + "face.xml";
    };
    init(root);
    std::string fits = name_for_path_of(2047);
    ASSERT_EQ((prefix + fits).size(), 2047u);
    EXPECT_TRUE(has_photo_face(found(detect(photo(), fits))));

    // Longer ones are refused as a load failure showing the whole path.  Cut to
    // the buffer, the second would have read face.xml, and the last two do not
    // fit even as a name.
    std::string beyond = name_for_path_of(2048);
    std::string cut_to_the_file = fits + "zz";
    std::string long_name = std::string(2048 - 8, '/') + "face.xml";
    std::string huge_name = std::string(5000, 'n');
    for (const std::string &name : {beyond, cut_to_the_file, long_name, huge_name}) {
        Outcome o = detect(photo(), name);
        EXPECT_EQ(o.ret, -1) << name.size();
        EXPECT_EQ(o.error_code(), 999) << name.size();
        EXPECT_EQ(o.error_text(), load_failure(prefix + name)) << name.size();
        EXPECT_TRUE(o.results.empty()) << name.size();
    }
    // Nothing was overwritten: a short name still loads and detects.
    EXPECT_TRUE(has_photo_face(found(detect(photo(), "face.xml"))));
}

TEST(Detection, TalmoInitKeepsAtMost2047CharactersOfTheRoot) {
    // The load failure's message shows the root as talmo_init kept it.
    for (size_t length : {size_t(2046), size_t(2047), size_t(2048), size_t(3000)}) {
        std::string root = "/" + std::string(length - 1, 'r');
        init(root);
        Outcome o = detect(photo_grey(), "x.xml");
        EXPECT_EQ(o.ret, -1) << length;
        EXPECT_EQ(o.error_text(), load_failure(root.substr(0, 2047) + "/etc/x.xml")) << length;
    }
    init(toolbox_root());
}
