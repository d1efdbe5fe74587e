// Autotile rules as operations of a map layer: resolving one cell against
// its neighbours and painting a cell with its neighbours repaired.
#include "data/Autotile.h"

#include <cstddef>
#include <cstdint>

#include "data/VD_MapLayer.h"

namespace fbw {

const std::array<uint8_t, 47> AutotileVariantMasks = {
    0,  1,  2,  3,  4,   5,   6,   7,   8,   9,   10,  11,  12,  13,  14,  15,  25,  27,  29,  31, 35, 39, 43, 47,
    70, 78, 71, 79, 140, 141, 142, 143, 95, 175, 59, 63, 103, 111, 206, 207, 157, 159, 127, 191, 223, 239, 255};

// An edge that differs makes the two corners beside it differ as well;
// the canonical masks are exactly the masks closed under that rule.
static constexpr uint8_t CanonicalMask(uint8_t M) {
  if (M & NeighbourLeft) M |= NeighbourUpLeft | NeighbourDownLeft;
  if (M & NeighbourUp) M |= NeighbourUpLeft | NeighbourUpRight;
  if (M & NeighbourRight) M |= NeighbourUpRight | NeighbourDownRight;
  if (M & NeighbourDown) M |= NeighbourDownLeft | NeighbourDownRight;
  return M;
}

static std::array<uint8_t, 256> BuildMaskVariants() {
  std::array<uint8_t, 256> Table{};
  for (int M = 0; M < 256; ++M) {
    const uint8_t C = CanonicalMask(static_cast<uint8_t>(M));
    for (uint8_t V = 0; V < AutotileVariantMasks.size(); ++V)
      if (AutotileVariantMasks[V] == C) Table[M] = V;
  }
  return Table;
}

const std::array<uint8_t, 256> AutotileMaskVariants = BuildMaskVariants();

uint8_t AutotileVariantMask(int32_t Variant) {
  return Variant >= 0 && Variant < 47 ? AutotileVariantMasks[static_cast<size_t>(Variant)] : 0;
}

namespace {

struct TNeighbour {
  int8_t DX, DY;
  uint8_t Bit;
};

// The eight neighbours in mask-bit order.
constexpr TNeighbour Neighbours[8] = {{-1, -1, NeighbourUpLeft}, {1, -1, NeighbourUpRight},
                                      {1, 1, NeighbourDownRight}, {-1, 1, NeighbourDownLeft},
                                      {-1, 0, NeighbourLeft},     {0, -1, NeighbourUp},
                                      {1, 0, NeighbourRight},     {0, 1, NeighbourDown}};

} // namespace

void TVekMapLayer::ResolveAutotile(int32_t X, int32_t Y, int32_t Tile, int32_t Mask, bool Resolve) {
  if (X < 0 || X >= Width() || Y < 0 || Y >= Height() || !Resolve) return;
  const int32_t K = TileKindIndex(Tile);
  const uint8_t Base = Tile >= 0 && Tile < 5000 ? AutotileVariantMask(Tile % 50) : 0;

  int32_t Kinds[8];
  uint8_t Computed = 0;
  for (int I = 0; I < 8; ++I) {
    const int32_t N = TileKindIndex(GetTile(X + Neighbours[I].DX, Y + Neighbours[I].DY));
    Kinds[I] = N;
    // Water and animated kinds never border each other.
    const bool Same = N == -1 || N == K || (Autotiles && Autotiles->EquivalentAutotile(N) == K) ||
                      (K < 6 && N < 6);
    if (!Same) Computed |= Neighbours[I].Bit;
  }
  const uint8_t M = static_cast<uint8_t>((Computed & Mask) | (Base & ~Mask));

  int32_t Id = TileKindBase(K);
  if (Id < 5000) Id += AutotileMaskVariants[M];

  if (K >= 0 && K < 3) {
    // Kinds by neighbour position: 0 up-left, 1 up-right, 2 down-right,
    // 3 down-left, 4 left, 5 up, 6 right, 7 down.
    bool Deep[8];
    if (K < 2) {
      for (int I = 0; I < 4; ++I) Deep[I] = (M & Neighbours[I].Bit) == 0;
      for (int I = 4; I < 8; ++I) Deep[I] = Kinds[I] == 2;
    } else {
      for (int I = 0; I < 8; ++I) Deep[I] = Kinds[I] < 2;
    }
    int32_t S = 0;
    if (Deep[0] && Deep[5] && Deep[4]) S += DeepUpLeft;
    if (Deep[1] && Deep[5] && Deep[6]) S += DeepUpRight;
    if (Deep[3] && Deep[7] && Deep[4]) S += DeepDownLeft;
    if (Deep[2] && Deep[7] && Deep[6]) S += DeepDownRight;
    Id += S * 50;
  }
  if (Id != GetTile(X, Y)) SetTile(X, Y, Id);
}

void TVekMapLayer::ResolveAutotileWrapped(int32_t X, int32_t Y, int32_t Tile, int32_t Mask, bool Resolve) {
  // Wrapped in one step rather than by repeated adding, so a huge
  // coordinate or a layer of size 0 returns at once.
  if (LoopHorizontal && Width() > 0) {
    X %= Width();
    if (X < 0) X += Width();
  }
  if (LoopVertical && Height() > 0) {
    Y %= Height();
    if (Y < 0) Y += Height();
  }
  ResolveAutotile(X, Y, Tile, Mask, Resolve);
}

void TVekMapLayer::PaintAutotile(int32_t X, int32_t Y) {
  ResolveAutotileWrapped(X, Y, PenTile, 255, true);
  // Each neighbour recomputes only the bits that face the painted cell.
  struct TRepair {
    int8_t DX, DY;
    uint8_t Mask;
  };
  static constexpr TRepair Repairs[8] = {{-1, -1, 4}, {0, -1, 140}, {1, -1, 8}, {-1, 0, 70},
                                         {1, 0, 25},  {-1, 1, 2},   {0, 1, 35}, {1, 1, 1}};
  for (const TRepair& R : Repairs) {
    const int64_t NX = int64_t{X} + R.DX, NY = int64_t{Y} + R.DY;
    if (NX < INT32_MIN || NX > INT32_MAX || NY < INT32_MIN || NY > INT32_MAX) continue;
    const int32_t T = GetTile(static_cast<int32_t>(NX), static_cast<int32_t>(NY));
    if (T != -1) ResolveAutotileWrapped(static_cast<int32_t>(NX), static_cast<int32_t>(NY), T, R.Mask, true);
  }
}

} // namespace fbw
