#pragma once
// How a refused write shows, and the writers' own hold on the file they make.
// OpenCV 4's VideoWriter::write returns nothing, and a write the disk refuses
// leaves only errno behind (the muxer drops that frame and every later one).
// Header-only: the primitives' builds have no video family of core.
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <opencv2/core.hpp>
#include <opencv2/videoio.hpp>

// Errors a failed write of the output file leaves in errno.
inline bool IsWriteError(int e) { return e == ENOSPC || e == EDQUOT || e == EFBIG || e == EIO || e == EROFS; }

// Writes the frame; the write error it left in errno, else 0.
inline int WriteFrameError(cv::VideoWriter &writer, const cv::Mat &frame) {
    errno = 0;
    writer.write(frame);
    const int e = errno;
    return IsWriteError(e) ? e : 0;
}

namespace talmo {

// What a writer hands FFmpeg for its file: "file:" and the absolute path, so
// that no file name ("pipe:1", "tcp://...", "concat:...") is taken for another
// protocol.
inline std::string OutputUrl(const std::string &path) {
    if (!path.empty() && path[0] == '/') return "file:" + path;
    char cwd[PATH_MAX];
    if (!getcwd(cwd, sizeof cwd)) return "file:" + path;   // the file protocol resolves it alike
    return std::string("file:") + cwd + "/" + path;
}

// The extension of the path's last component, lower case, with its dot ("" if none).
inline std::string OutputExtension(const std::string &path) {
    const size_t slash = path.find_last_of('/');
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = base.find_last_of('.');
    if (dot == std::string::npos || dot == 0) return "";
    std::string ext = base.substr(dot);
    for (char &c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

// A writer's own descriptor on its file, opened when the file is made and kept
// until the writer is closed.  It holds an advisory lock (flock: one per open
// file description, so a second writer of this process is kept off too, not
// only another process's), and shows the file removed under the writer (its
// frames would go nowhere).  The file is made without truncating it: a file
// that another writer holds is left as it is.
//   fd = ClaimOutputFile(path, &created, &why);   // -1: why says what happened
inline int ClaimOutputFile(const std::string &path, bool *created, std::string *why) {
    struct stat st;
    const bool existed = ::stat(path.c_str(), &st) == 0;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) {
        *why = std::strerror(errno);
        return -1;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        *why = "it is not a regular file";
        return -1;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int e = errno;
        ::close(fd);
        *why = e == EWOULDBLOCK ? "another writer (of this or another process) is writing it; close that one first"
                                : std::strerror(e);
        return -1;
    }
    *created = !existed;
    return fd;
}

// The file the descriptor is on has been unlinked (removed, or its folder removed).
inline bool OutputFileRemoved(int fd) {
    struct stat st;
    return fd >= 0 && ::fstat(fd, &st) == 0 && st.st_nlink == 0;
}

// Whether path names the file the descriptor is on.
inline bool OutputFileAt(int fd, const std::string &path) {
    struct stat a, b;
    return fd >= 0 && ::fstat(fd, &a) == 0 && ::stat(path.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

// The file's bytes on the disk: 0 or the errno of a write-back that failed.
inline int SyncOutputFile(int fd) { return fd >= 0 && ::fsync(fd) != 0 && errno != EINVAL ? errno : 0; }

// Removes the writer's file, if the path still names it (a failed writer
// leaves no file that looks whole).
inline void DiscardOutputFile(int fd, const std::string &path) {
    if (OutputFileAt(fd, path)) ::unlink(path.c_str());
}

// The name the descriptor's file has now (the path given may be cut short in
// a slot's record), or "".
inline std::string OutputFilePath(int fd) {
    char link[64], target[PATH_MAX];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = ::readlink(link, target, sizeof target - 1);
    if (n <= 0) return "";
    return std::string(target, static_cast<size_t>(n));
}

// Releases the writer (the muxer writes the index) and checks that every byte
// reached the file: "" when it did, else what went wrong.
inline std::string FinishOutput(cv::VideoWriter &writer, int fd) {
    const bool removed_before = OutputFileRemoved(fd);
    errno = 0;
    writer.release();
    const int e = errno;
    if (removed_before || OutputFileRemoved(fd)) return "it was removed (or its folder was) while it was written";
    if (IsWriteError(e)) return std::strerror(e);
    if (const int s = SyncOutputFile(fd)) return std::strerror(s);
    struct stat st;
    if (fd >= 0 && (::fstat(fd, &st) != 0 || st.st_size == 0)) return "nothing reached the file";
    return "";
}

}  // namespace talmo
