// The map scene: its frame, its drawing lists, teleports on a black or
// visible screen, battle starts with their conditions, the game-over check
// and F9 in test play. The world around the map (events, interpreter,
// message box, screen effects) is not built yet: its calls go to
// the default field links, which do nothing.
#include <gtest/gtest.h>

#include "battlers/VGD_Player.h"
#include "data/AssetLookup.h"
#include "data/GR_ChipSet.h"
#include "data/VD_Player.h"
#include "media/BmpImage.h"
#include "scenes/VS_Field.h"
#include "shell/GameMain.h"
#include "shell/GameParts.h"
#include "tests/shell/ShellFixture.h"
#include "tests/world/MapFixture.h"
#include "world/VGD_PartyInfo.h"

namespace fbw::test {
namespace {

// A character that counts its draws.
class TCounted : public TTestCharacter {
public:
  using TTestCharacter::TTestCharacter;
  void Draw(TNimbraBoard &Board) override {
    ++Draws;
    TTestCharacter::Draw(Board);
  }
  int32_t Draws = 0;
};

// An event that asks for a teleport the first time it is updated.
class TTeleporter : public TTestCharacter {
public:
  using TTestCharacter::TTestCharacter;
  // The base update runs first, then the request goes out through the global scene pointer. Asked
  // limits it to one request: without it each later update would ask again, and a test could not
  // expect TeleportPending to end up false.
  void Update() override {
    TTestCharacter::Update();
    if (!Asked) {
      Asked = true;
      VekFieldScene->RequestTeleport(0, 12, 9, 2);
    }
  }
  bool Asked = false;
};

// Each test gets a fresh scene on a map of 40 by 30 cells. The scene belongs to the fixture, while
// VekFieldScene only points at it so that characters such as TTeleporter can reach it.
class FieldScene : public MapWorldTest {
protected:
  void SetUp() override {
    MapWorldTest::SetUp();
    Resize(40, 30, 0);
    Scene = std::make_unique<TVekFieldScene>();
    VekFieldScene = Scene.get();
    VekgSystem->SceneNumber = SceneMap;
  }
  // The scene goes before the world it works on is torn down. IsTestPlay is global, so it is
  // cleared here to keep the F9 test from changing later ones.
  void TearDown() override {
    Scene.reset();
    IsTestPlay = false;
    MapWorldTest::TearDown();
  }
  // Puts a character on map 0 and hands ownership to the map. The reference is taken before the
  // move empties E, and it stays valid when EventList grows, because the character itself lives on
  // the heap.
  template <class T> T &Add(int32_t Id, int32_t X, int32_t Y) {
    auto E = std::make_unique<T>(Id);
    E->SetPosition(0, X, Y);
    T &Ref = *E;
    VekgMap->EventList.push_back(std::move(E));
    return Ref;
  }

