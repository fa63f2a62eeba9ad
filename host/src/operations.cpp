// The host operations a handler calls: messages, argument checks and fetches,
// variable creation and the runner, on the stored forms of stored_forms.cpp.
#include "stored_forms.h"
#include "host_internal.h"
#include "hypermatrix_names.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace host::store;

namespace {

// The argument at pos, or the host's error.
Slot *arg_slot(int pos) {
    int idx = index_of(pos);
    if (!idx || !g_slots[idx].present) {
        Scierror(999, "%s: Input argument #%d does not exist.\n", fname_or_host(), pos);
        return nullptr;
    }
    return &g_slots[idx];
}

int type_error(int pos, const char *what) {
    Scierror(999, "%s: Wrong type for input argument #%d: %s expected.\n", fname_or_host(), pos, what);
    return 0;
}

int item_type_error(int pos, int k, const char *what) {
    Scierror(999, "%s: Wrong type for input argument #%d (List element: %d): %s expected.\n", fname_or_host(), pos,
             k, what);
    return 0;
}

int data_word(size_t off) { return static_cast<int>(2 * off + 4 + 1); }

int data_double(size_t off) { return static_cast<int>(off + 2 + 1); }

char **copy_strings(size_t off) {
    int *w = words(off);
    int mn = w[1] * w[2];
    char **out = static_cast<char **>(std::calloc(size_t(mn) + 1, sizeof(char *)));
    if (!out) return nullptr;
    for (int i = 0; i < mn; ++i) {
        int len;
        const char *s = string_at(off, i, &len);
        out[i] = static_cast<char *>(std::malloc(size_t(len) + 1));
        if (!out[i]) {
            for (int j = 0; j < i; ++j) std::free(out[j]);
            std::free(out);
            return nullptr;
        }
        std::memcpy(out[i], s, size_t(len));
        out[i][len] = 0;
    }
    return out;
}

Slot *new_slot(int pos) {
    int idx = index_of(pos);
    if (!idx) {
        Scierror(999, "%s: Invalid stack position %d.\n", fname_or_host(), pos);
        return nullptr;
    }
    return &g_slots[idx];
}

}  // namespace

// ---------------------------------------------------------------- messages

extern "C" void host_report_error(int code, const char *text) {
    g_outcome.errors.push_back({code, text ? text : ""});
}

extern "C" void host_report_print(const char *text) {
    g_outcome.printed += text ? text : "";
    if (g_sink) g_sink(text);
}

namespace host {
std::string vformat(const char *fmt, va_list ap) {
    va_list again;
    va_copy(again, ap);
    char small[512];
    int n = std::vsnprintf(small, sizeof small, fmt ? fmt : "", ap);
    std::string out;
    if (n < 0) {
        out = fmt ? fmt : "";
    } else if (size_t(n) < sizeof small) {
        out.assign(small, size_t(n));
    } else {
        out.resize(size_t(n));
        std::vsnprintf(&out[0], size_t(n) + 1, fmt, again);
    }
    va_end(again);
    return out;
}
}  // namespace host

// ---------------------------------------------------------------- checks

static int check_count(char *fname, int have, int lo, int hi, int code, const char *which) {
    if (have >= lo && have <= hi) return 1;
    if (lo == hi) Scierror(code, "%s: Wrong number of %s arguments: %d expected.\n", fname, which, lo);
    else Scierror(code, "%s: Wrong number of %s arguments: %d to %d expected.\n", fname, which, lo, hi);
    return 0;
}

extern "C" int checkrhs_(char *fname, int *iMin, int *iMax, unsigned long) {
    return check_count(fname, Rhs, *iMin, *iMax, 77, "input");
}

extern "C" int checklhs_(char *fname, int *iMin, int *iMax, unsigned long) {
    // The interpreter always asks for at least one result.
    return check_count(fname, std::max(Lhs, 1), *iMin, std::max(*iMax, 1), 78, "output");
}

extern "C" int check_dims(int pos, int m, int n, int mreq, int nreq) {
    if ((m == mreq || mreq == -1) && (n == nreq || nreq == -1)) return 1;
    Scierror(999, "%s: Wrong size for input argument #%d: %d-by-%d matrix expected.\n", fname_or_host(), pos, mreq,
             nreq);
    return 0;
}

extern "C" int vartype_(int *pos) {
    int idx = index_of(*pos);
    if (!idx || !g_slots[idx].present) return 0;
    return words(g_slots[idx].off)[0];
}

