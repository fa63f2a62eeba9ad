// The resampler behind imresize (its definitions: resize.hpp).
//
// The passes run on planar, column-major storage as it lies: along the
// columns (dimension 1) each output sample gathers from one input column;
// along the rows (dimension 2) each output column is a weighted sum of whole
// input columns.  No change of pixel order is needed.
#include "resize/resize.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include <opencv2/core.hpp>

#include "kernels/simd_kernels.hpp"
#include "layout/huge_pages.h"
#include "layout/pixel_loops.hpp"
#include "layout/pixel_order.h"
#include "layout/size_limits.h"

namespace talmo {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kEps = 2.220446049250313e-16;

double Cubic(double x) {
    const double a = std::fabs(x), a2 = a * a, a3 = a2 * a;
    return (1.5 * a3 - 2.5 * a2 + 1) * (a <= 1) + (-0.5 * a3 + 2.5 * a2 - 4 * a + 2) * ((1 < a) && (a <= 2));
}
double Box(double x) { return (-0.5 <= x) && (x < 0.5) ? 1.0 : 0.0; }
double Triangle(double x) { return (x + 1) * ((-1 <= x) && (x < 0)) + (1 - x) * ((0 <= x) && (x <= 1)); }
double Lanczos2(double x) {
    return (std::sin(kPi * x) * std::sin(kPi * x / 2) + kEps) / ((kPi * kPi * x * x / 2) + kEps) * (std::fabs(x) < 2);
}
double Lanczos3(double x) {
    return (std::sin(kPi * x) * std::sin(kPi * x / 3) + kEps) / ((kPi * kPi * x * x / 3) + kEps) * (std::fabs(x) < 3);
}

const ResizeMethod kMethods[] = {
    {"nearest", Box, 1, true},       {"bilinear", Triangle, 2, false}, {"bicubic", Cubic, 4, false},
    {"box", Box, 1, false},          {"area", Box, 1, false},          {"triangle", Triangle, 2, false},
    {"cubic", Cubic, 4, false},      {"lanczos2", Lanczos2, 4, false}, {"lanczos3", Lanczos3, 6, false},
};
// The taps of one dimension: output sample i takes weight[k] * input[index[k]]
// for k in [start[i], start[i + 1]).  Indices are 0-based.
struct Taps {
    std::vector<int> start, index;
    std::vector<double> weight;
};

Taps Contributions(int in_length, int out_length, double scale, const ResizeMethod &m, bool antialias) {
    const bool widen = scale < 1 && antialias;
    const double width = widen ? m.width / scale : m.width;
    // Callers ask ResizeBytes first; this only keeps a kernel beyond an int
    // from wrapping.
    if (!(std::ceil(width) + 2 <= 1e9)) throw std::length_error("the scale widens the kernel beyond 1e9 taps");
    const int P = int(std::ceil(width)) + 2;
    Taps t;
    t.start.reserve(out_length + 1);
    std::vector<double> w(P);
    std::vector<int> ind(P);
    for (int x = 1; x <= out_length; ++x) {
        t.start.push_back(int(t.index.size()));
        const double u = x / scale + 0.5 * (1 - 1 / scale);
        const double left = std::floor(u - width / 2);
        double sum = 0;
        for (int j = 0; j < P; ++j) {
            const double d = u - (left + j);
            w[j] = widen ? scale * m.kernel(scale * d) : m.kernel(d);
            sum += w[j];
            // symmetric padding: ... 2 1 | 1 2 ... n | n n-1 ...
            long long k = (long long)(left + j) - 1;
            const long long period = 2LL * in_length;
            k %= period;
            if (k < 0) k += period;
            ind[j] = int(k < in_length ? k : period - 1 - k);
        }
        if (m.nearest) {
            // one sample: the one under the box
            int best = 0;
            for (int j = 1; j < P; ++j)
                if (w[j] > w[best]) best = j;
            t.index.push_back(ind[best]);
            t.weight.push_back(1.0);
            continue;
        }
        for (int j = 0; j < P; ++j) {
            if (w[j] == 0) continue;
            t.index.push_back(ind[j]);
            t.weight.push_back(w[j] / sum);
        }
    }
    t.start.push_back(int(t.index.size()));
    return t;
}

// The taps of the last few dimensions resized, kept per thread: the same
// sizes come again and again (a video's frames), and the weights cost a
// kernel evaluation per tap.
std::shared_ptr<const Taps> CachedContributions(int in_length, int out_length, double scale, const ResizeMethod &m,
                                               bool antialias) {
    struct Entry {
        int in_length = -1, out_length = -1;
        double scale = 0;
        const ResizeMethod *m = nullptr;
        bool antialias = false;
        std::shared_ptr<const Taps> taps;
    };
    thread_local Entry cache[4];
    thread_local int next = 0;
    for (Entry &e : cache)
        if (e.in_length == in_length && e.out_length == out_length && e.scale == scale && e.m == &m &&
            e.antialias == antialias)
            return e.taps;
    Entry &e = cache[next];
    next = (next + 1) % 4;
    e.taps = std::make_shared<const Taps>(Contributions(in_length, out_length, scale, m, antialias));
    e.in_length = in_length;
    e.out_length = out_length;
    e.scale = scale;
    e.m = &m;
    e.antialias = antialias;
    return e.taps;
}

// One pass as whole lines: `lines` lines of L contiguous samples per plane in,
// out_lines out; output line j of a plane is the weighted sum of its input
// lines index[k] -- one multiply and add per sample and tap, on contiguous data.
template <typename T>
void CombineLines(const T *in, size_t L, int lines, int planes, T *out, int out_lines, const Taps &t) {
    const int *start = t.start.data(), *index = t.index.data();
    const double *weight = t.weight.data();
    const Combine<T> combine = CombineOf<T>(Simd());
    const size_t jobs = size_t(out_lines) * planes;
    ParallelRuns(jobs * L, [&](size_t begin, size_t end) {
        std::vector<const T *> src;
        std::vector<double> acc(L);
        for (size_t c = (begin + L - 1) / L; c * L < end && c < jobs; ++c) {
            const size_t p = c / out_lines;
            const int j = int(c % out_lines);
            const T *plane = in + p * size_t(lines) * L;
            src.clear();
            for (int k = start[j]; k < start[j + 1]; ++k) src.push_back(plane + size_t(index[k]) * L);
            combine(src.data(), weight + start[j], start[j + 1] - start[j], out + c * L, acc.data(), L);
        }
    });
}

// Each worker's scratch for its stripes: kept from call to call while small
// (a fresh one costs a map, page faults and an unmap per stripe), given back
// after use when large.
class StripeBuffers {
  public:
    static StripeBuffers &Mine(size_t bytes) {
        thread_local StripeBuffers mine;
        if (mine.size_ < bytes) {
            mine.data_.reset(new unsigned char[bytes]);
            mine.size_ = bytes;
        }
        return mine;
    }
    unsigned char *data() { return data_.get(); }
    void Release() {
        if (size_ > kKeep) {
            data_.reset();
            size_ = 0;
        }
    }

