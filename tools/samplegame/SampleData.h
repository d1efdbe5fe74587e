// The sample game's data: the database (a party of heroes, the system
// record naming every system picture, music and sound, the terms, the tile
// set), the map tree with the party's start, and the maps' tile layers,
// painted with the game's own autotile rules.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/VD_MapLayer.h"

namespace fbw {
class TVekDataBase;
class TVekMapTree;
} // namespace fbw

namespace fbw::sample {

// The asset names the sample game's data refers to.
inline constexpr const char *TitlePictureName = "Title";
inline constexpr const char *GameOverPictureName = "GameOver";
inline constexpr const char *SystemName = "System";
inline constexpr const char *System2Name = "System2";
inline constexpr const char *ChipSetName = "World";
inline constexpr const char *HeroSheetName = "Heroes";
inline constexpr const char *VehicleSheetName = "Vehicles";
inline constexpr const char *FaceSetName = "Faces";
inline constexpr const char *MapMusicName = "Field";

void FillSampleDataBase(TVekDataBase &D, const std::string &Title);

// One map: its size and its two layers.
struct TSampleMap {
  int32_t Id = 1;
  std::string Name;
  int32_t Width = 0, Height = 0;
  std::unique_ptr<TVekMapLayer> Lower, Upper;
  // The parallax background (none when empty) and its horizontal drift.
  std::string Panorama;
  int32_t PanoramaSpeed = 0;
};
std::vector<TSampleMap> MakeSampleMaps();

// Painting helpers: tile ids of the plain lower and upper tiles, an
// autotile kind over a rectangle, a plain tile over a rectangle, and a
// house of width W (roof, wall, windows and a door) with its roof at X, Y.
int32_t Lower(int32_t T);
int32_t Upper(int32_t U);
void Paint(TVekMapLayer &L, int32_t X, int32_t Y, int32_t W, int32_t H, int32_t Kind);
void Plain(TVekMapLayer &L, int32_t X, int32_t Y, int32_t W, int32_t H, int32_t Id);
void House(TSampleMap &M, int32_t X, int32_t Y, int32_t W);
// A map of W x H cells of one lower tile and no upper tiles.
TSampleMap MakeBlankMap(int32_t Id, const std::string &Name, int32_t W, int32_t H, int32_t LowerTile);

// The party starts on map 1 at this cell.
inline constexpr int32_t StartMapId = 1, StartX = 9, StartY = 11;
void FillSampleMapTree(TVekMapTree &Tree, const std::string &Title, const std::vector<TSampleMap> &Maps);

} // namespace fbw::sample