extern "C" int gettype_(int *index) {
    int idx = *index;
    if (idx < 1 || idx > HOST_MAX_VARS || !g_slots[idx].present) return 0;
    return words(g_slots[idx].off)[0];
}

extern "C" int *GetData(int pos) {
    int idx = index_of(pos);
    if (!idx || !g_slots[idx].present) return nullptr;
    fill_held(g_slots[idx].off);
    return words(g_slots[idx].off);
}

extern "C" int GetArgData(int pos, int k, SciArgData *out) {
    int idx = index_of(pos);
    if (!out || !idx || !g_slots[idx].present || k < 0) return 0;
    Slot &s = g_slots[idx];
    size_t off = s.off;
    if (k > 0) {
        const int *w = words(off);
        if ((w[0] != sci_list && w[0] != sci_tlist && w[0] != sci_mlist) || k > w[1]) return 0;
        off = list_item_off(off, k);
    } else {
        // A real fetched with "i" goes back to doubles, as the "d" fetch does.
        int_to_real(s);
    }
    int *w = words(off);
    const Held *h = held_at(off);
    *out = SciArgData{w[0], w[1], w[2], 0, nullptr};
    switch (w[0]) {
    case sci_matrix:
        out->it = w[3];
        out->data = h ? h->re : static_cast<const void *>(stack_.Stk + off + 2);
        break;
    case sci_ints:
        out->it = w[3];
        out->data = h ? h->re : static_cast<const void *>(w + 4);
        break;
    case sci_boolean: out->data = w + 3; break;
    case sci_list:
    case sci_tlist:
    case sci_mlist: out->n = 1; break;
    }
    return 1;
}

// ---------------------------------------------------------------- fetches

extern "C" int getrhsvar_(int *pos, char *letter, int *m, int *n, int *l, unsigned long) {
    Slot *s = arg_slot(*pos);
    if (!s) return 0;
    fill_held(s->off);
    int *w = words(s->off);
    switch (letter[0]) {
    case 'd':
    case 'i':
        if (w[0] != sci_matrix || w[3] != 0) return type_error(*pos, "Real matrix");
        *m = w[1];
        *n = w[2];
        if (letter[0] == 'd') {
            int_to_real(*s);
            *l = data_double(s->off);
        } else {
            real_to_int(*s);
            *l = data_word(s->off);
        }
        return 1;
    case 'b':
        if (w[0] != sci_boolean) return type_error(*pos, "Boolean matrix");
        *m = w[1];
        *n = w[2];
        *l = static_cast<int>(2 * s->off + 3 + 1);
        return 1;
    case 'c': {
        if (w[0] != sci_strings) return type_error(*pos, "String");
        if (w[1] * w[2] != 1) {
            Scierror(999, "%s: Wrong size for input argument #%d: A single string expected.\n", fname_or_host(),
                     *pos);
            return 0;
        }
        int len;
        const char *str = string_at(s->off, 0, &len);
        *m = len;
        *n = 1;
        *l = static_cast<int>(str - cstk(1)) + 1;
        return 1;
    }
    case 'S': {
        if (w[0] != sci_strings) return type_error(*pos, "Matrix of strings");
        char **out = copy_strings(s->off);
        if (!out) {
            Scierror(999, "%s: No more memory.\n", fname_or_host());
            return 0;
        }
        *m = w[1];
        *n = w[2];
        *reinterpret_cast<char ***>(l) = out;
        return 1;
    }
    case 'I': {
        if (w[0] != sci_ints) return type_error(*pos, "Integer matrix");
        SciIntMat *im = reinterpret_cast<SciIntMat *>(l);
        *m = im->m = w[1];
        *n = im->n = w[2];
        im->it = w[3];
        im->l = data_word(s->off);
        im->D = w + 4;
        return 1;
    }
    case 'l':
    case 't':
    case 'm':
        if (w[0] != sci_list && w[0] != sci_tlist && w[0] != sci_mlist) return type_error(*pos, "List");
        *m = w[1];
        *n = 1;
        *l = static_cast<int>(s->off + list_header_doubles(w[1]) + 1);
        return 1;
    }
    Scierror(999, "%s: Unknown type letter '%s'.\n", fname_or_host(), letter);
    return 0;
}

extern "C" int getrhscvar_(int *pos, char *letter, int *it, int *m, int *n, int *lr, int *lc, unsigned long) {
    Slot *s = arg_slot(*pos);
    if (!s) return 0;
    fill_held(s->off);
    int *w = words(s->off);
    if (letter[0] != 'd') {
        Scierror(999, "%s: Unknown type letter '%s'.\n", fname_or_host(), letter);
        return 0;
    }
    if (w[0] != sci_matrix) return type_error(*pos, "Real or complex matrix");
    int_to_real(*s);
    *it = w[3];
    *m = w[1];
    *n = w[2];
    *lr = data_double(s->off);
    *lc = *lr + w[1] * w[2];
    return 1;
}

