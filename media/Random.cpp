#include "media/Random.h"

namespace fbw {

uint32_t RandSeed = 1;

int32_t Random(int32_t N) {
  RandSeed = RandSeed * 134775813u + 1u;
  // The draw multiplies the seed by N as unsigned 32-bit values: a
  // non-positive N takes the bits as they are, never undefined.
  return static_cast<int32_t>((static_cast<uint64_t>(RandSeed) * static_cast<uint32_t>(N)) >> 32);
}

double RandomFloat() {
  RandSeed = RandSeed * 134775813u + 1u;
  return static_cast<double>(RandSeed) / 4294967296.0;
}

void Randomize(uint32_t Seed) { RandSeed = Seed; }

} // namespace fbw
