// Indexed images and display conversion: ind2rgb (host data only) and
// mat2utfimg (8-bit samples as modified UTF-8 bytes).
#include <climits>
#include <cstddef>
#include <memory>
#include <new>

#include "handlers.h"
#include "talmo_bridge.h"
#include "talmo_guard.h"

namespace {

// A buffer of n elements, or null when it cannot be had (n = 0 gives a valid one).
template <typename T> std::unique_ptr<T[]> try_buffer(size_t n) {
    return std::unique_ptr<T[]>(new (std::nothrow) T[n ? n : 1]);
}

// The map row (1-based) for index value v: out-of-range indices take the nearest end.
// Compared as doubles, so that 32-bit unsigned indices beyond INT_MAX stay defined.
int map_row(double v, int rows) {
    if (!(v >= 1)) return 1;
    if (v > rows) return rows;
    return static_cast<int>(v);
}

// Encodes one byte as modified UTF-8: never a zero byte.
unsigned char *put_utf(unsigned char *out, unsigned char b) {
    if (b >= 1 && b <= 127) {
        *out++ = b;
    } else {
        *out++ = static_cast<unsigned char>(0xC0 | (b >> 6));
        *out++ = static_cast<unsigned char>(0x80 | (b & 0x3F));
    }
    return out;
}

const int kInd2rgbPos = 3;
const int kUtfPos = 2;

}  // namespace

// rgb = ind2rgb(indices, colormap)
extern "C" int int_ind2rgb(char *fname) {
    TALMO_CHECK_COUNTS(fname, 2, 2, 1, 1);
    int first = Top - Rhs + 1, second = Top - Rhs + 2;
    if (gettype_(&first) != sci_ints || gettype_(&second) != sci_matrix) {
        sciprint("Argument 1 should be integer matrix and 2 should be Nx3 double matrix");
        return 0;
    }
    int pos = 1, m = 0, n = 0;
    SciIntMat indices = {};
    if (!getrhsvar_(&pos, (char *)"I", &m, &n, (int *)&indices, 1)) return 0;
    int complex = 0, rows = 0, cols = 0, lr = 0, lc = 0;
    pos = 2;
    if (!getrhscvar_(&pos, (char *)"d", &complex, &rows, &cols, &lr, &lc, 1)) return 0;
    if (complex == 1) {
        sciprint("colormap should be real matrix!\n");
        return 0;
    }
    // A map without rows has no nearest end to take: it is not an Nx3 map either.
    if (cols != 3 || rows < 1) {
        sciprint("colormap should be Nx3 matrix!\n");
        return 0;
    }
    const double *map = stk(lr);

    const size_t count = static_cast<size_t>(m) * static_cast<size_t>(n);
    // The values go back as one host column of 3·m·n doubles, whose size is an int.
    std::unique_ptr<double[]> values, result;
    if (3 * count <= static_cast<size_t>(INT_MAX)) {
        values = try_buffer<double>(count);
        if (values) result = try_buffer<double>(3 * count);
    }
    if (!result) {
        Scierror(999, "%s: Internal error: can not alloc memory.\r\n", fname);
        return 0;
    }
    int from = indices.it, to = 0, total = static_cast<int>(count), step = 1;
    tpconv_(&from, &to, &total, indices.D, &step, values.get(), &step);
    for (size_t p = 0; p < count; ++p) {
        const size_t r = static_cast<size_t>(map_row(values[p], rows)) - 1;
        for (size_t k = 0; k < 3; ++k) result[p + k * count] = map[r + k * static_cast<size_t>(rows)];
    }
    values.reset();

    if (!Create3DDoubleMat(kInd2rgbPos, m, n, 3, result.get())) return 0;
    LhsVar(1) = kInd2rgbPos;
    return 0;
}

// bytes = mat2utfimg(image)
extern "C" int int_mat2utfimg(char *fname) {
    TALMO_CHECK_COUNTS(fname, 1, 1, 1, 1);
    // 0 on every path: failures are answered with the result 0.
    TalmoGuarded(fname, [&]() -> int {
        ImagePtr image(Mat2IplImg(1));
        if (image) {
            const int width = image->width, height = image->height, channels = image->nChannels;
            const size_t samples =
                static_cast<size_t>(width) * static_cast<size_t>(height) * static_cast<size_t>(channels);
            std::unique_ptr<unsigned char[]> bytes = try_buffer<unsigned char>(2 * samples);
            if (bytes) {
                // Channels last to first: the host's planes in their own order.
                unsigned char *out = bytes.get();
                for (int r = 0; r < height; ++r) {
                    const unsigned char *row =
                        reinterpret_cast<const unsigned char *>(image->imageData) + static_cast<size_t>(r) * image->widthStep;
                    for (int c = 0; c < width; ++c)
                        for (int ch = channels - 1; ch >= 0; --ch) out = put_utf(out, row[c * channels + ch]);
                }
                const size_t length = static_cast<size_t>(out - bytes.get());
                if (length <= static_cast<size_t>(INT_MAX) &&
                    Create2DIntMat(kUtfPos, 1, static_cast<int>(length), bytes.get(), I_UCHAR)) {
                    LhsVar(1) = kUtfPos;
                    return 0;
                }
            }
        }
        int at = kUtfPos, one = 1, l = 0;
        if (!createvar_(&at, (char *)"d", &one, &one, &l, 1)) return 0;
        *stk(l) = 0;
        LhsVar(1) = kUtfPos;
        return 0;
    });
    return 0;
}
