// Hero and class records: initial values, accessors out of range, the rank
// cut against the database's state and attribute counts, and round trips.
#include <gtest/gtest.h>

#include "data/DataBaseObj.h"
#include "data/VD_Attrib.h"
#include "data/VD_Job.h"
#include "data/VD_Player.h"
#include "data/VD_Status.h"
#include "data/VD_System.h"
#include "resources/StringTable.h"
#include "tests/data/RecordFixture.h"

using namespace fbw;
using namespace fbw::test;

TEST(HeroRecord, ClearGivesTheInitialValues) {
  TVekPlayerItem H(1);
  EXPECT_EQ(H.InitialLevel, 1);
  EXPECT_EQ(H.FinalLevel, 99);
  EXPECT_TRUE(H.CriticalHits);
  EXPECT_EQ(H.CriticalRate, 30);
  EXPECT_EQ(H.ExpBase, 300);
  EXPECT_EQ(H.ExpExtra, 300);
  EXPECT_EQ(H.BattleX, 220);
  EXPECT_EQ(H.BattleY, 120);
  EXPECT_EQ(H.UnarmedAnimation, 1);
  EXPECT_EQ(H.BattlerAnimationSet, 1);
  EXPECT_EQ(H.GetParam(0, 1), 1);
  // Curve 1 starts at 0, unlike curves 0 and 5, which are sampled here and start at 1.
  EXPECT_EQ(H.GetParam(1, 50), 0);
  EXPECT_EQ(H.GetParam(5, 99), 1);
  for (int I = 0; I < 6; ++I)
    EXPECT_EQ(H.GetBattleCommand(I), -1);
  EXPECT_EQ(H.Learning.Count(), 0);
}

TEST(HeroRecord, AccessorsOutsideTheirRanges) {
  TVekPlayerItem H(1);
  H.SetParam(2, 10, 77);
  EXPECT_EQ(H.GetParam(2, 10), 77);
  // Curves run from 0 to 5 and levels from 1 to 99, and each case is one step outside. The write
  // is dropped and the read gives 0.
  struct Case {
    int32_t Curve, Level;
  } Outside[] = {{0, 100}, {6, 1}, {-1, 1}, {0, 0}};
  for (auto C : Outside) {
    H.SetParam(C.Curve, C.Level, 5);
    EXPECT_EQ(H.GetParam(C.Curve, C.Level), 0) << C.Curve << "," << C.Level;
  }
  // Slots 0 to 4 exist. As with the curves, a write outside them is dropped and a read gives 0.
  H.SetEquipment(4, 12);
  EXPECT_EQ(H.GetEquipment(4), 12);
  H.SetEquipment(5, 3);
  EXPECT_EQ(H.GetEquipment(5), 0);
  EXPECT_EQ(H.GetEquipment(-1), 0);
  // The array has seven entries but the accessor answers only the first six, so even a value
  // stored directly in the last one reads as -1.
  H.BattleCommands[6] = 9;
  EXPECT_EQ(H.GetBattleCommand(6), -1);
  EXPECT_EQ(H.GetBattleCommand(-1), -1);
}

TEST(HeroRecord, RanksOutsideTheStoredArrayAreTwo) {
  TVekPlayerItem H(1);
  // Ids count from 1, so three ranks cover ids 1 to 3. Those not set start at 2, the same rank
  // that ids outside the array give.
  H.SetStateRankCount(3);
  H.StateRanks.Set(2, 0);
  struct Case {
    int32_t Id, Rank;
  } Cases[] = {{0, 2}, {1, 2}, {2, 0}, {3, 2}, {4, 2}, {-5, 2}};
  for (auto C : Cases)
    EXPECT_EQ(H.GetStateRank(C.Id), C.Rank) << C.Id;
  // A count that says more than the block holds: the entries beyond the block are missing.
  TBytes Stored = Record({IntField(71, 5), Field(72, {4, 3})});
  // Id 2 is the second stored byte, 3. Ids 3 and 5 lie within the count of 5 but past the two
  // bytes, so they fall back to 2.
  LoadBytes(H, Stored);
  EXPECT_EQ(H.GetStateRank(2), 3);
  EXPECT_EQ(H.GetStateRank(3), 2);
  EXPECT_EQ(H.GetStateRank(5), 2);
}

