// The FGD statistical background model ("LI").
//
// Per frame, in this order, each step over the whole image before the next:
//   1. change detection against the previous frame (motion) and against the reference
//      background, with a threshold per channel from each difference histogram;
//   2. classification of the changed pixels: a moving pixel by its co-occurrence
//      table, a stationary one by its colour table; an untrained table decides at
//      once (moving: foreground; stationary: background);
//   3. opening then closing with a 3x3 square;
//   4. the region filter: small regions dropped, holes filled;
//   5. the global-change rule: a frame more than half changed trains every table;
//   6. learning from the final mask: the tables that this frame updates, and the
//      reference background.
// The weights are floats and every product and sum is rounded on its own (this file
// is compiled without contraction into fused multiply-adds): the masks depend on it.
#include "background/fgd_model.h"

#include "isa/isa.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include <opencv2/imgproc.hpp>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace talmo {
namespace fgd {

namespace {

constexpr int kMinThreshold = 10;      // change threshold floor
constexpr double kWeightFloor = 1e-10; // lighter entries are cleared
constexpr float kGlobalChange = 0.5f;  // fraction of changed pixels that trains everything

}  // namespace

int ChangeThreshold(const uint32_t h[256]) {
    // Tail sums from the top bin down; integers, exact in double.
    double n = h[255], s1 = 255.0 * h[255], s2 = 255.0 * 255.0 * h[255];
    double largest = 0;  // the tail {255} alone has no spread
    for (int t = 254; t >= 0; --t) {
        n += h[t];
        s1 += double(t) * h[t];
        s2 += double(t) * t * h[t];
        const double count = n == 0 ? 1.0 : n;
        const double mean = s1 / count;
        const double var = s2 / count - mean * mean;
        // Integer samples give a variance of 0 or well above the rounding error;
        // the guard only keeps sqrt away from a negative zero-ish value.
        const double sigma = var > 0 ? std::sqrt(var) : 0.0;
        if (sigma > largest) largest = sigma;
    }
    const int tau = static_cast<int>(largest);
    return tau < kMinThreshold ? kMinThreshold : tau;
}

template <int K>
bool Foreground(const Table<K> &t, int n1, const uint8_t *u, int delta, float cutoff, float prior) {
    float sv = 0.0f, svb = 0.0f;
    for (int k = 0; k < n1 && t.w[k] > cutoff; ++k) {
        bool match = true;
        for (int m = 0; m < K; ++m) match &= std::abs(int(t.v[m * t.n2 + k]) - int(u[m])) <= delta;
        if (match) {
            sv = sv + t.w[k];
            svb = svb + t.wb[k];
        }
    }
    const float twice = 2.0f * svb;
    return twice * prior <= sv;
}

namespace {

// Moves entry `from` to index `to` <= from, the entries between one place back.
// Tables are short: plain loops beat a call per field.
template <int K> inline void move_entry(const Table<K> &t, int from, int to) {
    if (to == from) return;
    const float w = t.w[from], wb = t.wb[from];
    for (int k = from; k > to; --k) {
        t.w[k] = t.w[k - 1];
        t.wb[k] = t.wb[k - 1];
    }
    t.w[to] = w;
    t.wb[to] = wb;
    for (int m = 0; m < K; ++m) {
        uint8_t *plane = t.v + m * t.n2;
        const uint8_t c = plane[from];
        for (int k = from; k > to; --k) plane[k] = plane[k - 1];
        plane[to] = c;
    }
}

// How many of the first `before` entries are heavier than `weight`: they lead the
// table, so this is where an entry of that weight goes.
template <int K> inline int heavier_before(const Table<K> &t, int before, float weight) {
#if defined(__SSE2__)
    if (before <= 16 && t.n2 >= 16) {
        const __m128 x = _mm_set1_ps(weight);
        unsigned mask = 0;
        for (int k = 0; k < 16; k += 4)
            mask |= unsigned(_mm_movemask_ps(_mm_cmpgt_ps(_mm_loadu_ps(t.w + k), x))) << k;
        return __builtin_ctz(~mask | (1u << before));  // the heavier ones are a prefix
    }
#endif
    int k = 0;
    while (k < before && t.w[k] > weight) ++k;
    return k;
}

// The entry among the first n that matches u within delta in every component with
// the smallest sum of differences, the lowest index among equals; -1 if none.
// Sixteen entries at a time, where matched sums stay below 255 in bytes: a plane is
// read up to 15 bytes past its last entry (kMatchReadsPast).
template <int K> inline int closest_match(const Table<K> &t, const uint8_t *u, int n, int delta) {
#if defined(__SSE2__)
    if (K * delta <= 254) {
        const __m128i tolerance = _mm_set1_epi8(char(delta));
        const __m128i none = _mm_set1_epi8(char(0xff));
        const __m128i lane = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
        __m128i cu[K];
        for (int m = 0; m < K; ++m) cu[m] = _mm_set1_epi8(char(u[m]));
        int best = -1, best_d = 256;
        for (int k0 = 0; k0 < n; k0 += 16) {
            __m128i worst = _mm_setzero_si128(), sum = _mm_setzero_si128();
            for (int m = 0; m < K; ++m) {
                const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i *>(t.v + m * t.n2 + k0));
                const __m128i e = _mm_or_si128(_mm_subs_epu8(c, cu[m]), _mm_subs_epu8(cu[m], c));
                worst = _mm_max_epu8(worst, e);
                sum = _mm_adds_epu8(sum, e);
            }
            const __m128i matched = _mm_cmpeq_epi8(_mm_min_epu8(worst, tolerance), worst);
            __m128i key = _mm_or_si128(_mm_and_si128(matched, sum), _mm_andnot_si128(matched, none));
            const __m128i in_use = _mm_cmplt_epi8(lane, _mm_set1_epi8(char(std::min(n - k0, 16))));
            const unsigned hits = unsigned(_mm_movemask_epi8(_mm_and_si128(matched, in_use)));
            if (!hits) continue;
            key = _mm_or_si128(key, _mm_andnot_si128(in_use, none));  // lanes past n: no match
            __m128i lowest = _mm_min_epu8(key, _mm_srli_si128(key, 8));
            lowest = _mm_min_epu8(lowest, _mm_srli_si128(lowest, 4));
            lowest = _mm_min_epu8(lowest, _mm_srli_si128(lowest, 2));
            lowest = _mm_min_epu8(lowest, _mm_srli_si128(lowest, 1));
            const int d = _mm_cvtsi128_si32(lowest) & 0xff;
            if (d < best_d) {
                const unsigned at = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(key, _mm_set1_epi8(char(d))))) & hits;
                best_d = d;
                best = k0 + __builtin_ctz(at);
            }
        }
        return best;
    }
