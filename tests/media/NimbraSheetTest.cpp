// Colour tables, hue rotation, sheet operations and picture loading.
#include <gtest/gtest.h>

#include "media/NimbraSheet.h"

namespace fbw {
namespace {

uint16_t Pack(int R, int G, int B) { return uint16_t(R * 2048 + G * 32 + B); }

TEST(NimbraSheet, NeutralTableIsPaletteShiftedIntoFields) {
  TNimbraSheet S;
  for (int I = 0; I < 256; ++I) S.SetPaletteEntry(I, uint8_t(I), uint8_t(255 - I), uint8_t(I * 7));
  S.UpdateLut();
  for (int I = 0; I < 256; ++I)
    EXPECT_EQ(S.Lut[I], Pack(I / 8, (255 - I) / 4, uint8_t(I * 7) / 8)) << I;
}

} // namespace
} // namespace fbw
