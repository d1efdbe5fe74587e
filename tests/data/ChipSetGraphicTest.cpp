// The tile-set picture: the source rectangles DrawTile uses for every class
// of tile id, the animation frames, the per-kind facts worked out from the
// sheet's pixels, the assertion failures, and the pixels a draw leaves on a
// board.
#include <gtest/gtest.h>

#include "data/GR_ChipSet.h"
#include "media/BmpImage.h"
#include "media/Exceptions.h"
#include "media/NimbraBoard.h"
#include "media/NimbraPng.h"
#include "media/NimbraSheet.h"
#include "media/Streams.h"
#include "tests/support/HeadlessPlatform.h"

namespace fbw {
namespace {

// A picture selected without a sheet file: the places are known, the sheet
// stays blank until a test paints it.
struct ChipSet : ::testing::Test {
  TVekChipSetGraphic G;
  void Select(int32_t AnimationType = 0, int32_t AnimationSpeed = 0) {
    G.SetChipSet(TChipSetPicture{"", AnimationType, AnimationSpeed});
  }
};

struct CellCase {
  int32_t TileId, Counter;
  int16_t X, Y;
};

TEST_F(ChipSet, WholeCellSources) {
  Select();
  const CellCase Cases[] = {
      {4000, 0, 16, 160},   // terrain kind 6, plain: the middle frame cell of its block
      {4050, 0, 64, 160},   // kind 7's block at (48, 128)
      {4600 - 50, 0, 160, 224}, // kind 17's block at (144, 192)
      {4049, 0, 0, 128},    // variant 49: the block's sample cell
      {4047, 0, 16, 160},   // variants 47 and 48 draw as plain
      {750, 0, 0, 80},      // water A with all four deep corners
      {2750, 0, 0, 96},     // deep water with all four deep corners
      {0, 0, 0, 64},        // water A, plain
      {1000, 0, 0, 64},     // water B, plain: no shift to its own column
      {1046, 0, 48, 0},     // water B with every edge: its own edge cells
      {2000, 0, 0, 112},    // deep water, plain
      {49, 0, 0, 0},        // water A sample
      {1049, 0, 48, 0},     // water B sample
      {2049, 0, 0, 96},     // deep water sample
      {3000, 0, 48, 64},    // animated kinds at x 48, 64, 80, frames downwards
      {3000, 30, 48, 80},
      {3050, 0, 64, 64},
      {3100, 18, 80, 112},
      {3100, 24, 80, 64},
      {5000, 0, 192, 0},
      {5005, 0, 272, 0},
      {5006, 0, 192, 16},
      {5096, 0, 288, 0},
      {5143, 0, 368, 112},
      {10000, 0, 288, 128},
      {10048, 0, 384, 0},
      {10143, 0, 464, 240},
      {10200, 0, 464, 240}, // clamped to the last upper tile
      {19999, 0, 464, 240},
  };
  for (const CellCase& C : Cases) {
    const TTileSource S = G.TileSource(C.TileId, C.Counter);
    ASSERT_TRUE(S.Visible) << C.TileId;
    EXPECT_TRUE(S.OneCell) << C.TileId;
    EXPECT_EQ(S.X[0], C.X) << C.TileId << " @" << C.Counter;
    EXPECT_EQ(S.Y[0], C.Y) << C.TileId << " @" << C.Counter;
  }
}

TEST_F(ChipSet, QuarterSources) {
  Select();
  struct Case {
    int32_t TileId;
    std::array<int16_t, 4> X, Y;
  } Cases[] = {
      {4046, {0, 40, 0, 40}, {144, 144, 184, 184}},   // every neighbour differs
      {4001, {32, 24, 16, 24}, {128, 160, 168, 168}}, // up-left corner only: inner corner quarter
      {4016, {0, 8, 0, 8}, {160, 160, 168, 168}},     // left edge
      {4038, {32, 40, 32, 40}, {176, 176, 184, 184}}, // right and down edges: the frame's corner cell
      {46, {0, 8, 0, 8}, {0, 0, 8, 8}},               // water A, all edges: outer corners
      {1, {0, 8, 0, 8}, {48, 64, 72, 72}},            // water A, up-left corner: inner corner quarter
      {16, {0, 8, 0, 8}, {16, 64, 24, 72}},           // water A, left edge: vertical edge quarters
      {1016, {48, 8, 48, 8}, {16, 64, 24, 72}},       // water B: edges from its own column, plain not
      {15 * 50 + 16, {0, 8, 0, 8}, {80, 80, 88, 88}}, // all deep corners replace every quarter
      {1 * 50 + 16, {0, 8, 0, 8}, {80, 64, 24, 72}},  // one deep corner replaces the up-left quarter
  };
  for (const Case& C : Cases) {
    const TTileSource S = G.TileSource(C.TileId, 0);
    ASSERT_TRUE(S.Visible) << C.TileId;
    EXPECT_TRUE(S.Quartered) << C.TileId;
    for (int I = 0; I < 4; ++I) {
      EXPECT_EQ(S.X[I], C.X[I]) << C.TileId << " quarter " << I;
      EXPECT_EQ(S.Y[I], C.Y[I]) << C.TileId << " quarter " << I;
    }
  }
}

TEST_F(ChipSet, WaterAnimationFrames) {
  struct Case {
    int32_t Type, Speed;
    std::vector<int16_t> X; // column of water A's plain cell at counters 0, step, 2 step, ...
  } Cases[] = {{0, 0, {0, 16, 32, 16, 0, 16}}, {1, 0, {0, 16, 32, 0, 16, 32}}, {0, 1, {0, 16, 32, 16, 0, 16}}};
  for (const Case& C : Cases) {
    Select(C.Type, C.Speed);
    const int32_t Step = C.Speed ? 12 : 24;
    for (size_t I = 0; I < C.X.size(); ++I) {
      const TTileSource S = G.TileSource(0, static_cast<int32_t>(I) * Step + Step - 1);
      EXPECT_EQ(S.X[0], C.X[I]) << "type " << C.Type << " speed " << C.Speed << " step " << I;
    }
  }
  // Deep corners move with the frame too.
  Select();
  EXPECT_EQ(G.TileSource(750, 24).X[0], 16);
  EXPECT_EQ(G.TileSource(750, 24).Y[0], 80);
}

TEST_F(ChipSet, IdsOfNoKindAndMisuseAreAssertionFailures) {
  struct Case {
    int32_t TileId;
    bool Selected;
    const char* Message;
  } Cases[] = {
      {-1, true, "Assertion failure (GR_ChipSet, 488 Line)"},
      {0, false, "Assertion failure (GR_ChipSet, 489 Line)"},
      {5144, true, "Assertion failure (GR_ChipSet, 583 Line)"},
      {9999, true, "Assertion failure (GR_ChipSet, 583 Line)"},
  };
  for (const Case& C : Cases) {
    TVekChipSetGraphic Fresh;
    if (C.Selected) Fresh.SetChipSet(TChipSetPicture{});
    try {
      Fresh.TileSource(C.TileId, 0);
      FAIL() << C.TileId;
    } catch (const EAssertionFailed& E) {
      EXPECT_EQ(E.Message(), C.Message);
    }
  }
  Select();
  EXPECT_FALSE(G.TileSource(20000, 0).Visible);
  EXPECT_FALSE(G.TileSource(65535, 0).Visible);
}

TEST_F(ChipSet, IsOpaqueByKind) {
  Select();
  EXPECT_FALSE(G.IsOpaque(-1));
  EXPECT_FALSE(G.IsOpaque(100000));
  try {
    G.IsOpaque(10000);
    FAIL();
  } catch (const EAssertionFailed& E) {
    EXPECT_EQ(E.Message(), "Assertion failure (GR_ChipSet, 473 Line)");
  }
  EXPECT_THROW(G.IsOpaque(5144), EAssertionFailed);
  G.Kinds[7].Opaque = true;
  EXPECT_TRUE(G.IsOpaque(4099));
  EXPECT_FALSE(G.IsOpaque(4100));
}

// A sheet whose pixels are all different enough that no two cells match.
void PaintNoise(TNimbraSheet& S) {
  for (int32_t Y = 0; Y < S.Height(); ++Y)
    for (int32_t X = 0; X < S.Width(); ++X) {
      const uint32_t H = (static_cast<uint32_t>(X) * 73856093u) ^ (static_cast<uint32_t>(Y) * 19349663u);
      S.ScanLine(Y)[X] = static_cast<uint8_t>(1 + (H >> 7) % 255);
    }
}

TEST_F(ChipSet, PerKindFactsFromThePixels) {
  Select();
  TNimbraSheet& S = G.Sheet();
  PaintNoise(S);
  // Kind 9's cell at (16, 0) of its block (48, 192) shows kind 7's sample.
  S.CopyRect(48 + 16, 192, S, Bounds(48, 128, 16, 16));
  // Lower tile 5001 is empty, 5002 has one hole, upper tile 10000 is empty.
  S.FillRect(Bounds(208, 0, 16, 16), 0);
  S.ScanLine(3)[224 + 5] = 0;
  S.FillRect(Bounds(288, 128, 16, 16), 0);
  // A hole in the animated strip of kind 4 and in water.
  S.ScanLine(100)[64 + 3] = 0;
  G.AnalyseSheet();
  EXPECT_EQ(G.EquivalentAutotile(9), 7);
  EXPECT_EQ(G.EquivalentAutotile(8), -1);
  EXPECT_EQ(G.EquivalentAutotile(5), -1);
  EXPECT_EQ(G.EquivalentAutotile(18), -1);
  EXPECT_TRUE(G.Kinds[19].Empty);
  EXPECT_FALSE(G.Kinds[19].Opaque);
  EXPECT_FALSE(G.Kinds[20].Empty);
  EXPECT_FALSE(G.Kinds[20].Opaque);
  EXPECT_TRUE(G.Kinds[18].Opaque);
  EXPECT_TRUE(G.Upper[0].Empty);
  EXPECT_FALSE(G.Upper[1].Empty);
  EXPECT_TRUE(G.IsOpaque(3000));
  EXPECT_FALSE(G.IsOpaque(3050));
  EXPECT_TRUE(G.IsOpaque(0));
  S.ScanLine(10)[10] = 0;
  G.AnalyseSheet();
  EXPECT_FALSE(G.IsOpaque(2000)); // the water area has a hole now
  // Empty tiles are skipped only on a transparent sheet.
  EXPECT_TRUE(G.TileSource(5001, 0).Visible);
  G.SetSkipTransparent(true);
  EXPECT_FALSE(G.TileSource(5001, 0).Visible);
  EXPECT_FALSE(G.TileSource(10000, 0).Visible);
  EXPECT_TRUE(G.TileSource(5002, 0).Visible);
}

TEST_F(ChipSet, FadeLevelSetsTheOpacity) {
  for (auto [Level, Opacity] : {std::pair{0, 255}, std::pair{2, 195}, std::pair{7, 45}, std::pair{9, 0},
                                std::pair{INT32_MAX, 0}, std::pair{-5, 255}}) {
    G.SetFadeLevel(Level);
    EXPECT_EQ(G.Sheet().Opacity, Opacity) << Level;
  }
}

// The board pixel a sheet pixel becomes when drawn opaque.
uint16_t Colour(TNimbraSheet& S, int32_t X, int32_t Y) { return S.Lut[S.ScanLine(Y)[X]]; }

TEST_F(ChipSet, DrawTileLeavesTheSourcePixels) {
  Select();
  TNimbraSheet& S = G.Sheet();
  for (int I = 0; I < 256; ++I)
    S.SetPaletteEntry(I, static_cast<uint8_t>(I), static_cast<uint8_t>(255 - I), static_cast<uint8_t>(I * 7));
  S.UpdateLut();
  PaintNoise(S);
  TNimbraBoard Board;
  Board.SetSize(64, 64);
  struct Case {
    int32_t TileId, Size;
  } Cases[] = {{4046, 16}, {4046, 32}, {4000, 16}, {4000, 15}, {5143, 16}, {5143, 15}, {750, 16}, {16, 16}};
  for (const Case& C : Cases) {
    Board.Clear();
    G.DrawTile(Board, 3, 5, C.Size, C.TileId, 0);
    const TTileSource Src = G.TileSource(C.TileId, 0);
    const int32_t Half = C.Size / 2;
    const int32_t Drawn = Src.Quartered ? 2 * Half : C.Size;
    for (int32_t Y = 0; Y < Drawn; ++Y)
      for (int32_t X = 0; X < Drawn; ++X) {
        int32_t SX, SY;
        if (!Src.Quartered || Src.OneCell) {
          SX = Src.X[0] + X * 16 / Drawn;
          SY = Src.Y[0] + Y * 16 / Drawn;
        } else {
          const int Q = (Y >= Half ? 2 : 0) + (X >= Half ? 1 : 0);
          SX = Src.X[Q] + (X % Half) * 8 / Half;
          SY = Src.Y[Q] + (Y % Half) * 8 / Half;
        }
        ASSERT_EQ(Board.ScanLine(5 + Y)[3 + X], Colour(S, SX, SY))
            << C.TileId << " size " << C.Size << " at " << X << "," << Y;
      }
    // Nothing beyond the drawn square.
    EXPECT_EQ(Board.ScanLine(5 + Drawn)[3], 0) << C.TileId;
    EXPECT_EQ(Board.ScanLine(5)[3 + Drawn], 0) << C.TileId;
  }
}

TEST_F(ChipSet, DrawnNothingForEmptyTilesOnATransparentSheet) {
  Select();
  TNimbraSheet& S = G.Sheet();
  S.FillRect(Bounds(0, 0, 480, 256), 5);
  S.FillRect(Bounds(192, 0, 16, 16), 0);
  S.SetPaletteEntry(5, 255, 255, 255);
  S.UpdateLut();
  G.AnalyseSheet();
  G.SetSkipTransparent(true);
  TNimbraBoard Board;
  Board.SetSize(32, 32);
  G.DrawTile(Board, 0, 0, 16, 5000, 0);
  G.DrawTile(Board, 0, 0, 16, 20000, 0);
  for (int32_t Y = 0; Y < 32; ++Y)
    for (int32_t X = 0; X < 32; ++X) ASSERT_EQ(Board.ScanLine(Y)[X], 0);
  G.DrawTile(Board, 16, 16, 16, 5001, 0);
  EXPECT_EQ(Board.ScanLine(16)[16], 0xFFFF);
}

} // namespace
} // namespace fbw

