#include "files/file_checks.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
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

void WriteWholeFile(const std::string &path, const std::vector<unsigned char> &bytes) {
    RequireWritableTarget(path);
    // Through a symbolic link to the file it names: renaming over the link
    // would replace the link itself.
    std::string target = path;
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        char resolved[PATH_MAX];
        if (!::realpath(path.c_str(), resolved))
            throw std::runtime_error("cannot write \"" + path + "\": " + std::strerror(errno));
        target = resolved;
    }
    mode_t mode;
    bool replacing = false;
    if (::stat(target.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
        replacing = true;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    const std::string folder = FolderOf(target);
    const size_t slash = target.find_last_of('/');
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    std::string temp = (folder == "/" ? "/" : folder + "/") + "." + base + ".XXXXXX";
    std::vector<char> name(temp.begin(), temp.end());
    name.push_back('\0');
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) throw std::runtime_error("cannot write \"" + path + "\": " + std::strerror(errno));
    temp = name.data();
    auto fail = [&](int error) {
        ::unlink(temp.c_str());
        return std::runtime_error("cannot write \"" + path + "\": " + std::strerror(error));
    };
    size_t put = 0;
    while (put < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + put, bytes.size() - put);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int error = n < 0 ? errno : EIO;
            ::close(fd);
            throw fail(error);
        }
        put += static_cast<size_t>(n);
    }
    // A replaced file keeps its owner where the writer may give it (root
    // may); else it is the writer's, and written all the same.
    if (replacing && (st.st_uid != ::geteuid() || st.st_gid != ::getegid())) {
        const int kept = ::fchown(fd, st.st_uid, st.st_gid);
        (void)kept;
    }
    if (::fchmod(fd, mode) != 0 || ::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        throw fail(error);
    }
    if (::close(fd) != 0) throw fail(errno);
    if (::rename(temp.c_str(), target.c_str()) != 0) throw fail(errno);
    // The rename itself survives a crash once the folder is synced; a folder
    // that cannot be synced leaves a complete file all the same.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

}  // namespace talmo
