// The sample game's cave (see the header).
#include "tools/samplegame/SampleCave.h"

#include "data/VD_Event.h"
#include "data/VD_MapUnit.h"
#include "tools/samplegame/SampleArt.h"

namespace fbw::sample {

namespace {

enum : int32_t {
  cTeleport = 10810,    // map, x, y, facing (1 up ... 4 left)
  cTintScreen = 11030,  // red, green, blue, saturation, tenths of a second, wait
  cSetWeather = 11070,  // kind, strength
  cEnd = 0,
};
constexpr int32_t TintTenths = 10;

// An event on one cell with one page that runs Lines when the party touches it.
TVekEventPageItem &AddTouchEvent(TVekMap &Map, const char *Name, int32_t X, int32_t Y) {
  TVekEventItem &E = *Map.Events.GetOrCreate(Map.Events.Count() + 1);
  E.Name = Name;
  E.X = X;
  E.Y = Y;
  TVekEventPageItem &Page = *E.Pages.GetOrCreate(1);
  Page.Trigger = 1; // the party's touch
  Page.Commands.Clear();
  return Page;
}

// The cave mouth: the tint and the fog set in, then the party goes in.
void AddCaveMouth(TVekMap &Map) {
  TVekEventPageItem &Page = AddTouchEvent(Map, "Cave mouth", CaveMouthX, CaveMouthY);
  Page.Layer = 0; // below the characters: the party steps into it
  Page.Commands.Add(cTintScreen, 0, "", {CaveRed, CaveGreen, CaveBlue, CaveSaturation, TintTenths, 0});
  Page.Commands.Add(cSetWeather, 0, "", {CaveWeather, CaveWeatherStrength});
  Page.Commands.Add(cTeleport, 0, "", {CaveMapId, CaveArrivalX, CaveArrivalY, 3});
  Page.Commands.Add(cEnd, 0, "", {});
}

// The lamp beside the arrival: walking into it clears the air and leads out to the island.
void AddCaveLamp(TVekMap &Map) {
  TVekEventPageItem &Page = AddTouchEvent(Map, "Way out", CaveLampX, CaveLampY);
  Page.Layer = 1; // among the characters: the party bumps into it
  Page.SheetName = "";
  Page.SheetIndex = utLamp; // drawn as the lamp tile
  Page.Commands.Add(cTintScreen, 0, "", {100, 100, 100, 100, 0, 0});
  Page.Commands.Add(cSetWeather, 0, "", {0, 0});
  Page.Commands.Add(cTeleport, 0, "", {StartMapId, IslandX, IslandY, 3});
  Page.Commands.Add(cEnd, 0, "", {});
}

} // namespace

void AddSampleCaveMap(std::vector<TSampleMap> &Maps) {
  for (TSampleMap &M : Maps)
    if (M.Id == StartMapId)
      M.Lower->SetTile(CaveMouthX, CaveMouthY, Lower(ltDoor));
  // The file's own layers are never shown: the generator replaces them.
  Maps.push_back(MakeBlankMap(CaveMapId, "Cave", CaveWidth, CaveHeight, Lower(ltCliff)));
}

void AddSampleCave(TVekMap &Map) {
  if (Map.Id == StartMapId) {
    AddCaveMouth(Map);
    return;
  }
  if (Map.Id != CaveMapId)
    return;
  Map.UseGenerator = true;
  Map.GeneratorMode = 1; // rooms joined by their links
  Map.GeneratorRoomWidth = 4;
  Map.GeneratorRoomHeight = 2;
  Map.GeneratorPassageWidth = 0;
  Map.GeneratorSealEdges = Map.GeneratorTallWalls = true;
  Map.GeneratorFloorB = Map.GeneratorFloorC = true;
  Map.GeneratorObjectB = Map.GeneratorObjectC = false;
  Map.GeneratorTiles.fill(uint16_t(Upper(utNone)));
  Map.GeneratorTiles[0] = uint16_t(Lower(ltCliff));      // the ceiling
  Map.GeneratorTiles[1] = uint16_t(Lower(ltBrickWall));  // the wall face
  Map.GeneratorTiles[2] = uint16_t(Lower(ltBrickWall));  // its upper row
  Map.GeneratorTiles[3] = uint16_t(Lower(ltStoneFloor)); // the floors
  Map.GeneratorTiles[4] = uint16_t(Lower(ltPath));
  Map.GeneratorTiles[5] = uint16_t(Lower(ltSand));
  Map.GeneratorTiles[6] = Map.GeneratorTiles[7] = Map.GeneratorTiles[8] = Map.GeneratorTiles[9] =
      uint16_t(Upper(utBarrel)); // the open layout's objects (this cave has rooms)
  AddCaveLamp(Map);
}

} // namespace fbw::sample
