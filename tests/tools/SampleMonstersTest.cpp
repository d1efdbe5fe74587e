// The sample game's enemies read back with the game's own readers: the
// troops the battle uses are where their ids say, every monster's picture
// loads from the "Monster" folder, and every action pattern names a skill
// or monster that exists.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "data/AssetLookup.h"
#include "data/DataBaseObj.h"
#include "data/VD_MonGroup.h"
#include "data/VD_Monster.h"
#include "data/VD_Skill.h"
#include "media/BmpImage.h"
#include "media/NimbraSheet.h"
#include "tests/support/HeadlessPlatform.h"
#include "tools/samplegame/SampleMonsters.h"

namespace fbw::test {
namespace {

class SampleMonsters : public HeadlessPlatformTest {
protected:
  void SetUp() override {
    ASSERT_EQ(std::system((std::string(FBW_BINARY_DIR) + "/tools/fbw-makegame " + Env.GameDir() + " >/dev/null 2>&1")
                              .c_str()),
              0);
    D.Load();
  }
  TVekDataBase D;
};

TEST_F(SampleMonsters, TheTroopsHoldTheirMonsters) {
  struct {
    int32_t Troop;
    const char *Name;
    std::vector<int32_t> Monsters;
  } Cases[] = {
      {sample::SlimesTroop, "Slimes", {sample::SlimeMonster, sample::SlimeMonster}},
      {sample::BatsTroop, "Bats", {sample::BatMonster, sample::BatMonster, sample::BatMonster}},
      {sample::SlimeAndBatsTroop, "Slime and Bats", {sample::SlimeMonster, sample::BatMonster, sample::BatMonster}},
      {sample::BossTroop, "Boss", {sample::OgreMonster, sample::SlimeMonster, sample::SlimeMonster}},
  };
  for (const auto &C : Cases) {
    const TVekMonGroupItem *T = D.MonsterGroups->FindById(C.Troop);
    ASSERT_NE(T, nullptr) << C.Name;
    EXPECT_EQ(T->Name, C.Name);
    ASSERT_EQ(T->Members.Count(), static_cast<int32_t>(C.Monsters.size())) << C.Name;
    for (int32_t I = 0; I < T->Members.Count(); ++I)
      EXPECT_EQ(T->Members.Items(I)->MonsterId, C.Monsters[I]) << C.Name << " member " << I;
  }
}

TEST_F(SampleMonsters, EveryPictureLoadsAndEveryPatternNamesWhatExists) {
  TDataBaseScope Scope(D);
  ASSERT_GE(D.Monsters->Count(), 4);
  for (int32_t I = 0; I < D.Monsters->Count(); ++I) {
    const TVekMonsterItem &M = *D.Monsters->Items(I);
    const std::string Path = FindAsset(M.PictureName, "Monster", ImageExtensions);
    ASSERT_NE(Path, "") << M.Name;
    TBitmap B;
    LoadImageFile(B, Path);
    EXPECT_EQ(B.BitsPerPixel(), 8) << Path;
    EXPECT_GT(B.Width(), 0) << Path;
    ASSERT_GT(M.Actions.Count(), 0) << M.Name;
    for (int32_t K = 0; K < M.Actions.Count(); ++K) {
      const TVekMonsterActItem &A = *M.Actions.Items(K);
      if (A.ActionKind == 1) {
        EXPECT_NE(D.Skills->FindById(A.SkillId), nullptr) << M.Name << " pattern " << K;
      } else if (A.ActionKind == 2) {
        EXPECT_NE(D.Monsters->FindById(A.TransformId), nullptr) << M.Name << " pattern " << K;
      }
    }
  }
}

} // namespace
} // namespace fbw::test
