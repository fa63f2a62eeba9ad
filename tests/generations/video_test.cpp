// Video streams: the slot table, opening and closing, frames in and out, aviinfo,
// and streams under faults (truncated files, removed directories, failing disks).
#include "talmo_test.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>

#include "address_space_cap.h"
#include "mat_values.h"
#include "video_slots.h"

using namespace talmo_test;
using host::Value;

namespace fs = std::filesystem;

namespace {

// The text starts at the colon because three primitives share it: aviopen, camopen and avifile
// each put their own name in front.
const char *kTooMany =
    ": Too many video files (or cameras) opened. Use aviclose or avicloseall to close some files (cameras).\r\n";
// This is the whole message when a frame's channels or data are refused. When the file itself is
// in trouble more text follows, so that test compares only the beginning.
const char *kWriteError = "addframe: Write frame error, please check input image size and depth.\r\n";
// The end of a stream is no error: this text is printed, ret stays 0 and the result is an empty
// matrix.
const char *kNoFrame = "Warning: No frame.\r\n";

// A file that cannot be examined gives -1, which no real size equals, so a comparison with a
// reported size fails.
long long file_size(const std::string &path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : -1;
}

// A frame that changes smoothly inside and from one frame to the next: a gradient
// background and a square whose place and colour tell the frame number.
cv::Mat pattern(int i, cv::Size size = {320, 240}) {
    // The result depends only on the frame number and the size, so a test can build the same frame
    // again later and compare it with what was read from a file.
    cv::Mat m(size, CV_8UC3);
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x)
            m.at<cv::Vec3b>(y, x) = cv::Vec3b(cv::saturate_cast<uchar>(x * 255 / size.width),
                                              cv::saturate_cast<uchar>(y * 255 / size.height), 96);
    int side = size.height / 4;
    // Taking the remainder by width - side keeps the square inside. At 320 by 240 the side is 60,
    // and frame 16 gets x0 = (10 + 272) % 260 = 22. The image must be wider than a quarter of its
    // height, or the remainder would have no valid divisor.
    int x0 = (10 + 17 * i) % (size.width - side), y0 = (5 + 11 * i) % (size.height - side);
    cv::rectangle(m, cv::Rect(x0, y0, side, side), cv::Scalar(255 - 9 * i, 40 + 7 * i, 230), cv::FILLED);
    return m;
}

// A frame result back into a BGR image.
cv::Mat from_host(const Value &v) {
    // A colour frame comes back from the host as a three-dimensional array of uint8, so any other
    // shape or type is reported before the conversion.
    EXPECT_TRUE(v.is_hypermatrix() && v.hm_entries().subtype == host::UInt8) << v.describe();
    return FromHost(v);
}

// The result is the mean absolute difference over the pixels and the three channels, in grey
// levels from 0 to 255.
double mae(const cv::Mat &a, const cv::Mat &b) {
    // absdiff throws on images that do not match. The huge value makes every "less than" check
    // fail in an ordinary way instead.
    if (a.size() != b.size() || a.type() != b.type()) return 1e9;
    cv::Mat diff;
    cv::absdiff(a, b, diff);
    cv::Scalar s = cv::mean(diff);
    return (s[0] + s[1] + s[2]) / 3;
}

// Which of the first n patterns an image is closest to.
int closest(const cv::Mat &image, int n) {
    int best = -1;
    double best_error = 1e300;
    for (int i = 0; i < n; ++i) {
        // The pattern is made at the image's own size, so the comparison is not spoiled by a size
        // mismatch. Frames of another size than 320 by 240 can be identified as well.
        double e = mae(image, pattern(i, image.size()));
        if (e < best_error) best_error = e, best = i;
    }
    return best;
}

// Returns the open slot numbers as the script sees them, counted from 1. Most tests use it to show
// that a refused call left no stream behind.
std::vector<double> listed() {
    Outcome o = call("avilistopened", {});
    EXPECT_TRUE(o.errors.empty()) << o.error_text();
    if (o.results.empty()) return {};
    const Value &numbers = o.results[0];
    EXPECT_EQ(numbers.type, host::Real);
    // With nothing open the result is an empty matrix, whose column count says nothing, so the
    // shape is checked only when there are numbers.
    if (numbers.count()) {
        EXPECT_EQ(numbers.cols, 1);  // a column, in increasing order
    }
    return numbers.values();
}

// Anything but one single number gives -1. Slots start at 1, so the caller's comparison then fails
// without reading an absent result.
int slot_of(const Outcome &o) {
    EXPECT_EQ(o.ret, 0) << o.error_text();
    EXPECT_TRUE(o.errors.empty()) << o.error_text();
    if (o.results.size() != 1 || o.results[0].count() != 1) return -1;
    return static_cast<int>(o.results[0].at(0));
}

// avifile takes the frame size as a 2-by-1 column, width first; the host refuses a 1-by-2 row
// before the primitive runs.
Value column(int a, int b) { return Value::real(2, 1, {double(a), double(b)}); }

int avifile(const std::string &path, int w = 320, int h = 240, int fps = 25) {
    return slot_of(call("avifile", {Value::string(path), column(w, h), Value::scalar(fps)}));
}

Outcome addframe(int n, const Value &image) { return call("addframe", {Value::scalar(n), image}); }
// Without a frame number the next frame is read; the overload below asks for a given frame,
// counted from 1.
Outcome readframe(int n) { return call("avireadframe", {Value::scalar(n)}); }
Outcome readframe(int n, int f) { return call("avireadframe", {Value::scalar(n), Value::scalar(f)}); }
// The last argument says that the script asks for no result.
Outcome aviclose(int n) { return call("aviclose", {Value::scalar(n)}, 0); }

// Writes frames through the library and closes the file.
std::string write_video(const std::string &name, int frames) {
    // The path is returned so that the caller can open the file itself. The stream must be closed
    // first, since closing is what finishes the file.
    std::string path = scratch(name);
    int n = avifile(path);
    for (int i = 0; i < frames; ++i) {
        Outcome o = addframe(n, ToHost(pattern(i)));
        EXPECT_EQ(o.ret, 0) << o.error_text();
    }
    EXPECT_TRUE(aviclose(n).errors.empty());
    return path;
}

// A small reference file made by OpenCV directly, to read without trusting avifile.
const std::string &fixture() {
    // The static variable runs the lambda once per process. Later calls return the same path, and
    // many slots may read the one file at the same time.
    static std::string path = [] {
        std::string p = scratch("fixture.avi");
        cv::VideoWriter w(p, cv::CAP_FFMPEG, cv::VideoWriter::fourcc('X', 'V', 'I', 'D'), 25, {160, 120}, true);
        EXPECT_TRUE(w.isOpened());
        for (int i = 0; i < 10; ++i) w.write(pattern(i, {160, 120}));
        // The file must be finished before its path is given out, because the tests open it
        // straight away.
        w.release();
        return p;
    }();
    return path;
}

// at(0) throws when the call gave no result, so a failed aviinfo ends the test instead of reading
// past an empty vector.
Value info_field(const Outcome &o, const char *name) { return o.results.at(0).field(name); }