namespace fbw {
namespace {

// The natural-size path copies rows itself; it must leave exactly what the
// board's own draws of the same rectangles leave, keyed or not, at any
// brightness, also for tiles cut by the board's edge.
TEST_F(ChipSet, NaturalSizeDrawsEqualTheBoardsDraws) {
  Select();
  TNimbraSheet& S = G.Sheet();
  for (int I = 0; I < 256; ++I)
    S.SetPaletteEntry(I, static_cast<uint8_t>(I * 5), static_cast<uint8_t>(I), static_cast<uint8_t>(I * 3));
  S.UpdateLut();
  PaintNoise(S);
  for (int32_t Y = 0; Y < 256; Y += 3) S.ScanLine(Y)[Y % 480] = 0;
  // Runs of eight index 0 on every fourth row, some of them whole groups
  // of eight of a tile row.
  for (int32_t Y = 1; Y < 256; Y += 4)
    for (int32_t X = (Y / 4) % 3 * 4; X + 8 <= 480; X += 40) std::fill_n(S.ScanLine(Y) + X, 8, uint8_t{0});
  S.FillRect(Bounds(192 + 32, 0, 16, 16), 7); // lower tile 5002 solid
  G.AnalyseSheet();
  // Every width of rows the processor may draw with.
  for (int32_t Bits : {512, 128})
  for (bool Keyed : {false, true})
    for (int32_t Brightness : {100, 150, 40})
      for (int32_t Id : {4046, 4001, 4000, 750, 16, 1046, 3050, 5000, 5002, 10007})
        for (auto [X, Y] : {std::pair{8, 8}, std::pair{-5, 3}, std::pair{40, 44}}) {
          G.SetSkipTransparent(Keyed);
          LimitRowWidth(Bits);
          TNimbraBoard A, B;
          A.SetSize(56, 56);
          B.SetSize(56, 56);
          for (TNimbraBoard* Bd : {&A, &B}) {
            Bd->Brightness = Brightness;
            for (int32_t R = 0; R < 56; ++R) std::fill_n(Bd->ScanLine(R), 56, uint16_t{0x5A5A});
          }
          G.DrawTile(A, X, Y, 16, Id, 30);
          const TTileSource Src = G.TileSource(Id, 30);
          if (!Src.Quartered || Src.OneCell) {
            B.Draw(X, Y, S, Bounds(Src.X[0], Src.Y[0], 16, 16));
          } else {
            for (int Q = 0; Q < 4; ++Q) B.Draw(X + (Q & 1) * 8, Y + (Q >> 1) * 8, S, Bounds(Src.X[Q], Src.Y[Q], 8, 8));
          }
          for (int32_t R = 0; R < 56; ++R)
            ASSERT_TRUE(std::equal(A.ScanLine(R), A.ScanLine(R) + 56, B.ScanLine(R)))
                << Id << " keyed " << Keyed << " brightness " << Brightness << " at " << X << "," << Y << " row " << R
                << " width " << Bits;
        }
  LimitRowWidth(512);
}

} // namespace
} // namespace fbw


