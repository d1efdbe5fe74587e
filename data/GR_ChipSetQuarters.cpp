// The quarter rule of the tile-set picture: which 8 x 8 quarters of the
// sheet make each autotile variant, and the full source of any tile id at
// an animation counter. Pure geometry over the per-kind facts, kept apart
// from the pixel work of GR_ChipSet.cpp.
#include "data/Autotile.h"
#include "data/GR_ChipSet.h"
#include "media/Exceptions.h"

namespace fbw {

namespace {

// Quarter order: up-left, up-right, down-left, down-right. For each, the
// side edge, the top or bottom edge and the corner between them.
constexpr uint8_t SideEdge[4] = {NeighbourLeft, NeighbourRight, NeighbourLeft, NeighbourRight};
constexpr uint8_t EndEdge[4] = {NeighbourUp, NeighbourUp, NeighbourDown, NeighbourDown};
constexpr uint8_t Corner[4] = {NeighbourUpLeft, NeighbourUpRight, NeighbourDownLeft, NeighbourDownRight};

// Variants 47 and 48 draw as plain; 49 is the sample cell (handled by the
// callers).
uint8_t DrawnMask(int32_t Variant) { return Variant >= 47 ? 0 : AutotileVariantMask(Variant); }

} // namespace

TQuarters TerrainQuarters(int32_t Variant) {
  TQuarters Q;
  if (Variant == 49) {
    Q.Col = {0, 1, 0, 1};
    Q.Row = {0, 0, 1, 1};
    return Q;
  }
  const uint8_t M = DrawnMask(Variant);
  const bool L = M & NeighbourLeft, U = M & NeighbourUp, R = M & NeighbourRight, D = M & NeighbourDown;
  const int8_t LeftCol = L ? 0 : (R ? 4 : 2), RightCol = R ? 5 : (L ? 1 : 3);
  const int8_t TopRow = U ? 2 : (D ? 6 : 4), BottomRow = D ? 7 : (U ? 3 : 5);
  for (int I = 0; I < 4; ++I) {
    const bool H = M & SideEdge[I], V = M & EndEdge[I], G = M & Corner[I];
    if (!H && !V && G) {
      Q.Col[I] = static_cast<int8_t>(4 + (I & 1));
      Q.Row[I] = static_cast<int8_t>(I >> 1);
    } else {
      Q.Col[I] = (I & 1) ? RightCol : LeftCol;
      Q.Row[I] = (I >> 1) ? BottomRow : TopRow;
    }
  }
  return Q;
}

TQuarters WaterQuarters(int32_t Kind, int32_t Variant) {
  TQuarters Q;
  if (Variant == 49) {
    const int8_t Col = Kind == 1 ? 6 : 0, Row = Kind == 2 ? 12 : 0;
    Q.Col = {Col, static_cast<int8_t>(Col + 1), Col, static_cast<int8_t>(Col + 1)};
    Q.Row = {Row, Row, static_cast<int8_t>(Row + 1), static_cast<int8_t>(Row + 1)};
    return Q;
  }
  const uint8_t M = DrawnMask(Variant);
  for (int I = 0; I < 4; ++I) {
    const int8_t Cx = static_cast<int8_t>(I & 1), Cy = static_cast<int8_t>(I >> 1);
    const bool H = M & SideEdge[I], V = M & EndEdge[I], G = M & Corner[I];
    int8_t Row;
    bool Plain = false;
    if (H && V)
      Row = 0;
    else if (H)
      Row = 2;
    else if (V)
      Row = 4;
    else if (G)
      Row = 6;
    else {
      Row = Kind == 2 ? 14 : 8;
      Plain = true;
    }
    Q.Row[I] = static_cast<int8_t>(Row + Cy);
    Q.Col[I] = static_cast<int8_t>(Cx + (Kind == 1 && !Plain ? 6 : 0));
  }
  return Q;
}

namespace {

// Four quarters in 8-pixel units made into a source: one cell when they
// form an aligned 2 x 2 square.
TTileSource FromQuarters(const TQuarters& Q, int32_t BaseCol, int32_t BaseRow) {
  TTileSource S;
  S.Visible = true;
  S.Quartered = true;
  for (int I = 0; I < 4; ++I) {
    S.X[I] = static_cast<int16_t>((BaseCol + Q.Col[I]) * 8);
    S.Y[I] = static_cast<int16_t>((BaseRow + Q.Row[I]) * 8);
  }
  S.OneCell = Q.Col[1] == Q.Col[0] + 1 && Q.Row[1] == Q.Row[0] && Q.Col[2] == Q.Col[0] &&
              Q.Row[2] == Q.Row[0] + 1 && Q.Col[3] == Q.Col[0] + 1 && Q.Row[3] == Q.Row[0] + 1;
  return S;
}

TTileSource Cell(int32_t PixelX, int32_t PixelY) {
  TTileSource S;
  S.Visible = true;
  S.OneCell = true;
  S.X[0] = static_cast<int16_t>(PixelX);
  S.Y[0] = static_cast<int16_t>(PixelY);
  return S;
}

// Non-negative remainder, so a counter from anywhere picks a valid frame.
int32_t Mod(int32_t A, int32_t B) {
  const int32_t R = A % B;
  return R < 0 ? R + B : R;
}

} // namespace

// Top-left corners of the twelve terrain autotile blocks, in pixels.
static constexpr int16_t TerrainBlocks[12][2] = {{0, 128},  {48, 128},  {0, 192},  {48, 192},
                                                 {96, 0},   {144, 0},   {96, 64},  {144, 64},
                                                 {96, 128}, {144, 128}, {96, 192}, {144, 192}};

void TVekChipSetGraphic::AssignPositions() {
  auto Place = [](TChipSetKind& K, int32_t X, int32_t Y) {
    K.Col = static_cast<uint8_t>(X / 8);
    K.Row = static_cast<uint8_t>(Y / 8);
  };
  for (int32_t K = 0; K < 3; ++K) Place(Kinds[static_cast<size_t>(K)], 0, 0);
  for (int32_t K = 3; K < 6; ++K) Place(Kinds[static_cast<size_t>(K)], 48 + 16 * (K - 3), 64);
  for (int32_t K = 6; K < 18; ++K)
    Place(Kinds[static_cast<size_t>(K)], TerrainBlocks[K - 6][0], TerrainBlocks[K - 6][1]);
  for (int32_t T = 0; T < 144; ++T)
    Place(Kinds[static_cast<size_t>(T + 18)], 192 + (T / 96) * 96 + (T % 6) * 16, ((T % 96) / 6) * 16);
  for (int32_t U = 0; U < 144; ++U)
    Place(Upper[static_cast<size_t>(U)], 288 + ((U + 48) / 96) * 96 + (U % 6) * 16, (((U + 48) % 96) / 6) * 16);
}

TTileSource TVekChipSetGraphic::TileSource(int32_t TileId, int32_t Counter) const {
  if (TileId < 0) AssertFailure("GR_ChipSet", 488);
  if (!FHasChipSet) AssertFailure("GR_ChipSet", 489);
  if (TileId < 3000) {
    const int32_t K = TileId / 1000, V = TileId % 50, Set = (TileId % 1000) / 50;
    TQuarters Q = WaterQuarters(K, V);
    // Deep corners come from the deep-corner cell: at y 80 for water A and
    // B, at y 96 for deep water.
    const int8_t DeepRow = K == 2 ? 12 : 10;
    constexpr int32_t SetBits[4] = {DeepUpLeft, DeepUpRight, DeepDownLeft, DeepDownRight};
    for (int I = 0; I < 4; ++I)
      if (Set & SetBits[I]) {
        Q.Col[I] = static_cast<int8_t>(I & 1);
        Q.Row[I] = static_cast<int8_t>(DeepRow + (I >> 1));
      }
    const int32_t N = Counter / (FChipSet.AnimationSpeed != 0 ? 12 : 24);
    static constexpr int8_t PingPong[4] = {0, 1, 2, 1};
    const int32_t Frame = FChipSet.AnimationType == 0 ? PingPong[Mod(N, 4)] : Mod(N, 3);
    for (int I = 0; I < 4; ++I) Q.Col[I] = static_cast<int8_t>(Q.Col[I] + 2 * Frame);
    TTileSource S = FromQuarters(Q, 0, 0);
    S.Solid = Kinds[static_cast<size_t>(K)].Opaque;
    return S;
  }
  if (TileId < 4000) {
    const int32_t K = (TileId - 3000) / 50 + 3;
    const TChipSetKind& Kind = Kinds[static_cast<size_t>(K)];
    TTileSource S = Cell(Kind.Col * 8, Kind.Row * 8 + 16 * Mod(Counter / 6, 4));
    // Only the animated kinds' strips are known whole; ids beyond them are keyed.
    S.Solid = K < 6 && Kind.Opaque;
    return S;
  }
  if (TileId < 5000) {
    const int32_t K = (TileId - 4000) / 50 + 6;
    const TChipSetKind& Kind = Kinds[static_cast<size_t>(K)];
    TTileSource S = FromQuarters(TerrainQuarters(TileId % 50), Kind.Col, Kind.Row);
    S.Solid = K < 18 && Kind.Opaque;
    return S;
  }
  if (TileId < 10000) {
    const int32_t K = TileId - 4982;
    // An id of no kind ends the game with the assertion message instead
    // of reading past the tables.
    if (K >= ChipSetKinds) AssertFailure("GR_ChipSet", 583);
    const TChipSetKind& Kind = Kinds[static_cast<size_t>(K)];
    if (Kind.Empty && FTransparent) return TTileSource{};
    TTileSource S = Cell(Kind.Col * 8, Kind.Row * 8);
    S.Solid = Kind.Opaque;
    return S;
  }
  if (TileId < 20000) {
    const int32_t U = TileId - 10000 > ChipSetUpperTiles - 1 ? ChipSetUpperTiles - 1 : TileId - 10000;
    const TChipSetKind& Tile = Upper[static_cast<size_t>(U)];
    if (Tile.Empty && FTransparent) return TTileSource{};
    return Cell(Tile.Col * 8, Tile.Row * 8);
  }
  return TTileSource{};
}

} // namespace fbw