// Every test leaves the table empty, whatever it opened.
class Video : public ::testing::Test {
protected:
    // The slot table belongs to the whole process. A stream left open here would shift the slot
    // numbers of the next test, and many of them expect their first stream in slot 1.
    void TearDown() override {
        Outcome o = call("avicloseall", {}, 0);
        EXPECT_EQ(o.ret, 0);
        EXPECT_TRUE(o.errors.empty());
        EXPECT_TRUE(listed().empty());
    }
};

}  // namespace

TEST_F(Video, OpenersTakeTheLowestFreeSlot) {
    EXPECT_TRUE(listed().empty());
    EXPECT_EQ(slot_of(call("aviopen", {Value::string(fixture())})), 1);
    EXPECT_EQ(slot_of(call("aviopen", {Value::string(fixture())})), 2);
    EXPECT_EQ(avifile(scratch("third.avi")), 3);
    EXPECT_EQ(listed(), (std::vector<double>{1, 2, 3}));
    // Closing the middle slot leaves a gap between 1 and 3. The next successful open must fill
    // that gap, and only then may slot 4 be used.
    EXPECT_TRUE(aviclose(2).errors.empty());
    EXPECT_EQ(listed(), (std::vector<double>{1, 3}));
    // A failed open leaves the slot free for the next one.
    Outcome missing = call("aviopen", {Value::string(scratch("missing.avi"))});
    // The gap at slot 2 is the one this open would have taken, so the next open getting 2 shows
    // that the failure gave it back.
    EXPECT_EQ(missing.ret, -1);
    EXPECT_EQ(missing.error_text(), "aviopen: Can not open video file " + scratch("missing.avi") +
                                        ". \nMaybe the codec of the video can not be handled or the file does not "
                                        "exist.\r\n");
    EXPECT_TRUE(missing.results.empty());
    EXPECT_EQ(slot_of(call("aviopen", {Value::string(fixture())})), 2);
    // avifile's result sits after its inputs, wherever that is.
    Outcome two_args = call("avifile", {Value::string(scratch("fourth.avi")), column(64, 48)});
    // avifile was called with two inputs here and with three in the helper above. The slot number
    // must arrive in both cases, although the position of the result shifts.
    EXPECT_EQ(slot_of(two_args), 4);
    EXPECT_EQ(listed(), (std::vector<double>{1, 2, 3, 4}));
}

TEST_F(Video, FullTableOpensNothing) {
    // The table has 32 slots. The assertion stops at the first wrong number, since the rest of the
    // test means nothing unless the table is full.
    for (int i = 1; i <= 32; ++i) ASSERT_EQ(slot_of(call("aviopen", {Value::string(fixture())})), i);
    std::string never = scratch("never.avi");
    struct Case {
        const char *name;
        std::vector<Value> args;
    } cases[] = {
        {"aviopen", {Value::string(fixture())}},
        {"camopen", {}},
        {"camopen", {Value::scalar(0)}},
        {"avifile", {Value::string(never), column(320, 240)}},
    };
    for (const auto &c : cases) {
        Outcome o = call(c.name, c.args);
        EXPECT_EQ(o.ret, -1) << c.name;
        EXPECT_EQ(o.error_code(), 999);
        // camopen gives this message too and not its complaint about the camera, so a full table
        // is noticed before any device is tried.
        EXPECT_EQ(o.error_text(), std::string(c.name) + kTooMany);
        EXPECT_TRUE(o.results.empty());
    }
    // The table is checked before the file is created: a refused avifile must not leave an empty
    // file on the disk, nor empty an existing one.
    EXPECT_FALSE(fs::exists(never));
    EXPECT_EQ(listed().size(), 32u);
    // Freeing one slot makes it the one offered.
    EXPECT_TRUE(aviclose(17).errors.empty());
    // The same path that was refused a moment ago now works, so the full table was the only
    // obstacle.
    EXPECT_EQ(avifile(never), 17);
    EXPECT_TRUE(fs::exists(never));
}

TEST_F(Video, SlotNumbersOutOfRangeOrFree) {
    int writer = avifile(scratch("w.avi"));
    int reader = slot_of(call("aviopen", {Value::string(fixture())}));
    ASSERT_EQ(writer, 1);
    ASSERT_EQ(reader, 2);
    // Slots 1 and 2 are closed after use, 5 was never opened.
    ASSERT_TRUE(aviclose(writer).errors.empty());
    ASSERT_TRUE(aviclose(reader).errors.empty());
    // The image is a valid one, so only the slot number can be the reason for addframe's refusal.
    Value image = ToHost(pattern(0));
    struct Case {
        const char *name;
        std::vector<Value> args;
        int lhs;
        // aviclose reports its errors with ret still 0, while avireadframe and addframe return -1.
        // Its text also lacks the hint about avilistopened that the other two add.
        int ret;
        std::string text;
    } cases[] = {
        {"aviclose", {Value::scalar(0)}, 0, 0, "aviclose: The argument should >=1 and <= 32.\r\n"},
        {"aviclose", {Value::scalar(33)}, 0, 0, "aviclose: The argument should >=1 and <= 32.\r\n"},
        {"aviclose", {Value::scalar(5)}, 0, 0, "aviclose: The 5'th file is not opened.\r\n"},
        {"aviclose", {Value::scalar(1)}, 0, 0, "aviclose: The 1'th file is not opened.\r\n"},
        {"avireadframe", {Value::scalar(0)}, 1, -1, "avireadframe: The argument should >=1 and <= 32.\r\n"},
        {"avireadframe", {Value::scalar(33), Value::scalar(1)}, 1, -1,
         "avireadframe: The argument should >=1 and <= 32.\r\n"},
        {"avireadframe", {Value::scalar(2)}, 1, -1,
         "avireadframe: The 2'th file is not opened.\r\n Please use avilistopened command to show opened files.\r\n"},
        {"avireadframe", {Value::scalar(5), Value::scalar(0)}, 1, -1,
         "avireadframe: The 5'th file is not opened.\r\n Please use avilistopened command to show opened files.\r\n"},
        {"addframe", {Value::scalar(0), image}, 1, -1, "addframe: The argument should >=1 and <= 32.\r\n"},
        {"addframe", {Value::scalar(33), image}, 1, -1, "addframe: The argument should >=1 and <= 32.\r\n"},
        {"addframe", {Value::scalar(1), image}, 1, -1,
         "addframe: The 1'th file is not opened.\r\n Please use avilistopened command to show opened files.\r\n"},
        {"addframe", {Value::scalar(5), image}, 1, -1,
         "addframe: The 5'th file is not opened.\r\n Please use avilistopened command to show opened files.\r\n"},
    };
    for (const auto &c : cases) {
        Outcome o = call(c.name, c.args, c.lhs);
        EXPECT_EQ(o.ret, c.ret) << c.text;
        // Exactly one error is expected: a call that reported the bad slot and then went on to use
        // it would probably add a second.
        ASSERT_EQ(o.errors.size(), 1u) << c.text;
        EXPECT_EQ(o.error_code(), 999);
        EXPECT_EQ(o.error_text(), c.text);
        EXPECT_TRUE(o.results.empty());
    }
    EXPECT_TRUE(listed().empty());
    // 1 and 32 are in range.
    EXPECT_EQ(aviclose(32).error_text(), "aviclose: The 32'th file is not opened.\r\n");
    // Nothing open: closing all is silent.
    Outcome all = call("avicloseall", {}, 0);
    // Unlike aviclose on a free slot, avicloseall has nothing to complain about. The fixture's
    // TearDown relies on this, since it runs after tests that closed everything themselves.
    EXPECT_EQ(all.ret, 0);
    EXPECT_TRUE(all.errors.empty());
    EXPECT_TRUE(all.printed.empty());
}

