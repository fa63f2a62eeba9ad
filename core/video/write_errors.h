#pragma once
// How a refused write shows: OpenCV 4's VideoWriter::write returns nothing, and
// a write the disk refuses leaves only errno behind (the muxer drops that frame
// and every later one).  Header-only: the primitives' builds have no video
// family of core.
#include <cerrno>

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
