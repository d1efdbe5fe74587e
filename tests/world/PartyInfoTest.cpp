// Party records: members and faces, inventory, gold, timers, counters,
// item usability and the battle averages.
#include <gtest/gtest.h>

#include "media/NimbraBoard.h"
#include "media/NimbraSheet.h"
#include "shell/DisplayAccess.h"
#include "tests/world/WorldFixture.h"

namespace fbw::test {
namespace {

using PartyInfo = WorldTest;

// The party starts with heroes 1 and 2, so hero 3 makes three and the second hero 1 is ignored.
// Hero 4 takes the last place; 5 and 6 are turned away. A slot outside the party gives a null
// member.
TEST_F(PartyInfo, MembersAreUniqueAndAtMostFour) {
  TVekgPartyInfo &P = *VekgPartyInfo;
  P.AddMember(1); // already there
  P.AddMember(3);
  EXPECT_EQ(P.GetMemberCount(), 3);
  DbHeroes->SetCount(6);
  VekgPlayer->Reset();
  // The files have to exist before AddMember, which loads the face and raises if it is missing.
  for (const char *Name : {"FaceD", "FaceE", "FaceF"})
    WriteFaceFile(Name);
  for (int32_t Id = 4; Id <= 6; ++Id) {
    DbHeroes->GetById(Id)->FaceName = Id == 4 ? "FaceD" : Id == 5 ? "FaceE" : "FaceF";
    P.AddMember(Id);
  }
  EXPECT_EQ(P.GetMemberCount(), 4);
  EXPECT_FALSE(P.HasMember(5));
  EXPECT_EQ(P.GetMember(4), nullptr);
  EXPECT_EQ(P.GetMember(-1), nullptr);
}

TEST_F(PartyInfo, RemovingAMemberMovesTheLaterOnesAndTheirFacesUp) {
  TVekgPartyInfo &P = *VekgPartyInfo;
  P.AddMember(3);
  P.RemoveMember(1);
  ASSERT_EQ(P.GetMemberCount(), 2);
  EXPECT_EQ(P.GetMemberId(0), 2);
  EXPECT_EQ(P.GetMemberId(1), 3);
  // Hero 2's face index is 2: cell column 2, row 0, filled with colour 3.
  EXPECT_EQ(P.GetFaceSheet(0)->ScanLine(0)[0], 3);
  // Hero 3's face index is 3: colour 4.
  EXPECT_EQ(P.GetFaceSheet(1)->ScanLine(47)[47], 4);
  // Removing a hero who is not in the party changes nothing.
  P.RemoveMember(9);
  EXPECT_EQ(P.GetMemberCount(), 2);
}

// Cells lie four to a row, so index 5 is column 1, row 1. Each cell is filled with its index plus
// 1, hence colour 6.
TEST_F(PartyInfo, FaceIndexPicksTheCellByColumnAndRow) {
  DbHeroes->GetById(3)->FaceIndex = 5; // column 1, row 1
  // Rebuilds the hero records so that the changed database entry takes effect before the face is
  // loaded.
  VekgPlayer->Reset();
  VekgPartyInfo->AddMember(3);
  EXPECT_EQ(VekgPartyInfo->GetFaceSheet(2)->ScanLine(10)[10], 6);
}

TEST_F(PartyInfo, FacesAreDrawnWholeOntoTheScreenBoard) {
  // The smallest display that satisfies the interface; only its board is used here.
  struct TBoardOnly final : TShellDisplay {
    TNimbraBoard Screen;
    TNimbraBoard &Board() override { return Screen; }
    int32_t GetLag() override { return 0; }
    int32_t MaxLag() override { return 20; }
    void Present() override {}
    void WaitFrame() override {}
    void Flush() override {}
    uint32_t Repeated() override { return 0; }
  } Display;
  Display.Screen.SetSize(320, 240);
  SetShellDisplay(&Display);
  VekgPartyInfo->DrawFace(1, 100, 50); // hero 2: cell 2, colour 3
  TNimbraSheet *Face = VekgPartyInfo->GetFaceSheet(1);
  // The board holds screen colours, so the face's index 3 is looked up in the sheet's table. Drawn
  // at 100, 50, the face covers columns 100 to 147 and rows 50 to 97; the pixels just outside stay
  // 0.
  EXPECT_EQ(Display.Screen.ScanLine(50)[100], Face->Lut[3]);
  EXPECT_EQ(Display.Screen.ScanLine(97)[147], Face->Lut[3]);
  EXPECT_EQ(Display.Screen.ScanLine(98)[148], 0);
  EXPECT_EQ(Display.Screen.ScanLine(49)[100], 0);
  // Display is a local object, so the global pointer must not outlive this test.
  SetShellDisplay(nullptr);
}

TEST_F(PartyInfo, AMissingFaceFileRaises) {
  DbHeroes->GetById(3)->FaceName = "NoSuchFace";
  VekgPlayer->Reset();
  EXPECT_ANY_THROW(VekgPartyInfo->AddMember(3));
}

// Entries are kept in order of item id and hold 99 at most: 60 + 60 is cut to 99. Item 0 and
// amounts of zero or less add nothing. Removing more than there is deletes the entry, so later
// positions move up. Positions out of range read as 0.
TEST_F(PartyInfo, InventoryStaysSortedAndCapped) {
  TVekgPartyInfo &P = *VekgPartyInfo;
  P.AddItem(5, 60);
  P.AddItem(5, 60);
  ASSERT_EQ(P.GetInventorySize(), 1);
  EXPECT_EQ(P.GetItemCount(5), 99);
  P.AddItem(3, 1);
  EXPECT_EQ(P.GetItemId(0), 3);
  EXPECT_EQ(P.GetItemId(1), 5);
  P.AddItem(4, 200);
  EXPECT_EQ(P.GetItemCount(4), 99);
  P.AddItem(0, 5);
  P.AddItem(2, 0);
  P.AddItem(2, -3);
  EXPECT_EQ(P.GetInventorySize(), 3);
  P.RemoveItem(4, 500);
  EXPECT_EQ(P.GetInventorySize(), 2);
  EXPECT_EQ(P.GetItemId(1), 5);
  P.RemoveItem(1, 1);
  P.RemoveItem(3, 0);
  EXPECT_EQ(P.GetItemCount(3), 1);
  EXPECT_EQ(P.GetItemId(7), 0);
  EXPECT_EQ(P.GetItemCountAt(-1), 0);
}

// Uses are counted per entry. The third use of item 4 takes one item away and starts the count
// again at 0.
TEST_F(PartyInfo, UsesWearAnItemOut) {
  TVekgPartyInfo &P = *VekgPartyInfo;
  P.AddItem(4, 2); // three uses per item
  P.UseItemOnce(4);
  P.UseItemOnce(4);
  EXPECT_EQ(P.GetItemCount(4), 2);
  EXPECT_EQ(P.GetItemUsesAt(0), 2);
  P.UseItemOnce(4);
  EXPECT_EQ(P.GetItemCount(4), 1);
  EXPECT_EQ(P.GetItemUsesAt(0), 0);
  P.AddItem(6, 1); // never used up
  P.UseItemOnce(6);
  P.UseItemOnce(6);
  EXPECT_EQ(P.GetItemCount(6), 1);
}

// Gold is held within 0 to 999999, and a negative amount turns a gain into a loss and the other
// way round. The extreme rows matter because -INT32_MIN does not fit in 32 bits and 5 + INT32_MAX
// overflows, so the sum needs a wider type or a check beforehand.
TEST_F(PartyInfo, GoldStaysWithinItsRangeForEitherSign) {
  struct Case {
    int32_t Start;
    bool Gain;
    int32_t Amount;
    int32_t Expected;
  };
  const Case Cases[] = {
      {0, true, 500, 500},
      {999990, true, 100, 999999},
      {10, false, 30, 0},
      {0, true, -5, 0},
      {999999, false, -5, 999999},
      {100, true, -40, 60},
      {100, false, -40, 140},
      {5, true, INT32_MAX, 999999},
      {5, false, INT32_MIN, 999999},
      {999999, true, INT32_MIN, 0},
  };
  for (const Case &C : Cases) {
    VekgPartyInfo->Clear();
    VekgPartyInfo->GainGold(C.Start);
    if (C.Gain)
      VekgPartyInfo->GainGold(C.Amount);
    else
      VekgPartyInfo->LoseGold(C.Amount);
    EXPECT_EQ(VekgPartyInfo->GetGold(), C.Expected) << C.Start << (C.Gain ? " + " : " - ") << C.Amount;
  }
}

// Ten seconds are stored as 10 * 60 + 59 = 659 frames, so the full 10 is shown for a whole second.
// After 599 updates 60 frames remain, which reads as 1; one more leaves 59, which reads as 0, and
// the timer stops and hides there.
TEST_F(PartyInfo, TimerShowsZeroAndStopsWithFramesLeft) {
  TVekgPartyInfo &P = *VekgPartyInfo;
  P.SetTimer(0, 10);
  EXPECT_EQ(P.GetTimerFrames(0), 659);
  P.StartTimer(0, true, false);
  for (int I = 0; I < 599; ++I)
    P.UpdateTimers();
  EXPECT_TRUE(P.IsTimerRunning(0));
  EXPECT_EQ(P.GetTimer1Seconds(), 1);
  P.UpdateTimers();
  EXPECT_EQ(P.GetTimer1Seconds(), 0);
  EXPECT_FALSE(P.IsTimerRunning(0));
  EXPECT_FALSE(P.IsTimerVisible(0));
  EXPECT_EQ(P.GetTimerFrames(0), 59);
  P.UpdateTimers();
  EXPECT_EQ(P.GetTimerFrames(0), 59);
}

// The same sum of seconds * 60 + 59 is clamped to 0 and 359999, which is 5999 seconds. -1 gives -1
// frame and becomes 0. INT32_MAX must reach the upper limit without overflowing on the way.
TEST_F(PartyInfo, TimerFramesAreClamped) {
  struct Case {
    int32_t Seconds, Frames;
  };
  for (Case C : {Case{6000, 359999}, Case{0, 59}, Case{-1, 0}, Case{-100, 0}, Case{INT32_MAX, 359999}}) {
    VekgPartyInfo->SetTimer(1, C.Seconds);
    EXPECT_EQ(VekgPartyInfo->GetTimerFrames(1), C.Frames) << C.Seconds;
  }
}

// Both timers start at 5 * 60 + 59 = 359 frames, and only the one started with the battle flag
// counts down. Stopping it keeps its frames but clears that flag.
TEST_F(PartyInfo, InBattleOnlyTimersThatRunInBattleCount) {
  TVekgPartyInfo &P = *VekgPartyInfo;
  P.SetTimer(0, 5);
  P.StartTimer(0, true, false);
  P.SetTimer(1, 5);
  P.StartTimer(1, true, true);
  P.UpdateTimers(true);
  EXPECT_EQ(P.GetTimerFrames(0), 359);
  EXPECT_EQ(P.GetTimerFrames(1), 358);
  P.StopTimer(1);
  EXPECT_EQ(P.GetTimerFrames(1), 358);
  EXPECT_FALSE(P.IsTimerInBattle(1));
}

// With every 3 from turn 2, the pattern holds at 2, 5 and 8 and not before the first turn. An
// interval of 0 means once, on that turn only.
TEST_F(PartyInfo, TurnPatterns) {
  struct Case {
    int32_t Every, First, Turn;
    bool Holds;
  };
  const Case Cases[] = {
      {3, 2, 2, true},  {3, 2, 5, true},  {3, 2, 8, true}, {3, 2, 0, false}, {3, 2, 1, false},
      {3, 2, 3, false}, {3, 2, 4, false}, {0, 4, 4, true}, {0, 4, 8, false}, {0, 4, 3, false},
  };
  for (const Case &C : Cases) {
    VekgPartyInfo->ResetTurns();
    for (int32_t I = 0; I < C.Turn; ++I)
      VekgPartyInfo->CountTurn();
    EXPECT_EQ(VekgPartyInfo->IsTurnPattern(C.Every, C.First), C.Holds)
        << C.Every << "," << C.First << " at " << C.Turn;
  }
}

TEST_F(PartyInfo, LossPercentOfHitAndSkillPoints) {
  EXPECT_EQ(VekgPartyInfo->HpSpLossPercent(), 0);
  for (int32_t Slot = 0; Slot < 2; ++Slot) {
    TVekgPlayerItem *Hero = VekgPartyInfo->GetMember(Slot);
    Hero->Hp = Hero->MaxHp() / 2;
    Hero->Sp = Hero->MaxSp() / 2;
  }
  EXPECT_EQ(VekgPartyInfo->HpSpLossPercent(), 50);
}

// Level is (2 + 4) / 2 = 3 and agility (7 + 9) / 2 = 8. With nobody left both give 1, so an empty
// party is no division by zero.
TEST_F(PartyInfo, AveragesAreAtLeastOne) {
  // Levels 2 and 4; agility 5 + level.
  EXPECT_EQ(VekgPartyInfo->AverageLevel(), 3);
  EXPECT_EQ(VekgPartyInfo->AverageAgility(), 8);
  VekgPartyInfo->RemoveMember(1);
  VekgPartyInfo->RemoveMember(2);
  EXPECT_EQ(VekgPartyInfo->AverageLevel(), 1);
  EXPECT_EQ(VekgPartyInfo->AverageAgility(), 1);
}

// Scene 1 is the menu and 2 the battle. Item 1 works in both and item 5 only in battle; outside
// these two scenes even item 1 is refused.
TEST_F(PartyInfo, ItemUsabilityDependsOnTheScene) {
  struct Case {
    uint8_t Scene;
    int32_t Item;
    bool Usable;
  };
  const Case Cases[] = {
      {1, 1, true},  {1, 3, false}, {1, 5, false}, {1, 0, false}, // menu
      {2, 1, true},  {2, 2, false}, {2, 5, true},  {2, 3, false}, // battle
      {0, 1, false}, {3, 1, false},                               // elsewhere
  };
  for (const Case &C : Cases) {
    VekgSystem->SceneNumber = C.Scene;
    EXPECT_EQ(VekgPartyInfo->CanUseItem(C.Item), C.Usable) << "scene " << int(C.Scene) << " item " << C.Item;
  }
}

TEST_F(PartyInfo, DamagedCountsAreCutToTheStoredBlocks) {
  // Four members claimed, one stored; three items claimed, two stored.
  TMemoryStream S;
  // Writes one record as id, payload size and payload, the form LoadFromStream reads.
  auto Field = [&](int32_t Id, const std::vector<uint8_t> &Payload) {
    WriteBerInteger(S, Id);
    WriteBerInteger(S, static_cast<int32_t>(Payload.size()));
    S.WriteBuffer(Payload.data(), static_cast<int64_t>(Payload.size()));
  };
  Field(1, {4});
  // Ids take two bytes, low byte first, so this block holds just hero 3 although the field before
  // it claims four members.
  Field(2, {3, 0});
  Field(11, {3});
  Field(12, {2, 0, 4, 0});
  Field(13, {5, 6});
  Field(14, {0, 0});
  // An id of 0 ends the fields; the stream is then rewound so that loading starts at the first
  // one.
  S.WriteByte(0);
  S.SetPosition(0);
  VekgPartyInfo->LoadFromStream(S);
  EXPECT_EQ(VekgPartyInfo->GetMemberCount(), 1);
  EXPECT_EQ(VekgPartyInfo->GetMemberId(0), 3);
  EXPECT_EQ(VekgPartyInfo->GetInventorySize(), 2);
  EXPECT_EQ(VekgPartyInfo->GetItemCount(4), 6);
  TMemoryStream Again;
  // Saving afterwards shows that the cut counts are consistent enough to be written out again.
  VekgPartyInfo->SaveToStream(Again);
  EXPECT_GT(Again.Size(), 0);
}

} // namespace
} // namespace fbw::test
