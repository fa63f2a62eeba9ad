// IplImage -> host results: matrices for one channel, hypermatrices for several.
#include <cstdlib>

#include <opencv2/core.hpp>
#include <opencv2/core/core_c.h>

#include "bridge_internal.h"
#include "huge_pages.h"

namespace {

// The "hm" list at pos: names, int32 dims, then element 3 made by put_entries.
template <typename PutEntries> int CreateHypermatrix(int pos, int rows, int cols, int channels, PutEntries put_entries) {
    int *dims = static_cast<int *>(std::malloc(3 * sizeof(int)));
    if (!dims) {
        Scierror(999, "Unable to alloc memory for the image\n");
        return 0;
    }
    dims[0] = rows;
    dims[1] = cols;
    dims[2] = channels;
    static const char *names[] = {"hm", "dims", "entries"};
    int three = 3, one = 1, l = 0, k = 1;
    int ok = createvar_(&pos, (char *)"m", &three, &one, &l, 1) &&
             createlistvarfromptr_(&pos, &k, (char *)"S", &one, &three, (void *)names, 1);
    if (ok) {
        SciIntMat d = {1, 3, I_INT32, -1, dims};
        k = 2;
        ok = createlistvarfromptr_(&pos, &k, (char *)"I", &one, &three, &d, 1);
    }
    if (ok) {
        k = 3;
        ok = put_entries(k);
    }
    std::free(dims);
    return ok ? 1 : 0;
}

}  // namespace

extern "C" int Create2DIntMat(int pos, int rows, int cols, void *data, int subtype) {
    SciIntMat m = {rows, cols, subtype, -1, data};
    return createvarfromptr_(&pos, (char *)"I", &rows, &cols, &m, 1) ? 1 : 0;
}

extern "C" int Create2DFloatMat(int pos, int rows, int cols, float *data) {
    return createvarfromptr_(&pos, (char *)"r", &rows, &cols, &data, 1) ? 1 : 0;
}

extern "C" int Create2DDoubleMat(int pos, int rows, int cols, double *data) {
    return createvarfromptr_(&pos, (char *)"d", &rows, &cols, &data, 1) ? 1 : 0;
}

extern "C" int Create3DIntMat(int pos, int rows, int cols, int channels, void *data, int subtype) {
    return CreateHypermatrix(pos, rows, cols, channels, [&](int k) {
        int wide = cols * channels;
        SciIntMat m = {rows, wide, subtype, -1, data};
        return createlistvarfromptr_(&pos, &k, (char *)"I", &rows, &wide, &m, 1);
    });
}

extern "C" int Create3DFloatMat(int pos, int rows, int cols, int channels, float *data) {
    return CreateHypermatrix(pos, rows, cols, channels, [&](int k) {
        int count = rows * cols * channels, one = 1;
        return createlistvarfromptr_(&pos, &k, (char *)"r", &count, &one, &data, 1);
    });
}

extern "C" int Create3DDoubleMat(int pos, int rows, int cols, int channels, double *data) {
    return CreateHypermatrix(pos, rows, cols, channels, [&](int k) {
        int count = rows * cols * channels, one = 1;
        return createlistvarfromptr_(&pos, &k, (char *)"d", &count, &one, &data, 1);
    });
}

extern "C" int IplImg2Mat(IplImage *image, int pos) {
    if (!image) return 0;
    try {
        if (image->origin == 1) {
            // Upright for the host; the caller's image stays flipped.
            cv::Mat view = cv::cvarrToMat(image);
            cv::flip(view, view, 0);
            image->origin = 0;
        }
        const int H = image->height, W = image->width, N = image->nChannels;
        const int B = talmo_bridge::BytesPerElement(image->depth);
        const int code = IplType2SciType(image->depth);
        if (!code) return 0;
        size_t bytes = static_cast<size_t>(B) * N * H * W;
        void *buffer = std::malloc(bytes ? bytes : 1);
        if (!buffer) return 0;
        talmo_bridge::AdviseHugePages(buffer, bytes);
        ImgData2MatData(image, buffer);
        if (N == 1) {
            if (code == SCI_FLOAT_CODE) Create2DFloatMat(pos, H, W, static_cast<float *>(buffer));
            else if (code == SCI_DOUBLE_CODE) Create2DDoubleMat(pos, H, W, static_cast<double *>(buffer));
            else Create2DIntMat(pos, H, W, buffer, code);
        } else {
            if (code == SCI_FLOAT_CODE) Create3DFloatMat(pos, H, W, N, static_cast<float *>(buffer));
            else if (code == SCI_DOUBLE_CODE) Create3DDoubleMat(pos, H, W, N, static_cast<double *>(buffer));
            else Create3DIntMat(pos, H, W, N, buffer, code);
        }
        std::free(buffer);
        return 1;
    } catch (...) {
        return 0;
    }
}