#endif
    int best = -1, best_d = INT_MAX;
    for (int k = 0; k < n; ++k) {
        int worst = 0, d = 0;
        for (int m = 0; m < K; ++m) {
            const int e = std::abs(int(t.v[m * t.n2 + k]) - int(u[m]));
            worst = std::max(worst, e);
            d += e;
        }
        if (worst <= delta && d < best_d) {
            best_d = d;
            best = k;
        }
    }
    return best;
}

// The training sums over the first `lead` entries, in index order.
__attribute__((always_inline)) inline void OrderedSums(const float *w, const float *wb, int lead, float &S,
                                                       float &Sb) {
    S = 0.0f;
    Sb = 0.0f;
    for (int k = 0; k < lead; ++k) {
        S = S + w[k];
        Sb = Sb + wb[k];
    }
}

// The end of a step: `trained` once the leading weights S exceed T (from the next
// frame on), then the once-off change when fg = S - prior * Sb exceeds T: the
// features seen under foreground now carry the table; what was foreground
// becomes background.
__attribute__((always_inline)) inline void Settle(float *w, float *wb, int lead, float S, float fg, float &p,
                                                  uint8_t &trained, const TableStep &s) {
    if (S > s.T) trained = 1;
    if (fg > s.T) {
        const float rest = 1.0f - p;
        // A prior of exactly 1 leaves no foreground to turn into background (the
        // quotient would be infinite or NaN and poison the table): no change then.
        if (rest != 0.0f) {
            for (int k = 0; k < lead; ++k) {
                const float num = w[k] - p * wb[k];
                wb[k] = num / rest;
            }
            if (s.flip_prior) p = 1.0f - p;
        }
    }
}

}  // namespace

