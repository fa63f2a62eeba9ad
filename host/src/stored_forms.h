// Inside the stand-in: the stack's stored forms and the state of the call in
// progress, shared by the operations (operations.cpp) and the driver
// (driver.cpp).  Offsets `off` count doubles from the start of the stack.
#ifndef HOST_STORED_FORMS_H
#define HOST_STORED_FORMS_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host_driver.hpp"
#include "sci_host.h"

namespace host {
namespace store {

// A stack index's variable.
struct Slot {
    bool present = false;
    size_t off = 0;          // first double of the stored form
    bool as_int = false;     // a real fetched with "i": its data now holds ints
    int list_filled = 0;     // lists made with createvar_: elements placed so far
};
struct OpenList { size_t off; int filled; };

extern size_t g_capacity;                  // doubles
extern size_t g_next;                      // first free double
extern Slot g_slots[HOST_MAX_VARS + 1];
extern std::vector<OpenList> g_open_lists; // driver pushes: lists being filled

// Matrices whose elements are held outside the stack: arguments placed with
// push_*_at (their room on the stack is filled only when a fetch hands out a
// stack position) and results made in the caller's storage.
struct Held {
    size_t off;           // the matrix's stored form
    const void *re, *im;  // where its elements are (im: complex arguments)
    size_t bytes;         // of re, and of im
    bool on_stack;        // copied into its room
};
extern std::vector<Held> g_held;
extern size_t g_copied_in;
extern host::raw::ResultSupply g_supply;
extern void *g_supply_context;

extern std::string g_fname;                // the primitive running
extern host::Outcome g_outcome;            // what the call has shown so far
extern bool g_probe;                       // the runner only records the name
extern void (*g_sink)(const char *);       // printed text as it comes

size_t default_capacity_bytes();
// Takes the stack when there is none; false when the system granted none.
bool ensure_stack();
int *words(size_t off);
const char *fname_or_host();

size_t doubles_for_bytes(uint64_t b);
size_t list_header_doubles(int n);
size_t strings_header_words(int mn);

// Room for `need` doubles at the end of the stack, or the host's own error.
bool reserve(uint64_t need, size_t &off);
bool valid_size(long long m, long long n);
uint64_t size_of_matrix(int type, int it, uint64_t mn);
// Size in doubles of the stored form at off.
size_t stored_size(size_t off);
size_t list_item_off(size_t list_off, int k);
const Held *held_at(size_t off);
// Copies the elements of every held matrix whose stored form starts in
// [begin, end) into its room: what a fetch that gives stack positions needs.
void fill_held(size_t begin, size_t end);
void fill_held(size_t off);

// Stack index of argument pos, or 0.
int index_of(int pos);

const char *string_at(size_t off, int i, int *len);
// Converts a real's data to ints in place (what the host does for "i"), or back.
int to_int(double d);
void real_to_int(Slot &s);
void int_to_real(Slot &s);

// Writes the header of a matrix at off.
void put_header(size_t off, int type, int m, int n, int it);
// Places a string matrix at the end of the stack.
bool place_strings(int m, int n, const std::string_view *s, size_t &off);
bool place_list_header(int type, int n, size_t &off);
// Closes element k of the list at list_off, which ends at the end of the stack.
void close_item(size_t list_off, int k);
// Places a matrix given by the library at the end of the stack.
bool place_from_ptr(char letter, int m, int n, void *p, size_t &off);

}  // namespace store
}  // namespace host

#endif
