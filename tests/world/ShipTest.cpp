// The three vehicles as map characters: their new-game state from the map
// tree, passability over land, water and deep water by kind, collisions,
// the animation, the airship's flight offsets, the graphic override and
// its saved form, and boarding, riding, leaving and landing with the party
// through the links the runtime-state root installs, with vehicle music.
#include <gtest/gtest.h>

#include "data/VD_MapTree.h"
#include "data/VD_System.h"
#include "media/BmpImage.h"
#include "media/NimbraBoard.h"
#include "media/Streams.h"
#include "tests/world/MapFixture.h"
#include "world/VGD_Ship.h"

namespace fbw::test {
namespace {

class Ships : public MapWorldTest {
protected:
  static constexpr int32_t WaterTile = 5002; // terrain 2: boats and ships
  static constexpr int32_t DeepTile = 5003;  // terrain 3: ships only
  static constexpr int32_t ReefTile = 5004;  // terrain 4: no vessel, the airship may not land
  static constexpr int32_t LowUpper = 10001; // an upper tile below the characters

  // Terrains are set up first and then tied to tiles through the chipset. TileIndex turns a tile
  // number into its place in the chipset's tables, so Paint with one of these tiles is enough to
  // give a square its terrain.
  void SetUp() override {
    MapWorldTest::SetUp();
    DbTerrains->SetCount(4);
    DbTerrains->GetById(2)->BoatPassable = DbTerrains->GetById(2)->ShipPassable = true;
    DbTerrains->GetById(3)->ShipPassable = true;
    // The reef can be flown over but not landed on, which lets a test refuse a landing without
    // also stopping the flight.
    DbTerrains->GetById(4)->AirshipPassable = true;
    DbTerrains->GetById(4)->AirshipLanding = false;
    ChipSet->Terrains[TVekChipSetItem::TileIndex(WaterTile)] = 2;
    ChipSet->Terrains[TVekChipSetItem::TileIndex(DeepTile)] = 3;
    ChipSet->Terrains[TVekChipSetItem::TileIndex(ReefTile)] = 4;
    ChipSet->UpperPassability[TVekChipSetItem::TileIndex(LowUpper)] = 0x0F;
    // All three vehicles are parked on map 99, away from the party's map 0, so a vehicle only
    // counts in a test that places it itself.
    for (TVekgShip *V : {VekgShip1, VekgShip2, VekgShip3})
      V->SetPosition(99, 0, 0);
    VekgParty->SetPosition(0, 5, 5);
  }
  void Paint(int32_t X, int32_t Y, int32_t Tile) { Map->LowerLayer->SetTile(X, Y, Tile); }
  // Frames until the party's step ends, at most 64.
  void FinishStep() {
    // At least one frame runs even when no step is under way at the call. The cap of 64 keeps a
    // step that never ends from hanging the test.
    for (int32_t I = 0; I < 64 && (VekgParty->StepRemaining > 0 || I == 0); ++I)
      Frame();
  }
  // Plays a music of that name now.
  static void PlaySong(const char *Name) {
    // Gives the system a current music, so the vehicle tests can check that it comes back after
    // the ride.
    TVekMusic M;
    M.FileName = Name;
    VekgSystem->PlayMusic(M, false);
  }
};

TEST_F(Ships, ClearTakesTheStartOfEachKindItsSpeedAndFacesLeft) {
  TVekMapTree Tree;
  Tree.StartPositions.Set(1, 3, 4, 5);
  Tree.StartPositions.Set(2, 6, 7, 8);
  Tree.StartPositions.Set(3, 9, 10, 11);
  // Root only points at this local tree, so the pointer is cleared at the end of the test, before
  // the tree is destroyed.
  Root->MapTree = &Tree;
  WriteWhiteSheet("Skies");
  DbSystem->AirshipSheet = "Skies";
  DbSystem->AirshipIndex = 2;
  struct Case {
    TVekgShip *Ship;
    int32_t Kind, MapId, X, Y, Speed;
  };
  for (Case C :
       {Case{VekgShip1, 1, 3, 4, 5, 4}, Case{VekgShip2, 2, 6, 7, 8, 4}, Case{VekgShip3, 3, 9, 10, 11, 5}}) {
    // Left over from an imagined flight, so the zeros below can only come from Clear.
    C.Ship->Ascent = C.Ship->Descent = 40;
    C.Ship->Clear();
    EXPECT_EQ(C.Ship->Kind, C.Kind);
    EXPECT_EQ(C.Ship->Id, 0);
    EXPECT_EQ(C.Ship->MapId, C.MapId);
    EXPECT_EQ(C.Ship->X, C.X);
    EXPECT_EQ(C.Ship->Y, C.Y);
    EXPECT_EQ(C.Ship->MoveSpeed, C.Speed);
    EXPECT_EQ(C.Ship->Direction, drLeft);
    EXPECT_EQ(C.Ship->Facing, drLeft);
    EXPECT_EQ(C.Ship->Ascent, 0);
    EXPECT_EQ(C.Ship->Descent, 0);
  }
  // Clear also takes sheet and cell from the database, here for the airship.
  EXPECT_EQ(VekgShip3->SpriteName, "Skies");
  EXPECT_EQ(VekgShip3->SpriteIndex, 2);
  Root->MapTree = nullptr;
}

TEST_F(Ships, EachKindPassesTheTerrainItsKindAllows) {
  struct Case {
    int32_t Kind, Lower, Upper;
    bool Expected;
    const char *What;
  };
  // Boats and ships need terrain open to their kind, and the boat is also stopped by an upper tile
  // below the characters. The airship ignores upper tiles and walls; the terrain's airship flag
  // alone decides its rows.
  const Case Cases[] = {
      {1, WaterTile, 10000, true, "boat on water"},
      {1, DeepTile, 10000, false, "boat on deep water"},
      {1, OpenTile, 10000, false, "boat on land, upper tile above the characters"},
      {1, WaterTile, LowUpper, false, "boat on water under an upper tile below the characters"},
      {2, WaterTile, 10000, true, "ship on water"},
      {2, DeepTile, 10000, true, "ship on deep water"},
      {2, OpenTile, 10000, false, "ship on land"},
      {3, OpenTile, LowUpper, true, "airship over land, whatever the upper tile"},
      {3, BlockedTile, 10000, true, "airship over a wall"},
      {3, WaterTile, 10000, false, "airship where the terrain forbids it"},
  };
  // Closes terrain 2 to the airship for the last row; the boat and ship rows read other flags and
  // are not affected.
  DbTerrains->GetById(2)->AirshipPassable = false;
  for (const Case &C : Cases) {
    // Both layers of the target square are painted anew for each row, so no tile of the row before
    // remains. The question is the same each time: one step right from 6,5.
    Paint(7, 5, C.Lower);
    Map->UpperLayer->SetTile(7, 5, C.Upper);
    TVekgShip *Ship = ShipOfKind(C.Kind);
    Ship->SetPosition(0, 6, 5);
    EXPECT_EQ(Ship->CanMove(6, 5, 7, 5), C.Expected) << C.What;
    // Parked again, so that this vehicle does not stand on the map during the next row.
    Ship->SetPosition(99, 0, 0);
  }
  VekgShip1->SetPosition(0, 6, 5);
  EXPECT_FALSE(VekgShip1->CanMove(6, 5, 6, 15)) << "off the map";
  Paint(7, 5, OpenTile);
  // The same land square that the table refuses to a boat is now open.
  VekgShip1->EffectiveThrough = true;
  EXPECT_TRUE(VekgShip1->CanMove(6, 5, 7, 5)) << "through passes everywhere on the map";
}

TEST_F(Ships, ATileEventBelowTheCharactersClosesTheWaterToBoats) {
  Paint(7, 5, WaterTile);
  TTestCharacter &Buoy = AddEvent(1, 7, 5);
  // With an empty sprite name the event is drawn as upper tile 10000 + SpriteIndex. Index 1
  // therefore gives 10001, the tile made low in SetUp, and it blocks the boat like a map tile
  // would, although the water below is open.
  Buoy.Layer = 0;
  Buoy.SpriteName.clear();
  Buoy.SpriteIndex = 1; // upper tile 10001, below the characters
  VekgShip1->SetPosition(0, 6, 5);
  EXPECT_FALSE(VekgShip1->CanMove(6, 5, 7, 5));
  Buoy.SpriteIndex = 0; // upper tile 10000, above the characters
  EXPECT_TRUE(VekgShip1->CanMove(6, 5, 7, 5));
}

TEST_F(Ships, BoatsStopAtCharactersAndTheAirshipFliesOverThem) {
  Paint(7, 5, WaterTile);
  TTestCharacter &Swimmer = AddEvent(1, 7, 5);
  VekgShip1->SetPosition(0, 6, 5);
  EXPECT_FALSE(VekgShip1->CanMove(6, 5, 7, 5)) << "an event on the boat's layer";
  // Off the boat's layer the event no longer blocks, though it still stands on the same square.
  Swimmer.Layer = 2;
  EXPECT_TRUE(VekgShip1->CanMove(6, 5, 7, 5));
  // Back on the blocking layer, so the airship is tried against the same obstacle that stopped the
  // boat.
  Swimmer.Layer = 1;
  VekgShip3->SetPosition(0, 6, 5);
  EXPECT_TRUE(VekgShip3->CanMove(6, 5, 7, 5)) << "the airship ignores characters";
  // The party stands on the target square, which is painted as water, so nothing but the party
  // could refuse the step. The swimmer is moved off to 9,9 to stay out of the question.
  VekgParty->SetPosition(0, 7, 6);
  Paint(7, 6, WaterTile);
  Swimmer.SetPosition(0, 9, 9);
  EXPECT_TRUE(VekgShip1->CanMove(7, 5, 7, 6)) << "never against the party";
}

TEST_F(Ships, AVehicleOnAnotherMapIsNeitherShownNorAmongTheMapsCharacters) {
  // Counted while all vehicles are parked elsewhere, so the later difference of one is the ship
  // alone.
  const int32_t Before = VekgMap->CharacterCount();
  VekgShip2->SetPosition(0, 3, 3);
  EXPECT_EQ(VekgMap->CharacterCount(), Before + 1);
  EXPECT_TRUE(VekgShip2->IsOnScreen());
  VekgShip2->SetPosition(7, 3, 3);
  EXPECT_EQ(VekgMap->CharacterCount(), Before);
  EXPECT_FALSE(VekgShip2->IsOnScreen());
}

TEST_F(Ships, VesselsAnimateAlwaysAndALandedAirshipRestsOnFrameOne) {
  VekgShip1->SetPosition(0, 3, 3);
  VekgShip1->AnimFrame = 0;
  // A counter above zero means standing. Fifteen updates leave the frame at 0 and the sixteenth
  // advances it; with the counter at zero the twelfth does, counted anew from the last change.
  VekgShip1->StopCounter = 5; // standing: a new frame every 16 updates
  for (int32_t I = 0; I < 15; ++I)
    VekgShip1->UpdateAnimation();
  EXPECT_EQ(VekgShip1->AnimFrame, 0);
  VekgShip1->UpdateAnimation();
  EXPECT_EQ(VekgShip1->AnimFrame, 1);
  VekgShip1->StopCounter = 0; // moving: every 12
  for (int32_t I = 0; I < 11; ++I)
    VekgShip1->UpdateAnimation();
  EXPECT_EQ(VekgShip1->AnimFrame, 1);
  VekgShip1->UpdateAnimation();
  EXPECT_EQ(VekgShip1->AnimFrame, 2);
  // Not flying, so a single update discards any frame and count: 3 becomes 1 and 9 becomes 0. With
  // Flying set, the next update counts up from that 0.
  VekgShip3->AnimFrame = 3;
  VekgShip3->AnimCounter = 9;
  VekgShip3->UpdateAnimation();
  EXPECT_EQ(VekgShip3->AnimFrame, 1);
  EXPECT_EQ(VekgShip3->AnimCounter, 0);
  VekgShip3->Flying = true;
  VekgShip3->UpdateAnimation();
  EXPECT_EQ(VekgShip3->AnimCounter, 1) << "in flight it animates";
}

TEST_F(Ships, TheFlyingAirshipStandsAboveItsShadow) {
  struct Case {
    int32_t Ascent, Descent, Shadow, Raise;
  };
  // Ascent counts down, so while rising the shadow is 256 - Ascent; during a landing it is Descent
  // itself. Raise is the shadow divided by 16 without remainder: 128 gives 8, and 8 gives 0.
  for (Case C : {Case{0, 0, 256, 16}, Case{256, 0, 0, 0}, Case{128, 0, 128, 8}, Case{0, 128, 128, 8},
                 Case{0, 256, 256, 16}, Case{0, 8, 8, 0}}) {
    VekgShip3->Ascent = C.Ascent;
    VekgShip3->Descent = C.Descent;
    // No row expects -1, so a value that FlightOffsets failed to write would show up.
    int32_t Shadow = -1, Raise = -1;
    VekgShip3->FlightOffsets(Shadow, Raise);
    EXPECT_EQ(Shadow, C.Shadow) << C.Ascent << " " << C.Descent;
    EXPECT_EQ(Raise, C.Raise) << C.Ascent << " " << C.Descent;
  }
}

// The topmost lit row of the board; -1 when nothing is lit.
int32_t TopRow(TNimbraBoard &Board) {
  // Any pixel other than 0 counts as lit, so the board must be cleared before the drawing that is
  // to be measured.
  for (int32_t Y = 0; Y < Board.Height(); ++Y)
    for (int32_t X = 0; X < Board.Width(); ++X)
      if (Board.ScanLine(Y)[X] != 0)
        return Y;
  return -1;
}

TEST_F(Ships, TheFullyRisenAirshipIsDrawnSixteenPixelsUp) {
  WriteWhiteSheet("Skies");
  DbSystem->AirshipSheet = "Skies";
  // Reads the sheet name set in the database just above; without it the ship would keep its
  // earlier graphic.
  VekgShip3->RefreshGraphic();
  VekgShip3->SetPosition(0, 5, 5);
  TNimbraBoard Board;
  Board.SetSize(320, 240);
  Board.Clear();
  VekgShip3->Draw(Board);
  const int32_t Landed = TopRow(Board);
  // The risen airship is drawn 16 rows higher. If the landed one began nearer the top, the picture
  // would be cut off at row 0 and the difference would come out too small.
  ASSERT_GE(Landed, 16);
  VekgShip3->Flying = true;
  // Flying with neither rise nor landing left means full height, the 0, 0 case of FlightOffsets.
  VekgShip3->Ascent = VekgShip3->Descent = 0;
  Board.Clear();
  VekgShip3->Draw(Board);
  EXPECT_EQ(TopRow(Board), Landed - 16);
  VekgShip3->Descent = 128;
  // Without this, the higher picture of the drawing before would still be the topmost lit row.
  Board.Clear();
  VekgShip3->Draw(Board);
  EXPECT_EQ(TopRow(Board), Landed - 8) << "halfway down the landing";
}

TEST_F(Ships, TheDatabasesGraphicIsNoOverrideAndSurvivesASaveAsTheDatabases) {
  for (const char *Name : {"Vessels", "NewVessels", "Raft"})
    WriteWhiteSheet(Name);
  DbSystem->BoatSheet = "Vessels";
  DbSystem->BoatIndex = 0;
  // Sheet and cell both match the database, so no override is stored and the name stays empty.
  VekgShip1->SetGraphic("Vessels", 0);
  EXPECT_TRUE(VekgShip1->GraphicName.empty());
  EXPECT_EQ(VekgShip1->GraphicIndex, 0);
  VekgShip1->SetGraphic("Vessels", 1);
  EXPECT_EQ(VekgShip1->GetGraphicName(), "Vessels");
  EXPECT_EQ(VekgShip1->GetGraphicIndex(), 1) << "another cell of the same sheet is an override";
  // Returns to the database's own graphic, which drops the override before saving.
  VekgShip1->SetGraphic("Vessels", 0);
  TMemoryStream Saved;
  VekgShip1->SaveToStream(Saved);
  // The database changes between saving and loading. As the save carries no override, the loaded
  // boat follows the new sheet.
  DbSystem->BoatSheet = "NewVessels";
  Saved.SetPosition(0);
  TVekgShip Loaded(1);
  Loaded.LoadFromStream(Saved);
  EXPECT_EQ(Loaded.SpriteName, "NewVessels") << "the database's graphic of the time of loading";
  // A real override is kept by name and cell and comes back from the save as it was.
  VekgShip2->SetGraphic("Raft", 5);
  // The stream is used again, so the boat's bytes are removed first; otherwise they could mix with
  // the ship's.
  Saved.Clear();
  VekgShip2->SaveToStream(Saved);
  Saved.SetPosition(0);
  TVekgShip Raft(2);
  Raft.LoadFromStream(Saved);
  EXPECT_EQ(Raft.SpriteName, "Raft");
  EXPECT_EQ(Raft.SpriteIndex, 5);
}

TEST_F(Ships, TheSavedFormRoundTripsByteForByte) {
  WriteWhiteSheet("Balloon");
  VekgShip3->SetPosition(0, 4, 6);
  // Ascent and Descent get different values, so fields swapped in reading would be noticed.
  VekgShip3->Ascent = 64;
  VekgShip3->Descent = 8;
  VekgShip3->Flying = true;
  VekgShip3->SetGraphic("Balloon", 3);
  VekgShip3->RefreshGraphic();
  TMemoryStream First;
  VekgShip3->SaveToStream(First);
  First.SetPosition(0);
  TVekgShip Copy(3);
  Copy.LoadFromStream(First);
  EXPECT_EQ(Copy.Kind, 3);
  EXPECT_EQ(Copy.Ascent, 64);
  EXPECT_EQ(Copy.Descent, 8);
  EXPECT_TRUE(Copy.Flying);
  EXPECT_EQ(Copy.X, 4);
  // Saving the copy again and comparing the bytes also covers the saved fields that are not
  // checked one by one above.
  TMemoryStream Second;
  Copy.SaveToStream(Second);
  EXPECT_EQ(Second.Bytes(), First.Bytes());
  // A saved kind that names another vehicle does not change what this one is.
  First.SetPosition(0);
  // Reads the airship's save, kind 3, into a boat.
  TVekgShip Boat(1);
  Boat.LoadFromStream(First);
  EXPECT_EQ(Boat.Kind, 1);
}

TEST_F(Ships, AVehiclePlacedOffItsMapIsHeldInsideIt) {
  struct Case {
    uint8_t ScrollType;
    int32_t X, Y, EX, EY;
  };
  // Scroll types: 0 none, 1 vertical, 2 horizontal, 3 both (the map's loop flags).
  for (Case C :
       {Case{0, 25, -3, 19, 0}, Case{0, -1, 40, 0, 14}, Case{3, 23, -2, 3, 13}, Case{0, 4, 6, 4, 6}}) {
    // The size and loop flags must be set before SetPosition, which uses them. Without a loop, 25
    // is held at 19 and -3 at 0 on a map of 20 by 15; with both loops, 23 wraps to 3 and -2 to 13.
    Resize(20, 15, C.ScrollType);
    VekgShip1->SetPosition(0, C.X, C.Y);
    EXPECT_EQ(VekgShip1->X, C.EX) << C.X << "," << C.Y << " scroll " << int(C.ScrollType);
    EXPECT_EQ(VekgShip1->Y, C.EY) << C.X << "," << C.Y << " scroll " << int(C.ScrollType);
  }
  Resize(20, 15, 0);
  // Map 8 is not the current scene, so 30, 30 is kept although it lies outside the current 20 by
  // 15.
  VekgShip1->SetPosition(8, 30, 30);
  EXPECT_EQ(VekgShip1->X, 30) << "another map's size is not known until the party is there";
}

TEST_F(Ships, TheBoatIsBoardedRiddenOverWaterAndLeftOntoLandWithItsMusic) {
  DbSystem->BoatMusic.FileName = "Rowing";
  PlaySong("Village");
  // Water covers only row 5 from 6 to 8, so the row below, where the boat is refused and the party
  // later steps off, stays land.
  for (int32_t X = 6; X <= 8; ++X)
    Paint(X, 5, WaterTile);
  VekgShip1->SetPosition(0, 6, 5);
  VekgParty->Direction = VekgParty->Facing = drRight;
  // The party stands at 5,5 facing the boat. The music changes at once, but Aboard is only checked
  // after the step onto the boat has ended.
  ASSERT_TRUE(VekgParty->BoardOrLeaveVehicle());
  EXPECT_EQ(VekgSystem->CurrentMusic().FileName, "Rowing");
  FinishStep();
  ASSERT_TRUE(VekgParty->Aboard);
  EXPECT_EQ(VekgParty->VehicleKind, 1);
  EXPECT_EQ(VekgParty->MoveSpeed, 4) << "the boat's speed";
  VekgParty->Move(drRight);
  FinishStep();
  EXPECT_EQ(VekgParty->X, 7);
  EXPECT_EQ(VekgShip1->X, 7) << "the boat follows the party";
  EXPECT_EQ(VekgShip1->Facing, drRight);
  // The refused step still turns the party downward, and that direction is used for leaving below.
  VekgParty->Move(drDown);
  EXPECT_EQ(VekgParty->StepRemaining, 0) << "the boat does not go onto land";
  // Leaving downward onto land.
  ASSERT_TRUE(VekgParty->BoardOrLeaveVehicle());
  EXPECT_TRUE(VekgParty->Leaving);
  // The party's square changes at the start of the step; Leaving stays set until the step is over.
  EXPECT_EQ(VekgParty->Y, 6);
  EXPECT_EQ(VekgShip1->Facing, drLeft);
  EXPECT_EQ(VekgSystem->CurrentMusic().FileName, "Village") << "the music before boarding";
  FinishStep();
  EXPECT_FALSE(VekgParty->Leaving);
  EXPECT_EQ(VekgShip1->X, 7);
  EXPECT_EQ(VekgShip1->Y, 5) << "the boat stays where it was left";
}

TEST_F(Ships, TheShipIsBoardedFromEachSide) {
  struct Case {
    TDirection Facing;
    int32_t PX, PY;
  };
  // Each row puts the party on a neighbouring square, facing the ship at 8,8.
  for (Case C : {Case{drUp, 8, 9}, Case{drRight, 7, 8}, Case{drDown, 8, 7}, Case{drLeft, 9, 8}}) {
    Paint(8, 8, DeepTile);
    VekgShip2->SetPosition(0, 8, 8);
    VekgParty->SetPosition(0, C.PX, C.PY);
    VekgParty->Direction = VekgParty->Facing = C.Facing;
    ASSERT_TRUE(VekgParty->BoardOrLeaveVehicle()) << int(C.Facing);
    FinishStep();
    EXPECT_TRUE(VekgParty->Aboard) << int(C.Facing);
    EXPECT_EQ(VekgParty->X, 8);
    EXPECT_EQ(VekgParty->Y, 8);
    // Off again the way it came.
    VekgParty->Direction = static_cast<TDirection>((C.Facing + 2) % 4);
    // Facing plus 2, modulo 4, is the opposite direction, so the party steps back onto the square
    // it boarded from.
    ASSERT_TRUE(VekgParty->BoardOrLeaveVehicle()) << int(C.Facing);
    FinishStep();
    EXPECT_EQ(VekgParty->X, C.PX);
    EXPECT_EQ(VekgParty->Y, C.PY);
    EXPECT_EQ(VekgParty->VehicleKind, 0);
  }
}

TEST_F(Ships, TheAirshipRisesFliesAndLandsOnlyWhereLandingIsAllowed) {
  DbSystem->AirshipMusic.FileName = "Winds";
  PlaySong("Field");
  // The airship is boarded from its own square and not from a neighbouring one, so no step is
  // needed and it is flying at once.
  VekgShip3->SetPosition(0, 5, 5);
  ASSERT_TRUE(VekgParty->BoardOrLeaveVehicle());
  EXPECT_EQ(VekgSystem->CurrentMusic().FileName, "Winds");
  EXPECT_TRUE(VekgShip3->Flying);
  EXPECT_EQ(VekgShip3->Ascent, 256);
  EXPECT_EQ(VekgParty->MoveSpeed, 5) << "the airship's speed";
  // Ascent falls from 256 to 0 in 32 frames, 8 for each frame.
  for (int32_t I = 0; I < 32; ++I)
    Frame();
  EXPECT_EQ(VekgShip3->Ascent, 0) << "32 frames to rise";
  // Where landing is refused, the landing ends in a new rise.
  Block(5, 5);
  // The three refusals are tried one at a time on the square below the party: a wall, the reef's
  // terrain and another vehicle.
  EXPECT_FALSE(VekgParty->CanAirshipLand()) << "a wall";
  Paint(5, 5, ReefTile);
  EXPECT_FALSE(VekgParty->CanAirshipLand()) << "terrain without landing";
  Paint(5, 5, OpenTile);
  VekgShip1->SetPosition(0, 5, 5);
  EXPECT_FALSE(VekgParty->CanAirshipLand()) << "the boat below";
  // The boat is moved away again, so the reef alone is what refuses the landing that follows.
  VekgShip1->SetPosition(99, 0, 0);
  Paint(5, 5, ReefTile);
  // The landing starts even though the ground refuses it; the refusal only takes effect at the
  // bottom.
  ASSERT_TRUE(VekgParty->BoardOrLeaveVehicle());
  EXPECT_EQ(VekgShip3->Descent, 256);
  // Sixteen frames of 8 bring Descent from 256 to 128, and 128 / 16 gives the raise of 8.
  for (int32_t I = 0; I < 16; ++I)
    Frame();
  int32_t Shadow, Raise;
  VekgShip3->FlightOffsets(Shadow, Raise);
  EXPECT_EQ(Raise, 8) << "halfway down";
  for (int32_t I = 0; I < 16; ++I)
    Frame();
  EXPECT_TRUE(VekgParty->Aboard);
  EXPECT_EQ(VekgShip3->Ascent, 256) << "rising again";
  // Lets the second rise finish before the party is moved.
  for (int32_t I = 0; I < 32; ++I)
    Frame();
  // Fly left over the water and land on open ground.
  Paint(4, 5, WaterTile);
  VekgParty->Move(drLeft);
  FinishStep();
  EXPECT_EQ(VekgShip3->X, 4);
  // The square under the airship is turned into open ground, so this landing is accepted where the
  // one on the reef was not.
  Paint(4, 5, OpenTile);
  ASSERT_TRUE(VekgParty->BoardOrLeaveVehicle());
  for (int32_t I = 0; I < 32; ++I)
    Frame();
  // Once the 32 frames of the landing are over the party is on foot again: its own speed of 4 and
  // the music from before boarding are back.
  EXPECT_FALSE(VekgParty->Aboard);
  EXPECT_FALSE(VekgShip3->Flying);
  EXPECT_EQ(VekgParty->Facing, drDown);
  EXPECT_EQ(VekgShip3->Facing, drLeft);
  EXPECT_EQ(VekgParty->MoveSpeed, 4);
  EXPECT_EQ(VekgSystem->CurrentMusic().FileName, "Field");
  EXPECT_EQ(VekgShip3->AnimFrame, 1) << "landed, it stands still";
}

} // namespace
} // namespace fbw::test