  FakeDisplay Display;
  std::unique_ptr<TVekFieldScene> Scene;
};

TEST_F(FieldScene, TheFirstFrameFadesInAndLaterFramesRunTheCharacters) {
  Display.Screen.Brightness = 0;
  TTestCharacter &E = Add<TTestCharacter>(1, 5, 5);
  // The forced route holds one step, which takes the event from x 5 to x 6.
  Force(E, {1}, 8, false, false);
  Scene->Update();
  EXPECT_TRUE(Scene->Shown);
  EXPECT_EQ(Display.Screen.Brightness, 100);
  EXPECT_GT(Display.Waits, 5);
  EXPECT_EQ(E.X, 6) << "the event took its route step in the same frame";
  // Waits keeps counting over the whole test, so the plain frame is measured against the count
  // after the fade, not against zero.
  const int Waits = Display.Waits;
  Scene->Update();
  EXPECT_EQ(Display.Waits, Waits) << "a plain frame waits nowhere";
}

TEST_F(FieldScene, LeavingTheMapFadesOutAndBuildsAgainLater) {
  // Setting Shown by hand skips the first-frame fade, so the brightness checked below comes from
  // leaving the map alone.
  Scene->Shown = true;
  VekgParty->MenuRequested = true;
  Scene->Update();
  EXPECT_EQ(VekgSystem->SceneNumber, 1);
  EXPECT_FALSE(Scene->Shown);
  EXPECT_EQ(Display.Screen.Brightness, 0);
}

TEST_F(FieldScene, F9InTestPlayOpensTheDebugSceneWithoutAFade) {
  Scene->Shown = true;
  // One press serves both updates. The first must ignore it because IsTestPlay is still false.
  Env.Keys().Press(VK::F9);
  Scene->Update();
  EXPECT_EQ(VekgSystem->SceneNumber, SceneMap) << "only in test play";
  IsTestPlay = true;
  Scene->Update();
  EXPECT_EQ(VekgSystem->SceneNumber, SceneDebug);
  EXPECT_TRUE(Scene->Shown);
  EXPECT_EQ(Display.Screen.Brightness, 100);
}

// A negative result means the first argument is drawn first and so lies underneath. A in row 5
// precedes B in row 6 although its column is higher, 5 against 3: the row counts before the
// column.
TEST_F(FieldScene, DrawOrderIsLayerThenRowThenThePartyThenColumn) {
  TTestCharacter &A = Add<TTestCharacter>(1, 5, 5);
  TTestCharacter &B = Add<TTestCharacter>(2, 3, 6);
  VekgParty->SetPosition(0, 5, 5);
  EXPECT_LT(CompareDrawOrder(A, B), 0) << "higher row first";
  EXPECT_LT(CompareDrawOrder(A, *VekgParty), 0) << "the party after an event on its cell";
  B.Y = 5;
  EXPECT_LT(CompareDrawOrder(B, A), 0) << "then by column";
  B.Layer = 0;
  EXPECT_LT(CompareDrawOrder(B, A), 0);
  // Now both events share cell (5, 5) and layer 1. The result is 0, so their ids 1 and 2 do not
  // break the tie.
  B.X = 5;
  B.Layer = 1;
  EXPECT_EQ(CompareDrawOrder(A, B), 0);
}

TEST_F(FieldScene, EachLayerIsDrawnOnceAndALayerAboveTwoNever) {
  TCounted &Below = Add<TCounted>(1, 3, 3);
  Below.Layer = 0;
  TCounted &Same = Add<TCounted>(2, 4, 3);
  TCounted &Above = Add<TCounted>(3, 5, 3);
  Above.Layer = 2;
  TCounted &Odd = Add<TCounted>(4, 6, 3);
  Odd.Layer = 3;
  // The last cell of the map starts at pixel (624, 464), well outside a 320 by 240 screen showing
  // the map's top left corner.
  TCounted &Far = Add<TCounted>(5, 39, 29);
  Scene->Draw();
  EXPECT_EQ(Below.Draws, 1);
  EXPECT_EQ(Same.Draws, 1);
  EXPECT_EQ(Above.Draws, 1);
  EXPECT_EQ(Odd.Draws, 0);
  EXPECT_EQ(Far.Draws, 0) << "off the screen";
}

TEST_F(FieldScene, ATeleportOnABlackScreenNeitherErasesNorShows) {
  Display.Screen.Brightness = 0;
  // A frame other than 1, so that the reset to 1 can be seen.
  VekgParty->AnimFrame = 2;
  Scene->RequestTeleport(0, 7, 8, 1);
  Scene->ExecuteTeleport();
  EXPECT_EQ(Display.Waits, 0);
  EXPECT_EQ(VekgParty->X, 7);
  EXPECT_EQ(VekgParty->Facing, drUp);
  EXPECT_EQ(VekgParty->AnimFrame, 1) << "the walking animation is reset";
  EXPECT_FALSE(Scene->TeleportPending);
}

TEST_F(FieldScene, WithoutAnEraseTransitionTheShowStillPlays) {
  VekgSystem->SetTransition(stTeleportErase, 20);
  Scene->RequestTeleport(0, 7, 8, 0);
  Scene->ExecuteTeleport();
  EXPECT_GT(Display.Waits, 0);
  EXPECT_EQ(Display.Screen.Brightness, 100);
  EXPECT_EQ(VekgParty->Facing, 2) << "facing 0 keeps it";
}

TEST_F(FieldScene, ATeleportAskedForDuringTheEventUpdateHappensInTheSameCall) {
  Add<TTeleporter>(1, 1, 1);
  Display.Screen.Brightness = 0;
  // The event update inside ExecuteTeleport raises a second request, for (12, 9) facing right. The
  // party must end there and not at (3, 3), with no request left over.
  Scene->RequestTeleport(0, 3, 3, 0);
  Scene->ExecuteTeleport();
  EXPECT_FALSE(Scene->TeleportPending);
  EXPECT_EQ(VekgParty->X, 12);
  EXPECT_EQ(VekgParty->Y, 9);
  EXPECT_EQ(VekgParty->Facing, drRight);
}

TEST_F(FieldScene, NothingHappensWhileThePartyStepsOffAVehicle) {
  // While Leaving is set, ExecuteTeleport returns with the request still pending; it is postponed,
  // not lost.
  VekgParty->Leaving = true;
  Scene->RequestTeleport(0, 3, 3, 0);
  Scene->ExecuteTeleport();
  EXPECT_TRUE(Scene->TeleportPending);
  Scene->Reset();
  EXPECT_FALSE(Scene->TeleportPending) << "a reset drops the request";
}

TEST_F(FieldScene, BattleStartsTakeTheirConditionFromTheTerrain) {
  struct Case {
    int32_t Preset, TerrainId, Flags, Want;
  };
  // Chances of 100 take the luck out of the rolls, leaving the flags to decide. A preset condition
  // of 3 is kept, and terrain 0 gives none. Flags 15 allow all four conditions and the first wins,
  // giving 1; flags 8 leave only the fourth, giving 4.
  DbTerrains->GetById(2)->InitiativeChance = 100;
  DbTerrains->GetById(2)->BackAttackChance = 100;
  DbTerrains->GetById(2)->SurroundChance = 100;
  DbTerrains->GetById(2)->PincerChance = 100;
  for (Case C :
       {Case{3, 2, 15, 3}, Case{0, 0, 15, 0}, Case{0, 2, 15, 1}, Case{0, 2, 8, 4}, Case{0, 2, 0, 0}}) {
    DbTerrains->GetById(2)->SpecialFlags = C.Flags;
    // Entry refers to the shared battle entry, into which StartBattle writes its result, so each
    // case has to set the condition and terrain again.
    TBattleEntry &Entry = BattleLinks().BattleEntry();
    Entry.Condition = C.Preset;
    Entry.TerrainId = C.TerrainId;
    // The case before left SceneBattle here; without this line the check below could pass on that
    // old value.
    VekgSystem->SceneNumber = SceneMap;
    Scene->StartBattle();
    EXPECT_EQ(VekgSystem->SceneNumber, SceneBattle);
    EXPECT_EQ(Entry.Condition, C.Want) << C.Preset << " " << C.TerrainId << " " << C.Flags;
  }
  // Without a preset condition the terrain has to be looked up, and id 9 is missing.
  BattleLinks().BattleEntry().Condition = 0;
  BattleLinks().BattleEntry().TerrainId = 9;
  EXPECT_THROW(Scene->StartBattle(), Exception) << "a terrain that does not exist";
}

TEST_F(FieldScene, GameOverOnlyWhenEveryMemberIsDown) {
  VekgPartyInfo->Clear();
  Scene->CheckGameOver();
  EXPECT_EQ(VekgSystem->SceneNumber, SceneMap) << "an empty party is no game over";
  // Both heroes must exist in the database before they can join. Hero ids start at 1, member
  // positions at 0.
  DbHeroes->SetCount(2);
  VekgPlayer->Reset();
  VekgPartyInfo->AddMember(1);
  VekgPartyInfo->AddMember(2);
  // The first member is down and the second is not, so a check that stopped at the first member
  // would fail here.
  VekgPartyInfo->GetMember(0)->Hp = 0;
  VekgPartyInfo->GetMember(1)->Hp = 3;
  Scene->CheckGameOver();
  EXPECT_EQ(VekgSystem->SceneNumber, SceneMap);
  VekgPartyInfo->GetMember(1)->Hp = 0;
  Scene->CheckGameOver();
  EXPECT_EQ(VekgSystem->SceneNumber, 7);
  EXPECT_EQ(Display.Screen.Brightness, 0);
}

TEST_F(FieldScene, AnInnRestHealsEveryMemberAndWaitsAtMostTenSeconds) {
  DbHeroes->SetCount(1);
  VekgPlayer->Reset();
  VekgPartyInfo->AddMember(1);
  // Starting from 0 HP shows that the rest also brings back a member who is down.
  VekgPartyInfo->GetMember(0)->Hp = 0;
  Scene->RestAtInn();
  EXPECT_EQ(VekgPartyInfo->GetMember(0)->Hp, VekgPartyInfo->GetMember(0)->MaxHp());
  EXPECT_LT(Display.Waits, 600 + 100) << "no music plays: the wait ends at once";
  EXPECT_EQ(Display.Screen.Brightness, 100);
}

} // namespace
} // namespace fbw::test

