// The map tree file: hand-made bytes for the edge cases, a round trip
// through our writer, the header and missing-map errors, and the walks up
// the parents (also through a cycle).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "data/AssetLookup.h"
#include "data/VD_MapTree.h"
#include "media/Exceptions.h"
#include "tests/support/HeadlessPlatform.h"

namespace fbw {
namespace {

// Takes ints so that the lists can hold plain literals; each one is cut to its low byte.
std::vector<uint8_t> Bytes(std::initializer_list<int> Values) {
  std::vector<uint8_t> Out;
  for (int V : Values) Out.push_back(static_cast<uint8_t>(V));
  return Out;
}

// The length byte is counted from the given text, so a wrong header is still a well-formed string
// and fails only by its content. One byte is enough for the short texts used here.
std::vector<uint8_t> WithHeader(const char* Header, std::vector<uint8_t> Rest) {
  std::vector<uint8_t> Out;
  Out.push_back(static_cast<uint8_t>(std::string(Header).size()));
  for (const char* P = Header; *P; ++P) Out.push_back(static_cast<uint8_t>(*P));
  Out.insert(Out.end(), Rest.begin(), Rest.end());
  return Out;
}

void Load(TVekMapTree& Tree, const std::vector<uint8_t>& Data) {
  TMemoryStream S(Data);
  Tree.LoadTree(S);
}

TEST(MapTree, EmptyTreeLoadsWithoutEntriesOrStart) {
  TVekMapTree Tree;
  // The four bytes are no entries, an empty display order, selected map 7 and an empty start
  // record. The selected id is not looked up: 7 loads although the tree has no such map.
  Load(Tree, WithHeader("VekMapTree", Bytes({0x00, 0x00, 0x07, 0x00})));
  EXPECT_EQ(Tree.Count(), 0);
  EXPECT_TRUE(Tree.DisplayOrder.empty());
  EXPECT_EQ(Tree.SelectedMapId, 7);
  EXPECT_EQ(Tree.StartPositions.GetMapId(0), 0); // no party start: a new game refuses it
}

TEST(MapTree, AbsentFieldsTakeTheirInitialValues) {
  // Entry 5 with only an encounter list whose item 3 has no fields; display
  // order [5]; selected 5; party start on map 5.
  TVekMapTree Tree;
  // 0x29 is field 41, the encounter list, with 3 bytes of payload: one item, id 3, end marker. The
  // next 0x00 ends entry 5. Then come the order (count 1, id 5), the selected id 5, and the start
  // record, whose field 1 holds 5.
  Load(Tree, WithHeader("VekMapTree", Bytes({0x01, 0x05, 0x29, 0x03, 0x01, 0x03, 0x00, 0x00, 0x01, 0x05, 0x05,
                                            0x01, 0x01, 0x05, 0x00})));
  ASSERT_EQ(Tree.Count(), 1);
  TVekMapTreeItem* Entry = Tree.GetById(5);
  EXPECT_EQ(Entry->EncounterSteps, 25);
  EXPECT_EQ(Entry->ParentId, 0);
  EXPECT_EQ(Entry->Kind, 0);
  ASSERT_EQ(Entry->Encounters.Count(), 1);
  // The item's id is 3, but its group is 1, the value used when the field is absent.
  EXPECT_EQ(Entry->Encounters.Items(0)->MonsterGroupId, 1);
  ASSERT_EQ(Tree.DisplayOrder.size(), 1u);
  EXPECT_EQ(Tree.DisplayOrder[0], Entry);
  EXPECT_EQ(Tree.StartPositions.GetMapId(0), 5);
}

TEST(MapTree, WrongHeaderIsAReadErrorWithTheText) {
  // The header must match in length and case: one letter short, all lower case, one letter too
  // many, and another text of the same length.
  for (const char* Header : {"VekMapTre", "vekmaptree", "VekMapTreeX", "VekMapUnit"}) {
    TVekMapTree Tree;
    try {
      // The bytes after the header form a valid empty tree, so only the header can cause the
      // error.
      Load(Tree, WithHeader(Header, Bytes({0x00, 0x00, 0x00, 0x00})));
      FAIL() << Header;
    } catch (const EReadError& E) {
      EXPECT_EQ(E.Message(), "Event script referenced a \"shigunichi\" that does not exist.");
    }
  }
}

TEST(MapTree, DisplayOrderOfAMissingMapIsAnError) {
  TVekMapTree Tree;
  try {
    // Entry 5 has no fields, and the display order then names map 6. The order is resolved to
    // entries while loading, so the unknown id fails there and not at a later use.
    Load(Tree, WithHeader("VekMapTree", Bytes({0x01, 0x05, 0x00, 0x01, 0x06, 0x00, 0x00})));
    FAIL();
  } catch (const Exception& E) {
    EXPECT_EQ(E.Message(), "Event script referenced a map that does not exist.");
  }
  // Neither lookup returns null for a missing entry; callers can use the result without a check.
  EXPECT_THROW(Tree.GetById(99), Exception);
  EXPECT_THROW(Tree.GetByIndex(3), Exception);
}

TEST(MapTree, TruncatedFilesAreReadErrors) {
  const std::vector<uint8_t> Full =
      WithHeader("VekMapTree", Bytes({0x01, 0x05, 0x00, 0x01, 0x05, 0x05, 0x01, 0x01, 0x05, 0x00}));
  // Each proper prefix must fail, from the empty file to the one that lacks only the last end
  // marker. Full has 21 bytes, so Cut runs from 0 to 20.
  for (size_t Cut = 0; Cut < Full.size(); ++Cut) {
    TVekMapTree Tree;
    std::vector<uint8_t> Part(Full.begin(), Full.begin() + static_cast<ptrdiff_t>(Cut));
    EXPECT_THROW(Load(Tree, Part), Exception) << Cut;
  }
}

TEST(MapTree, StartPositionsBySubject) {
  TVekMapStartPosition P;
  // Only subjects 0 and 3 are set. Subject 1 was skipped, and 4 and -1 were never stored; they all
  // read as zeros, and map id 0 stands for no start.
  P.Set(0, 1, 2, 3);
  P.Set(3, 4, 5, 6);
  struct Case {
    int32_t Subject, MapId, X, Y;
  } Cases[] = {{0, 1, 2, 3}, {1, 0, 0, 0}, {3, 4, 5, 6}, {4, 0, 0, 0}, {-1, 0, 0, 0}};
  for (const Case& C : Cases) {
    EXPECT_EQ(P.GetMapId(C.Subject), C.MapId) << C.Subject;
    EXPECT_EQ(P.GetX(C.Subject), C.X) << C.Subject;
    EXPECT_EQ(P.GetY(C.Subject), C.Y) << C.Subject;
  }
}

using MapTreeFile = test::HeadlessPlatformTest;

// Builds the tree used by the round trip, file and inheritance tests. Shop (2) and area (3) are
// children of the town (1), which lies under entry 0. The pointers are kept while more entries are
// added, so GetOrCreate must not move existing entries.
void FillSample(TVekMapTree& Tree) {
  TVekMapTreeItem* Top = Tree.GetOrCreate(0);
  Top->Name = "Project";
  TVekMapTreeItem* Town = Tree.GetOrCreate(1);
  Town->Name = "Town";
  Town->MusicMode = 2;
  Town->Music.FileName = "Town";
  Town->SavePermission = 1;
  Town->EncounterSteps = 40;
  Town->Encounters.GetOrCreate(1)->MonsterGroupId = 7;
  Town->Encounters.GetOrCreate(2)->MonsterGroupId = 1; // stored without its field
  TVekMapTreeItem* Shop = Tree.GetOrCreate(2);
  Shop->Name = "Shop";
  Shop->ParentId = 1;
  Shop->TeleportPermission = 2;
  TVekMapTreeItem* Area = Tree.GetOrCreate(3);
  Area->ParentId = 1;
  Area->Kind = 2;
  Area->AreaRect = {2, 3, 10, -4};
  Area->BackdropMode = 2;
  Area->BackdropName = "Grass";
  Area->TreeValue3 = -9;
  Area->TreeFlag7 = true;
  // The area comes before the shop, unlike the order of their ids, so a loader that rebuilt the
  // order from the ids would be noticed.
  Tree.DisplayOrder = {Top, Town, Area, Shop};
  Tree.SelectedMapId = 2;
  Tree.StartPositions.Set(0, 1, 4, 5);
  Tree.StartPositions.Set(2, 2, 7, 8);
}

TEST(MapTree, RoundTripThroughTheWriter) {
  TVekMapTree Tree;
  FillSample(Tree);
  TMemoryStream First;
  Tree.SaveTree(First);
  TVekMapTree Copy;
  // Saving leaves the position at the end, and LoadTree reads from the current position, so the
  // stream has to be rewound.
  First.SetPosition(0);
  Copy.LoadTree(First);
  TMemoryStream Second;
  Copy.SaveTree(Second);
  // Equal bytes show that reading lost nothing the writer stores. A field the writer left out
  // would not show up here, so some values are checked directly as well.
  EXPECT_EQ(First.Bytes(), Second.Bytes());
  ASSERT_EQ(Copy.Count(), 4);
  EXPECT_EQ(Copy.GetById(1)->Music.FileName, "Town");
  EXPECT_EQ(Copy.GetById(1)->Encounters.Items(1)->MonsterGroupId, 1);
  EXPECT_EQ(Copy.GetById(3)->AreaRect[3], -4);
  EXPECT_TRUE(Copy.GetById(3)->TreeFlag7);
  // The order holds pointers, and these must lead to the copy's own entries, not to those of the
  // tree it was saved from.
  EXPECT_EQ(Copy.DisplayOrder[2], Copy.GetById(3));
  EXPECT_EQ(Copy.StartPositions.GetX(2), 7);
}

TEST_F(MapTreeFile, LoadReadsTheGameFolderAndMissingFileIsAnOpenError) {
  TVekMapTree Copy;
  // The file does not exist yet. The same tree object is loaded again below, so a failed open must
  // leave it usable.
  EXPECT_THROW(Copy.Load(), EFOpenError);
  TVekMapTree Tree;
  FillSample(Tree);
  // Load takes no name; it looks for exactly this file in the game folder.
  Tree.SaveToFile(GameFolder + "FBW_RT.vmt");
  Copy.Load();
  EXPECT_EQ(Copy.Count(), 4);
  EXPECT_EQ(Copy.GetById(2)->Name, "Shop");
}

TEST(MapTree, AreasHoldTheirRectangleRightAndBottomExclusive) {
  TVekMapTreeItem Area(1);
  // The numbers are left, top, right and bottom, so the area covers columns 2 to 4 and rows 3 to
  // 5.
  Area.AreaRect = {2, 3, 5, 6};
  EXPECT_TRUE(Area.AreaContains(2, 3));
  EXPECT_TRUE(Area.AreaContains(4, 5));
  EXPECT_FALSE(Area.AreaContains(5, 5));
  EXPECT_FALSE(Area.AreaContains(4, 6));
  EXPECT_FALSE(Area.AreaContains(1, 3));
}

TEST(MapTree, SettingsAreInheritedUpTheParents) {
  TVekMapTree Tree;
  FillSample(Tree);
  // A setting of 0 leaves the decision to the parent. The shop has 0 here, so the walk goes on to
  // the town and stops at its 1.
  EXPECT_EQ(Tree.InheritedSetting(2, &TVekMapTreeItem::SavePermission), 1);     // from the town
  EXPECT_EQ(Tree.InheritedSetting(2, &TVekMapTreeItem::TeleportPermission), 2); // its own
  EXPECT_EQ(Tree.InheritedSetting(2, &TVekMapTreeItem::EscapePermission), 0);   // nobody decides
  EXPECT_EQ(Tree.Ancestry(2, true).size(), 3u);                                 // shop, town, top
  // The flag decides whether entry 0 at the top counts as part of the chain.
  EXPECT_EQ(Tree.Ancestry(2, false).size(), 2u);
}

TEST(MapTree, ACycleOfParentsEndsTheWalk) {
  // Maps 1, 2 and 3 form a ring and map 4 is its own parent. The walk has to stop at an entry it
  // has already visited, which leaves 3 entries for the ring and 1 for map 4.
  TVekMapTree Tree;
  Tree.GetOrCreate(1)->ParentId = 2;
  Tree.GetOrCreate(2)->ParentId = 3;
  Tree.GetOrCreate(3)->ParentId = 1;
  Tree.GetOrCreate(4)->ParentId = 4;
  EXPECT_EQ(Tree.Ancestry(1, false).size(), 3u);
  EXPECT_EQ(Tree.Ancestry(4, true).size(), 1u);
  EXPECT_EQ(Tree.InheritedSetting(1, &TVekMapTreeItem::MusicMode), 0);
  Tree.GetById(3)->MusicMode = 1;
  // Map 1 reaches map 3 through map 2, so a value inside the ring is still found before the walk
  // ends.
  EXPECT_EQ(Tree.InheritedSetting(1, &TVekMapTreeItem::MusicMode), 1);
  // A parent that is not in the tree is the missing-map error.
  Tree.GetOrCreate(5)->ParentId = 77;
  EXPECT_THROW(Tree.Ancestry(5, false), Exception);
}

} // namespace
} // namespace fbw
