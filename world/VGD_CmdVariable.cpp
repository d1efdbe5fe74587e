// The variable command: for each id of its range an operand is taken from
// one of many sources, combined with the variable by one of six
// operations in 64-bit arithmetic, and the result limited to -9999999 ..
// 9999999.
#include <algorithm>

#include "battlers/VGD_Player.h"
#include "media/Random.h"
#include "media/Sonarel.h"
#include "world/VGD_Character.h"
#include "world/VGD_CmdRange.h"
#include "world/VGD_CommandTable.h"
#include "world/VGD_PartyInfo.h"
#include "world/VGD_Scripter.h"
#include "world/VGD_System.h"
#include "world/SaveData.h"

namespace fbw {

namespace {

// The limit fits easily in 32 bits, so a clamped result can be narrowed without loss.
constexpr int64_t VariableLimit = 9999999;

// A draw between two bounds, inclusive, in either order. The span is
// computed on 64 bits, so bounds far apart never overflow.
int32_t RandomBetween(int32_t A, int32_t B) {
  // Equal bounds return without a draw, so the random sequence does not advance.
  if (A == B)
    return A;
  const int64_t Low = std::min(A, B);
  // Bounds 3 and -1 give Low -1 and Span 5, so draws 0 to 4 reach -1 to 3.
  const int64_t Span = static_cast<int64_t>(std::max(A, B)) - Low + 1;
  int64_t Draw;
  if (Span > UINT32_MAX) {
    // The whole 32-bit range: a draw below 2^32 is the new seed itself.
    Random(0);
    Draw = RandSeed;
  } else {
    // A span above 2147483647 is passed as a negative number: 3000000000 goes in as -1294967296.
    // Reading the result as unsigned keeps large draws from being added as negative ones.
    Draw = static_cast<uint32_t>(Random(static_cast<int32_t>(static_cast<uint32_t>(Span))));
  }
  return static_cast<int32_t>(Low + Draw);
}

int32_t HeroOperand(int32_t HeroId, int32_t What) {
  if (!VekgPlayer)
    return 0;
  const TVekgPlayerItem &H = *VekgPlayer->GetById(HeroId);
  switch (What) {
  case 0:
    return H.GetLevel();
  case 1:
    return H.GetExp();
  case 2:
    return H.Hp;
  case 3:
    return H.Sp;
  case 4:
    return H.MaxHp();
  case 5:
    return H.MaxSp();
  case 6:
    return H.Attack();
  case 7:
    return H.Defence();
  case 8:
    return H.Mind();
  case 9:
    return H.Agility();
  case 10:
  case 11:
  case 12:
  case 13:
  case 14:
    // Kinds 10 to 14 become equipment indices 0 to 4, so 12 reads index 2.
    return H.GetEquipment(What - 10);
  default:
    return 0;
  }
}

// The frame is needed to resolve the reference, since a reference can depend on the event the
// frame runs for.
int32_t CharacterOperand(const TVekgBaseScripter &S, const TVekgScriptData &F, int32_t Ref, int32_t What) {
  const TVekgCharacter &C = S.ResolveCharacter(Ref, F);
  switch (What) {
  case 0:
    return C.MapId;
  case 1:
    return C.X;
  case 2:
    return C.Y;
  case 3: {
    // As a keypad digit: up 8, right 6, down 2, left 4.
    static constexpr int32_t Keypad[4] = {8, 6, 2, 4};
    // Facing 1 gives 6; a facing of 4 or more lies beyond the table and gives 0.
    return C.Facing < 4 ? Keypad[C.Facing] : 0;
  }
  case 4:
    return C.ScreenX();
  case 5:
    return C.ScreenY();
  default:
    return 0;
  }
}

// Most of these counts belong to the party record and read as 0 without it; the save count comes
// from the system and the music position from the audio layer.
int32_t PartyOperand(int32_t What) {
  const TVekgPartyInfo *P = VekgPartyInfo;
  switch (What) {
  case 0:
    return P ? P->GetGold() : 0;
  case 1:
    return P ? P->GetTimer1Seconds() : 0;
  case 2:
    return P ? P->GetMemberCount() : 0;
  case 3:
    return VekgSystem ? VekgSystem->SaveCount : 0;
  case 4:
    return P ? P->GetBattleCount() : 0;
  case 5:
    return P ? P->GetVictoryCount() : 0;
  case 6:
    return P ? P->GetDefeatCount() : 0;
  case 7:
    return P ? P->GetEscapeCount() : 0;
  case 8:
    return AudioGetMusicPosition();
  case 9:
    return P ? P->GetTimer2Seconds() : 0;
  default:
    return 0;
  }
}

// Parameter 4 selects the source, and the meaning of parameters 5 and 6 depends on it. An unknown
// source gives 0.
int32_t Operand(const TVekgBaseScripter &S, const TVekgScriptData &F, const TVekEventScriptLine &L) {
  const int32_t P5 = L.GetParam(5), P6 = L.GetParam(6);
  switch (L.GetParam(4)) {
  case 0:
    return P5;
  case 1:
    return VekgSystem->GetVariable(P5);
  case 2:
    // Two lookups: if parameter 5 is 3 and variable 3 holds 20, the operand is the value of
    // variable 20.
    return VekgSystem->GetVariable(VekgSystem->GetVariable(P5));
  case 3:
    return RandomBetween(P5, P6);
  case 4:
    if (!VekgPartyInfo)
      return 0;
    return P6 == 0 ? VekgPartyInfo->GetItemCount(P5) : P6 == 1 ? VekgPartyInfo->GetEquippedCount(P5) : 0;
  case 5:
    return HeroOperand(P5, P6);
  case 6:
    return CharacterOperand(S, F, P5, P6);
  case 7:
    return PartyOperand(P5);
  default:
    return 0;
  }
}

int64_t ApplyVariableOperation(int32_t Operation, int32_t Value, int32_t OperandValue) {
  const int64_t V = Value;
  int64_t C = OperandValue;
  // Division and remainder by 0 act as by 1: 7 divided by 0 stays 7, and its remainder is 0.
  if (Operation > 3 && C == 0)
    C = 1;
  // An unknown operation leaves the value as it was, apart from the limit below.
  int64_t R = V;
  switch (Operation) {
  case 0:
    R = C;
    break;
  case 1:
    R = V + C;
    break;
  case 2:
    R = V - C;
    break;
  case 3:
    // The product of two 32-bit values fits in 64 bits, so the limit sees the true result: 5000000
    // times 3 ends as 9999999.
    R = V * C;
    break;
  case 4:
    R = V / C;
    // The quotient drops its fraction towards zero, so -7 by 2 gives -3; a remainder takes the
    // sign of the variable, so -7 by 3 leaves -1.
    break;
  case 5:
    R = V % C;
    break;
  }
  return std::clamp<int64_t>(R, -VariableLimit, VariableLimit);
}

void CmdControlVariables(TVekgBaseScripter &S, TVekgScriptData &F, const TVekEventScriptLine &L) {
  const int32_t Operation = L.GetParam(3);
  ForEachIdInRange(L, [&](int32_t Id) {
    // The operand is fetched afresh for each id, so a random source draws once per variable.
    // Earlier writes also count: adding variable 1 to the range 1 to 2, with values 5 and 0, gives
    // 10 and then 10.
    const int32_t C = Operand(S, F, L);
    VekgSystem->SetVariable(Id, static_cast<int32_t>(ApplyVariableOperation(Operation, VekgSystem->GetVariable(Id), C)));
  });
  // One refresh follows the whole range, so events are not refreshed between its ids.
  TVekgBaseScripter::RefreshAll();
}

} // namespace

void InstallVariableCommands(TCommandTable &T) { T.Install(ecControlVariables, CmdControlVariables); }

} // namespace fbw