namespace fbw::test {
namespace {

// The three passes on real pictures: a tile set whose lower tile 5000 is
// colour 3, whose upper tile 10001 is colour 9, and a white party.
class FieldScenePasses : public FieldScene {
protected:
  void SetUp() override {
    FieldScene::SetUp();
    TBitmap Sheet;
    Sheet.SetFormat(8, 480, 256);
    Sheet.Palette[3] = {0, 128, 0, 0};
    Sheet.Palette[5] = {255, 255, 255, 0};
    Sheet.Palette[9] = {255, 0, 0, 0};
    WritePicture("ChipSet/Tiles.bmp", Sheet, [&](TBitmap &B) {
      // The probe only works out where tiles lie in a sheet, so the painted cells follow the same
      // layout the drawing uses. Upper tile 10001 is entry 1, the same index as in
      // UpperPassability.
      TVekChipSetGraphic Probe;
      Probe.AssignPositions();
      Fill(B, Probe.Kinds[18], 3);
      Fill(B, Probe.Upper[1], 9);
    });
    TBitmap Hero;
    Hero.SetFormat(8, 288, 256);
    Hero.Palette[5] = {255, 255, 255, 0};
    // With every pixel white, the party looks the same whichever facing or walking frame is drawn.
    for (int32_t Y = 0; Y < 256; ++Y)
      for (int32_t X = 0; X < 288; ++X)
        Hero.ScanLine(Y)[X] = 5;
    WritePicture("CharSet/White.bmp", Hero, [](TBitmap &) {});
    ChipSet->FileName = "Tiles";
    Map->ChipSetGraphic->SetChipSet(*ChipSet);
    // As a map load leaves them: colour 0 is not drawn.
    Map->ChipSetGraphic->SetSkipTransparent(true);
    Map->CharSetGraphic->Transparent = true;
    VekgParty->SetPosition(0, 5, 5);
    VekgParty->SetSprite("White", 0);
    // The cell right above the party at (5, 5). The sprite is taller than a cell, so its head
    // reaches into this one.
    Map->UpperLayer->SetTile(5, 4, 10001);
  }
  // Paints the bitmap, encodes it as BMP in memory and writes it into the game folder, where the
  // normal picture loading finds it.
  template <class TPaint> void WritePicture(const std::string &Name, TBitmap &B, TPaint Paint) {
    Paint(B);
    TMemoryStream Bytes;
    WriteBmpImage(B, Bytes);
    Env.WriteGameFile(Name, std::string(Bytes.Bytes().begin(), Bytes.Bytes().end()));
  }
  // Row and Col count steps of 8 pixels although a tile measures 16 by 16: a Row of 2 starts at y
  // 16.
  static void Fill(TBitmap &B, const TChipSetKind &Place, uint8_t Colour) {
    for (int32_t Y = 0; Y < 16; ++Y)
      for (int32_t X = 0; X < 16; ++X)
        B.ScanLine(Place.Row * 8 + Y)[Place.Col * 8 + X] = Colour;
  }
  uint16_t At(int32_t X, int32_t Y) { return Display.Screen.ScanLine(Y)[X]; }
};

TEST_F(FieldScenePasses, AnUpperTileDrawnAboveCoversThePartysHeadAndOneBelowDoesNot) {
  // 0x1F and the later 0x0F differ only in bit 0x10, which moves the tile above the party.
  ChipSet->UpperPassability[1] = 0x1F;
  Scene->Draw();
  // Cell (5, 4) covers x 80 to 95 and y 64 to 79, so (88, 70) is where head and tile overlap. (88,
  // 90) lies in the party's own cell, and (8, 8) is bare ground. The colours are only compared
  // with each other, so no packed 16-bit value needs to be known.
  const uint16_t Red = At(88, 70), Ground = At(8, 8), White = At(88, 90);
  EXPECT_NE(Red, Ground);
  EXPECT_NE(Red, White);
  EXPECT_NE(White, Ground);
  ChipSet->UpperPassability[1] = 0x0F;
  Scene->Draw();
  EXPECT_EQ(At(88, 70), White) << "drawn in the first pass, the party stands over it";
  EXPECT_EQ(At(8, 8), Ground);
}

} // namespace
} // namespace fbw::test
