// Scilab values that carry native state (readers, writers, trackers,
// detectors): a Scilab 6 user type holding a shared pointer.  Copies of the
// value (assignment, lists, arguments) share the one state; the state goes
// when the last copy does.  Fields (v.NumFrames) are read from the live state
// at each access; display lists them.  A field with a setter is assignable
// (v.FrameRate = 10); the setter throws std::exception with the message.
//
// A State type gives:
//   static const wchar_t *const kTypeName;    // typeof(v): "VideoReader"
//   static const wchar_t *const kShortName;   // Scilab's overloading prefix
//   static const std::vector<HandleField<State>> &Fields();
#ifndef TALMO_USER_HANDLE_HPP
#define TALMO_USER_HANDLE_HPP

#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "text/utf8.hpp"

#include "bool.hxx"
#include "double.hxx"
#include "scilabexception.hxx"
#include "string.hxx"
#include "user.hxx"

extern "C" {
#include "api_scilab.h"
#include "Scierror.h"
}

namespace talmo_user {

// UTF-8 <-> Scilab's wide strings, as core/text encodes them.
std::wstring Wide(const std::string &s);
std::string Narrow(const std::wstring &s);

template <typename State>
struct HandleField {
    using Getter = std::function<types::InternalType *(const State &)>;
    using Setter = std::function<void(State &, types::InternalType *)>;
    HandleField(const wchar_t *n, Getter g, Setter s = nullptr, bool in_list = true)
        : name(n), get(std::move(g)), set(std::move(s)), listed(in_list) {}

    const wchar_t *name;
    Getter get;
    Setter set;   // empty: read-only
    // Named by the error for an unknown field.  A field added after that
    // message was settled stays out of it: scripts compare the message.
    bool listed;
};

inline types::InternalType *FieldNumber(double v) { return new types::Double(v); }
inline types::InternalType *FieldText(const std::string &s) { return new types::String(Wide(s).c_str()); }
// The value assigned to a numeric field, or the error naming it.
inline double SetNumber(types::InternalType *v, const char *field) {
    if (!v->isDouble() || v->getAs<types::Double>()->isComplex() || v->getAs<types::Double>()->getSize() != 1)
        throw std::invalid_argument(std::string("Wrong type for ") + field + ": A real number expected.");
    return v->getAs<types::Double>()->get(0);
}
inline types::InternalType *FieldRow(const std::vector<double> &v) {
    types::Double *d = new types::Double(1, static_cast<int>(v.size()));
    for (size_t i = 0; i < v.size(); ++i) d->set(static_cast<int>(i), v[i]);
    return d;
}

template <typename State>
class Handle : public types::UserType {
public:
    explicit Handle(std::shared_ptr<State> state) : state_(std::move(state)) {}

    State &state() const { return *state_; }

    std::wstring getTypeStr() const override { return State::kTypeName; }
    std::wstring getShortTypeStr() const override { return State::kShortName; }
    types::UserType *clone() override { return new Handle(state_); }

    bool hasToString() override { return true; }
    bool toString(std::wostringstream &out) override {
        out << L"  " << State::kTypeName << L" with fields:\n";
        for (const HandleField<State> &f : State::Fields()) {
            types::InternalType *v = f.get(*state_);
            out << L"    " << f.name << L" = " << Show(v) << L"\n";
            v->killMe();
        }
        return true;
    }

    bool extract(const std::wstring &name, types::InternalType *&out) override {
        for (const HandleField<State> &f : State::Fields()) {
            if (name == f.name) {
                out = f.get(*state_);
                return true;
            }
        }
        std::wstring names;
        for (const HandleField<State> &f : State::Fields())
            if (f.listed) names += std::wstring(names.empty() ? L"" : L", ") + f.name;
        throw ast::InternalError(std::wstring(State::kTypeName) + L": No field named \"" + name + L"\"; its fields are " +
                                 names + L".\n");
    }