TEST_F(Video, SlotRecordKeepsPathAndWriterSize) {
    // A path of 3000 characters: directories of 200, then the file.
    std::string dir = scratch_dir();
    // Each round adds a slash and 199 letters, because a single name may not be longer than 255
    // bytes on the usual file systems. The long path must therefore be made of many short parts.
    while (dir.size() < 2800) {
        dir += "/" + std::string(200 - 1, 'd');
        // create_directory returns false for a directory that is already there, so the second half
        // of the check accepts one left from before.
        ASSERT_TRUE(fs::create_directory(dir) || fs::exists(dir));
    }
    // The 1 is for the slash and the 4 for the extension. With a directory of 2810 characters the
    // name gets 3000 - 2810 - 1 - 4 = 185 letters.
    std::string path = dir + "/" + std::string(3000 - dir.size() - 1 - 4, 'v') + ".avi";
    ASSERT_EQ(path.size(), 3000u);
    int n = avifile(path, 176, 144);
    ASSERT_EQ(n, 1);
    // Slot 1 of the script is element 0 of the table. This is a reference, so the checks further
    // down see what closing and reopening did to the same record.
    const VideoSlot &slot = VideoSlots[0];
    EXPECT_EQ(slot.kind, VIDEO_WRITER);
    EXPECT_NE(slot.handle, nullptr);
    EXPECT_EQ(slot.width, 176);
    EXPECT_EQ(slot.height, 144);
    // The record holds only the first 2047 characters, ended by a zero. It is good for showing a
    // name but not for opening the file again, which needs the whole path.
    EXPECT_EQ(std::string(slot.fileName), path.substr(0, 2047));
    // The stream has the whole path: the file is where the script said.
    EXPECT_TRUE(fs::exists(path));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(addframe(n, ToHost(pattern(i))).ret, 0);
    EXPECT_TRUE(aviclose(n).errors.empty());
    // Closing clears the handle and the path but leaves the kind and the size as they were. Those
    // two therefore do not tell whether a slot is in use.
    EXPECT_EQ(slot.handle, nullptr);
    EXPECT_EQ(slot.kind, VIDEO_WRITER);
    EXPECT_EQ(slot.width, 176);
    EXPECT_EQ(slot.height, 144);
    const char zeros[sizeof slot.fileName] = {};
    // The whole buffer is compared, not just its first byte, so no tail of the old path may remain
    // behind the ending zero.
    EXPECT_EQ(std::memcmp(slot.fileName, zeros, sizeof zeros), 0);

    // Read back through the whole path as well.
    Outcome info = call("aviinfo", {Value::string(path)});
    ASSERT_TRUE(info.errors.empty()) << info.error_text();
    EXPECT_EQ(info_field(info, "NumFrames").at(0), 3);
    EXPECT_EQ(info_field(info, "Filename").strings[0], path);
    int r = slot_of(call("aviopen", {Value::string(path)}));
    ASSERT_EQ(r, 1);
    // The same record served a writer before. Opening a reader must set the kind anew, since
    // closing left VIDEO_WRITER in it.
    EXPECT_EQ(slot.kind, VIDEO_CAPTURE);
    EXPECT_EQ(std::string(slot.fileName), path.substr(0, 2047));
    Outcome first = readframe(r);
    ASSERT_EQ(first.ret, 0) << first.error_text();
    // Width and height come back as they were given to avifile, not swapped: cv::Size takes the
    // width first.
    EXPECT_EQ(from_host(first.results.at(0)).size(), cv::Size(176, 144));
}

TEST_F(Video, TalmoInitClosesAndClearsSlotOneOnly) {
    std::string first = scratch("init-first.avi");
    ASSERT_EQ(avifile(first), 1);
    ASSERT_EQ(slot_of(call("aviopen", {Value::string(fixture())})), 2);
    ASSERT_EQ(avifile(scratch("init-third.avi")), 3);
    for (int i = 0; i < 5; ++i) ASSERT_EQ(addframe(1, ToHost(pattern(i))).ret, 0);
    // A second talmo_init in a running session is what is tested here: it treats slot 1
    // differently from the others, and streams 2 and 3 must live through it.
    Outcome init = call("talmo_init", {Value::string(toolbox_root())}, 0);
    ASSERT_EQ(init.ret, 0);
    EXPECT_TRUE(init.errors.empty());
    EXPECT_EQ(listed(), (std::vector<double>{2, 3}));
    const unsigned char *bytes = reinterpret_cast<const unsigned char *>(&VideoSlots[0]);
    // Every byte must be zero, including the kind and the size. This goes further than aviclose,
    // which leaves those two in place.
    EXPECT_TRUE(std::all_of(bytes, bytes + sizeof(VideoSlot), [](unsigned char b) { return b == 0; }));
    // The writer in slot 1 was finished, not dropped: its file holds every frame.
    Outcome info = call("aviinfo", {Value::string(first)});
    ASSERT_TRUE(info.errors.empty()) << info.error_text();
    // Five frames were added and none was followed by aviclose, so a count of 5 shows that the
    // stream was properly finished before the record was cleared.
    EXPECT_EQ(info_field(info, "NumFrames").at(0), 5);
    // The other slots still work.
    Outcome frame = readframe(2);
    ASSERT_EQ(frame.ret, 0) << frame.error_text();
    // The fixture has been through a lossy codec, so the frame is compared within 6 grey levels
    // and not exactly.
    EXPECT_LT(mae(from_host(frame.results.at(0)), pattern(0, {160, 120})), 6);
    EXPECT_EQ(addframe(3, ToHost(pattern(0))).ret, 0);
    // The freed slot is the next one offered.
    EXPECT_EQ(slot_of(call("aviopen", {Value::string(fixture())})), 1);
}

