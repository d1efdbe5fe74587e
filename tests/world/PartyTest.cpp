// The party on the map: walking under the input, the camera and pans,
// encounter rolls, terrain damage, the sprite from the leader and map
// changes through the map tree.
#include <gtest/gtest.h>

#include "battlers/VGD_Player.h"
#include "data/AssetLookup.h"
#include "data/VD_Item.h"
#include "data/VD_MapTree.h"
#include "data/VD_MonGroup.h"
#include "data/VD_Player.h"
#include "media/MultiInput.h"
#include "media/Random.h"
#include "shell/GameMain.h"
#include "tests/world/MapFixture.h"
#include "world/VGD_PartyInfo.h"

namespace fbw::test {
namespace {

// Puts the test's own input object behind the global GameInput. A test sets a held direction or
// pressed keys there and calls Frame, or calls the party's methods directly. The input keeps its
// state from frame to frame, so a held key goes on acting until the test clears it.
class Party : public MapWorldTest {
protected:
  void SetUp() override {
    MapWorldTest::SetUp();
    Input = std::make_unique<TMultiInput>();
    GameInput = Input.get();
  }
  void TearDown() override {
    // GameInput does not own the object, so it is cleared first; the base teardown then cannot
    // reach a freed input.
    GameInput = nullptr;
    Input.reset();
    MapWorldTest::TearDown();
  }
  void Hold(TInputDirection D) { Input->Direction = D; }

  // The next draw below N of the one generator is (Value x N) >> 32 of the seed after this.
  static void NextDrawBelow65536(uint32_t Value) {
    // The seed advances as Seed x 134775813 + 1 modulo 2^32, and going one step back needs the
    // inverse of the odd factor. Newton's iteration finds it: an odd number is its own inverse
    // modulo 8, which gives 3 right bits, and the rounds double them to 6, 12, 24 and 48, so five
    // rounds are enough for 32 bits.
    uint32_t A = 134775813u, Inv = A;
    for (int I = 0; I < 5; ++I)
      Inv *= 2 - A * Inv;
    // For 163 the next seed becomes 163 x 65536, and (163 x 65536 x 65536) >> 32 is 163 again.
    // Value has to stay below 65536, or its high bits are lost.
    RandSeed = (Value * 65536u - 1u) * Inv;
  }

