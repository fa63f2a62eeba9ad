// Video streams: opening files, cameras and new video files as numbered slots,
// closing and listing them.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include <opencv2/videoio/registry.hpp>

#include "handlers.h"
#include "talmo_guard.h"
#include "video_slots.h"
#include "files/file_checks.h"
#include "video/file_capture.h"
#include "video/write_errors.h"
#include "video/writer_limits.h"

namespace {

// The lowest free slot, or -1 after the too-many message.  Runs after every argument
// is fetched and before any stream is made, so a full table opens nothing.
int TakeFreeSlot(const char *fname) {
    int index = FindFreeVideoSlot();
    if (index < 0)
        Scierror(999,
                 "%s: Too many video files (or cameras) opened. Use aviclose or avicloseall to close some "
                 "files (cameras).\r\n",
                 fname);
    return index;
}

// The USB devices present, as their bus/device names: a still camera can only
// have appeared where this list changed.
std::string UsbDevices() {
    std::vector<std::string> names;
    if (DIR *buses = opendir("/dev/bus/usb")) {
        while (const dirent *bus = readdir(buses)) {
            if (bus->d_name[0] == '.') continue;
            const std::string folder = std::string("/dev/bus/usb/") + bus->d_name;
            if (DIR *devices = opendir(folder.c_str())) {
                while (const dirent *device = readdir(devices))
                    if (device->d_name[0] != '.') names.push_back(folder + "/" + device->d_name);
                closedir(devices);
            }
        }
        closedir(buses);
    }
    std::sort(names.begin(), names.end());
    std::string all;
    for (const std::string &n : names) all += n + "\n";
    return all;
}

// Opens a camera as the capture's automatic choice does (each camera backend in
// OpenCV's order; an index of 100 or more names its backend), except that the
// still-camera backend is skipped while the USB devices are those of its last
// empty probe: each probe that finds nothing leaks a few hundred KB inside
// libgphoto2 and libusb, and a script retrying camopen would grow without end.
bool OpenCamera(cv::VideoCapture &capture, int camera) {
    if ((camera / 100) * 100 != 0) return capture.open(camera, cv::CAP_ANY);
    static bool still_probe_empty = false;
    static std::string usb_at_empty_probe;
    for (const cv::VideoCaptureAPIs api : cv::videoio_registry::getCameraBackends()) {
        if (api == cv::CAP_GPHOTO2) {
            const std::string usb = UsbDevices();
            if (still_probe_empty && usb == usb_at_empty_probe) continue;
            if (capture.open(camera, api)) return true;
            still_probe_empty = true;
            usb_at_empty_probe = usb;
            continue;
        }
        if (capture.open(camera, api)) return true;
    }
    return false;
}

// Puts an opened stream into its slot.
void OccupySlot(int index, int kind, void *handle, const char *name) {
    VideoSlot &slot = VideoSlots[index];
    slot.handle = handle;
    slot.kind = kind;
    StoreVideoFileName(index, name);
}

// Pushes the slot number as result 1.  If the host cannot take it the script never
// learns the number, so the stream just opened is closed again: the call leaves the
// table as it found it.
int PushSlotNumber(int pos, int index) {
    int one = 1, number = index + 1;
    int *data = &number;
    if (!createvarfromptr_(&pos, (char *)"i", &one, &one, &data, 1)) {
        ReleaseVideoSlot(index);
        return 0;
    }
    LhsVar(1) = pos;
    return 0;
}

// The containers avifile's XVID stream goes into, by the name's extension
// (FFmpeg's muxer follows the name: ".png" would get an image muxer's file).
bool AviFileExtension(const std::string &ext) {
    return ext == ".avi" || ext == ".mkv" || ext == ".mp4" || ext == ".mov";
}
const char kAviFileExtensions[] = ".avi, .mkv, .mp4 or .mov";

// The frame rates avifile takes: whole ones the writers can store.
bool AviFileRate(int rate) { return rate >= 1 && rate <= static_cast<int>(kMaxWriterFrameRate); }

// Refuses what is no new file or regular file (a FIFO would block the open, a
// device swallow the frames), a name whose extension is no video container's
// and a rate the container can not hold.  The first line is the primitive's
// own message; the second, where there is one, says why.  Folders, missing
// folders and empty names keep the one line they always had.
bool CheckNewVideoFile(const char *fname, const std::string &path, int rate) {
    const talmo::PathKind kind = talmo::KindOfPath(path);
    if (kind != talmo::PathKind::kMissing && kind != talmo::PathKind::kRegular &&
        kind != talmo::PathKind::kDirectory) {
        Scierror(999, "%s: Can not create video file %s.\r\n%s is %s: only regular files, or new names in a folder, are written.\r\n",
                 fname, path.c_str(), path.c_str(), talmo::PathKindName(kind));
        return false;
    }
    const std::string ext = talmo::OutputExtension(path);
    if (!path.empty() && kind != talmo::PathKind::kDirectory && !AviFileExtension(ext)) {
        Scierror(999, "%s: Can not create video file %s.\r\nIts name must end in %s, the containers of its XVID video%s.\r\n",
                 fname, path.c_str(), kAviFileExtensions, ext.empty() ? "" : (", not " + ext).c_str());
        return false;
    }
    if (!AviFileRate(rate)) {
        Scierror(999, "%s: Can not create video file %s.\r\nThe frame rate must be a whole number in [1, %d] frames per second, not %d.\r\n",
                 fname, path.c_str(), static_cast<int>(kMaxWriterFrameRate), rate);
        return false;
    }
    return true;
}

}  // namespace

