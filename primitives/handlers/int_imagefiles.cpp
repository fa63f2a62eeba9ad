// Image files: imread, int_imwrite, imfinfo.
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include <opencv2/imgcodecs.hpp>

#include "files/file_checks.h"
#include "files/image_file.h"
#include "files/png_palette.h"
#include "handlers.h"
#include "talmo_bridge.h"
#include "talmo_guard.h"

namespace {

// Bits per channel element, as the image record's depth gives them with the sign bit cleared.
int bits_of(int cv_depth) {
    switch (cv_depth) {
    case CV_8U:
    case CV_8S: return 8;
    case CV_16U:
    case CV_16S:
    case CV_16F: return 16;
    case CV_32S:
    case CV_32F: return 32;
    case CV_64F: return 64;
    }
    return 0;
}

const char *color_type(int channels) {
    if (channels == 1) return "grayscale";
    if (channels == 3 || channels == 4) return "truecolor";
    return "";
}

// The file's bytes, read whole (no codec opens or maps the file itself);
// false after the error is reported.  A missing name, an empty one and a
// folder keep the primitive's own message (`cannot`, e.g. "%s: Can not open
// file %s"); a FIFO, a device or a socket is refused as such before any open
// that could block, and a file that cannot be read says why.
bool read_image_file(char *fname, const char *file, const char *cannot, std::vector<unsigned char> *bytes) {
    try {
        talmo::RequireReadableFile(file);
        *bytes = talmo::ReadWholeFile(file, talmo::kMaxImageFileBytes);
        return true;
    } catch (const std::runtime_error &e) {
        const talmo::PathKind kind = talmo::KindOfPath(file);
        const std::string head = std::string(fname) + ": " + cannot;
        if (!*file || kind == talmo::PathKind::kMissing || kind == talmo::PathKind::kDirectory)
            Scierror(999, "%s %s.\r\n", head.c_str(), file);
        else if (kind != talmo::PathKind::kRegular)
            Scierror(999, "%s: %s.\r\n", fname, e.what());
        else
            Scierror(999, "%s %s: %s.\r\n", head.c_str(), file, e.what());
        return false;
    }
}

// The primitive's own "can not open" message, with the decoder's reason when one is known.
void report_undecodable(char *fname, const char *cannot, const char *file, const std::string &why) {
    if (why.empty())
        Scierror(999, "%s: %s %s.\r\n", fname, cannot, file);
    else
        Scierror(999, "%s: %s %s: %s.\r\n", fname, cannot, file, why.c_str());
}

}  // namespace

// info = imfinfo(filename)
extern "C" int int_imfinfo(char *fname) {
    TALMO_CHECK_COUNTS(fname, 1, 1, 1, 1);
    const char *file = nullptr;
    if (!GetStringArg(1, &file)) return 0;
    return TalmoGuarded(fname, [&]() -> int {
        std::vector<unsigned char> bytes;
        if (!read_image_file(fname, file, "Can not open image file", &bytes)) return -1;
        std::string why;
        cv::Mat image = talmo::DecodeImage(bytes, cv::IMREAD_UNCHANGED, &why);
        if (image.empty()) {
            report_undecodable(fname, "Can not open image file", file, why);
            return -1;
        }
        int pos = 2, seven = 7, rows = 7, one = 1, l = 0;
        if (!createvar_(&pos, (char *)"m", &seven, &one, &l, 1)) return 0;
        static const char *names[] = {"V", "Filename", "FileSize", "Width", "Height", "BitDepth", "ColorType"};
        int k = 1;
        if (!createlistvarfromptr_(&pos, &k, (char *)"S", &rows, &one, (void *)names, 1)) return 0;
        if (!PutListText(pos, 2, file)) return 0;
        // A 64-bit size: files of 2 GiB and more keep their true size.
        struct stat st;
        if (stat(file, &st) != 0) {
            Scierror(999, "%s: Can not get the information of file %s.\r\n", fname, file);
            return -1;
        }
        if (!PutListNumber(pos, 3, static_cast<double>(st.st_size))) return 0;
        if (!PutListNumber(pos, 4, image.cols)) return 0;
        if (!PutListNumber(pos, 5, image.rows)) return 0;
        if (!PutListNumber(pos, 6, bits_of(image.depth()))) return 0;
        if (!PutListText(pos, 7, color_type(image.channels()))) return 0;
        LhsVar(1) = 2;
        return 0;
    });
}