  std::unique_ptr<TMultiInput> Input;
};

TEST_F(Party, WalksUnderTheArrowKeysAndIsStoppedByWalls) {
  Resize(40, 30, 0);
  VekgParty->SetPosition(0, 10, 10);
  Block(12, 10);
  Hold(idRight);
  for (int32_t I = 0; I < 40; ++I)
    Frame();
  EXPECT_EQ(VekgParty->X, 11);
  // Frames spent pushing against the wall add no steps.
  EXPECT_EQ(VekgPartyInfo->GetStepCount(), 1);
  Hold(idDown);
  for (int32_t I = 0; I < 8; ++I)
    Frame();
  EXPECT_EQ(VekgParty->Y, 11);
  EXPECT_EQ(VekgParty->MoveSpeed, 4);
}

TEST_F(Party, TheViewFollowsTheStepsUntilTheMapEdge) {
  Resize(40, 30, 0);
  VekgParty->SetPosition(0, 10, 8);
  // A tile is 256 units. 2304 is 9 tiles and 1792 is 7, so the party has 9 columns to its left and
  // 7 rows above it in the view, and both offsets start at 256.
  VekgMap->SetDisplayX(10 * 256 - 2304);
  VekgMap->SetDisplayY(8 * 256 - 1792);
  Hold(idRight);
  for (int32_t I = 0; I < 8; ++I)
    Frame();
  EXPECT_EQ(VekgParty->X, 11);
  EXPECT_EQ(VekgMap->DisplayX, 11 * 256 - 2304) << "one whole tile in one step";
  Hold(idLeft);
  VekgParty->SetPosition(0, 2, 8);
  for (int32_t I = 0; I < 8; ++I)
    Frame();
  EXPECT_EQ(VekgMap->DisplayX, 0) << "the view stops at the edge";
}

// A room of 12 x 9 tiles is not centred. Its view limits are negative
// (12 x 256 - 5120 = -2048, 9 x 256 - 3840 = -1536) and the lower bound 0 is
// tested first, so a view set from the party's place (X x 256 - 2304,
// Y x 256 - 1792) is 0 when that is negative and the limit otherwise: the
// room lies against the left or right edge and against the top or bottom.
// A step that scrolls the view moves it past the limit, onto 0.
TEST_F(Party, ARoomSmallerThanTheScreenLiesAgainstTheEdges) {
  Resize(12, 9, 0);
  struct Case {
    int32_t X, Y, WantX, WantY;
  };
  // For (9, 6) the wanted view is (0, -256). X is exactly 0, which is not negative, so it takes
  // the limit -2048; Y is negative and becomes 0.
  for (Case C : {Case{6, 7, 0, -1536}, Case{9, 6, -2048, 0}, Case{8, 6, 0, 0}, Case{11, 8, -2048, -1536}}) {
    VekgParty->SetPosition(0, C.X, C.Y);
    VekgMap->SetDisplayX(C.X * 256 - 2304);
    VekgMap->SetDisplayY(C.Y * 256 - 1792);
    EXPECT_EQ(VekgMap->DisplayX, C.WantX) << C.X << "," << C.Y;
    EXPECT_EQ(VekgMap->DisplayY, C.WantY) << C.X << "," << C.Y;
    // A tile is 16 pixels and a pixel 16 units. The screen point is the middle of the tile's lower
    // edge, hence 8 across and 16 down: at (6, 7) that is 96 - 0 + 8 = 104 and 112 + 96 + 16 =
    // 224.
    EXPECT_EQ(VekgParty->ScreenX(), C.X * 16 - C.WantX / 16 + 8) << C.X << "," << C.Y;
    EXPECT_EQ(VekgParty->ScreenY(), C.Y * 16 - C.WantY / 16 + 16) << C.X << "," << C.Y;
  }
  // Entered at (6, 7): the room in the lower left, its top row 96 pixels down.
  VekgParty->SetPosition(0, 6, 7);
  VekgMap->SetDisplayX(6 * 256 - 2304);
  VekgMap->SetDisplayY(7 * 256 - 1792);
  EXPECT_EQ(VekgParty->ScreenY(), 7 * 16 + 96 + 16);
  // One frame with the key down starts a step; the key is then released so that no second step
  // follows. The bound of 20 frames keeps a step that does not end from hanging the test.
  auto Step = [&](TInputDirection D) {
    Hold(D);
    Frame();
    Hold(idNone);
    for (int32_t I = 0; I < 20 && VekgParty->StepRemaining > 0; ++I)
      Frame();
  };
  // One step up does not scroll (the view follows upward only when
  // Y x 256 - DisplayY falls below 1792, here only on row 0); the step back
  // down does, past the limit to 0: the room now lies against the top.
  Step(idUp);
  EXPECT_EQ(VekgParty->Y, 6);
  EXPECT_EQ(VekgMap->DisplayY, -1536);
  Step(idDown);
  EXPECT_EQ(VekgParty->Y, 7);
  EXPECT_EQ(VekgMap->DisplayY, 0);
  EXPECT_EQ(VekgParty->ScreenY(), 7 * 16 + 16);
}

TEST_F(Party, EncounterRollsUseTheCounterFactor) {
  struct Case {
    int32_t CounterBefore;
    uint32_t Draw;
    bool Pending;
  };
  // 25 steps on normal ground: factor 1/16 below 500 (163.84 in 65536), factor 2 from 2500 to 3500 (5242.88).
  for (Case C : {Case{0, 163, true}, Case{0, 164, false}, Case{300, 163, true}, Case{2500, 5242, true},
                 Case{2500, 5243, false}, Case{20000, 65535, false}}) {
    // The bound is 65536 / 25 = 2621.44 times the factor: a sixteenth gives 163.84, double gives
    // 5242.88. A draw below it is a hit, so 163 and 5242 hit while 164 and 5243 miss.
    VekgMap->SetEncounterSteps(25);
    VekgParty->EncounterCounter = C.CounterBefore;
    VekgParty->EncounterPending = false;
    // The seed is set right before the call, as a draw in between would use it up.
    NextDrawBelow65536(C.Draw);
    VekgParty->TestEncounter();
    EXPECT_EQ(VekgParty->EncounterPending, C.Pending) << C.CounterBefore << " draw " << C.Draw;
    if (!C.Pending) {
      EXPECT_EQ(VekgParty->EncounterCounter, C.CounterBefore + 100);
    }
  }
  VekgMap->SetEncounterSteps(0);
  VekgParty->EncounterCounter = 0;
  VekgParty->TestEncounter();
  EXPECT_EQ(VekgParty->EncounterCounter, 0) << "no encounters: nothing counts";
}

class FlashCounter : public TVekgScreenLinks {
public:
  int32_t Flashes = 0;
  void FlashScreen(int32_t, int32_t, int32_t, int32_t, int32_t) override { ++Flashes; }
};

// A loss of 50 would take 30 hit points below zero, so it is cut to leave 1. The member at 0 takes
// no damage and causes no flash, which is why two members give one flash.
TEST_F(Party, TerrainDamageLeavesOneHitPointAndFlashesPerMember) {
  FlashCounter Links;
  SetScreenLinks(&Links);
  DbTerrains->GetById(2)->Damage = 50;
  DbTerrains->GetById(2)->SoundOnDamageOnly = 1;
  // Terrain is looked up through the chip set, so giving the open ground terrain 2 puts the damage
  // under the party's step.
  ChipSet->Terrains[TVekChipSetItem::TileIndex(OpenTile)] = 2;
  DbHeroes->SetCount(2);
  VekgPlayer->Reset();
  VekgPartyInfo->AddMember(1);
  VekgPartyInfo->AddMember(2);
  VekgPartyInfo->GetMember(0)->Hp = 30;
  VekgPartyInfo->GetMember(1)->Hp = 0;
  VekgParty->SetPosition(0, 5, 5);
  // Move is called without a Frame, so the damage has to fall as the step begins.
  VekgParty->Move(drRight);
  EXPECT_EQ(VekgPartyInfo->GetMember(0)->Hp, 1);
  EXPECT_EQ(VekgPartyInfo->GetMember(1)->Hp, 0) << "a fallen member is not raised";
  EXPECT_EQ(Links.Flashes, 1);
}

// The two members differ in the accessory alone. The first shows the full loss, 80 - 50 = 30, and
// the second none; the single flash shows that a spared member does not flash.
TEST_F(Party, TerrainDamageSparesAMemberWhoseArmourBlocksIt) {
  FlashCounter Links;
  SetScreenLinks(&Links);
  DbTerrains->GetById(2)->Damage = 50;
  ChipSet->Terrains[TVekChipSetItem::TileIndex(OpenTile)] = 2;
  DbItems->SetCount(1);
  DbItems->GetById(1)->ItemType = itAccessory;
  DbItems->GetById(1)->BlocksTerrainDamage = true;
  DbHeroes->SetCount(2);
  for (int32_t Id = 1; Id <= 2; ++Id)
    for (int32_t Level = 1; Level <= 99; ++Level)
      DbHeroes->GetById(Id)->SetParam(0, Level, 100);
  VekgPlayer->Reset();
  VekgPartyInfo->AddMember(1);
  VekgPartyInfo->AddMember(2);
  VekgPartyInfo->GetMember(0)->Hp = 80;
  VekgPartyInfo->GetMember(1)->Hp = 80;
  VekgPartyInfo->GetMember(1)->SetEquipmentRaw(4, 1);
  VekgParty->SetPosition(0, 5, 5);
  VekgParty->Move(drRight);
  EXPECT_EQ(VekgPartyInfo->GetMember(0)->Hp, 30);
  EXPECT_EQ(VekgPartyInfo->GetMember(1)->Hp, 80);
  EXPECT_EQ(Links.Flashes, 1);
}

TEST_F(Party, APanMovesTheCameraAtItsSpeed) {
  Resize(60, 30, 0);
  VekgParty->SetPosition(0, 20, 10);
  VekgMap->SetDisplayX(20 * 256 - 2304);
  // Direction 1 is right, for 5 tiles at speed 3. The camera offset falls from 2304 by 5 x 256 =
  // 1280 to 1024; at 16 units a frame that takes 80 frames.
  VekgParty->PanScreen(1, 5, 3);
  EXPECT_EQ(VekgParty->CameraTargetX, 1024);
  EXPECT_EQ(VekgParty->PanFramesLeft(), 80);
  for (int32_t I = 0; I < 80; ++I)
    Frame();
  EXPECT_EQ(VekgParty->CameraX, 1024);
  // The view is the party's place less the offset, so a smaller offset moves it right, here from
  // 2816 to 4096.
  EXPECT_EQ(VekgMap->DisplayX, 20 * 256 - 1024);
  EXPECT_EQ(VekgParty->PanFramesLeft(), 0);
  VekgParty->ResetPan(6);
  EXPECT_EQ(VekgParty->PanSpeed, 128);
  // At the map's left edge the view cannot follow a pan, and the camera stays.
  VekgParty->SetPosition(0, 1, 10);
  VekgMap->SetDisplayX(0);
  VekgParty->SetCameraX(2304);
  // Direction 3 is left, which would raise the offset. The view is already at 0, so the pan makes
  // no headway and stays unfinished.
  VekgParty->PanScreen(3, 2, 4);
  Frame();
  EXPECT_EQ(VekgParty->CameraX, 2304);
  EXPECT_GT(VekgParty->PanFramesLeft(), 0);
}

TEST_F(Party, TheCancelKeyRequestsTheMenuOnlyWhenAllowed) {
  Input->Pressed = 1u << ibCancel;
  VekgSystem->MenuAllowed = false;
  Frame();
  EXPECT_FALSE(VekgParty->MenuRequested);
  VekgSystem->MenuAllowed = true;
  Frame();
  EXPECT_TRUE(VekgParty->MenuRequested);
  Input->Pressed = 0;
  // The request made in one frame is carried out in the next, which changes the scene and clears
  // the request.
  Frame();
  EXPECT_EQ(VekgSystem->SceneNumber, 1);
  EXPECT_FALSE(VekgParty->MenuRequested);
  // Without a menu scene the request goes nowhere and the map stays.
  GameScenes[1].reset();
  VekgSystem->SceneNumber = 0;
  VekgParty->MenuRequested = true;
  Frame();
  EXPECT_EQ(VekgSystem->SceneNumber, 0);
  EXPECT_FALSE(VekgParty->MenuRequested);
}

TEST_F(Party, TheSpriteIsTheLeadersOrNothing) {
  VekgParty->SpriteName = "Old";
  VekgPartyInfo->Clear();
  VekgParty->RefreshSprite();
  EXPECT_TRUE(VekgParty->SpriteName.empty()) << "an empty party shows nothing";
  DbHeroes->SetCount(1);
  DbHeroes->GetById(1)->SheetName = "";
  DbHeroes->GetById(1)->SheetIndex = 5;
  DbHeroes->GetById(1)->Transparent = true;
  VekgPlayer->Reset();
  VekgPartyInfo->AddMember(1);
  VekgParty->RefreshSprite();
  EXPECT_EQ(VekgParty->SpriteIndex, 5);
  EXPECT_EQ(VekgParty->Transparency, 3);
}

// Builds a map tree in memory and map files on disk. SetPosition with another map id loads the
// file and looks up inherited settings in the tree, so the entries, the file and Root->MapTree
// have to be in place before that call.
class MapChange : public Party {
protected:
  void WriteMap(int32_t Id) {
    TVekMap File;
    File.SaveToFile(GameFolder + MapFileName(Id));
  }
  TVekMapTreeItem &Entry(int32_t Id, int32_t Parent) {
    TVekMapTreeItem *E = Tree.GetOrCreate(Id);
    E->ParentId = Parent;
    return *E;
  }
  TVekMapTree Tree;
};

// The parents run 3, 2, 1, 0. Map 3 decides nothing itself, so the search goes up the chain:
// saving is settled by 2, music, escape and backdrop by 1. The value 2 means an own choice for
// music and backdrop, but a refusal for the permissions.
TEST_F(MapChange, MusicPermissionsAndBackdropComeFromTheTree) {
  Root->MapTree = &Tree;
  Entry(0, 0);
  Entry(1, 0).MusicMode = 2;
  Tree.GetById(1)->Music.FileName = "RootSong";
  Entry(2, 1).SavePermission = 2;
  Tree.GetById(1)->EscapePermission = 2;
  Tree.GetById(1)->BackdropMode = 2;
  Tree.GetById(1)->BackdropName = "Field";
  Entry(3, 2);
  WriteMap(3);
  VekgParty->SetPosition(3, 1, 1);
  EXPECT_EQ(VekgSystem->CurrentMusic().FileName, "RootSong") << "inherited through two parents";
  EXPECT_FALSE(VekgSystem->SaveAllowed);
  EXPECT_FALSE(VekgSystem->EscapeAllowed);
  EXPECT_TRUE(VekgSystem->TeleportAllowed) << "no entry decides: unchanged";
  EXPECT_EQ(VekgSystem->BattleBackground, "Field");
}

TEST_F(MapChange, AllInheritingMusicConsultsTheRootEntryLast) {
  Root->MapTree = &Tree;
  Entry(0, 0).MusicMode = 2;
  Tree.GetById(0)->Music.FileName = "TopSong";
  Entry(4, 0);
  WriteMap(4);
  VekgParty->SetPosition(4, 1, 1);
  EXPECT_EQ(VekgSystem->CurrentMusic().FileName, "TopSong");
}

TEST_F(MapChange, OnTheSameMapOnlyTheViewFollows) {
  Root->MapTree = &Tree;
  Entry(0, 0);
  Entry(5, 0);
  WriteMap(5);
  VekgParty->SetPosition(5, 1, 1);
  // The loaded map is enlarged in place and then given a marker value, which a second load would
  // not leave standing.
  Map->LowerLayer->Resize(50, 50);
  VekgMap->EncounterStepsOverride = 4;
  VekgParty->SetPosition(5, 30, 30);
  EXPECT_EQ(VekgMap->EncounterStepsOverride, 4) << "not loaded again";
  EXPECT_EQ(VekgMap->DisplayX, 30 * 256 - 2304);
}

} // namespace
} // namespace fbw::test

