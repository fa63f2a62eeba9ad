// imfinfo: the typed list "V" for files that OpenCV's codecs decode.
#include "talmo_test.h"

#include <sys/stat.h>

#include <fstream>

#include <opencv2/imgcodecs.hpp>

using namespace talmo_test;
using host::Value;

namespace {

// Checks imfinfo from both sides: images written to scratch files must come back described as a
// typed list, and names that cannot be read as images must raise an error. The expected width,
// height and file size are taken from the matrix and from the file on disk, while bit depth and
// colour type are spelled out in the case table. One further test reads a sample scene from the
// source tree. The helpers below return a path to pass on and a size to compare with.
long long file_size(const std::string &path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : -1;
}

// A failed write is recorded but does not stop the test, so the path is returned either way.
std::string write_image(const std::string &name, const cv::Mat &m) {
    std::string path = scratch(name);
    EXPECT_TRUE(cv::imwrite(path, m)) << path;
    return path;
}

}  // namespace

// cv::Mat takes rows before columns, so Mat(480, 640) must report Width 640 and Height 480.
// BitDepth counts one channel: three 8-bit channels give 8, not 24.
TEST(Imfinfo, DescribesFilesOfEachKind) {
    struct Case {
        const char *file;
        cv::Mat image;
        int bits;
        const char *colour;
    } cases[] = {
        {"colour.png", cv::Mat(480, 640, CV_8UC3, cv::Scalar(10, 20, 30)), 8, "truecolor"},
        {"colour.jpg", cv::Mat(480, 640, CV_8UC3, cv::Scalar(10, 20, 30)), 8, "truecolor"},
        {"grey.bmp", cv::Mat(5, 7, CV_8UC1, cv::Scalar(9)), 8, "grayscale"},
        {"grey16.png", cv::Mat(4, 3, CV_16UC1, cv::Scalar(40000)), 16, "grayscale"},
        {"four.png", cv::Mat(3, 5, CV_8UC4, cv::Scalar(1, 2, 3, 4)), 8, "truecolor"},
    };
    for (const auto &c : cases) {
        std::string path = write_image(c.file, c.image);
        Outcome o = call("imfinfo", {Value::string(path)});
        ASSERT_EQ(o.ret, 0) << c.file << " " << o.error_text();
        ASSERT_TRUE(o.errors.empty()) << o.error_text();
        // Must be fatal, since results[0] is read next.
        ASSERT_EQ(o.results.size(), 1u);
        const Value &info = o.results[0];
        ASSERT_EQ(info.type, host::MList);
        ASSERT_EQ(info.items.size(), 7u);
        // Item 0 holds the type name and six field names, and the six values follow it, hence 7
        // items.
        EXPECT_EQ(info.items[0].strings, (std::vector<std::string>{"V", "Filename", "FileSize", "Width", "Height",
                                                                    "BitDepth", "ColorType"}));
        EXPECT_EQ(info.items[0].rows, 7);
        EXPECT_EQ(info.items[0].cols, 1);
        EXPECT_EQ(info.field("Filename").strings[0], path);
        EXPECT_EQ(info.field("FileSize").at(0), file_size(path)) << c.file;
        EXPECT_EQ(info.field("Width").at(0), c.image.cols) << c.file;
        EXPECT_EQ(info.field("Height").at(0), c.image.rows) << c.file;
        EXPECT_EQ(info.field("BitDepth").at(0), c.bits) << c.file;
        EXPECT_EQ(info.field("ColorType").strings[0], c.colour) << c.file;
    }
}

TEST(Imfinfo, SampleSceneKeepsItsRelativeName) {
    // The name comes back exactly as passed, directory part and all.
    std::string path = source_path("toolbox/demos/data/../data/scene.png");
    Outcome o = call("imfinfo", {Value::string(path)});
    ASSERT_TRUE(o.errors.empty()) << o.error_text();
    EXPECT_EQ(o.results[0].field("Filename").strings[0], path);
    EXPECT_EQ(o.results[0].field("Width").at(0), 640);
    EXPECT_EQ(o.results[0].field("Height").at(0), 400);
}

TEST(Imfinfo, FilesThatAreNotImages) {
    std::string text = scratch("notes.png");
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before imfinfo opens it.
    std::ofstream(text) << "not an image\n";
    std::string dir = scratch_dir();
    // Also a name far longer than any path, and one with bytes above 127.
    for (const std::string &name : {std::string("missing.png"), text, dir, std::string(""),
                                    scratch(std::string(5000, 'p') + ".png"), scratch("\xe9t\xe9\xff\x80.png")}) {
        Outcome o = call("imfinfo", {Value::string(name)});
        EXPECT_EQ(o.ret, -1) << name;
        EXPECT_EQ(o.error_code(), 999);
        // The name must appear whole and byte for byte, even at 5000 characters, so a shortened or
        // re-encoded message fails here.
        EXPECT_EQ(o.error_text(), "imfinfo: Can not open image file " + name + ".\r\n");
        EXPECT_TRUE(o.results.empty());
    }
}
