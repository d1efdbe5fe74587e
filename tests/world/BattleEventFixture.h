// A small troop for the battle-command and battle-page tests: two kinds of
// enemy (a slime of 50 HP and a hidden boss of 200 HP), troop 1 of two
// slimes and the boss, battle event pages written by the test, and a
// battle scene seam that records what the commands ask of it. The runtime
// world is in the battle (scene 2) unless a test says otherwise.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "battlers/VGD_Monster.h"
#include "battlers/VGD_Player.h"
#include "data/VD_Animation.h"
#include "data/VD_MonGroup.h"
#include "data/VD_Monster.h"
#include "data/VD_Status.h"
#include "resources/StringTable.h"
#include "shell/GameParts.h"
#include "tests/world/ScripterFixture.h"
#include "world/VGD_PartyInfo.h"
#include "world/VGD_ScripterLinks.h"

namespace fbw::test {

// Records the battle commands' calls into the battle scene.
class TRecordingBattle : public TVekgScripterBattleLinks {
public:
  bool MonstersMayAct() override { return MayAct; }
  void SetRunEvents(bool V) override { RunEvents = V; }
  bool AnyEnemyAlive() override { return VekgMonster && VekgMonster->LivingCount() > 0; }
  bool EscapeAllowed() override { return Escape; }
  int32_t BattleCondition() override { return Condition; }
  void SetEscapeChance(int32_t P) override { EscapeChance = P; }
  void SetMonstersMayAct(bool V) override { MayAct = V; }
  void EscapeAction(TVekgUnitItem &B) override { Fled.push_back(&B); }
  void ChangeBackdrop(const std::string &Name) override { Backdrops.push_back(Name); }
  int32_t LastTargetKind() override { return TargetKind; }
  int32_t LastTargetIndex() override { return TargetIndex; }
  int32_t LastActorId() override { return ActorId; }
  void AbortBattle() override { ++Aborts; }

  bool MayAct = true, RunEvents = true, Escape = true;
  int32_t Condition = 0, EscapeChance = 0;
  std::vector<TVekgUnitItem *> Fled;
  std::vector<std::string> Backdrops;
  int32_t TargetKind = 0, TargetIndex = -1, ActorId = 0;
  int32_t Aborts = 0;
};

enum : int32_t { mSlime = 1, mBoss = 2 };
// When the troop's pages are tried: before an actor acts, after an action, at battle start.
inline constexpr int32_t etBeforeActionTiming = 1, etAfterActionTiming = 2, etBattleStartTiming = 3;
inline constexpr int32_t TroopId = 1;

class BattleEventTest : public ScripterTest {
protected:
  void SetUp() override {
    ScripterTest::SetUp();
    SetScripterBattleLinks(&Battle);
    VekgSystem->SceneNumber = SceneBattle;
    VekgMonster->SetupTroop(TroopId);
  }
  void TearDown() override {
    SetScripterBattleLinks(nullptr);
    ScripterTest::TearDown();
  }

  void BuildDataBase() override {
    WorldTest::BuildDataBase();
    DbMonsters->SetCount(2);
    TVekMonsterItem *Slime = DbMonsters->GetById(mSlime);
    Slime->Name = "Slime";
    Slime->MaxHp = 50;
    Slime->MaxSp = 20;
    TVekMonsterItem *Boss = DbMonsters->GetById(mBoss);
    Boss->Name = "Boss";
    Boss->MaxHp = 200;
    Boss->MaxSp = 40;
    DbMonsterGroups->SetCount(1);
    TVekMonGroupMonster &Members = DbMonsterGroups->GetById(TroopId)->Members;
    const int32_t Kinds[3] = {mSlime, mSlime, mBoss};
    for (int32_t I = 0; I < 3; ++I) {
      TVekMonGroupMonsterItem *M = Members.GetOrCreate(I + 1);
      M->MonsterId = Kinds[I];
      M->X = 80 + 60 * I;
      M->Y = 100;
      M->Hidden = I == 2;
    }
    DbStates->SetCount(3);
    DbAnimations->SetCount(2);
    DbAnimations->GetById(2)->Frames.SetCount(7);
  }

  // Troop page Id with trigger Flags and the command list that follows.
  TVekBattleEventTrigger &Page(int32_t Id, uint16_t Flags, const TVekEventScriptList &Commands) {
    TVekBattleEventPage &Pages = DbMonsterGroups->GetById(TroopId)->EventPages;
    TVekBattleEventPageItem *P = Pages.GetOrCreate(Id);
    P->Trigger.Flags = Flags;
    P->Commands.Assign(Commands);
    return P->Trigger;
  }

  // Runs Commands on the battle interpreter for the given frames.
  void RunInBattle(const TVekEventScriptList &Commands, int32_t Frames = 1) {
    VekgBattleScripter->StartScript(0, Commands);
    for (int32_t I = 0; I < Frames; ++I)
      VekgBattleScripter->UpdateBattle();
  }

  TVekgMonsterItem &Enemy(int32_t Index) { return *VekgMonster->GetByIndex(Index); }
  TVekgPlayerItem &Hero(int32_t Id) { return *VekgPlayer->GetById(Id); }

  // The list the top frame of the battle interpreter runs.
  const TVekEventScriptList *Running() const {
    return VekgBattleScripter->IsRunning() ? &VekgBattleScripter->TopFrame().Commands : nullptr;
  }

  TRecordingBattle Battle;
};

} // namespace fbw::test
