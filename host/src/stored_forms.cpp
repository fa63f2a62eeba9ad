// The stand-in's stored forms: the stack region, the common blocks, and how
// each kind of variable lies in the stack.  The operations (operations.cpp) and
// the driver (driver.cpp) place and read variables only through what this file
// offers (stored_forms.h).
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
#include "stored_forms.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <sys/resource.h>
#include <unistd.h>

HostComBlock com_;
HostVstkBlock vstk_;
HostIntersciBlock intersci_;
HostStackBlock stack_;

static_assert(offsetof(HostComBlock, fin) == 32, "Fin at byte 32");
static_assert(offsetof(HostComBlock, lhs) == 40, "Lhs at byte 40");
static_assert(offsetof(HostComBlock, rhs) == 44, "Rhs at byte 44");
static_assert(offsetof(HostVstkBlock, top) == 4, "Top at byte 4");
static_assert(offsetof(HostIntersciBlock, lhsvar) == 28676, "LhsVar at byte 28676");

namespace host {
namespace store {

size_t g_capacity = 0;
size_t g_next = 0;
Slot g_slots[HOST_MAX_VARS + 1];
std::vector<OpenList> g_open_lists;

std::vector<Held> g_held;
size_t g_copied_in = 0;
host::raw::ResultSupply g_supply = nullptr;
void *g_supply_context = nullptr;

std::string g_fname;
host::Outcome g_outcome;
bool g_probe = false;
void (*g_sink)(const char *) = nullptr;

size_t default_capacity_bytes() {
    if (const char *s = std::getenv("TALMO_STACK_BYTES")) {
        char *end = nullptr;
        unsigned long long v = std::strtoull(s, &end, 10);
        if (end != s && v >= 4096) return static_cast<size_t>(v);
    }
    return size_t(1) << 30;
}

// Bytes of address space the process may still map: what the tighter of
// RLIMIT_AS and RLIMIT_DATA leaves beyond what is mapped now (VmSize, which
// counts at least what either limit counts).  SIZE_MAX when neither is set.
static size_t address_space_room() {
    size_t limit = SIZE_MAX;
    for (int resource : {RLIMIT_AS, RLIMIT_DATA}) {
        rlimit r{};
        if (getrlimit(resource, &r) == 0 && r.rlim_cur != RLIM_INFINITY)
            limit = std::min<size_t>(limit, static_cast<size_t>(r.rlim_cur));
    }
    if (limit == SIZE_MAX) return SIZE_MAX;
    unsigned long pages = 0;
    if (FILE *f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%lu", &pages) != 1) pages = 0;
        std::fclose(f);
    }
    const size_t mapped = static_cast<size_t>(pages) * static_cast<size_t>(sysconf(_SC_PAGESIZE));
    return mapped < limit ? limit - mapped : 0;
}

bool ensure_stack() {
    if (stack_.Stk) return true;
    size_t bytes;
    if (g_capacity) {
        bytes = g_capacity * sizeof(double);  // set_stack_size's, or the last one taken
    } else {
        bytes = std::min<size_t>(default_capacity_bytes(), size_t(INT_MAX) - 7);
        // The stack is only address space (pages are taken as used), but under
        // a limit of address space it would take what the session and OpenCV
        // need (their threads' stacks among it): then it is at most a quarter
        // of what is left, whatever TALMO_STACK_BYTES asks, and calls that
        // need more get the host's "stack size exceeded".
        bytes = std::min(bytes, std::max<size_t>(address_space_room() / 4, 1 << 20));
    }
    // The stack never moves during a call (handlers hold pointers into it), so
    // it is taken whole here; a size the system refuses is halved until one is
    // granted, and none granted leaves the stack absent: every placement then
    // fails with the host's error instead of ending the process.
    for (;; bytes /= 2) {
        stack_.Stk = static_cast<double *>(std::malloc(bytes));
        if (stack_.Stk || bytes < 8192) break;
    }
    if (!stack_.Stk) {
        if (!g_capacity) g_capacity = std::min<size_t>(default_capacity_bytes(), size_t(INT_MAX) - 7) / sizeof(double);
        return false;
    }
    g_capacity = bytes / sizeof(double);
    return true;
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
    if (!ensure_stack() || need > g_capacity - g_next) {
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

const char *string_at(size_t off, int i, int *len) {
    int *w = words(off);
    int mn = w[1] * w[2];
    int *o = w + 4;
    const char *chars = reinterpret_cast<const char *>(w + strings_header_words(mn));
    *len = o[i + 1] - o[i] - 1;
    return chars + o[i] - 1;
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


}  // namespace store
}  // namespace host
