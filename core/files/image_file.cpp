#include "files/image_file.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <sys/mman.h>
#include <unistd.h>
#include <fcntl.h>

#include <opencv2/imgcodecs.hpp>
#include <tiffio.h>

namespace talmo {

namespace {

// libtiff reports a strip it cannot decode (an unknown compression, a
// corrupt stream) to its error handler, and OpenCV's decoder, which installs
// a silent one, may still return the image it allocated, all zeros.  While a
// decode runs, errors (and the one warning below) are kept here instead.
thread_local std::string *tiff_errors = nullptr;

void KeepTiffError(const char *module, const char *format, va_list args) {
    if (!tiff_errors || !tiff_errors->empty()) return;
    char text[256];
    std::vsnprintf(text, sizeof text, format, args);
    // Messages that name the file start ": " here: bytes in memory have no name.
    const char *said = std::strncmp(text, ": ", 2) == 0 ? text + 2 : text;
    *tiff_errors = module && *module ? std::string(module) + ": " + said : std::string(said);
}

// One warning is an error here: strip (or tile) offsets libtiff ignored for a
// wrong count leave it reading the pixels from the file's first bytes.  Every
// other warning (unknown tags, byte counts it recomputes) leaves the image whole.
void KeepTiffWarning(const char *module, const char *format, va_list args) {
    if (!tiff_errors || !tiff_errors->empty()) return;
    char text[256];
    std::vsnprintf(text, sizeof text, format, args);
    if (std::strstr(text, "Offsets") && std::strstr(text, "tag ignored"))
        *tiff_errors = module && *module ? std::string(module) + ": " + text : std::string(text);
}

class TiffErrorsKept {
  public:
    explicit TiffErrorsKept(std::string *sink) : previous_(tiff_errors) {
        // OpenCV installs its silent handler once, the first time its TIFF
        // codec runs: a one-pixel TIFF made and decoded here runs it first,
        // so that ours, installed after it, stays.
        static const bool installed = [] {
            try {
                std::vector<unsigned char> one;
                if (cv::imencode(".tiff", cv::Mat(1, 1, CV_8UC1, cv::Scalar(0)), one)) cv::imdecode(one, cv::IMREAD_UNCHANGED);
            } catch (const cv::Exception &) {
            }
            TIFFSetErrorHandler(KeepTiffError);
            TIFFSetWarningHandler(KeepTiffWarning);
            return true;
        }();
        (void)installed;
        tiff_errors = sink;
    }
    ~TiffErrorsKept() { tiff_errors = previous_; }

  private:
    std::string *previous_;
};

bool IsTiff(const std::vector<unsigned char> &b) {
    return b.size() >= 4 && ((b[0] == 'I' && b[1] == 'I' && (b[2] == 42 || b[2] == 43) && b[3] == 0) ||
                             (b[0] == 'M' && b[1] == 'M' && b[2] == 0 && (b[3] == 42 || b[3] == 43)));
}

// A JPEG's markers walked from SOI: true when an EOI follows the last scan's
// entropy-coded data.  libjpeg decodes data cut short with a warning only,
// filling the rows it never got.  Stray bytes between segments are skipped,
// as libjpeg skips them.
bool JpegComplete(const std::vector<unsigned char> &b) {
    const size_t n = b.size();
    size_t i = 2;
    while (i + 1 < n) {
        if (b[i] != 0xFF) {
            ++i;
            continue;
        }
        const unsigned char marker = b[i + 1];
        if (marker == 0xFF) {  // fill byte
            ++i;
            continue;
        }
        if (marker == 0xD9) return true;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            i += 2;
            continue;
        }
        if (i + 3 >= n) return false;
        const size_t length = size_t(b[i + 2]) << 8 | b[i + 3];
        if (length < 2) return false;
        i += 2 + length;
        if (marker != 0xDA) continue;
        // Entropy-coded data up to the next marker other than a stuffed zero or a restart.
        while (i + 1 < n && !(b[i] == 0xFF && b[i + 1] != 0x00 && !(b[i + 1] >= 0xD0 && b[i + 1] <= 0xD7))) ++i;
    }
    return false;
}

bool IsJpeg(const std::vector<unsigned char> &b) { return b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF; }

// The bytes as a file of their own, for the decoders OpenCV 4.6 reads only by
// name (several pages): a sealed memory file no one else can shorten, named
// through /proc/self/fd.
class PrivateCopy {
  public:
    explicit PrivateCopy(const std::vector<unsigned char> &bytes) {
        fd_ = ::memfd_create("talmo-image", MFD_CLOEXEC | MFD_ALLOW_SEALING);
        if (fd_ < 0) throw std::runtime_error(std::string("cannot copy the file into memory: ") + std::strerror(errno));
        size_t put = 0;
        while (put < bytes.size()) {
            const ssize_t n = ::write(fd_, bytes.data() + put, bytes.size() - put);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                const int error = n < 0 ? errno : EIO;
                ::close(fd_);
                throw std::runtime_error(std::string("cannot copy the file into memory: ") + std::strerror(error));
            }
            put += size_t(n);
        }
        ::fcntl(fd_, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL);
        name_ = "/proc/self/fd/" + std::to_string(fd_);
    }
    ~PrivateCopy() { ::close(fd_); }
    PrivateCopy(const PrivateCopy &) = delete;
    PrivateCopy &operator=(const PrivateCopy &) = delete;
    const std::string &name() const { return name_; }