TEST_F(Video, RoundTripThroughAFile) {
    const int N = 12;
    std::string path = scratch("round.avi");
    // No frame rate is given here, and aviinfo must later report 25, which pins the default.
    Outcome opened = call("avifile", {Value::string(path), column(320, 240)});
    int n = slot_of(opened);
    ASSERT_EQ(n, 1);
    for (int i = 0; i < N; ++i) {
        Outcome o = addframe(n, ToHost(pattern(i)));
        ASSERT_EQ(o.ret, 0) << o.error_text();
        EXPECT_EQ(o.results.at(0).at(0), n);
    }
    ASSERT_TRUE(aviclose(n).errors.empty());

    Outcome info = call("aviinfo", {Value::string(path)});
    ASSERT_EQ(info.ret, 0) << info.error_text();
    ASSERT_EQ(info.results.size(), 1u);
    const Value &list = info.results[0];
    ASSERT_EQ(list.type, host::MList);
    // The first item holds eight strings, the type name "V" and seven field names; the seven field
    // values follow. That makes eight items as well, 1 + 7.
    ASSERT_EQ(list.items.size(), 8u);
    EXPECT_EQ(list.items[0].strings, (std::vector<std::string>{"V", "Filename", "FileSize", "FramesPerSecond", "Width",
                                                                "Height", "NumFrames", "VideoCompression"}));
    EXPECT_EQ(list.items[0].rows, 1);
    EXPECT_EQ(list.items[0].cols, 8);
    EXPECT_EQ(info_field(info, "Filename").strings[0], path);
    // The size is compared with what the file system reports after closing, when the file no
    // longer grows.
    EXPECT_EQ(info_field(info, "FileSize").at(0), file_size(path));
    EXPECT_EQ(info_field(info, "FramesPerSecond").at(0), 25);
    EXPECT_EQ(info_field(info, "Width").at(0), 320);
    EXPECT_EQ(info_field(info, "Height").at(0), 240);
    EXPECT_EQ(info_field(info, "NumFrames").at(0), N);
    EXPECT_EQ(info_field(info, "VideoCompression").strings[0], "XVID");

    int r = slot_of(call("aviopen", {Value::string(path)}));
    ASSERT_EQ(r, 1);
    for (int i = 0; i < N; ++i) {
        Outcome o = readframe(r);
        ASSERT_EQ(o.ret, 0) << o.error_text();
        ASSERT_TRUE(o.errors.empty());
        ASSERT_EQ(o.results.size(), 1u);
        cv::Mat got = from_host(o.results[0]);
        ASSERT_EQ(got.size(), cv::Size(320, 240));
        // XVID is lossy (about 2.5 per channel here), but each frame is closest to its own.
        EXPECT_LT(mae(got, pattern(i)), 4.0) << "frame " << i + 1;
        // The error limit alone could pass for a neighbouring frame, as the background is the same
        // in all of them. Finding the nearest of the 12 patterns proves that no frame was skipped,
        // repeated or swapped.
        EXPECT_EQ(closest(got, N), i) << "frame " << i + 1;
    }
    // Reading is tried twice past the end, because the first empty answer must not turn the stream
    // into an error or start it again from the front.
    for (int k = 0; k < 2; ++k) {
        Outcome end = readframe(r);
        EXPECT_EQ(end.ret, 0);
        EXPECT_TRUE(end.errors.empty());
        EXPECT_EQ(end.printed, kNoFrame);
        ASSERT_EQ(end.results.size(), 1u);
        EXPECT_EQ(end.results[0].type, host::Real);
        // The script can test for the end with an empty matrix, so the result must be there and be
        // 0 by 0, not absent.
        EXPECT_EQ(end.results[0].rows, 0);
        EXPECT_EQ(end.results[0].cols, 0);
    }
    // By frame number, counted from 1; after the end frame 1 comes back.
    for (int f : {1, 7, N, 3}) {
        // The list jumps forwards and backwards, 1, 7, 12, 3, so a reader that could only move
        // ahead would fail. Script frame f is pattern f - 1.
        Outcome o = readframe(r, f);
        ASSERT_EQ(o.ret, 0) << o.error_text();
        EXPECT_EQ(closest(from_host(o.results.at(0)), N), f - 1) << "frame " << f;
        EXPECT_TRUE(o.printed.empty());
    }
    Outcome next = readframe(r);
    // A read by number also sets the place for plain reads: after frame 3 comes frame 4, which is
    // pattern 3.
    EXPECT_EQ(closest(from_host(next.results.at(0)), N), 3) << "reading goes on after frame 3";
    for (int f : {N + 1, N + 50}) {
        Outcome o = readframe(r, f);
        EXPECT_EQ(o.ret, 0);
        EXPECT_TRUE(o.errors.empty());
        // A number past the end is treated like the end of the stream, with a printed warning and
        // an empty result. Only numbers below 1 are errors.
        EXPECT_EQ(o.printed, kNoFrame) << f;
        ASSERT_EQ(o.results.size(), 1u);
        EXPECT_EQ(o.results[0].count(), 0u);
    }
    Outcome zero = readframe(r, 0);
    EXPECT_EQ(zero.ret, -1);
    EXPECT_EQ(zero.error_text(), "avireadframe: The frame index should >=1, but your input is 0.\r\n");
    Outcome negative = readframe(r, -4);
    EXPECT_EQ(negative.error_text(), "avireadframe: The frame index should >=1, but your input is -4.\r\n");
    // A refused read leaves the capture usable.
    EXPECT_EQ(closest(from_host(readframe(r, 2).results.at(0)), N), 1);
    // With no result asked for, the frame is still the result.
    Outcome silent = call("avireadframe", {Value::scalar(r)}, 0);
    // A call that asks for no output still produces the value, as the host may show it or store it
    // as its default answer.
    EXPECT_EQ(silent.ret, 0);
    EXPECT_EQ(silent.results.size(), 1u);
}

TEST_F(Video, AddframeChecksAndResizes) {
    ASSERT_EQ(slot_of(call("aviopen", {Value::string(fixture())})), 1);
    // The two streams opened first push the tested writer to slot 3. A result of 3 from addframe
    // is then clearly the slot number and not a constant or a count.
    ASSERT_EQ(avifile(scratch("unused.avi")), 2);
    std::string path = scratch("sizes.avi");
    int n = avifile(path);
    ASSERT_EQ(n, 3);

    cv::Mat small = pattern(2, {160, 120});
    Outcome resized = addframe(n, ToHost(small));
    ASSERT_EQ(resized.ret, 0) << resized.error_text();
    ASSERT_EQ(resized.results.size(), 1u);
    EXPECT_EQ(resized.results[0].at(0), 3);
    // This frame is five times as wide as it is high and must fill 320 by 240. The sides are
    // stretched separately, without bars or cropping.
    cv::Mat wide = pattern(5, {500, 100});
    EXPECT_EQ(addframe(n, ToHost(wide)).ret, 0);
    EXPECT_EQ(addframe(n, ToHost(pattern(1))).ret, 0);

    // 240 * 320 * 3 = 230400 values match the dimensions given below, so these images are refused
    // for their type and not for a wrong length.
    std::vector<double> doubles(240 * 320 * 3, 10.0);
    std::vector<long long> words(240 * 320 * 3, 1000);
    struct Case {
        Value image;
        std::string text;
    } refused[] = {
        {Value::hypermatrix({240, 320, 3}, Value::real(240 * 320 * 3, 1, doubles)),
         "addframe: The input image must be UINT8.\r\n"},
        {Value::real(240, 320, std::vector<double>(240 * 320, 1.0)), "addframe: The input image must be UINT8.\r\n"},
        {Value::hypermatrix({240, 320, 3}, Value::integer(host::UInt16, 240 * 320 * 3, 1, words)),
         "addframe: The input image must be UINT8.\r\n"},
        {Value::integer(host::Int8, 240, 320, std::vector<long long>(240 * 320, 3)),
         "addframe: The input image must be UINT8.\r\n"},
        {Value::integer(host::Int16, 2, 2, {1, 2, 3, 4}), "addframe: The input image must be UINT8.\r\n"},
        {Value::string("not an image"), "addframe: Internal error for getting the image data.\r\n"},
        {Value::hypermatrix({240, 320, 3}, Value::integer(host::UInt8, 1, 5, {1, 2, 3, 4, 5})),
         "addframe: Internal error for getting the image data.\r\n"},
    };
    // The refusals fall into two groups. Other numeric types are named as not being UINT8, while a
    // value that is no image, or whose data do not fill its dimensions, as with 5 entries for
    // 230400, gets the internal error.
    for (const auto &c : refused) {
        Outcome o = addframe(n, c.image);
        EXPECT_EQ(o.ret, -1) << c.text;
        ASSERT_EQ(o.errors.size(), 1u) << c.text;
        EXPECT_EQ(o.error_text(), c.text);
        EXPECT_TRUE(o.results.empty());
    }
    EXPECT_EQ(listed(), (std::vector<double>{1, 2, 3}));

    // Each side on its own is scaled to the writer's size, bilinearly.
    ASSERT_TRUE(aviclose(n).errors.empty());
    Outcome info = call("aviinfo", {Value::string(path)});
    // Three frames were accepted, so none of the seven refused images may have reached the file.
    EXPECT_EQ(info_field(info, "NumFrames").at(0), 3);
    int r = slot_of(call("aviopen", {Value::string(path)}));
    cv::Mat expected;
    cv::resize(small, expected, {320, 240}, 0, 0, cv::INTER_LINEAR);
    cv::Mat got = from_host(readframe(r).results.at(0));
    EXPECT_LT(mae(got, expected), 4.0);
    cv::Mat nearest;
    cv::resize(small, nearest, {320, 240}, 0, 0, cv::INTER_NEAREST);
    // The codec's own loss could hide which scaling was used. Comparing the two errors settles it:
    // the frame must be nearer to the bilinear version than to the nearest-neighbour one.
    EXPECT_LT(mae(got, expected), mae(got, nearest));
    cv::resize(wide, expected, {320, 240}, 0, 0, cv::INTER_LINEAR);
    EXPECT_LT(mae(from_host(readframe(r).results.at(0)), expected), 4.0);
}

