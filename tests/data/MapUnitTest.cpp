// Map files: initial values against binder defaults, the layer blocks and
// the size checks before them, round trips through our writer, loading by
// id with the tile set and the event pages' character sheets.
#include <gtest/gtest.h>

#include "data/AssetLookup.h"
#include "data/DataBaseObj.h"
#include "data/VD_ChipSet.h"
#include "data/VD_MapTree.h"
#include "data/VD_MapUnit.h"
#include "media/BmpImage.h"
#include "media/NimbraPng.h"
#include "resources/StringTable.h"
#include "tests/support/HeadlessPlatform.h"

namespace fbw {
namespace {

// Builds a map file from a header and the bytes of one record. The leading 10 is the length of
// MapUnitHeader and must change with it. The caller supplies the record's end marker, which lets
// tests leave it out.
std::vector<uint8_t> Unit(std::initializer_list<int> Record) {
  std::vector<uint8_t> Out = {10};
  for (const char* P = MapUnitHeader; *P; ++P) Out.push_back(static_cast<uint8_t>(*P));
  for (int V : Record) Out.push_back(static_cast<uint8_t>(V));
  return Out;
}

// LoadUnit reads only the record, so the tests using this helper need neither a game folder nor a
// tile set.
void Load(TVekMap& Map, const std::vector<uint8_t>& Bytes) {
  TMemoryStream S(Bytes);
  Map.LoadUnit(S);
}

TEST(MapUnit, ClearedMap) {
  TVekMap Map;
  EXPECT_EQ(Map.ChipSetId, 1);
  EXPECT_EQ(Map.Width, 20);
  EXPECT_EQ(Map.Height, 15);
  EXPECT_EQ(Map.GeneratorRoomWidth, 4);
  EXPECT_EQ(Map.GeneratorRoomHeight, 2);
  EXPECT_TRUE(Map.GeneratorSealEdges && Map.GeneratorTallWalls && Map.GeneratorFloorB && Map.GeneratorFloorC &&
              Map.GeneratorObjectB && Map.GeneratorObjectC);
  EXPECT_EQ(Map.LowerLayer->Width(), 20);
  // Cell (19, 14) is the last of a 20 x 15 layer. The upper layer starts with tile 10000 and the
  // lower one with tile 0.
  EXPECT_EQ(Map.UpperLayer->GetTile(19, 14), 10000);
  EXPECT_EQ(Map.LowerLayer->GetTile(0, 0), 0);
  EXPECT_EQ(Map.LowerLayer->Map, &Map);
  // The layer has a plain pointer to the graphic that the map holds. Code that replaces
  // ChipSetGraphic must hand the new one to the layer too.
  EXPECT_EQ(Map.LowerLayer->Autotiles, Map.ChipSetGraphic.get());
  EXPECT_EQ(Map.Events.Count(), 0);
}

TEST(MapUnit, EmptyRecordReadsAsTheClearedMap) {
  TVekMap Map;
  // Values left over from earlier use must not survive. Loading has to reset the map first,
  // because an absent field changes nothing by itself.
  Map.Width = 3;
  Map.ChipSetId = 9;
  Load(Map, Unit({0x00}));
  EXPECT_EQ(Map.ChipSetId, 1);
  EXPECT_EQ(Map.Width, 20);
  EXPECT_EQ(Map.Height, 15);
  EXPECT_EQ(Map.GeneratorRoomHeight, 2);
}

TEST(MapUnit, RoomHeightOneIsNotWrittenAndReadsBackAsTwo) {
  TVekMap Map;
  // The writer omits the field at 1, while a record without it reads as 2. The two defaults
  // differ, so changing either one changes how existing files are read.
  Map.GeneratorRoomHeight = 1;
  TMemoryStream S;
  Map.SaveUnit(S);
  TVekMap Copy;
  S.SetPosition(0);
  Copy.LoadUnit(S);
  EXPECT_EQ(Copy.GeneratorRoomHeight, 2);
  // 3 is neither the omitted value nor the initial one, so it is written and comes back.
  Map.GeneratorRoomHeight = 3;
  TMemoryStream T;
  Map.SaveUnit(T);
  T.SetPosition(0);
  Copy.LoadUnit(T);
  EXPECT_EQ(Copy.GeneratorRoomHeight, 3);
}

TEST(MapUnit, LayersTakeTheFileSizeBeforeTheirCells) {
  // 3 x 2 map, lower layer cells 1..6, no upper layer.
  TVekMap Map;
  // Fields 2 and 3 are width and height; 0x47 is field 71, the lower layer. Its length is 3 * 2
  // cells * 2 bytes = 12. Cells are 16-bit, low byte first, row by row, so the last pair 0x88,
  // 0x13 is 0x1388 = 5000 at (2, 1).
  Load(Map, Unit({0x02, 0x01, 0x03, 0x03, 0x01, 0x02, 0x47, 0x0C, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 0x88, 0x13, 0x00}));
  EXPECT_EQ(Map.LowerLayer->Width(), 3);
  EXPECT_EQ(Map.LowerLayer->Height(), 2);
  EXPECT_EQ(Map.LowerLayer->GetTile(2, 1), 5000);
  EXPECT_EQ(Map.LowerLayer->GetTile(1, 0), 2);
  // No field 72: the upper layer stays 20 x 15.
  EXPECT_EQ(Map.UpperLayer->Width(), 20);
}

TEST(MapUnit, LayerOfTheWrongLengthKeepsDefaultTilesAtTheFileSize) {
  TVekMap Map;
  // Field 71 brings 2 bytes where 12 are due, so its content is dropped but the layer still gets
  // the 3 x 2 size. The reader must step over exactly the stated 2 bytes, or it would miss field
  // 72 (0x48), whose last cell is 6.
  Load(Map, Unit({0x02, 0x01, 0x03, 0x03, 0x01, 0x02, 0x47, 0x02, 7, 0, 0x48, 0x0C, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6,
                  0, 0x00}));
  EXPECT_EQ(Map.LowerLayer->Width(), 3);
  for (TTileId T : Map.LowerLayer->Tiles()) EXPECT_EQ(T, 0);
  EXPECT_EQ(Map.UpperLayer->GetTile(2, 1), 6);
}

TEST(MapUnit, ALargeMapWithoutItsLowerLayer) {
  // 30 x 20, no field 71: the lower layer stays 20 x 15 of tile 0.
  TVekMap Map;
  Load(Map, Unit({0x02, 0x01, 30, 0x03, 0x01, 20, 0x00}));
  EXPECT_EQ(Map.LowerLayer->GetTile(25, 5), -1);
  Map.SetScrollType(2);
  // Wrapping goes by the layer's own width of 20, not the map's 30, so column 25 becomes column 5.
  EXPECT_EQ(Map.LowerLayer->GetTile(25, 5), 0); // wrapped
}

TEST(MapUnit, HostileSizesAreReadErrorsBeforeAllocation) {
  // Numbers carry 7 bits per byte, highest group first, with the top bit set on all but the last
  // byte. So 0xA0, 0x00 is 32 * 128 = 4096, and 0x8F, 0xFF, 0xFF, 0xFF, 0x7F sets all 32 bits,
  // which is -1. The layer fields have length 0: the size is checked before their content matters.
  struct Case {
    const char* What;
    std::vector<uint8_t> Bytes;
  } Cases[] = {
      // Width 2^31 - 1, height 2^31 - 1, then a layer.
      {"huge", Unit({0x02, 0x05, 0x87, 0xFF, 0xFF, 0xFF, 0x7F, 0x03, 0x05, 0x87, 0xFF, 0xFF, 0xFF, 0x7F, 0x47, 0x00,
                     0x00})},
      // Width -1.
      {"negative", Unit({0x02, 0x05, 0x8F, 0xFF, 0xFF, 0xFF, 0x7F, 0x48, 0x00, 0x00})},
      // 4096 x 4096: beyond the cap of cells.
      {"past the cap", Unit({0x02, 0x02, 0xA0, 0x00, 0x03, 0x02, 0xA0, 0x00, 0x47, 0x00, 0x00})},
  };
  for (const Case& C : Cases) {
    TVekMap Map;
    try {
      Load(Map, C.Bytes);
      FAIL() << C.What;
    } catch (const EReadError& E) {
      // A truncated stream is an EReadError too, so the text is compared to make sure the size
      // check raised it.
      EXPECT_EQ(E.Message(), SMapSizeOutOfRange) << C.What;
    }
  }
  // Without layer fields a strange size is only a number.
  TVekMap Map;
  // Sizes are checked when a layer field arrives, not when width or height is read. The layers
  // therefore keep their initial size here.
  Load(Map, Unit({0x02, 0x05, 0x8F, 0xFF, 0xFF, 0xFF, 0x7F, 0x00}));
  EXPECT_EQ(Map.Width, -1);
  EXPECT_EQ(Map.LowerLayer->Width(), 20);
}

TEST(MapUnit, WrongHeaderAndTruncation) {
  TVekMap Map;
  std::vector<uint8_t> Bad = Unit({0x00});
  // Byte 0 is the length, so byte 1 is the first letter of the header.
  Bad[1] = 'v';
  try {
    Load(Map, Bad);
    FAIL();
  } catch (const EReadError& E) {
    EXPECT_EQ(E.Message(), "Event script referenced a \"shigunichi\" that does not exist.");
  }
  // The first record promises one byte for the width and ends. The second promises 12 bytes of
  // layer and brings 2. That is also the wrong length for a 20 x 15 layer, but missing bytes are
  // an error, while a complete block of the wrong length is skipped.
  EXPECT_THROW(Load(Map, Unit({0x02, 0x01})), EReadError);
  EXPECT_THROW(Load(Map, Unit({0x47, 0x0C, 1, 0})), EReadError);
}

// Fills a map with values away from their defaults, so that a field lost in saving or loading
// shows up.
void FillSample(TVekMap& Map) {
  Map.ChipSetId = 2;
  Map.Width = 5;
  Map.Height = 4;
  // The layers must have the same size as Width and Height. The reader sizes them from those
  // fields, and a block that does not fit, here other than 5 * 4 * 2 = 40 bytes, would lose its
  // tiles.
  Map.LowerLayer->Resize(5, 4);
  Map.UpperLayer->Resize(5, 4);
  for (int32_t Y = 0; Y < 4; ++Y)
    for (int32_t X = 0; X < 5; ++X) {
      Map.LowerLayer->SetTile(X, Y, 4000 + X + Y);
      Map.UpperLayer->SetTile(X, Y, 10000 + X * Y);
    }
  Map.SetScrollType(3);
  Map.PanoramaEnabled = true;
  Map.PanoramaName = "Sky";
  Map.PanoramaSpeedVertical = -3;
  Map.UseGenerator = true;
  Map.GeneratorMode = 2;
  Map.GeneratorValues[2] = 77;
  Map.GeneratorSealEdges = false;
  for (size_t I = 0; I < 18; ++I) Map.GeneratorTiles[I] = static_cast<uint16_t>(5000 + I);
  // 65535 needs all 16 bits; a signed 16-bit read would give -1.
  Map.GeneratorTable61[17] = 65535;
  TVekEventItem* E = Map.Events.GetOrCreate(4);
  E->X = 2;
  E->Y = 3;
  E->Pages.GetOrCreate(1)->SheetName = "Hero";
  E->Pages.GetOrCreate(2)->SheetName = "";
  Map.SaveCounter = 6;
}

TEST(MapUnit, RoundTripThroughTheWriter) {
  TVekMap Map;
  FillSample(Map);
  TMemoryStream First;
  Map.SaveUnit(First);
  TVekMap Copy;
  // LoadUnit reads from the current position, which saving left at the end.
  First.SetPosition(0);
  Copy.LoadUnit(First);
  TMemoryStream Second;
  Copy.SaveUnit(Second);
  EXPECT_EQ(First.Bytes(), Second.Bytes());
  EXPECT_EQ(Copy.LowerLayer->Tiles(), Map.LowerLayer->Tiles());
  EXPECT_EQ(Copy.UpperLayer->Tiles(), Map.UpperLayer->Tiles());
  EXPECT_EQ(Copy.GeneratorValues[2], 77);
  EXPECT_FALSE(Copy.GeneratorSealEdges);
  EXPECT_EQ(Copy.GetGeneratorTile(17), 5017);
  // Valid indexes are 0 to 17. Outside them the getter answers 0 instead of reading past the
  // array.
  EXPECT_EQ(Copy.GetGeneratorTile(18), 0);
  EXPECT_EQ(Copy.GetGeneratorTile(-1), 0);
  EXPECT_EQ(Copy.GeneratorTable61[17], 65535);
  EXPECT_EQ(Copy.Events.GetById(4)->Pages.GetById(1)->SheetName, "Hero");
  EXPECT_EQ(Copy.PanoramaSpeedVertical, -3);
  // SaveUnit leaves the counter as it is; it goes up in SaveToFile.
  EXPECT_EQ(Copy.SaveCounter, 6);
}

TEST(MapUnit, ScrollTypesSetTheLayersLoops) {
  struct Case {
    uint8_t Type;
    bool H, V;
  } Cases[] = {{0, false, false}, {1, false, true}, {2, true, false}, {3, true, true}, {4, false, false}};
  for (const Case& C : Cases) {
    TVekMap Map;
    // Each layer wraps by its own flags, so the scroll type has to reach both. If it reached only
    // one, the two would show different cells past the edge. The unknown type 4 loops in neither
    // direction.
    Map.SetScrollType(C.Type);
    EXPECT_EQ(Map.LowerLayer->LoopHorizontal, C.H);
    EXPECT_EQ(Map.UpperLayer->LoopHorizontal, C.H);
    EXPECT_EQ(Map.LowerLayer->LoopVertical, C.V);
    EXPECT_EQ(Map.UpperLayer->LoopVertical, C.V);
  }
}

// Ids are padded to four digits, but longer ones are not cut.
TEST(MapUnit, FileNames) {
  EXPECT_EQ(MapFileName(3), "Map0003.vmu");
  EXPECT_EQ(MapFileName(12345), "Map12345.vmu");
}

// Makes an 8-bit sheet filled with palette index 1, except for a single pixel of index 0 at (200,
// 3). That pixel lets the load test tell a tile with a hole from an opaque one.
std::string PngBytes(int32_t W, int32_t H) {
  TBitmap B;
  B.SetFormat(8, W, H);
  for (int32_t Y = 0; Y < H; ++Y)
    for (int32_t X = 0; X < W; ++X) B.ScanLine(Y)[X] = static_cast<uint8_t>(X == 200 && Y == 3 ? 0 : 1);
  TMemoryStream S;
  WritePngImage(B, S);
  return std::string(S.Bytes().begin(), S.Bytes().end());
}

// A game folder with a database holding tile set 2 on sheet "Tiles".
class MapFiles : public test::HeadlessPlatformTest {
protected:
  TVekDataBase DataBase;
  TVekChipSet OwnChipSets;
  TVekChipSet* SavedChipSets = nullptr;
  void SetUp() override {
    SavedChipSets = DbChipSets;
    // The global may already point to a table; the fixture's own one is used only when there is
    // none.
    if (!DbChipSets) DbChipSets = &OwnChipSets;
    // Id 2 matches the ChipSetId in FillSample, so maps made from it find their tile set.
    TVekChipSetItem* Set = DbChipSets->GetOrCreate(2);
    Set->FileName = "Tiles";
    Set->AnimationType = 1;
    Env.WriteGameFile("ChipSet/Tiles.png", PngBytes(480, 256));
    Env.WriteGameFile("CharSet/Hero.png", PngBytes(288, 256));
  }
  // The global must be restored before OwnChipSets is destroyed with the fixture, or it would be
  // left dangling for the next test.
  void TearDown() override { DbChipSets = SavedChipSets; }
};

TEST_F(MapFiles, LoadByIdSetsUpTheTileSetAndTheSheets) {
  TVekMap Written;
  FillSample(Written);
  Written.SaveToFile(GameFolder + "Map0007.vmu");
  EXPECT_EQ(Written.SaveCounter, 7); // counted before writing
  TVekMap Map;
  Map.LoadById(7);
  EXPECT_EQ(Map.Id, 7);
  EXPECT_EQ(Map.SaveCounter, 7);
  // The flag comes from the scroll type 3 in the file, so loading must pass it on to the layers
  // just as SetScrollType does.
  EXPECT_TRUE(Map.LowerLayer->LoopHorizontal);
  EXPECT_EQ(Map.ChipSetGraphic->SheetName(), "Tiles");
  EXPECT_EQ(Map.ChipSetGraphic->ChipSet().AnimationType, 1);
  EXPECT_FALSE(Map.ChipSetGraphic->Kinds[18].Opaque); // 5000 holds the one hole at (200, 3)
  EXPECT_TRUE(Map.ChipSetGraphic->Kinds[19].Opaque);
  // One transparent pixel makes the kind not opaque, but it is still far from empty; the two marks
  // are separate.
  EXPECT_FALSE(Map.ChipSetGraphic->Kinds[18].Empty);
  // The second page has an empty sheet name, and Hero from the first page takes entry 0.
  EXPECT_EQ(Map.CharSetGraphic->IndexOf("Hero"), 0);
  EXPECT_TRUE(Map.CharSetGraphic->InUse[0]);
}

TEST_F(MapFiles, SaveCounterCountsEachSaveAndWrapsAtTheTop) {
  // Going from INT32_MAX to INT32_MIN has to be computed without signed overflow, which is
  // undefined in C++.
  struct Case {
    int32_t Before, After;
  } Cases[] = {{0, 1}, {41, 42}, {INT32_MAX, INT32_MIN}, {-1, 0}};
  for (const Case& C : Cases) {
    TVekMap Map;
    Map.SaveCounter = C.Before;
    Map.SaveToFile(GameFolder + "Map0010.vmu");
    EXPECT_EQ(Map.SaveCounter, C.After) << C.Before;
    TVekMap Read;
    TMemoryStream S;
    S.LoadFromFile(GameFolder + "Map0010.vmu");
    // LoadUnit is used instead of LoadById because these maps keep tile set 1, which the fixture
    // does not set up.
    Read.LoadUnit(S);
    EXPECT_EQ(Read.SaveCounter, C.After) << C.Before;
  }
}

TEST_F(MapFiles, LoadErrors) {
  TVekMap Map;
  EXPECT_THROW(Map.LoadById(8), EFOpenError);
  TVekMap Written;
  FillSample(Written);
  // The fixture sets up tile set 2 only, so the file itself reads well and the lookup of set 3
  // raises the error.
  Written.ChipSetId = 3;
  Written.SaveToFile(GameFolder + "Map0008.vmu");
  try {
    Map.LoadById(8);
    FAIL();
  } catch (const Exception& E) {
    EXPECT_EQ(E.Message(), "Event script referenced a tileset that does not exist.");
  }
  // A page naming a missing sheet: the error comes out, the cache keeps the
  // entry, and the marks were settled.
  Written.ChipSetId = 2;
  Written.Events.GetById(4)->Pages.GetById(2)->SheetName = "Nobody";
  Written.SaveToFile(GameFolder + "Map0009.vmu");
  EXPECT_THROW(Map.LoadById(9), Exception);
  EXPECT_EQ(Map.CharSetGraphic->IndexOf("Nobody"), 1);
}

TEST(MapUnit, GeneratedLayersComeFromTheMapsTilesAndSettings) {
  TVekMap Map(5);
  FillSample(Map);
  // With the map's own size at 0, the 30 x 20 has to come from the layers.
  Map.Width = Map.Height = 0;
  Map.LowerLayer->Resize(30, 20);
  Map.UpperLayer->Resize(30, 20);
  Map.GeneratorMode = 3;
  TVekMapTree Tree;
  Tree.StartPositions.Set(1, 5, 10, 10);
  // Before this call the lower layer holds the sample's 4000 to 4007 and 0 in the added cells. The
  // check below therefore passes only if each lower cell is replaced. GeneratorTiles holds 5000 to
  // 5017, of which the first six are for the lower layer and the other twelve for the upper one.
  Map.GenerateLayers(3, 4, Tree);
  // Only the generator's lower tiles below, only its upper ones above.
  for (TTileId T : Map.LowerLayer->Tiles()) EXPECT_TRUE(T >= 5000 && T <= 5005) << T;
  for (TTileId T : Map.UpperLayer->Tiles()) EXPECT_TRUE(T == 10000 || (T >= 5006 && T <= 5017)) << T;
}

} // namespace
} // namespace fbw
