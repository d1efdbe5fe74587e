// The switch, variable and timer commands, as tables of exact values.
#include <gtest/gtest.h>

#include "tests/world/ScripterFixture.h"
#include "media/Random.h"
#include "world/VGD_Party.h"
#include "world/VGD_PartyInfo.h"

namespace fbw::test {
namespace {

class VariableCommands : public ScripterTest {};

// 10220 on variable 1 holding Before, with the operation and a number operand.
TEST_F(VariableCommands, OperationsGiveExactValuesWithinTheLimits) {
  struct Case {
    int32_t Before, Operation, Operand, After;
  } Cases[] = {
      {5, 0, 42, 42},                    // set
      {5, 1, 3, 8},                      // add
      {5, 2, 7, -2},                     // subtract
      {-6, 3, 7, -42},                   // multiply
      {7, 4, 2, 3},                      // divide truncates toward zero
      {-7, 4, 2, -3},
      {7, 4, -2, -3},
      {-7, 5, 2, -1},                    // the remainder takes the sign of v
      {7, 5, -2, 1},
      {9, 4, 0, 9},                      // division by 0 divides by 1
      {9, 5, 0, 0},                      // modulo 0 is modulo 1
      {9999999, 3, 9999999, 9999999},    // the product clamps, on 64 bits
      {-9999999, 2, 1, -9999999},
      {9999999, 1, 1, 9999999},
      {0, 0, 2147483647, 9999999},       // a number beyond the limits clamps too
      {0, 0, -2147483647 - 1, -9999999},
      {-9999999, 3, -2147483647 - 1, 9999999},
      {5, 6, 100, 5},                    // an unknown operation leaves v
      {5, -1, 100, 5},
  };
  for (const Case &C : Cases) {
    VekgSystem->SetVariable(1, C.Before);
    Run(TScriptWriter()(cVariables, {0, 1, 0, C.Operation, 0, C.Operand}).End());
    EXPECT_EQ(Var(1), C.After) << C.Before << " op " << C.Operation << " " << C.Operand;
  }
}

TEST_F(VariableCommands, OperandsFromVariablesIndirectVariablesAndRanges) {
  VekgSystem->SetVariable(10, 12);
  VekgSystem->SetVariable(12, 70);
  struct Case {
    std::vector<int32_t> Params;
    int32_t Target, After;
  } Cases[] = {
      {{0, 1, 0, 0, 1, 10}, 1, 12},      // variable 10
      {{0, 1, 0, 0, 2, 10}, 1, 70},      // the variable variable 10 names
      {{2, 10, 0, 0, 0, 5}, 12, 5},      // the id held in variable 10
      {{1, 3, 5, 0, 0, -4}, 3, -4},      // ids 3 to 5
      {{1, 3, 5, 0, 0, -4}, 5, -4},
      {{7, 20, 0, 0, 0, 9}, 20, 9},      // an unknown range kind acts as a single id
  };
  for (const Case &C : Cases) {
    Run(TScriptWriter()(cVariables, C.Params).End());
    EXPECT_EQ(Var(C.Target), C.After) << C.Params[0] << " " << C.Params[4];
  }
  // A range whose end lies before its start changes nothing.
  VekgSystem->SetVariable(30, 1);
  Run(TScriptWriter()(cVariables, {1, 31, 29, 0, 0, 8}).End());
  EXPECT_EQ(Var(29), 0);
  EXPECT_EQ(Var(30), 1);
  EXPECT_EQ(Var(31), 0);
}

// The generator: seed := seed * 134775813 + 1 (mod 2^32), a draw below N is (seed * N) >> 32.
int64_t Draw(uint32_t &Seed, uint64_t N) {
  Seed = Seed * 134775813u + 1u;
  return static_cast<int64_t>((static_cast<unsigned __int128>(Seed) * N) >> 32);
}

TEST_F(VariableCommands, RandomRangesDrawOncePerIdInEitherOrder) {
  struct Case {
    int32_t P5, P6;
  } Cases[] = {{5, 10}, {10, 5}, {-3, 3}, {7, 7}, {-2147483647 - 1, 2147483647}, {2147483647, -2000000000}};
  for (const Case &C : Cases) {
    Randomize(987654321);
    uint32_t Seed = 987654321;
    Run(TScriptWriter()(cVariables, {1, 1, 3, 0, 3, C.P5, C.P6}).End());
    const int64_t Low = std::min(C.P5, C.P6), High = std::max(C.P5, C.P6);
    for (int32_t Id = 1; Id <= 3; ++Id) {
      int64_t Want = Low;
      if (Low != High)
        Want = Low + Draw(Seed, static_cast<uint64_t>(High - Low + 1));
      Want = std::clamp<int64_t>(Want, -9999999, 9999999);
      EXPECT_EQ(Var(Id), Want) << C.P5 << " " << C.P6 << " id " << Id;
      EXPECT_GE(Var(Id), std::clamp<int64_t>(Low, -9999999, 9999999));
      EXPECT_LE(Var(Id), std::clamp<int64_t>(High, -9999999, 9999999));
    }
  }
}

TEST_F(VariableCommands, OperandsFromItemsPartyAndCharacters) {
  VekgPartyInfo->AddItem(3, 7);
  VekgPartyInfo->GainGold(1234);
  VekgPartyInfo->SetTimer(0, 10);
  VekgParty->MapId = 4;
  VekgParty->X = 6;
  VekgParty->Y = 9;
  VekgParty->Facing = 1;
  struct Case {
    int32_t P4, P5, P6, Want;
  } Cases[] = {
      {4, 3, 0, 7},   {4, 3, 2, 0},                  // held; another p6 gives 0
      {7, 0, 0, 1234}, {7, 1, 0, 10}, {7, 2, 0, 2},  // gold, timer 1 seconds, members
      {7, 10, 0, 0},
      {6, 10001, 0, 4}, {6, 10001, 1, 6}, {6, 10001, 2, 9}, {6, 10001, 3, 6}, // facing right: keypad 6
      {6, 10001, 6, 0},
      {5, 1, 0, 2},                                  // hero 1's level (database initial level 2)
      {9, 0, 0, 0},                                  // an unknown operand kind gives 0
  };
  for (const Case &C : Cases) {
    VekgSystem->SetVariable(1, -5);
    Run(TScriptWriter()(cVariables, {0, 1, 0, 0, C.P4, C.P5, C.P6}).End());
    EXPECT_EQ(Var(1), C.Want) << C.P4 << " " << C.P5 << " " << C.P6;
  }
}

TEST_F(VariableCommands, TheOwnEventOfACommonEventFrameDoesNotExist) {
  try {
    Run(TScriptWriter()(cVariables, {0, 1, 0, 0, 6, 10005, 1}).End());
    FAIL() << "no error";
  } catch (const Exception &E) {
    EXPECT_STREQ(E.what(), "Event script referenced an event that does not exist.");
  }
}

TEST_F(VariableCommands, SwitchesOnOffToggledOverRanges) {
  VekgSystem->SetSwitch(2, 1);
  VekgSystem->SetVariable(5, 8);
  struct Case {
    std::vector<int32_t> Params;
    std::vector<int32_t> Want; // switches 1 to 4 and 8 afterwards
  } Cases[] = {
      {{0, 1, 0, 0}, {1, 1, 0, 0, 0}},
      {{1, 1, 3, 2}, {0, 0, 1, 0, 0}}, // each of 1 to 3 toggled once
      {{1, 5, 3, 0}, {0, 0, 1, 0, 0}}, // 5 to 3 is no range
      {{1, 2, 4, 0}, {0, 1, 1, 1, 0}},
      {{1, 1, 4, 1}, {0, 0, 0, 0, 0}},
      {{2, 5, 0, 0}, {0, 0, 0, 0, 1}}, // the id in variable 5
      {{0, 8, 0, 3}, {0, 0, 0, 0, 1}}, // an unknown operation leaves the switch
  };
  for (const Case &C : Cases) {
    Run(TScriptWriter()(cSwitches, C.Params).End());
    std::vector<int32_t> Got = {Sw(1), Sw(2), Sw(3), Sw(4), Sw(8)};
    EXPECT_EQ(Got, C.Want) << C.Params[0] << " " << C.Params[1] << " " << C.Params[2] << " " << C.Params[3];
  }
}

TEST_F(VariableCommands, TimersCountSecondsAsSixtyFramesPlus59) {
  VekgSystem->SetVariable(4, 3);
  struct Case {
    std::vector<int32_t> Params;
    int32_t Which, Frames;
  } Cases[] = {
      {{0, 0, 10, 0, 0, 0}, 0, 659},
      {{0, 0, 0, 0, 0, 0}, 0, 59},           // shows 0 seconds for almost one second
      {{0, 1, 4, 0, 0, 1}, 1, 239},          // seconds from variable 4, timer 2
      {{0, 0, 6000, 0, 0, 7}, 1, 359999},    // any p5 but 0 is timer 2; the limit
      {{0, 0, -5, 0, 0, 0}, 0, 0},
      {{0, 0, 2147483647, 0, 0, 0}, 0, 359999},
  };
  for (const Case &C : Cases) {
    Run(TScriptWriter()(cTimer, C.Params).End());
    EXPECT_EQ(VekgPartyInfo->GetTimerFrames(C.Which), C.Frames) << C.Params[2];
  }
  Run(TScriptWriter()(cTimer, {1, 0, 0, 1, 0, 0})(cTimer, {1, 0, 0, 0, 1, 1}).End());
  EXPECT_TRUE(VekgPartyInfo->IsTimerRunning(0));
  EXPECT_TRUE(VekgPartyInfo->IsTimerVisible(0));
  EXPECT_FALSE(VekgPartyInfo->IsTimerInBattle(0));
  EXPECT_FALSE(VekgPartyInfo->IsTimerVisible(1));
  EXPECT_TRUE(VekgPartyInfo->IsTimerInBattle(1));
  Run(TScriptWriter()(cTimer, {2, 0, 0, 0, 0, 1}).End());
  EXPECT_TRUE(VekgPartyInfo->IsTimerRunning(0));
  EXPECT_FALSE(VekgPartyInfo->IsTimerRunning(1));
}

} // namespace
} // namespace fbw::test