TEST_F(Video, WrongKindOfStream) {
    int reader = slot_of(call("aviopen", {Value::string(fixture())}));
    int writer = avifile(scratch("kind.avi"));
    Outcome add = addframe(reader, ToHost(pattern(0)));
    EXPECT_EQ(add.ret, -1);
    EXPECT_EQ(add.error_text(), "addframe: The opened file is not for writing.\r\n");
    // Both forms of the read are refused on a writer, with and without a frame number, before any
    // frame is looked for.
    for (const Outcome &read : {readframe(writer), readframe(writer, 1)}) {
        EXPECT_EQ(read.ret, -1);
        EXPECT_EQ(read.error_text(), "avireadframe: The opened file is for writing.\r\n");
        EXPECT_TRUE(read.results.empty());
    }
    // Neither refusal moved or closed anything.
    EXPECT_EQ(listed(), (std::vector<double>{1, 2}));
    Outcome first = readframe(reader);
    // The refused addframe must not have advanced the reader, so its first read still gives
    // pattern 0.
    EXPECT_LT(mae(from_host(first.results.at(0)), pattern(0, {160, 120})), 6);
}

TEST_F(Video, HostChecksArgumentShapes) {
    std::string path = scratch("shape.avi");
    // The host's own messages end in a bare newline, whereas the primitives end theirs in a
    // carriage return and a newline. The difference shows which of the two refused a call.
    const std::string one_by_one = ": 1-by-1 matrix expected.\n";
    struct Case {
        const char *name;
        std::vector<Value> args;
        int lhs;
        std::string text;  // "" where the host's wording is not pinned here
    } cases[] = {
        {"avifile", {Value::string(path), Value::real(1, 2, {320, 240})}, 1,
         "avifile: Wrong size for input argument #2: 2-by-1 matrix expected.\n"},
        {"avifile", {Value::string(path), column(320, 240), Value::real(1, 2, {25, 25})}, 1, ""},
        {"avifile", {Value::scalar(1), column(320, 240)}, 1, ""},
        {"avifile", {Value::string(path)}, 1, ""},
        {"avifile", {Value::string(path), Value::integer(host::UInt8, 2, 1, {32, 24})}, 1,
         "avifile: Wrong type for input argument #2: Real matrix expected.\n"},
        {"camopen", {Value::real(1, 2, {0, 1})}, 1, "camopen: Wrong size for input argument #1" + one_by_one},
        {"camopen", {Value::string("0")}, 1, "camopen: Wrong type for input argument #1: Real matrix expected.\n"},
        {"aviclose", {Value::real(2, 1, {1, 2})}, 0, "aviclose: Wrong size for input argument #1" + one_by_one},
        {"aviclose", {Value::real(1, 2, {1, 2})}, 0, "aviclose: Wrong size for input argument #1" + one_by_one},
        {"avireadframe", {Value::scalar(1), Value::real(1, 2, {1, 2})}, 1,
         "avireadframe: Wrong size for input argument #2" + one_by_one},
        {"addframe", {Value::real(1, 2, {1, 2}), Value::scalar(1)}, 1, ""},
        {"aviopen", {Value::scalar(3)}, 1, ""},
        {"aviinfo", {Value::scalar(3)}, 1, ""},
        {"avilistopened", {Value::scalar(3)}, 1, ""},
        {"avicloseall", {Value::scalar(3)}, 0, ""},
    };
    for (const auto &c : cases) {
        Outcome o = call(c.name, c.args, c.lhs);
        // The host raises these errors itself, so ret stays 0 and not -1. No slot has to be open
        // for them, since shapes are checked before slot numbers.
        EXPECT_EQ(o.ret, 0) << c.name;
        ASSERT_EQ(o.errors.size(), 1u) << c.name;
        // All host refusals here begin with the name and "Wrong", whether they concern number,
        // type or size. Where the table has no text, this is all that is asked.
        EXPECT_EQ(o.error_text().rfind(std::string(c.name) + ": Wrong ", 0), 0u) << o.error_text();
        if (!c.text.empty()) {
            EXPECT_EQ(o.error_text(), c.text);
        }
        EXPECT_TRUE(o.results.empty());
    }
    // The path was used in several refused avifile calls, and none of them may have created the
    // file.
    EXPECT_FALSE(fs::exists(path));
    EXPECT_TRUE(listed().empty());
}

TEST_F(Video, FrameRateAndSize) {
    std::string path = scratch("fifteen.avi");
    int n = avifile(path, 640, 480, 15);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(VideoSlots[0].width, 640);
    // The record takes the size in the order width, height. The 320 by 240 pattern added next is
    // scaled up to it.
    EXPECT_EQ(VideoSlots[0].height, 480);
    EXPECT_EQ(addframe(n, ToHost(pattern(0))).ret, 0);
    ASSERT_TRUE(aviclose(n).errors.empty());
    Outcome info = call("aviinfo", {Value::string(path)});
    EXPECT_EQ(info_field(info, "FramesPerSecond").at(0), 15);
    EXPECT_EQ(info_field(info, "Width").at(0), 640);
    EXPECT_EQ(info_field(info, "Height").at(0), 480);
    EXPECT_EQ(info_field(info, "NumFrames").at(0), 1);
}