  private:
    static constexpr size_t kKeep = size_t(1) << 20;
    std::unique_ptr<unsigned char[]> data_;
    size_t size_ = 0;
};

// Dimension 1 of column-major H x W planes into Ho x W ones, on stripes of
// columns: each stripe is transposed so that its rows are lines (the bridge's
// transposition), combined as whole lines, and transposed back into the
// result.  A stripe stays in the cache between the three steps, and the
// stripes of every plane are shared among OpenCV's threads.  Each sample gets
// the same sum as over whole rows.
template <typename T>
void CombineColumns(const T *in, int H, int W, int planes, T *out, int Ho, const Taps &t) {
    // About 256 KiB of input per stripe, a whole number of 64-byte tiles' width
    // (the kernels' vectors are as wide), and at least 16 columns.
    const int kAlign = std::max(16, int(64 / sizeof(T)));
    int width = int((size_t(256) << 10) / (size_t(H) * sizeof(T)));
    width = std::max(kAlign, width / kAlign * kAlign);
    const int threads = std::max(1, cv::getNumThreads());
    // Enough stripes for every thread, even on narrow images.
    const int fair = (W * planes + 2 * threads - 1) / (2 * threads);
    width = std::max(kAlign, std::min(width, (fair + kAlign - 1) / kAlign * kAlign));
    if (width > W) width = W;
    const int stripes = (W + width - 1) / width;
    const Combine<T> combine = CombineOf<T>(Simd());
    const int *start = t.start.data(), *index = t.index.data();
    const double *weight = t.weight.data();
    cv::parallel_for_(cv::Range(0, planes * stripes), [&](const cv::Range &r) {
        StripeBuffers &buf = StripeBuffers::Mine(size_t(H + Ho) * width * sizeof(T) + width * sizeof(double));
        T *const a = reinterpret_cast<T *>(buf.data() + width * sizeof(double));
        T *const b = a + size_t(H) * width;
        double *const acc = reinterpret_cast<double *>(buf.data());
        std::vector<const T *> src;
        for (int k = r.start; k < r.end; ++k) {
            const size_t p = size_t(k / stripes);
            const int c0 = (k % stripes) * width, n = std::min(W, c0 + width) - c0;
            talmo::HostToImage(in + p * H * W + size_t(c0) * H, a, H, n, 1, sizeof(T), sizeof(T) * n,
                                      false);
            for (int j = 0; j < Ho; ++j) {
                src.clear();
                for (int q = start[j]; q < start[j + 1]; ++q) src.push_back(a + size_t(index[q]) * n);
                combine(src.data(), weight + start[j], start[j + 1] - start[j], b + size_t(j) * n, acc,
                        size_t(n));
            }
            talmo::ImageToHost(b, out + p * Ho * W + size_t(c0) * Ho, Ho, n, 1, sizeof(T), sizeof(T) * n,
                                      false);
        }
        buf.Release();
    });
}

// Rows [0, n) of a column sampled at first + step * i: for whole shrink
// factors, a constant stride the compiler turns into vector shuffles.
template <typename T, int step>
void Strided(const T *__restrict src, T *__restrict dst, int n) {
    for (int i = 0; i < n; ++i) dst[i] = src[size_t(step) * i];
}

// The stride of rows when it is constant and small (2, 3 or 4), else 0.
int ConstantStride(const int *rows, int n) {
    if (!rows || n < 2) return 0;
    const int step = rows[1] - rows[0];
    if (step < 2 || step > 4) return 0;
    for (int i = 2; i < n; ++i)
        if (rows[i] - rows[i - 1] != step) return 0;
    return step;
}

// Nearest: a copy of the chosen samples, no arithmetic (Inf and NaN stay),
// both dimensions in one pass: output column c of plane p is input column
// cols[c] of p, sampled at rows[i].
template <typename T>
void Nearest(const T *in, int H, int W, int planes, T *out, int Ho, int Wo, const int *rows, const int *cols) {
    const size_t columns = size_t(Wo) * planes;
    const int stride = ConstantStride(rows, Ho);
    ParallelRuns(columns * size_t(Ho), [&](size_t begin, size_t end) {
        for (size_t c = (begin + Ho - 1) / Ho; c * Ho < end && c < columns; ++c) {
            const size_t p = c / Wo;
            const T *src = in + (p * W + size_t(cols[c % Wo])) * H;
            T *dst = out + c * Ho;
            switch (rows ? stride : 1) {
                case 1: std::memcpy(dst, src, sizeof(T) * H); break;
                case 2: Strided<T, 2>(src + rows[0], dst, Ho); break;
                case 3: Strided<T, 3>(src + rows[0], dst, Ho); break;
                case 4: Strided<T, 4>(src + rows[0], dst, Ho); break;
                default:
                    for (int i = 0; i < Ho; ++i) dst[i] = src[rows[i]];
            }
        }
    });
}

// A working buffer that is written whole before it is read: not cleared, and
// on huge pages when image-sized.
template <typename T>
class Scratch {
  public:
    explicit Scratch(size_t n) : data_(new T[n]) { talmo::AdviseHugePages(data_.get(), n * sizeof(T)); }
    T *get() { return data_.get(); }