TEST(HeroRecord, StoredWithoutBattleCommandsHasNone) {
  TVekPlayerItem H(1);
  // Filled beforehand so that commands kept by mistake across the load would show.
  H.BattleCommands = {1, 2, 3, 4, 5, 6, 7};
  LoadBytes(H, Record({StrField(1, "Alex")}));
  EXPECT_EQ(H.Name, "Alex");
  EXPECT_EQ(H.GetBattleCommand(0), -1);
  // A block of the wrong length is skipped the same way.
  LoadBytes(H, Record({Field(80, {1, 0, 0, 0})}));
  EXPECT_EQ(H.GetBattleCommand(0), -1);
}

TEST(HeroRecord, ClearedHeroWritesOnlyItsBlocksAndLists) {
  TVekPlayerItem H(1);
  TBytes B = SaveBytes(H);
  // Curves (31), equipment (51), the empty learning list (63), both empty rank arrays and the commands (80).
  TVekPlayerItem Back(1);
  // The written bytes hold no name, so loading them must empty this one.
  Back.Name = "x";
  LoadBytes(Back, B);
  EXPECT_TRUE(Back.Name.empty());
  EXPECT_EQ(SaveBytes(Back), B);
  EXPECT_EQ(B.back(), 0);
}

TEST(HeroRecord, EveryFieldRoundTrips) {
  TVekPlayerItem H(3);
  H.Name = "Alex";
  H.Title = "Knight";
  H.SheetName = "Actor1";
  H.SheetIndex = 2;
  H.Transparent = true;
  H.InitialLevel = 5;
  H.FinalLevel = 50;
  H.CriticalHits = false;
  H.CriticalRate = 7;
  H.FaceName = "Face";
  H.FaceIndex = 3;
  H.TwoWeapons = true;
  H.StrongDefence = true;
  H.SetParam(0, 99, 9999);
  H.ExpBase = 10;
  H.ExpCorrection = -4;
  H.SetEquipment(0, 300);
  H.ClassId = 2;
  // Zero differs from the initial 220 and therefore has to be written. Left out, it would come
  // back as 220.
  H.BattleX = 0;
  H.Learning.GetOrCreate(1)->Level = 4;
  H.Learning.GetOrCreate(2)->SkillId = 9;
  H.BattleCommands = {1, 2, -1, -1, -1, -1, 0};
  TBytes B = SaveBytes(H);
  TVekPlayerItem Back(3);
  LoadBytes(Back, B);
  EXPECT_EQ(Back.Title, "Knight");
  EXPECT_EQ(Back.GetParam(0, 99), 9999);
  EXPECT_EQ(Back.GetEquipment(0), 300);
  EXPECT_FALSE(Back.CriticalHits);
  EXPECT_EQ(Back.BattleX, 0);
  EXPECT_EQ(Back.Learning.Count(), 2);
  EXPECT_EQ(Back.Learning.Items(0)->Level, 4);
  EXPECT_EQ(Back.Learning.Items(1)->SkillId, 9);
  EXPECT_EQ(Back.GetBattleCommand(1), 2);
  // Equal bytes also cover the written fields not compared one by one above.
  EXPECT_EQ(SaveBytes(Back), B);
}

// The rank arrays are cut after their last entry other than 2 and to the
// records of the database's state and attribute tables.
TEST(HeroRecord, RankArraysAreCutByValueAndByTheDataBase) {
  // With two states, {0, 1, 3, 4} keeps its first two entries. With one state, {2, 4} becomes {2},
  // and the trailing 2 is then trimmed, leaving nothing. Without a database only the trimming
  // applies.
  struct Case {
    TBytes Ranks;
    int32_t States; // records of DbStates; -1 without a database
    TBytes Written;
  } Cases[] = {
      {{0, 1, 2, 2}, -1, {0, 1}},
      {{2, 2, 2}, -1, {}},
      {{0, 1, 3, 4}, 2, {0, 1}},
      {{0, 1, 3}, 5, {0, 1, 3}},
      {{2, 4}, 1, {}},
      // Capped first, then trimmed: writing again gives the same bytes.
      {{0, 2, 4, 2}, 2, {0}},
  };
  for (const auto &C : Cases) {
    // Lives for one case only, so a case with -1 runs without the tables of the case before. It is
    // declared ahead of the heroes and so outlives them.
    std::unique_ptr<TVekDataBase> D;
    if (C.States >= 0) {
      D = std::make_unique<TVekDataBase>();
      DbStates->SetCount(C.States);
    }
    TVekPlayerItem H(1);
    H.SetStateRankCount(static_cast<int32_t>(C.Ranks.size()));
    // Rank ids start at 1 while the case's array starts at 0.
    for (size_t I = 0; I < C.Ranks.size(); ++I)
      H.StateRanks.Set(static_cast<int32_t>(I) + 1, C.Ranks[I]);
    TVekPlayerItem Back(1);
    LoadBytes(Back, SaveBytes(H));
    EXPECT_EQ(Back.StateRanks.Count, static_cast<int32_t>(C.Written.size()));
    EXPECT_EQ(Back.StateRanks.Bytes, C.Written);
  }
}

