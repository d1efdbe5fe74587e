// The tile-set table of the database: the picture a map's tiles are drawn
// from, the terrain and passability byte of every kind of lower tile, and
// the passability byte of every upper tile.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "data/Catalog.h"

namespace fbw {

// Lower tile kinds (3 water, 3 animated, 12 terrain autotiles, 144 plain) and upper tiles.
inline constexpr int32_t LowerTileKinds = 162;
inline constexpr int32_t UpperTileCount = 144;

class TVekChipSetItem : public TCatalogItem {
public:
  explicit TVekChipSetItem(int32_t AId) : TCatalogItem(AId) { Clear(); }
  static constexpr bool ClearsToNew = true;
  void GetField(int32_t FieldId, TCatalogVarData &V, bool ForLoad) override;
  void Clear() override;

  // The index of a tile id into the per-tile arrays: 0 to 161 for lower
  // tiles, 0 to 143 (clamped) for upper tiles from 10000 on.
  static int32_t TileIndex(int32_t TileId);
  // By tile id; 0 when the index lies outside the array.
  int32_t GetTerrain(int32_t TileId) const { return TerrainAt(TileIndex(TileId)); }
  int32_t GetLowerPassability(int32_t TileId) const { return LowerPassabilityAt(TileIndex(TileId)); }
  int32_t GetUpperPassability(int32_t TileId) const { return UpperPassabilityAt(TileIndex(TileId)); }
  // By index; 0 outside the array.
  int32_t TerrainAt(int32_t Index) const;
  int32_t LowerPassabilityAt(int32_t Index) const;
  int32_t UpperPassabilityAt(int32_t Index) const;

  std::string FileName;
  std::array<uint16_t, LowerTileKinds> Terrains;
  std::array<uint8_t, LowerTileKinds> LowerPassability;
  std::array<uint8_t, UpperTileCount> UpperPassability;
  int32_t AnimationType;
  int32_t AnimationSpeed;
};

class TVekChipSet : public TCatalogOf<TVekChipSetItem> {
public:
  TVekChipSet();
};

} // namespace fbw
