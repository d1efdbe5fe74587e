// The conditional branch: one condition of the game state decides whether
// the lines after the opener run (it holds) or the lines after its else
// line (it does not).
#include "battlers/VGD_Player.h"
#include "media/Sonarel.h"
#include "resources/StringTable.h"
#include "world/VGD_Character.h"
#include "world/VGD_CmdCompare.h"
#include "world/VGD_CommandTable.h"
#include "world/VGD_Party.h"
#include "world/VGD_PartyInfo.h"
#include "world/VGD_Scripter.h"
#include "world/VGD_System.h"
#include "world/SaveData.h"

namespace fbw {

namespace {

// Decides one yes-or-no question about the game state and hands the answer to the interpreter's
// branch. The opener's p0 picks the kind of question in Holds, and the hero questions go on to
// HeroHolds, where p2 picks again. A number neither switch knows counts as not holding, so the
// else side runs. The tests only read state; the command itself acts only through OpenBranch.
bool HeroHolds(const TVekEventScriptLine &L) {
  if (!VekgPlayer)
    throw Exception(SMissingHero);
  // The record is looked up first: an id without a hero fails whatever is asked.
  const TVekgPlayerItem &H = *VekgPlayer->GetById(L.GetParam(1));
  const int32_t P3 = L.GetParam(3);
  switch (L.GetParam(2)) {
  case 0:
    return VekgPartyInfo && VekgPartyInfo->HasMember(L.GetParam(1));
  case 1:
    return H.GetName() == L.Text;
  case 2:
    return H.GetLevel() >= P3;
  case 3:
    return H.Hp >= P3;
  case 4:
    return H.HasSkill(P3);
  case 5:
    return H.IsEquipped(P3);
  case 6:
    return H.ConditionTurns(P3) > 0;
  default:
    return false;
  }
}

bool Holds(const TVekgBaseScripter &S, const TVekgScriptData &F, const TVekEventScriptLine &L) {
  const int32_t P1 = L.GetParam(1), P2 = L.GetParam(2);
  switch (L.GetParam(0)) {
  case 0:
    return P2 == 0 ? VekgSystem->GetSwitch(P1) == 1 : VekgSystem->GetSwitch(P1) == 0;
  case 1: {
    // With p2 = 0 the right side is p3 itself, otherwise the variable p3 names; the left side is a
    // variable either way.
    const int32_t Other = P2 == 0 ? L.GetParam(3) : VekgSystem->GetVariable(L.GetParam(3));
    return CompareByTest(VekgSystem->GetVariable(P1), Other, L.GetParam(4));
  }
  case 2:
  case 10: {
    // Without party data the timer reads 0, so with p1 = 30 "at least" fails and "at most" holds.
    const int32_t Seconds = !VekgPartyInfo ? 0
                            : L.GetParam(0) == 2 ? VekgPartyInfo->GetTimer1Seconds()
                                                 : VekgPartyInfo->GetTimer2Seconds();
    return P2 == 0 ? Seconds >= P1 : Seconds <= P1;
  }
  case 3: {
    const int32_t Gold = VekgPartyInfo ? VekgPartyInfo->GetGold() : 0;
    return P2 == 0 ? Gold >= P1 : Gold <= P1;
  }
  case 4: {
    const bool Has = VekgPartyInfo && VekgPartyInfo->HasItem(P1);
    return P2 == 0 ? Has : !Has;
  }
  case 5:
    return HeroHolds(L);
  case 6: {
    const TVekgCharacter &C = S.ResolveCharacter(P1, F);
    return P2 >= 0 && P2 <= 3 && C.Facing == P2;
  }
  case 7:
    // Kinds are one above the parameter: p1 = 0 asks for VehicleKind 1. The sum is made in 64 bits
    // so that the largest p1 cannot overflow.
    return VekgParty && static_cast<int64_t>(VekgParty->VehicleKind) == static_cast<int64_t>(P1) + 1;
  case 8:
    return F.StartedByKey;
  case 9:
    return AudioHasMusicLooped();
  default:
    return false;
  }
}

void CmdConditionalBranch(TVekgBaseScripter &S, TVekgScriptData &F, const TVekEventScriptLine &L) {
  S.OpenBranch(F, L, Holds(S, F, L));
}

} // namespace

void InstallConditionCommands(TCommandTable &T) { T.Install(ecConditionalBranch, CmdConditionalBranch); }

} // namespace fbw
