// The sample game's battle field (see the header).
#include "tools/samplegame/SampleBattle.h"

#include <string>

#include "data/DataBaseObj.h"
#include "data/VD_Battle.h"
#include "data/VD_Event.h"
#include "data/VD_Ground.h"
#include "data/VD_MapTree.h"
#include "data/VD_MapUnit.h"
#include "tools/samplegame/SampleArt.h"
#include "tools/samplegame/SampleCave.h"
#include "tools/samplegame/SampleMonsters.h"
#include "tools/samplegame/SamplePainter.h"
#include "tools/samplegame/SampleVoyage.h"

namespace fbw::sample {

namespace {

namespace fs = std::filesystem;

constexpr const char *MeadowBackdrop = "Meadow";
constexpr int32_t GroundTerrain = 1;
constexpr int32_t FacingRight = 2, FacingLeft = 4;

// A sky fading to the horizon over rolling green hills and a meadow, 320 x 160.
TSamplePainter MakeMeadowBackdrop() {
  TSamplePainter P(320, 160);
  P.SetRamp(1, 16, 0x3060C0, 0xB0D8F0); // the sky, top to horizon
  P.SetRamp(17, 8, 0x58A040, 0x2E6A24); // the far hills
  P.SetRamp(25, 16, 0x70B850, 0x38782C); // the meadow, near is darker
  P.SetColor(41, 240, 240, 250);         // clouds
  P.SetColor(42, 230, 200, 60);          // flowers
  P.SetColor(43, 200, 90, 150);
  P.VerticalRamp(0, 0, 320, 72, 1, 16);
  for (int32_t X = 0; X < 320; ++X) {
    // Two hill lines from overlapping waves.
    const int32_t Crest = 60 + (X * 7 % 50 < 25 ? X * 7 % 25 : 25 - X * 7 % 25) / 3 + (X / 40 % 2) * 4;
    for (int32_t Y = Crest; Y < 80; ++Y)
      P.Put(X, Y, static_cast<uint8_t>(17 + std::min(7, (Y - Crest) / 3)));
  }
  P.VerticalRamp(0, 80, 320, 80, 25, 16);
  for (int32_t C = 0; C < 3; ++C) {
    const int32_t CX = 50 + 110 * C, CY = 18 + 9 * (C % 2);
    P.Disc(CX, CY, 9, 41);
    P.Disc(CX + 12, CY + 2, 7, 41);
    P.Disc(CX - 11, CY + 3, 6, 41);
  }
  for (int32_t Y = 84; Y < 160; Y += 3)
    for (int32_t X = 0; X < 320; X += 4)
      if (Noise(X, Y, 7) < 10)
        P.Put(X + static_cast<int32_t>(Noise(X, Y, 3) % 3), Y, Noise(X, Y, 5) % 2 ? 42 : 43);
  return P;
}

// Map 8: an open meadow with flowers and tall grass, a path from its west door.
TSampleMap MakeMeadow() {
  TSampleMap M = MakeBlankMap(MeadowMapId, "Meadow", 20, 15, Lower(ltGrass));
  Plain(*M.Lower, 0, MeadowEntryY, 8, 1, Lower(ltPath));
  Plain(*M.Lower, 4, 2, 5, 2, Lower(ltFlowers));
  Plain(*M.Lower, 12, 9, 4, 3, Lower(ltTallGrass));
  Plain(*M.Lower, 14, 3, 3, 2, Lower(ltFlowers));
  M.Lower->SetTile(0, MeadowEntryY, Lower(ltDoor));
  return M;
}

} // namespace

void AddSampleBattleData(const fs::path &Root, TVekDataBase &D) {
  fs::create_directories(Root / "Backdrop");
  MakeMeadowBackdrop().SavePng((Root / "Backdrop" / (std::string(MeadowBackdrop) + ".png")).string());
  if (TVekGroundItem *Ground = D.Terrains->FindById(GroundTerrain))
    Ground->BattleBackground = MeadowBackdrop;
  // Heroes stand on the terrain's grid, one beside the other.
  D.Battle->PlacementMode = 1;
}

void AddSampleMeadow(std::vector<TSampleMap> &Maps) {
  for (TSampleMap &M : Maps)
    if (M.Id == TownMapId)
      M.Lower->SetTile(TownEastDoorX, TownEastDoorY, Lower(ltDoor));
  Maps.push_back(MakeMeadow());
}

void AddSampleEncounters(TVekMapTree &Tree) {
  TVekMapTreeItem *Meadow = Tree.FindById(MeadowMapId);
  if (!Meadow)
    return;
  Meadow->EncounterSteps = MeadowEncounterSteps;
  Meadow->Encounters.Clear();
  Meadow->Encounters.GetOrCreate(1)->MonsterGroupId = SlimesTroop;
  Meadow->Encounters.GetOrCreate(2)->MonsterGroupId = BatsTroop;
  // The cave's bats roost in the dark, some with a slime.
  if (TVekMapTreeItem *Cave = Tree.FindById(CaveMapId)) {
    Cave->EncounterSteps = CaveEncounterSteps;
    Cave->Encounters.Clear();
    Cave->Encounters.GetOrCreate(1)->MonsterGroupId = BatsTroop;
    Cave->Encounters.GetOrCreate(2)->MonsterGroupId = SlimeAndBatsTroop;
  }
}

void AddSampleMeadowDoors(TVekMap &Map) {
  if (Map.Id == TownMapId)
    AddDoor(Map, TownEastDoorX, TownEastDoorY, MeadowMapId, MeadowEntryX, MeadowEntryY, FacingRight);
  else if (Map.Id == MeadowMapId)
    AddDoor(Map, 0, MeadowEntryY, TownMapId, TownEastDoorX - 1, TownEastDoorY, FacingLeft);
}

} // namespace fbw::sample
