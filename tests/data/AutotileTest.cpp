// Autotile rules: the variant tables, painting into layers of other kinds,
// neighbour repair, equivalent kinds and the deep-water corner sets.
#include <gtest/gtest.h>

#include <map>

#include "data/Autotile.h"
#include "data/VD_MapLayer.h"

namespace fbw {
namespace {

TEST(AutotileTables, MasksToVariants) {
  struct Case {
    int Mask, Variant;
  } Cases[] = {{0, 0}, {1, 1}, {15, 15}, {16, 16}, {17, 16}, {25, 16}, {18, 17}, {32, 20},
               {64, 24}, {128, 28}, {196, 38}, {206, 38}, {191, 43}, {239, 45}, {240, 46}, {255, 46}};
  for (const Case& C : Cases) EXPECT_EQ(AutotileMaskVariants[C.Mask], C.Variant) << C.Mask;
}

TEST(AutotileTables, EveryMaskMapsToItsClosedForm) {
  // An edge that differs makes both corners beside it differ.
  for (int M = 0; M < 256; ++M) {
    int C = M;
    if (M & 16) C |= 1 | 8;
    if (M & 32) C |= 1 | 2;
    if (M & 64) C |= 2 | 4;
    if (M & 128) C |= 8 | 4;
    EXPECT_EQ(AutotileVariantMasks[AutotileMaskVariants[M]], C) << M;
  }
  // Variants of canonical masks map back to themselves.
  for (size_t V = 0; V < AutotileVariantMasks.size(); ++V)
    EXPECT_EQ(AutotileMaskVariants[AutotileVariantMasks[V]], V);
}

TEST(AutotileTables, VariantsBeyondTheListCountAsPlain) {
  for (int V : {47, 48, 49}) EXPECT_EQ(AutotileVariantMask(V), 0);
  EXPECT_EQ(AutotileVariantMask(46), 255);
}

TVekMapLayer FilledLayer(int32_t Tile, int32_t W = 20, int32_t H = 15) {
  TVekMapLayer L(0, nullptr);
  L.Resize(W, H);
  for (int32_t Y = 0; Y < H; ++Y)
    for (int32_t X = 0; X < W; ++X) L.SetTile(X, Y, Tile);
  return L;
}

void Paint(TVekMapLayer& L, int32_t X, int32_t Y, int32_t Pen) {
  L.PenTile = Pen;
  L.PaintAutotile(X, Y);
}

TEST(Autotile, PaintingOneCellIntoOtherLayers) {
  struct Case {
    const char* What;
    int32_t Fill, Pen, X, Y, Expect;
  } Cases[] = {
      {"terrain into plain tiles, middle", 5000, 4000, 5, 5, 4046},
      {"terrain into the same kind", 4000, 4000, 5, 5, 4000},
      {"terrain into plain tiles, top-left corner", 5000, 4000, 0, 0, 4038},
      {"terrain into plain tiles, bottom-right corner", 5000, 4000, 19, 14, 4000 + AutotileMaskVariants[1 + 2 + 8 + 16 + 32]},
      {"water into deep water", 2000, 0, 5, 5, 750},
      {"water into animated tiles", 3000, 1000, 5, 5, 1000 + 0},
      {"plain tile is written unchanged", 4000, 5007, 5, 5, 5007},
      {"upper tile is written unchanged", 4000, 10003, 5, 5, 10003},
  };
  for (const Case& C : Cases) {
    TVekMapLayer L = FilledLayer(C.Fill);
    Paint(L, C.X, C.Y, C.Pen);
    EXPECT_EQ(L.GetTile(C.X, C.Y), C.Expect) << C.What;
  }
}

TEST(Autotile, NeighboursAreRepairedOnlyOnTheFacingBits) {
  TVekMapLayer L = FilledLayer(5000);
  Paint(L, 5, 5, 4000);
  EXPECT_EQ(L.GetTile(6, 5), 5000); // ids from 5000 on take no variant
  Paint(L, 6, 5, 4000);
  EXPECT_EQ(L.GetTile(5, 5), 4043); // mask 191: the right edge joined
  EXPECT_EQ(L.GetTile(6, 5), 4045); // mask 239: the left edge joined
  Paint(L, 5, 5, 5000);
  EXPECT_EQ(L.GetTile(6, 5), 4046); // the left edge differs again
}

TEST(Autotile, ResolveKeepsTheUnselectedBitsOfTheTile) {
  TVekMapLayer L = FilledLayer(4000);
  // Only the up edge is recomputed (to "same"); the tile's own variant 46
  // keeps every other bit.
  L.ResolveAutotile(5, 5, 4046, 32, true);
  EXPECT_EQ(L.GetTile(5, 5), 4000 + AutotileMaskVariants[255 & ~32]);
  L.ResolveAutotile(5, 5, 4046, 255, false); // Resolve false does nothing
  EXPECT_EQ(L.GetTile(5, 5), 4000 + AutotileMaskVariants[255 & ~32]);
  L.ResolveAutotile(20, 5, 4046, 255, true); // outside: nothing
}

TEST(Autotile, WrappedResolveReachesTheOtherSide) {
  TVekMapLayer L = FilledLayer(5000);
  L.LoopHorizontal = true;
  L.ResolveAutotileWrapped(-1, 3, 4000, 255, true);
  EXPECT_EQ(L.GetTile(19, 3), 4046);
  L.ResolveAutotileWrapped(20 * 1000 + 2, 3, 4000, 255, true);
  EXPECT_EQ(L.GetTile(2, 3), 4046);
  // Without the loop flag the point stays outside.
  L.LoopHorizontal = false;
  L.ResolveAutotileWrapped(-1, 4, 4000, 255, true);
  EXPECT_EQ(L.GetTile(19, 4), 5000);
}

TEST(Autotile, WrappingLayerSeesTheOppositeEdgeAsNeighbours) {
  TVekMapLayer L = FilledLayer(5000);
  L.LoopHorizontal = L.LoopVertical = true;
  Paint(L, 0, 0, 4000);
  EXPECT_EQ(L.GetTile(0, 0), 4046); // every neighbour, wrapped, is a plain tile
}

class FakeLookup : public TAutotileLookup {
public:
  std::map<int32_t, int32_t> Equivalent;
  int32_t EquivalentAutotile(int32_t Kind) const override {
    auto It = Equivalent.find(Kind);
    return It == Equivalent.end() ? -1 : It->second;
  }
};

TEST(Autotile, EquivalentKindsJoinInOneDirection) {
  FakeLookup Lookup;
  Lookup.Equivalent[7] = 6; // kind 7 (4050) looks like kind 6 (4000)
  TVekMapLayer L = FilledLayer(4050);
  L.Autotiles = &Lookup;
  Paint(L, 5, 5, 4000);
  EXPECT_EQ(L.GetTile(5, 5), 4000); // kind 6 counts its kind-7 neighbours as the same
  TVekMapLayer M = FilledLayer(4000);
  M.Autotiles = &Lookup;
  Paint(M, 5, 5, 4050);
  EXPECT_EQ(M.GetTile(5, 5), 4096); // kind 7 still sees kind 6 as different
}

TEST(Autotile, DeepWaterCornerSets) {
  struct Case {
    const char* What;
    bool Wrap;
    int32_t Expect;
  } Cases[] = {
      // Deep water at the left edge of shallow water whose right column is deep.
      {"outside counts as shallow", false, 2000 + 15 * 50},
      {"wrapped neighbours are the deep right column", true, 2000 + (2 + 8) * 50},
  };
  for (const Case& C : Cases) {
    TVekMapLayer L = FilledLayer(0);
    for (int32_t Y = 0; Y < 15; ++Y) L.SetTile(19, Y, 2000);
    L.LoopHorizontal = C.Wrap;
    L.ResolveAutotile(0, 7, 2000, 255, true);
    EXPECT_EQ(L.GetTile(0, 7), C.Expect) << C.What;
  }
}

TEST(Autotile, ShallowWaterTakesDeepCornersFromDeepEdges) {
  // Water A with deep water above and to the left only: the up-left corner
  // is deep (its diagonal is the same class, both edges are deep).
  TVekMapLayer L = FilledLayer(0);
  for (int32_t X = 0; X < 20; ++X) L.SetTile(X, 4, 2000);
  for (int32_t Y = 0; Y < 15; ++Y) L.SetTile(4, Y, 2000);
  L.ResolveAutotile(5, 5, 0, 255, true);
  EXPECT_EQ(L.GetTile(5, 5), 0 + 1 * 50);
}

TEST(Autotile, GarbageIdsStayInsideTheTables) {
  // Ids of no kind resolve without reading outside any table.
  TVekMapLayer L = FilledLayer(65535);
  for (int32_t Pen : {65535, 4999, 3999, 2999, 30000}) {
    Paint(L, 3, 3, Pen);
    EXPECT_GE(L.GetTile(3, 3), 0);
  }
}

} // namespace
} // namespace fbw
