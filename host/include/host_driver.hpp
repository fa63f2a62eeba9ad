// The driver: what tests, benchmarks, the fuzzer and the Scilab 6 adapter use to
// place variables on the stand-in's stack, call the gateway, and read back what
// the handler returned, raised, printed and named as results.
#ifndef HOST_DRIVER_HPP
#define HOST_DRIVER_HPP

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// Host types, as the stored forms carry them.
enum Type : int {
    Real = 1, Boolean = 4, Integer = 8, String = 10, List = 15, TList = 16, MList = 17
};

// Integer sub-types (the host's numbering).
enum SubType : int {
    Int8 = 1, Int16 = 2, Int32 = 4, Int64 = 8, UInt8 = 11, UInt16 = 12, UInt32 = 14, UInt64 = 18
};

int subtype_bytes(int subtype);  // 0 for an unknown sub-type

// A host value, decoded.  Data is column-major.
struct Value {
    int type = Real;
    int rows = 0, cols = 0;
    std::vector<double> re, im;         // Real (im empty unless complex)
    std::vector<int> bools;             // Boolean
    int subtype = 0;                    // Integer
    std::vector<unsigned char> bytes;   // Integer: raw elements of subtype_bytes(subtype)
    std::vector<std::string> strings;   // String
    std::vector<Value> items;           // List, TList, MList

    static Value real(int m, int n, std::vector<double> v);
    static Value scalar(double v);
    static Value empty();
    static Value complex(int m, int n, std::vector<double> re, std::vector<double> im);
    static Value boolean(int m, int n, std::vector<int> v);
    // Values are cast to the sub-type's width (wrapping, as a C cast).
    static Value integer(int subtype, int m, int n, const std::vector<long long> &v);
    static Value integer_raw(int subtype, int m, int n, std::vector<unsigned char> raw);
    static Value string(std::string s);
    static Value string_matrix(int m, int n, std::vector<std::string> v);
    static Value list(std::vector<Value> items);
    static Value tlist(std::vector<Value> items);
    static Value mlist(std::vector<Value> items);
    // The mlist "hm": names, int32 dims, entries.
    static Value hypermatrix(const std::vector<int> &dims, Value entries);

    size_t count() const;                 // element count of a matrix
    bool is_complex() const { return type == Real && !im.empty(); }
    long long int_at(size_t i) const;     // Integer element i, sign-correct
    double at(size_t i) const;            // Real or Integer element i as a double
    std::vector<double> values() const;   // all elements as doubles
    // Typed and mlists: the item named `name` in the first item's names.
    const Value &field(const std::string &name) const;
    bool is_hypermatrix() const;
    std::vector<int> hm_dims() const;     // dims of an "hm" list
    const Value &hm_entries() const;
    bool operator==(const Value &o) const;
    std::string describe() const;         // for test failure messages
};

struct Error {
    int code;
    std::string text;
};

struct Outcome {
    bool dispatched = false;       // the runner was reached
    std::string name;              // the name the runner was given
    std::string context_name;      // generation 3: pvApiCtx's name field as the handler began
    int ret = 0;                   // the handler's return value
    int entry_ret = 0;             // libtalmo_'s return value
    std::vector<Error> errors;     // every Scierror, in order
    std::string printed;           // everything sciprint printed
    std::vector<Value> results;    // the variables named by LhsVar, in order
    int rhs_seen = 0;              // Rhs as the handler saw it

    bool raised() const { return !errors.empty(); }
    // The last error's text, or "" when none was raised.
    std::string error_text() const { return errors.empty() ? std::string() : errors.back().text; }
    int error_code() const { return errors.empty() ? 0 : errors.back().code; }
};

// Thrown when the driver itself cannot place a value (the stack is too small).
struct StackFull : std::runtime_error {
    using std::runtime_error::runtime_error;
};

using Entry = int (*)();

class Driver {
public:
    explicit Driver(Entry entry);
    // Call by Fin.  rhs overrides the Rhs given to the gateway (for example -1);
    // by default it is the argument count.
    Outcome call(int fin, const std::vector<Value> &args, int lhs = 1, int rhs = -1000);
    // Call by the name the gateway table gives the primitive.
    Outcome call(const std::string &name, const std::vector<Value> &args, int lhs = 1);
    int fin_of(const std::string &name) const;   // 0 when unknown
    const std::vector<std::string> &names() const { return names_; }

private:
    Entry entry_;
    std::vector<std::string> names_;  // index Fin - 1
};

// The stack's size in bytes.  The default comes from TALMO_STACK_BYTES, or 1 GiB.
void set_stack_size(size_t bytes);
size_t stack_size();

// Process-wide output hook: when set, sciprint text goes there as it is printed
// (besides being recorded for the Outcome).
void set_print_sink(void (*sink)(const char *text));

// ---- The low-level stack interface, for code that must copy each value once. ----
namespace raw {

// Start a call: empties the stack, the results and the messages.
void begin();
// Each push places the next argument (or, inside a list, the next element) and
// returns where its data goes.  Complex data: imaginary part follows the real part.
double *push_real(int m, int n, bool complex);
void *push_int(int subtype, int m, int n);
int *push_bool(int m, int n);
void push_strings(int m, int n, const std::string_view *s);
void begin_list(int type, int n);
void end_list();
void push(const Value &v);
// Matrices whose elements stay where the caller holds them, valid until invoke
// returns: the stack gets their stored form with room for the elements, which
// are copied there only when a handler fetches them through a stack position
// (GetArgData gives the caller's address instead).  im: null for a real matrix.
void push_real_at(int m, int n, const double *re, const double *im);
void push_int_at(int subtype, int m, int n, const void *data);
// Bytes of such matrices copied onto the stack since begin().
size_t copied_in_bytes();

// Result storage of the caller's: CreateResultData asks `supply` for a value of
// the type (Real or Integer) and sub-type (Integer) with those dims (2 or 3) for
// result position pos, and the bridge writes the elements where it answers; a
// null answer leaves that result to the builders.  The result's stored form on
// the stack has room for the elements but they are not copied there: its View
// points at the caller's storage.  Without a supplier (the default) every
// result is built on the stack.  Stays set across calls.
using ResultSupply = void *(*)(void *context, int pos, int type, int subtype, const int *dims, int nd);
void set_result_storage(ResultSupply supply, void *context);

// Runs the entry with Fin, Rhs = number of arguments pushed (or rhs when given), Lhs.
Outcome invoke(Entry entry, int fin, int lhs, int rhs = -1000, bool decode = true);

// A result as it lies on the stack (valid until the next begin()).
struct View {
    int type = 0;
    int rows = 0, cols = 0;
    int it = 0;                  // Real: 1 complex; Integer: sub-type
    const void *data = nullptr;  // Real: doubles; Integer: elements; Boolean: ints
    const double *imag = nullptr;
    std::vector<std::string_view> strings;
    std::vector<View> items;
};
std::vector<View> result_views();
Value decode(const View &v);

}  // namespace raw

}  // namespace host

#endif
