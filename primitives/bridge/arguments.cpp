// Host arguments -> IplImage: matrices, integer matrices and hypermatrices.
// Problems are printed with sciprint; the caller gets null and decides what to raise.
#include <cstdint>
#include <cstring>

#include <opencv2/core/core_c.h>

#include "bridge_internal.h"
#include "layout/huge_pages.h"
#include "layout/pixel_order.h"

#ifndef TALMO_HOST_GENERATION
#error "built once per host generation: TALMO_HOST_GENERATION must be set"
#endif

using talmo_bridge::TryCreateImage;

namespace {

void PrintUnsupportedInteger(int subtype) {
    sciprint("This integer data type is not supported by TALMO. Integer type number: %d. \r\n", subtype);
}

void PrintCreateFailed(int pos) { sciprint("Create IplImage for %d'th argument failed.\r\n", pos); }

// A new image of the given shape holding the host-order data, or null (printed).
// With `grey`, an 8-bit colour image comes as its grey plane where that can be made.
IplImage *ImageFromHostData(int pos, int rows, int cols, int channels, int depth, void *data, bool grey = false) {
    if (grey && channels == 3 && depth == IPL_DEPTH_8U) {
        if (IplImage *plane = TryCreateImage(cols, rows, depth, 1)) {
            if (talmo::HostColourToGrey(data, plane->imageData, rows, cols, size_t(plane->widthStep)))
                return plane;
            cvReleaseImage(&plane);
        }
    }
    IplImage *image = TryCreateImage(cols, rows, depth, channels);
    if (!image) {
        PrintCreateFailed(pos);
        return nullptr;
    }
    MatData2ImgData(image, data);
    return image;
}

// The strings of a hypermatrix's first element, freed the way this host
// generation wants (the reason this file is built once per generation).
struct HostStrings {
    char **strings = nullptr;
    int count = 0;
    ~HostStrings() {
        if (!strings) return;
#if TALMO_HOST_GENERATION == 1
        for (int i = 0; i < count; ++i) MyFree(strings[i], "common", __LINE__);
        MyFree(strings, "common", __LINE__);
#else
        FreeRhsSVar(strings);
#endif
    }
};

// Element i of an integer matrix, read by the width of its own sub-type.
bool ReadInteger(const SciIntMat &m, int i, int64_t &out) {
    switch (m.it) {
    case I_CHAR: out = static_cast<const int8_t *>(m.D)[i]; return true;
    case I_INT16: out = static_cast<const int16_t *>(m.D)[i]; return true;
    case I_INT32: out = static_cast<const int32_t *>(m.D)[i]; return true;
    case I_UCHAR: out = static_cast<const uint8_t *>(m.D)[i]; return true;
    case I_UINT16: out = static_cast<const uint16_t *>(m.D)[i]; return true;
    case I_UINT32: out = static_cast<const uint32_t *>(m.D)[i]; return true;
    case 8: out = static_cast<const int64_t *>(m.D)[i]; return true;
    case 18: {
        uint64_t v = static_cast<const uint64_t *>(m.D)[i];
        out = v > static_cast<uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(v);
        return true;
    }
    }
    return false;
}

// m * n * c when it fits 64 bits (all three positive), else -1.
int64_t DeclaredCount(int64_t m, int64_t n, int64_t c) {
    int64_t mn, mnc;
    if (__builtin_mul_overflow(m, n, &mn) || __builtin_mul_overflow(mn, c, &mnc)) return -1;
    return mnc;
}

// A hypermatrix argument's shape, depth and elements where the host holds them.
struct HostImage {
    int rows = 0, cols = 0, channels = 0, depth = 0;
    void *data = nullptr;
};

// False after printing what is wrong with it.
bool HypermatrixData(int pos, HostImage *out) {
    HostStrings names;
    int k = 1, m = 0, n = 0;
    if (!getlistrhsvar_(&pos, &k, (char *)"S", &m, &n, &names.strings, 1)) return false;
    names.count = m * n;
    auto not_hypermatrix = [pos]() {
        sciprint("The %d'th argument is not a hypermatrix.\r\n", pos);
        return false;
    };
    if (m != 1 || n != 3 || std::strcmp(names.strings[0], HostHypermatrixNames[0]) ||
        std::strcmp(names.strings[1], HostHypermatrixNames[1]) || std::strcmp(names.strings[2], HostHypermatrixNames[2]))
        return not_hypermatrix();

    // A list with the three names but fewer than three elements has no entries to read.
    SciArgData list, entries;
    if (!GetArgData(pos, 0, &list) || list.m < 3 || !GetArgData(pos, 3, &entries)) return not_hypermatrix();

    SciIntMat dims;
    k = 2;
    if (!getlistrhsvar_(&pos, &k, (char *)"I", &m, &n, &dims, 1)) return false;
    const int ndims = m * n;
    if (ndims != 2 && ndims != 3) return not_hypermatrix();
    int64_t size[3] = {0, 0, 1};
    for (int i = 0; i < ndims; ++i)
        if (!ReadInteger(dims, i, size[i])) return not_hypermatrix();
    // Non-positive sizes describe no image.
    for (int64_t s : size)
        if (s < 1 || s > INT32_MAX) return not_hypermatrix();
    const int rows = static_cast<int>(size[0]), cols = static_cast<int>(size[1]), channels = static_cast<int>(size[2]);

    // Element 3 is read where the host holds it (no copy); the host's fetch is
    // asked only about what it refuses, a complex matrix.
    const int type = entries.type;
    int depth = 0;
    int64_t count = 0;
    void *data = const_cast<void *>(entries.data);
    m = entries.m;
    n = entries.n;
    k = 3;
    if (type == sci_matrix) {
        int l = 0;
        if (entries.it && !getlistrhsvar_(&pos, &k, (char *)"d", &m, &n, &l, 1)) return false;
        depth = IPL_DEPTH_64F;
    } else if (type == sci_ints) {
        depth = SciType2IplType(entries.it);
        if (!depth) {
            PrintUnsupportedInteger(entries.it);
            return false;
        }
    } else {
        sciprint("The data type of %d'th argument is %d. It can't be converted to an image.\r\n", pos, type);
        return false;
    }
    count = static_cast<int64_t>(m) * n;
    if (DeclaredCount(rows, cols, channels) != count) {
        sciprint("Broken hypermatrix: The hypermatrix declares %d X %d X %d, but actually %d elements.\r\n", rows,
                 cols, channels, static_cast<int>(count));
        return false;
    }
    *out = HostImage{rows, cols, channels, depth, data};
    return true;
}

IplImage *HypermatrixImage(int pos, bool grey = false) {
    HostImage h;
    if (!HypermatrixData(pos, &h)) return nullptr;
    return ImageFromHostData(pos, h.rows, h.cols, h.channels, h.depth, h.data, grey);
}

}  // namespace

