// The teleport and position commands run by the interpreter on a small
// game of three maps (1 and 2, and area 3 inside map 2): teleports to maps
// and areas with each facing, to places held in variables, from the map
// interpreter and from a parallel one, the frames' events after a teleport,
// the transitions, a teleport to a map the game lacks, storing the party's
// position, and placing vehicles and map events.
#include <gtest/gtest.h>

#include <algorithm>

#include "data/AssetLookup.h"
#include "data/VD_MapTree.h"
#include "media/Exceptions.h"
#include "resources/StringTable.h"
#include "scenes/VS_Field.h"
#include "shell/GameMain.h"
#include "tests/shell/ShellFixture.h"
#include "tests/world/MapFixture.h"
#include "world/VGD_CommandTable.h"
#include "world/VGD_Scripter.h"
#include "world/VGD_Ship.h"

namespace fbw::test {
namespace {

// Gives each test a map tree, map files on disk and a field scene, with the party on map 1 at (5,
// 5). Commands are run one at a time through the map interpreter.
class TeleportCommands : public MapWorldTest {
protected:
  void SetUp() override {
    MapWorldTest::SetUp();
    Tree.GetOrCreate(0);
    // Only maps 1 and 2 get files, because a teleport loads its map from the game folder. Both are
    // 30 by 20 cells, which sets the bounds 29 and 19 used below.
    for (int32_t Id : {1, 2}) {
      Tree.GetOrCreate(Id);
      TVekMap File;
      File.Width = 30;
      File.Height = 20;
      File.LowerLayer->Resize(30, 20);
      File.UpperLayer->Resize(30, 20);
      // Each map has an event 1 of its own.
      File.Events.GetOrCreate(1)->X = 15;
      File.SaveToFile(GameFolder + MapFileName(Id));
    }
    // The area has no file of its own; its ParentId names the map that a teleport to it must load.
    TVekMapTreeItem *Area = Tree.GetOrCreate(3);
    Area->Kind = 2;
    Area->ParentId = 2;
    Tree.GetOrCreate(4); // in the tree, but its file is missing
    // The root gets only a pointer to the fixture's tree, so TearDown has to take it back.
    Root->MapTree = &Tree;
    Scene = std::make_unique<TVekFieldScene>();
    VekFieldScene = Scene.get();
    VekgParty->SetPosition(1, 5, 5);
    // The vehicles are put on a map that no test visits, so none stands in the party's way unless
    // a test places it.
    for (TVekgShip *V : {VekgShip1, VekgShip2, VekgShip3})
      V->SetPosition(99, 0, 0);
  }
  void TearDown() override {
    // The global pointer is cleared before the scene it points to is destroyed. The base class
    // comes last because Root is still needed here.
    VekFieldScene = nullptr;
    Scene.reset();
    Root->MapTree = nullptr;
    MapWorldTest::TearDown();
  }
  // A list of one command (and the end of the list).
  static TVekEventScriptList One(int32_t Code, std::vector<int32_t> Params, std::string Text = "") {
    TVekEventScriptList L;
    L.Add(Code, 0, std::move(Text), std::move(Params));
    L.Add(0, 0, "", {});
    return L;
  }
  // Runs one command on the map interpreter for event EventId.
  void Run(int32_t Code, std::vector<int32_t> Params, int32_t EventId = 0, std::string Text = "") {
    // StartScript sets up the frame and ExecuteCommand then runs just the one command. EventId is
    // the event the frame belongs to, 0 for none.
    VekgScripter->StartScript(EventId, One(Code, std::move(Params), std::move(Text)));
    VekgScripter->ExecuteCommand();
  }

  static TVekgCharacter &S_MapEvent1() { return TVekgBaseScripter::MapEvent(1); }