extern "C" int getlistrhsvar_(int *pos, int *k, char *letter, int *m, int *n, void *p, unsigned long) {
    Slot *s = arg_slot(*pos);
    if (!s) return 0;
    int *w = words(s->off);
    if (w[0] != sci_list && w[0] != sci_tlist && w[0] != sci_mlist) return type_error(*pos, "List");
    if (*k < 1 || *k > w[1]) {
        Scierror(999, "%s: Wrong size for input argument #%d: List element %d does not exist.\n", fname_or_host(),
                 *pos, *k);
        return 0;
    }
    size_t off = list_item_off(s->off, *k);
    fill_held(off);
    int *e = words(off);
    switch (letter[0]) {
    case 'S': {
        if (e[0] != sci_strings) return item_type_error(*pos, *k, "Matrix of strings");
        char **out = copy_strings(off);
        if (!out) {
            Scierror(999, "%s: No more memory.\n", fname_or_host());
            return 0;
        }
        *m = e[1];
        *n = e[2];
        *static_cast<char ***>(p) = out;
        return 1;
    }
    case 'c': {
        if (e[0] != sci_strings || e[1] * e[2] != 1) return item_type_error(*pos, *k, "String");
        int len;
        const char *str = string_at(off, 0, &len);
        *m = len;
        *n = 1;
        *static_cast<int *>(p) = static_cast<int>(str - cstk(1)) + 1;
        return 1;
    }
    case 'I': {
        if (e[0] != sci_ints) return item_type_error(*pos, *k, "Integer matrix");
        SciIntMat *im = static_cast<SciIntMat *>(p);
        *m = im->m = e[1];
        *n = im->n = e[2];
        im->it = e[3];
        im->l = data_word(off);
        im->D = e + 4;
        return 1;
    }
    case 'd':
        if (e[0] != sci_matrix || e[3] != 0) return item_type_error(*pos, *k, "Real matrix");
        *m = e[1];
        *n = e[2];
        *static_cast<int *>(p) = data_double(off);
        return 1;
    case 'b':
        if (e[0] != sci_boolean) return item_type_error(*pos, *k, "Boolean matrix");
        *m = e[1];
        *n = e[2];
        *static_cast<int *>(p) = static_cast<int>(2 * off + 3 + 1);
        return 1;
    }
    Scierror(999, "%s: Unknown type letter '%s'.\n", fname_or_host(), letter);
    return 0;
}

// ---------------------------------------------------------------- creation

extern "C" int createvar_(int *pos, char *letter, int *m, int *n, int *l, unsigned long) {
    Slot *s = new_slot(*pos);
    if (!s) return 0;
    size_t off;
    char c = letter[0];
    if (c == 'm' || c == 't' || c == 'l') {
        int type = c == 'm' ? sci_mlist : c == 't' ? sci_tlist : sci_list;
        if (!place_list_header(type, *m, off)) return 0;
        *s = Slot{true, off, false, 0};
        *l = static_cast<int>(off + list_header_doubles(*m) + 1);
        return 1;
    }
    if (!valid_size(*m, *n)) {
        Scierror(999, "%s: Wrong size for a result: %d-by-%d.\n", fname_or_host(), *m, *n);
        return 0;
    }
    uint64_t mn = uint64_t(*m) * uint64_t(*n);
    switch (c) {
    case 'd':
        if (!reserve(size_of_matrix(sci_matrix, 0, mn), off)) return 0;
        put_header(off, sci_matrix, *m, *n, 0);
        std::fill_n(stack_.Stk + off + 2, mn, 0.0);
        *l = data_double(off);
        break;
    case 'b':
        if (!reserve(size_of_matrix(sci_boolean, 0, mn), off)) return 0;
        put_header(off, sci_boolean, *m, *n, 0);
        std::fill_n(words(off) + 3, mn, 0);
        *l = static_cast<int>(2 * off + 3 + 1);
        break;
    case 'c': {
        std::string blank(size_t(*m) * size_t(*n), ' ');
        std::string_view v(blank);
        if (!place_strings(1, 1, &v, off)) return 0;
        int len;
        const char *str = string_at(off, 0, &len);
        *l = static_cast<int>(str - cstk(1)) + 1;
        break;
    }
    default:
        Scierror(999, "%s: Unknown type letter '%s'.\n", fname_or_host(), letter);
        return 0;
    }
    *s = Slot{true, off, false, 0};
    return 1;
}