  private:
    std::unique_ptr<T[]> data_;
};

// ---- uint8 with integer taps
//
// Where every weight of a dimension is k / 2^shift (halving: bilinear's
// 1/8 3/8 3/8 1/8, box's 1/2 1/2, ...), the double sum of the general path is
// exactly S / 2^shift with S = sum of k * sample: each product and each partial
// sum is a multiple of 2^-shift far below 2^53, so no rounding happens in any
// order.  The general path's rounding, trunc(S / 2^shift + 0.5) saturated to
// 0..255, is then floor((S + 2^(shift - 1)) / 2^shift) saturated: the two agree
// where S / 2^shift + 0.5 >= 0, and below it both saturate to 0.  So the
// integer sums give the same bytes, pass after pass.

// The taps of one dimension as integers k over one power of two, when they
// are such and every sum of uint8 samples fits the kernels' 16 bits or, wide,
// their 32 bits.
struct IntTaps {
    std::vector<int16_t> k;
    int shift = 0;
    int most = 0;  // the largest count of taps of an output
    bool wide = false;
};

bool IntegerTaps(const Taps &t, IntTaps *it) {
    for (int shift = 0; shift <= 14; ++shift) {
        const double f = std::ldexp(1.0, shift);
        bool exact = true;
        for (double w : t.weight) {
            const double v = w * f;  // exact: a power of two
            if (!(v == std::floor(v) && std::fabs(v) <= 32767)) {
                exact = false;
                break;
            }
        }
        if (!exact) continue;
        it->shift = shift;
        it->k.resize(t.weight.size());
        for (size_t q = 0; q < t.weight.size(); ++q) it->k[q] = int16_t(t.weight[q] * f);
        it->most = 0;
        it->wide = false;
        const int half = (1 << shift) >> 1;
        for (size_t i = 0; i + 1 < t.start.size(); ++i) {
            int64_t total = 0;
            for (int q = t.start[i]; q < t.start[i + 1]; ++q) {
                total += std::abs(int(it->k[q]));
                if (std::abs(int(it->k[q])) > 127) it->wide = true;
            }
            if (total * 255 + half > 32767) it->wide = true;
            if (total * 255 + half >= (int64_t(1) << 31)) return false;
            it->most = std::max(it->most, t.start[i + 1] - t.start[i]);
        }
        return it->most <= kMaxIntTaps;
    }
    return false;
}

// Dimension 1 halved: the outputs i whose taps are the same weights on
// in[2i + offset + q] (all but a few at the borders) run through the halving
// kernel; the others one by one.
struct Halving {
    struct Run {
        int begin, end;
    };
    std::vector<Run> runs;
    int offset = 0, taps = 0;
    const int16_t *k = nullptr;
    // the others: output, then kMaxIntTaps indices and weights (unused ones 0)
    struct Other {
        int i;
        int index[kMaxIntTaps];
        int k[kMaxIntTaps];
    };
    std::vector<Other> others;
};

bool HalvingOf(const Taps &t, const IntTaps &it, Halving *h) {
    const int n = int(t.start.size()) - 1, mid = n / 2;
    h->taps = t.start[mid + 1] - t.start[mid];
    h->offset = t.index[t.start[mid]] - 2 * mid;
    h->k = it.k.data() + t.start[mid];
    for (int i = 0; i < n; ++i) {
        bool uniform = t.start[i + 1] - t.start[i] == h->taps;
        for (int q = 0; uniform && q < h->taps; ++q)
            uniform = t.index[t.start[i] + q] == 2 * i + h->offset + q && it.k[t.start[i] + q] == h->k[q];
        if (uniform) {
            if (h->runs.empty() || h->runs.back().end != i) h->runs.push_back({i, i + 1});
            else h->runs.back().end = i + 1;
            continue;
        }
        Halving::Other o{i, {}, {}};
        for (int q = t.start[i]; q < t.start[i + 1]; ++q) {
            o.index[q - t.start[i]] = t.index[q];
            o.k[q - t.start[i]] = it.k[q];
        }
        h->others.push_back(o);
    }
    // one by one is slow: only a few such outputs
    return h->others.size() <= 32;
}

bool IntegerResizeAsked() {
    // TALMO_RESIZE=general keeps every image on the double path (the tests
    // compare the two).
    const char *asked = std::getenv("TALMO_RESIZE");
    return !(asked && std::strcmp(asked, "general") == 0);
}

// Both passes on uint8 planes with integer taps, fused per stripe of output
// columns so that the intermediate stays in the cache, the stripes shared
// among OpenCV's threads.  False (nothing written) when the taps do not allow it.
bool IntegerResize(const uint8_t *in, uint8_t *out, const ResizePlan &p, const Taps *rows, const Taps *cols) {
    IntTaps ir, ic;
    Halving hv;
    if (rows && !(IntegerTaps(*rows, &ir) && HalvingOf(*rows, ir, &hv))) return false;
    if (cols && !IntegerTaps(*cols, &ic)) return false;
    const Kernels &kern = Simd();
    const int H = p.H, W = p.W, Ho = p.Ho, Wo = p.Wo;
    // Dimension 1 of one column, H samples into Ho.
    // (The kernel's runs first: the few others then find their samples in
    // the cache.)
    auto column = [&](const uint8_t *src, uint8_t *dst) {
        for (const Halving::Run &r : hv.runs)
            kern.halve_u8(src + 2 * r.begin + hv.offset, hv.k, hv.taps, ir.shift, ir.wide, dst + r.begin,
                          size_t(r.end - r.begin));
        for (const Halving::Other &o : hv.others) {
            int v = 0;
            for (int q = 0; q < kMaxIntTaps; ++q) v += o.k[q] * src[o.index[q]];
            v = (v + ((1 << ir.shift) >> 1)) >> ir.shift;
            dst[o.i] = uint8_t(v < 0 ? 0 : (v > 255 ? 255 : v));
        }
    };
    // Dimension 2 of output column j: lines of L samples from `plane`, their
    // column c at plane + (c - first) * L.
    auto line = [&](const uint8_t *plane, int first, size_t L, int j, uint8_t *dst) {
        const uint8_t *src[kMaxIntTaps];
        const int b = cols->start[j], taps = cols->start[j + 1] - b;
        for (int q = 0; q < taps; ++q) src[q] = plane + size_t(cols->index[b + q] - first) * L;
        kern.lines_u8(src, ic.k.data() + b, taps, ic.shift, ic.wide, dst, L);
    };
    // Output columns in stripes: about four per thread, at least 16 columns.
    const int threads = std::max(1, cv::getNumThreads());
    const bool small = size_t(Ho) * Wo * p.planes < (size_t(1) << 16);
    const int per_plane = small ? 1 : std::max(1, (4 * threads + p.planes - 1) / p.planes);
    const int width = std::max(16, (Wo + per_plane - 1) / per_plane);
    const int stripes = (Wo + width - 1) / width;
    auto stripe = [&](int task) {
        const size_t pl = size_t(task / stripes);
        const int j0 = (task % stripes) * width, j1 = std::min(Wo, j0 + width);
        const uint8_t *plane = in + pl * H * W;
        uint8_t *dst = out + pl * Ho * Wo;
        if (!cols) {
            for (int j = j0; j < j1; ++j) column(plane + size_t(j) * H, dst + size_t(j) * Ho);
        } else if (!rows) {
            for (int j = j0; j < j1; ++j) line(plane, 0, H, j, dst + size_t(j) * Ho);
        } else if (p.scale[0] <= p.scale[1]) {
            // dimension 1 first: the input columns this stripe reads, each
            // halved once into the stripe's buffer
            int first = W, last = -1;
            for (int q = cols->start[j0]; q < cols->start[j1]; ++q) {
                first = std::min(first, cols->index[q]);
                last = std::max(last, cols->index[q]);
            }
            const int span = last - first + 1;
            StripeBuffers &buf = StripeBuffers::Mine(size_t(span) * (Ho + 1));
            uint8_t *mid = buf.data(), *needed = mid + size_t(span) * Ho;
            std::memset(needed, 0, span);
            for (int q = cols->start[j0]; q < cols->start[j1]; ++q) needed[cols->index[q] - first] = 1;
            for (int c = 0; c < span; ++c)
                if (needed[c]) column(plane + size_t(first + c) * H, mid + size_t(c) * Ho);
            for (int j = j0; j < j1; ++j) line(mid, first, Ho, j, dst + size_t(j) * Ho);
            buf.Release();
        } else {
            // dimension 2 first: each output column's line, then halved
            StripeBuffers &buf = StripeBuffers::Mine(H);
            for (int j = j0; j < j1; ++j) {
                line(plane, 0, H, j, buf.data());
                column(buf.data(), dst + size_t(j) * Ho);
            }
            buf.Release();
        }
    };
    const int tasks = p.planes * stripes;
    if (small) {
        for (int k = 0; k < tasks; ++k) stripe(k);
    } else {
        cv::parallel_for_(cv::Range(0, tasks), [&](const cv::Range &r) {
            for (int k = r.start; k < r.end; ++k) stripe(k);
        });
    }
    return true;
}

// Both passes, the smaller scale first; a dimension that keeps its size at a
// scale of 1 is left as it is.  Along dimension 2 the column-major planes are
// already lines (columns); along dimension 1 stripes of columns are transposed
// so that rows are lines, and back after (CombineColumns).
template <typename T>
void ResizePlanes(const T *in, T *out, const ResizePlan &p) {
    const bool do_rows = !(p.Ho == p.H && p.scale[0] == 1.0);
    const bool do_cols = !(p.Wo == p.W && p.scale[1] == 1.0);
    if (!do_rows && !do_cols) {
        std::memcpy(out, in, sizeof(T) * size_t(p.H) * p.W * p.planes);
        return;
    }
    static const auto none = std::make_shared<const Taps>();  // (never written: shared by every call)
    const auto rows_kept = do_rows ? CachedContributions(p.H, p.Ho, p.scale[0], *p.method, p.antialias) : none;
    const auto cols_kept = do_cols ? CachedContributions(p.W, p.Wo, p.scale[1], *p.method, p.antialias) : none;
    const Taps &rows = *rows_kept, &cols = *cols_kept;
    if (p.method->nearest) {
        // Identity where a dimension is left alone.
        std::vector<int> all_cols;
        if (!do_cols) {
            all_cols.resize(p.W);
            for (int c = 0; c < p.W; ++c) all_cols[c] = c;
        }
        return Nearest(in, p.H, p.W, p.planes, out, p.Ho, p.Wo, do_rows ? rows.index.data() : nullptr,
                       do_cols ? cols.index.data() : all_cols.data());
    }
    if constexpr (std::is_same<T, uint8_t>::value)
        if (IntegerResizeAsked() &&
            IntegerResize(in, out, p, do_rows ? &rows : nullptr, do_cols ? &cols : nullptr))
            return;
    // Dimension 1 on column-major H x W planes into column-major Ho x W ones.
    auto dim1 = [&](const T *src, int W, T *dst) { CombineColumns(src, p.H, W, p.planes, dst, p.Ho, rows); };
    auto dim2 = [&](const T *src, int H, T *dst) { CombineLines(src, size_t(H), p.W, p.planes, dst, p.Wo, cols); };
    if (!do_cols) return dim1(in, p.W, out);
    if (!do_rows) return dim2(in, p.H, out);
    if (p.scale[0] <= p.scale[1]) {
        Scratch<T> mid(size_t(p.Ho) * p.W * p.planes);
        dim1(in, p.W, mid.get());
        dim2(mid.get(), p.Ho, out);
    } else {
        Scratch<T> mid(size_t(p.H) * p.Wo * p.planes);
        dim2(in, p.H, mid.get());
        dim1(mid.get(), p.Wo, out);
    }
}

}  // namespace