template <int K>
__attribute__((always_inline)) inline void LearnStep(const Table<K> &t, const uint8_t *u, bool background,
                                                     float &prior, uint8_t &trained, const TableStep &s) {
    const float alpha = s.alpha;
    const float keep = 1.0f - alpha;
    float p = prior * keep;
    if (background) p = p + alpha;

    // Every entry in use decays.  The entries stay in order, so those that fall under
    // the floor are the last ones: they are cleared and not matched.
    float *const w = t.w, *const wb = t.wb;
    int n = *t.count;
    const bool clears = n > 0 && double(w[n - 1] * keep) < kWeightFloor;  // seldom
#if defined(__SSE2__)
    if (t.n2 >= 16 && n <= 16) {
        // Most tables hold few entries: the first 16 at once, without a loop to
        // mispredict (empty entries are 0 and stay 0).
        const __m128 f = _mm_set1_ps(keep);
        for (int k = 0; k < 16; k += 4) {
            _mm_storeu_ps(w + k, _mm_mul_ps(_mm_loadu_ps(w + k), f));
            _mm_storeu_ps(wb + k, _mm_mul_ps(_mm_loadu_ps(wb + k), f));
        }
    } else
#endif
    {
        for (int k = 0; k < n; ++k) {
            w[k] = w[k] * keep;
            wb[k] = wb[k] * keep;
        }
    }
    if (clears) {
        while (n > 0 && double(w[n - 1]) < kWeightFloor) {
            --n;
            w[n] = 0.0f;
            wb[n] = 0.0f;
        }
    }

    const int j = closest_match(t, u, n, s.delta);

    // Reinforce the match, or put the new feature in the last place; then move that one
    // entry in front of the first entry that is not heavier.
    // (The place is found before anything is written: a wide load right after a narrow
    // store to the same bytes stalls.)
    if (j >= 0) {
        const float gained = w[j] + alpha;
        const int to = heavier_before(t, j, gained);
        w[j] = gained;
        if (background) wb[j] = wb[j] + alpha;
        move_entry(t, j, to);
    } else {
        if (n == s.n2) n = s.n2 - 1;  // the last entry is lost
        const int to = heavier_before(t, n, alpha);
        w[n] = alpha;
        wb[n] = alpha;
        for (int m = 0; m < K; ++m) t.v[m * t.n2 + n] = u[m];
        move_entry(t, n, to);
        ++n;
    }
    *t.count = uint16_t(n);

    // The training sum over the leading entries in use, in order.
    const int lead = std::min(n, s.n1);
    float S, Sb;
    OrderedSums(w, wb, lead, S, Sb);
    Settle(w, wb, lead, S, S - p * Sb, p, trained, s);
    prior = p;
}