TEST_F(Video, WritersOpenCVCannotCreate) {
    std::string text = scratch("text.avi");
    // The temporary stream is closed at the end of this statement, so the text is on the disk
    // before anything tries to open it as a video.
    std::ofstream(text) << "not a video\n";
    struct Case {
        std::string path;
        int w, h, fps;
    } cases[] = {
        {scratch("zero.avi"), 0, 0, 25},      {scratch("negative.avi"), -320, 240, 25},
        {scratch("one.avi"), 1, 1, 25},       {scratch("huge.avi"), 1000000, 1000000, 25},
        {scratch("nofps.avi"), 320, 240, 0},  {scratch("backwards.avi"), 320, 240, -5},
        {scratch("no/such/dir.avi"), 320, 240, 25}, {scratch_dir(), 320, 240, 25},
        {"", 320, 240, 25},                   {scratch(std::string(300, 'x') + ".avi"), 320, 240, 25},
        {scratch("absurdfps.avi"), 320, 240, 1000000000},
        {scratch("width0.avi"), 0, 24, 25},   {scratch("upside-down.avi"), 32, -24, 25},
        // Narrower frames make FFmpeg's conversion write past the encoder's frame.
        {scratch("two.avi"), 2, 24, 25},      {scratch("seven.avi"), 7, 16, 25},
        {scratch(std::string(5000, 'x') + ".avi"), 32, 24, 25},
    };
    // The refusal is the primitive's own message only: neither OpenCV's log nor
    // FFmpeg's reaches the terminal (unless TALMO_DEBUG is set).
    testing::internal::CaptureStderr();
    // Each failed call must also give its slot back, or the 16 cases would fill half of the table
    // without a word.
    for (const auto &c : cases) {
        Outcome o = call("avifile", {Value::string(c.path), column(c.w, c.h), Value::scalar(c.fps)});
        EXPECT_EQ(o.ret, -1) << c.path;
        // A rate the container can not hold also says which rates are taken.
        const std::string why = c.fps < 1 || c.fps > 1000 ? "The frame rate must be a whole number in [1, 1000] "
                                                            "frames per second, not " + std::to_string(c.fps) + ".\r\n"
                                                          : "";
        // The reason is added for rates outside 1 to 1000 only: the cases with 0, -5 and
        // 1000000000 get the extra sentence, while those with rate 25 end after the path.
        EXPECT_EQ(o.error_text(), "avifile: Can not create video file " + c.path + ".\r\n" + why);
        EXPECT_TRUE(o.results.empty());
        EXPECT_TRUE(listed().empty());
    }
    // The capture stops here, so it covers the avifile cases and not the aviopen and aviinfo ones
    // below.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    std::string long_path = "/" + std::string(5000, 'p') + ".avi";
    for (const char *name : {"aviopen", "aviinfo"}) {
        // The paths are a file that is no video, a directory, an empty name, one longer than the
        // system takes, an absent file and a name that is not valid UTF-8. The message must repeat
        // each of them byte for byte.
        for (const std::string &p :
             {text, scratch_dir(), std::string(""), long_path, scratch("gone.avi"), scratch("\xe9t\xe9\xff\x80.avi")}) {
            Outcome o = call(name, {Value::string(p)});
            EXPECT_EQ(o.ret, -1) << name << " " << p;
            // The two messages differ in their wording and in the line break after the path, so
            // they cannot be built from one common text.
            std::string expected = std::string(name) == "aviopen"
                                       ? "aviopen: Can not open video file " + p +
                                             ". \nMaybe the codec of the video can not be handled or the file "
                                             "does not exist.\r\n"
                                       : "aviinfo: Can not open video file " + p +
                                             ". Maybe the codec of the video can not be handled.\r\n";
            EXPECT_EQ(o.error_text(), expected);
            EXPECT_TRUE(o.results.empty());
        }
    }
    EXPECT_TRUE(listed().empty());
}

// The test needs a machine without a camera. The odd indexes, among them NaN and infinity, must
// end in the same plain refusal as camera 0.
TEST_F(Video, NoCameraHere) {
    for (const std::vector<Value> &args :
         {std::vector<Value>{}, std::vector<Value>{Value::scalar(0)}, std::vector<Value>{Value::scalar(-1)},
          std::vector<Value>{Value::scalar(7)}, std::vector<Value>{Value::scalar(1e6)},
          std::vector<Value>{Value::scalar(std::nan(""))}, std::vector<Value>{Value::scalar(HUGE_VAL)}}) {
        Outcome o = call("camopen", args);
        EXPECT_EQ(o.ret, -1);
        // camopen puts a comma after its name where the other primitives put a colon, so checks
        // for a "name: " prefix do not fit it.
        EXPECT_EQ(o.error_text(), "camopen, Can not open the camera.\r\n");
        EXPECT_TRUE(o.results.empty());
    }
    EXPECT_TRUE(listed().empty());
    // The failed camera took no slot.
    EXPECT_EQ(slot_of(call("aviopen", {Value::string(fixture())})), 1);
}

TEST_F(Video, InfoUsesItsOwnCapture) {
    int r = slot_of(call("aviopen", {Value::string(fixture())}));
    // Three reads move the reader to frame 4. If aviinfo used the slot's capture to count the
    // frames, this place would be lost.
    for (int i = 0; i < 3; ++i) ASSERT_EQ(readframe(r).ret, 0);
    Outcome info = call("aviinfo", {Value::string(fixture())});
    ASSERT_TRUE(info.errors.empty()) << info.error_text();
    EXPECT_EQ(info_field(info, "NumFrames").at(0), 10);
    EXPECT_EQ(info_field(info, "Width").at(0), 160);
    EXPECT_EQ(info_field(info, "FileSize").at(0), file_size(fixture()));
    // The slot's capture goes on with frame 4.
    cv::Mat fourth = from_host(readframe(r).results.at(0));
    EXPECT_LT(mae(fourth, pattern(3, {160, 120})), 6);
    // The limit alone would mean little if patterns 0 and 3 looked alike. The frame must be at
    // least twice as close to pattern 3, which rules out a restart from the beginning.
    EXPECT_GT(mae(fourth, pattern(0, {160, 120})), 2 * mae(fourth, pattern(3, {160, 120})));
}

TEST_F(Video, RefusedFramesLeaveTheWriterWorking) {
    std::string path = scratch("refused.avi");
    int n = avifile(path);
    std::vector<int> accepted;
    // Notes the frame numbers in the order they went in, so the file can be checked against
    // exactly those at the end.
    auto add = [&](int i) {
        Outcome o = addframe(n, ToHost(pattern(i)));
        EXPECT_EQ(o.ret, 0) << o.error_text();
        accepted.push_back(i);
    };
    add(0);
    add(1);
    add(2);
    // The colour writer takes three channels only: grey and four-channel frames are
    // refused (OpenCV would drop them silently).
    cv::Mat grey(240, 320, CV_8UC1, cv::Scalar(77)), four(240, 320, CV_8UC4, cv::Scalar(1, 2, 3, 4));
    cv::Mat two(120, 160, CV_8UC2, cv::Scalar(1, 2));
    // The two-channel image is also smaller than the writer, so it shows that scaling does not let
    // a wrong channel count through.
    for (const cv::Mat &bad : {grey, four, two}) {
        Outcome o = addframe(n, ToHost(bad));
        EXPECT_EQ(o.ret, -1);
        EXPECT_EQ(o.error_text(), kWriteError);
        EXPECT_TRUE(o.results.empty());
    }
    add(3);
    add(4);
    EXPECT_EQ(listed(), (std::vector<double>{1}));
    ASSERT_TRUE(aviclose(n).errors.empty());
    Outcome info = call("aviinfo", {Value::string(path)});
    // Three frames before the refusals and two after them make 5, so the refused ones left neither
    // a frame nor a gap.
    EXPECT_EQ(info_field(info, "NumFrames").at(0), 5);
    int r = slot_of(call("aviopen", {Value::string(path)}));
    for (int i : accepted) EXPECT_LT(mae(from_host(readframe(r).results.at(0)), pattern(i)), 4.0) << i;
}

