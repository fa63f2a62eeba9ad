// The toolbox inside Scilab 6: addinter calls libtalmo(name) for each primitive,
// and every call of a primitive comes through talmo_call, which places Scilab's
// arguments on the stand-in's stack, runs libtalmo_ as the old interpreter did,
// and turns the variables named in LhsVar back into Scilab values.  Pixel data
// is not copied on the way: numeric matrices are placed with their elements
// left in Scilab's storage (the bridge reads them there), and the images the
// bridge returns are made here as Scilab values of their final type and
// dimensions, which the bridge fills straight from the image.  Other values
// are copied once in each direction (strings, which Scilab keeps as wide
// characters, are made UTF-8 on the way in).
//
// This file is compiled without the stand-in's private names, so Scierror,
// sciprint and the api_scilab calls here are Scilab's own.
#include "host_driver.hpp"
#include "layout/huge_pages.h"
#include "layout/pixel_order.h"
#include "hypermatrix_names.h"
#include "primitives.h"
#include "text/utf8.hpp"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <exception>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

extern "C" {
#include "api_scilab.h"
#include "Scierror.h"
#include "sciprint.h"
#include "c_gateway_prototype.h"
#include "addfunction.h"
#include "configvariable_interface.h"
}

// The primitives' names in table order, from the library's one list; the entry.
namespace {
constexpr const char *kPrimitiveNames[] = {
#define TALMO_PRIMITIVE(fin, name, handler) name,
#include "primitives.def"
#undef TALMO_PRIMITIVE
};
constexpr int kPrimitives = int(sizeof kPrimitiveNames / sizeof kPrimitiveNames[0]);
static_assert(kPrimitives == TALMO_PRIMITIVE_COUNT, "one list, one count");
}  // namespace

extern "C" int libtalmo_(void);

