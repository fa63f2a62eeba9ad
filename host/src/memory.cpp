// Generation 1's allocator interface: the library frees host memory one block at a time.
#include "sci_host.h"

#include <cstdlib>

extern "C" void MyFree(void *p, const char *, int) { std::free(p); }