extern "C" int createvarfromptr_(int *pos, char *letter, int *m, int *n, void *p, unsigned long) {
    Slot *s = new_slot(*pos);
    if (!s) return 0;
    size_t off;
    if (!place_from_ptr(letter[0], *m, *n, p, off)) return 0;
    *s = Slot{true, off, false, 0};
    return 1;
}

extern "C" int createlistvarfromptr_(int *pos, int *k, char *letter, int *m, int *n, void *p, unsigned long) {
    int idx = index_of(*pos);
    Slot *s = idx ? &g_slots[idx] : nullptr;
    int *w = s && s->present ? words(s->off) : nullptr;
    if (!w || (w[0] != sci_list && w[0] != sci_tlist && w[0] != sci_mlist)) {
        Scierror(999, "%s: No list at position %d.\n", fname_or_host(), *pos);
        return 0;
    }
    // Elements go in order, straight after the list, while nothing else is made.
    if (*k != s->list_filled + 1 || *k > w[1] || stored_size(s->off) + s->off != g_next) {
        Scierror(999, "%s: List element %d of position %d cannot be created now.\n", fname_or_host(), *k, *pos);
        return 0;
    }
    size_t off;
    if (!place_from_ptr(letter[0], *m, *n, p, off)) return 0;
    close_item(s->off, *k);
    s->list_filled = *k;
    return 1;
}

extern "C" int CreateResultData(int pos, int code, int rows, int cols, int channels, void **data) {
    if (!data) return 0;
    *data = nullptr;
    if (!g_supply) return 1;
    int type = 0, it = 0;
    if (code == 64) type = sci_matrix;
    else if (code == I_CHAR || code == I_INT16 || code == I_INT32 || code == I_UCHAR || code == I_UINT16)
        type = sci_ints, it = code;
    else return 1;
    // Empty and oversized values are left to the builders, which know their forms.
    const uint64_t count = uint64_t(rows) * uint64_t(cols) * uint64_t(channels);
    if (rows < 1 || cols < 1 || channels < 1 || count > uint64_t(INT_MAX)) return 1;
    Slot *s = new_slot(pos);
    if (!s) return 0;
    int dims[3] = {rows, cols, channels};
    const int nd = channels > 1 ? 3 : 2;
    void *p = g_supply(g_supply_context, pos, type == sci_matrix ? host::Real : host::Integer, it, dims, nd);
    if (!p) return 1;
    const size_t bytes = size_t(count) * (type == sci_matrix ? sizeof(double) : size_t(host::subtype_bytes(it)));
    // The stored form the builders make, with room for the elements.
    size_t off;
    if (nd == 2) {
        if (!reserve(size_of_matrix(type, it, count), off)) return 0;
        put_header(off, type, rows, cols, it);
        *s = Slot{true, off, false, 0};
    } else {
        int three = 3, one = 1, l = 0, k = 1;
        if (!createvar_(&pos, (char *)"m", &three, &one, &l, 1) ||
            !createlistvarfromptr_(&pos, &k, (char *)"S", &one, &three, (void *)HostHypermatrixNames, 1))
            return 0;
        SciIntMat d = {1, 3, I_INT32, -1, dims};
        k = 2;
        if (!createlistvarfromptr_(&pos, &k, (char *)"I", &one, &three, &d, 1)) return 0;
        if (!reserve(size_of_matrix(type, it, count), off)) return 0;
        if (type == sci_ints) put_header(off, type, rows, cols * channels, it);
        else put_header(off, type, int(count), 1, 0);
        close_item(s->off, 3);
        s->list_filled = 3;
    }
    g_held.push_back({off, p, nullptr, bytes, false});
    *data = p;
    return 1;
}

// ---------------------------------------------------------------- runner

extern "C" int sci_gateway(char *fname, GatefuncS F) {
    g_outcome.dispatched = true;
    g_outcome.name = fname ? fname : "";
#if TALMO_HOST_GENERATION == 3
    {
        const StrCtx *ctx = static_cast<const StrCtx *>(pvApiCtx);
        g_outcome.context_name = ctx && ctx->pstName ? ctx->pstName : "";
    }
#endif
    if (g_probe || !F) return 0;
    g_fname = g_outcome.name;
    g_outcome.rhs_seen = Rhs;
    g_outcome.ret = F(fname);
    return 0;
}