  private:
    int fd_ = -1;
    std::string name_;
};

}  // namespace

FileKind FileKindOf(const std::vector<unsigned char> &bytes) {
    // PNG: signature (8), IHDR's length and name (8), width, height (8), bit depth, colour type.
    const unsigned char *head = bytes.data();
    const size_t got = bytes.size();
    if (got >= 6 && (std::memcmp(head, "GIF87a", 6) == 0 || std::memcmp(head, "GIF89a", 6) == 0)) return FileKind::kGif;
    static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (got < 26 || std::memcmp(head, kPng, 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0) return FileKind::kOther;
    switch (head[25]) {
    case 0: return FileKind::kPngGrey;
    case 2: return FileKind::kPngRgb;
    case 3: return FileKind::kPngPalette;
    case 4: return FileKind::kPngGreyAlpha;
    case 6: return FileKind::kPngRgbAlpha;
    }
    return FileKind::kOther;
}

cv::Mat DecodeImage(const std::vector<unsigned char> &bytes, int flags, std::string *why) {
    why->clear();
    if (bytes.empty()) return cv::Mat();
    if (IsJpeg(bytes) && !JpegComplete(bytes)) {
        *why = "the JPEG data end before the image does";
        return cv::Mat();
    }
    std::string errors;
    cv::Mat decoded;
    {
        TiffErrorsKept keep(&errors);
        try {
            const cv::Mat buffer(1, int(bytes.size()), CV_8UC1, const_cast<unsigned char *>(bytes.data()));
            decoded = cv::imdecode(buffer, flags);
        } catch (const cv::Exception &) {
            decoded.release();
        }
    }
    if (!errors.empty() && IsTiff(bytes)) {
        *why = "the TIFF decoder reported: " + errors;
        return cv::Mat();
    }
    return decoded;
}

size_t PageCount(const std::vector<unsigned char> &bytes) {
    try {
        PrivateCopy copy(bytes);
        std::string errors;
        TiffErrorsKept keep(&errors);
        return cv::imcount(copy.name(), cv::IMREAD_UNCHANGED);
    } catch (const cv::Exception &) {
        return 0;
    }
}

cv::Mat ReadPage(const std::vector<unsigned char> &bytes, int index, std::string *why) {
    why->clear();
    PrivateCopy copy(bytes);
    std::vector<cv::Mat> pages;
    std::string errors;
    {
        TiffErrorsKept keep(&errors);
        try {
            if (!cv::imreadmulti(copy.name(), pages, index, 1, cv::IMREAD_UNCHANGED) || pages.size() != 1)
                pages.clear();
        } catch (const cv::Exception &) {
            pages.clear();
        }
    }
    if (!errors.empty() && IsTiff(bytes)) {
        *why = "the TIFF decoder reported: " + errors;
        return cv::Mat();
    }
    return pages.empty() ? cv::Mat() : pages[0];
}

void SplitAlpha(const cv::Mat &bgra, cv::Mat *bgr, cv::Mat *alpha) {
    bgr->create(bgra.size(), CV_MAKETYPE(bgra.depth(), 3));
    alpha->create(bgra.size(), CV_MAKETYPE(bgra.depth(), 1));
    cv::Mat outputs[] = {*bgr, *alpha};
    const int from_to[] = {0, 0, 1, 1, 2, 2, 3, 3};
    cv::mixChannels(&bgra, 1, outputs, 2, from_to, 4);
}

}  // namespace talmo
