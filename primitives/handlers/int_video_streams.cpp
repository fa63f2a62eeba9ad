// Video streams: opening files, cameras and new video files as numbered slots,
// closing and listing them.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <opencv2/videoio/registry.hpp>

#include "handlers.h"
#include "talmo_guard.h"
#include "video_slots.h"
#include "video/file_capture.h"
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

// A descriptor of our own on a writer's new file lets addframe see the file removed
// under the writer (its frames would go nowhere).  Only regular files are watched:
// holding a reader on a pipe or a device would change how it behaves.
int WatchOutputFile(const std::string &path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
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
        auto stream = std::make_unique<VideoWriterStream>();
        stream->writer.open(path, cv::CAP_FFMPEG, cv::VideoWriter::fourcc('X', 'V', 'I', 'D'),
                            static_cast<double>(rate), cv::Size(width, height), true);
        if (!stream->writer.isOpened()) {
            Scierror(999, "%s: Can not create video file %s.\r\n", fname, path.c_str());
            return -1;
        }
        stream->watch_fd = WatchOutputFile(path);
        OccupySlot(index, VIDEO_WRITER, stream.release(), path.c_str());
        VideoSlots[index].width = width;
        VideoSlots[index].height = height;
        return PushSlotNumber(Rhs + 1, index);
    });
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
    ReleaseVideoSlot(n - 1);
    return 0;
}

// avicloseall()
extern "C" int int_avicloseall(char *fname) {
    TALMO_CHECK_COUNTS(fname, 0, 0, 0, 1);
    for (int i = 0; i < MAX_VIDEO_SLOTS; ++i) ReleaseVideoSlot(i);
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
