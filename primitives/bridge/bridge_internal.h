// What the bridge's sources share and nobody else needs.
#ifndef TALMO_BRIDGE_INTERNAL_H
#define TALMO_BRIDGE_INTERNAL_H

#include <cstddef>

#include "talmo_bridge.h"

namespace talmo_bridge {

// Bytes per channel element of an image depth (the sign bit cleared, bits / 8).
inline int BytesPerElement(int depth) {
    unsigned d = static_cast<unsigned>(depth);
    if (d > 0x80000000u) d -= 0x80000000u;
    return static_cast<int>(d >> 3);
}

}  // namespace talmo_bridge

#endif
