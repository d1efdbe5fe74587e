// Terrain, attribute and state records: initial values, the special battle
// condition draw, rates and chances by rank, and the values of state 1.
#include <gtest/gtest.h>

#include "data/VD_Attrib.h"
#include "data/VD_Ground.h"
#include "data/VD_Status.h"
#include "media/Random.h"
#include "tests/data/RecordFixture.h"

using namespace fbw;
using namespace fbw::test;

// Pins the values a new terrain record holds before anything is loaded. They also matter for
// stored records, since a field left out of one reads back as its initial value.
TEST(TerrainRecord, ClearGivesTheInitialValues) {
  TVekGroundItem T(1);
  EXPECT_EQ(T.EncounterRate, 100);
  EXPECT_TRUE(T.AirshipPassable);
  EXPECT_TRUE(T.AirshipLanding);
  EXPECT_FALSE(T.BoatPassable);
  EXPECT_EQ(T.Sound.FileName, "(OFF)");
  EXPECT_EQ(T.InitiativeChance, 15);
  EXPECT_EQ(T.BackAttackChance, 10);
  EXPECT_EQ(T.SurroundChance, 10);
  EXPECT_EQ(T.PincerChance, 5);
  EXPECT_EQ(T.GridTop, 120);
  EXPECT_EQ(T.GridDepth, 392);
  EXPECT_EQ(T.GridValue, 16000);
}

// AirshipLanding false, PincerChance 50 and GridValue 24000 differ from the initial true, 5 and
// 16000, so a field lost between saving and loading shows up instead of passing by luck.
TEST(TerrainRecord, EveryFieldRoundTrips) {
  TVekGroundItem T(2);
  T.Name = "Swamp";
  T.Damage = -5;
  T.BattleBackground = "Bog";
  T.AirshipLanding = false;
  T.BushDepth = 2;
  T.Sound.FileName = "Splash";
  T.SoundOnDamageOnly = 1;
  T.BackgroundKind = 1;
  T.FirstFramePicture = "Sky";
  T.FirstFrameScrollH = 1;
  T.FirstFrameSpeedV = -3;
  T.SecondFrameEnabled = 1;
  T.SecondFramePicture = "Fog";
  T.SecondFrameSpeedH = 2;
  T.SpecialFlags = 15;
  T.PincerChance = 50;
  T.GridValue = 24000;
  TVekGroundItem Back(2);
  LoadBytes(Back, SaveBytes(T));
  EXPECT_EQ(Back.Damage, -5);
  EXPECT_FALSE(Back.AirshipLanding);
  EXPECT_EQ(Back.BushDepth, 2);
  EXPECT_EQ(Back.Sound.FileName, "Splash");
  EXPECT_EQ(Back.FirstFrameSpeedV, -3);
  EXPECT_EQ(Back.SecondFramePicture, "Fog");
  EXPECT_EQ(Back.PincerChance, 50);
  EXPECT_EQ(Back.GridValue, 24000);
  // Whole byte strings are compared, so a difference in a field not checked by name above, such as
  // BattleBackground, would show as well.
  EXPECT_EQ(RoundTrip(T, 2), SaveBytes(T));
}

TEST(TerrainRecord, SpecialBattleConditions) {
  TVekGroundItem T(1);
  // Without flags no special condition ever starts, and nothing is drawn.
  Randomize(5);
  // An unchanged seed shows that no random number was taken, so terrain without flags does not
  // shift later draws.
  uint32_t Seed = RandSeed;
  for (int I = 0; I < 100; ++I)
    EXPECT_EQ(T.ChooseBattleCondition(), 0);
  EXPECT_EQ(RandSeed, Seed);
  // Each flag bit enables one condition: 1 initiative, 2 back attack, 4 surround, 8 pincer. When
  // several are certain the first in that order wins, so with all chances at 100, flags 0xF give 1
  // and 0xE give 2. Flags 0x7 with only the pincer chance at 100 give 0, because bit 8 is not set.
  // Chances of 0 and 100 leave nothing to luck, so the results do not depend on the seed.
  struct Case {
    int32_t Flags, Initiative, BackAttack, Surround, Pincer, Condition;
  } Cases[] = {
      {0x1, 100, 0, 0, 0, 1}, {0x2, 0, 100, 0, 0, 2},       {0x4, 0, 0, 100, 0, 3},
      {0x8, 0, 0, 0, 100, 4}, {0xF, 100, 100, 100, 100, 1}, {0xE, 100, 100, 100, 100, 2},
      {0xF, 0, 0, 0, 0, 0},   {0x7, 0, 0, 0, 100, 0},
  };
  for (auto C : Cases) {
    T.SpecialFlags = C.Flags;
    T.InitiativeChance = C.Initiative;
    T.BackAttackChance = C.BackAttack;
    T.SurroundChance = C.Surround;
    T.PincerChance = C.Pincer;
    EXPECT_EQ(T.ChooseBattleCondition(), C.Condition) << C.Flags;
  }
}

// Ranks 0 to 4 select one of five rates; a rank outside that range, such as -1 or 5, gives 0.
TEST(AttributeRecord, RatesByRank) {
  TVekAttribItem A(1);
  struct Case {
    int32_t Rank, Rate;
  } Cases[] = {{0, 300}, {1, 200}, {2, 100}, {3, 50}, {4, 0}, {5, 0}, {-1, 0}};
  for (auto C : Cases)
    EXPECT_EQ(A.GetRate(C.Rank), C.Rate) << C.Rank;
  A.Name = "Fire";
  A.AttributeKind = 1;
  // Rank 4 starts at 0, which is also the answer for a bad rank. Setting -100 proves that rank 4
  // reads RateE and that a negative rate survives saving.
  A.RateE = -100;
  TVekAttribItem Back(1);
  LoadBytes(Back, SaveBytes(A));
  EXPECT_EQ(Back.Name, "Fire");
  EXPECT_EQ(Back.AttributeKind, 1);
  EXPECT_EQ(Back.GetRate(4), -100);
}

