// Teleport and escape destinations.
#include <gtest/gtest.h>

#include "data/VD_MapTree.h"
#include "tests/world/WorldFixture.h"
#include "world/VGD_Party.h"

namespace fbw::test {
namespace {

using Teleport = WorldTest;

// Collects the ids in index order, so comparing the result checks the order of the entries as well
// as which ones exist.
std::vector<int32_t> Ids() {
  std::vector<int32_t> Out;
  for (int32_t I = 0; I < VekgTeleport->Count(); ++I)
    Out.push_back(VekgTeleport->Items(I)->Id);
  return Out;
}

TEST_F(Teleport, ResetLeavesOnlyTheEscapePoint) {
  VekgTeleport->SetDestination(4, 1, 2, false, 0);
  VekgTeleport->Reset();
  EXPECT_EQ(Ids(), std::vector<int32_t>{0});
  EXPECT_EQ(VekgTeleport->GetEscapePoint()->MapId, 0);
}

TEST_F(Teleport, DestinationsKeepMapOrderAndTheirIdsWhenOneIsRemoved) {
  VekgTeleport->SetDestination(12, 5, 6, false, 0);
  VekgTeleport->SetDestination(3, 1, 1, true, 7);
  // Map 12 was set before map 3, yet 3 comes first: the list is ordered by id, not by insertion,
  // and the escape point holds id 0.
  EXPECT_EQ(Ids(), (std::vector<int32_t>{0, 3, 12}));
  EXPECT_EQ(VekgTeleport->GetById(3)->MapId, 3);
  EXPECT_EQ(VekgTeleport->GetById(3)->SwitchId, 7);
  VekgTeleport->RemoveDestination(3);
  EXPECT_EQ(Ids(), (std::vector<int32_t>{0, 12}));
  // Removing 3 moved entry 12 from index 2 to index 1, and the lookup by id must still find it.
  EXPECT_EQ(VekgTeleport->GetById(12)->X, 5);
  EXPECT_EQ(VekgTeleport->GetById(12)->Y, 6);
  // Removing an id that is not in the list changes nothing and raises no error.
  VekgTeleport->RemoveDestination(40);
  EXPECT_EQ(Ids(), (std::vector<int32_t>{0, 12}));
}

TEST_F(Teleport, SettingADestinationAgainOverwritesIt) {
  VekgTeleport->SetDestination(5, 1, 1, false, 0);
  VekgTeleport->SetDestination(5, 8, 9, true, 2);
  EXPECT_EQ(Ids(), (std::vector<int32_t>{0, 5}));
  EXPECT_EQ(VekgTeleport->GetById(5)->X, 8);
  EXPECT_TRUE(VekgTeleport->GetById(5)->TurnSwitchOn);
}

TEST_F(Teleport, TheEscapePointIsNeverRemoved) {
  VekgTeleport->GetEscapePoint()->MapId = 6;
  VekgTeleport->SetDestination(2, 1, 1, false, 0);
  VekgTeleport->RemoveDestination(0);
  EXPECT_EQ(Ids(), (std::vector<int32_t>{0, 2}));
  // The MapId of 6 shows that the entry itself survived, rather than being removed and created
  // afresh with 0.
  EXPECT_EQ(VekgTeleport->GetEscapePoint()->MapId, 6);
}

TEST_F(Teleport, LoadingAListWithoutTheEscapePointCreatesIt) {
  TVekgTeleport Saved;
  Saved.SetDestination(9, 3, 4, false, 0);
  Saved.RemoveDestination(0); // ignored: build the list by hand instead
  TMemoryStream S;
  // The stream form is a count, then each entry's id followed by its record. Here it is one entry,
  // id 9, with no id 0.
  WriteBerInteger(S, 1);
  WriteBerInteger(S, 9);
  Saved.GetById(9)->SaveToStream(S);
  // Writing leaves the position at the end, so loading needs it back at the start.
  S.SetPosition(0);
  VekgTeleport->LoadFromStream(S);
  EXPECT_EQ(Ids(), (std::vector<int32_t>{0, 9}));
  EXPECT_EQ(VekgTeleport->GetById(9)->X, 3);
}

TEST_F(Teleport, MissingEntriesAreAssertionFailures) {
  try {
    VekgTeleport->GetById(77);
    FAIL() << "no exception";
  } catch (const EAssertionFailed &E) {
    EXPECT_EQ(E.Message(), "Assertion failure (VGD_Teleport, 176 Line)");
  }
  try {
    // A fresh list holds only the escape point, at index 0, so index 5 is out of range.
    VekgTeleport->GetByIndex(5);
    FAIL() << "no exception";
  } catch (const EAssertionFailed &E) {
    EXPECT_EQ(E.Message(), "Assertion failure (VGD_Teleport, 169 Line)");
  }
}

TEST_F(Teleport, ExecutePlacesThePartyFacingDownAndSetsTheSwitch) {
  VekgTeleport->SetDestination(4, 7, 8, true, 11);
  // These starting values differ from the expected ones, so the checks below pass only if Execute
  // changes them.
  VekgParty->Aboard = true;
  VekgParty->VehicleKind = 3;
  VekgParty->Direction = 0;
  VekgTeleport->GetById(4)->Execute();
  EXPECT_FALSE(VekgParty->Aboard);
  EXPECT_EQ(VekgParty->VehicleKind, 0);
  EXPECT_EQ(VekgParty->MapId, 4);
  EXPECT_EQ(VekgParty->X, 7);
  EXPECT_EQ(VekgParty->Y, 8);
  EXPECT_EQ(VekgParty->Direction, 2);
  EXPECT_EQ(VekgParty->Facing, 2);
  EXPECT_EQ(VekgSystem->GetSwitch(11), 1);
}

TEST_F(Teleport, AnAreaTakesThePartyToItsParentMap) {
  TVekMapTree Tree;
  Tree.GetOrCreate(4);
  TVekMapTreeItem *Area = Tree.GetOrCreate(7);
  Area->Kind = 2;
  Area->ParentId = 4;
  // Root keeps a plain pointer to the local Tree, which is destroyed when the test body ends,
  // before TearDown releases Root.
  Root->MapTree = &Tree;
  VekgSaveData = Root.get();
  VekgTeleport->SetDestination(7, 2, 3, false, 0);
  VekgTeleport->GetById(7)->Execute();
  // The destination names area 7, but the party lands on parent map 4 with the coordinates 2, 3
  // unchanged.
  EXPECT_EQ(VekgParty->MapId, 4);
  EXPECT_EQ(VekgParty->X, 2);
  EXPECT_EQ(VekgParty->Y, 3);
  VekgSaveData = nullptr;
  Root->MapTree = nullptr;
}

} // namespace
} // namespace fbw::test