    // v.name = value.  Anything else (v(i) = x), and any assignment to a type
    // without assignable fields, is left to the overloading, which refuses it.
    types::UserType *insert(types::typed_list *args, types::InternalType *value) override {
        if (args->size() != 1 || !(*args)[0]->isString() || (*args)[0]->getAs<types::String>()->getSize() != 1)
            return nullptr;
        const std::wstring name = (*args)[0]->getAs<types::String>()->get(0);
        std::wstring settable;
        const HandleField<State> *field = nullptr;
        for (const HandleField<State> &f : State::Fields()) {
            if (name == f.name) field = &f;
            if (f.set) settable += std::wstring(settable.empty() ? L"" : L", ") + f.name;
        }
        if (settable.empty()) return nullptr;   // a type without assignable fields: as before
        const std::wstring type(State::kTypeName);
        if (!field || !field->set)
            throw ast::InternalError(type + L": " + (field ? name + L" is read-only" : L"No property named \"" + name + L"\"") +
                                     L"; the properties that can be set are " + settable + L".\n");
        try {
            field->set(*state_, value);
        } catch (const std::exception &e) {
            throw ast::InternalError(type + L": " + Wide(e.what()) + L"\n");
        }
        return this;
    }

    // v(...) has no meaning: only fields.
    bool isInvokable() const override { return false; }

    bool operator==(const types::InternalType &it) override {
        const Handle *other = dynamic_cast<const Handle *>(&it);
        return other && other->state_ == state_;
    }

private:
    static std::wstring Show(types::InternalType *v) {
        std::wostringstream o;
        if (v->isString()) {
            types::String *s = v->getAs<types::String>();
            o << L"\"" << (s->getSize() ? s->get(0) : L"") << L"\"";
        } else if (v->isDouble()) {
            types::Double *d = v->getAs<types::Double>();
            if (d->getSize() != 1) o << L"[";
            for (int i = 0; i < d->getSize(); ++i) o << (i ? L" " : L"") << d->get(i);
            if (d->getSize() != 1) o << L"]";
        } else if (v->isBool()) {
            types::Bool *b = v->getAs<types::Bool>();
            o << (b->getSize() && b->get(0) ? L"%t" : L"%f");
        }
        return o.str();
    }

    std::shared_ptr<State> state_;
};

// Argument #pos as a handle of State, or the error
//   "<fname>: Wrong type for input argument #<pos>: A <TypeName> expected.\n"
template <typename State>
State *GetHandle(scilabVar var, const char *fname, int pos) {
    auto *it = reinterpret_cast<types::InternalType *>(var);
    auto *h = it ? dynamic_cast<Handle<State> *>(it) : nullptr;
    if (!h) {
        Scierror(999, "%s: Wrong type for input argument #%d: A %ls expected.\n", fname, pos, State::kTypeName);
        return nullptr;
    }
    return &h->state();
}

// ---- What is still open at exit.  Scilab 6.1 deletes the variables of every
// scope as its engine stops, before the process exits: a state then goes with
// its last value, and a writer finishes its file.  A state that outlives that
// (a value Scilab never deletes) is closed by the library at exit, before the
// statics of OpenCV and FFmpeg that the closing needs are destroyed: the
// handler runs before every static made before it was registered, and it is
// registered again when each kind of state is first made, after what making
// it needed.  The library itself stays mapped (linked -z nodelete), so values
// left after ulink keep their code.
using ExitCloser = void (*)(void *state);
void CloseAtExit(const std::shared_ptr<void> &state, ExitCloser close, bool first_of_its_kind);

namespace exit_closing {
template <typename S, typename = void>
struct Writes : std::false_type {};
template <typename S>
struct Writes<S, std::void_t<decltype(std::declval<S &>().writer->close())>> : std::true_type {};
template <typename S, typename = void>
struct Reads : std::false_type {};
template <typename S>
struct Reads<S, std::void_t<decltype(std::declval<S &>().reader.reset())>> : std::true_type {};

// A writer's stream finishes its file (its own close()); a reader's stops its
// threads.  The other states hold memory only.
template <typename State>
void Close(void *p) {
    State &s = *static_cast<State *>(p);
    if constexpr (Writes<State>::value) {
        try {
            if (s.writer) s.writer->close();
        } catch (...) {
            // at exit there is nobody to tell
        }
    }
    if constexpr (Reads<State>::value) s.reader.reset();
}
}  // namespace exit_closing

template <typename State>
scilabVar NewHandle(std::shared_ptr<State> state) {
    if constexpr (exit_closing::Writes<State>::value || exit_closing::Reads<State>::value) {
        static bool first = true;
        CloseAtExit(state, &exit_closing::Close<State>, first);
        first = false;
    }
    return reinterpret_cast<scilabVar>(static_cast<types::InternalType *>(new Handle<State>(std::move(state))));
}

}  // namespace talmo_user

#endif