TEST(HeroRecord, AToolWritingADataBaseCutsByThatDataBase) {
  TVekDataBase D;
  DbAttributes->SetCount(2);
  TVekPlayerItem *H = DbHeroes->GetById(1);
  // The ranks become 0, 2, 4, 2. Two attributes cut them to 0, 2, and trimming leaves the single
  // 0, so the 4 stored for attribute 3 is lost and reads as 2 afterwards.
  H->SetAttributeRankCount(4);
  H->AttributeRanks.Set(1, 0);
  H->AttributeRanks.Set(3, 4);
  TMemoryStream File;
  D.SaveToStream(File);
  // The checks below rely on DbHeroes answering this database's records from here on, although D
  // still exists.
  TVekDataBase Game;
  File.SetPosition(0);
  Game.LoadFromStream(File);
  const TVekPlayerItem *Read = DbHeroes->GetById(1);
  EXPECT_EQ(Read->AttributeRanks.Count, 1);
  EXPECT_EQ(Read->GetAttributeRank(1), 0);
  EXPECT_EQ(Read->GetAttributeRank(3), 2);
  // The game's database writes the same bytes again.
  // The system record counts its writes; undo that count so only the tables are compared.
  Game.System->SaveCounter -= 1;
  TMemoryStream Again;
  Game.SaveToStream(Again);
  EXPECT_EQ(Again.Bytes(), File.Bytes());
}

TEST(HeroRecord, LookupOfAMissingHeroRaisesItsText) {
  TVekPlayer Heroes;
  // Gives the table records with ids 1 and 2, so 3 is the first missing id.
  Heroes.SetCount(2);
  EXPECT_EQ(Heroes.GetById(2)->Id, 2);
  try {
    Heroes.GetById(3);
    FAIL();
  } catch (const Exception &E) {
    EXPECT_EQ(E.Message(), "Event script referenced a hero that does not exist.");
  }
}

TEST(ClassRecord, InitialValuesAndStoredWithoutCommands) {
  TVekJobItem J(1);
  EXPECT_EQ(J.BattlerAnimationSet, 1);
  EXPECT_EQ(J.ExpBase, 300);
  EXPECT_EQ(J.GetParam(1, 1), 0);
  EXPECT_EQ(J.GetParam(3, 1), 1);
  EXPECT_EQ(J.GetBattleCommand(0), -1);
  // The record loaded next has no command block, so this 4 must give way to -1. It has no ranks
  // either, which makes attribute 1 answer 2.
  J.BattleCommands[0] = 4;
  J.TwoWeapons = true;
  LoadBytes(J, Record({StrField(1, "Monk"), Field(21, {1})}));
  EXPECT_EQ(J.Name, "Monk");
  EXPECT_TRUE(J.TwoWeapons);
  EXPECT_EQ(J.GetBattleCommand(0), -1);
  EXPECT_EQ(J.GetAttributeRank(1), 2);
}

TEST(ClassRecord, RoundTripsAndCutsItsRanks) {
  TVekJobItem J(2);
  J.Name = "Monk";
  J.Reserved2 = "r";
  J.AiControlled = true;
  J.SetParam(4, 2, 40);
  J.Learning.GetOrCreate(1)->Level = 3;
  // The ranks are 2, 4, 2, 2. Only the trailing twos are trimmed; the first 2 has to stay because
  // it keeps the 4 at id 2.
  J.SetStateRankCount(4);
  J.StateRanks.Set(2, 4);
  TVekJobItem Back(2);
  LoadBytes(Back, SaveBytes(J));
  EXPECT_EQ(Back.Reserved2, "r");
  EXPECT_TRUE(Back.AiControlled);
  EXPECT_EQ(Back.GetParam(4, 2), 40);
  EXPECT_EQ(Back.Learning.Items(0)->Level, 3);
  EXPECT_EQ(Back.StateRanks.Count, 2);
  EXPECT_EQ(Back.GetStateRank(2), 4);
  EXPECT_EQ(RoundTrip(J, 2), SaveBytes(J));
  try {
    TVekJob Jobs;
    Jobs.GetById(1);
    FAIL();
  } catch (const Exception &E) {
    EXPECT_EQ(E.Message(), "Event script referenced a job class that does not exist.");
  }
}
