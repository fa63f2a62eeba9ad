// The stand-in's core: the stack, the common blocks, argument checks and fetches,
// variable creation, the runner, and the driver's view of a call.
//
// Stored forms, at a variable's first double (w = its 32-bit words):
//   real      w[0]=1  m n it   then m*n doubles (and m*n imaginary ones when it=1)
//   boolean   w[0]=4  m n      then m*n ints
//   integer   w[0]=8  m n it   then m*n elements of the sub-type's width
//   strings   w[0]=10 m n 0 off[0..mn]   then the bytes; string i starts at byte
//             off[i]-1 after w[5+mn], is off[i+1]-off[i]-1 long and NUL-terminated
//   lists     w[0]=15|16|17 n off[0..n]  then the elements from the next double;
//             off are 1-based counts of doubles, element k starts off[k-1]-1 doubles in
// Every variable starts on a double.  Variables are placed one after another; the
// table below maps a stack index to its variable.
#include "sci_host.h"
#include "host_driver.hpp"
#include "host_internal.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

HostComBlock com_;
HostVstkBlock vstk_;
HostIntersciBlock intersci_;
HostStackBlock stack_;

static_assert(offsetof(HostComBlock, fin) == 32, "Fin at byte 32");
static_assert(offsetof(HostComBlock, lhs) == 40, "Lhs at byte 40");
static_assert(offsetof(HostComBlock, rhs) == 44, "Rhs at byte 44");
static_assert(offsetof(HostVstkBlock, top) == 4, "Top at byte 4");
static_assert(offsetof(HostIntersciBlock, lhsvar) == 28676, "LhsVar at byte 28676");

