// Building and reading host values on the driver's side.
#include "host_driver.hpp"
#include "hypermatrix_names.h"

#include <cstring>
#include <sstream>

namespace host {

Value Value::real(int m, int n, std::vector<double> v) {
    Value x;
    x.type = Real;
    x.rows = m;
    x.cols = n;
    x.re = std::move(v);
    x.re.resize(size_t(m) * size_t(n));
    return x;
}

Value Value::scalar(double v) { return real(1, 1, {v}); }
Value Value::empty() { return real(0, 0, {}); }

Value Value::complex(int m, int n, std::vector<double> re, std::vector<double> im) {
    Value x = real(m, n, std::move(re));
    x.im = std::move(im);
    x.im.resize(x.re.size());
    return x;
}

Value Value::boolean(int m, int n, std::vector<int> v) {
    Value x;
    x.type = Boolean;
    x.rows = m;
    x.cols = n;
    x.bools = std::move(v);
    x.bools.resize(size_t(m) * size_t(n));
    return x;
}

Value Value::integer(int subtype, int m, int n, const std::vector<long long> &v) {
    int b = subtype_bytes(subtype);
    std::vector<unsigned char> raw(size_t(m) * size_t(n) * size_t(b));
    for (size_t i = 0; i < v.size() && (i + 1) * size_t(b) <= raw.size(); ++i) {
        unsigned long long u = static_cast<unsigned long long>(v[i]);
        std::memcpy(raw.data() + i * b, &u, size_t(b));  // little-endian: the low bytes
    }
    return integer_raw(subtype, m, n, std::move(raw));
}

Value Value::integer_raw(int subtype, int m, int n, std::vector<unsigned char> raw) {
    Value x;
    x.type = Integer;
    x.rows = m;
    x.cols = n;
    x.subtype = subtype;
    x.bytes = std::move(raw);
    return x;
}

Value Value::string(std::string s) { return string_matrix(1, 1, {std::move(s)}); }

Value Value::string_matrix(int m, int n, std::vector<std::string> v) {
    Value x;
    x.type = String;
    x.rows = m;
    x.cols = n;
    x.strings = std::move(v);
    x.strings.resize(size_t(m) * size_t(n));
    return x;
}

static Value make_list(int type, std::vector<Value> items) {
    Value x;
    x.type = type;
    x.rows = static_cast<int>(items.size());
    x.cols = 1;
    x.items = std::move(items);
    return x;
}
Value Value::list(std::vector<Value> items) { return make_list(List, std::move(items)); }
Value Value::tlist(std::vector<Value> items) { return make_list(TList, std::move(items)); }
Value Value::mlist(std::vector<Value> items) { return make_list(MList, std::move(items)); }

Value Value::hypermatrix(const std::vector<int> &dims, Value entries) {
    std::vector<long long> d(dims.begin(), dims.end());
    return mlist({string_matrix(1, 3, {HostHypermatrixNames[0], HostHypermatrixNames[1], HostHypermatrixNames[2]}), integer(Int32, 1, static_cast<int>(dims.size()), d),
                  std::move(entries)});
}

size_t Value::count() const { return size_t(rows < 0 ? 0 : rows) * size_t(cols < 0 ? 0 : cols); }

long long Value::int_at(size_t i) const {
    const unsigned char *p = bytes.data() + i * size_t(subtype_bytes(subtype));
    switch (subtype) {
    case Int8: return *reinterpret_cast<const int8_t *>(p);
    case Int16: { int16_t v; std::memcpy(&v, p, 2); return v; }
    case Int32: { int32_t v; std::memcpy(&v, p, 4); return v; }
    case Int64: { int64_t v; std::memcpy(&v, p, 8); return v; }
    case UInt8: return *p;
    case UInt16: { uint16_t v; std::memcpy(&v, p, 2); return v; }
    case UInt32: { uint32_t v; std::memcpy(&v, p, 4); return v; }
    case UInt64: { uint64_t v; std::memcpy(&v, p, 8); return static_cast<long long>(v); }
    }
    return 0;
}

double Value::at(size_t i) const {
    if (type == Integer) return static_cast<double>(int_at(i));
    if (type == Boolean) return bools.at(i);
    return re.at(i);
}

std::vector<double> Value::values() const {
    std::vector<double> v(count());
    for (size_t i = 0; i < v.size(); ++i) v[i] = at(i);
    return v;
}

const Value &Value::field(const std::string &name) const {
    if ((type == TList || type == MList) && !items.empty() && items[0].type == String) {
        const auto &names = items[0].strings;
        for (size_t i = 1; i < names.size() && i < items.size(); ++i)
            if (names[i] == name) return items[i];
    }
    throw std::out_of_range("no field " + name + " in " + describe());
}

bool Value::is_hypermatrix() const {
    return type == MList && items.size() == 3 && items[0].type == String && items[0].strings.size() == 3 &&
           items[0].strings[0] == HostHypermatrixNames[0] && items[0].strings[1] == HostHypermatrixNames[1] &&
           items[0].strings[2] == HostHypermatrixNames[2];
}

std::vector<int> Value::hm_dims() const {
    if (!is_hypermatrix()) throw std::logic_error("not a hypermatrix: " + describe());
    std::vector<int> d;
    for (size_t i = 0; i < items[1].count(); ++i) d.push_back(static_cast<int>(items[1].at(i)));
    return d;
}

const Value &Value::hm_entries() const {
    if (!is_hypermatrix()) throw std::logic_error("not a hypermatrix: " + describe());
    return items[2];
}

bool Value::operator==(const Value &o) const {
    return type == o.type && rows == o.rows && cols == o.cols && re == o.re && im == o.im && bools == o.bools &&
           subtype == o.subtype && bytes == o.bytes && strings == o.strings && items == o.items;
}

std::string Value::describe() const {
    std::ostringstream s;
    switch (type) {
    case Real: s << (im.empty() ? "real " : "complex ") << rows << "x" << cols; break;
    case Boolean: s << "boolean " << rows << "x" << cols; break;
    case Integer: s << "integer(" << subtype << ") " << rows << "x" << cols; break;
    case String: s << "string " << rows << "x" << cols; break;
    case List: case TList: case MList:
        s << (type == List ? "list" : type == TList ? "tlist" : "mlist") << "(";
        for (size_t i = 0; i < items.size(); ++i) s << (i ? ", " : "") << items[i].describe();
        s << ")";
        return s.str();
    default: s << "type " << type;
    }
    size_t n = count();
    if (n && n <= 12) {
        s << " [";
        for (size_t i = 0; i < n; ++i) {
            if (i) s << " ";
            if (type == String) s << '"' << strings[i] << '"';
            else s << at(i);
        }
        s << "]";
    }
    return s.str();
}

}  // namespace host
