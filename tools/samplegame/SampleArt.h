// The sample game's pictures, drawn by our own code: the system graphic and
// its second sheet, the tile set (water, animated and terrain autotiles,
// plain lower and upper tiles), the character sheets of the heroes and the
// vehicles, the faces, and the title and game-over pictures.
#pragma once
#include <cstdint>
#include <string>

#include "tools/samplegame/SamplePainter.h"

namespace fbw::sample {

// Plain lower tiles of the sample tile set (tile id 5000 + the value).
enum TSampleLowerTile : int32_t {
  ltGrass = 0,
  ltFlowers,
  ltPath,
  ltWoodFloor,
  ltStoneFloor,
  ltBrickWall,
  ltBush,
  ltRock,
  ltHouseWall,
  ltDoor,
  ltWindowWall,
  ltCliff,
  ltBridge,
  ltTallGrass,
  ltSand,
  ltSnow,
  ltPlainCount
};
// Upper tiles of the sample tile set (tile id 10000 + the value); 0 is empty.
enum TSampleUpperTile : int32_t {
  utNone = 0,
  utTreeTop,
  utRoofLeft,
  utRoof,
  utRoofRight,
  utSign,
  utChest,
  utBarrel,
  utFence,
  utLamp,
  utUpperCount
};
// The last plain lower tile is left empty: the map's parallax background shows through it.
inline constexpr int32_t SampleSkyTile = 143;
// The parallax background of the start map.
inline constexpr const char *PanoramaName = "Sky";
// Terrain autotile kinds 6 to 17 of the sample tile set, in block order.
inline constexpr int32_t SampleTerrainKinds = 12;

TSamplePainter MakeSystemGraphic();
TSamplePainter MakeSystem2Graphic();
TSamplePainter MakeChipSet();
// Eight walking characters, or (Vehicles) the boat, the ship and the airship.
TSamplePainter MakeCharSet(bool Vehicles);
TSamplePainter MakeFaceSet();
// The title picture carries Title in block letters.
TSamplePainter MakeTitlePicture(const std::string &Title);
TSamplePainter MakeGameOverPicture();
// A 320 x 240 sky with clouds, wrapping left to right.
TSamplePainter MakePanorama();

} // namespace fbw::sample
