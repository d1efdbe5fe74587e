// The sample game's journeys (see the header).
#include "tools/samplegame/SampleVoyage.h"

#include "data/DataBaseObj.h"
#include "data/VD_ChipSet.h"
#include "data/VD_Event.h"
#include "data/VD_Ground.h"
#include "data/VD_MapUnit.h"
#include "tools/samplegame/SampleArt.h"

namespace fbw::sample {

namespace {

constexpr int32_t SandTerrainKind = 4000 + 50 * 2; // the beach's terrain autotile
constexpr int32_t FountainKind = 3000;
constexpr int32_t TeleportCode = 10810; // map, x, y, facing

// Map 3: a small town square inside brick walls, two houses, a fountain,
// and the door in the south wall that leads back.
TSampleMap MakeTown() {
  TSampleMap M = MakeBlankMap(TownMapId, "Town", 20, 15, Lower(ltGrass));
  Plain(*M.Lower, 0, 0, 20, 1, Lower(ltBrickWall));
  Plain(*M.Lower, 0, 0, 1, 15, Lower(ltBrickWall));
  Plain(*M.Lower, 19, 0, 1, 15, Lower(ltBrickWall));
  Plain(*M.Lower, 0, 14, 20, 1, Lower(ltBrickWall));
  M.Lower->SetTile(TownDoorX, TownDoorY, Lower(ltDoor));
  Plain(*M.Lower, 10, 6, 1, 8, Lower(ltPath));
  Plain(*M.Lower, 2, 9, 16, 1, Lower(ltStoneFloor));
  House(M, 2, 2, 5);
  House(M, 12, 2, 6);
  M.Lower->SetTile(14, 11, FountainKind);
  Plain(*M.Lower, 3, 11, 4, 1, Lower(ltFlowers));
  M.Upper->SetTile(8, 6, Upper(utLamp));
  M.Upper->SetTile(16, 12, Upper(utBarrel));
  for (int32_t X : {1, 18}) {
    M.Lower->SetTile(X, 12, Lower(ltBush));
    M.Upper->SetTile(X, 11, Upper(utTreeTop));
  }
  return M;
}

} // namespace

void AddSampleTerrains(TVekDataBase &D) {
  D.Terrains->SetCount(3);
  D.Terrains->FindById(1)->Name = "Ground";
  TVekGroundItem *Water = D.Terrains->FindById(2);
  Water->Name = "Water";
  Water->BoatPassable = Water->ShipPassable = true;
  Water->AirshipLanding = false;
  TVekGroundItem *Deep = D.Terrains->FindById(3);
  Deep->Name = "Deep water";
  Deep->ShipPassable = true;
  Deep->AirshipLanding = false;
  TVekChipSetItem *Chips = D.ChipSets->GetOrCreate(1);
  Chips->Terrains[0] = Chips->Terrains[1] = 2; // the two shallow waters
  Chips->Terrains[2] = 3;                      // deep water
}

void AddSampleTravels(std::vector<TSampleMap> &Maps) {
  for (TSampleMap &M : Maps) {
    if (M.Id != StartMapId)
      continue;
    // The island in the lake, with flowers; and the gate in the cliff.
    Paint(*M.Lower, 24, 4, 2, 2, SandTerrainKind);
    M.Lower->SetTile(25, 5, Lower(ltFlowers));
    M.Lower->SetTile(GateX, GateY, Lower(ltDoor));
  }
  Maps.push_back(MakeTown());
}

void AddDoor(TVekMap &Map, int32_t X, int32_t Y, int32_t ToMap, int32_t ToX, int32_t ToY, int32_t Facing) {
  TVekEventItem *Door = Map.Events.GetOrCreate(Map.Events.Count() + 1);
  Door->Name = "Door";
  Door->X = X;
  Door->Y = Y;
  TVekEventPageItem *Page = Door->Pages.GetOrCreate(1);
  Page->Trigger = 1; // the party's touch
  Page->Layer = 0;   // below the characters: the party steps onto it
  Page->Commands.Clear();
  Page->Commands.Add(TeleportCode, 0, "", {ToMap, ToX, ToY, Facing});
  Page->Commands.Add(0, 0, "", {}); // the end of the list
}

void AddSampleDoors(TVekMap &Map) {
  if (Map.Id == StartMapId)
    AddDoor(Map, GateX, GateY, TownMapId, TownDoorX, TownDoorY - 1, 1); // arrive facing up
  else if (Map.Id == TownMapId)
    AddDoor(Map, TownDoorX, TownDoorY, StartMapId, GateX, GateY + 1, 3); // back, facing down
}

} // namespace fbw::sample
