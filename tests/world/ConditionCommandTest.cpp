// The conditional branch: every condition kind, the else part and the
// branch without one; and the gold, item and party commands.
#include <gtest/gtest.h>

#include "tests/world/ScripterFixture.h"
#include "world/VGD_Party.h"
#include "world/VGD_PartyInfo.h"
#include "world/VGD_System.h"

namespace fbw::test {
namespace {

class ConditionCommands : public ScripterTest {
protected:
  // Runs "if <condition> then variable 1 := 1 else variable 1 := 2"; true
  // when the then part ran. The else part must be skipped when it did.
  bool Holds(std::vector<int32_t> Params, const std::string &Text = {}) {
    VekgSystem->SetVariable(1, 0);
    Run(TScriptWriter()(cBranch, std::move(Params), 0, Text)(cVariables, {0, 1, 0, 0, 0, 1}, 1)(cElse)(
            cVariables, {0, 1, 0, 1, 0, 2}, 1)(cBranchEnd)
            .End());
    EXPECT_TRUE(Var(1) == 1 || Var(1) == 2) << Var(1);
    return Var(1) == 1;
  }
};

TEST_F(ConditionCommands, EveryConditionKind) {
  VekgSystem->SetSwitch(3, 1);
  VekgSystem->SetVariable(10, 50);
  VekgSystem->SetVariable(11, 50);
  VekgSystem->SetVariable(12, 7);
  VekgPartyInfo->GainGold(300);
  VekgPartyInfo->AddItem(4, 1);
  VekgPartyInfo->SetTimer(0, 10);    // 659 frames: 10 seconds
  VekgPartyInfo->SetTimer(1, 0);     // 59 frames: 0 seconds
  VekgParty->Facing = 1;
  struct Case {
    std::vector<int32_t> Params;
    bool Want;
    std::string Text = {};
  } Cases[] = {
      {{0, 3, 0}, true},           {{0, 3, 1}, false},          {{0, 4, 0}, false}, {{0, 4, 5}, true},
      {{1, 10, 0, 50, 0}, true},   {{1, 10, 0, 50, 5}, false},  {{1, 10, 0, 49, 3}, true},
      {{1, 10, 0, 50, 1}, true},   {{1, 10, 0, 51, 2}, true},   {{1, 10, 0, 50, 4}, false},
      {{1, 10, 0, 50, 6}, false},  // an unknown test never holds
      {{1, 10, 7, 11, 0}, true},   // p2 not 0: compared with variable 11, not the number 11
      {{1, 10, 0, 11, 0}, false},
      {{1, 12, 1, 10, 4}, true},   // 7 < 50
      {{2, 10, 0}, true},          {{2, 11, 0}, false},         {{2, 10, 1}, true}, {{2, 9, 1}, false},
      {{10, 0, 0}, true},          // timer 2 at 0 seconds: >= 0 holds
      {{10, 0, 1}, true},          {{10, 1, 0}, false},
      {{3, 300, 1}, true},         {{3, 300, 0}, true},         {{3, 301, 0}, false}, {{3, 299, 1}, false},
      {{4, 4, 0}, true},           {{4, 4, 1}, false},          {{4, 5, 0}, false}, {{4, 5, 1}, true},
      {{5, 1, 0}, true},           {{5, 3, 0}, false},          // hero 3 exists but is not in the party
      {{5, 1, 1}, true, "Alda"},   {{5, 1, 1}, false, "alda"},
      {{5, 2, 2, 4}, true},        {{5, 2, 2, 5}, false},       // hero 2's level is 4
      {{5, 1, 9}, false},
      {{6, 10001, 1}, true},       {{6, 10001, 2}, false},      {{6, 10001, 4}, false},
      {{7, -1}, true},             {{7, 0}, false},             // walking is vehicle kind 0
      {{8}, false},
      {{11}, false},               {{-1}, false},
  };
  for (const Case &C : Cases) {
    std::string Name;
    for (int32_t P : C.Params)
      Name += std::to_string(P) + " ";
    EXPECT_EQ(Holds(C.Params, C.Text), C.Want) << Name << C.Text;
  }
}

TEST_F(ConditionCommands, StartedByKeyIsTheFramesOwn) {
  TScriptedEvent &E = AddEvent(2, TScriptWriter()(cBranch, {8})(cVariables, {0, 1, 0, 0, 0, 1}, 1)(cBranchEnd).End());
  E.Started = true;
  E.ByKey = true;
  Step();
  EXPECT_EQ(Var(1), 1);
}

TEST_F(ConditionCommands, LookupsThatFailEndTheStepWithTheTablesError) {
  struct Case {
    std::vector<int32_t> Params;
    const char *Error;
  } Cases[] = {
      {{5, 9, 0}, "Event script referenced a hero that does not exist."},
      {{5, 9, 7}, "Event script referenced a hero that does not exist."},
      {{6, 44, 0}, "Event script referenced an event that does not exist."},
      {{6, 10005, 0}, "Event script referenced an event that does not exist."},
  };
  for (const Case &C : Cases) {
    try {
      Run(TScriptWriter()(cBranch, C.Params)(cBranchEnd).End());
      ADD_FAILURE() << "no error for " << C.Params[0] << " " << C.Params[1];
    } catch (const Exception &E) {
      EXPECT_STREQ(E.what(), C.Error);
    }
  }
}

TEST_F(ConditionCommands, WithoutAnElseTheFalseBranchGoesOnAfterTheEnd) {
  Run(TScriptWriter()(cBranch, {0, 9, 0})(cVariables, {0, 1, 0, 0, 0, 1}, 1)(cBranchEnd)(cVariables, {0, 2, 0, 0, 0, 3})
          .End());
  EXPECT_EQ(Var(1), 0);
  EXPECT_EQ(Var(2), 3);
}

class PartyCommands : public ScripterTest {};

TEST_F(PartyCommands, GoldAndItemsStayWithinTheirLimits) {
  VekgSystem->SetVariable(5, 250);
  VekgSystem->SetVariable(6, 2);
  struct Case {
    std::vector<int32_t> Params;
    int32_t Gold;
  } Gold[] = {
      {{0, 0, 500}, 500}, {{0, 1, 5}, 750}, {{1, 0, 1000}, 0}, {{0, 0, 2000000000}, 999999},
      {{0, 0, 2147483647}, 999999}, {{2, 0, 5}, 999999}, {{1, 0, -5}, 999999},
  };
  for (const Case &C : Gold) {
    Run(TScriptWriter()(cGold, C.Params).End());
    EXPECT_EQ(VekgPartyInfo->GetGold(), C.Gold) << C.Params[0] << " " << C.Params[2];
  }
  struct ItemCase {
    std::vector<int32_t> Params;
    int32_t Item, Count;
  } Items[] = {
      {{0, 0, 3, 0, 5}, 3, 5}, {{0, 0, 3, 0, 200}, 3, 99}, {{1, 0, 3, 0, 98}, 3, 1},
      {{0, 1, 6, 1, 5}, 2, 99},  // item 2 and count 250 from variables 6 and 5
      {{1, 0, 3, 0, 7}, 3, 0},
  };
  for (const ItemCase &C : Items) {
    Run(TScriptWriter()(cItems, C.Params).End());
    EXPECT_EQ(VekgPartyInfo->GetItemCount(C.Item), C.Count) << C.Params[0] << " " << C.Params[4];
  }
}

TEST_F(PartyCommands, MembersJoinAndLeave) {
  ASSERT_EQ(VekgPartyInfo->GetMemberCount(), 2);
  Run(TScriptWriter()(cParty, {0, 0, 3}).End());
  EXPECT_TRUE(VekgPartyInfo->HasMember(3));
  // A member already present changes nothing.
  Run(TScriptWriter()(cParty, {0, 0, 3}).End());
  EXPECT_EQ(VekgPartyInfo->GetMemberCount(), 3);
  VekgSystem->SetVariable(9, 1);
  Run(TScriptWriter()(cParty, {1, 1, 9}).End());
  EXPECT_FALSE(VekgPartyInfo->HasMember(1));
  EXPECT_EQ(VekgPartyInfo->GetMemberId(0), 2);
  Run(TScriptWriter()(cParty, {2, 0, 2}).End());
  EXPECT_EQ(VekgPartyInfo->GetMemberCount(), 2);
}

// The battle scene's ready slots and status window as a party change in a battle sees them.
class TReadySlots : public TVekgScripterBattleLinks {
public:
  int32_t GetReadyHero(int32_t Slot) override { return Slots[Slot]; }
  void SetReadyHero(int32_t Slot, int32_t Index) override { Slots[Slot] = Index; }
  void PlaceBattleParty() override { ++Placed; }
  void RefreshStatusWindow() override { ++Refreshed; }
  void ResumeGauges() override { ++Resumed; }
  std::array<int32_t, 5> Slots{};
  int32_t Placed = 0, Refreshed = 0, Resumed = 0;
};

TEST_F(PartyCommands, LeavingInABattleRebuildsTheReadySlots) {
  Run(TScriptWriter()(cParty, {0, 0, 3}).End());
  TReadySlots Battle;
  Battle.Slots = {0, 1, 2, -1, -1};
  SetScripterBattleLinks(&Battle);
  VekgSystem->SceneNumber = 2;
  VekgBattleScripter->StartScript(0, TScriptWriter()(cParty, {1, 0, 2}).End());
  VekgBattleScripter->ExecuteCommand();
  // Heroes 1 and 3 stay, now at party indexes 0 and 1.
  EXPECT_EQ(Battle.Slots, (std::array<int32_t, 5>{0, 1, -1, -1, -1}));
  EXPECT_EQ(Battle.Refreshed, 1);
  EXPECT_EQ(Battle.Resumed, 1); // battle layout 0
  // Joining in a battle places the party again and keeps the slots.
  VekgBattleScripter->StartScript(0, TScriptWriter()(cParty, {0, 0, 2}).End());
  VekgBattleScripter->ExecuteCommand();
  EXPECT_EQ(Battle.Placed, 1);
  EXPECT_EQ(Battle.Slots, (std::array<int32_t, 5>{0, 1, -1, -1, -1}));
  SetScripterBattleLinks(nullptr);
}

} // namespace
} // namespace fbw::test