namespace {

#if defined(__x86_64__) && defined(__GNUC__)
// GCC 12's masked AVX-512 intrinsics start from an "undefined" vector it then
// reports as maybe uninitialised.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
// The colour table's step on 16 lanes at once (AVX-512), for tables of at most 15
// entries in use: the same float operations on each weight as LearnStep, the moved
// entry placed by one permutation instead of loops, and the training sums taken in
// order only when a quicker sum in another order cannot settle the two comparisons.
// Returns false, having touched nothing, where it does not apply.
__attribute__((target("avx512f,avx512bw,avx512vl,avx512dq"))) bool
LearnColourWide(const Table<3> &t, const uint8_t *u, bool background, float &prior, uint8_t &trained,
                const TableStep &s) {
    int n = *t.count;
    if (n > 15 || t.n2 < 16 || s.delta > 84) return false;  // 3 distances of 84 still fit a byte
    const float alpha = s.alpha;
    const float keep = 1.0f - alpha;
    float p = prior * keep;
    if (background) p = p + alpha;

    float *const w = t.w, *const wb = t.wb;
    const __m512 f = _mm512_set1_ps(keep);
    __m512 W = _mm512_mul_ps(_mm512_loadu_ps(w), f);  // empty entries are 0 and stay 0
    __m512 B = _mm512_mul_ps(_mm512_loadu_ps(wb), f);
    // The entries in use that fell under the floor are the last ones: cleared.
    // (w < 1e-10 in double and w < 1e-10f in float agree for every float w.)
    const unsigned kept =
        unsigned(_mm512_cmp_ps_mask(W, _mm512_set1_ps(float(kWeightFloor)), _CMP_GE_OQ)) & ((1u << n) - 1);
    n = kept ? 32 - __builtin_clz(kept) : 0;
    const __mmask16 in_use = __mmask16((1u << n) - 1);
    W = _mm512_maskz_mov_ps(in_use, W);
    B = _mm512_maskz_mov_ps(in_use, B);

    __m128i plane[3];
    __m128i worst = _mm_setzero_si128(), sum = _mm_setzero_si128();
    for (int m = 0; m < 3; ++m) {
        plane[m] = _mm_loadu_si128(reinterpret_cast<const __m128i *>(t.v + m * t.n2));
        const __m128i c = _mm_set1_epi8(char(u[m]));
        const __m128i e = _mm_or_si128(_mm_subs_epu8(plane[m], c), _mm_subs_epu8(c, plane[m]));
        worst = _mm_max_epu8(worst, e);
        sum = _mm_adds_epu8(sum, e);
    }
    const unsigned matched = _mm_mask_cmple_epu8_mask(in_use, worst, _mm_set1_epi8(char(s.delta)));
    int slot;
    unsigned heavier;
    bool planes_changed = false;
    if (matched) {
        // Key: distance * 16 + index; the smallest is the closest, the lowest index among equals.
        const __m256i lane16 = _mm256_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
        __m256i key = _mm256_or_si256(_mm256_slli_epi16(_mm256_cvtepu8_epi16(sum), 4), lane16);
        key = _mm256_mask_mov_epi16(_mm256_set1_epi16(-1), __mmask16(matched), key);
        const __m128i half = _mm_min_epu16(_mm256_castsi256_si128(key), _mm256_extracti128_si256(key, 1));
        slot = _mm_cvtsi128_si32(_mm_minpos_epu16(half)) & 15;
        const float gained = _mm512_cvtss_f32(_mm512_permutexvar_ps(_mm512_set1_epi32(slot), W)) + alpha;
        heavier = unsigned(_mm512_cmp_ps_mask(W, _mm512_set1_ps(gained), _CMP_GT_OQ)) & ((1u << slot) - 1);
        const __m512 a = _mm512_set1_ps(alpha);
        W = _mm512_mask_add_ps(W, __mmask16(1u << slot), W, a);
        if (background) B = _mm512_mask_add_ps(B, __mmask16(1u << slot), B, a);
    } else {
        // The new feature goes after the entries in use (there is room: at most 15).
        slot = n;
        const __m512 a = _mm512_set1_ps(alpha);
        heavier = unsigned(_mm512_cmp_ps_mask(W, a, _CMP_GT_OQ)) & ((1u << n) - 1);
        W = _mm512_mask_mov_ps(W, __mmask16(1u << n), a);
        B = _mm512_mask_mov_ps(B, __mmask16(1u << n), a);
        for (int m = 0; m < 3; ++m)
            plane[m] = _mm_mask_mov_epi8(plane[m], __mmask16(1u << n), _mm_set1_epi8(char(u[m])));
        planes_changed = true;
        ++n;
    }
    // The heavier entries lead the table: the moved one goes right after them.
    const int to = __builtin_ctz(~heavier | (1u << slot));
    if (to != slot) {
        const __m512i lanes = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
        const unsigned between = ((2u << slot) - 1) & ~((2u << to) - 1);  // to+1 .. slot
        __m512i from = _mm512_mask_sub_epi32(lanes, __mmask16(between), lanes, _mm512_set1_epi32(1));
        from = _mm512_mask_mov_epi32(from, __mmask16(1u << to), _mm512_set1_epi32(slot));
        W = _mm512_permutexvar_ps(from, W);
        B = _mm512_permutexvar_ps(from, B);
        const __m128i from8 = _mm512_cvtepi32_epi8(from);
        for (int m = 0; m < 3; ++m) plane[m] = _mm_shuffle_epi8(plane[m], from8);
        planes_changed = true;
    }
    _mm512_storeu_ps(w, W);
    _mm512_storeu_ps(wb, B);
    if (planes_changed)
        for (int m = 0; m < 3; ++m) _mm_storeu_si128(reinterpret_cast<__m128i *>(t.v + m * t.n2), plane[m]);
    *t.count = uint16_t(n);

    // Training sums.  A sum of at most 16 terms in any order is within 16 * 2^-24 of
    // the sum of their magnitudes from the sum in index order, and so is S - prior * Sb:
    // far enough from T, the quick sums decide as the ordered ones would.
    const int lead = std::min(n, s.n1);
    const __mmask16 leading = __mmask16((1u << lead) - 1);
    const __m512 Wl = _mm512_maskz_mov_ps(leading, W), Bl = _mm512_maskz_mov_ps(leading, B);
    float S = _mm512_reduce_add_ps(Wl);
    const float Sb_quick = _mm512_reduce_add_ps(Bl);
    const float margin = 1e-5f * (S + _mm512_reduce_add_ps(_mm512_abs_ps(Bl)));
    float fg = S - p * Sb_quick;
    if (!(std::fabs(fg - s.T) > margin) || (!trained && !(std::fabs(S - s.T) > margin))) {
        float Sb;
        OrderedSums(w, wb, lead, S, Sb);
        fg = S - p * Sb;
    }
    Settle(w, wb, lead, S, fg, p, trained, s);
    prior = p;
    return true;
}

bool WideSteps() {
    static const bool wide = talmo::IsaLevel() == talmo::Isa::avx512;
    return wide;
}
#pragma GCC diagnostic pop
#else
inline bool LearnColourWide(const Table<3> &, const uint8_t *, bool, float &, uint8_t &, const TableStep &) {
    return false;
}
inline bool WideSteps() { return false; }
#endif

}  // namespace

