// Whole battles played on the game's own main loop through the battle test,
// with scripted keys: a victory over two slimes that only brace themselves
// (the party keeps its HP and gains the slimes' experience and gold), an
// escape at the start of an initiative battle (nothing gained or lost), and
// a defeat by an ogre that cannot miss (HP 0, nothing gained, game over).
#include <gtest/gtest.h>

#include "battlers/VGD_Player.h"
#include "data/VD_Battle.h"
#include "data/VD_Monster.h"
#include "data/VD_MonGroup.h"
#include "data/VD_Player.h"
#include "data/VD_System.h"
#include "platform/KeyState.h"
#include "scenes/VS_Battle.h"
#include "shell/GameWindows.h"
#include "tests/scenes/SampleGameFixture.h"
#include "world/SaveData.h"
#include "world/VGD_PartyInfo.h"
#include "world/VGD_System.h"

namespace fbw::test {
namespace {

constexpr int32_t SlimeExp = 7, SlimeGold = 5;

// The party's state at the end of one frame.
struct TPartyState {
  TSceneNumber Scene = 0;
  int32_t Hp = -1, MaxHp = -1, Exp = -1, Gold = -1;
};

class WholeBattleTest : public SampleGameTest {
protected:
  // A troop of its own: Count copies of monster 1, edited by Monster.
  void Prepare(int32_t Count, const std::function<void(TVekMonsterItem &)> &Monster, int32_t Layout = 1) {
    EditDataBase([&](TVekDataBase &D) {
      D.Battle->Layout = Layout;
      TVekBattle::SetCommandCount(D.Battle->Commands, 4);
      const std::pair<const char *, int32_t> Kinds[] = {{"Attack", 0}, {"Skill", 1}, {"Defend", 3}, {"Item", 4}};
      for (int32_t Id = 1; Id <= 4; ++Id) {
        D.Battle->Commands.GetById(Id)->Name = Kinds[Id - 1].first;
        D.Battle->Commands.GetById(Id)->Kind = Kinds[Id - 1].second;
      }
      TVekMonsterItem &M = *D.Monsters->GetById(1);
      M.Actions.Clear();
      Monster(M);
      const int32_t TroopId = D.MonsterGroups->Count() + 1;
      TVekMonGroupItem &T = *D.MonsterGroups->GetOrCreate(TroopId);
      T.Members.Clear();
      T.EventPages.Clear();
      for (int32_t I = 0; I < Count; ++I) {
        TVekMonGroupMonsterItem &E = *T.Members.Append();
        E.MonsterId = 1;
        E.X = 100 + 50 * I;
        E.Y = 120;
      }
      Troop = TroopId;
      D.System->TestParty.Clear();
      TVekTestPlayerItem &Tester = *D.System->TestParty.GetOrCreate(1);
      Tester.HeroId = 1;
      Tester.Level = HeroLevel;
      D.Heroes->GetById(1)->BattleCommands = {1, 3, 4, -1, -1, -1, -1};
    });
  }

  // Runs the battle test on the troop, pressing Keys(frame) each frame, and
  // records the party after every frame.
  void Fight(int32_t Condition, const std::function<void(uint64_t)> &Keys) {
    Step = [&](const TFrameRecord &R) {
      TPartyState S;
      S.Scene = R.Scene;
      if (VekgPartyInfo && VekgPartyInfo->GetMemberCount() > 0) {
        TVekgPlayerItem &Hero = *VekgPartyInfo->GetMember(0);
        S.Hp = Hero.Hp, S.MaxHp = Hero.MaxHp(), S.Exp = Hero.Exp;
        S.Gold = VekgPartyInfo->GetGold();
      }
      States.push_back(S);
      if (R.Scene == SceneBattle)
        Keys(R.Frame);
    };
    Run({"BattleTest", "HideTitle", "Window", std::to_string(Troop), "1", std::to_string(Condition), "1"}, 6000);
  }

  // The enemy's one action: a basic action of that kind.
  static void OnlyAction(TVekMonsterItem &M, uint8_t Basic) {
    TVekMonsterActItem &A = *M.Actions.Append();
    A.ActionKind = 0;
    A.BasicAction = Basic;
    A.Rating = 50;
  }
  // The decision key every sixth frame: fight, attack, the first target.
  std::function<void(uint64_t)> KeepDeciding() {
    return [this](uint64_t Frame) {
      if (Frame % 6 == 0)
        Tap(VK::Return);
    };
  }
  // The program ended by itself when the battle ended, without an error.
  bool EndedWithTheBattle() const { return !EndedByError && !States.empty() && States.size() < 6000u; }

  // The first recorded state inside the battle.
  const TPartyState &Start() const {
    for (const TPartyState &S : States)
      if (S.Scene == SceneBattle && S.MaxHp > 0)
        return S;
    return States.front();
  }

  int32_t Troop = 0;
  int32_t HeroLevel = 20;
  std::vector<TPartyState> States;
};

TEST_F(WholeBattleTest, VictoryGainsTheTroopsExperienceAndGold) {
  Prepare(2, [](TVekMonsterItem &M) {
    M.MaxHp = 1;
    M.Defence = 0;
    M.Exp = SlimeExp;
    M.Gold = SlimeGold;
    M.DropItem = 0;
    OnlyAction(M, 2); // brace
  });
  Fight(0, KeepDeciding());
  ASSERT_TRUE(EndedWithTheBattle());
  const TPartyState Begin = Start(), End = States.back();
  EXPECT_EQ(End.Hp, Begin.MaxHp);
  EXPECT_EQ(End.Exp, Begin.Exp + 2 * SlimeExp);
  EXPECT_EQ(End.Gold, Begin.Gold + 2 * SlimeGold);
}

TEST_F(WholeBattleTest, EscapeAtTheStartOfAnInitiativeBattle) {
  Prepare(2, [](TVekMonsterItem &M) {
    M.Exp = SlimeExp;
    M.Gold = SlimeGold;
  });
  // The party commands: fight, automatic battle, escape; the cursor goes
  // down to escape once the window is ready.
  Fight(1, [this](uint64_t Frame) {
    TVekWindow &W = *VekBattleScene->PartyCommandWindow;
    if (Frame % 4 != 0 || !W.IsReady() || VekBattleScene->State != bsPartyCommand)
      return;
    Tap(W.Index < 2 ? VK::Down : VK::Return);
  });
  ASSERT_TRUE(EndedWithTheBattle());
  const TPartyState Begin = Start(), End = States.back();
  EXPECT_EQ(End.Hp, Begin.MaxHp);
  EXPECT_EQ(End.Exp, Begin.Exp);
  EXPECT_EQ(End.Gold, Begin.Gold);
}

TEST_F(WholeBattleTest, DefeatLeavesTheHeroAtZeroAndGainsNothing) {
  HeroLevel = 1;
  Prepare(1, [](TVekMonsterItem &M) {
    M.MaxHp = 9999;
    M.Defence = 999;
    M.Attack = 999;
    M.Agility = 999;
    M.Exp = 500;
    M.Gold = 500;
    M.MissesOften = false;
    OnlyAction(M, 0); // attack
  });
  Fight(0, KeepDeciding());
  ASSERT_TRUE(EndedWithTheBattle());
  const TPartyState Begin = Start(), End = States.back();
  EXPECT_EQ(End.Hp, 0);
  EXPECT_EQ(End.Exp, Begin.Exp);
  EXPECT_EQ(End.Gold, Begin.Gold);
}

} // namespace
} // namespace fbw::test