namespace {

struct Slot {
    bool present = false;
    size_t off = 0;          // first double of the stored form
    bool as_int = false;     // a real fetched with "i": its data now holds ints
    int list_filled = 0;     // lists made with createvar_: elements placed so far
};

size_t g_capacity = 0;       // doubles
size_t g_next = 0;           // first free double
Slot g_slots[HOST_MAX_VARS + 1];
struct OpenList { size_t off; int filled; };
std::vector<OpenList> g_open_lists;  // driver pushes: lists being filled

// Matrices whose elements are held outside the stack: arguments placed with
// push_*_at (their room on the stack is filled only when a fetch hands out a
// stack position) and results made in the caller's storage.
struct Held {
    size_t off;           // the matrix's stored form
    const void *re, *im;  // where its elements are (im: complex arguments)
    size_t bytes;         // of re, and of im
    bool on_stack;        // copied into its room
};
std::vector<Held> g_held;
size_t g_copied_in = 0;
host::raw::ResultSupply g_supply = nullptr;
void *g_supply_context = nullptr;

std::string g_fname;
host::Outcome g_outcome;
bool g_probe = false;        // the runner only records the name
void (*g_sink)(const char *) = nullptr;

size_t default_capacity_bytes() {
    if (const char *s = std::getenv("TALMO_STACK_BYTES")) {
        char *end = nullptr;
        unsigned long long v = std::strtoull(s, &end, 10);
        if (end != s && v >= 4096) return static_cast<size_t>(v);
    }
    return size_t(1) << 30;
}

void ensure_stack() {
    if (stack_.Stk) return;
    if (!g_capacity) {
        size_t bytes = std::min<size_t>(default_capacity_bytes(), size_t(INT_MAX) - 7);
        g_capacity = bytes / sizeof(double);
    }
    stack_.Stk = static_cast<double *>(std::malloc(g_capacity * sizeof(double)));
    if (!stack_.Stk) {
        std::fprintf(stderr, "host: cannot allocate a stack of %zu bytes\n", g_capacity * sizeof(double));
        std::abort();
    }
}

// The stack goes with the library that holds it: the Scilab 6 build has the
// stand-in inside libtalmo, which Scilab unloads when it quits (or on ulink).
__attribute__((destructor)) void release_stack() {
    std::free(stack_.Stk);
    stack_.Stk = nullptr;
}

int *words(size_t off) { return reinterpret_cast<int *>(stack_.Stk + off); }
const char *fname_or_host() { return g_fname.empty() ? "host" : g_fname.c_str(); }

size_t doubles_for_bytes(uint64_t b) { return static_cast<size_t>((b + 7) / 8); }
size_t list_header_doubles(int n) { return doubles_for_bytes(4ull * (uint64_t(n) + 3)); }
size_t strings_header_words(int mn) { return 5 + size_t(mn); }

// Room for `need` doubles at the end of the stack, or the host's own error.
bool reserve(uint64_t need, size_t &off) {
    ensure_stack();
    if (need > g_capacity - g_next) {
        Scierror(17, "%s: stack size exceeded (Use stacksize function to increase it).\n", fname_or_host());
        return false;
    }
    off = g_next;
    g_next += static_cast<size_t>(need);
    return true;
}

bool valid_size(long long m, long long n) { return m >= 0 && n >= 0 && m <= INT_MAX && n <= INT_MAX; }

uint64_t size_of_matrix(int type, int it, uint64_t mn) {
    switch (type) {
    case sci_matrix: return 2 + mn * (it ? 2 : 1);
    case sci_boolean: return doubles_for_bytes(4 * (3 + mn));
    case sci_ints: return 2 + doubles_for_bytes(mn * host::subtype_bytes(it));
    }
    return 0;
}

// Size in doubles of the stored form at off.
size_t stored_size(size_t off) {
    int *w = words(off);
    uint64_t mn = uint64_t(w[1]) * uint64_t(w[2]);
    switch (w[0]) {
    case sci_matrix:
    case sci_boolean:
    case sci_ints: return static_cast<size_t>(size_of_matrix(w[0], w[3], mn));
    case sci_strings: {
        int *o = w + 4;
        uint64_t bytes = 4 * strings_header_words(int(mn)) + uint64_t(o[mn] - 1);
        return doubles_for_bytes(bytes);
    }
    case sci_list:
    case sci_tlist:
    case sci_mlist: return list_header_doubles(w[1]) + size_t(w[2 + w[1]] - 1);
    }
    return 0;
}

size_t list_item_off(size_t list_off, int k) {
    int *w = words(list_off);
    return list_off + list_header_doubles(w[1]) + size_t(w[2 + k - 1] - 1);
}

const Held *held_at(size_t off) {
    for (const Held &h : g_held)
        if (h.off == off && !h.on_stack) return &h;
    return nullptr;
}

// Copies the elements of every held matrix whose stored form starts in
// [begin, end) into its room: what a fetch that gives stack positions needs.
void fill_held(size_t begin, size_t end) {
    for (Held &h : g_held) {
        if (h.on_stack || h.off < begin || h.off >= end) continue;
        int *w = words(h.off);
        unsigned char *room = w[0] == sci_matrix ? reinterpret_cast<unsigned char *>(stack_.Stk + h.off + 2)
                                                 : reinterpret_cast<unsigned char *>(w + 4);
        if (h.bytes) {
            std::memcpy(room, h.re, h.bytes);
            if (h.im) std::memcpy(room + h.bytes, h.im, h.bytes);
        }
        g_copied_in += h.bytes * (h.im ? 2 : 1);
        h.on_stack = true;
    }
}
void fill_held(size_t off) { fill_held(off, off + stored_size(off)); }

// Stack index of argument pos, or 0.
int index_of(int pos) {
    long long idx = (long long)Top - Rhs + pos;
    if (pos < 1 || idx < 1 || idx > HOST_MAX_VARS) return 0;
    return static_cast<int>(idx);
}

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

const char *string_at(size_t off, int i, int *len) {
    int *w = words(off);
    int mn = w[1] * w[2];
    int *o = w + 4;
    const char *chars = reinterpret_cast<const char *>(w + strings_header_words(mn));
    *len = o[i + 1] - o[i] - 1;
    return chars + o[i] - 1;
}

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

// Converts a real's data to ints in place (what the host does for "i"), or back.
int to_int(double d) {
    // NaN, infinities and values out of range give the indefinite integer, as
    // the processor's conversion does.
    if (!(d >= -2147483648.0 && d < 2147483648.0)) return INT_MIN;
    return static_cast<int>(d);
}
void real_to_int(Slot &s) {
    if (s.as_int) return;
    int *w = words(s.off);
    size_t mn = size_t(w[1]) * size_t(w[2]);
    double *d = stack_.Stk + s.off + 2;
    int *out = reinterpret_cast<int *>(d);
    for (size_t i = 0; i < mn; ++i) out[i] = to_int(d[i]);
    s.as_int = true;
}
void int_to_real(Slot &s) {
    if (!s.as_int) return;
    int *w = words(s.off);
    size_t mn = size_t(w[1]) * size_t(w[2]);
    double *d = stack_.Stk + s.off + 2;
    int *in = reinterpret_cast<int *>(d);
    for (size_t i = mn; i-- > 0;) d[i] = in[i];
    s.as_int = false;
}

// Writes the header of a matrix at off.
void put_header(size_t off, int type, int m, int n, int it) {
    int *w = words(off);
    w[0] = type;
    w[1] = m;
    w[2] = n;
    if (type != sci_boolean) w[3] = it;
}

// Places a string matrix at the end of the stack.
bool place_strings(int m, int n, const std::string_view *s, size_t &off) {
    uint64_t mn = uint64_t(m) * uint64_t(n);
    uint64_t bytes = 4 * (5 + mn);
    for (uint64_t i = 0; i < mn; ++i) bytes += s[i].size() + 1;
    if (mn > INT_MAX || bytes > uint64_t(INT_MAX)) {
        Scierror(17, "%s: stack size exceeded (Use stacksize function to increase it).\n", fname_or_host());
        return false;
    }
    if (!reserve(doubles_for_bytes(bytes), off)) return false;
    put_header(off, sci_strings, m, n, 0);
    int *w = words(off);
    int *o = w + 4;
    char *chars = reinterpret_cast<char *>(w + strings_header_words(int(mn)));
    o[0] = 1;
    for (uint64_t i = 0; i < mn; ++i) {
        std::memcpy(chars + o[i] - 1, s[i].data(), s[i].size());
        chars[o[i] - 1 + s[i].size()] = 0;
        o[i + 1] = o[i] + int(s[i].size()) + 1;
    }
    return true;
}

bool place_list_header(int type, int n, size_t &off) {
    if (n < 0 || n > 1 << 20) {
        Scierror(999, "%s: Wrong size for a list: %d elements.\n", fname_or_host(), n);
        return false;
    }
    if (!reserve(list_header_doubles(n), off)) return false;
    int *w = words(off);
    w[0] = type;
    w[1] = n;
    for (int k = 0; k <= n; ++k) w[2 + k] = 1;
    return true;
}

// Closes element k of the list at list_off, which ends at the end of the stack.
void close_item(size_t list_off, int k) {
    int *w = words(list_off);
    size_t start = list_item_off(list_off, k);
    int size = static_cast<int>(g_next - start);
    w[2 + k] = w[2 + k - 1] + size;
    for (int j = k + 1; j <= w[1]; ++j) w[2 + j] = w[2 + k];
}

// Places a matrix given by the library at the end of the stack.
bool place_from_ptr(char letter, int m, int n, void *p, size_t &off) {
    if (!valid_size(m, n)) {
        Scierror(999, "%s: Wrong size for a result: %d-by-%d.\n", fname_or_host(), m, n);
        return false;
    }
    uint64_t mn = uint64_t(m) * uint64_t(n);
    switch (letter) {
    case 'd':
    case 'r':
    case 'i': {
        if (!reserve(size_of_matrix(sci_matrix, 0, mn), off)) return false;
        put_header(off, sci_matrix, m, n, 0);
        double *d = stack_.Stk + off + 2;
        const void *src = p ? *static_cast<void **>(p) : nullptr;
        if (mn && !src) return std::fill_n(d, mn, 0.0), true;
        if (letter == 'd') std::memcpy(d, src, mn * sizeof(double));
        if (letter == 'r') std::copy_n(static_cast<const float *>(src), mn, d);
        if (letter == 'i') std::copy_n(static_cast<const int *>(src), mn, d);
        return true;
    }
    case 'b': {
        if (!reserve(size_of_matrix(sci_boolean, 0, mn), off)) return false;
        put_header(off, sci_boolean, m, n, 0);
        const int *src = p ? *static_cast<int **>(p) : nullptr;
        int *dst = words(off) + 3;
        if (src) std::memcpy(dst, src, mn * sizeof(int));
        else std::fill_n(dst, mn, 0);
        return true;
    }
    case 'I': {
        const SciIntMat *im = static_cast<const SciIntMat *>(p);
        int b = im ? host::subtype_bytes(im->it) : 0;
        if (!b) {
            Scierror(999, "%s: Unknown integer type %d.\n", fname_or_host(), im ? im->it : 0);
            return false;
        }
        if (!reserve(size_of_matrix(sci_ints, im->it, mn), off)) return false;
        put_header(off, sci_ints, m, n, im->it);
        if (mn && im->D) std::memcpy(words(off) + 4, im->D, mn * size_t(b));
        else std::memset(words(off) + 4, 0, mn * size_t(b));
        return true;
    }
    case 'c': {
        // A single string of m characters; p is the characters.
        std::string_view s(static_cast<const char *>(p), p ? size_t(m) : 0);
        return place_strings(1, 1, &s, off);
    }
    case 'S': {
        char **strs = static_cast<char **>(p);
        std::vector<std::string_view> v(mn);
        for (uint64_t i = 0; i < mn; ++i) v[i] = strs && strs[i] ? std::string_view(strs[i]) : std::string_view();
        return place_strings(m, n, v.data(), off);
    }
    }
    Scierror(999, "%s: Unknown type letter '%c'.\n", fname_or_host(), letter);
    return false;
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
        static const char *names[] = {"hm", "dims", "entries"};
        int three = 3, one = 1, l = 0, k = 1;
        if (!createvar_(&pos, (char *)"m", &three, &one, &l, 1) ||
            !createlistvarfromptr_(&pos, &k, (char *)"S", &one, &three, (void *)names, 1))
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

// ---------------------------------------------------------------- the driver's side

namespace host {

int subtype_bytes(int subtype) {
    switch (subtype) {
    case Int8:
    case UInt8: return 1;
    case Int16:
    case UInt16: return 2;
    case Int32:
    case UInt32: return 4;
    case Int64:
    case UInt64: return 8;
    }
    return 0;
}

void set_stack_size(size_t bytes) {
    std::free(stack_.Stk);
    stack_.Stk = nullptr;
    g_capacity = std::min<size_t>(std::max<size_t>(bytes, 64), size_t(INT_MAX) - 7) / sizeof(double);
    g_next = 0;
    for (auto &s : g_slots) s = Slot{};
}

size_t stack_size() {
    if (!g_capacity) g_capacity = std::min<size_t>(default_capacity_bytes(), size_t(INT_MAX) - 7) / sizeof(double);
    return g_capacity * sizeof(double);
}

void set_print_sink(void (*sink)(const char *)) { g_sink = sink; }

namespace raw {

namespace {
// Arguments sit above a few variables of the caller's, as in a real session,
// so that a handler mixing up positions and stack indices is caught.
constexpr int kBelow = 3;
int g_pushed = 0;

void driver_fail(const char *what) { throw StackFull(what); }

size_t start_item() {
    if (g_open_lists.empty() && kBelow + g_pushed + 1 > HOST_MAX_VARS) driver_fail("too many arguments");
    return g_next;
}

void finish_item(size_t off) {
    if (!g_open_lists.empty()) {
        OpenList &list = g_open_lists.back();
        if (list.filled >= words(list.off)[1]) throw std::logic_error("more list elements pushed than declared");
        close_item(list.off, ++list.filled);
        return;
    }
    ++g_pushed;
    g_slots[kBelow + g_pushed] = Slot{true, off, false, 0};
}

size_t reserve_or_throw(uint64_t need) {
    ensure_stack();
    if (need > g_capacity - g_next) driver_fail("the stack is too small for the arguments");
    size_t off = g_next;
    g_next += static_cast<size_t>(need);
    return off;
}
}  // namespace

void begin() {
    ensure_stack();
    g_next = 0;
    g_open_lists.clear();
    g_held.clear();
    g_copied_in = 0;
    for (auto &s : g_slots) s = Slot{};
    g_pushed = 0;
    g_outcome = Outcome{};
    g_fname.clear();
    // The caller's own variables below the arguments.
    for (int i = 1; i <= kBelow; ++i) {
        size_t off = reserve_or_throw(3);
        put_header(off, sci_matrix, 1, 1, 0);
        stack_.Stk[off + 2] = -777.0 - i;
        g_slots[i] = Slot{true, off, false, 0};
    }
}

double *push_real(int m, int n, bool complex) {
    if (!valid_size(m, n)) throw std::invalid_argument("negative size");
    start_item();
    uint64_t mn = uint64_t(m) * uint64_t(n);
    size_t off = reserve_or_throw(size_of_matrix(sci_matrix, complex, mn));
    put_header(off, sci_matrix, m, n, complex ? 1 : 0);
    finish_item(off);
    return stack_.Stk + off + 2;
}

void *push_int(int subtype, int m, int n) {
    if (!valid_size(m, n) || !subtype_bytes(subtype)) throw std::invalid_argument("bad integer matrix");
    start_item();
    uint64_t mn = uint64_t(m) * uint64_t(n);
    size_t off = reserve_or_throw(size_of_matrix(sci_ints, subtype, mn));
    put_header(off, sci_ints, m, n, subtype);
    finish_item(off);
    return words(off) + 4;
}

void push_real_at(int m, int n, const double *re, const double *im) {
    if (!valid_size(m, n)) throw std::invalid_argument("negative size");
    start_item();
    uint64_t mn = uint64_t(m) * uint64_t(n);
    size_t off = reserve_or_throw(size_of_matrix(sci_matrix, im ? 1 : 0, mn));
    put_header(off, sci_matrix, m, n, im ? 1 : 0);
    g_held.push_back({off, re, im, size_t(mn) * sizeof(double), false});
    finish_item(off);
}

void push_int_at(int subtype, int m, int n, const void *data) {
    if (!valid_size(m, n) || !subtype_bytes(subtype)) throw std::invalid_argument("bad integer matrix");
    start_item();
    uint64_t mn = uint64_t(m) * uint64_t(n);
    size_t off = reserve_or_throw(size_of_matrix(sci_ints, subtype, mn));
    put_header(off, sci_ints, m, n, subtype);
    g_held.push_back({off, data, nullptr, size_t(mn) * size_t(subtype_bytes(subtype)), false});
    finish_item(off);
}

size_t copied_in_bytes() { return g_copied_in; }

void set_result_storage(ResultSupply supply, void *context) {
    g_supply = supply;
    g_supply_context = supply ? context : nullptr;
}

int *push_bool(int m, int n) {
    if (!valid_size(m, n)) throw std::invalid_argument("negative size");
    start_item();
    uint64_t mn = uint64_t(m) * uint64_t(n);
    size_t off = reserve_or_throw(size_of_matrix(sci_boolean, 0, mn));
    put_header(off, sci_boolean, m, n, 0);
    finish_item(off);
    return words(off) + 3;
}

void push_strings(int m, int n, const std::string_view *s) {
    if (!valid_size(m, n)) throw std::invalid_argument("negative size");
    start_item();
    uint64_t mn = uint64_t(m) * uint64_t(n);
    uint64_t bytes = 4 * (5 + mn);
    for (uint64_t i = 0; i < mn; ++i) bytes += s[i].size() + 1;
    if (mn > INT_MAX || bytes > uint64_t(INT_MAX)) driver_fail("string matrix too large");
    ensure_stack();
    if (doubles_for_bytes(bytes) > g_capacity - g_next) driver_fail("the stack is too small for the arguments");
    size_t off;
    place_strings(m, n, s, off);
    finish_item(off);
}

void begin_list(int type, int n) {
    if (n < 0) throw std::invalid_argument("negative list size");
    start_item();
    size_t off = reserve_or_throw(list_header_doubles(n));
    int *w = words(off);
    w[0] = type;
    w[1] = n;
    for (int k = 0; k <= n; ++k) w[2 + k] = 1;
    g_open_lists.push_back({off, 0});
}

void end_list() {
    if (g_open_lists.empty()) throw std::logic_error("end_list without begin_list");
    OpenList list = g_open_lists.back();
    if (list.filled != words(list.off)[1]) throw std::logic_error("fewer list elements pushed than declared");
    g_open_lists.pop_back();
    finish_item(list.off);
}

void push(const Value &v) {
    switch (v.type) {
    case Real: {
        double *d = push_real(v.rows, v.cols, v.is_complex());
        std::copy(v.re.begin(), v.re.end(), d);
        if (v.is_complex()) std::copy(v.im.begin(), v.im.end(), d + v.re.size());
        return;
    }
    case Integer: {
        void *d = push_int(v.subtype, v.rows, v.cols);
        // An empty matrix has no bytes to copy (and memcpy may not be given a null source).
        size_t n = std::min(v.bytes.size(), v.count() * size_t(subtype_bytes(v.subtype)));
        if (n) std::memcpy(d, v.bytes.data(), n);
        return;
    }
    case Boolean: {
        int *d = push_bool(v.rows, v.cols);
        std::copy(v.bools.begin(), v.bools.end(), d);
        return;
    }
    case String: {
        std::vector<std::string_view> sv(v.strings.begin(), v.strings.end());
        sv.resize(v.count());
        push_strings(v.rows, v.cols, sv.data());
        return;
    }
    case List:
    case TList:
    case MList:
        begin_list(v.type, static_cast<int>(v.items.size()));
        for (const auto &item : v.items) push(item);
        end_list();
        return;
    }
    throw std::invalid_argument("unknown value type");
}

namespace {
View view_at(size_t off) {
    View v;
    int *w = words(off);
    v.type = w[0];
    switch (w[0]) {
    case sci_matrix:
        v.rows = w[1];
        v.cols = w[2];
        v.it = w[3];
        v.data = stack_.Stk + off + 2;
        if (v.it) v.imag = stack_.Stk + off + 2 + size_t(v.rows) * size_t(v.cols);
        if (const Held *h = held_at(off)) {
            v.data = h->re;
            if (v.it) v.imag = static_cast<const double *>(h->im);
        }
        break;
    case sci_boolean:
        v.rows = w[1];
        v.cols = w[2];
        v.data = w + 3;
        break;
    case sci_ints:
        v.rows = w[1];
        v.cols = w[2];
        v.it = w[3];
        v.data = w + 4;
        if (const Held *h = held_at(off)) v.data = h->re;
        break;
    case sci_strings: {
        v.rows = w[1];
        v.cols = w[2];
        int mn = v.rows * v.cols;
        for (int i = 0; i < mn; ++i) {
            int len;
            const char *s = string_at(off, i, &len);
            v.strings.emplace_back(s, size_t(len));
        }
        break;
    }
    case sci_list:
    case sci_tlist:
    case sci_mlist:
        v.rows = w[1];
        v.cols = 1;
        for (int k = 1; k <= w[1]; ++k) {
            if (w[2 + k] == w[2 + k - 1]) {
                View missing;
                v.items.push_back(missing);  // an element never made
            } else {
                v.items.push_back(view_at(list_item_off(off, k)));
            }
        }
        break;
    }
    return v;
}

std::vector<View> g_views;
}  // namespace

std::vector<View> result_views() { return g_views; }

Value decode(const View &v) {
    Value out;
    out.type = v.type;
    out.rows = v.rows;
    out.cols = v.cols;
    size_t mn = size_t(std::max(v.rows, 0)) * size_t(std::max(v.cols, 0));
    switch (v.type) {
    case Real: {
        const double *d = static_cast<const double *>(v.data);
        out.re.assign(d, d + mn);
        if (v.imag) out.im.assign(v.imag, v.imag + mn);
        break;
    }
    case Boolean: {
        const int *d = static_cast<const int *>(v.data);
        out.bools.assign(d, d + mn);
        break;
    }
    case Integer: {
        out.subtype = v.it;
        const unsigned char *d = static_cast<const unsigned char *>(v.data);
        out.bytes.assign(d, d + mn * size_t(subtype_bytes(v.it)));
        break;
    }
    case String:
        for (auto s : v.strings) out.strings.emplace_back(s);
        break;
    case List:
    case TList:
    case MList:
        out.cols = 1;
        for (const auto &item : v.items) out.items.push_back(decode(item));
        break;
    default:
        out.type = 0;
        break;
    }
    return out;
}

Outcome invoke(Entry entry, int fin, int lhs, int rhs, bool decode_results) {
    if (!g_open_lists.empty()) throw std::logic_error("a list is still open");
    Fin = fin;
    Lhs = lhs;
    Rhs = rhs == -1000 ? g_pushed : rhs;
    Top = kBelow + g_pushed;
    for (int k = 0; k < 8; ++k) intersci_.lhsvar[k] = 0;
    g_views.clear();
    g_outcome.entry_ret = entry();
    g_fname.clear();
    if (g_outcome.dispatched && !g_probe) {
        int want = std::max(Lhs, 1);
        for (int k = 1; k <= want && k <= HOST_MAX_VARS; ++k) {
            int pos = LhsVar(k);
            if (pos == 0) break;
            int idx = index_of(pos);
            if (!idx || !g_slots[idx].present) {
                // After an error the interpreter hands nothing back; only a result
                // named where nothing was made, with no error raised, is a fault.
                if (!g_outcome.errors.empty()) break;
                host_report_error(999, ("host: result #" + std::to_string(k) + " names position " +
                                        std::to_string(pos) + ", where there is no variable.\n")
                                           .c_str());
                break;
            }
            // An argument fetched with "i" and named as a result goes back as a real,
            // as the interpreter converts it when it hands results back.
            int_to_real(g_slots[idx]);
            g_views.push_back(view_at(g_slots[idx].off));
        }
        if (decode_results)
            for (const auto &v : g_views) g_outcome.results.push_back(decode(v));
    }
    return g_outcome;
}

}  // namespace raw

// ---------------------------------------------------------------- Driver

Driver::Driver(Entry entry) : entry_(entry) {
    // The gateway hands each entry's name to the runner: ask it for all of them.
    g_probe = true;
    for (int fin = 1;; ++fin) {
        raw::begin();
        Outcome o = raw::invoke(entry_, fin, 1);
        if (!o.dispatched) break;
        names_.push_back(o.name);
    }
    g_probe = false;
    raw::begin();
}

Outcome Driver::call(int fin, const std::vector<Value> &args, int lhs, int rhs) {
    raw::begin();
    for (const auto &a : args) raw::push(a);
    return raw::invoke(entry_, fin, lhs, rhs);
}

Outcome Driver::call(const std::string &name, const std::vector<Value> &args, int lhs) {
    int fin = fin_of(name);
    if (!fin) throw std::invalid_argument("no primitive named " + name);
    return call(fin, args, lhs);
}

int Driver::fin_of(const std::string &name) const {
    for (size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == name) return static_cast<int>(i) + 1;
    return 0;
}

}  // namespace host