template bool Foreground<3>(const Table<3> &, int, const uint8_t *, int, float, float);
template bool Foreground<6>(const Table<6> &, int, const uint8_t *, int, float, float);
template <int K>
void Learn(const Table<K> &t, const uint8_t *u, bool background, float &prior, uint8_t &trained,
           const TableStep &s) {
    if constexpr (K == 3)
        if (WideSteps() && LearnColourWide(t, u, background, prior, trained, s)) return;
    LearnStep<K>(t, u, background, prior, trained, s);
}
template void Learn<3>(const Table<3> &, const uint8_t *, bool, float &, uint8_t &, const TableStep &);
template void Learn<6>(const Table<6> &, const uint8_t *, bool, float &, uint8_t &, const TableStep &);

uint8_t Blend(uint8_t background, uint8_t frame, float alpha1) {
    const float keep = 1.0f - alpha1;
    const float old_part = float(background) * keep;
    const float new_part = alpha1 * float(frame);
    return static_cast<uint8_t>(std::nearbyint(old_part + new_part));  // ties to even
}

void RegionScratch::resize(int pixels) {
    label.assign(size_t(pixels), 0);
    stamp.assign(size_t(pixels), 0);
    stack.assign(size_t(pixels), 0);
    redraw.assign(size_t(pixels), 0);
    boxes.clear();
    // 8-connected regions are at least two pixels apart: at most a quarter of the image.
    boxes.reserve(size_t(pixels) / 4 + 2);
}

int FilterRegions(cv::Mat &mask, float minArea, bool fillHoles, RegionScratch &s) {
    if (!fillHoles && minArea <= 0) return 0;
    if (!fillHoles) throw std::invalid_argument("FGD model: regions with holes need minArea <= 0.");
    CV_Assert(mask.type() == CV_8UC1 && mask.isContinuous());
    const int W = mask.cols, H = mask.rows;
    uint8_t *m = mask.data;
    const size_t N = size_t(W) * H;
    if (N == 0) return 0;

    // The image's outer frame never holds foreground; every region pixel then has all
    // eight neighbours inside the image.
    std::memset(m, 0, size_t(W));
    std::memset(m + (N - W), 0, size_t(W));
    for (int y = 0; y < H; ++y) {
        m[size_t(y) * W] = 0;
        m[size_t(y) * W + W - 1] = 0;
    }

    int32_t *label = s.label.data(), *stamp = s.stamp.data(), *stack = s.stack.data();
    uint8_t *redraw = s.redraw.data();
    std::memset(label, 0, N * sizeof(int32_t));
    std::memset(stamp, 0, N * sizeof(int32_t));
    s.boxes.clear();

    // 8-connected regions, labelled 1.. in scan order, with their bounding boxes.
    const int around[8] = {-W - 1, -W, -W + 1, -1, 1, W - 1, W, W + 1};
    for (int y = 1; y < H - 1; ++y) {
        for (int x = 1; x < W - 1; ++x) {
            const int p = y * W + x;
            if (!m[p] || label[p]) continue;
            const int id = int(s.boxes.size()) + 1;
            RegionScratch::Box box{x, y, x, y};
            int top = 0;
            stack[top++] = p;
            label[p] = id;
            while (top) {
                const int q = stack[--top];
                const int qx = q % W, qy = q / W;
                box.x0 = std::min(box.x0, qx);
                box.x1 = std::max(box.x1, qx);
                box.y0 = std::min(box.y0, qy);
                box.y1 = std::max(box.y1, qy);
                for (int d : around) {
                    const int r = q + d;
                    if (m[r] && !label[r]) {
                        label[r] = id;
                        stack[top++] = r;
                    }
                }
            }
            s.boxes.push_back(box);
        }
    }

    // Each kept region: what lies outside it (4-connected to beyond its box through
    // pixels not in it), hence what it encloses, and its outline.
    int kept = 0;
    for (size_t b = 0; b < s.boxes.size(); ++b) {
        const RegionScratch::Box box = s.boxes[b];
        const int id = int(b) + 1;
        const long long area = (long long)(box.x1 - box.x0 + 1) * (box.y1 - box.y0 + 1);
        if (double(area) < double(minArea)) continue;
        ++kept;
        int top = 0;
        auto seed = [&](int p) {
            if (label[p] != id && stamp[p] != id) {
                stamp[p] = id;
                stack[top++] = p;
            }
        };
        for (int x = box.x0; x <= box.x1; ++x) {
            seed(box.y0 * W + x);
            seed(box.y1 * W + x);
        }
        for (int y = box.y0; y <= box.y1; ++y) {
            seed(y * W + box.x0);
            seed(y * W + box.x1);
        }
        while (top) {
            const int q = stack[--top];
            const int qx = q % W, qy = q / W;
            if (qx > box.x0) seed(q - 1);
            if (qx < box.x1) seed(q + 1);
            if (qy > box.y0) seed(q - W);
            if (qy < box.y1) seed(q + W);
        }
        for (int y = box.y0; y <= box.y1; ++y) {
            for (int x = box.x0; x <= box.x1; ++x) {
                const int p = y * W + x;
                if (stamp[p] == id) continue;
                redraw[p] ^= 1;  // enclosed by one more kept region
                if (label[p] != id) continue;
                const bool edge = x == box.x0 || x == box.x1 || y == box.y0 || y == box.y1 || stamp[p - 1] == id ||
                                  stamp[p + 1] == id || stamp[p - W] == id || stamp[p + W] == id;
                if (edge) redraw[p] |= 2;
            }
        }
    }

    for (size_t p = 0; p < N; ++p) {
        m[p] = redraw[p] ? 255 : 0;
        redraw[p] = 0;
    }
    return kept;
}

}  // namespace fgd