namespace fbw {
namespace {

// An 8-bit 480 x 256 picture filled with one index (with index 0 at Hole).
std::string SheetPng(uint8_t Index, int32_t HoleX = -1, int32_t HoleY = -1) {
  TBitmap B;
  B.SetFormat(8, 480, 256);
  for (int32_t Y = 0; Y < 256; ++Y)
    for (int32_t X = 0; X < 480; ++X) B.ScanLine(Y)[X] = X == HoleX && Y == HoleY ? 0 : Index;
  TMemoryStream S;
  WritePngImage(B, S);
  return std::string(S.Bytes().begin(), S.Bytes().end());
}

using ChipSetFiles = test::HeadlessPlatformTest;

TEST_F(ChipSetFiles, ASheetIsLoadedOnlyWhenItsNameChanges) {
  Env.WriteGameFile("ChipSet/A.png", SheetPng(3, 200, 3));
  Env.WriteGameFile("ChipSet/B.png", SheetPng(4));
  TVekChipSetGraphic G;
  G.SetChipSet(TChipSetPicture{"A", 0, 0});
  EXPECT_EQ(G.SheetName(), "A");
  EXPECT_EQ(G.Sheet().ScanLine(0)[0], 3);
  EXPECT_EQ(G.Sheet().Width(), 480);
  EXPECT_FALSE(G.Kinds[18].Opaque); // the hole at (200, 3) lies in tile 5000
  // The same name again: the file is not read again, the facts stay, the
  // animation settings are taken.
  Env.WriteGameFile("ChipSet/A.png", SheetPng(9));
  G.SetChipSet(TChipSetPicture{"A", 1, 1});
  EXPECT_EQ(G.Sheet().ScanLine(0)[0], 3);
  EXPECT_FALSE(G.Kinds[18].Opaque);
  EXPECT_EQ(G.ChipSet().AnimationType, 1);
  G.SetChipSet(TChipSetPicture{"B", 0, 0});
  EXPECT_EQ(G.Sheet().ScanLine(0)[0], 4);
  EXPECT_TRUE(G.Kinds[18].Opaque);
}

TEST_F(ChipSetFiles, AMissingSheetRaisesOutOfTheSelection) {
  TVekChipSetGraphic G;
  EXPECT_THROW(G.SetChipSet(TChipSetPicture{"Nowhere", 0, 0}), Exception);
  EXPECT_EQ(G.SheetName(), "Nowhere");
}

} // namespace
} // namespace fbw