namespace {

// The image record's depth for an OpenCV depth; 0 when the record has none.
int ipl_depth_of(int cv_depth) {
    switch (cv_depth) {
    case CV_8U: return IPL_DEPTH_8U;
    case CV_8S: return static_cast<int>(IPL_DEPTH_8S);
    case CV_16U: return IPL_DEPTH_16U;
    case CV_16S: return static_cast<int>(IPL_DEPTH_16S);
    case CV_32S: return static_cast<int>(IPL_DEPTH_32S);
    case CV_32F: return IPL_DEPTH_32F;
    case CV_64F: return IPL_DEPTH_64F;
    }
    return 0;
}

// cvLoadImage(name, -1) of the file's bytes: depth and channels as stored.
// Empty when they cannot be decoded (a decoder's exception is such a case too;
// *why then says why when the decoder knows) or the depth has no record
// counterpart; an image the record cannot describe (more than 2^31 bytes)
// throws std::bad_alloc, which the guard reports.
cv::Mat load_image(const std::vector<unsigned char> &bytes, std::string *why) {
    cv::Mat decoded = talmo::DecodeImage(bytes, cv::IMREAD_UNCHANGED, why);
    if (decoded.empty() || !ipl_depth_of(decoded.depth())) return cv::Mat();
    if (decoded.total() * decoded.elemSize() > size_t(INT_MAX)) throw std::bad_alloc();
    return decoded;
}

// cvSaveImage: 1 when written whole, 0 when OpenCV refused (an unknown
// extension included: the encoder is found by the name's, as cv::imwrite
// finds it) or the file could not be written.  The file is encoded in memory
// and written under a temporary name renamed into place, so that a failure
// (a full disk) leaves no partial file and an earlier one as it was.
int save_image(const char *name, IplImage *image) {
    std::vector<unsigned char> bytes;
    try {
        if (!cv::imencode(name, cv::cvarrToMat(image), bytes)) return 0;
    } catch (const cv::Exception &) {
        return 0;
    }
    try {
        talmo::WriteWholeFile(name, bytes);
    } catch (const std::runtime_error &) {
        return 0;
    }
    return 1;
}

// The page argument: a positive whole number; 0 when it is not (reported).
int page_argument(char *fname, int pos, double *page) {
    int m = 0, n = 0, l = 0;
    if (!getrhsvar_(&pos, (char *)"d", &m, &n, &l, 1)) return 0;
    const double k = m * n == 1 ? *stk(l) : 0;
    if (!(k >= 1 && k <= INT_MAX && k == static_cast<int>(k))) {
        Scierror(999, "%s: Wrong value for input argument #%d: A positive integer page number expected.\r\n", fname,
                 pos);
        return 0;
    }
    *page = k;
    return 1;
}

// An image result at `pos`; 0 when the pixels could not be buffered, reported.
int put_image(char *fname, const cv::Mat &m, int pos) {
    IplImage image = cvIplImage(m);
    if (IplImg2Mat(&image, pos)) return 1;
    Scierror(999, "%s: Internal error: can not alloc memory.\r\n", fname);
    return 0;
}

// The empty double matrix [] at `pos`.
int put_empty(int pos) {
    int zero = 0, l = 0;
    return createvar_(&pos, (char *)"d", &zero, &zero, &l, 1) ? 1 : 0;
}

// [im, map] of a palette PNG at `pos` and `pos` + 1, its opacities at `pos` + 2
// when asked; 0 when the file would not decode or a result could not be made.
int put_palette_image(char *fname, const char *file, const std::vector<unsigned char> &bytes, int pos,
                      bool with_alpha) {
    talmo::PaletteImage p;
    if (!talmo::ReadPalettePng(bytes, &p)) {
        Scierror(999, "%s: Can not open file %s.\r\n", fname, file);
        return 0;
    }
    if (!put_image(fname, p.indices, pos)) return 0;
    // The map is N x 3 already: written as the host's column after column.
    cv::Mat columns = p.map.t();
    if (!Create2DDoubleMat(pos + 1, p.map.rows, 3, columns.ptr<double>())) return 0;
    if (!with_alpha) return 1;
    return p.alpha.empty() ? put_empty(pos + 2) : put_image(fname, p.alpha, pos + 2);
}

// [im, map [, alpha]] of a decoded true-colour or grey image from `pos` on:
// map is []; four channels are the colour planes and the alpha plane (a grey
// PNG with alpha decodes as four equal-colour channels: one plane of them).
int put_colour_image(char *fname, const cv::Mat &decoded, bool grey, int pos, bool with_alpha) {
    cv::Mat colour = decoded, alpha;
    if (decoded.channels() == 4) {
        talmo::SplitAlpha(decoded, &colour, &alpha);
        if (grey) cv::extractChannel(colour, colour, 0);
    }
    if (!put_image(fname, colour, pos) || !put_empty(pos + 1)) return 0;
    if (!with_alpha) return 1;
    return alpha.empty() ? put_empty(pos + 2) : put_image(fname, alpha, pos + 2);
}

}  // namespace

