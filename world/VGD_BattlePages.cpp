// The troop's battle event pages: which page the battle interpreter starts
// at each timing, by the page's trigger flags, and the run flags that let a
// page start once until the next action is queued.
#include "battlers/VGD_Monster.h"
#include "battlers/VGD_Player.h"
#include "data/DataBaseObj.h"
#include "data/VD_MonGroup.h"
#include "media/Exceptions.h"
#include "resources/StringTable.h"
#include "world/SaveData.h"
#include "world/VGD_CmdBattlers.h"
#include "world/VGD_PartyInfo.h"
#include "world/VGD_Scripter.h"
#include "world/VGD_System.h"

namespace fbw {

namespace {

// Trigger flag bits.
constexpr uint16_t BitSwitchA = 1 << 0, BitSwitchB = 1 << 1, BitVariable = 1 << 2, BitPartyTurn = 1 << 3,
                   BitFatigue = 1 << 4, BitEnemyHp = 1 << 5, BitHeroHp = 1 << 6, BitEnemyTurn = 1 << 7,
                   BitHeroTurn = 1 << 8, BitCommand = 1 << 9;
// A page tried before an action needs one of the turn or command
// conditions; one tried after an action one of the others.
constexpr uint16_t BeforeActionBits = BitPartyTurn | BitEnemyTurn | BitHeroTurn | BitCommand;
constexpr uint16_t AfterActionBits = BitSwitchA | BitSwitchB | BitVariable | BitFatigue | BitEnemyHp | BitHeroHp;

// HP as a whole percentage of the maximum, truncated; a battler without
// maximum HP counts as 0 percent.
int32_t HpPercent(const TVekgUnitItem &B) {
  const int64_t Max = B.MaxHp();
  return Max > 0 ? static_cast<int32_t>(int64_t{B.Hp} * 100 / Max) : 0;
}

bool Within(int32_t Value, int32_t Min, int32_t Max) { return Min <= Value && Value <= Max; }

bool ConditionsHold(const TVekBattleEventTrigger &T, const TVekgUnitItem *Actor) {
  const uint16_t F = T.Flags;
  if ((F & BitSwitchA) && !(VekgSystem && VekgSystem->GetSwitch(T.SwitchA)))
    return false;
  if ((F & BitSwitchB) && !(VekgSystem && VekgSystem->GetSwitch(T.SwitchB)))
    return false;
  if ((F & BitVariable) && !(VekgSystem && VekgSystem->GetVariable(T.VariableId) >= T.VariableValue))
    return false;
  if ((F & BitPartyTurn) && !(VekgPartyInfo && VekgPartyInfo->IsTurnPattern(T.TurnA, T.TurnB)))
    return false;
  if ((F & BitFatigue) && !(VekgPartyInfo && Within(VekgPartyInfo->HpSpLossPercent(), T.FatigueMin, T.FatigueMax)))
    return false;
  if (F & BitEnemyHp) {
    if (!Actor || !Within(HpPercent(EnemyAt(T.EnemyIndex)), T.EnemyHpMin, T.EnemyHpMax))
      return false;
  }
  if (F & BitHeroHp) {
    if (!Actor)
      return false;
    const TVekgPlayerItem &Hero = HeroById(T.HeroId);
    if (!VekgPartyInfo || !VekgPartyInfo->HasMember(T.HeroId) || !Within(HpPercent(Hero), T.HeroHpMin, T.HeroHpMax))
      return false;
  }
  if (F & BitEnemyTurn) {
    const TVekgMonsterItem &Enemy = EnemyAt(T.TurnEnemyIndex);
    if ((Actor && Actor != &Enemy) || !Enemy.IsTurnPattern(T.TurnEnemyA, T.TurnEnemyB))
      return false;
  }
  if (F & BitHeroTurn) {
    const TVekgPlayerItem &Hero = HeroById(T.TurnHeroId);
    if ((Actor && Actor != &Hero) || !Hero.IsTurnPattern(T.TurnHeroA, T.TurnHeroB))
      return false;
  }
  if (F & BitCommand) {
    const TVekgPlayerItem &Hero = HeroById(T.CommandHeroId);
    if (Actor != &Hero || Hero.CurrentCommand != T.CommandId)
      return false;
  }
  return true;
}

} // namespace

void TVekgBattleScripter::StartTriggeredPage(int32_t TroopId, int32_t Timing, const TVekgUnitItem *Actor) {
  if (!DbMonsterGroups)
    throw Exception(SMissingMonsterGroup);
  const TVekMonGroupItem &Troop = *DbMonsterGroups->GetById(TroopId);
  const int32_t Pages = std::min<int32_t>(Troop.EventPages.Count(), PageCount);
  for (int32_t P = 1; P <= Pages; ++P) {
    if (PageRun[static_cast<size_t>(P - 1)])
      continue;
    const TVekBattleEventPageItem *Page = Troop.EventPages.FindById(P);
    if (!Page || Page->Trigger.Flags == 0)
      continue;
    const uint16_t F = Page->Trigger.Flags;
    if (Timing == 1 && !(F & BeforeActionBits))
      continue;
    if (Timing == 2 && !(F & AfterActionBits))
      continue;
    if (!ConditionsHold(Page->Trigger, Actor))
      continue;
    PushUnchecked(Page->Commands, 0);
    PageRun[static_cast<size_t>(P - 1)] = true;
    return;
  }
}

} // namespace fbw