namespace {

void check_params(const FGDParams &p) {
    auto fail = [](const char *what) { throw std::invalid_argument(std::string("FGD model: ") + what); };
    if (p.Lc < 1 || p.Lc > 256 || p.Lcc < 1 || p.Lcc > 256) fail("levels must lie in 1..256");
    if (p.N2c > fgd::kMaxEntries || p.N1c < 1 || p.N1c > p.N2c) fail("colour table sizes need 1 <= N1c <= N2c <= 65535");
    if (p.N2cc > fgd::kMaxEntries || p.N1cc < 1 || p.N1cc > p.N2cc)
        fail("co-occurrence table sizes need 1 <= N1cc <= N2cc <= 65535");
    auto rate = [](float a) { return a > 0.0f && a < 1.0f; };
    if (!rate(p.alpha1) || !rate(p.alpha2) || !rate(p.alpha3)) fail("rates must lie in (0, 1)");
    if (!(p.delta >= 0.0f && p.delta <= 256.0f) || !(p.T > 0.0f) || !(p.minArea == p.minArea) || p.morphIter < 0)
        fail("delta, T, minArea or morphIter out of range");
    if (!p.fillHoles && p.minArea > 0)
        fail("regions with holes are offered only without the area filter (minArea <= 0)");
}

int tolerance(float delta, int levels) {
    const float scaled = delta * 256.0f;
    return static_cast<int>(std::nearbyint(scaled / float(levels)));
}

// 3x3 erosion (min) or dilation (max), neighbours beyond the image ignored: a pass
// along each row, then across three rows.
template <bool Erode> void morph3x3(const cv::Mat &src, cv::Mat &rows, cv::Mat &dst) {
    const int W = src.cols, H = src.rows;
    auto pick = [](uint8_t a, uint8_t b) { return Erode ? std::min(a, b) : std::max(a, b); };
    for (int y = 0; y < H; ++y) {
        const uint8_t *s = src.ptr<uint8_t>(y);
        uint8_t *r = rows.ptr<uint8_t>(y);
        if (W == 1) {
            r[0] = s[0];
            continue;
        }
        r[0] = pick(s[0], s[1]);
        for (int x = 1; x < W - 1; ++x) r[x] = pick(pick(s[x - 1], s[x]), s[x + 1]);
        r[W - 1] = pick(s[W - 2], s[W - 1]);
    }
    for (int y = 0; y < H; ++y) {
        const uint8_t *a = rows.ptr<uint8_t>(y > 0 ? y - 1 : y), *b = rows.ptr<uint8_t>(y);
        const uint8_t *c = rows.ptr<uint8_t>(y < H - 1 ? y + 1 : y);
        uint8_t *d = dst.ptr<uint8_t>(y);
        for (int x = 0; x < W; ++x) d[x] = pick(pick(a[x], b[x]), c[x]);
    }
}

}  // namespace

void FGDModel::check_frame(const cv::Mat &frame) {
    if (frame.empty() || frame.dims != 2)
        throw std::invalid_argument("Background models need a non-empty two-dimensional frame.");
    if (frame.depth() != CV_8U || (frame.channels() != 1 && frame.channels() != 3))
        throw std::invalid_argument("Background models take 8-bit frames of 1 or 3 channels.");
}