double ResizeTapsPerSample(const ResizePlan &p, int dimension) {
    const double scale = p.scale[dimension];
    const bool widen = scale < 1 && p.antialias;
    return std::ceil(widen ? p.method->width / scale : p.method->width) + 2;
}

double ResizeBytes(const ResizePlan &p, int elem_bytes) {
    const double e = elem_bytes;
    // Each dimension's table: a start per output, and per tap an index and a
    // weight (and the integer path's 16-bit copy).
    const double taps_rows = ProductBytes({double(p.Ho), ResizeTapsPerSample(p, 0), 14}),
                 taps_cols = ProductBytes({double(p.Wo), ResizeTapsPerSample(p, 1), 14});
    const double result = ProductBytes({double(p.Ho), double(p.Wo), double(p.planes), e});
    const double mid = std::max(ProductBytes({double(p.Ho), double(p.W), double(p.planes), e}),
                                ProductBytes({double(p.H), double(p.Wo), double(p.planes), e}));
    if (taps_rows < 0 || taps_cols < 0 || result < 0 || mid < 0) return -1;
    const double sum = taps_rows + taps_cols + result + mid;
    return sum > 9007199254740992.0 ? -1 : sum;
}

const ResizeMethod *FindResizeMethod(const std::string &name) {
    for (const ResizeMethod &m : kMethods)
        if (name == m.name) return &m;
    return nullptr;
}

