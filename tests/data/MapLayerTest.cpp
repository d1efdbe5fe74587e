// Map layers: tile-id classes, resizing, and lookups with and without
// wrapping (also on empty layers and at huge coordinates).
#include <gtest/gtest.h>

#include <climits>

#include "data/VD_MapLayer.h"
#include "media/Exceptions.h"

namespace fbw {
namespace {

// The cases fit three widths of kind. Ids below 3000 come 1000 to a kind, 3000 to 3149 and 4000 to
// 4599 come 50 to a kind, and from 5000 on each id is its own kind: 4599 gives 6 + 599 / 50 = 17,
// and 10143 gives 18 + 5143 = 5161. Negative ids give -1.
TEST(TileKinds, KindIndexOfIds) {
  struct Case {
    int32_t Id, Kind;
  } Cases[] = {{-5, -1},    {-1, -1},   {0, 0},     {999, 0},   {1000, 1},  {2999, 2},  {3000, 3},
               {3049, 3},   {3050, 4},  {3149, 5},  {4000, 6},  {4049, 6},  {4050, 7},  {4599, 17},
               {5000, 18},  {5143, 161}, {10000, 5018}, {10143, 5161}};
  for (const Case& C : Cases) EXPECT_EQ(TileKindIndex(C.Id), C.Kind) << C.Id;
}

// The base is the lowest id of a kind, so kind 17 gives 4000 + 11 * 50 = 4550.
TEST(TileKinds, KindBaseOfKinds) {
  struct Case {
    int32_t Kind, Base;
  } Cases[] = {{0, 0},     {1, 1000}, {2, 2000}, {3, 3000},  {5, 3100},
               {6, 4000},  {7, 4050}, {17, 4550}, {18, 5000}, {161, 5143}};
  for (const Case& C : Cases) EXPECT_EQ(TileKindBase(C.Kind), C.Base) << C.Kind;
}

// A 20 x 15 layer whose cell (x, y) holds 100 * y + x.
TVekMapLayer NumberedLayer(bool LoopH, bool LoopV) {
  // A new layer is already 20 x 15. The loops rely on that, because SetTile ignores cells outside.
  TVekMapLayer L(0, nullptr);
  for (int32_t Y = 0; Y < 15; ++Y)
    for (int32_t X = 0; X < 20; ++X) L.SetTile(X, Y, 100 * Y + X);
  L.LoopHorizontal = LoopH;
  L.LoopVertical = LoopV;
  return L;
}

TEST(MapLayer, GetTileWrapsByTheLoopFlags) {
  // Wrapping must bring negative coordinates back into range too: -21 becomes column 19 and -16
  // row 14, hence 1419. INT_MAX leaves 7 by 20; INT_MIN becomes column 12 and row 7, hence 712.
  struct Case {
    bool LoopH, LoopV;
    int32_t X, Y, Expect;
  } Cases[] = {
      {false, false, 0, 0, 0},         {false, false, 19, 14, 1419}, {false, false, -1, 0, -1},
      {false, false, 20, 0, -1},       {false, false, 0, 15, -1},    {true, false, -1, 0, 19},
      {true, false, 0, -1, -1},        {true, false, 45, 3, 305},    {false, true, 3, -1, 1403},
      {true, true, 45, 31, 105},       {true, true, -21, -16, 1419}, {true, true, INT_MAX, 0, 7},
      {true, true, INT_MIN, INT_MIN, 712}, {false, false, INT_MIN, INT_MAX, -1},
  };
  for (const Case& C : Cases) {
    TVekMapLayer L = NumberedLayer(C.LoopH, C.LoopV);
    EXPECT_EQ(L.GetTile(C.X, C.Y), C.Expect) << C.LoopH << C.LoopV << " " << C.X << "," << C.Y;
  }
}

TEST(MapLayer, EmptyLayerAnswersOutsideAtOnce) {
  for (auto [W, H] : {std::pair{0, 15}, std::pair{20, 0}, std::pair{0, 0}}) {
    TVekMapLayer L(0, nullptr);
    L.Resize(W, H);
    // With both flags on, a lookup would wrap by a size of zero, so the empty check has to come
    // first.
    L.LoopHorizontal = L.LoopVertical = true;
    EXPECT_EQ(L.GetTile(0, 0), -1);
    EXPECT_EQ(L.GetTile(INT_MAX, INT_MIN), -1);
    L.SetTile(0, 0, 5); // ignored
    L.PaintAutotile(0, 0);
    L.ResolveAutotileWrapped(INT_MIN, INT_MAX, 4000, 255, true);
    EXPECT_TRUE(L.Tiles().empty());
  }
}

TEST(MapLayer, SetTileOutsideChangesNothing) {
  // Both loops are on to show that writes do not wrap: otherwise (20, 0) would overwrite cell (0,
  // 0).
  TVekMapLayer L = NumberedLayer(true, true);
  const auto Before = L.Tiles();
  L.SetTile(20, 0, 7);
  L.SetTile(-1, 0, 7);
  L.SetTile(0, 15, 7);
  EXPECT_EQ(L.Tiles(), Before);
}

TEST(MapLayer, ResizeKeepsCellsInsideBothSizes) {
  TVekMapLayer L = NumberedLayer(false, false);
  L.DefaultTile = 9999;
  // The width changes as well, so cells must be copied by row and column. A straight copy would
  // put old cell (10, 0) at (0, 1), where 100 belongs.
  L.Resize(10, 20);
  ASSERT_EQ(L.Width(), 10);
  ASSERT_EQ(L.Height(), 20);
  for (int32_t Y = 0; Y < 20; ++Y)
    for (int32_t X = 0; X < 10; ++X) EXPECT_EQ(L.GetTile(X, Y), Y < 15 ? 100 * Y + X : 9999) << X << "," << Y;
}

TEST(MapLayer, ClearAndFillUseTheDefaultTile) {
  TVekMapLayer Upper(10000, nullptr);
  Upper.Resize(3, 2);
  Upper.SetTile(1, 1, 10005);
  // Clear also restores the 20 x 15 size.
  Upper.Clear();
  EXPECT_EQ(Upper.Width(), 20);
  EXPECT_EQ(Upper.Height(), 15);
  for (TTileId T : Upper.Tiles()) EXPECT_EQ(T, 10000);
}

TEST(MapLayer, SizesBeyondTheCapAreReadErrorsBeforeAllocation) {
  // 65536 x 65536 is 2^32 cells, which becomes 0 in 32 bits, so a product that narrow would pass
  // the check.
  struct Case {
    int32_t W, H;
  } Bad[] = {{-1, 15}, {20, -1}, {INT_MAX, INT_MAX}, {65536, 65536}, {MaxLayerSide + 1, 1}, {4096, 4096}};
  for (const Case& C : Bad) {
    TVekMapLayer L(0, nullptr);
    EXPECT_THROW(L.Resize(C.W, C.H), EReadError) << C.W << "x" << C.H;
    EXPECT_EQ(L.Width(), 20); // unchanged
  }
  TVekMapLayer L(0, nullptr);
  L.Resize(2048, 2048); // at the cap
  EXPECT_EQ(L.Tiles().size(), size_t{2048} * 2048);
}

} // namespace
} // namespace fbw
