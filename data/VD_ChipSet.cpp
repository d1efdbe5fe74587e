// Tile-set records: field binder, initial values, tile indexes and the
// writer that leaves out blocks still in their initial state.
#include "data/VD_ChipSet.h"

#include <algorithm>

#include "resources/StringTable.h"

namespace fbw {

void TVekChipSetItem::GetField(int32_t FieldId, TCatalogVarData &V, bool ForLoad) {
  // A block still in its initial state is not written; reading always takes it.
  auto Differs = [](const auto &Block, size_t From, auto Initial) {
    return std::any_of(Block.begin() + static_cast<std::ptrdiff_t>(From), Block.end(),
                       [&](auto E) { return E != Initial; });
  };
  switch (FieldId) {
  case 1:
    V.BindString("Name", &Name, true);
    break;
  case 2:
    V.BindString("FileName", &FileName, true);
    break;
  case 3:
    if (ForLoad || Differs(Terrains, 0, uint16_t{1}))
      V.BindBlock("Terrains", &Terrains);
    break;
  case 4:
    if (ForLoad || Differs(LowerPassability, 0, uint8_t{15}))
      V.BindBlock("LowerPassability", &LowerPassability);
    break;
  case 5:
    // Deliberately kept: entry 0 (the empty upper tile) is not looked at, so
    // a change to it alone is not written and reads back as 31, as stored
    // tile sets expect.
    if (ForLoad || Differs(UpperPassability, 1, uint8_t{15}))
      V.BindBlock("UpperPassability", &UpperPassability);
    break;
  case 11:
    V.BindInteger("AnimationType", &AnimationType, 0);
    break;
  case 12:
    V.BindInteger("AnimationSpeed", &AnimationSpeed, 0);
    break;
  }
}

void TVekChipSetItem::Clear() {
  Name.clear();
  FileName.clear();
  Terrains.fill(1);
  LowerPassability.fill(15);
  UpperPassability.fill(15);
  UpperPassability[0] = 31;
  AnimationType = 0;
  AnimationSpeed = 0;
}

int32_t TVekChipSetItem::TileIndex(int32_t TileId) {
  if (TileId < 3000)
    return TileId / 1000;
  if (TileId < 4000)
    return (TileId - 3000) / 50 + 3;
  if (TileId < 5000)
    return (TileId - 4000) / 50 + 6;
  if (TileId > 9999)
    return std::clamp(TileId - 10000, 0, UpperTileCount - 1);
  return TileId - 4982;
}

int32_t TVekChipSetItem::TerrainAt(int32_t Index) const {
  if (Index < 0 || Index >= LowerTileKinds)
    return 0;
  return Terrains[static_cast<size_t>(Index)];
}

int32_t TVekChipSetItem::LowerPassabilityAt(int32_t Index) const {
  if (Index < 0 || Index >= LowerTileKinds)
    return 0;
  return LowerPassability[static_cast<size_t>(Index)];
}

int32_t TVekChipSetItem::UpperPassabilityAt(int32_t Index) const {
  if (Index < 0 || Index >= UpperTileCount)
    return 0;
  return UpperPassability[static_cast<size_t>(Index)];
}

TVekChipSet::TVekChipSet() : TCatalogOf(SMissingChipSet) {}

} // namespace fbw
