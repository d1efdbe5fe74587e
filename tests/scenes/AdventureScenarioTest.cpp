// The sample game's adventure on the headless harness: the party walks
// through the left house's door into the room and back out, then from the
// island into the cave mouth, where the screen tints and fogs over and the
// generator has carved floor around the arrival, and out again past the
// lamp, the air clear. The chest deep in the cave is locked until the ogre
// is beaten; then it tells the close of the tale and returns to the title.
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "data/VD_MapUnit.h"
#include "platform/KeyState.h"
#include "shell/VekMessageWindow.h"
#include "tests/scenes/SampleGameFixture.h"
#include "tools/samplegame/SampleArt.h"
#include "tools/samplegame/SampleBoss.h"
#include "tools/samplegame/SampleCave.h"
#include "tools/samplegame/SampleEnding.h"
#include "tools/samplegame/SampleHouse.h"
#include "world/SaveData.h"
#include "world/VGD_Map.h"
#include "world/VGD_Party.h"
#include "world/VGD_Screen.h"
#include "world/VGD_System.h"
#include "world/VGD_Scripter.h"

namespace fbw::test {
namespace {

using namespace fbw::sample;

// The party's map, cell and facing (0 up, 1 right, 2 down, 3 left).
struct TPlace {
  int32_t MapId = -1, X = -1, Y = -1, Facing = -1;
  bool operator==(const TPlace &) const = default;
};
std::ostream &operator<<(std::ostream &O, const TPlace &P) {
  return O << "map " << P.MapId << " (" << P.X << ", " << P.Y << ") facing " << P.Facing;
}
TPlace Here() {
  return {VekgParty->MapId, VekgParty->X, VekgParty->Y, static_cast<int32_t>(VekgParty->Facing)};
}

// The party on MapId, standing still, with no script running.
bool SettledOn(int32_t MapId) {
  return VekgParty && VekgParty->MapId == MapId && VekgParty->IsStanding() && VekgScripter &&
         !VekgScripter->IsRunning();
}

// The map interpreter teleports the party (facing 1 up ... 4 left).
void TeleportTo(int32_t MapId, int32_t X, int32_t Y, int32_t Facing) {
  TVekEventScriptList L;
  L.Add(10810, 0, "", {MapId, X, Y, Facing});
  L.Add(0, 0, "", {});
  VekgScripter->StartScript(0, L);
}

// A plain lower tile's id.
TTileId LowerTile(int32_t T) {
  return TTileId(5000 + T);
}

class AdventureScenario : public SampleGameTest {};

TEST_F(AdventureScenario, TheHouseDoorAndTheCaveLeadInAndBackOut) {
  TPlace InRoom, OutOfHouse, InCave, OnIsland;
  int32_t CaveWeather_ = -1, CaveStrength = -1, WeatherAfter = -1;
  int32_t Tint[4] = {}, TintAfter[4] = {};
  TTileId ArrivalTile = 0, LampTile = 0, CeilingTile = 0;
  bool CaveGenerated = false;
  std::vector<TScriptStep> Steps = {
      // Just below the house's door, facing it: a step up goes in.
      {[] { return SettledOn(StartMapId) && VekgParty->X == HouseDoorX && VekgParty->Y == HouseDoorY + 1; },
       [this] { Tap(VK::Up); }},
      {[] { return SettledOn(HouseMapId); }, [&] { InRoom = Here(), Tap(VK::Down); }},
      {[] { return SettledOn(StartMapId); },
       [&] { OutOfHouse = Here(), TeleportTo(StartMapId, IslandX, IslandY, 2); }},
      // On the island, beside the cave mouth: a step right goes in.
      {[] { return SettledOn(StartMapId) && VekgParty->X == IslandX && VekgParty->Y == IslandY; },
       [this] { Tap(VK::Right); }},
      {[] { return SettledOn(CaveMapId) && VekgScreen->TintFrames == 0; },
       [&] {
         InCave = Here();
         CaveWeather_ = VekgScreen->WeatherKind, CaveStrength = VekgScreen->WeatherStrength;
         Tint[0] = VekgScreen->TargetRed, Tint[1] = VekgScreen->TargetGreen;
         Tint[2] = VekgScreen->TargetBlue, Tint[3] = VekgScreen->TargetSaturation;
         CaveGenerated = VekMap->UseGenerator;
         ArrivalTile = VekMap->LowerLayer->GetTile(CaveArrivalX, CaveArrivalY);
         LampTile = VekMap->LowerLayer->GetTile(CaveLampX, CaveLampY);
         CeilingTile = VekMap->LowerLayer->GetTile(0, 0);
         Tap(VK::Left); // into the lamp
       }},
      {[] { return SettledOn(StartMapId); },
       [&] {
         OnIsland = Here();
         WeatherAfter = VekgScreen->WeatherKind;
         TintAfter[0] = VekgScreen->TargetRed, TintAfter[1] = VekgScreen->TargetGreen;
         TintAfter[2] = VekgScreen->TargetBlue, TintAfter[3] = VekgScreen->TargetSaturation;
       }},
  };
  PlayScript([] { TeleportTo(StartMapId, HouseDoorX, HouseDoorY + 1, 1); }, Steps, 1500);
  ASSERT_FALSE(EndedByError);
  ASSERT_EQ(StepsDone, Steps.size());

  EXPECT_EQ(InRoom, (TPlace{2, 6, 7, 0})) << "above the room's door, facing up";
  EXPECT_EQ(OutOfHouse, (TPlace{1, 5, 8, 2})) << "below the house's door, facing down";
  EXPECT_EQ(InCave, (TPlace{4, 3, 4, 2})) << "the cave's arrival, facing down";
  EXPECT_EQ(OnIsland, (TPlace{1, 24, 4, 2})) << "back on the island, facing down";

  EXPECT_EQ(CaveWeather_, wkFog);
  EXPECT_EQ(CaveStrength, 1);
  EXPECT_EQ(std::vector<int32_t>(Tint, Tint + 4), (std::vector<int32_t>{60, 70, 110, 70}));
  EXPECT_EQ(WeatherAfter, wkNone);
  EXPECT_EQ(std::vector<int32_t>(TintAfter, TintAfter + 4), (std::vector<int32_t>{100, 100, 100, 100}));

  // The generator's layers: floor where the party stands and under the
  // lamp (both kept open), the ceiling on the sealed rim.
  EXPECT_TRUE(CaveGenerated);
  const std::vector<TTileId> Floors = {LowerTile(ltStoneFloor), LowerTile(ltPath), LowerTile(ltSand)};
  EXPECT_NE(std::find(Floors.begin(), Floors.end(), ArrivalTile), Floors.end()) << ArrivalTile;
  EXPECT_NE(std::find(Floors.begin(), Floors.end(), LampTile), Floors.end()) << LampTile;
  EXPECT_EQ(CeilingTile, LowerTile(ltCliff));
}

// The chest's pages read below it, facing it: each page typed to its end
// and not the one read before is read and closed.
struct TChestReading {
  std::vector<std::string> Shown;
  uint64_t Opened = 0;
};

class TreasureScenario : public AdventureScenario {
protected:
  TChestReading OpenTheChest(bool OgreBeaten, size_t Pages) {
    TChestReading R;
    std::vector<std::string> Last;
    auto Waiting = [&] {
      const TVekMessageWindow *W = VekMessageWindow;
      return W && W->IsVisible() && W->LineCount() > 0 && W->CurrentLine >= W->LineCount() && W->Lines != Last;
    };
    auto Read = [&] {
      Last = VekMessageWindow->Lines;
      R.Shown.insert(R.Shown.end(), Last.begin(), Last.end());
      Tap(VK::Return);
    };
    std::vector<TScriptStep> Steps = {
        {[] { return SettledOn(CaveMapId) && VekgParty->X == TreasureX && VekgParty->Y == TreasureY + 1; },
         [&] { R.Opened = Frames_.back().Frame, Tap(VK::Return); }},
    };
    for (size_t P = 0; P < Pages; ++P)
      Steps.push_back({Waiting, Read});
    PlayScript(
        [OgreBeaten] {
          VekgSystem->SetSwitch(BossBeatenSwitch, OgreBeaten ? 1 : 0);
          TeleportTo(CaveMapId, TreasureX, TreasureY + 1, 1);
        },
        Steps, 1500);
    EXPECT_FALSE(EndedByError);
    EXPECT_EQ(StepsDone, Steps.size());
    return R;
  }
};

TEST_F(TreasureScenario, TheChestIsLockedWhileTheOgreHoldsItsKey) {
  const TChestReading R = OpenTheChest(false, 1);
  EXPECT_EQ(R.Shown, (std::vector<std::string>{"The chest is locked with a brass lock.",
                                                "The ogre on the lake shore has the key."}));
  EXPECT_EQ(FirstFrame([](const TFrameRecord &F) { return F.Scene == SceneTitle; }, R.Opened), 0u)
      << "the locked chest ends nothing";
  EXPECT_EQ(Frames_.back().Scene, SceneMap);
}

TEST_F(TreasureScenario, TheTreasureEndsTheTaleAndReturnsToTheTitle) {
  const TChestReading R = OpenTheChest(true, 2);
  ASSERT_EQ(R.Shown.size(), 6u);
  EXPECT_EQ(R.Shown[0], "The brass key turns. In the chest lies");
  EXPECT_EQ(R.Shown[5], "THE END. Thank you for playing!");
  const uint64_t Title = FirstFrame([](const TFrameRecord &F) { return F.Scene == SceneTitle; }, R.Opened);
  ASSERT_NE(Title, 0u) << "the ending returns to the title";
  EXPECT_NE(FirstFrame([](const TFrameRecord &F) { return F.Scene == SceneTitle && F.TitleReady; }, Title), 0u)
      << "the title's commands are offered again";
}

} // namespace
} // namespace fbw::test