// n = aviopen(filename)
extern "C" int int_aviopen(char *fname) {
    TALMO_CHECK_COUNTS(fname, 1, 1, 1, 1);
    const char *file = nullptr;
    if (!GetStringArg(1, &file)) return 0;
    int index = TakeFreeSlot(fname);
    if (index < 0) return -1;
    return TalmoGuarded(fname, [&]() -> int {
        const std::string path = file;  // may throw: inside the guard
        auto stream = std::make_unique<VideoCaptureStream>();
        // A file only (a FIFO, a device or a folder refused before any open;
        // no name reaches a network protocol or a pipe).
        std::string refusal;
        // A folder keeps the open message (it blocks nothing); a FIFO or a
        // device gets its own before any open.
        const bool folder = talmo::KindOfPath(path) == talmo::PathKind::kDirectory;
        if (folder || !talmo::OpenFileCapture(stream->capture, path, &refusal) || !stream->capture.isOpened()) {
            if (!refusal.empty()) {
                Scierror(999, "%s: Can not open video file %s: %s.\r\n", fname, path.c_str(), refusal.c_str());
                return -1;
            }
            Scierror(999,
                     "%s: Can not open video file %s. \nMaybe the codec of the video can not be handled or the "
                     "file does not exist.\r\n",
                     fname, path.c_str());
            return -1;
        }
        OccupySlot(index, VIDEO_CAPTURE, stream.release(), path.c_str());
        return PushSlotNumber(2, index);
    });
}

// n = camopen() or n = camopen(index)
extern "C" int int_camopen(char *fname) {
    TALMO_CHECK_COUNTS(fname, 0, 1, 1, 1);
    int camera = -1;  // any available camera
    if (Rhs == 1) {
        const int *value = FetchVideoInts(1, 1, 1);
        if (!value) return 0;
        camera = value[0];
    }
    int index = TakeFreeSlot(fname);
    if (index < 0) return -1;
    return TalmoGuarded(fname, [&]() -> int {
        auto stream = std::make_unique<VideoCaptureStream>();
        if (!OpenCamera(stream->capture, camera) || !stream->capture.isOpened()) {
            Scierror(999, "%s, Can not open the camera.\r\n", fname);
            return -1;
        }
        // Requests only: the driver decides what it delivers.
        stream->capture.set(cv::CAP_PROP_FRAME_WIDTH, 320.0);
        stream->capture.set(cv::CAP_PROP_FRAME_HEIGHT, 240.0);
        stream->capture.set(cv::CAP_PROP_FPS, 25.0);
        OccupySlot(index, VIDEO_CAPTURE, stream.release(), "camera");
        return PushSlotNumber(2, index);
    });
}