namespace fbw::test {
namespace {

// Three vehicles as plain map characters, with the airship's counters.
class TestVehicles : public TVekgVehicleLinks {
public:
  TTestCharacter Boat{0}, Ship{0}, Airship{0};
  int32_t Ascent = 0, Descent = 0;
  // A kind outside 1 to 3, such as the 0 of a party on foot, gives null, and FollowParty and
  // ResetVehicleFacing then do nothing.
  TVekgCharacter *Vehicle(int32_t Kind) override {
    return Kind == 1   ? &Boat
           : Kind == 2 ? &Ship
           : Kind == 3 ? static_cast<TVekgCharacter *>(&Airship)
                       : nullptr;
  }
  void FollowParty(int32_t Kind) override {
    if (TVekgCharacter *V = Vehicle(Kind))
      V->SetPosition(VekgParty->MapId, VekgParty->X, VekgParty->Y);
  }
  int32_t VehicleSpeed(int32_t Kind) override { return Kind + 3; }
  void ResetVehicleFacing(int32_t Kind) override {
    if (TVekgCharacter *V = Vehicle(Kind))
      V->Facing = drLeft;
  }
  int32_t AirshipAscent() override { return Ascent; }
  void SetAirshipAscent(int32_t V) override { Ascent = V; }
  int32_t AirshipDescent() override { return Descent; }
  void SetAirshipDescent(int32_t V) override { Descent = V; }
};

class Vehicles : public Party {
protected:
  void SetUp() override {
    Party::SetUp();
    SetVehicleLinks(&Links);
    // Map 99 is not the party's map, so a vehicle plays no part until a test has placed it.
    for (TVekgCharacter *V : {Links.Vehicle(1), Links.Vehicle(2), Links.Vehicle(3)})
      V->SetPosition(99, 0, 0);
    VekgParty->SetPosition(0, 5, 5);
    VekgParty->Direction = VekgParty->Facing = drRight;
  }
  void Decide() {
    Input->Pressed = 1u << ibDecision;
    Frame();
    Input->Pressed = 0;
  }
  TestVehicles Links;
};

TEST_F(Vehicles, TheDecisionKeyBoardsTheBoatInFrontAndLeavesItOntoLand) {
  Links.Boat.SetPosition(0, 6, 5);
  Block(6, 5); // water, as far as the party on foot is concerned
  Decide();
  EXPECT_TRUE(VekgParty->Boarding);
  // The party moves onto the boat's cell although it is blocked on foot. Boarding is a step of its
  // own, and Aboard is set when it has ended.
  EXPECT_EQ(VekgParty->X, 6);
  for (int32_t I = 0; I < 10; ++I)
    Frame();
  EXPECT_TRUE(VekgParty->Aboard);
  EXPECT_EQ(VekgParty->VehicleKind, 1);
  EXPECT_EQ(VekgParty->MoveSpeed, 4);
  EXPECT_EQ(VekgParty->Facing, drLeft);
  // Leaving toward a blocked cell is refused; toward land it steps off.
  VekgParty->Direction = drRight;
  Block(7, 5);
  EXPECT_FALSE(VekgParty->BoardOrLeaveVehicle());
  VekgParty->Direction = drUp;
  // The cell above, (6, 4), is open. The vehicle is given up as the step off begins: kind and
  // speed are already reset while Leaving is set.
  EXPECT_TRUE(VekgParty->BoardOrLeaveVehicle());
  EXPECT_TRUE(VekgParty->Leaving);
  EXPECT_FALSE(VekgParty->Aboard);
  EXPECT_EQ(VekgParty->VehicleKind, 0);
  EXPECT_EQ(VekgParty->Y, 4);
  EXPECT_EQ(VekgParty->MoveSpeed, VekgParty->SavedSpeed);
}

TEST_F(Vehicles, TheShipWinsWhenBothStandInFrontAndNothingIsBoardedFromAWall) {
  Links.Boat.SetPosition(0, 6, 5);
  Links.Ship.SetPosition(0, 6, 5);
  EXPECT_TRUE(VekgParty->BoardOrLeaveVehicle());
  EXPECT_EQ(VekgParty->VehicleKind, 2);
  VekgParty->SetPosition(0, 5, 8);
  // The boarding begun above is broken off by hand, since no frames run to finish it.
  VekgParty->Boarding = false;
  VekgParty->VehicleKind = 0;
  Links.Boat.SetPosition(0, 6, 8);
  ChipSet->LowerPassability[TVekChipSetItem::TileIndex(5002)] = 0x0B; // no way out to the right
  Map->LowerLayer->SetTile(5, 8, 5002);
  VekgParty->Direction = drRight;
  EXPECT_FALSE(VekgParty->BoardOrLeaveVehicle());
  Links.Boat.SetPosition(0, 9, 9);
  VekgParty->Direction = drUp;
  EXPECT_FALSE(VekgParty->BoardOrLeaveVehicle()) << "no vehicle in front";
}

TEST_F(Vehicles, TheAirshipRisesLandsAndRisesAgainWhereItCannotLand) {
  Links.Airship.SetPosition(0, 5, 5);
  EXPECT_TRUE(VekgParty->BoardOrLeaveVehicle());
  EXPECT_TRUE(VekgParty->Flying);
  EXPECT_TRUE(Links.Airship.Flying);
  EXPECT_EQ(VekgParty->MoveSpeed, 6);
  int32_t Rising = 0;
  while (VekgParty->AirshipLandingStep())
    ++Rising;
  // 32 steps cover the height of 256, which makes 8 a step; the call after the last one returns
  // false and ends the loop.
  EXPECT_EQ(Rising, 32);
  EXPECT_FALSE(VekgParty->CollidesWith(Links.Airship, false));
  // Over a blocked cell the landing ends in a new rise.
  Block(5, 5);
  // When aboard, the same call begins a landing. The ground is judged at the end of the 32 steps
  // down, and a blocked cell sets the ascent back to 256 with the party still aboard.
  EXPECT_TRUE(VekgParty->BoardOrLeaveVehicle());
  for (int32_t I = 0; I < 32; ++I)
    EXPECT_TRUE(VekgParty->AirshipLandingStep());
  EXPECT_TRUE(VekgParty->Aboard);
  EXPECT_EQ(Links.Ascent, 256);
  while (VekgParty->AirshipLandingStep()) {
  }
  Map->LowerLayer->SetTile(5, 5, OpenTile);
  EXPECT_TRUE(VekgParty->BoardOrLeaveVehicle());
  while (VekgParty->AirshipLandingStep()) {
  }
  EXPECT_FALSE(VekgParty->Aboard);
  EXPECT_FALSE(VekgParty->Flying);
  EXPECT_EQ(VekgParty->Facing, drDown);
  EXPECT_EQ(VekgParty->MoveSpeed, 4);
}

TEST_F(Vehicles, LeavingAtOnceStopsTheFlight) {
  Links.Airship.SetPosition(0, 5, 5);
  ASSERT_TRUE(VekgParty->BoardOrLeaveVehicle());
  // A descent of 100 stands for a landing under way. LeaveVehicle skips the remaining steps and
  // clears the counter and both flying flags.
  Links.Descent = 100;
  VekgParty->LeaveVehicle();
  EXPECT_FALSE(VekgParty->Aboard);
  EXPECT_FALSE(VekgParty->Flying);
  EXPECT_FALSE(Links.Airship.Flying);
  EXPECT_EQ(Links.Descent, 0);
  EXPECT_EQ(VekgParty->VehicleKind, 0);
}

} // namespace
} // namespace fbw::test

