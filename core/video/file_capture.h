#pragma once
// Captures of files, not of whatever a name can reach.  FFmpeg opens URLs and
// pipes by name ("tcp://...", "pipe:0"): a file name given to it as it is
// could connect to a server or read the interpreter's standard input.  A file
// is opened as "file:" and its absolute path, with the file protocol alone
// allowed; a FIFO, a device or a folder is refused before any open (an open
// on a FIFO blocks until a writer comes).  Header-only: the primitives call it
// in builds without the reader's family.
#include <cerrno>
#include <climits>
#include <cstring>
#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <string>

#include <unistd.h>

#include <opencv2/videoio.hpp>

#include "files/file_checks.h"

namespace talmo {

// The protocols a stream may use (only when its reader asked for streams):
// never "pipe", the interpreter's own standard input.
constexpr const char *kStreamProtocols =
    "file,http,https,tcp,tls,udp,rtp,rtsp,rtmp,rtmps,srtp,hls,crypto,httpproxy,data";

inline bool IsUrl(const std::string &path) { return path.find("://") != std::string::npos; }

// "file:" and the absolute path: a file named "pipe:0" or "tcp:x" is that file.
inline std::string FileUrl(const std::string &path) {
    std::string full = path;
    if (char *real = realpath(path.c_str(), nullptr)) {
        full = real;
        std::free(real);
    } else if (!path.empty() && path[0] != '/') {
        char cwd[PATH_MAX];
        if (getcwd(cwd, sizeof cwd)) full = std::string(cwd) + "/" + path;
    }
    return "file:" + full;
}

// What FFmpeg is given for a name, and whether it is a stream's URL.
struct CaptureSource {
    std::string url;
    bool stream = false;
};

// A URL only where streams are allowed and no file has that name; else a
// file's, which must be a regular file.  A missing file is left to the open,
// whose message says so.
inline CaptureSource SourceOf(const std::string &path, bool streams) {
    const PathKind kind = KindOfPath(path);
    if (streams && IsUrl(path) && kind == PathKind::kMissing) return {path, true};
    if (kind != PathKind::kMissing) {
        try {
            RequireReadableFile(path);
        } catch (const std::runtime_error &e) {
            throw std::runtime_error("Can not open video file " + path + ": " + e.what() + ".");
        }
    }
    return {path.empty() ? path : FileUrl(path), false};
}

// OpenCV's FFmpeg capture reads its options from this variable at each open:
// set for one open, the user's own options kept in front (ours win: the later
// setting of a key does), put back after it.
class CaptureOptions {
public:
    explicit CaptureOptions(const std::string &ours) : lock_(Mutex()) {
        const char *theirs = std::getenv(kName);
        had_ = theirs != nullptr;
        if (had_) old_ = theirs;
        const std::string all = had_ && !old_.empty() ? old_ + "|" + ours : ours;
        setenv(kName, all.c_str(), 1);
    }
    ~CaptureOptions() {
        if (had_)
            setenv(kName, old_.c_str(), 1);
        else
            unsetenv(kName);
    }
    CaptureOptions(const CaptureOptions &) = delete;
    CaptureOptions &operator=(const CaptureOptions &) = delete;

private:
    static constexpr const char *kName = "OPENCV_FFMPEG_CAPTURE_OPTIONS";
    static std::mutex &Mutex() {
        static std::mutex m;
        return m;
    }
    std::lock_guard<std::mutex> lock_;
    bool had_ = false;
    std::string old_;
};

// Opens the capture of a source: a file through the file protocol only; a
// stream through the network protocols, its open and each read bounded by
// timeout_ms.
inline bool OpenSourceCapture(cv::VideoCapture &capture, const CaptureSource &source, int timeout_ms) {
    if (!source.stream) {
        CaptureOptions only("protocol_whitelist;file");
        return capture.open(source.url, cv::CAP_FFMPEG);
    }
    CaptureOptions network(std::string("protocol_whitelist;") + kStreamProtocols);
    return capture.open(source.url, cv::CAP_FFMPEG,
                        {cv::CAP_PROP_OPEN_TIMEOUT_MSEC, timeout_ms, cv::CAP_PROP_READ_TIMEOUT_MSEC, timeout_ms});
}

// What errno says of a failure that OpenCV reports as a plain false: the
// system's refusals by their own words ("" for any other errno).
inline std::string SystemRefusal(int e) {
    switch (e) {
    case EAGAIN:
        return "the system refused a new thread (" + std::string(std::strerror(e)) +
               ": the process limit, ulimit -u, or no memory for its stack)";
    case ENOMEM: return "no more memory (" + std::string(std::strerror(e)) + ")";
    case EMFILE:
    case ENFILE: return "no more file descriptors (" + std::string(std::strerror(e)) + "; see ulimit -n)";
    default: return "";
    }
}

// A capture of a regular file.  False when OpenCV could not open it; throws
// std::runtime_error for a name that is not a regular file.
// *refusal gets the system's refusal that made it fail, if any.
inline bool OpenFileCapture(cv::VideoCapture &capture, const std::string &path, std::string *refusal = nullptr) {
    const CaptureSource source = SourceOf(path, false);
    errno = 0;
    const bool opened = OpenSourceCapture(capture, source, 0);
    const int e = errno;
    if (!opened && refusal) *refusal = SystemRefusal(e);
    return opened;
}

}  // namespace talmo
