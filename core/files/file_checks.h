// Files are files: what a reader is given must be a regular file, what a
// writer is given a regular file or a new name in a folder it may write.  A
// FIFO, a device or a folder is refused at once, before any open that could
// block on it (a FIFO named x.png blocks every codec's open until a writer
// comes).  Messages name the path and say what is accepted; the caller puts
// its own name in front.
#ifndef TALMO_FILES_FILE_CHECKS_H
#define TALMO_FILES_FILE_CHECKS_H

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace talmo {

// What a path names, as stat() sees it (symbolic links followed).
enum class PathKind { kMissing, kRegular, kDirectory, kFifo, kDevice, kSocket, kOther };
PathKind KindOfPath(const std::string &path);
// "a folder", "a FIFO", ... for messages.
const char *PathKindName(PathKind kind);

// Throws std::runtime_error unless path names an existing regular file, e.g.
//   "/tmp/x.png" is a FIFO, not a file: only regular files are read
void RequireReadableFile(const std::string &path);

// Throws std::runtime_error unless path is an existing regular file or a new
// name in an existing folder that may be written.
void RequireWritableTarget(const std::string &path);

// The whole file in memory, read through a descriptor opened without
// blocking and checked to be a regular file after it is open (so a FIFO put
// in the file's place between a check and the open still cannot block).
// Throws std::runtime_error when the file cannot be read whole or is larger
// than max_bytes.
std::vector<unsigned char> ReadWholeFile(const std::string &path, size_t max_bytes);

// Writes bytes as the whole of path, or nothing: they go to a new file of a
// unique name in path's folder (made with O_EXCL), every write and the fsync
// checked, and are renamed into place.  On any failure the temporary file is
// removed, an earlier file at path is left as it was, and std::runtime_error
// says what failed, e.g.
//   cannot write "/mnt/x.png": No space left on device
// A symbolic link is written through: the file it names is replaced.  A new
// file gets the permissions open() would give it (0666 less the umask), a
// replaced one keeps its own, and its owner where the writer may give it.
// Being a new file, it is no longer shared with the old one's hard links.
void WriteWholeFile(const std::string &path, const std::vector<unsigned char> &bytes);

}  // namespace talmo

#endif
