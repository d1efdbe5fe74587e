// Battler animation sets (32 named poses, 32 weapon pictures, the strike
// speed) and tile sets (tile indexes, passability, the writer that leaves
// out blocks still in their initial state).
#include <gtest/gtest.h>

#include "data/VD_BattleMyCharacter.h"
#include "data/VD_ChipSet.h"
#include "tests/data/RecordFixture.h"

using namespace fbw;
using namespace fbw::test;

TEST(BattlerSet, ClearGivesThirtyTwoNamedPosesAndWeapons) {
  TVekAnimation2Item S(1);
  ASSERT_EQ(S.Poses().Count(), 32);
  ASSERT_EQ(S.Weapons().Count(), 32);
  const char *Names[] = {"Idle Stance", "Right Hand", "Left Hand",    "Skill",         "Dead",    "Damage",
                         "Bad Status",  "Defend",     "Walking Left", "Walking Right", "Victory", "Item"};
  // Poses are indexed from 0, and just the first twelve get names; the other twenty exist with
  // empty ones.
  for (int32_t I = 0; I < 12; ++I)
    EXPECT_EQ(S.Poses().GetByIndex(I)->Name, Names[I]);
  for (int32_t I = 12; I < 32; ++I)
    EXPECT_EQ(S.Poses().GetByIndex(I)->Name, "");
  EXPECT_EQ(S.Poses().GetByIndex(0)->AnimationId, 1);
  EXPECT_EQ(S.Speed, 20);
}

TEST(BattlerSet, StoredWithoutPosesKeepsTheInitialOnes) {
  TVekAnimation2Item S(1);
  LoadBytes(S, Record({StrField(1, "Knight"), IntField(2, 10)}));
  EXPECT_EQ(S.Name, "Knight");
  EXPECT_EQ(S.Speed, 10);
  ASSERT_EQ(S.Poses().Count(), 32);
  EXPECT_EQ(S.Poses().GetByIndex(11)->Name, "Item");
}

// The stored list takes the place of all 32 initial poses; nothing is merged. A pose read from it
// starts out empty, so its name is "" rather than "Idle Stance" when the record stores none.
TEST(BattlerSet, AStoredPoseListReplacesThePoses) {
  TVekAnimation2Item S(1);
  LoadBytes(S, Record({Field(10, List({{1, Record({StrField(2, "Hero")})}}))}));
  ASSERT_EQ(S.Poses().Count(), 1);
  EXPECT_EQ(S.Poses().GetByIndex(0)->FileName, "Hero");
  EXPECT_EQ(S.Poses().GetByIndex(0)->Name, "");
  try {
    S.Poses().GetByIndex(1);
    FAIL();
  } catch (const Exception &E) {
    EXPECT_EQ(E.Message(), "Event script referenced a battle pose that does not exist.");
  }
  try {
    S.Weapons().GetByIndex(32);
    FAIL();
  } catch (const Exception &E) {
    EXPECT_EQ(E.Message(), "Event script referenced a weapon animation that does not exist.");
  }
}

TEST(BattlerSet, InitialNamesAreWrittenAndSpeedTwentyIsNot) {
  TVekAnimation2Item S(1);
  TBytes B = SaveBytes(S);
  const std::string Idle = "Idle Stance";
  // Initial names have to be in the output because a loaded pose starts without one: leaving them
  // out would lose them on the next load. Speed can be left out, since the constructor brings back
  // 20.
  EXPECT_NE(std::search(B.begin(), B.end(), Idle.begin(), Idle.end()), B.end());
  EXPECT_NE(B[0], 2); // the first field written is the pose list, not Speed
  S.Speed = 10;
  S.Poses().GetByIndex(3)->PoseKind = 1;
  S.Poses().GetByIndex(3)->AnimationId = 8;
  S.Weapons().GetByIndex(0)->FileName = "Sword";
  S.Weapons().GetByIndex(0)->Row = 2;
  TVekAnimation2Item Back(1);
  LoadBytes(Back, SaveBytes(S));
  EXPECT_EQ(Back.Speed, 10);
  EXPECT_EQ(Back.Poses().GetByIndex(3)->AnimationId, 8);
  EXPECT_EQ(Back.Weapons().GetByIndex(0)->FileName, "Sword");
  EXPECT_EQ(Back.Weapons().GetByIndex(0)->Row, 2);
  EXPECT_EQ(SaveBytes(Back), SaveBytes(S));
}

// The cell is Timer / Speed, limited to 0..2: 39 / 20 = 1, and 1000 / 20 = 50 becomes 2. A Speed
// of zero or less gives cell 2 without dividing, and a negative timer stays on cell 0.
TEST(BattlerSet, StrikeCells) {
  struct Case {
    int32_t Speed, Timer, Cell;
  } Cases[] = {{20, 0, 0},    {20, 19, 0}, {20, 20, 1}, {20, 39, 1}, {20, 40, 2},
               {20, 1000, 2}, {10, 10, 1}, {0, 5, 2},   {-3, 5, 2},  {20, -1, 0}};
  for (auto C : Cases) {
    TVekAnimation2Item S(1);
    S.Speed = C.Speed;
    EXPECT_EQ(S.StrikeCell(C.Timer), C.Cell) << C.Speed << " " << C.Timer;
  }
}

