// IplImage -> host results: matrices for one channel, hypermatrices for several.
#include <cstdlib>
#include <cstring>

#include <opencv2/core.hpp>
#include <opencv2/core/core_c.h>

#include "bridge_internal.h"
#include "layout/huge_pages.h"

namespace {

// The "hm" list at pos: names, int32 dims, then element 3 made by put_entries.
template <typename PutEntries> int CreateHypermatrix(int pos, int rows, int cols, int channels, PutEntries put_entries) {
    // One block carries all three sizes to the host as an int32 row, and it is released below
    // whether or not the list could be built.
    int *dims = static_cast<int *>(std::malloc(3 * sizeof(int)));
    if (!dims) {
        Scierror(999, "Unable to alloc memory for the image\n");
        return 0;
    }
    dims[0] = rows;
    dims[1] = cols;
    dims[2] = channels;
    int three = 3, one = 1, l = 0, k = 1;
    // The list of three must exist before its elements can be filled. The && chain and the ok
    // tests stop at the first refusal, so no later element is put into a list that failed.
    int ok = createvar_(&pos, (char *)"m", &three, &one, &l, 1) &&
             createlistvarfromptr_(&pos, &k, (char *)"S", &one, &three, (void *)HostHypermatrixNames, 1);
    if (ok) {
        // A 1 x 3 int32 matrix: HypermatrixData multiplies its two sides to get ndims = 3, then
        // reads rows, cols and channels in this order.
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

namespace {

// The builders' data copied once into the host's own storage, where it has one;
// -1 when the host keeps results on the stack.
int CopyIntoHost(int pos, int code, int rows, int cols, int channels, const void *data, size_t element_bytes) {
    void *direct = nullptr;
    // Null data returns -1 before the host is asked, leaving the decision to the caller's stack
    // route; a host refusal returns 0 and 1 means the copy was made.
    if (!data || !CreateResultData(pos, code, rows, cols, channels, &direct)) return data ? 0 : -1;
    if (!direct) return -1;
    // The data must already be in host order without row padding, since it goes over as one block.
    // Each factor is widened first: 50000 x 50000 doubles make 20,000,000,000 bytes, too many for
    // an int product.
    std::memcpy(direct, data, size_t(rows) * size_t(cols) * size_t(channels) * element_bytes);
    return 1;
}

}  // namespace

int PutListNumber(int pos, int k, double value) {
    int one = 1;
    double *p = &value;
    return createlistvarfromptr_(&pos, &k, (char *)"d", &one, &one, &p, 1);
}

// The length comes from the caller and is passed as the row count of a single column; the text is
// not searched for a terminator here.
int PutListText(int pos, int k, const char *text, int length) {
    int one = 1;
    return createlistvarfromptr_(&pos, &k, (char *)"c", &length, &one, (void *)text, 1);
}

extern "C" int Create2DIntMat(int pos, int rows, int cols, void *data, int subtype) {
    // A subtype missing from the depth table gives depth 0 and so b = 0, which skips the direct
    // copy and leaves the type to the host's "I" builder. For I_INT16 the sign bit is cleared,
    // leaving 16 bits, so b = 2.
    const int b = talmo_bridge::BytesPerElement(SciType2IplType(subtype));
    if (b > 0) {
        const int direct = CopyIntoHost(pos, subtype, rows, cols, 1, data, size_t(b));
        // A refusal (0) is returned as well, so only -1 goes on to the stack route.
        if (direct >= 0) return direct;
    }
    SciIntMat m = {rows, cols, subtype, -1, data};
    return createvarfromptr_(&pos, (char *)"I", &rows, &cols, &m, 1) ? 1 : 0;
}

extern "C" int Create2DFloatMat(int pos, int rows, int cols, float *data) {
    return createvarfromptr_(&pos, (char *)"r", &rows, &cols, &data, 1) ? 1 : 0;
}

extern "C" int Create2DDoubleMat(int pos, int rows, int cols, double *data) {
    const int direct = CopyIntoHost(pos, SCI_DOUBLE_CODE, rows, cols, 1, data, sizeof(double));
    if (direct >= 0) return direct;
    return createvarfromptr_(&pos, (char *)"d", &rows, &cols, &data, 1) ? 1 : 0;
}

extern "C" int Create3DIntMat(int pos, int rows, int cols, int channels, void *data, int subtype) {
    // One channel keeps the builder's own form (a hypermatrix with a third dimension of 1).
    const int b = channels > 1 ? talmo_bridge::BytesPerElement(SciType2IplType(subtype)) : 0;
    if (b > 0) {
        const int direct = CopyIntoHost(pos, subtype, rows, cols, channels, data, size_t(b));
        if (direct >= 0) return direct;
    }
    return CreateHypermatrix(pos, rows, cols, channels, [&](int k) {
        // Planes follow one another, so the elements fit a flat matrix with the columns of all
        // planes side by side: 4 x 5 x 3 becomes 4 x 15, whose 60 elements match the declared
        // sizes.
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
    const int direct = channels > 1 ? CopyIntoHost(pos, SCI_DOUBLE_CODE, rows, cols, channels, data, sizeof(double)) : -1;
    if (direct >= 0) return direct;
    return CreateHypermatrix(pos, rows, cols, channels, [&](int k) {
        int count = rows * cols * channels, one = 1;
        return createlistvarfromptr_(&pos, &k, (char *)"d", &count, &one, &data, 1);
    });
}

extern "C" int IplImg2Mat(IplImage *image, int pos) {
    if (!image) return 0;
    try {
        // The view shares the image's pixels, so the flip rewrites them in place. Clearing origin
        // afterwards keeps a second conversion of the same image from turning it again.
        if (image->origin == 1) {
            // Upright for the host; the caller's image stays flipped.
            cv::Mat view = cv::cvarrToMat(image);
            cv::flip(view, view, 0);
            image->origin = 0;
        }
        const int H = image->height, W = image->width, N = image->nChannels;
        const int B = talmo_bridge::BytesPerElement(image->depth);
        const int code = IplType2SciType(image->depth);
        // The code is needed by every route below, so a depth outside the table ends here before
        // the host is asked for anything.
        if (!code) return 0;
        // Straight into the host's own storage where it has one for this kind.
        void *direct = nullptr;
        if (!CreateResultData(pos, code, H, W, N, &direct)) return 1;  // the host reported why
        if (direct) {
            ImgData2MatData(image, direct);
            return 1;
        }
        size_t bytes = static_cast<size_t>(B) * N * H * W;
        // An empty image asks for one byte, because malloc(0) may return null and would then look
        // like a failed allocation.
        void *buffer = std::malloc(bytes ? bytes : 1);
        if (!buffer) return 0;
        talmo::AdviseHugePages(buffer, bytes);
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

namespace talmo_bridge {

// The fill callback receives a cols x rows matrix, so a 3 x 5 result is filled as 5 x 3. False is
// returned only when the temporary matrix cannot be allocated; exceptions from fill reach the
// caller.
bool PutTransposedResult(int pos, int rows, int cols, const std::function<void(cv::Mat &)> &fill) {
    const int code = IplType2SciType(IPL_DEPTH_8U);
    void *direct = nullptr;
    if (!CreateResultData(pos, code, rows, cols, 1, &direct)) return true;  // the host reported why
    if (direct) {
        // The host's columns are the rows of the transpose.
        const cv::Mat host(cols, rows, CV_8U, direct);
        // A second header on the same storage: fill may write through it or assign another matrix
        // to it, while host keeps the original address for the comparison below.
        cv::Mat t = host;
        fill(t);
        CV_Assert(t.size() == host.size() && t.type() == CV_8U);
        // A different address means fill put its pixels elsewhere, so they are copied over. Size
        // and type were checked just before, so copyTo writes into the host's storage instead of
        // allocating anew.
        if (t.data != host.data) t.copyTo(host);
        return true;
    }
    cv::Mat t;
    try {
        t.create(cols, rows, CV_8U);
    } catch (...) {
        return false;
    }
    talmo::AdviseHugePages(t.data, t.total());
    fill(t);
    // Continuity matters here because only the bare pointer is passed on, and a row step would be
    // lost. The direct route does without this check, as copyTo follows the step itself.
    CV_Assert(t.rows == cols && t.cols == rows && t.type() == CV_8U && t.isContinuous());
    // The rows of t, end to end, are the host's columns: with 3 rows and 5 columns, host element
    // (2, 4) lies at 2 + 4*3 = 14, as does t(4, 2) at 4*3 + 2.
    Create2DIntMat(pos, rows, cols, t.data, code);
    return true;
}

}  // namespace talmo_bridge