  FakeDisplay Display;
  TVekMapTree Tree;
  std::unique_ptr<TVekFieldScene> Scene;
};

TEST_F(TeleportCommands, ATeleportTakesThePartyToTheCellWithTheFacingAsked) {
  struct Case {
    std::vector<int32_t> Params;
    TDirection Direction;
  };
  // Facing 0 keeps the party's, 1 to 4 are up, right, down, left; a command of three parameters keeps it.
  const Case Cases[] = {{{2, 4, 6, 0}, drRight}, {{2, 4, 6, 1}, drUp},   {{2, 4, 6, 2}, drRight},
                        {{2, 4, 6, 3}, drDown},  {{2, 4, 6, 4}, drLeft}, {{2, 4, 6, 9}, drRight},
                        {{2, 4, 6}, drRight}};
  for (const Case &C : Cases) {
    // The party goes back to map 1 each round, so every case is a teleport to another map.
    VekgParty->SetPosition(1, 5, 5);
    // Facing right is the starting point, so a kept direction differs from up, down and left. The
    // value 9 is outside 1 to 4 and keeps it too.
    VekgParty->Direction = VekgParty->Facing = drRight;
    Run(ecTeleport, C.Params);
    EXPECT_EQ(VekgParty->MapId, 2);
    EXPECT_EQ(VekgParty->X, 4);
    EXPECT_EQ(VekgParty->Y, 6);
    EXPECT_EQ(VekgParty->Direction, C.Direction) << C.Params.size() << " params, facing " << C.Params.back();
    EXPECT_EQ(VekgParty->Facing, C.Direction);
    // The map interpreter teleports within the command itself and leaves nothing for the scene to
    // do later.
    EXPECT_FALSE(Scene->TeleportPending);
  }
}

TEST_F(TeleportCommands, AnAreaLandsOnItsParentMap) {
  // Id 3 is the area, so the party lands on map 2, with the cell taken as given.
  Run(ecTeleport, {3, 7, 8, 0});
  EXPECT_EQ(VekgParty->MapId, 2);
  EXPECT_EQ(VekgParty->X, 7);
  EXPECT_EQ(VekgParty->Y, 8);
}

TEST_F(TeleportCommands, AMapTheGameLacksEndsTheGameBeforeAnythingMoves) {
  // Three ways to have no map: 9 is not in the tree, 4 is in it without a file, and 0 is the
  // tree's first entry, which has no file either. All end in the same error.
  for (int32_t Missing : {9, 4, 0}) {
    try {
      Run(ecTeleport, {Missing, 1, 1, 0});
      ADD_FAILURE() << "map " << Missing << " was loaded";
    } catch (const Exception &E) {
      EXPECT_STREQ(E.what(), SMapTreeMapMissing) << Missing;
    }
    // The error must come before the party or the loaded map changes, so both are still as SetUp
    // left them.
    EXPECT_EQ(VekgParty->MapId, 1) << Missing;
    EXPECT_EQ(VekgParty->X, 5) << Missing;
    EXPECT_EQ(VekMap->Id, 1) << "the map loaded before stays whole";
  }
}

TEST_F(TeleportCommands, StoredPositionsAreMemorisedAndRecalledThroughVariables) {
  VekgParty->SetPosition(1, 12, 3);
  // The parameters are the ids of the variables that receive map, x and y, in that order.
  Run(ecStorePartyPosition, {21, 22, 23});
  EXPECT_EQ(VekgSystem->GetVariable(21), 1);
  EXPECT_EQ(VekgSystem->GetVariable(22), 12);
  EXPECT_EQ(VekgSystem->GetVariable(23), 3);
  // Map, cell and direction are all changed, so that the recall below has to set each of them.
  VekgParty->SetPosition(2, 1, 1);
  VekgParty->Direction = drUp;
  // The first three parameters are variable ids, but the fourth is the facing itself: 3 is down.
  Run(ecTeleportToStored, {21, 22, 23, 3});
  EXPECT_EQ(VekgParty->MapId, 1);
  EXPECT_EQ(VekgParty->X, 12);
  EXPECT_EQ(VekgParty->Y, 3);
  EXPECT_EQ(VekgParty->Facing, drDown);
}

TEST_F(TeleportCommands, ACellOutsideTheMapIsHeldInsideIt) {
  // On a map of 30 by 20, x 45 is held at 29 and y -4 at 0; below, x -1 becomes 0 and y 25 becomes
  // 19.
  Run(ecTeleport, {2, 45, -4, 0});
  EXPECT_EQ(VekgParty->X, 29);
  EXPECT_EQ(VekgParty->Y, 0);
  Run(ecTeleport, {2, -1, 25, 0});
  EXPECT_EQ(VekgParty->X, 0);
  EXPECT_EQ(VekgParty->Y, 19);
}

TEST_F(TeleportCommands, AnotherMapFreesTheFramesFromTheirEventsTheSameMapDoesNot) {
  VekgScripter->StartScript(7, One(ecTeleport, {1, 8, 8, 0}));
  // The pushed frame lies on top and runs first, so the party lands at 9 and not at the 8 of the
  // waiting frame.
  VekgScripter->PushFrame(One(ecTeleport, {1, 9, 9, 0}), 8);
  VekgScripter->ExecuteCommand();
  EXPECT_EQ(VekgParty->X, 9);
  EXPECT_EQ(VekgScripter->FrameAt(0).EventId, 7);
  EXPECT_EQ(VekgScripter->FrameAt(1).EventId, 8);
  VekgScripter->StartScript(7, One(ecTeleport, {1, 8, 8, 0}));
  // Event ids belong to one map. After a move to map 2 both frames lose theirs, the waiting one
  // too, or 7 and 8 would name other events there.
  VekgScripter->PushFrame(One(ecTeleport, {2, 9, 9, 0}), 8);
  VekgScripter->ExecuteCommand();
  EXPECT_EQ(VekgParty->MapId, 2);
  EXPECT_EQ(VekgScripter->FrameAt(0).EventId, 0);
  EXPECT_EQ(VekgScripter->FrameAt(1).EventId, 0);
}

TEST_F(TeleportCommands, AfterATeleportToAnotherMapEraseEventErasesNothing) {
  struct Case {
    int32_t ToMap;
    bool ErasedAfter;
  };
  for (Case C : {Case{1, true}, Case{2, false}}) {
    // The detour over map 2 forces map 1 to be loaded again, which brings back the event 1 that an
    // earlier case may have erased.
    VekgParty->SetPosition(2, 5, 5);
    VekgParty->SetPosition(1, 5, 5); // map 1 loaded afresh, its event 1 active
    TVekEventScriptList L;
    L.Add(ecTeleport, 0, "", {C.ToMap, 3, 3, 0});
    L.Add(ecEraseEvent, 0, "", {});
    L.Add(ecEndOfList, 0, "", {});
    VekgScripter->StartScript(1, L);
    // The first call runs the teleport, the second the erase command behind it in the same frame.
    VekgScripter->ExecuteCommand();
    VekgScripter->ExecuteCommand();
    EXPECT_EQ(VekgParty->MapId, C.ToMap);
    // Both maps have an event 1. On the same map the running event is erased; on map 2 the frame
    // no longer has an event, so the new map's event 1 stays active.
    EXPECT_EQ(S_MapEvent1().Active, !C.ErasedAfter) << "teleport to map " << C.ToMap;
  }
}

TEST_F(TeleportCommands, AParallelEventsTeleportWaitsForTheEndOfTheMapFrame) {
  TVekgRegularScripter Parallel;
  Parallel.StartScript(3, One(ecTeleport, {2, 4, 4, 0}));
  // From a parallel interpreter the command only marks the teleport as pending, so the map is not
  // replaced while its events are still being run.
  Parallel.ExecuteCommand();
  EXPECT_TRUE(Scene->TeleportPending);
  EXPECT_EQ(VekgParty->MapId, 1) << "not yet";
  EXPECT_EQ(Parallel.FrameAt(0).EventId, 3);
  Scene->Shown = true;
  // The scene's update carries out the pending teleport and clears the mark.
  Scene->Update();
  EXPECT_FALSE(Scene->TeleportPending);
  EXPECT_EQ(VekgParty->MapId, 2);
}

TEST_F(TeleportCommands, TheTeleportTransitionsHideAndShowTheMap) {
  // Fade out, then fade in: the screen is black between the two.
  VekgSystem->SetTransition(stTeleportErase, 0);
  VekgSystem->SetTransition(stTeleportShow, 0);
  Run(ecTeleport, {2, 4, 4, 0});
  // An empty record has no smallest element to read, so the test stops here if nothing was
  // presented.
  ASSERT_FALSE(Display.PresentedBrightness.empty());
  EXPECT_EQ(*std::min_element(Display.PresentedBrightness.begin(), Display.PresentedBrightness.end()), 0);
  EXPECT_EQ(Display.Screen.Brightness, 100);
  // Without an erase the map is never hidden; the show still plays.
  Display.PresentedBrightness.clear();
  // Both records start afresh, so the checks below see only the second teleport.
  Display.Waits = 0;
  VekgSystem->SetTransition(stTeleportErase, 20);
  Run(ecTeleport, {1, 4, 4, 0});
  // Waits above 0 show that the show transition took its frames, while a lowest brightness of 100
  // shows that the screen was never darkened.
  EXPECT_GT(Display.Waits, 0);
  EXPECT_EQ(*std::min_element(Display.PresentedBrightness.begin(), Display.PresentedBrightness.end()), 100);
  // On a black screen nothing is erased or shown.
  Display.Screen.Brightness = 0;
  Display.Waits = 0;
  Run(ecTeleport, {2, 4, 4, 0});
  // The transitions are skipped, but the teleport itself still takes place.
  EXPECT_EQ(Display.Waits, 0);
  EXPECT_EQ(VekgParty->MapId, 2);
}

TEST_F(TeleportCommands, AVehicleIsPlacedWithItsFacingAndTheRiddenOneMovesTheParty) {
  // The parameters are vehicle, source, map, x, y and facing. Vehicles count from 0 here, so 1 is
  // VekgShip2; source 0 takes the numbers as they stand.
  Run(ecSetVehiclePosition, {1, 0, 1, 6, 7, 2});
  EXPECT_EQ(VekgShip2->MapId, 1);
  EXPECT_EQ(VekgShip2->X, 6);
  EXPECT_EQ(VekgShip2->Y, 7);
  EXPECT_EQ(VekgShip2->Direction, drRight);
  EXPECT_EQ(VekgShip2->Facing, drRight) << "a vehicle's facing turns at once";
  VekgSystem->SetVariable(1, 2);
  VekgSystem->SetVariable(2, 3);
  VekgSystem->SetVariable(3, 4);
  // Source 1 reads map, x and y from variables 1, 2 and 3, giving map 2 and cell (3, 4). The
  // facing 4 at the end has no effect.
  Run(ecSetVehiclePosition, {1, 1, 1, 2, 3, 4});
  EXPECT_EQ(VekgShip2->MapId, 2);
  EXPECT_EQ(VekgShip2->X, 3);
  EXPECT_EQ(VekgShip2->Y, 4);
  EXPECT_EQ(VekgShip2->Facing, drRight) << "from variables the direction is left as it was";
  Run(ecSetVehiclePosition, {5, 0, 1, 1, 1});
  EXPECT_EQ(VekgParty->X, 5) << "no such vehicle: nothing";
  // Riding the boat, its placement moves the party and the boat with it.
  VekgShip1->SetPosition(1, 5, 5);
  // VehicleKind counts from 1, with 0 left for no vehicle, so kind 1 is the same boat that the
  // command below calls vehicle 0.
  VekgParty->VehicleKind = 1;
  VekgParty->Aboard = true;
  Run(ecSetVehiclePosition, {0, 0, 1, 10, 11, 3});
  EXPECT_EQ(VekgParty->X, 10);
  EXPECT_EQ(VekgParty->Y, 11);
  EXPECT_EQ(VekgParty->Facing, drDown);
  EXPECT_EQ(VekgShip1->X, 10);
  EXPECT_EQ(VekgShip1->Y, 11);
}

TEST_F(TeleportCommands, AnEventTurnsItsDirectionButNotItsFacing) {
  TTestCharacter &E = AddEvent(4, 2, 2);
  E.Direction = E.Facing = drDown;
  // Source 0 gives the cell (8, 9) directly, and the last parameter 4 is left.
  Run(ecSetEventPosition, {4, 0, 8, 9, 4});
  EXPECT_EQ(E.X, 8);
  EXPECT_EQ(E.Y, 9);
  // Placing an event moves it within the loaded map only, so its MapId is not touched.
  EXPECT_EQ(E.MapId, 0);
  EXPECT_EQ(E.Direction, drLeft);
  EXPECT_EQ(E.Facing, drDown) << "until the event turns itself";
  VekgSystem->SetVariable(5, 11);
  VekgSystem->SetVariable(6, 12);
  // The last argument makes event 4 the running event, which 10005 then stands for. Variables 5
  // and 6 hold the cell (11, 12).
  Run(ecSetEventPosition, {10005, 1, 5, 6}, 4);
  EXPECT_EQ(E.X, 11) << "10005 is the running event";
  EXPECT_EQ(E.Y, 12);
  Run(ecSetEventPosition, {4, 0, 35, -2, 0});
  EXPECT_EQ(E.X, 29) << "held inside the map";
  EXPECT_EQ(E.Y, 0);
  try {
    // 10001 stands for the party, which this command refuses with the same error as a missing
    // event.
    Run(ecSetEventPosition, {10001, 0, 1, 1});
    ADD_FAILURE() << "the party is no map event";
  } catch (const Exception &Ex) {
    EXPECT_STREQ(Ex.what(), SMissingEvent);
  }
}

TEST_F(TeleportCommands, TwoEventsSwapPlacesAndOneWithItselfStays) {
  TTestCharacter &A = AddEvent(5, 2, 3);
  TTestCharacter &B = AddEvent(6, 7, 8);
  // All four coordinates differ, so a swap that overwrote one event's cell before reading it would
  // show.
  Run(ecSwapEvents, {5, 6});
  EXPECT_EQ(A.X, 7);
  EXPECT_EQ(A.Y, 8);
  EXPECT_EQ(B.X, 2);
  EXPECT_EQ(B.Y, 3);
  // Within event 6 both parameters mean that same event, and the swap must leave its cell as it
  // is.
  Run(ecSwapEvents, {6, 10005}, 6);
  EXPECT_EQ(B.X, 2);
  EXPECT_EQ(B.Y, 3);
}

TEST_F(TeleportCommands, TheVehicleCommandsChangeTheGraphicAndBoard) {
  Run(ecChangeVehicleGraphic, {3, 1}, 0, "Other");
  EXPECT_TRUE(VekgShip1->GraphicName.empty()) << "p0 3 is no vehicle";
  // The ship stands one cell to the right of the party at (5, 5), which is turned towards it, so
  // the ride command finds it in front.
  VekgShip2->SetPosition(1, 6, 5);
  VekgParty->Direction = VekgParty->Facing = drRight;
  Run(ecRideVehicle, {});
  // The party is still stepping onto the vehicle at this point; the kind is already set, 2 for
  // VekgShip2.
  EXPECT_TRUE(VekgParty->Boarding);
  EXPECT_EQ(VekgParty->VehicleKind, 2);
}

} // namespace
} // namespace fbw::test
