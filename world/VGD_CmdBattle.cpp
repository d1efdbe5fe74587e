// The battle commands: forced flight, hero combos, the enemies' HP, SP,
// conditions and appearance, the backdrop, battle animations, the battle
// branch and the end of the battle. They act on the troop (VekgMonster),
// the hero records (VekgPlayer) and the battle scene, which they reach
// through its seam (world/VGD_ScripterLinks.h).
#include <algorithm>

#include "battlers/VGD_Monster.h"
#include "battlers/VGD_Player.h"
#include "data/DataBaseObj.h"
#include "data/VD_Animation.h"
#include "data/VD_Event.h"
#include "media/Exceptions.h"
#include "resources/StringTable.h"
#include "world/SaveData.h"
#include "world/VGD_CmdBattlers.h"
#include "world/VGD_CmdCompare.h"
#include "world/VGD_CommandTable.h"
#include "world/VGD_PartyInfo.h"
#include "world/VGD_Scripter.h"
#include "world/VGD_ScripterLinks.h"
#include "world/VGD_System.h"

namespace fbw {

namespace {

using S_ = TVekgBaseScripter;
using F_ = TVekgScriptData;
using L_ = TVekEventScriptLine;

constexpr int32_t ConditionSurround = 3, ConditionPincer = 4;

// 1006: p0 0 the party, 1 every enemy, 2 the enemy at troop index p1 runs
// away, its escape sure to succeed. Bit 0 of p2 spares a pincer (party) or
// a surround (every enemy) battle. Outside a battle it does nothing: the
// party's flight would otherwise hold the map interpreter until the next
// battle.
void CmdForceFlee(S_ &, F_ &, const L_ &L) {
  TVekgScripterBattleLinks &B = ScripterBattleLinks();
  if (!InBattle() || !B.EscapeAllowed())
    return;
  const bool Spare = L.ParamCount() > 2 && (L.GetParam(2) & 1) != 0;
  switch (L.GetParam(0)) {
  case 0:
    if (Spare && B.BattleCondition() == ConditionPincer)
      return;
    B.SetEscapeChance(100);
    B.SetMonstersMayAct(false);
    if (VekgPartyInfo)
      for (int32_t Slot = 0; Slot < VekgPartyInfo->GetMemberCount(); ++Slot)
        if (TVekgPlayerItem *Hero = VekgPartyInfo->GetMember(Slot); Hero && !Hero->IsIncapacitated())
          B.EscapeAction(*Hero);
    return;
  case 1:
    if (Spare && B.BattleCondition() == ConditionSurround)
      return;
    B.SetEscapeChance(100);
    if (VekgMonster)
      for (int32_t I = 0; I < VekgMonster->Count(); ++I)
        if (TVekgMonsterItem *E = VekgMonster->Items(I); E && E->IsAlive())
          B.EscapeAction(*E);
    return;
  case 2: {
    if (B.BattleCondition() == ConditionSurround)
      return;
    B.SetEscapeChance(100);
    TVekgMonsterItem &E = EnemyAt(L.GetParam(1));
    if (E.IsAlive())
      B.EscapeAction(E);
    return;
  }
  default:
    return;
  }
}

// 1007: hero p0 repeats battle command p1 p2 times.
void CmdSetCombo(S_ &, F_ &, const L_ &L) {
  if (!VekgPlayer || L.GetParam(0) > VekgPlayer->Count())
    return;
  TVekgPlayerItem &Hero = HeroById(L.GetParam(0));
  Hero.ComboCommand = L.GetParam(1);
  Hero.ComboCount = L.GetParam(2);
}

// 13110: the enemy at troop index p0 recovers (p1 0) or loses (p1 1) the
// number p3 (p2 0), variable p3 (p2 1) or p3 percent of its HP now, at
// least 1 (p2 2). Losing may kill only when the low byte of p4 is set.
void CmdChangeEnemyHp(S_ &, F_ &, const L_ &L) {
  TVekgMonsterItem &E = EnemyAt(L.GetParam(0));
  const int32_t Before = E.Hp;
  int32_t Amount = 0;
  switch (L.GetParam(2)) {
  case 0:
    Amount = L.GetParam(3);
    break;
  case 1:
    Amount = VekgSystem ? VekgSystem->GetVariable(L.GetParam(3)) : 0;
    break;
  case 2:
    Amount = ClampValue(std::max<int64_t>(1, int64_t{L.GetParam(3)} * Before / 100), INT32_MIN, INT32_MAX);
    break;
  default:
    break;
  }
  switch (L.GetParam(1)) {
  case 0:
    E.RecoverHp(Amount);
    break;
  case 1:
    E.LoseHp(Amount, (L.GetParam(4) & 0xFF) != 0);
    break;
  default:
    break;
  }
  if (Before >= 1 && E.Hp == 0) {
    if (VekgSystem)
      VekgSystem->PlaySound(VekgSystem->GetEnemyDeathSound());
    E.StartDeathFade();
  }
}

// 13120: the enemy at troop index p0 recovers (p1 0) or loses (p1 1) the
// number p3 (p2 0) or variable p3 (p2 1) of SP.
void CmdChangeEnemySp(S_ &, F_ &, const L_ &L) {
  TVekgMonsterItem &E = EnemyAt(L.GetParam(0));
  int32_t Amount = 0;
  if (L.GetParam(2) == 0)
    Amount = L.GetParam(3);
  else if (L.GetParam(2) == 1)
    Amount = VekgSystem ? VekgSystem->GetVariable(L.GetParam(3)) : 0;
  if (L.GetParam(1) == 0)
    E.RecoverSp(Amount);
  else if (L.GetParam(1) == 1)
    E.LoseSp(Amount);
}

// 13130: the enemy at troop index p0 gains (p1 0) or loses (p1 1) condition p2.
void CmdChangeEnemyCondition(S_ &, F_ &, const L_ &L) {
  TVekgMonsterItem &E = EnemyAt(L.GetParam(0));
  if (L.GetParam(1) == 0)
    E.AddCondition(L.GetParam(2));
  else if (L.GetParam(1) == 1)
    E.RemoveCondition(L.GetParam(2));
}

// 13150: a hidden enemy appears, its HP as it was.
void CmdShowEnemy(S_ &, F_ &, const L_ &L) { EnemyAt(L.GetParam(0)).Present = true; }

// 13210: the named picture becomes the background instead of terrain frames.
void CmdChangeBackdrop(S_ &, F_ &, const L_ &L) { ScripterBattleLinks().ChangeBackdrop(L.Text); }

// 13260: battle animation p0 on target p1 of the enemy side (p3 0: a troop
// index, -1 every enemy, -2 the screen) or the hero side (a hero id, -1
// the party, -2 the screen); the wait flag (low byte of p2) holds the
// interpreter for twice the animation's frames.
void CmdShowBattleAnimation(S_ &S, F_ &, const L_ &L) {
  const int32_t Animation = L.GetParam(0);
  int32_t Target = L.GetParam(1);
  const int32_t Side = L.ParamCount() > 4 ? L.GetParam(3) : 0;
  if (Side == 0) {
    if (VekgMonster)
      VekgMonster->StartBattleAnimation(Animation, false, Target);
  } else {
    if (Target >= 0) {
      int32_t Slot = -1;
      if (VekgPartyInfo)
        for (int32_t I = 0; I < VekgPartyInfo->GetMemberCount(); ++I)
          if (VekgPartyInfo->GetMemberId(I) == Target) {
            Slot = I;
            break;
          }
      if (Slot < 0)
        return;
      Target = Slot;
    }
    if (VekgPlayer)
      VekgPlayer->StartBattleAnimation(Animation, false, Target);
  }
  if ((L.GetParam(2) & 0xFF) != 0) {
    if (!DbAnimations)
      throw Exception(SMissingAnimation);
    S.WaitCount = 2 * DbAnimations->GetById(Animation)->FrameCount();
  }
}

bool BattleBranchHolds(const L_ &L) {
  const int32_t P1 = L.GetParam(1), P2 = L.GetParam(2);
  TVekgScripterBattleLinks &B = ScripterBattleLinks();
  switch (L.GetParam(0)) {
  case 0: {
    const bool On = VekgSystem && VekgSystem->GetSwitch(P1) != 0;
    return P2 == 0 ? On : !On;
  }
  case 1: {
    if (!VekgSystem)
      return false;
    const int32_t Other = P2 == 0 ? L.GetParam(3) : VekgSystem->GetVariable(L.GetParam(3));
    return CompareByTest(VekgSystem->GetVariable(P1), Other, L.GetParam(4));
  }
  case 2:
    return HeroById(P1).CanTakeCommands();
  case 3:
    return EnemyAt(P1).CanTakeCommands();
  case 4: {
    const int32_t Kind = B.LastTargetKind();
    return (Kind == 3 || Kind == 4) && B.LastTargetIndex() == P1;
  }
  case 5:
    return B.LastActorId() == P1 && HeroById(P1).CurrentCommand == P2;
  default:
    return false;
  }
}

// 13310: a conditional branch on the battle; its else line 23310 is a
// case line of the flow commands.
void CmdBattleBranch(S_ &S, F_ &F, const L_ &L) {
  F.EnsureBranches(L.Indent + 1);
  S.OpenBranch(F, L, BattleBranchHolds(L));
}

// 13410: the battle ends with result 3; the battle's end unwinds out of
// this step. Outside a battle there is none to end.
void CmdEndBattle(S_ &, F_ &, const L_ &) {
  if (InBattle())
    ScripterBattleLinks().AbortBattle();
}

} // namespace

void InstallBattleCommands(TCommandTable &T) {
  T.Install(ecForceFlee, CmdForceFlee);
  T.Install(ecSetCombo, CmdSetCombo);
  T.Install(ecChangeEnemyHp, CmdChangeEnemyHp);
  T.Install(ecChangeEnemySp, CmdChangeEnemySp);
  T.Install(ecChangeEnemyCondition, CmdChangeEnemyCondition);
  T.Install(ecShowEnemy, CmdShowEnemy);
  T.Install(ecChangeBackdrop, CmdChangeBackdrop);
  T.Install(ecShowBattleAnimation, CmdShowBattleAnimation);
  T.Install(ecBattleBranch, CmdBattleBranch);
  T.Install(ecEndBattle, CmdEndBattle);
}

} // namespace fbw