// Lower tiles share one index space: 4000 + 50k gives 6 + k and 5000 + n gives 18 + n, so 4599
// gives 6 + 11 = 17. Upper ids start again at 0 and stop at 143, while 9999 runs on to 5017, so
// whoever uses the index must check its range.
TEST(ChipSetRecord, TileIndexes) {
  struct Case {
    int32_t TileId, Index;
  } Cases[] = {{0, 0},     {999, 0},     {1000, 1},    {2999, 2},   {3000, 3},   {3050, 4},
               {3100, 5},  {4000, 6},    {4050, 7},    {4599, 17},  {5000, 18},  {5143, 161},
               {10000, 0}, {10143, 143}, {10200, 143}, {5130, 148}, {9999, 5017}};
  for (auto C : Cases)
    EXPECT_EQ(TVekChipSetItem::TileIndex(C.TileId), C.Index) << C.TileId;
}

TEST(ChipSetRecord, FreshTileSetAnswers) {
  TVekChipSetItem C(1);
  EXPECT_EQ(C.GetTerrain(5000), 1);
  EXPECT_EQ(C.GetLowerPassability(4050), 15);
  EXPECT_EQ(C.GetUpperPassability(10000), 31);
  EXPECT_EQ(C.GetUpperPassability(10001), 15);
  // A lower tile id whose index exceeds the upper array answers 0.
  EXPECT_EQ(C.GetUpperPassability(5130), 0);
  // Index 5017 lies past the 162 lower entries; an index out of range is answered with 0, not
  // raised.
  EXPECT_EQ(C.GetTerrain(9999), 0);
  EXPECT_EQ(C.TerrainAt(-1), 0);
  EXPECT_EQ(C.LowerPassabilityAt(162), 0);
  EXPECT_EQ(C.UpperPassabilityAt(144), 0);
  EXPECT_EQ(C.TerrainAt(161), 1);
}

TEST(ChipSetRecord, BlocksInTheirInitialStateAreNotWritten) {
  TVekChipSetItem C(1);
  EXPECT_EQ(SaveBytes(C), TBytes{0});
  // Only upper entry 0 changed: not written, and it reads back as 31.
  C.UpperPassability[0] = 15;
  EXPECT_EQ(SaveBytes(C), TBytes{0});
  TVekChipSetItem Back(1);
  LoadBytes(Back, SaveBytes(C));
  EXPECT_EQ(Back.GetUpperPassability(10000), 31);
  // With another upper entry changed the whole block, entry 0 included, survives.
  C.UpperPassability[5] = 0x1F;
  // Back holds 31 in entry 0 from the load before, so the 15 it shows now must come from the
  // stored block.
  LoadBytes(Back, SaveBytes(C));
  EXPECT_EQ(Back.UpperPassabilityAt(0), 15);
  EXPECT_EQ(Back.UpperPassabilityAt(5), 0x1F);
  struct Case {
    int32_t Block;
    // The size of the data alone: 162 entries of two bytes for the terrains, of one byte for the
    // passability. One changed entry writes the whole block, and id, length and end marker push
    // the save beyond that size.
    size_t Size;
  } Blocks[] = {{3, 324}, {4, 162}};
  for (auto B : Blocks) {
    TVekChipSetItem D(1);
    if (B.Block == 3)
      D.Terrains[17] = 4;
    if (B.Block == 4)
      D.LowerPassability[0] = 0x20;
    TBytes Saved = SaveBytes(D);
    TVekChipSetItem R(1);
    LoadBytes(R, Saved);
    if (B.Block == 3) {
      EXPECT_EQ(R.TerrainAt(17), 4);
    } else {
      EXPECT_EQ(R.LowerPassabilityAt(0), 0x20);
    }
    EXPECT_GT(Saved.size(), B.Size);
  }
}

// The block is one byte short of its 162 entries. It is dropped whole, so entry 0 keeps 15 instead
// of the stored 0, and reading resumes after it, which is how AnimationType still arrives.
TEST(ChipSetRecord, ABlockOfTheWrongLengthIsSkipped) {
  TVekChipSetItem C(1);
  LoadBytes(C, Record({StrField(2, "World"), Field(4, TBytes(161, 0)), IntField(11, 1)}));
  EXPECT_EQ(C.FileName, "World");
  EXPECT_EQ(C.LowerPassabilityAt(0), 15);
  EXPECT_EQ(C.AnimationType, 1);
  try {
    TVekChipSet Sets;
    Sets.GetById(1);
    FAIL();
  } catch (const Exception &E) {
    EXPECT_EQ(E.Message(), "Event script referenced a tileset that does not exist.");
  }
}