namespace fbw::test {
namespace {

class MapChangeEncounters : public MapChange {};

// Map 3 offers group 5 and its two areas offer 6 and 7. Position (4, 4) lies in the first area and
// outside the second, and group 6 is barred on terrain 2. One candidate remains, so the outcome
// does not depend on a random draw.
TEST_F(MapChangeEncounters, AnEncounterTakesTheGroupsOfTheMapAndItsAreasThatAllowTheTerrain) {
  Root->MapTree = &Tree;
  Entry(0, 0);
  Entry(3, 0).Encounters.SetCount(1);
  Tree.GetById(3)->Encounters.GetById(1)->MonsterGroupId = 5;
  TVekMapTreeItem &Inside = Entry(4, 3);
  Inside.Kind = 2;
  Inside.AreaRect = {0, 0, 10, 10};
  Inside.Encounters.SetCount(1);
  Inside.Encounters.GetById(1)->MonsterGroupId = 6;
  TVekMapTreeItem &Outside = Entry(5, 3);
  Outside.Kind = 2;
  Outside.AreaRect = {10, 10, 20, 20};
  Outside.Encounters.SetCount(1);
  Outside.Encounters.GetById(1)->MonsterGroupId = 7;
  DbMonsterGroups->SetCount(7);
  DbMonsterGroups->GetById(6)->SetTerrainCount(2);
  DbMonsterGroups->GetById(6)->Terrains.Set(2, 0);
  DbTerrains->GetById(2)->BattleBackground = "Plains";
  WriteMap(3);
  VekgParty->SetPosition(3, 4, 4);
  // Set after the move to map 3, so that loading the map cannot replace it. The new map's ground
  // is tile 0, which therefore carries the terrain.
  VekgMap->ChipSet = ChipSet;
  ChipSet->Terrains[TVekChipSetItem::TileIndex(0)] = 2;
  TBattleEntry &Battle = BattleLinks().BattleEntry();
  Battle.TroopId = 0;
  VekgParty->EncounterPending = true;
  VekgParty->StartEncounter();
  EXPECT_FALSE(VekgParty->EncounterPending);
  EXPECT_EQ(Battle.TroopId, 5) << "group 6 shuns the terrain, group 7's area lies elsewhere";
  EXPECT_EQ(Battle.TerrainId, 2);
  EXPECT_EQ(Battle.BackdropName, "Plains");
  EXPECT_TRUE(Battle.EscapeAllowed);
  // A backdrop set in the system goes before the terrain's, and the battle then gets terrain 0.
  VekgSystem->BattleBackground = "Cave";
  VekgParty->StartEncounter();
  EXPECT_EQ(Battle.BackdropName, "Cave");
  EXPECT_EQ(Battle.TerrainId, 0);
  Battle.TroopId = 0;
  GameScenes[2].reset();
  VekgParty->StartEncounter();
  EXPECT_EQ(Battle.TroopId, 0) << "no battle scene: no battle";
}

} // namespace
} // namespace fbw::test
