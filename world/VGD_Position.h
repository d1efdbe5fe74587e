// Sums and products of map positions, view offsets and pixel coordinates.
// A damaged save may hold any 32-bit position, so these are computed on 64
// bits and kept to their low 32 bits: the result wraps as 32-bit arithmetic
// does, and never overflows.
#pragma once
#include <cstdint>

namespace fbw {

inline int32_t Low32(int64_t V) {
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(V)));
}

} // namespace fbw
