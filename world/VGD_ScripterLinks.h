// What the event interpreter asks of the parts it drives that are built on
// their own: the message box with its message-line queue, and the battle
// scene. Each has its own seam, installed by the unit that builds it
// (Set...Links with an object kept alive while installed, nullptr to
// remove it); until then the defaults answer that no message box is shown,
// the queue is empty, the battle lets events run and no enemy lives.
// Visibility and closing of the message box come through the map's own
// seam (MessageLinks() in world/VGD_FieldLinks.h).
#pragma once
#include <cstdint>
#include <string>

#include "world/VGD_FieldLinks.h"
#include "world/VGD_ScripterBranch.h"

namespace fbw {

class TVekgUnitItem;

// The message box TVekMessageWindow and the queue TVekMessagePool.
class TVekgScripterMessageLinks {
public:
  virtual ~TVekgScripterMessageLinks() = default;
  // A page is open on the map; a closing box is reused without opening anew.
  virtual bool WasOpen() { return false; }
  // A new page of up to four lines (map form).
  virtual void OpenPage() {}
  // The one-line battle strip.
  virtual void SetupBattle() {}
  virtual void AddLine(const std::string &Text) { (void)Text; }
  virtual int32_t LineCount() { return 0; }
  // The inn question's check and price, read and cleared by the interpreter.
  virtual bool InnCheck() { return false; }
  virtual void SetInnCheck(bool Value) { (void)Value; }
  virtual int32_t InnPrice() { return 0; }
  // Where the chosen case goes.
  virtual TVekgBranchTarget ChoiceTarget() { return {}; }
  // The message-line queue, first in, first out; an empty line breaks pages.
  virtual bool QueueEmpty() { return true; }
  virtual std::string TakeQueuedLine() { return {}; }
};

// The battle scene as the battle interpreter and the party commands see it.
class TVekgScripterBattleLinks {
public:
  virtual ~TVekgScripterBattleLinks() = default;
  // False only after the party fled by the force-flee command: the map
  // interpreter then does nothing.
  virtual bool MonstersMayAct() { return true; }
  virtual void SetRunEvents(bool Value) { (void)Value; }
  // At least one enemy of the troop is alive.
  virtual bool AnyEnemyAlive() { return false; }
  // The five ready-hero slots: a party index, -1 for an empty slot.
  virtual int32_t GetReadyHero(int32_t Slot) {
    (void)Slot;
    return -1;
  }
  virtual void SetReadyHero(int32_t Slot, int32_t PartyIndex) { (void)Slot, (void)PartyIndex; }
  // The heroes' battle places computed again.
  virtual void PlaceBattleParty() {}
  // The status window hidden and set up again.
  virtual void RefreshStatusWindow() {}
  // Layout 0 after a party change: gauges run again (state 1), the status
  // cursor and the hero command window hidden.
  virtual void ResumeGauges() {}
  // Layouts 1 and 2 after a party change: the status cursor to index 0.
  virtual void ResetStatusCursor() {}

  // ---- what the battle commands read and change ----
  // The battle being fought lets the party escape (an entry field).
  virtual bool EscapeAllowed() { return false; }
  // TBattleCondition: 0 normal, 1 initiative, 2 back attack, 3 surround, 4 pincer.
  virtual int32_t BattleCondition() { return 0; }
  virtual void SetEscapeChance(int32_t Percent) { (void)Percent; }
  // Cleared when the party is made to flee: no enemy queues an action
  // until the scene's next reset.
  virtual void SetMonstersMayAct(bool Value) { (void)Value; }
  // The battler runs away (its escape roll, whose chance the caller set).
  virtual void EscapeAction(TVekgUnitItem &Battler) { (void)Battler; }
  // The named picture of the "Backdrop" folder replaces the background.
  virtual void ChangeBackdrop(const std::string &Name) { (void)Name; }
  // The target kind and troop index of the last action, and the hero id of
  // its actor (0 none).
  virtual int32_t LastTargetKind() { return 0; }
  virtual int32_t LastTargetIndex() { return -1; }
  virtual int32_t LastActorId() { return 0; }
  // Ends the battle with result 3; raises the battle's end and never
  // returns while a battle is fought. Outside a battle it does nothing.
  virtual void AbortBattle() {}
};

inline TVekgScripterMessageLinks &ScripterMessageLinks() {
  return TVekgLinkSlot<TVekgScripterMessageLinks>::Get();
}
inline TVekgScripterBattleLinks &ScripterBattleLinks() { return TVekgLinkSlot<TVekgScripterBattleLinks>::Get(); }
inline void SetScripterMessageLinks(TVekgScripterMessageLinks *L) { TVekgLinkSlot<TVekgScripterMessageLinks>::Set(L); }
inline void SetScripterBattleLinks(TVekgScripterBattleLinks *L) { TVekgLinkSlot<TVekgScripterBattleLinks>::Set(L); }

} // namespace fbw