TEST_F(Video, TruncatedFileReadsUpToTheBreak) {
    const int N = 20;
    std::string whole = write_video("whole.avi", N);
    std::string cut = scratch("cut.avi");
    {
        std::ifstream in(whole, std::ios::binary);
        // The extra brackets around the first iterator are needed: without them C++ would read
        // this line as the declaration of a function.
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Half of the bytes keep the start of the file, with its header, and lose everything
        // stored at its end. The temporary stream closes here, before the file is opened.
        std::ofstream(cut, std::ios::binary).write(bytes.data(), bytes.size() / 2);
    }
    int r = slot_of(call("aviopen", {Value::string(cut)}));
    ASSERT_EQ(r, 1);
    std::vector<double> errors;
    Outcome o;
    for (;;) {
        o = readframe(r);
        ASSERT_EQ(o.ret, 0) << o.error_text();
        ASSERT_TRUE(o.errors.empty());
        // The break in the file must look like an ordinary end: an empty result without an error,
        // which is the only normal way out of this loop.
        if (o.results.at(0).count() == 0) break;
        // The vector's size before the push is the number of the frame just read, counted from 0,
        // so each frame is compared with its own pattern.
        errors.push_back(mae(from_host(o.results[0]), pattern(int(errors.size()))));
        // Half a file cannot hold all 20 frames. The check also keeps the loop from running on if
        // the end is never reported.
        ASSERT_LT(errors.size(), size_t(N));
    }
    // Every frame before the break is whole; the one the break cuts may be damaged.
    ASSERT_GE(errors.size(), 2u);
    // i + 1 < size leaves out the last frame, the one that may be damaged. At least two frames are
    // required above, so one or more are compared here.
    for (size_t i = 0; i + 1 < errors.size(); ++i) EXPECT_LT(errors[i], 4.0) << "frame " << i + 1;
    EXPECT_EQ(o.printed, kNoFrame);
    Outcome again = readframe(r);
    EXPECT_EQ(again.printed, kNoFrame);
    EXPECT_EQ(again.results.at(0).count(), 0u);
}

TEST_F(Video, WriterWhoseDirectoryIsRemoved) {
    std::string dir = scratch("doomed");
    fs::create_directory(dir);
    // The neighbour takes slot 1 and stays open throughout, to show that trouble in slot 2 does
    // not spread.
    int keep = avifile(scratch("kept.avi"));
    int n = avifile(dir + "/lost.avi");
    ASSERT_EQ(n, 2);
    EXPECT_EQ(addframe(n, ToHost(pattern(0))).ret, 0);
    // On POSIX systems a removed file still takes writes through a handle that is open, so the
    // loss does not show as a failed write by itself.
    fs::remove_all(dir);
    for (int i = 1; i < 3; ++i) {
        Outcome o = addframe(n, ToHost(pattern(i)));
        EXPECT_EQ(o.ret, -1);
        EXPECT_EQ(o.error_text().rfind(kWriteError, 0), 0u) << o.error_text();
        // The first refused frame names the cause. The second only refers back to an earlier
        // write, because the writer has been given up by then, and it must not look as if frames
        // were being taken again.
        EXPECT_NE(o.error_text().find(i == 1 ? "was removed (or its folder was)" : "An earlier write"), std::string::npos);
    }
    // The other writer is untouched by its neighbour's trouble.
    EXPECT_EQ(addframe(keep, ToHost(pattern(0))).ret, 0);
    EXPECT_EQ(listed(), (std::vector<double>{1, 2}));
    Outcome closed = aviclose(n);
    // Closing a stream whose file is gone still works without an error, so the script can always
    // free the slot.
    EXPECT_EQ(closed.ret, 0);
    EXPECT_TRUE(closed.errors.empty());
    EXPECT_EQ(listed(), (std::vector<double>{1}));
}

TEST_F(Video, WriterOfADeviceIsRefused) {
    // /dev/full would take the file's creation and fail every write: a device
    // is refused before any open.  A full disk itself is a hostile case
    // (tests/scilab/cases/lying_writers/video_write.sce).
    std::string path = scratch("full.avi");
    // The name given to avifile is an ordinary one in the scratch folder that only links to the
    // device, so the refusal must follow the link and not judge by the name.
    fs::create_symlink("/dev/full", path);
    Outcome o = call("avifile", {Value::string(path), column(320, 240)});
    EXPECT_EQ(o.ret, -1);
    // The path appears twice, once in the usual message and once at the start of the reason that
    // follows it.
    EXPECT_EQ(o.error_text(), "avifile: Can not create video file " + path + ".\r\n" + path +
                                  " is a device: only regular files, or new names in a folder, are written.\r\n");
    EXPECT_TRUE(listed().empty());
}