TEST(StateRecord, StateOneHasItsOwnInitialValues) {
  struct Case {
    int32_t Id;
    int32_t Persistence, Color, Priority, Restriction;
  } Cases[] = {{1, 1, 5, 100, 1}, {2, 0, 6, 50, 0}, {9, 0, 6, 50, 0}};
  for (auto C : Cases) {
    TVekStatusItem S(C.Id);
    // Read from a record that leaves fields 2 to 5 out.
    LoadBytes(S, Record({StrField(1, "Dead")}));
    EXPECT_EQ(S.Persistence, C.Persistence) << C.Id;
    EXPECT_EQ(S.Color, C.Color) << C.Id;
    EXPECT_EQ(S.Priority, C.Priority) << C.Id;
    EXPECT_EQ(S.Restriction, C.Restriction) << C.Id;
    EXPECT_EQ(S.BattlerPose, 6);
    EXPECT_EQ(S.HitRate, 100);
    EXPECT_EQ(S.GetChance(1), 80);
    // Rank 5 lies past the last rank, E, and so gives no chance.
    EXPECT_EQ(S.GetChance(5), 0);
  }
}

TEST(StateRecord, DefaultsThatDifferFromStateOnesInitialValues) {
  // A value equal to the writer's default is not written and reads back as
  // the initial value: state 1 given colour 6 and priority 50 comes back 5 and 100.
  TVekStatusItem S(1);
  S.Color = 6;
  S.Priority = 50;
  TVekStatusItem Back(1);
  LoadBytes(Back, SaveBytes(S));
  EXPECT_EQ(Back.Color, 5);
  EXPECT_EQ(Back.Priority, 100);
  // The same bytes give other values here: the id of the record being loaded, not of the one
  // saved, decides what an omitted field becomes.
  TVekStatusItem Other(2);
  LoadBytes(Other, SaveBytes(S));
  EXPECT_EQ(Other.Color, 6);
  EXPECT_EQ(Other.Priority, 50);
}

TEST(StateRecord, StateOneForgetsItsBattleMessagesAfterLoading) {
  TVekStatusItem S(1);
  S.HeroMessage = "falls";
  S.AlreadyMessage = "is already down";
  S.TurnMessage = "lies still";
  S.RecoveryMessage = "rises";
  TBytes B = SaveBytes(S);
  TVekStatusItem One(1);
  LoadBytes(One, B);
  EXPECT_EQ(One.HeroMessage, "falls");
  EXPECT_TRUE(One.AlreadyMessage.empty());
  EXPECT_TRUE(One.TurnMessage.empty());
  EXPECT_EQ(One.RecoveryMessage, "rises");
  // State 2 gets both messages back from the same bytes, so they were saved, and it is loading
  // into state 1 that clears them.
  TVekStatusItem Two(2);
  LoadBytes(Two, B);
  EXPECT_EQ(Two.AlreadyMessage, "is already down");
  EXPECT_EQ(Two.TurnMessage, "lies still");
}

TEST(StateRecord, EveryFieldRoundTrips) {
  TVekStatusItem S(3);
  S.Name = "Poison";
  S.Persistence = 1;
  S.Restriction = 2;
  S.ChanceE = 10;
  S.HoldTurns = 3;
  S.RecoveryChance = 20;
  S.StatMode = 1;
  S.AffectsAgility = true;
  S.ReflectsSkills = true;
  S.BattlerPose = 11;
  S.LimitMindSkills = true;
  S.MindSkillLimit = 4;
  S.HpTurnPercent = 5;
  S.HpStepInterval = 2;
  S.HpStepPoints = 1;
  S.SpTurnPoints = -3;
  TVekStatusItem Back(3);
  LoadBytes(Back, SaveBytes(S));
  EXPECT_EQ(Back.Restriction, 2);
  EXPECT_EQ(Back.ChanceE, 10);
  EXPECT_TRUE(Back.ReflectsSkills);
  EXPECT_EQ(Back.BattlerPose, 11);
  EXPECT_EQ(Back.MindSkillLimit, 4);
  EXPECT_EQ(Back.SpTurnPoints, -3);
  EXPECT_EQ(RoundTrip(S, 3), SaveBytes(S));
}

TEST(StateRecord, InflictionChance) {
  TVekStatusItem S(2);
  // The chance is scaled by the rank's percentage, then reduced by the resistance: 50 at rank 2
  // (60 percent) is 30, and resistance 50 halves that to 15. The last case combines the largest
  // chance with the lowest resistance; the product far exceeds 32 bits and must stop at 2147483647
  // instead of wrapping.
  struct Case {
    int32_t Chance, Rank, Resistance, Result;
  } Cases[] = {
      {100, 0, 0, 100}, {100, 1, 0, 80}, {50, 2, 0, 30},   {50, 2, 50, 15},
      {100, 4, 0, 0},   {100, 7, 0, 0},  {100, 0, 100, 0}, {2147483647, 0, -2147483647 - 1, 2147483647}};
  for (auto C : Cases)
    EXPECT_EQ(S.InflictionChance(C.Chance, C.Rank, C.Resistance), C.Result) << C.Chance;
}