FGDModel::FGDModel(const cv::Mat &first_frame, const FGDParams &params) : params_(params) {
    check_params(params_);
    check_frame(first_frame);
    if (double(first_frame.cols) * first_frame.rows > double(INT_MAX / 8))
        throw std::invalid_argument("FGD model: the frame is too large.");
    size_ = first_frame.size();
    pixels_ = size_.area();
    delta_c_ = tolerance(params_.delta, params_.Lc);
    delta_cc_ = tolerance(params_.delta, params_.Lcc);
    for (int trained = 0; trained < 2; ++trained) {
        const float alpha = trained ? params_.alpha2 : params_.alpha3;
        colour_step_[trained] = {alpha, params_.N1c, params_.N2c, delta_c_, params_.T, true};
        co_step_[trained] = {alpha, params_.N1cc, params_.N2cc, delta_cc_, params_.T, false};
    }
    blend_.resize(256 * 256);
    for (int b = 0; b < 256; ++b)
        for (int i = 0; i < 256; ++i) blend_[b * 256 + i] = fgd::Blend(uint8_t(b), uint8_t(i), params_.alpha1);

    colour_.allocate(pixels_, params_.N2c);
    co_.allocate(pixels_, params_.N2cc);
    prior_c_.assign(size_t(pixels_), 0.0f);
    prior_cc_.assign(size_t(pixels_), 0.0f);
    trained_c_.assign(size_t(pixels_), 0);
    trained_cc_.assign(size_t(pixels_), 0);

    colour_frame_.create(size_, CV_8UC3);
    motion_ = cv::Mat::zeros(size_, CV_8UC1);
    difference_ = cv::Mat::zeros(size_, CV_8UC1);
    foreground_ = cv::Mat::zeros(size_, CV_8UC1);
    morph_.create(size_, CV_8UC1);
    rows_.create(size_, CV_8UC1);
    regions_.resize(pixels_);
    const cv::Mat &frame = as_colour(first_frame);
    frame.copyTo(previous_);
    frame.copyTo(background_);
}

const cv::Mat &FGDModel::as_colour(const cv::Mat &frame) {
    if (frame.channels() == 3) {
        if (frame.isContinuous()) return frame;
        frame.copyTo(colour_frame_);  // same size and type: the buffer is reused
        return colour_frame_;
    }
    cv::cvtColor(frame, colour_frame_, cv::COLOR_GRAY2BGR);
    return colour_frame_;
}

template <int K> void FGDModel::Tables<K>::allocate(int pixels, int entries) {
    n2 = entries;
    w.assign(size_t(pixels) * n2, 0.0f);
    wb.assign(size_t(pixels) * n2, 0.0f);
    v.assign(size_t(pixels) * n2 * K + fgd::kMatchReadsPast, 0);
    count.assign(size_t(pixels), 0);
}

FGDModel::PixelState FGDModel::pixel(int x, int y) {
    CV_Assert(x >= 0 && y >= 0 && x < size_.width && y < size_.height);
    const int p = y * size_.width + x;
    return {prior_c_[p], prior_cc_[p], trained_c_[p] != 0, trained_cc_[p] != 0, colour_.at(p), co_.at(p)};
}

int FGDModel::update(const cv::Mat &input) {
    check_frame(input);
    if (input.size() != size_) throw std::invalid_argument("FGD model: the frame's size differs from the model's.");
    const uint8_t *frame = as_colour(input).data;

    change_detection(frame);
    const int raw = classify(frame);
    smooth();
    const int regions = fgd::FilterRegions(foreground_, params_.minArea, params_.fillHoles, regions_);
    if (float(raw) / float(pixels_) > fgd::kGlobalChange) {
        std::fill(trained_c_.begin(), trained_c_.end(), 1);
        std::fill(trained_cc_.begin(), trained_cc_.end(), 1);
    }
    learn(frame);
    return regions;
}

void FGDModel::change_detection(const uint8_t *I) {
    uint32_t motion[3][256] = {}, reference[3][256] = {};
    const uint8_t *P = previous_.data, *B = background_.data;
    const size_t n = size_t(pixels_) * 3;
    for (size_t i = 0; i < n; i += 3) {
        for (int c = 0; c < 3; ++c) {
            ++motion[c][std::abs(int(I[i + c]) - int(P[i + c]))];
            ++reference[c][std::abs(int(I[i + c]) - int(B[i + c]))];
        }
    }
    for (int c = 0; c < 3; ++c) {
        tau_[c] = fgd::ChangeThreshold(motion[c]);
        tau_[3 + c] = fgd::ChangeThreshold(reference[c]);
    }
}

