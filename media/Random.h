// The program's one random generator: seed := seed * 134775813 + 1 modulo
// 2^32; a draw below N is (seed * N) >> 32. Seeded once at start (from the
// clock, or from --seed in the headless harness).
#pragma once
#include <cstdint>

namespace fbw {

extern uint32_t RandSeed;

// Uniform integer 0 .. N-1 (0 when N <= 0, as the generator's arithmetic gives).
int32_t Random(int32_t N);
// Uniform double in [0, 1).
double RandomFloat();
void Randomize(uint32_t Seed);

} // namespace fbw
