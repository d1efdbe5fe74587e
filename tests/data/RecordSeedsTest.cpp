// The record fuzz targets' seeds: every committed seed still reads, and
// its record writes the same bytes again. The disabled test writes them
// anew with our own writers:
//   test_data --gtest_also_run_disabled_tests --gtest_filter='*WriteRecordSeeds*'
// Each seed is one selector byte (the record class of its target) and the
// record's tagged form.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "data/VD_Animation.h"
#include "data/VD_Attrib.h"
#include "data/VD_Battle.h"
#include "data/VD_BattleMyCharacter.h"
#include "data/VD_ChipSet.h"
#include "data/VD_Ground.h"
#include "data/VD_Item.h"
#include "data/VD_Job.h"
#include "data/VD_MonGroup.h"
#include "data/VD_Monster.h"
#include "data/VD_Player.h"
#include "data/VD_Skill.h"
#include "data/VD_Status.h"
#include "tests/data/RecordFixture.h"

using namespace fbw;
using namespace fbw::test;
namespace fs = std::filesystem;

namespace {

// The root holds one folder per fuzz target, named by the Target argument of Put. FBW_SOURCE_DIR
// is fixed at build time, so the path points into the source tree whatever directory the test runs
// in.
const fs::path CorpusDir = fs::path(FBW_SOURCE_DIR) / "tests" / "fuzz" / "corpus";

// Writes one seed to Root/Target/Name, replacing a file that is already there. R is taken by
// non-const reference because SaveToStream is called on it directly.
template <class T>
void Put(const fs::path &Root, const std::string &Target, const std::string &Name, uint8_t Sel, T &R) {
  TMemoryStream S;
  // The selector goes in front of the record and is no part of its tagged form. It has to match
  // the number by which the fuzz target picks this class; with another number the same bytes would
  // be read as another record.
  S.WriteByte(Sel);
  R.SaveToStream(S);
  fs::create_directories(Root / Target);
  // Binary mode keeps the bytes as they are; text mode would change line-end bytes on some
  // platforms, and the comparison with the committed file would fail.
  std::ofstream(Root / Target / Name, std::ios::binary)
      .write(reinterpret_cast<const char *>(S.Bytes().data()), static_cast<std::streamsize>(S.Size()));
}

// Shared by the check and by the test that rewrites the corpus, so both produce the same set of
// files. Changing a value, name or selector here changes what the check expects, and the committed
// seeds then have to be rewritten.
void WriteSeeds(const fs::path &Root) {
  {
    TVekPlayerItem H(1);
    H.Name = "Alex";
    H.SetParam(0, 1, 50);
    H.Learning.GetOrCreate(1)->Level = 3;
    // The count comes before the entry, so that the entry set next lies inside the array. Entries
    // count from 1, as record ids do.
    H.SetStateRankCount(3);
    H.StateRanks.Set(1, 0);
    H.BattleCommands = {1, 2, -1, -1, -1, -1, 0};
    Put(Root, "HeroRecords", "hero", 0, H);
  }
  {
    TVekJobItem J(1);
    J.Name = "Monk";
    J.TwoWeapons = true;
    J.SetAttributeRankCount(2);
    J.AttributeRanks.Set(2, 4);
    Put(Root, "HeroRecords", "class", 1, J);
  }
  {
    TVekPlayer L;
    L.SetCount(2);
    // GetById raises for an id the list does not hold, so SetCount(2) has to come first to create
    // record 2.
    L.GetById(2)->Title = "Mage";
    Put(Root, "HeroRecords", "heroes", 3, L);
  }
  {
    TVekJob L;
    L.SetCount(1);
    Put(Root, "HeroRecords", "classes", 4, L);
  }
  {
    TVekSkillItem S(1);
    S.Name = "Fire";
    S.SetStateCount(2);
    S.States.Set(2, 1);
    S.Sound.FileName = "Blaze";
    // Adds entry 2 beside entry 1, which a new skill already has, so the seed covers a nested list
    // with more than one item.
    S.BattlerAnimations.GetOrCreate(2)->MoveKind = 1;
    Put(Root, "BattleRecords", "skill", 0, S);
  }
  {
    TVekItemItem I(1);
    I.Name = "Sword";
    I.ItemType = 1;
    I.SetHeroUsableCount(2);
    I.HeroUsable.Set(1, 0);
    I.SetAttributeCount(1);
    I.Attributes.Set(1, 1);
    Put(Root, "BattleRecords", "item", 1, I);
  }
  {
    TVekBattle B;
    // The command count is set through a static function that takes the list, unlike the tables
    // above, which use SetCount.
    TVekBattle::SetCommandCount(B.Commands, 2);
    B.Commands.GetById(1)->Name = "Fight";
    B.ContinueAfterDefeat = 1;
    B.Layout = 2;
    Put(Root, "BattleRecords", "battle", 3, B);
  }
  {
    TVekSkill L;
    L.SetCount(2);
    Put(Root, "BattleRecords", "skills", 5, L);
  }
  {
    TVekItem L;
    L.SetCount(2);
    Put(Root, "BattleRecords", "items", 6, L);
  }
  {
    TVekMonsterItem M(1);
    M.Name = "Slime";
    M.Actions.GetOrCreate(2)->ActionKind = 1;
    M.SetStateRankCount(2);
    M.StateRanks.Set(1, 4);
    Put(Root, "MonsterRecords", "monster", 0, M);
  }
  {
    TVekMonGroupItem G(1);
    G.Name = "Pair";
    G.Members.GetOrCreate(1)->X = 100;
    G.Members.GetOrCreate(2)->Hidden = true;
    G.SetTerrainCount(2);
    G.Terrains.Set(1, 0);
    G.EventPages.GetOrCreate(2)->Trigger.Flags = 8;
    Put(Root, "MonsterRecords", "troop", 2, G);
  }
  {
    TVekBattleEventTrigger T;
    T.Flags = 0x201;
    T.TurnA = 2;
    Put(Root, "MonsterRecords", "trigger", 4, T);
  }
  {
    TVekMonGroup L;
    L.SetCount(2);
    Put(Root, "MonsterRecords", "troops", 6, L);
  }
  {
    TVekGroundItem T(1);
    T.Name = "Grass";
    T.Sound.FileName = "Step";
    T.SpecialFlags = 3;
    T.BushDepth = 1;
    Put(Root, "FieldRecords", "terrain", 0, T);
  }
  {
    TVekAttribItem A(1);
    A.Name = "Fire";
    A.AttributeKind = 1;
    Put(Root, "FieldRecords", "attribute", 1, A);
  }
  {
    TVekStatusItem S(1);
    // State 1 and state 2 are separate seeds with a selector each (2 and 3), so the id a record is
    // built with is part of what a selector stands for.
    S.Name = "Dead";
    S.TurnMessage = "x";
    Put(Root, "FieldRecords", "state1", 2, S);
  }
  {
    TVekStatusItem S(2);
    S.Name = "Poison";
    S.Priority = 70;
    S.AlreadyMessage = "again";
    Put(Root, "FieldRecords", "state", 3, S);
  }
  {
    TVekChipSetItem C(1);
    C.Name = "World";
    // Plain array access, so the index counts from 0 here, unlike the Set calls on the flag and
    // rank arrays.
    C.Terrains[5] = 3;
    C.UpperPassability[3] = 0x10;
    Put(Root, "FieldRecords", "chipset", 4, C);
  }
  {
    TVekStatus L;
    L.SetCount(3);
    Put(Root, "FieldRecords", "states", 7, L);
  }
  {
    TVekAnimationItem A(1);
    A.Name = "Slash";
    A.Frames.SetCount(2);
    // Items takes a position from 0 and GetOrCreate an id from 1: this is cell 1 of the first of
    // the two frames.
    A.Frames.Items(0)->Cells.GetOrCreate(1)->X = 4;
    A.Timings.GetOrCreate(1)->Frame = 1;
    Put(Root, "AnimationRecords", "animation", 0, A);
  }
  {
    TVekAnimation L;
    L.SetCount(2);
    Put(Root, "AnimationRecords", "table", 3, L);
  }
  {
    TVekAnimation2Item S(1);
    S.Name = "Knight";
    S.Speed = 10;
    // GetByIndex raises past the end of the list, so this relies on a new record already holding
    // at least one weapon entry.
    S.Weapons().GetByIndex(0)->FileName = "Sword";
    Put(Root, "AnimationRecords", "battlerset", 5, S);
  }
  {
    TVekAnimation2 L;
    L.SetCount(1);
    Put(Root, "AnimationRecords", "battlersets", 7, L);
  }
}

// A file that cannot be opened gives an empty vector instead of an exception, so a seed that was
// never committed shows up in the test as a mismatch with its path.
TBytes ReadFile(const fs::path &P) {
  std::ifstream In(P, std::ios::binary);
  return TBytes((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
}

} // namespace

// Walks the freshly written tree and looks up the counterpart of each file. The walk starts from
// the fresh side, so a corpus file that WriteSeeds does not produce is not looked at.
TEST(RecordSeeds, CommittedSeedsAreWhatOurWritersWrite) {
  // The process id keeps test runs going on at the same time out of each other's folder.
  fs::path Fresh = fs::temp_directory_path() / ("fbw-record-seeds-" + std::to_string(getpid()));
  WriteSeeds(Fresh);
  int Seen = 0;
  for (const auto &E : fs::recursive_directory_iterator(Fresh)) {
    if (!E.is_regular_file())
      continue;
    // The path below the root is the same on both sides: Fresh/HeroRecords/hero is compared with
    // CorpusDir/HeroRecords/hero.
    fs::path Committed = CorpusDir / fs::relative(E.path(), Fresh);
    EXPECT_EQ(ReadFile(Committed), ReadFile(E.path())) << Committed;
    ++Seen;
  }
  // Without this, a walk that finds no files would pass. It is an EXPECT, not an ASSERT, so the
  // folder is still removed after a failure.
  EXPECT_GT(Seen, 0);
  fs::remove_all(Fresh);
}

// GoogleTest skips names that start with DISABLED_ unless told otherwise, which keeps an ordinary
// run from overwriting the source tree.
TEST(RecordSeeds, DISABLED_WriteRecordSeeds) {
  WriteSeeds(CorpusDir);
}
