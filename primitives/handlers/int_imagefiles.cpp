// Image files: imread, int_imwrite, imfinfo.
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <new>

#include <opencv2/imgcodecs.hpp>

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

}  // namespace

// info = imfinfo(filename)
extern "C" int int_imfinfo(char *fname) {
    TALMO_CHECK_COUNTS(fname, 1, 1, 1, 1);
    const char *file = nullptr;
    if (!GetStringArg(1, &file)) return 0;
    return TalmoGuarded(fname, [&]() -> int {
        cv::Mat image = cv::imread(file, cv::IMREAD_UNCHANGED);
        if (image.empty()) {
            Scierror(999, "%s: Can not open image file %s.\r\n", fname, file);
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

// cvLoadImage(name, -1): depth and channels as stored.  Empty when the file
// cannot be decoded (a decoder's exception is such a case too) or its depth has
// no record counterpart; an image the record cannot describe (more than 2^31
// bytes) throws std::bad_alloc, which the guard reports.
cv::Mat load_image(const char *name) {
    cv::Mat decoded;
    try {
        decoded = cv::imread(name, cv::IMREAD_UNCHANGED);
    } catch (const cv::Exception &) {
        return cv::Mat();
    }
    if (decoded.empty() || !ipl_depth_of(decoded.depth())) return cv::Mat();
    if (decoded.total() * decoded.elemSize() > size_t(INT_MAX)) throw std::bad_alloc();
    return decoded;
}

// cvSaveImage: 1 when written, 0 when OpenCV refused (an unknown extension included).
int save_image(const char *name, IplImage *image) {
    try {
        return cv::imwrite(name, cv::cvarrToMat(image)) ? 1 : 0;
    } catch (const cv::Exception &) {
        return 0;
    }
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
int put_palette_image(char *fname, const char *file, int pos, bool with_alpha) {
    talmo::PaletteImage p;
    if (!talmo::ReadPalettePng(file, &p)) {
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
        // Only the several-result forms look at the file's kind.
        const talmo::FileKind kind = Lhs >= 2 ? talmo::FileKindOf(file) : talmo::FileKind::kOther;
        cv::Mat decoded = load_image(file);
        if (decoded.empty() && Lhs >= 2 && kind == talmo::FileKind::kGif) {
            Scierror(999, "%s: Can not read GIF file %s: OpenCV 4.6 has no GIF decoder.\r\n", fname, file);
            return -1;
        }
        if (decoded.empty()) {
            Scierror(999, "%s: Can not open file %s.\r\n", fname, file);
            return -1;
        }
        if (page > 1) {
            const size_t pages = talmo::PageCount(file);
            if (page > pages) {
                Scierror(999, "%s: Wrong value for input argument #2: Page %d asked, file %s has %d page(s).\r\n",
                         fname, static_cast<int>(page), file, static_cast<int>(pages));
                return -1;
            }
            decoded = talmo::ReadPage(file, static_cast<int>(page) - 1);
            if (decoded.empty()) {
                Scierror(999, "%s: Can not open file %s.\r\n", fname, file);
                return -1;
            }
        }
        // Results follow the arguments.
        const int pos = Rhs + 1;
        // One result: the decoder's pixels as they are, planes in the record's order.
        const int made = Lhs <= 1 ? put_image(fname, decoded, pos)
                         : kind == talmo::FileKind::kPngPalette
                             ? put_palette_image(fname, file, pos, Lhs == 3)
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
        *stk(lr) = save_image(file, image.get());
        return 0;
    });
    LhsVar(1) = 3;
    return 0;
}
