// Party commands: gold, items and members. A change of members in a battle
// also rebuilds the battle scene's ready-hero slots and its status window.
#include <array>

#include "data/DataBaseObj.h"
#include "data/VD_Battle.h"
#include "scenes/VS_Field.h"
#include "world/VGD_CommandTable.h"
#include "world/VGD_Party.h"
#include "world/VGD_PartyInfo.h"
#include "world/VGD_Scripter.h"
#include "world/VGD_ScripterLinks.h"
#include "world/VGD_System.h"
#include "world/SaveData.h"

namespace fbw {

namespace {

using S_ = TVekgBaseScripter;

void CmdChangeGold(S_ &, TVekgScriptData &, const TVekEventScriptLine &L) {
  if (!VekgPartyInfo)
    return;
  // p1 says whether p2 is the amount or names the variable that holds it.
  const int32_t N = S_::Value(L.GetParam(1), L.GetParam(2));
  if (L.GetParam(0) == 0)
    VekgPartyInfo->GainGold(N);
  else if (L.GetParam(0) == 1)
    VekgPartyInfo->LoseGold(N);
}

void CmdChangeItems(S_ &, TVekgScriptData &, const TVekEventScriptLine &L) {
  if (VekgPartyInfo) {
    // Item and amount each have their own kind, so a fixed item can be given in a variable amount.
    const int32_t Item = S_::Value(L.GetParam(1), L.GetParam(2));
    const int32_t N = S_::Value(L.GetParam(3), L.GetParam(4));
    if (L.GetParam(0) == 0)
      VekgPartyInfo->AddItem(Item, N);
    else if (L.GetParam(0) == 1)
      VekgPartyInfo->RemoveItem(Item, N);
  }
  // Runs even when there is no party data to change.
  S_::RefreshAll();
}

constexpr int32_t ReadySlots = 5;

void CmdChangeParty(S_ &, TVekgScriptData &, const TVekEventScriptLine &L) {
  if (!VekgPartyInfo || !VekgSystem)
    return;
  TVekgScripterBattleLinks &Battle = ScripterBattleLinks();
  const bool InBattle = VekgSystem->SceneNumber == 2;
  // The ready slots hold party indexes; they are noted as hero ids.
  std::array<int32_t, ReadySlots> Noted{};
  // Removing a member shifts the indexes after it, while hero ids stay. In a party of 4, 7, 9,
  // ready index 2 is noted as hero 9; once hero 4 leaves, that hero is at index 1.
  for (int32_t S = 0; S < ReadySlots; ++S) {
    const int32_t Index = Battle.GetReadyHero(S);
    Noted[S] = Index < 0 ? -1 : VekgPartyInfo->GetMemberId(Index);
  }
  // The count tells later whether a member really left; removing a hero who is not in the party
  // leaves it equal.
  const int32_t Before = VekgPartyInfo->GetMemberCount();
  const int32_t Hero = S_::Value(L.GetParam(1), L.GetParam(2));
  if (L.GetParam(0) == 0) {
    VekgPartyInfo->AddMember(Hero);
    if (InBattle)
      Battle.PlaceBattleParty();
  } else if (L.GetParam(0) == 1) {
    VekgPartyInfo->RemoveMember(Hero);
  }
  if (VekgParty)
    VekgParty->RefreshSprite();
  S_::RefreshAll();
  // The game-over check belongs to scene 0; a battle goes on to the rebuild below.
  if (VekgSystem->SceneNumber == 0 && VekFieldScene)
    VekFieldScene->CheckGameOver();
  if (!InBattle)
    return;
  if (VekgPartyInfo->GetMemberCount() < Before) {
    int32_t Next = 0;
    // Kept heroes move up in their old order. The removed hero is found at no index and so takes
    // no slot.
    for (int32_t S = 0; S < ReadySlots; ++S) {
      if (Noted[S] < 0)
        continue;
      for (int32_t Index = 0; Index < VekgPartyInfo->GetMemberCount(); ++Index)
        if (VekgPartyInfo->GetMemberId(Index) == Noted[S]) {
          // Next advances only for a hero found, so the slots fill without gaps.
          Battle.SetReadyHero(Next++, Index);
          break;
        }
    }
    // -1 marks the end of the ready heroes; with all slots filled there is no place for it.
    if (Next < ReadySlots)
      Battle.SetReadyHero(Next, -1);
  }
  // Comes after the slots are rebuilt, so the window is drawn from the new party.
  Battle.RefreshStatusWindow();
  const int32_t Layout = DbBattle ? DbBattle->Layout : 0;
  if (Layout == 0)
    Battle.ResumeGauges();
  else if (Layout == 1 || Layout == 2)
    Battle.ResetStatusCursor();
}

} // namespace

// Gold, items and members share the pattern p0 = 0 to add and 1 to remove.
void InstallPartyCommands(TCommandTable &T) {
  T.Install(ecChangeGold, CmdChangeGold);
  T.Install(ecChangeItems, CmdChangeItems);
  T.Install(ecChangeParty, CmdChangeParty);
}

} // namespace fbw