int FGDModel::classify(const uint8_t *I) {
    const uint8_t *P = previous_.data, *B = background_.data;
    uint8_t *mt = motion_.data, *mb = difference_.data, *F = foreground_.data;
    const int N1c = params_.N1c, N1cc = params_.N1cc;
    const float cutoff = params_.alpha2;
    int raw = 0;
    for (int p = 0; p < pixels_; ++p) {
        const uint8_t *i = I + 3 * size_t(p), *q = P + 3 * size_t(p), *b = B + 3 * size_t(p);
        bool moved = false, differs = false;
        for (int c = 0; c < 3; ++c) {
            moved |= std::abs(int(i[c]) - int(q[c])) > tau_[c];
            differs |= std::abs(int(i[c]) - int(b[c])) > tau_[3 + c];
        }
        mt[p] = moved ? 255 : 0;
        mb[p] = differs ? 255 : 0;
        bool fg = false;
        if (moved) {
            if (!trained_cc_[p]) {
                fg = true;
            } else {
                const uint8_t u[6] = {q[0], q[1], q[2], i[0], i[1], i[2]};
                fg = fgd::Foreground<6>(co_.at(p), N1cc, u, delta_cc_, cutoff, prior_cc_[p]);
            }
        } else if (differs && trained_c_[p]) {
            fg = fgd::Foreground<3>(colour_.at(p), N1c, i, delta_c_, cutoff, prior_c_[p]);
        }
        F[p] = fg ? 255 : 0;
        raw += fg;
    }
    return raw;
}

void FGDModel::smooth() {
    // Opening then closing: erosions, dilations, dilations, erosions.  Each pass writes
    // the other buffer and the two trade places; 4n trades leave each where it was.
    const bool erode[4] = {true, false, false, true};
    for (bool e : erode) {
        for (int k = 0; k < params_.morphIter; ++k) {
            if (e)
                morph3x3<true>(foreground_, rows_, morph_);
            else
                morph3x3<false>(foreground_, rows_, morph_);
            std::swap(foreground_, morph_);
        }
    }
}

void FGDModel::learn(const uint8_t *I) {
    uint8_t *P = previous_.data, *B = background_.data;
    const uint8_t *mt = motion_.data, *mb = difference_.data, *F = foreground_.data;
    const uint8_t *blend = blend_.data();
    const bool wide = fgd::WideSteps();
    // The colour tables are read in one stream far larger than the caches: ask for
    // them some pixels ahead (most of a frame's time went to waiting for them).
    const int ahead = 16, n2 = colour_.n2;
    for (int p = 0; p < pixels_; ++p) {
        if (p + ahead < pixels_) {
            const size_t e = size_t(p + ahead) * n2;
            __builtin_prefetch(&colour_.w[e], 1);
            __builtin_prefetch(&colour_.w[e] + 16, 1);
            __builtin_prefetch(&colour_.wb[e], 1);
            __builtin_prefetch(&colour_.wb[e] + 16, 1);
            __builtin_prefetch(&colour_.v[e * 3], 1);
            __builtin_prefetch(&colour_.v[e * 3] + 63, 1);
        }
        const uint8_t *i = I + 3 * size_t(p);
        uint8_t *q = P + 3 * size_t(p), *b = B + 3 * size_t(p);
        const bool moved = mt[p] != 0, background = F[p] == 0;
        if (moved || !trained_cc_[p]) {
            const uint8_t u[6] = {q[0], q[1], q[2], i[0], i[1], i[2]};
            const fgd::TableStep &step = co_step_[trained_cc_[p]];
            fgd::LearnStep<6>(co_.at(p), u, background, prior_cc_[p], trained_cc_[p], step);
        }
        if (!moved) {
            const fgd::TableStep &step = colour_step_[trained_c_[p]];
            const fgd::Table<3> table = colour_.at(p);
            if (!(wide && fgd::LearnColourWide(table, i, background, prior_c_[p], trained_c_[p], step)))
                fgd::LearnStep<3>(table, i, background, prior_c_[p], trained_c_[p], step);
        }
        if (background) {
            if (moved || mb[p]) {
                b[0] = i[0], b[1] = i[1], b[2] = i[2];
            } else {
                for (int c = 0; c < 3; ++c) b[c] = blend[b[c] * 256 + i[c]];
            }
        }
        q[0] = i[0], q[1] = i[1], q[2] = i[2];
    }
}

}  // namespace talmo
