#include "files/file_checks.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace talmo {
namespace {

PathKind KindOfMode(mode_t mode) {
    if (S_ISREG(mode)) return PathKind::kRegular;
    if (S_ISDIR(mode)) return PathKind::kDirectory;
    if (S_ISFIFO(mode)) return PathKind::kFifo;
    if (S_ISCHR(mode) || S_ISBLK(mode)) return PathKind::kDevice;
    if (S_ISSOCK(mode)) return PathKind::kSocket;
    return PathKind::kOther;
}

std::runtime_error NotAFile(const std::string &path, PathKind kind, const char *accepted) {
    return std::runtime_error("\"" + path + "\" is " + PathKindName(kind) + ", not a file: " + accepted);
}

std::string FolderOf(const std::string &path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

}  // namespace

PathKind KindOfPath(const std::string &path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return PathKind::kMissing;
    return KindOfMode(st.st_mode);
}

const char *PathKindName(PathKind kind) {
    switch (kind) {
    case PathKind::kMissing: return "missing";
    case PathKind::kRegular: return "a regular file";
    case PathKind::kDirectory: return "a folder";
    case PathKind::kFifo: return "a FIFO";
    case PathKind::kDevice: return "a device";
    case PathKind::kSocket: return "a socket";
    case PathKind::kOther: break;
    }
    return "not a regular file";
}

void RequireReadableFile(const std::string &path) {
    if (path.empty()) throw std::runtime_error("the file name is empty");
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        throw std::runtime_error("cannot open \"" + path + "\": " + std::strerror(errno));
    const PathKind kind = KindOfMode(st.st_mode);
    if (kind != PathKind::kRegular) throw NotAFile(path, kind, "only regular files are read");
}

void RequireWritableTarget(const std::string &path) {
    if (path.empty()) throw std::runtime_error("the file name is empty");
    struct stat st;
    if (::stat(path.c_str(), &st) == 0) {
        const PathKind kind = KindOfMode(st.st_mode);
        if (kind != PathKind::kRegular)
            throw NotAFile(path, kind, "only regular files, or new names in a folder, are written");
        if (::access(path.c_str(), W_OK) != 0)
            throw std::runtime_error("cannot write \"" + path + "\": " + std::strerror(errno));
        return;
    }
    if (errno != ENOENT) throw std::runtime_error("cannot write \"" + path + "\": " + std::strerror(errno));
    const std::string folder = FolderOf(path);
    if (::stat(folder.c_str(), &st) != 0)
        throw std::runtime_error("cannot write \"" + path + "\": its folder \"" + folder + "\" does not exist");
    if (!S_ISDIR(st.st_mode))
        throw std::runtime_error("cannot write \"" + path + "\": \"" + folder + "\" is not a folder");
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        throw std::runtime_error("cannot write \"" + path + "\": its folder \"" + folder + "\" is not writable");
}

std::vector<unsigned char> ReadWholeFile(const std::string &path, size_t max_bytes) {
    RequireReadableFile(path);
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) throw std::runtime_error("cannot open \"" + path + "\": " + std::strerror(errno));
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st;
    if (::fstat(fd, &st) != 0) throw std::runtime_error("cannot read \"" + path + "\": " + std::strerror(errno));
    if (!S_ISREG(st.st_mode)) throw NotAFile(path, KindOfMode(st.st_mode), "only regular files are read");
    if (static_cast<unsigned long long>(st.st_size) > max_bytes)
        throw std::runtime_error("\"" + path + "\" holds " + std::to_string(st.st_size) +
                                 " bytes, more than the " + std::to_string(max_bytes) + " read at most");
    std::vector<unsigned char> bytes;
    bytes.resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw std::runtime_error("cannot read \"" + path + "\": " + std::strerror(errno));
        if (n == 0) break;  // shortened while being read: what is there is decoded (or refused) as it stands
        got += static_cast<size_t>(n);
    }
    bytes.resize(got);
    return bytes;
}

}  // namespace talmo