// n = avifile(filename, [width; height]) or n = avifile(filename, [width; height], fps)
extern "C" int int_avifile(char *fname) {
    TALMO_CHECK_COUNTS(fname, 2, 3, 1, 1);
    const char *file = nullptr;
    if (!GetStringArg(1, &file)) return 0;
    const int *size = FetchVideoInts(2, 2, 1);
    if (!size) return 0;
    const int width = size[0], height = size[1];
    int rate = 25;
    if (Rhs == 3) {
        const int *value = FetchVideoInts(3, 1, 1);
        if (!value) return 0;
        rate = value[0];
    }
    int index = TakeFreeSlot(fname);
    if (index < 0) return -1;
    return TalmoGuarded(fname, [&]() -> int {
        const std::string path = file;  // may throw: inside the guard
        if (!WriterWidthSupported(width)) {
            Scierror(999, "%s: Can not create video file %s.\r\n", fname, path.c_str());
            return -1;
        }
        if (!CheckNewVideoFile(fname, path, rate)) return -1;
        // Made and locked before the writer opens it: a second writer of the
        // same file, here or in another process, is refused and leaves it be.
        bool created = false;
        std::string why;
        int fd = -1;
        if (talmo::KindOfPath(path) != talmo::PathKind::kDirectory && !path.empty()) {
            fd = talmo::ClaimOutputFile(path, &created, &why);
            if (fd < 0 && talmo::KindOfPath(path) == talmo::PathKind::kRegular) {
                why[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(why[0])));
                Scierror(999, "%s: Can not create video file %s.\r\n%s.\r\n", fname, path.c_str(), why.c_str());
                return -1;
            }
        }
        auto stream = std::make_unique<VideoWriterStream>();
        stream->watch_fd = fd;   // closed with the stream, which unlocks the file
        stream->writer.open(talmo::OutputUrl(path), cv::CAP_FFMPEG, cv::VideoWriter::fourcc('X', 'V', 'I', 'D'),
                            static_cast<double>(rate), cv::Size(width, height), true);
        if (!stream->writer.isOpened() || fd < 0 || !talmo::OutputFileAt(fd, path)) {
            stream->writer.release();
            if (created) talmo::DiscardOutputFile(fd, path);
            Scierror(999, "%s: Can not create video file %s.\r\n", fname, path.c_str());
            return -1;
        }
        VideoWriterStream *open = stream.get();
        stream->finish = std::make_unique<talmo::FinishOnSignal>([open] { open->writer.release(); });
        OccupySlot(index, VIDEO_WRITER, stream.release(), path.c_str());
        VideoSlots[index].width = width;
        VideoSlots[index].height = height;
        return PushSlotNumber(Rhs + 1, index);
    });
}

// Closes a writer's slot; "" when its file was finished whole, else what went
// wrong, after the file was removed (a failure addframe reported is not
// reported again).
std::string CloseWriterSlot(int index) {
    std::lock_guard<std::recursive_mutex> hold(talmo::FinishingLock());
    VideoWriterStream *stream = SlotWriter(index);
    std::string why;
    if (stream && !stream->failed) {
        const std::string path = talmo::OutputFilePath(stream->watch_fd);
        try {
            why = talmo::FinishOutput(stream->writer, stream->watch_fd);
        } catch (...) {
            why = "the writer failed while finishing it";
        }
        if (!why.empty()) talmo::DiscardOutputFile(stream->watch_fd, path);
    }
    ReleaseVideoSlot(index);
    return why;
}

// aviclose(n)
extern "C" int int_aviclose(char *fname) {
    TALMO_CHECK_COUNTS(fname, 1, 1, 0, 1);
    const int *value = FetchVideoInts(1, 1, 1);
    if (!value) return 0;
    const int n = value[0];
    if (!CheckVideoSlotNumber(fname, n)) return 0;
    if (!VideoSlotIsOpen(n - 1)) {
        Scierror(999, "%s: The %d'th file is not opened.\r\n", fname, n);
        return 0;
    }
    const std::string name = VideoSlots[n - 1].fileName;
    const std::string why = CloseWriterSlot(n - 1);
    if (!why.empty()) {
        Scierror(999, "%s: Can not finish video file %s: %s.\r\nThe file has been removed: none of its frames is kept.\r\n",
                 fname, name.c_str(), why.c_str());
        return -1;
    }
    return 0;
}

// avicloseall()
extern "C" int int_avicloseall(char *fname) {
    TALMO_CHECK_COUNTS(fname, 0, 0, 0, 1);
    std::string failed;
    for (int i = 0; i < MAX_VIDEO_SLOTS; ++i) {
        const std::string name = VideoSlots[i].fileName;
        const std::string why = CloseWriterSlot(i);
        if (!why.empty() && failed.empty()) failed = name + ": " + why;
    }
    if (!failed.empty()) {
        Scierror(999, "%s: Can not finish video file %s.\r\nThe file has been removed: none of its frames is kept; the other files are closed.\r\n",
                 fname, failed.c_str());
        return -1;
    }
    return 0;
}

// numbers = avilistopened()
extern "C" int int_avilistopened(char *fname) {
    TALMO_CHECK_COUNTS(fname, 0, 0, 1, 1);
    double numbers[MAX_VIDEO_SLOTS];
    int count = 0;
    for (int i = 0; i < MAX_VIDEO_SLOTS; ++i)
        if (VideoSlotIsOpen(i)) numbers[count++] = i + 1;
    int pos = 1, one = 1;
    double *data = numbers;
    if (!createvarfromptr_(&pos, (char *)"d", &count, &one, &data, 1)) return 0;
    LhsVar(1) = 1;
    return 0;
}
