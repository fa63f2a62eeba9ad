// The driver: places a call's arguments on the stack as the interpreter would,
// runs the entry with Fin, Rhs and Lhs, and reads back what the handler returned,
// raised, printed and named as results.
#include "stored_forms.h"
#include "host_internal.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

using namespace host::store;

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
    if (!ensure_stack() || need > g_capacity - g_next) driver_fail("the stack is too small for the arguments");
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
    if (!ensure_stack() || doubles_for_bytes(bytes) > g_capacity - g_next) driver_fail("the stack is too small for the arguments");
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
