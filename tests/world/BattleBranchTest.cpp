// The battle command's branch: the battle scene writes its result into the
// byte of the command's indent, and the victory, escape and defeat cases
// take it; an escape from a battle whose command asked for it ends the
// running frame instead.
#include <gtest/gtest.h>

#include "shell/GameParts.h"
#include "tests/world/ScripterFixture.h"
#include "world/VGD_FieldLinks.h"
#include "world/VGD_System.h"

namespace fbw::test {
namespace {

constexpr int32_t cStartBattle = 10710, cVictory = 20710, cEscape = 20711, cDefeat = 20712, cBattleEnd = 20713;

class BattleBranch : public ScripterTest {
protected:
  // Runs a battle command with escape kind EscapeKind (p3) and the three
  // cases, each setting variable 1 to 10 + its case number; after the
  // cases variable 2 := 1. The battle ends with Result.
  void FightAndEnd(int32_t EscapeKind, uint8_t Result);
};

void BattleBranch::FightAndEnd(int32_t EscapeKind, uint8_t Result) {
  VekgSystem->SceneNumber = SceneMap;
  VekgSystem->SetVariable(1, 0);
  VekgSystem->SetVariable(2, 0);
  VekgScripter->StartScript(0, TScriptWriter()(cStartBattle, {0, 1, 1, EscapeKind, 0, 0, 0}, 0, "Field")(cVictory)(
                                   cVariables, {0, 1, 1, 0, 0, 10}, 1)(cEscape)(cVariables, {0, 1, 1, 0, 0, 11}, 1)(
                                   cDefeat)(cVariables, {0, 1, 1, 0, 0, 12}, 1)(cBattleEnd)(
                                   cVariables, {0, 2, 2, 0, 0, 1})
                                   .End());
  Step(1);
  ASSERT_EQ(VekgSystem->SceneNumber, SceneBattle);
  // The battle is fought and ends.
  ASSERT_TRUE(BattleLinks().BattleEntry().ResultTarget.Write(Result));
  VekgSystem->SceneNumber = SceneMap;
  Step(3);
}

TEST_F(BattleBranch, EachResultTakesItsCase) {
  struct Case {
    int32_t EscapeKind;
    uint8_t Result;
    int32_t CaseRun; // variable 1
    int32_t After;   // variable 2: the lines after the branch ran
  } Cases[] = {
      {2, 0, 10, 1}, {2, 1, 11, 1}, {2, 2, 12, 1},
      // escape allowed and ending the frame: the escape ends the event
      {1, 1, 0, 0},
      {1, 0, 10, 1}, {1, 2, 12, 1},
      // no escape: results are taken as they come
      {0, 0, 10, 1},
  };
  for (const Case &C : Cases) {
    FightAndEnd(C.EscapeKind, C.Result);
    EXPECT_EQ(Var(1), C.CaseRun) << C.EscapeKind << " " << int(C.Result);
    EXPECT_EQ(Var(2), C.After) << C.EscapeKind << " " << int(C.Result);
    EXPECT_FALSE(VekgScripter->IsRunning());
    EXPECT_FALSE(VekgScripter->EscapeEndsFrame);
  }
}

} // namespace
} // namespace fbw::test