extern "C" IplImage *CreateIplImgFromHm(int pos) {
    try {
        return HypermatrixImage(pos);
    } catch (...) {
        return nullptr;
    }
}

namespace talmo_bridge {

HostOrder TransposedGreyArgument(int pos, cv::Mat *transposed) {
    try {
        HostImage h;
        switch (vartype_(&pos)) {
        case sci_ints: {
            SciArgData d;
            if (!GetArgData(pos, 0, &d) || d.type != sci_ints || d.it != I_UCHAR) return HostOrder::kUsual;
            h = HostImage{d.m, d.n, 1, IPL_DEPTH_8U, const_cast<void *>(d.data)};
            break;
        }
        case sci_mlist:
            if (!HypermatrixData(pos, &h)) return HostOrder::kFailed;
            break;
        default:
            return HostOrder::kUsual;
        }
        if (h.depth != IPL_DEPTH_8U || h.rows < 1 || h.cols < 1 || (h.channels != 1 && h.channels != 3))
            return HostOrder::kUsual;
        // Host order is column after column: read as rows, the image's transpose.
        if (h.channels == 1) {
            *transposed = cv::Mat(h.cols, h.rows, CV_8U, h.data);
            return HostOrder::kRead;
        }
        cv::Mat grey(h.cols, h.rows, CV_8U);
        talmo::AdviseHugePages(grey.data, grey.total());
        talmo::HostColourToGreyPlane(h.data, grey.data, grey.total());
        *transposed = grey;
        return HostOrder::kRead;
    } catch (...) {
        // (memory short for the grey plane: the usual path copes)
        return HostOrder::kUsual;
    }
}

}  // namespace talmo_bridge

extern "C" IplImage *Mat2IplImgGrey(int pos) {
    try {
        if (vartype_(&pos) == sci_mlist) return HypermatrixImage(pos, true);
        return Mat2IplImg(pos);
    } catch (...) {
        return nullptr;
    }
}

extern "C" IplImage *Mat2IplImg(int pos) {
    try {
        int m = 0, n = 0, l = 0;
        switch (vartype_(&pos)) {
        // Pixels are read where the host holds them (no copy); the host's fetch
        // is asked only about what it refuses, a complex matrix.
        case sci_matrix: {
            SciArgData d;
            if (GetArgData(pos, 0, &d) && d.type == sci_matrix && !d.it)
                return ImageFromHostData(pos, d.m, d.n, 1, IPL_DEPTH_64F, const_cast<void *>(d.data));
            if (!getrhsvar_(&pos, (char *)"d", &m, &n, &l, 1)) return nullptr;
            return ImageFromHostData(pos, m, n, 1, IPL_DEPTH_64F, stk(l));
        }
        case sci_ints: {
            SciArgData d;
            if (!GetArgData(pos, 0, &d) || d.type != sci_ints) {
                SciIntMat im;
                if (!getrhsvar_(&pos, (char *)"I", &m, &n, reinterpret_cast<int *>(&im), 1)) return nullptr;
                d = SciArgData{sci_ints, m, n, im.it, im.D};
            }
            int depth = SciType2IplType(d.it);
            if (!depth) {
                PrintUnsupportedInteger(d.it);
                return nullptr;
            }
            return ImageFromHostData(pos, d.m, d.n, 1, depth, const_cast<void *>(d.data));
        }
        case sci_mlist:
            return CreateIplImgFromHm(pos);
        }
        sciprint("This data type can't be converted to an image.\r\n");
        return nullptr;
    } catch (...) {
        return nullptr;
    }
}