void Resize(int depth, const void *in, void *out, const ResizePlan &p) {
    switch (depth) {
        case CV_8U: return ResizePlanes(static_cast<const uint8_t *>(in), static_cast<uint8_t *>(out), p);
        case CV_16U: return ResizePlanes(static_cast<const uint16_t *>(in), static_cast<uint16_t *>(out), p);
        case CV_8S: return ResizePlanes(static_cast<const int8_t *>(in), static_cast<int8_t *>(out), p);
        case CV_16S: return ResizePlanes(static_cast<const int16_t *>(in), static_cast<int16_t *>(out), p);
        case CV_32S: return ResizePlanes(static_cast<const int32_t *>(in), static_cast<int32_t *>(out), p);
        default: return ResizePlanes(static_cast<const double *>(in), static_cast<double *>(out), p);
    }
}

void ResizeLogical(const int32_t *in, int32_t *out, const ResizePlan &p) {
    if (p.method->nearest) return ResizePlanes(in, out, p);
    const size_t n_in = size_t(p.H) * p.W * p.planes, n_out = size_t(p.Ho) * p.Wo * p.planes;
    std::vector<uint8_t> a(n_in), b(n_out);
    for (size_t i = 0; i < n_in; ++i) a[i] = in[i] ? 255 : 0;
    ResizePlanes(a.data(), b.data(), p);
    for (size_t i = 0; i < n_out; ++i) out[i] = b[i] > 128;
}

}  // namespace talmo