// im = imread(filename [, page]); [im, map [, alpha]] = imread(filename [, page])
extern "C" int int_imread(char *fname) {
    TALMO_CHECK_COUNTS(fname, 1, 2, 1, 3);
    const char *file = nullptr;
    double page = 1;
    if (!GetStringArg(1, &file)) return 0;
    if (Rhs == 2 && !page_argument(fname, 2, &page)) return 0;
    return TalmoGuarded(fname, [&]() -> int {
        std::vector<unsigned char> bytes;
        if (!read_image_file(fname, file, "Can not open file", &bytes)) return -1;
        // Only the several-result forms look at the file's kind.
        const talmo::FileKind kind = Lhs >= 2 ? talmo::FileKindOf(bytes) : talmo::FileKind::kOther;
        std::string why;
        cv::Mat decoded = load_image(bytes, &why);
        if (decoded.empty() && Lhs >= 2 && kind == talmo::FileKind::kGif) {
            Scierror(999, "%s: Can not read GIF file %s: OpenCV 4.6 has no GIF decoder.\r\n", fname, file);
            return -1;
        }
        if (decoded.empty()) {
            report_undecodable(fname, "Can not open file", file, why);
            return -1;
        }
        if (page > 1) {
            const size_t pages = talmo::PageCount(bytes);
            if (page > pages) {
                Scierror(999, "%s: Wrong value for input argument #2: Page %d asked, file %s has %d page(s).\r\n",
                         fname, static_cast<int>(page), file, static_cast<int>(pages));
                return -1;
            }
            decoded = talmo::ReadPage(bytes, static_cast<int>(page) - 1, &why);
            if (decoded.empty()) {
                report_undecodable(fname, "Can not open file", file, why);
                return -1;
            }
        }
        // Results follow the arguments.
        const int pos = Rhs + 1;
        // One result: the decoder's pixels as they are, planes in the record's order.
        const int made = Lhs <= 1 ? put_image(fname, decoded, pos)
                         : kind == talmo::FileKind::kPngPalette
                             ? put_palette_image(fname, file, bytes, pos, Lhs == 3)
                             : put_colour_image(fname, decoded, kind == talmo::FileKind::kPngGreyAlpha, pos, Lhs == 3);
        if (!made) return -1;
        for (int k = 1; k <= std::max(Lhs, 1); ++k) LhsVar(k) = pos + k - 1;
        return 0;
    });
}

// ok = int_imwrite(image, filename)
extern "C" int int_imwrite(char *fname) {
    TALMO_CHECK_COUNTS(fname, 2, 2, 1, 1);
    int one = 1, three = 3, lr = 0;
    const char *file = nullptr;
    if (!GetStringArg(2, &file)) return 0;
    if (!createvar_(&three, (char *)"d", &one, &one, &lr, 1)) return 0;
    *stk(lr) = -1;
    // Every refusal leaves the result at -1 and returns 0, as does an exception.
    TalmoGuarded(fname, [&]() -> int {
        ImagePtr image(Mat2IplImg(1));
        if (!image) {
            Scierror(999, "%s: Internal error: can not alloc memory.\r\n", fname);
            return 0;
        }
        if (image->nChannels != 1 && image->nChannels != 3) {
            Scierror(999, "%s: Only single-channel or 3-channel can be saved.\r\n", fname);
            return 0;
        }
        if (image->depth != IPL_DEPTH_8U) {
            Scierror(999, "%s: Only UINT8 image can be saved.\r\n", fname);
            return 0;
        }
        // A FIFO or a device in the file's place is refused before anything
        // could open it (a FIFO's open would block, /dev/full takes bytes it
        // never writes); a name OpenCV cannot write (a folder, a missing
        // folder) is its 0, as before, and never opened either.
        const talmo::PathKind kind = talmo::KindOfPath(file);
        if (kind != talmo::PathKind::kMissing && kind != talmo::PathKind::kRegular &&
            kind != talmo::PathKind::kDirectory) {
            try {
                talmo::RequireWritableTarget(file);
            } catch (const std::runtime_error &e) {
                Scierror(999, "%s: %s.\r\n", fname, e.what());
                return 0;
            }
        }
        *stk(lr) = save_image(file, image.get());
        return 0;
    });
    LhsVar(1) = 3;
    return 0;
}