TEST_F(Video, OddArgumentsGetClearAnswers) {
    const double nan = std::nan(""), inf = HUGE_VAL;
    int r = slot_of(call("aviopen", {Value::string(fixture())}));
    int w = avifile(scratch("odd.avi"));
    ASSERT_EQ(r, 1);
    ASSERT_EQ(w, 2);
    // Numbers the host turns into the indefinite integer, or far out of range.
    for (double n : {nan, inf, -inf, 1e10, -1e10, -1.0, 2147483648.0}) {
        for (const char *name : {"avireadframe", "addframe", "aviclose"}) {
            std::vector<Value> args = {Value::scalar(n)};
            // addframe needs an image as well; without one the host would refuse the call for its
            // argument count and the slot number would not be looked at.
            if (std::string(name) == "addframe") args.push_back(ToHost(pattern(0)));
            Outcome o = call(name, args, std::string(name) == "aviclose" ? 0 : 1);
            EXPECT_EQ(o.error_text(), std::string(name) + ": The argument should >=1 and <= 32.\r\n") << n;
            EXPECT_TRUE(o.results.empty());
        }
    }
    // None of these three fits into an int, and all of them arrive as -2147483648, the number
    // shown in the message. This is below 1, so the ordinary range check refuses them.
    for (double f : {nan, -inf, 2147483648.0}) {
        Outcome o = call("avireadframe", {Value::scalar(r), Value::scalar(f)});
        EXPECT_EQ(o.error_text(), "avireadframe: The frame index should >=1, but your input is -2147483648.\r\n");
    }
    // 2147483647 is the largest int and a valid frame number. It lies past the end of the ten
    // frames, so the answer is the usual empty one and not an error.
    Outcome far = call("avireadframe", {Value::scalar(r), Value::scalar(2147483647.0)});
    EXPECT_EQ(far.ret, 0);
    EXPECT_EQ(far.printed, kNoFrame);
    EXPECT_EQ(far.results.at(0).count(), 0u);
    // Writer sizes out of any codec's reach, rates of 0 or less: nothing opened.
    for (const auto &size : std::vector<std::pair<double, double>>{
             {nan, 240}, {inf, inf}, {2147483647.0, 2}, {2147483648.0, 2147483648.0}}) {
        Outcome o = call("avifile", {Value::string(scratch("odd2.avi")), Value::real(2, 1, {size.first, size.second})});
        // No rate was passed, so the default applies and the message must end after the path,
        // without the sentence about frame rates.
        EXPECT_EQ(o.error_text(), "avifile: Can not create video file " + scratch("odd2.avi") + ".\r\n");
    }
    // Images of every odd shape: refused clearly or written, never a crash.
    cv::Mat five(120, 160, CV_8UC(5));
    // A cv::Scalar holds four values only, so the five channels are filled byte by byte: 120 * 160
    // * 5 = 96000 bytes, which lie in one block in a freshly made Mat.
    std::fill(five.data, five.data + five.total() * 5, uchar(9));
    struct Case {
        Value image;
        int ret;
        std::string text;  // "" when any clear error will do
    } cases[] = {
        {ToHost(cv::Mat(1, 1, CV_8UC3, cv::Scalar(1, 2, 3))), 0, ""},
        {ToHost(five), -1, kWriteError},
        {Value::empty(), -1, "addframe: The input image must be UINT8.\r\n"},
        {Value::integer(host::UInt8, 0, 5, {}), -1, kWriteError},
        {Value::integer(host::UInt8, 7, 0, {}), -1, kWriteError},
        {Value::integer(host::UInt32, 240, 320, std::vector<long long>(240 * 320, 1)), -1,
         "addframe: Internal error for getting the image data.\r\n"},
        {Value::boolean(2, 2, {1, 0, 1, 0}), -1, "addframe: Internal error for getting the image data.\r\n"},
        {Value::list({Value::scalar(1)}), -1, "addframe: Internal error for getting the image data.\r\n"},
    };
    for (const auto &c : cases) {
        Outcome o = addframe(w, c.image);
        EXPECT_EQ(o.ret, c.ret) << c.image.describe() << " " << o.error_text();
        // A single pixel is the one odd image that is accepted: it has three channels and can be
        // scaled up to the writer's size.
        if (c.ret == 0) {
            EXPECT_TRUE(o.errors.empty()) << o.error_text();
            continue;
        }
        ASSERT_EQ(o.errors.size(), 1u) << c.image.describe();
        if (!c.text.empty()) {
            EXPECT_EQ(o.error_text(), c.text);
        }
        // Even where no exact text is asked for, the error must come from addframe itself and
        // carry its name.
        EXPECT_EQ(o.error_text().rfind("addframe: ", 0), 0u) << o.error_text();
    }
    EXPECT_EQ(listed(), (std::vector<double>{1, 2}));
    // After all the refusals the writer must still take a normal frame, so none of them may have
    // damaged or closed it.
    EXPECT_EQ(addframe(w, ToHost(pattern(0))).ret, 0);
}

TEST_F(Video, OddFrameSizesKeepEveryFrame) {
    // The encoder works on even sizes; frames scaled to an odd writer size must still
    // be taken, not silently dropped.
    std::string path = scratch("odd-size.avi");
    int n = avifile(path, 321, 241);
    ASSERT_EQ(n, 1);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(addframe(n, ToHost(pattern(i))).ret, 0);
    // This frame already has the writer's odd size and needs no scaling to it, so it goes another
    // way than the four before and must not be lost either.
    EXPECT_EQ(addframe(n, ToHost(pattern(4, {321, 241}))).ret, 0);
    ASSERT_TRUE(aviclose(n).errors.empty());
    Outcome info = call("aviinfo", {Value::string(path)});
    ASSERT_TRUE(info.errors.empty()) << info.error_text();
    EXPECT_EQ(info_field(info, "NumFrames").at(0), 5);
    // The file has the next lower even sizes, 321 to 320 and 241 to 240, and aviinfo reports what
    // is in the file, not what avifile was asked for.
    EXPECT_EQ(info_field(info, "Width").at(0), 320);
    EXPECT_EQ(info_field(info, "Height").at(0), 240);
}

TEST_F(Video, SlotNumberTheHostCannotTakeClosesTheStream) {
    // Stacks just large enough for the path but not for the result: the script would
    // never learn the slot number, so the stream must not stay open behind its back.
    const size_t before = host::stack_size();
    int refused = 0;
    bool opened = false;
    // The stack grows by 8 bytes a round, so the narrow range in which the path fits and the
    // result does not is not jumped over. The loop stops at the first size where the open
    // succeeds.
    for (size_t bytes = 64; bytes < 8192 && !opened; bytes += 8) {
        host::set_stack_size(bytes);
        Outcome o;
        try {
            o = call("aviopen", {Value::string(fixture())});
        } catch (const host::StackFull &) {
            continue;  // the argument itself does not fit
        }
        // The full size must be back before the checks, because listed() makes a call of its own
        // and would fail on the small stack.
        host::set_stack_size(before);
        opened = o.errors.empty();
        if (opened) {
            EXPECT_EQ(slot_of(o), 1);
            EXPECT_EQ(listed(), (std::vector<double>{1}));
        } else {
            ++refused;
            // ret is 0 here, as the primitive itself succeeded; the failure came when the result
            // was handed to the host. The stream has to be closed all the same.
            EXPECT_EQ(o.ret, 0) << o.error_text();
            EXPECT_TRUE(o.results.empty());
            EXPECT_TRUE(listed().empty()) << o.error_text();
        }
    }
    // Rounds that end in the catch skip the restoring line above, so it is done once more after
    // the loop.
    host::set_stack_size(before);
    EXPECT_TRUE(opened);
    // Without at least one refusal the sizes tried would have missed the case, and the test would
    // pass without having checked anything.
    EXPECT_GT(refused, 0);
}

TEST(VideoPaths, APathThatCannotBeCopiedIsAnError) {
    // The primitives keep their own copy of the path; a copy the process cannot
    // make is the primitive's own error, never an exception out of the handler.
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer's operator new ends the process when it cannot allocate
    // instead of throwing: the plain builds check this.
    GTEST_SKIP() << "operator new cannot fail by throwing under AddressSanitizer";
#endif
    PrepareCappedChildren();
    // The path is 64 << 20 = 67108864 characters long, while CallCapped is given 32 * kMiB below,
    // so there is no room for another copy of it.
    const std::string path(64 << 20, 'v');
    const Value size = Value::real(2, 1, {320, 240});
    struct Case {
        const char *name;
        std::vector<Value> rest;
    } cases[] = {{"aviinfo", {}}, {"aviopen", {}}, {"avifile", {size}}};
    for (const auto &c : cases) {
        // The arguments are pushed by a function so that CallCapped can choose when to do it. The
        // path goes first and the frame size follows for avifile, which refuses a call without it.
        auto push = [&] {
            host::raw::push(Value::string(path));
            for (const auto &v : c.rest) host::raw::push(v);
        };
        // EXPECT_EXIT runs the call in a child process and wants it to end with code 0. The memory
        // limit and whatever the failed copy leaves behind therefore stay out of the test process.
        EXPECT_EXIT(CallCapped(32 * kMiB, c.name, push, -1, true,
                               std::string(c.name) + ": Internal error: can not alloc memory.\r\n"),
                    testing::ExitedWithCode(0), "")
            << c.name;
    }
}
