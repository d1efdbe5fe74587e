// The sample game's enemies read back with the game's own readers: the
// troops the battle uses are where their ids say, every monster's picture
// loads from the "Monster" folder, and every action pattern names a skill
// or monster that exists; every troop member stands in full view.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "data/AssetLookup.h"
#include "data/DataBaseObj.h"
#include "data/VD_Battle.h"
#include "data/VD_Ground.h"
#include "data/VD_Player.h"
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

struct TBox {
  int32_t Left, Top, Right, Bottom; // right and bottom exclusive
  bool Meets(const TBox &O) const { return Left < O.Right && O.Left < Right && Top < O.Bottom && O.Top < Bottom; }
};

// A member's picture is drawn about its centre at the member's place
// (mirrored to 320 - x in a back attack), the height kept within half the
// picture's height and 230 less that; a flying monster bobs 4 pixels up
// and down. It must not reach under the line window (0, 0, 320, 32), under
// the battle windows of the sample's layout, nor into the heroes' column,
// and the members of one troop must not cover each other.
TEST_F(SampleMonsters, EveryTroopMemberStandsInFullView) {
  TDataBaseScope Scope(D);
  const int32_t Small = D.Battle->WindowSize == 1 ? 12 : 0;
  std::vector<TBox> Windows = {{0, 0, 320, 32}, {0, 160 + Small, 320, 240}};
  if (D.Battle->Layout == 2)
    Windows.push_back({0, 80 + Small, 76, 160});
  // The heroes' pictures are 48 pixels wide about their home x.
  int32_t HeroLeft = 320;
  if (D.Battle->PlacementMode != 0) {
    for (int32_t Terrain = 0; Terrain <= D.Terrains->Count(); ++Terrain)
      for (int32_t Count = 1; Count <= 4; ++Count)
        for (int32_t I = 0; I < Count; ++I)
          HeroLeft = std::min(HeroLeft, TVekBattle::HeroBattlerX(0, 0, Terrain, Count, I, 24) - 24);
  } else {
    for (int32_t I = 0; I < D.Heroes->Count(); ++I)
      HeroLeft = std::min(HeroLeft, std::max(24, D.Heroes->Items(I)->BattleX - 24) - 24);
  }
  ASSERT_GT(HeroLeft, 160);
  for (int32_t T = 0; T < D.MonsterGroups->Count(); ++T) {
    const TVekMonGroupItem &Troop = *D.MonsterGroups->Items(T);
    EXPECT_EQ(Troop.AutoArrange, 0) << Troop.Name << " stands where its members say";
    std::vector<TBox> Placed;
    for (int32_t I = 0; I < Troop.Members.Count(); ++I) {
      const TVekMonGroupMonsterItem &Member = *Troop.Members.Items(I);
      const TVekMonsterItem *M = D.Monsters->FindById(Member.MonsterId);
      ASSERT_NE(M, nullptr) << Troop.Name;
      TBitmap B;
      LoadImageFile(B, FindAsset(M->PictureName, "Monster", ImageExtensions));
      const int32_t W = B.Width(), H = B.Height(), Bob = M->Flying ? 4 : 0;
      const int32_t Y = std::clamp(Member.Y, H / 2, 230 - H / 2);
      for (int32_t X : {Member.X, 320 - Member.X}) {
        const bool BackAttack = X != Member.X;
        const TBox Box{X - W / 2, Y - H / 2 - Bob, X - W / 2 + W, Y - H / 2 + H + Bob};
        const std::string Where = Troop.Name + " member " + std::to_string(I) + (BackAttack ? " (back attack)" : "");
        EXPECT_GE(Box.Left, 0) << Where;
        EXPECT_LE(Box.Right, 320) << Where;
        for (const TBox &Window : Windows)
          EXPECT_FALSE(Box.Meets(Window)) << Where << " reaches under the window at " << Window.Left << ","
                                          << Window.Top;
        if (BackAttack)
          EXPECT_GE(Box.Left, 320 - HeroLeft) << Where << " reaches into the heroes";
        else
          EXPECT_LE(Box.Right, HeroLeft) << Where << " reaches into the heroes";
        if (!BackAttack) {
          for (const TBox &Other : Placed)
            EXPECT_FALSE(Box.Meets(Other)) << Where << " covers another member";
          Placed.push_back(Box);
        }
      }
    }
  }
}

} // namespace
} // namespace fbw::test
