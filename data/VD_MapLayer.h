// TVekMapLayer: one layer of 16-bit tile ids of a map (the lower layer with
// ground, water and terrain, the upper layer with objects drawn over it),
// with the tile-id classes every reader of a layer shares. The autotile
// operations live in Autotile.cpp and the dungeon generator in
// DungeonGen.cpp; both are members because they paint the layer in place.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

namespace fbw {

// A tile id as a layer cell holds it.
using TTileId = uint16_t;

// The largest layer a map may have; a stored size beyond it is refused
// before anything is allocated.
inline constexpr int64_t MaxLayerCells = int64_t{1} << 22;
inline constexpr int32_t MaxLayerSide = 1 << 16;

// Kind index of a tile id: 0-2 water, 3-5 animated, 6-17 terrain
// autotiles, 18-161 plain lower tiles; -1 below 0.
int32_t TileKindIndex(int32_t Id);
// The first id of a kind.
int32_t TileKindBase(int32_t Kind);

// What the autotile rules need to know of the tile-set picture: which
// terrain autotile kind looks the same as a kind (-1 for none).
class TAutotileLookup {
public:
  virtual ~TAutotileLookup() = default;
  virtual int32_t EquivalentAutotile(int32_t Kind) const = 0;
};

class TVekMap;
class TVekEvent;
class TVekMapTree;

// The settings of a map that steer the dungeon generator.
struct TDungeonSettings {
  int32_t MapId = 0;
  int32_t PassageWidth = 0;
  int32_t RoomWidth = 4;
  int32_t RoomHeight = 2;
  bool SealEdges = true;
  bool TallWalls = true;
  bool FloorB = true;
  bool FloorC = true;
  bool ObjectB = true;
  bool ObjectC = true;
};

// A place on the map the generator keeps open: an event, or a start.
struct TDungeonPoint {
  int32_t X = 0;
  int32_t Y = 0;
};

// A vehicle's start position as the map tree gives it (map id 0: none).
struct TDungeonStart {
  int32_t MapId = 0;
  int32_t X = 0;
  int32_t Y = 0;
};

// The eighteen generator tiles by role (ceiling, walls, floors, objects).
using TGeneratorTiles = std::array<uint16_t, 18>;

class TVekMapLayer {
public:
  TVekMapLayer(TTileId ADefaultTile, TVekMap* AMap);

  int32_t Width() const { return FWidth; }
  int32_t Height() const { return FHeight; }
  bool LoopHorizontal = false;
  bool LoopVertical = false;
  // The id new cells get: 0 in the lower layer, 10000 in the upper one.
  TTileId DefaultTile;
  // The id autotile painting writes.
  int32_t PenTile = 0;
  // The owning map (may be null for a free-standing layer).
  TVekMap* Map;
  // Where equivalent autotile kinds are looked up; null means none are.
  const TAutotileLookup* Autotiles = nullptr;

  // 20 x 15 cells of DefaultTile.
  void Clear();
  void Fill();
  // Cells inside both sizes keep their tile; new ones get DefaultTile.
  // A negative size or one beyond the layer cap is an EReadError.
  void Resize(int32_t NewWidth, int32_t NewHeight);
  // -1 outside the layer after wrapping by the loop flags.
  int32_t GetTile(int32_t X, int32_t Y) const;
  // Ignores points outside the layer (no wrapping).
  void SetTile(int32_t X, int32_t Y, int32_t Id);
  // The cells, row by row from the top.
  const std::vector<TTileId>& Tiles() const { return FTiles; }
  std::vector<TTileId>& Tiles() { return FTiles; }

  // Autotile rules (Autotile.cpp).
  void ResolveAutotile(int32_t X, int32_t Y, int32_t Tile, int32_t Mask, bool Resolve);
  void ResolveAutotileWrapped(int32_t X, int32_t Y, int32_t Tile, int32_t Mask, bool Resolve);
  void PaintAutotile(int32_t X, int32_t Y);

  // Dungeon generator (DungeonGen.cpp): rewrites the layer from the
  // generator tiles, drawing from the program's one random generator.
  void GenerateDungeon(bool Upper, int32_t Mode, int32_t StartX, int32_t StartY,
                       const std::vector<TDungeonPoint>& EventPoints,
                       const std::array<TDungeonStart, 3>& Vehicles, const TDungeonSettings& Settings,
                       TGeneratorTiles Tiles);
  // The same for a map's layer: the settings and the map id from the owning
  // map, the points from its events and the vehicles' starts from the tree.
  void GenerateDungeon(bool Upper, int32_t Mode, int32_t StartX, int32_t StartY, const TVekEvent& Events,
                       const TVekMapTree& MapTree, const TGeneratorTiles& Tiles);

private:
  int32_t FWidth = 0, FHeight = 0;
  std::vector<TTileId> FTiles;
};

} // namespace fbw
