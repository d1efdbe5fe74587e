// The current map at run time: the view's limits and wrapping,
// passability sides, tile events, tile substitutions, the character list
// and the map load.
#include <gtest/gtest.h>

#include "data/AssetLookup.h"
#include "data/VD_MapTree.h"
#include "tests/world/MapFixture.h"
#include "world/VGD_Panorama.h"

namespace fbw::test {
namespace {

// These tests use the fixture's world as it stands: 20 by 15 cells, no wrapping and open
// everywhere, until a test resizes or repaints it.
class RuntimeMap : public MapWorldTest {};

TEST_F(RuntimeMap, TheViewIsClampedOrWrapped) {
  struct Case {
    int32_t W, H;
    uint8_t Scroll;
    int32_t SetX, WantX, SetY, WantY;
  };
  // A cell is 256 units and the view is 20 by 15 cells, or 5120 by 3840. A 30 by 40 map therefore
  // ends at 30 * 256 - 5120 = 2560 and 40 * 256 - 3840 = 6400. Scroll type 2 wraps x, so -256 on
  // 50 columns becomes 12544, and type 1 wraps y. On a 10 by 10 map the upper limit is negative: 5
  // is cut to -2560, while -5 becomes 0 and is not checked against that limit again.
  for (Case C :
       {Case{20, 15, 0, -100, 0, -5, 0}, Case{20, 15, 0, 100, 0, 100, 0}, Case{50, 15, 2, -256, 12544, 0, 0},
        Case{30, 40, 0, 10000, 2560, 99999, 6400}, Case{10, 10, 0, 5, -2560, 5, -1280},
        Case{10, 10, 0, -5, 0, -5, 0}, Case{30, 20, 1, 7000, 2560, -256, 4864}}) {
    Resize(C.W, C.H, C.Scroll);
    VekgMap->SetDisplayX(C.SetX);
    VekgMap->SetDisplayY(C.SetY);
    EXPECT_EQ(VekgMap->DisplayX, C.WantX) << C.W << "x" << C.H << " x " << C.SetX;
    EXPECT_EQ(VekgMap->DisplayY, C.WantY) << C.W << "x" << C.H << " y " << C.SetY;
  }
}

TEST_F(RuntimeMap, ScrollingTellsWhetherTheViewMoved) {
  Resize(40, 30, 0);
  EXPECT_FALSE(VekgMap->ScrollLeft(16));
  EXPECT_TRUE(VekgMap->ScrollRight(16));
  EXPECT_EQ(VekgMap->DisplayX, 16);
  // This is the lowest position of the view, 3840 units on 30 rows, so scrolling down has no room
  // left while scrolling up still has.
  VekgMap->SetDisplayY(30 * 256 - 3840);
  EXPECT_FALSE(VekgMap->ScrollDown(8));
  EXPECT_TRUE(VekgMap->ScrollUp(8));
}

TEST_F(RuntimeMap, ValidCellsAndWrapping) {
  Resize(20, 15, 2);
  EXPECT_TRUE(VekgMap->IsValid(-3, 0));
  EXPECT_FALSE(VekgMap->IsValid(0, -1));
  EXPECT_EQ(VekgMap->WrapX(-1), 19);
  // Two whole widths come off here, 41 - 40 = 1. Scroll type 2 wraps x alone, so WrapY hands -1
  // back unchanged and the caller still needs IsValid.
  EXPECT_EQ(VekgMap->WrapX(41), 1);
  EXPECT_EQ(VekgMap->WrapY(-1), -1);
}

TEST_F(RuntimeMap, PassabilitySidesOfUpperAndLowerTiles) {
  const int32_t Wall21 = 4021, Wall24 = 4024; // one terrain kind, variants 21 and 24
  const int32_t UpperOpen = 10001, UpperAbove = 10002, UpperShut = 10003;
  // The low four bits open the sides, and 0x10 hands the decision on to the lower tile. Entry 1
  // lacks that bit and decides alone, entry 2 asks the lower tile, and entry 3 has no side open
  // and so refuses at once.
  ChipSet->UpperPassability[1] = 0x0F;
  ChipSet->UpperPassability[2] = 0x1F;
  ChipSet->UpperPassability[3] = 0x10;
  // The lower kind blocks its left side and carries the wall flag.
  ChipSet->LowerPassability[TVekChipSetItem::TileIndex(Wall21)] = 0x2D;
  struct Case {
    int32_t Lower, Upper;
    TPassSide Side;
    bool Passable;
  };
  // Wall21 and Wall24 share one passability entry, 0x2D, with the left side closed. Under the wall
  // flag, variant 21 still lets the left side through while variant 24 is refused there, so the
  // exact tile number counts as well as its entry.
  for (Case C : {Case{BlockedTile, UpperOpen, psLeft, true}, Case{BlockedTile, UpperOpen, psUp, true},
                 Case{BlockedTile, UpperOpen, psWhole, true}, Case{BlockedTile, UpperAbove, psLeft, false},
                 Case{OpenTile, UpperAbove, psLeft, true}, Case{OpenTile, UpperShut, psDown, false},
                 Case{OpenTile, UpperShut, psWhole, false}, Case{Wall21, UpperAbove, psLeft, true},
                 Case{Wall24, UpperAbove, psLeft, false}, Case{Wall24, UpperAbove, psRight, true},
                 Case{BlockedTile, UpperAbove, psWhole, false}}) {
    Map->LowerLayer->SetTile(3, 3, C.Lower);
    Map->UpperLayer->SetTile(3, 3, C.Upper);
    EXPECT_EQ(VekgMap->IsPassable(3, 3, C.Side, 0), C.Passable)
        << C.Lower << "/" << C.Upper << " side " << C.Side;
  }
}

TEST_F(RuntimeMap, ATileEventStandsInForTheUpperTile) {
  ChipSet->UpperPassability[5] = 0x00;
  TTestCharacter &E = AddEvent(3, 4, 4);
  E.Layer = 0;
  E.SpriteIndex = 5;
  // A layer 0 event without a sheet name shows an upper tile, 10000 plus its sprite index, so
  // entry 5 with no open side now decides for the cell. The last argument names an event to leave
  // out, and 0 leaves out none.
  EXPECT_EQ(VekgMap->TileEventAt(4, 4, 0), 10005);
  EXPECT_FALSE(VekgMap->IsPassable(4, 4, psDown, 0));
  EXPECT_TRUE(VekgMap->IsPassable(4, 4, psDown, 3)) << "the event's own test excludes it";
  E.Active = false;
  EXPECT_FALSE(VekgMap->IsPassable(4, 4, psDown, 0)) << "an erased tile event still counts";
  E.EffectiveThrough = true;
  EXPECT_TRUE(VekgMap->IsPassable(4, 4, psDown, 0));
  E.EffectiveThrough = false;
  // With a sheet name the event is no longer a tile, so TileEventAt returns 0, but EventIdAt still
  // finds it on the cell.
  E.SpriteName = "Sheet";
  EXPECT_EQ(VekgMap->TileEventAt(4, 4, 0), 0);
  EXPECT_EQ(VekgMap->EventIdAt(4, 4), 3);
  EXPECT_EQ(VekgMap->EventIdAt(5, 4), 0);
}

TEST_F(RuntimeMap, ReplacedTilesChainAndAreUsedForLookups) {
  VekgMap->ReplaceTile(0, 3, 5);
  // This changes each entry that currently reads 5: entry 5 itself and entry 3, which the call
  // before set to 5. Both end at 7.
  VekgMap->ReplaceTile(0, 5, 7);
  EXPECT_EQ(VekgMap->LowerTiles[3], 7);
  EXPECT_EQ(VekgMap->LowerTiles[5], 7);
  Map->LowerLayer->SetTile(1, 1, 5003);
  EXPECT_EQ(VekgMap->LowerTileAt(1, 1), 5007);
  VekgMap->ReplaceTile(1, 0, 9);
  Map->UpperLayer->SetTile(1, 1, 10000);
  EXPECT_EQ(VekgMap->UpperTileAt(1, 1), 10009);
  // Layer 2 does not exist, so the call changes nothing; had it reached the upper table, the 9
  // there would have become 1.
  VekgMap->ReplaceTile(2, 9, 1);
  EXPECT_EQ(VekgMap->UpperTiles[0], 9);
  EXPECT_EQ(VekgMap->LowerTileAt(-1, 1), -1);
}

// Answers for vehicle kind 3 alone. For the other kinds it returns null, which the character list
// has to skip.
class OneVehicle : public TVekgVehicleLinks {
public:
  TTestCharacter Airship{0};
  TVekgCharacter *Vehicle(int32_t Kind) override { return Kind == 3 ? &Airship : nullptr; }
};

TEST_F(RuntimeMap, CharactersAreEventsThenThePartyThenVehiclesOnItsMap) {
  OneVehicle Links;
  SetVehicleLinks(&Links);
  AddEvent(1, 1, 1);
  AddEvent(2, 2, 2);
  VekgParty->MapId = 4;
  Links.Airship.MapId = 5;
  // Two events and the party make 3. The airship is on map 5 while the party is on map 4, so it is
  // left out until the maps match.
  EXPECT_EQ(VekgMap->CharacterCount(), 3);
  Links.Airship.MapId = 4;
  ASSERT_EQ(VekgMap->CharacterCount(), 4);
  EXPECT_EQ(VekgMap->CharacterAt(2), VekgParty);
  EXPECT_EQ(VekgMap->CharacterAt(3), &Links.Airship);
  // One past the end gives null here, unlike EventAt, which raises.
  EXPECT_EQ(VekgMap->CharacterAt(4), nullptr);
}

TEST_F(RuntimeMap, LoadingAMapSetsTheViewTheBackgroundAndTheEvents) {
  TVekMap File;
  // The size differs from the fixture's 20 by 15, so a width of 40 later shows that the file is in
  // use.
  File.Width = 40;
  File.Height = 30;
  File.LowerLayer->Resize(40, 30);
  File.UpperLayer->Resize(40, 30);
  File.PanoramaEnabled = true;
  File.PanoramaName = "";
  File.Events.SetCount(2);
  File.Events.GetById(2)->X = 6;
  File.SaveToFile(GameFolder + MapFileName(3));
  int32_t Made = 0;
  VekgMap->EventFactory = [&](const TVekEventItem &Item) {
    ++Made;
    auto E = std::make_unique<TTestCharacter>(Item.Id);
    E->SetPosition(3, Item.X, Item.Y);
    return E;
  };
  VekgMap->EncounterStepsOverride = 9;
  // Moving the party to map 3 is what brings the file in, with no separate load call. Column 30
  // lies far enough right for the view to meet its limit of 5120, and row 2 is near enough to the
  // top to keep y at 0.
  VekgParty->SetPosition(3, 30, 2);
  EXPECT_EQ(VekgMap->GetWidth(), 40);
  EXPECT_EQ(VekgMap->EncounterStepsOverride, -1) << "a map load drops the overrides";
  EXPECT_EQ(VekgMap->DisplayX, 40 * 256 - 5120) << "clamped at the right edge";
  EXPECT_EQ(VekgMap->DisplayY, 0);
  EXPECT_EQ(VekgMap->MapFileSaveCounter(), 1);
  EXPECT_EQ(Made, 2);
  ASSERT_EQ(VekgMap->EventCount(), 2);
  EXPECT_EQ(VekgMap->EventAt(1)->X, 6);
  EXPECT_EQ(VekgMap->ChipSet, ChipSet);
  EXPECT_EQ(VekgPanorama->Width, 16) << "an enabled background without a name is the blank cell";
  EXPECT_THROW(VekgMap->EventAt(2), Exception);
}

TEST_F(RuntimeMap, LoadingMapZeroOrAMissingFileRaises) {
  VekgParty->MapId = 0;
  EXPECT_THROW(VekgMap->LoadCurrentMap(true), Exception);
  VekgParty->MapId = 77;
  EXPECT_THROW(VekgMap->LoadCurrentMap(true), Exception);
}

TEST_F(RuntimeMap, TheRecordKeepsItsOverridesThroughASave) {
  VekgMap->SetEncounterSteps(12);
  VekgMap->ReplaceTile(0, 4, 9);
  VekgMap->PanoramaName = "Sky";
  VekgMap->PanoramaSpeedX = -3;
  TMemoryStream S;
  VekgMap->SaveToStream(S);
  S.SetPosition(0);
  TVekgMap Copy;
  Copy.TCatalogBaseItem::LoadFromStream(S);
  EXPECT_EQ(Copy.GetEncounterSteps(), 12);
  EXPECT_EQ(Copy.LowerTiles[4], 9);
  EXPECT_EQ(Copy.PanoramaName, "Sky");
  EXPECT_EQ(Copy.PanoramaSpeedX, -3);
  // The test set just a name and a speed, and the copy has loaded no map, so the saved name is
  // enough to turn the background on.
  EXPECT_TRUE(Copy.GetPanoramaEnabled());
}

} // namespace
} // namespace fbw::test