namespace {

const wchar_t *const kModule = L"talmo";

// A failure of the adapter itself (a Scilab API call, an unsupported value),
// raised as a Scilab error with this text.
struct AdapterError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

void check(SciErr err) {
    if (!err.iErr) return;
    const char *msg = getErrorMessage(err);
    throw AdapterError(msg && *msg ? msg : "Scilab refused the value");
}

int fin_of(const char *name) {
    if (!name) return 0;
    for (int i = 0; i < kPrimitives; ++i)
        if (std::strcmp(kPrimitiveNames[i], name) == 0) return i + 1;
    return 0;
}

size_t element_count(const int *dims, int nd) {
    size_t count = 1;
    for (int i = 0; i < nd; ++i) count *= size_t(dims[i] < 0 ? 0 : dims[i]);
    return count;
}

int checked_int(size_t v) {
    if (v > size_t(INT32_MAX)) throw AdapterError("the value has too many elements for the toolbox");
    return static_cast<int>(v);
}

// ------------------------------------------------------------ Scilab -> stack

const void *int_matrix_data(void *api, int *addr, int prec, int *m, int *n) {
    switch (prec) {
    case SCI_INT8: { char *p; check(getMatrixOfInteger8(api, addr, m, n, &p)); return p; }
    case SCI_UINT8: { unsigned char *p; check(getMatrixOfUnsignedInteger8(api, addr, m, n, &p)); return p; }
    case SCI_INT16: { short *p; check(getMatrixOfInteger16(api, addr, m, n, &p)); return p; }
    case SCI_UINT16: { unsigned short *p; check(getMatrixOfUnsignedInteger16(api, addr, m, n, &p)); return p; }
    case SCI_INT32: { int *p; check(getMatrixOfInteger32(api, addr, m, n, &p)); return p; }
    case SCI_UINT32: { unsigned int *p; check(getMatrixOfUnsignedInteger32(api, addr, m, n, &p)); return p; }
    case SCI_INT64: { long long *p; check(getMatrixOfInteger64(api, addr, m, n, &p)); return p; }
    case SCI_UINT64: { unsigned long long *p; check(getMatrixOfUnsignedInteger64(api, addr, m, n, &p)); return p; }
    }
    throw AdapterError("unknown integer type " + std::to_string(prec));
}

const void *int_hypermat_data(void *api, int *addr, int prec, int **dims, int *nd) {
    switch (prec) {
    case SCI_INT8: { char *p; check(getHypermatOfInteger8(api, addr, dims, nd, &p)); return p; }
    case SCI_UINT8: { unsigned char *p; check(getHypermatOfUnsignedInteger8(api, addr, dims, nd, &p)); return p; }
    case SCI_INT16: { short *p; check(getHypermatOfInteger16(api, addr, dims, nd, &p)); return p; }
    case SCI_UINT16: { unsigned short *p; check(getHypermatOfUnsignedInteger16(api, addr, dims, nd, &p)); return p; }
    case SCI_INT32: { int *p; check(getHypermatOfInteger32(api, addr, dims, nd, &p)); return p; }
    case SCI_UINT32: { unsigned int *p; check(getHypermatOfUnsignedInteger32(api, addr, dims, nd, &p)); return p; }
    case SCI_INT64: { long long *p; check(getHypermatOfInteger64(api, addr, dims, nd, &p)); return p; }
    case SCI_UINT64: { unsigned long long *p; check(getHypermatOfUnsignedInteger64(api, addr, dims, nd, &p)); return p; }
    }
    throw AdapterError("unknown integer type " + std::to_string(prec));
}

// The first two elements of an "hm" list: the names and the int32 dims.
void begin_hypermatrix(const int *dims, int nd) {
    static const std::string_view names[3] = {HostHypermatrixNames[0], HostHypermatrixNames[1],
                                              HostHypermatrixNames[2]};
    host::raw::begin_list(host::MList, 3);
    host::raw::push_strings(1, 3, names);
    int *d = static_cast<int *>(host::raw::push_int(host::Int32, 1, nd));
    std::memcpy(d, dims, size_t(nd) * sizeof(int));
}

void push_value(void *api, int *addr, int depth);

void push_doubles(void *api, int *addr) {
    bool complex = isVarComplex(api, addr) != 0;
    if (isHypermatType(api, addr)) {
        int *dims = nullptr, nd = 0;
        double *re = nullptr, *im = nullptr;
        if (complex) check(getComplexHypermatOfDouble(api, addr, &dims, &nd, &re, &im));
        else check(getHypermatOfDouble(api, addr, &dims, &nd, &re));
        size_t count = element_count(dims, nd);
        begin_hypermatrix(dims, nd);
        host::raw::push_real_at(checked_int(count), 1, re, complex ? im : nullptr);
        host::raw::end_list();
        return;
    }
    int m = 0, n = 0;
    double *re = nullptr, *im = nullptr;
    if (complex) check(getComplexMatrixOfDouble(api, addr, &m, &n, &re, &im));
    else check(getMatrixOfDouble(api, addr, &m, &n, &re));
    host::raw::push_real_at(m, n, re, complex ? im : nullptr);
}

void push_booleans(void *api, int *addr) {
    if (isHypermatType(api, addr)) {
        int *dims = nullptr, nd = 0, *b = nullptr;
        check(getHypermatOfBoolean(api, addr, &dims, &nd, &b));
        size_t count = element_count(dims, nd);
        begin_hypermatrix(dims, nd);
        int *d = host::raw::push_bool(checked_int(count), 1);
        if (count) std::memcpy(d, b, count * sizeof(int));
        host::raw::end_list();
        return;
    }
    int m = 0, n = 0, *b = nullptr;
    check(getMatrixOfBoolean(api, addr, &m, &n, &b));
    int *d = host::raw::push_bool(m, n);
    if (m > 0 && n > 0) std::memcpy(d, b, size_t(m) * size_t(n) * sizeof(int));
}

void push_integers(void *api, int *addr) {
    int prec = 0;
    if (isHypermatType(api, addr)) {
        int *dims = nullptr, nd = 0;
        check(getHypermatOfIntegerPrecision(api, addr, &prec));
        const void *src = int_hypermat_data(api, addr, prec, &dims, &nd);
        size_t count = element_count(dims, nd);
        begin_hypermatrix(dims, nd);
        host::raw::push_int_at(prec, checked_int(count), 1, src);
        host::raw::end_list();
        return;
    }
    int m = 0, n = 0;
    check(getMatrixOfIntegerPrecision(api, addr, &prec));
    const void *src = int_matrix_data(api, addr, prec, &m, &n);
    host::raw::push_int_at(prec, m, n, src);
}

void push_strings(void *api, int *addr) {
    if (isHypermatType(api, addr)) throw AdapterError("N-dimensional string arrays can not be passed to the toolbox");
    int m = 0, n = 0;
    wchar_t **strs = nullptr;
    if (getAllocatedMatrixOfWideString(api, addr, &m, &n, &strs)) throw AdapterError("can not read a string argument");
    struct Release {
        int count;
        wchar_t **s;
        ~Release() { freeAllocatedMatrixOfWideString(1, count, s); }
    } release{m * n, strs};
    // Scilab keeps its strings as wide characters: the UTF-8 form has to be made
    // first (by core/text, the one encoding of both libraries), then placed.
    std::vector<std::string> utf8(size_t(m) * size_t(n));
    std::vector<std::string_view> views(utf8.size());
    for (size_t i = 0; i < views.size(); ++i) {
        if (strs[i]) utf8[i] = talmo::EncodeUtf8(strs[i]);
        views[i] = utf8[i];
    }
    host::raw::push_strings(m, n, views.data());
}

void push_list(void *api, int *addr, int type, int depth) {
    int n = 0;
    check(getListItemNumber(api, addr, &n));
    host::raw::begin_list(type, n);
    for (int i = 1; i <= n; ++i) {
        int *item = nullptr;
        check(getListItemAddress(api, addr, i, &item));
        push_value(api, item, depth + 1);
    }
    host::raw::end_list();
}

void push_value(void *api, int *addr, int depth) {
    if (depth > 64) throw AdapterError("lists nested too deeply");
    int type = 0;
    check(getVarType(api, addr, &type));
    // Scilab 6 reports its structs and cells as mlists, but they have no list
    // form the library could read.
    if (type == sci_mlist && isStruct(api, addr)) throw AdapterError("structs can not be passed to the toolbox");
    if (type == sci_mlist && isCell(api, addr)) throw AdapterError("cells can not be passed to the toolbox");
    switch (type) {
    case sci_matrix: return push_doubles(api, addr);
    case sci_boolean: return push_booleans(api, addr);
    case sci_ints: return push_integers(api, addr);
    case sci_strings: return push_strings(api, addr);
    case sci_list: return push_list(api, addr, host::List, depth);
    case sci_tlist: return push_list(api, addr, host::TList, depth);
    case sci_mlist: return push_list(api, addr, host::MList, depth);
    }
    throw AdapterError("values of Scilab type " + std::to_string(type) + " can not be passed to the toolbox");
}

// ------------------------------------------------------------ stack -> Scilab

using View = host::raw::View;

// The integer dims and the entries of a well-formed "hm" list, or false.
bool hypermatrix_parts(const View &v, std::vector<int> &dims, const View *&entries) {
    if (v.type != host::MList || v.items.size() != 3) return false;
    const View &names = v.items[0];
    if (names.type != host::String || names.rows != 1 || names.cols != 3 || names.strings.size() != 3) return false;
    for (int i = 0; i < 3; ++i)
        if (names.strings[i] != HostHypermatrixNames[i]) return false;
    const View &d = v.items[1];
    size_t nd = size_t(d.rows) * size_t(d.cols);
    if (nd < 1 || nd > 64) return false;
    dims.assign(nd, 0);
    for (size_t i = 0; i < nd; ++i) {
        long long x;
        if (d.type == host::Integer) {
            switch (d.it) {
            case host::Int8: x = static_cast<const int8_t *>(d.data)[i]; break;
            case host::UInt8: x = static_cast<const uint8_t *>(d.data)[i]; break;
            case host::Int16: x = static_cast<const int16_t *>(d.data)[i]; break;
            case host::UInt16: x = static_cast<const uint16_t *>(d.data)[i]; break;
            case host::Int32: x = static_cast<const int32_t *>(d.data)[i]; break;
            case host::UInt32: x = static_cast<const uint32_t *>(d.data)[i]; break;
            case host::Int64: x = static_cast<const int64_t *>(d.data)[i]; break;
            case host::UInt64: {
                uint64_t u = static_cast<const uint64_t *>(d.data)[i];
                x = u > uint64_t(INT32_MAX) ? -1 : static_cast<long long>(u);
                break;
            }
            default: return false;
            }
        } else if (d.type == host::Real && !d.it) {
            double r = static_cast<const double *>(d.data)[i];
            if (!(r >= 0 && r <= INT32_MAX) || r != static_cast<long long>(r)) return false;
            x = static_cast<long long>(r);
        } else {
            return false;
        }
        if (x < 0 || x > INT32_MAX) return false;
        dims[i] = static_cast<int>(x);
    }
    const View &e = v.items[2];
    if (e.type != host::Real && e.type != host::Integer && e.type != host::Boolean) return false;
    uint64_t want = 1;
    for (int x : dims) {
        want *= uint64_t(x);
        if (want > uint64_t(INT32_MAX)) return false;
    }
    if (uint64_t(e.rows) * uint64_t(e.cols) != want) return false;
    entries = &e;
    return true;
}

void *alloc_integers(void *api, int pos, int m, int n, int it) {
    switch (it) {
    case host::Int8: { char *p; check(allocMatrixOfInteger8(api, pos, m, n, &p)); return p; }
    case host::UInt8: { unsigned char *p; check(allocMatrixOfUnsignedInteger8(api, pos, m, n, &p)); return p; }
    case host::Int16: { short *p; check(allocMatrixOfInteger16(api, pos, m, n, &p)); return p; }
    case host::UInt16: { unsigned short *p; check(allocMatrixOfUnsignedInteger16(api, pos, m, n, &p)); return p; }
    case host::Int32: { int *p; check(allocMatrixOfInteger32(api, pos, m, n, &p)); return p; }
    case host::UInt32: { unsigned int *p; check(allocMatrixOfUnsignedInteger32(api, pos, m, n, &p)); return p; }
    case host::Int64: { long long *p; check(allocMatrixOfInteger64(api, pos, m, n, &p)); return p; }
    case host::UInt64: { unsigned long long *p; check(allocMatrixOfUnsignedInteger64(api, pos, m, n, &p)); return p; }
    }
    throw AdapterError("the toolbox returned an unknown integer type " + std::to_string(it));
}

// A Scilab matrix of v's kind, m x n, at pos, filled from v's data with one
// memcpy (Scilab's create functions copy element by element, several times
// slower for image-sized data).
void create_matrix(void *api, int pos, const View &v, int m, int n) {
    size_t count = size_t(m) * size_t(n);
    switch (v.type) {
    case host::Real: {
        if (!count) {
            if (createEmptyMatrix(api, pos)) throw AdapterError("can not create an empty matrix");
            return;
        }
        double *re = nullptr, *im = nullptr;
        if (v.it) check(allocComplexMatrixOfDouble(api, pos, m, n, &re, &im));
        else check(allocMatrixOfDouble(api, pos, m, n, &re));
        talmo::AdviseHugePages(re, count * sizeof(double));
        std::memcpy(re, v.data, count * sizeof(double));
        if (v.it) {
            talmo::AdviseHugePages(im, count * sizeof(double));
            std::memcpy(im, v.imag, count * sizeof(double));
        }
        return;
    }
    case host::Boolean: {
        int *b = nullptr;
        check(allocMatrixOfBoolean(api, pos, m, n, &b));
        if (count) std::memcpy(b, v.data, count * sizeof(int));
        return;
    }
    case host::Integer: {
        int bytes = host::subtype_bytes(v.it);
        void *p = alloc_integers(api, pos, m, n, v.it);
        talmo::AdviseHugePages(p, count * size_t(bytes));
        if (count) std::memcpy(p, v.data, count * size_t(bytes));
        return;
    }
    }
    throw AdapterError("the toolbox returned a value of unknown type " + std::to_string(v.type));
}

void create_integers_in_list(void *api, int pos, int *parent, int k, int m, int n, int it, const void *p) {
    switch (it) {
    case host::Int8: check(createMatrixOfInteger8InList(api, pos, parent, k, m, n, static_cast<const char *>(p))); return;
    case host::UInt8: check(createMatrixOfUnsignedInteger8InList(api, pos, parent, k, m, n, static_cast<const unsigned char *>(p))); return;
    case host::Int16: check(createMatrixOfInteger16InList(api, pos, parent, k, m, n, static_cast<const short *>(p))); return;
    case host::UInt16: check(createMatrixOfUnsignedInteger16InList(api, pos, parent, k, m, n, static_cast<const unsigned short *>(p))); return;
    case host::Int32: check(createMatrixOfInteger32InList(api, pos, parent, k, m, n, static_cast<const int *>(p))); return;
    case host::UInt32: check(createMatrixOfUnsignedInteger32InList(api, pos, parent, k, m, n, static_cast<const unsigned int *>(p))); return;
    case host::Int64: check(createMatrixOfInteger64InList(api, pos, parent, k, m, n, static_cast<const long long *>(p))); return;
    case host::UInt64: check(createMatrixOfUnsignedInteger64InList(api, pos, parent, k, m, n, static_cast<const unsigned long long *>(p))); return;
    }
    throw AdapterError("the toolbox returned an unknown integer type " + std::to_string(it));
}

// Made as a column, then given its dims: the data is copied once.
void create_hypermatrix(void *api, int pos, std::vector<int> &dims, const View &e) {
    size_t count = element_count(dims.data(), static_cast<int>(dims.size()));
    if (!count) {
        if (createEmptyMatrix(api, pos)) throw AdapterError("can not create an empty matrix");
        return;
    }
    create_matrix(api, pos, e, checked_int(count), 1);
    int *addr = nullptr;
    check(getVarAddressFromPosition(api, pos, &addr));
    check(reshapeArray(api, addr, dims.data(), static_cast<int>(dims.size())));
}

std::vector<const char *> string_pointers(const View &v) {
    // The stack keeps each string NUL-terminated, so Scilab can read it in place.
    std::vector<const char *> p(v.strings.size());
    for (size_t i = 0; i < p.size(); ++i) p[i] = v.strings[i].data();
    return p;
}

void create_item(void *api, int pos, int *parent, int k, const View &v, int depth);

void create_list_items(void *api, int pos, int *addr, const View &v, int depth) {
    for (size_t i = 0; i < v.items.size(); ++i)
        create_item(api, pos, addr, static_cast<int>(i) + 1, v.items[i], depth + 1);
}

void create_item(void *api, int pos, int *parent, int k, const View &v, int depth) {
    if (depth > 64) throw AdapterError("the toolbox returned lists nested too deeply");
    size_t count = size_t(v.rows > 0 ? v.rows : 0) * size_t(v.cols > 0 ? v.cols : 0);
    switch (v.type) {
    case host::Real: {
        const double *re = static_cast<const double *>(v.data);
        if (v.it && count) check(createComplexMatrixOfDoubleInList(api, pos, parent, k, v.rows, v.cols, re, v.imag));
        else if (count) check(createMatrixOfDoubleInList(api, pos, parent, k, v.rows, v.cols, re));
        else check(createMatrixOfDoubleInList(api, pos, parent, k, 0, 0, nullptr));
        return;
    }
    case host::Boolean:
        check(createMatrixOfBooleanInList(api, pos, parent, k, v.rows, v.cols, static_cast<const int *>(v.data)));
        return;
    case host::Integer: return create_integers_in_list(api, pos, parent, k, v.rows, v.cols, v.it, v.data);
    case host::String: {
        if (!count) {
            check(createMatrixOfDoubleInList(api, pos, parent, k, 0, 0, nullptr));
            return;
        }
        std::vector<const char *> p = string_pointers(v);
        check(createMatrixOfStringInList(api, pos, parent, k, v.rows, v.cols, p.data()));
        return;
    }
    case host::List:
    case host::TList:
    case host::MList: {
        int *child = nullptr;
        int n = static_cast<int>(v.items.size());
        if (v.type == host::List) check(createListInList(api, pos, parent, k, n, &child));
        else if (v.type == host::TList) check(createTListInList(api, pos, parent, k, n, &child));
        else check(createMListInList(api, pos, parent, k, n, &child));
        create_list_items(api, pos, child, v, depth);
        return;
    }
    case 0:
        // An element the handler never made: Scilab gets an empty matrix there.
        check(createMatrixOfDoubleInList(api, pos, parent, k, 0, 0, nullptr));
        return;
    }
    throw AdapterError("the toolbox returned a value of unknown type " + std::to_string(v.type));
}

void create_value(void *api, int pos, const View &v) {
    size_t count = size_t(v.rows > 0 ? v.rows : 0) * size_t(v.cols > 0 ? v.cols : 0);
    switch (v.type) {
    case host::Real:
    case host::Boolean:
    case host::Integer: return create_matrix(api, pos, v, v.rows, v.cols);
    case host::String: {
        if (!count) {
            if (createEmptyMatrix(api, pos)) throw AdapterError("can not create an empty matrix");
            return;
        }
        std::vector<const char *> p = string_pointers(v);
        check(createMatrixOfString(api, pos, v.rows, v.cols, p.data()));
        return;
    }
    case host::MList: {
        // An "hm" result is an N-dimensional array, which Scilab 6 holds natively.
        std::vector<int> dims;
        const View *entries = nullptr;
        if (hypermatrix_parts(v, dims, entries)) {
            // Scilab 6 keeps no trailing singleton dimension (zeros(2,2,1) is 2x2).
            while (dims.size() > 2 && dims.back() == 1) dims.pop_back();
            if (dims.size() == 1) dims.push_back(1);
            if (dims.size() == 2) return create_matrix(api, pos, *entries, dims[0], dims[1]);
            return create_hypermatrix(api, pos, dims, *entries);
        }
    }
        [[fallthrough]];
    case host::List:
    case host::TList: {
        int *addr = nullptr;
        int n = static_cast<int>(v.items.size());
        if (v.type == host::List) check(createList(api, pos, n, &addr));
        else if (v.type == host::TList) check(createTList(api, pos, n, &addr));
        else check(createMList(api, pos, n, &addr));
        create_list_items(api, pos, addr, v, 0);
        return;
    }
    }
    throw AdapterError("the toolbox returned a value of unknown type " + std::to_string(v.type));
}

// ------------------------------------------------------------ results made in place

// What one call has made in Scilab's storage for the bridge: each value's data
// address and its Scilab position.  Positions are taken in order after the
// inputs, so that none is made twice.
struct CallResults {
    void *api;
    int next;  // the next free output position
    std::vector<std::pair<const void *, int>> made;
};


// The stand-in asks for a result's storage: the Scilab value of the final type
// and dims (an N-D array made as a column and given its dims, which moves no
// data), whose elements the bridge writes.  Null when Scilab refuses: the
// bridge then builds the result on the stack as before.
void *supply_result(void *context, int, int type, int subtype, const int *dims, int nd) {
    CallResults &call = *static_cast<CallResults *>(context);
    try {
        const size_t count = element_count(dims, nd);
        const int rows = nd == 2 ? dims[0] : checked_int(count), cols = nd == 2 ? dims[1] : 1;
        const int pos = call.next;
        void *p = nullptr;
        size_t bytes = 0;
        if (type == host::Real) {
            double *d = nullptr;
            check(allocMatrixOfDouble(call.api, pos, rows, cols, &d));
            p = d;
            bytes = sizeof(double);
        } else {
            p = alloc_integers(call.api, pos, rows, cols, subtype);
            bytes = size_t(host::subtype_bytes(subtype));
        }
        ++call.next;
        if (nd > 2) {
            int *addr = nullptr;
            check(getVarAddressFromPosition(call.api, pos, &addr));
            check(reshapeArray(call.api, addr, const_cast<int *>(dims), nd));
            // Where the elements are once the dims are given.
            int *d = nullptr, n = 0;
            double *re = nullptr;
            if (type == host::Real) check(getHypermatOfDouble(call.api, addr, &d, &n, &re)), p = re;
            else p = const_cast<void *>(int_hypermat_data(call.api, addr, subtype, &d, &n));
        }
        talmo::AdviseHugePages(p, count * bytes);
        call.made.push_back({p, pos});
        return p;
    } catch (const std::exception &) {
        return nullptr;
    }
}

// The position of a result made in place, or 0.
int made_position(const CallResults &call, const View &v) {
    const View *data = &v;
    if (v.type == host::MList && v.items.size() == 3) data = &v.items[2];
    if (data->type != host::Real && data->type != host::Integer) return 0;
    for (const auto &[p, pos] : call.made)
        if (p == data->data) return pos;
    return 0;
}

// ------------------------------------------------------------ one call

// The toolbox's texts end their lines with "\r\n".  Scilab splits a message into
// lines at "\n" and keeps the "\r" in each (lasterror() would give
// "...missing.png.\r"), and a printed "\r" lands in logs and diaries: lines end
// in "\n" here.
std::string scilab_lines(const char *text) {
    std::string out;
    for (const char *c = text; *c; ++c)
        if (!(c[0] == '\r' && c[1] == '\n')) out += *c;
    return out;
}

// An error's text without its final line end, which Scilab would show as an
// empty last line.
std::string error_text(const std::string &text) {
    std::string out = scilab_lines(text.c_str());
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

void forward_print(const char *text) {
    if (text && *text) sciprint("%s", scilab_lines(text).c_str());
}

// The primitives that may end with no result: their Lhs range starts at 0.
bool result_optional(const char *fname) {
    for (const char *name : {"talmotest", "talmo_init", "aviclose", "avicloseall", "avireadframe"})
        if (std::strcmp(name, fname) == 0) return true;
    return false;
}

int run(const char *fname, void *api) {
    int fin = fin_of(fname);
    if (!fin) {
        Scierror(999, "%s: This function is not a primitive of the toolbox.\n", fname ? fname : "talmo");
        return 1;
    }
    int nin = nbInputArgument(api);
    int nout = nbOutputArgument(api);

    host::raw::begin();
    for (int pos = 1; pos <= nin; ++pos) {
        int *addr = nullptr;
        check(getVarAddressFromPosition(api, pos, &addr));
        try {
            push_value(api, addr, 0);
        } catch (const AdapterError &e) {
            throw AdapterError("input argument #" + std::to_string(pos) + ": " + e.what());
        }
    }
    CallResults call{api, nin + 1, {}};
    host::raw::set_result_storage(supply_result, &call);
    struct Unset {
        ~Unset() { host::raw::set_result_storage(nullptr, nullptr); }
    } unset;
    host::Outcome outcome = host::raw::invoke(libtalmo_, fin, nout, -1000, /*decode=*/false);

    std::vector<View> results = host::raw::result_views();
    if (outcome.errors.empty() && nout > 0 && !result_optional(fname) && results.empty()) {
        // A primitive that prints its reason (as it always has) and ends
        // without the result an assignment waits for has failed: the reason
        // is its Scilab error too, which otherwise would be only that no
        // output came back.  A call without one stays a print, as it was.
        std::string reason = error_text(outcome.printed);
        if (reason.empty()) reason = "The call failed without giving a reason";
        // The primitive's own text, which names it or not: the name leads.
        const std::string name(fname);
        if (reason.compare(0, name.size(), name) != 0) reason = name + ": " + reason;
        Scierror(999, "%s\n", reason.c_str());
        return 1;
    }
    if (!outcome.errors.empty()) {
        // The first error is the cause; later ones (if any) follow it.
        std::string text;
        for (const host::Error &e : outcome.errors) text += e.text;
        Scierror(outcome.errors.front().code, "%s", error_text(text).c_str());
        return 1;
    }

    for (size_t k = 0; k < results.size(); ++k) {
        int pos = made_position(call, results[k]);
        if (!pos) {
            pos = call.next++;
            create_value(api, pos, results[k]);
        }
        AssignOutputVariable(api, static_cast<int>(k) + 1) = pos;
    }
    if (results.empty()) AssignOutputVariable(api, 1) = 0;
    ReturnArguments(api);
    return 0;
}

// With TALMO_PROFILE=file, each call appends a line to the file: the
// primitive's name, the call's seconds and the seconds of it spent converting
// between the pixel orders (for bench/e2e.sh's stages).
struct CallProfile {
    FILE *out = nullptr;
    std::chrono::steady_clock::time_point start;
    double converting = 0;
    const char *name;
    explicit CallProfile(const char *fname) : name(fname) {
        static FILE *file = [] {
            const char *path = std::getenv("TALMO_PROFILE");
            return path && *path ? std::fopen(path, "a") : nullptr;
        }();
        out = file;
        if (!out) return;
        converting = talmo::ConversionSeconds();
        start = std::chrono::steady_clock::now();
    }
    ~CallProfile() {
        if (!out) return;
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::fprintf(out, "%s %.9f %.9f\n", name, seconds, talmo::ConversionSeconds() - converting);
        std::fflush(out);
    }
};

// The function Scilab calls for each of the 32 primitives.
int talmo_call(char *fname, void *api) {
    CallProfile profile(fname);
    try {
        return run(fname, api);
    } catch (const AdapterError &e) {
        Scierror(999, "%s: %s.\n", fname, e.what());
    } catch (const host::StackFull &e) {
        Scierror(17, "%s: %s (stack size exceeded; set TALMO_STACK_BYTES to a larger size in bytes).\n", fname, e.what());
    } catch (const std::bad_alloc &) {
        Scierror(999, "%s: No more memory.\n", fname);
    } catch (const std::exception &e) {
        Scierror(999, "%s: %s.\n", fname, e.what());
    } catch (...) {
        Scierror(999, "%s: Unexpected failure in the toolbox.\n", fname);
    }
    return 1;
}

}  // namespace

// addinter's entry: registers the primitive of that name.
extern "C" __attribute__((visibility("default"))) int libtalmo(wchar_t *name) {
    static bool first = true;
    if (first) {
        host::set_print_sink(forward_print);
        // Scilab clones every argument of a stack gateway, in case the gateway
        // writes into it, unless its module is listed as taking references.
        // Nothing writes into Scilab's storage of an argument (a handler that
        // fetches one gets the stand-in's copy on its stack), so the clone
        // would be a second copy of each image.
        addReferenceModule(kModule);
        first = false;
    }
    std::string narrow;
    for (const wchar_t *c = name; c && *c; ++c) narrow += *c < 128 ? static_cast<char>(*c) : '?';
    if (!fin_of(narrow.c_str())) {
        sciprint("Warning: the toolbox has no primitive named %s; it was not registered.\n", narrow.c_str());
        return 1;
    }
    addCStackFunction(name, talmo_call, kModule);
    return 1;
}
