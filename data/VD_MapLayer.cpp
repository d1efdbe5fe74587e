// Tile-id classes and the cell storage of a map layer.
#include "data/VD_MapLayer.h"

#include <algorithm>

#include "media/Exceptions.h"
#include "resources/StringTable.h"

namespace fbw {

int32_t TileKindIndex(int32_t Id) {
  if (Id < 0) return -1;
  if (Id < 3000) return Id / 1000;
  if (Id < 4000) return (Id - 3000) / 50 + 3;
  if (Id < 5000) return (Id - 4000) / 50 + 6;
  return Id - 4982;
}

int32_t TileKindBase(int32_t Kind) {
  if (Kind < 3) return Kind * 1000;
  if (Kind < 6) return Kind * 50 + 2850;
  if (Kind <= 17) return Kind * 50 + 3700;
  return Kind + 4982;
}

TVekMapLayer::TVekMapLayer(TTileId ADefaultTile, TVekMap* AMap) : DefaultTile(ADefaultTile), Map(AMap) {
  Clear();
}

void TVekMapLayer::Clear() {
  Resize(20, 15);
  Fill();
}

void TVekMapLayer::Fill() { std::fill(FTiles.begin(), FTiles.end(), DefaultTile); }

void TVekMapLayer::Resize(int32_t NewWidth, int32_t NewHeight) {
  // The size comes from data files: it is checked in 64 bits before any
  // cell is allocated, so a hostile size is a read error, not a huge block.
  if (NewWidth < 0 || NewHeight < 0 || NewWidth > MaxLayerSide || NewHeight > MaxLayerSide ||
      int64_t{NewWidth} * int64_t{NewHeight} > MaxLayerCells)
    throw EReadError(SMapSizeOutOfRange);
  if (NewWidth == FWidth && NewHeight == FHeight) return;
  std::vector<TTileId> Cells(static_cast<size_t>(NewWidth) * static_cast<size_t>(NewHeight), DefaultTile);
  const int32_t KeepW = std::min(FWidth, NewWidth), KeepH = std::min(FHeight, NewHeight);
  for (int32_t Y = 0; Y < KeepH; ++Y)
    std::copy_n(FTiles.begin() + static_cast<ptrdiff_t>(Y) * FWidth, KeepW,
                Cells.begin() + static_cast<ptrdiff_t>(Y) * NewWidth);
  FTiles = std::move(Cells);
  FWidth = NewWidth;
  FHeight = NewHeight;
}

// Wraps one coordinate into 0 .. Size - 1 in one step; the result is the
// one repeated adding or subtracting would reach, without looping on huge
// coordinates or on a size of 0 (which stays outside).
static int32_t WrapInto(int32_t V, int32_t Size, bool Loop) {
  if (!Loop || Size <= 0 || (V >= 0 && V < Size)) return V;
  const int32_t R = V % Size;
  return R < 0 ? R + Size : R;
}

int32_t TVekMapLayer::GetTile(int32_t X, int32_t Y) const {
  X = WrapInto(X, FWidth, LoopHorizontal);
  Y = WrapInto(Y, FHeight, LoopVertical);
  if (X < 0 || X >= FWidth || Y < 0 || Y >= FHeight) return -1;
  return FTiles[static_cast<size_t>(Y) * static_cast<size_t>(FWidth) + static_cast<size_t>(X)];
}

void TVekMapLayer::SetTile(int32_t X, int32_t Y, int32_t Id) {
  if (X < 0 || X >= FWidth || Y < 0 || Y >= FHeight) return;
  FTiles[static_cast<size_t>(Y) * static_cast<size_t>(FWidth) + static_cast<size_t>(X)] =
      static_cast<TTileId>(Id);
}

} // namespace fbw
