// Hero commands: experience, levels, permanent stat modifiers, skills,
// equipment, hit and skill points, conditions, full recovery, the simulated
// attack, class and battle commands (each for the party, one hero or the
// hero a variable names), and a hero's name, title, walking graphic and face.
#include <algorithm>

#include "battlers/VGD_BattlerLinks.h"
#include "battlers/VGD_Player.h"
#include "data/DataBaseObj.h"
#include "data/VD_Event.h"
#include "data/VD_Item.h"
#include "media/Exceptions.h"
#include "media/Random.h"
#include "resources/StringTable.h"
#include "world/SaveData.h"
#include "world/VGD_CmdBattlers.h"
#include "world/VGD_CommandTable.h"
#include "world/VGD_Party.h"
#include "world/VGD_PartyInfo.h"
#include "world/VGD_Scripter.h"
#include "world/VGD_System.h"

namespace fbw {

namespace {

using S_ = TVekgBaseScripter;
using THeroAction = void (*)(TVekgPlayerItem &Hero, const TVekEventScriptLine &L);

// Runs Action for the heroes p0 and p1 name, then the game-over check on the map.
void ForEachHero(const TVekEventScriptLine &L, THeroAction Action) {
  // The lookup sits inside the callback, so each id is resolved just before its action and a
  // missing hero table raises there.
  S_::ForEachHero(L.GetParam(0), L.GetParam(1), [&](int32_t Id) { Action(HeroById(Id), L); });
}

// Takes two parameters, the kind of operand at First and its number after it. Callers that start
// at 3 therefore find their extra flag at p5. It is read anew for each hero.
int32_t Operand(const TVekEventScriptLine &L, int32_t First) {
  return S_::Value(L.GetParam(First), L.GetParam(First + 1));
}

// p2 chooses the direction, 0 to gain and 1 to lose; any other value leaves the hero as is. The p5
// flag goes to the gain alone.
void ChangeExp(TVekgPlayerItem &H, const TVekEventScriptLine &L) {
  if (L.GetParam(2) == 0)
    H.GainExp(Operand(L, 3), L.GetParam(5) != 0);
  else if (L.GetParam(2) == 1)
    H.LoseExp(Operand(L, 3));
}

void ChangeLevel(TVekgPlayerItem &H, const TVekEventScriptLine &L) {
  if (L.GetParam(2) == 0)
    H.LevelUp(Operand(L, 3), L.GetParam(5) != 0);
  else if (L.GetParam(2) == 1)
    H.LevelDown(Operand(L, 3));
}

// The stat number is p3 taken literally, which moves the operand pair one place on, to p4 and p5.
void ChangeStats(TVekgPlayerItem &H, const TVekEventScriptLine &L) {
  if (L.GetParam(2) == 0)
    H.AddStatModifier(L.GetParam(3), Operand(L, 4));
  else if (L.GetParam(2) == 1)
    H.SubStatModifier(L.GetParam(3), Operand(L, 4));
}

// Here the operand is the skill id, so a variable can choose the skill.
void ChangeSkills(TVekgPlayerItem &H, const TVekEventScriptLine &L) {
  if (L.GetParam(2) == 0)
    H.LearnSkill(Operand(L, 3));
  else if (L.GetParam(2) == 1)
    H.ForgetSkill(Operand(L, 3));
}

void ChangeEquipment(TVekgPlayerItem &H, const TVekEventScriptLine &L) {
  if (L.GetParam(2) == 0) {
    const int32_t ItemId = Operand(L, 3);
    const TVekItemItem &Item = *DbItems->GetById(ItemId);
    // The item's own slot is the default. For a hero with TwoWeapons, a one-handed weapon in slot
    // 0 and nothing in slot 1, a second one-handed weapon goes to slot 1; once slot 1 is filled,
    // it goes to its own slot again.
    int32_t Slot = Item.EquipSlot();
    // A one-handed weapon goes to a free second hand beside another one-handed weapon.
    if (Item.IsWeapon() && H.TwoWeapons && H.GetEquipment(0) != 0 && H.GetEquipment(1) == 0 && Item.TwoHanded == 0 &&
        DbItems->GetById(H.GetEquipment(0))->TwoHanded == 0)
      Slot = 1;
    H.ChangeEquipment(Slot, ItemId);
  } else if (L.GetParam(2) == 1) {
    // 5 is no slot of its own but stands for all of them, 0 to 4.
    if (L.GetParam(3) == 5)
      for (int32_t Slot = 0; Slot < 5; ++Slot)
        H.Unequip(Slot);
    else
      H.Unequip(L.GetParam(3));
  }
  // Runs after the change, so it sees the new equipment. Slot 1 can hold something that is no
  // weapon, hence the item lookup, which the test for 0 keeps from running on an empty slot.
  if (InBattle()) {
    const int32_t Second = H.GetEquipment(1);
    if (H.GetEquipment(0) != 0 || (Second != 0 && DbItems->GetById(Second)->IsWeapon()))
      BattlerLinks().LoadBattlerGraphics(H);
  }
}

void ChangeHp(TVekgPlayerItem &H, const TVekEventScriptLine &L) {
  if (L.GetParam(2) == 0)
    H.RecoverHp(Operand(L, 3));
  else if (L.GetParam(2) == 1)
    H.LoseHp(Operand(L, 3), L.GetParam(5) != 0);
}

void ChangeSp(TVekgPlayerItem &H, const TVekEventScriptLine &L) {
  if (L.GetParam(2) == 0)
    H.RecoverSp(Operand(L, 3));
  else if (L.GetParam(2) == 1)
    H.LoseSp(Operand(L, 3));
}

// The condition id is p3 itself; unlike the amounts above, it cannot come from a variable.
void ChangeCondition(TVekgPlayerItem &H, const TVekEventScriptLine &L) {
  if (L.GetParam(2) == 0)
    H.AddCondition(L.GetParam(3));
  else if (L.GetParam(2) == 1)
    H.RemoveCondition(L.GetParam(3));
}

void FullRecovery(TVekgPlayerItem &H, const TVekEventScriptLine &) { H.FullRecovery(); }

// Damage by a fixed formula against the hero's effective defence and mind.
void SimulatedAttack(TVekgPlayerItem &H, const TVekEventScriptLine &L) {
  // With p2 = 100, p3 = 100, p4 = 100, defence 80 and mind 40 this gives 100 - 20 - 5 = 75. Each
  // quotient is cut to a whole number before it is subtracted, and the 64-bit products leave room
  // for large parameters.
  int64_t Damage = int64_t{L.GetParam(2)} - int64_t{L.GetParam(3)} * H.Defence() / 400 -
                   int64_t{L.GetParam(4)} * H.Mind() / 800;
  // Must come before the variance, which is a share of the damage and needs it not to be negative.
  if (Damage < 0)
    Damage = 0;
  // The spread is variance tenths of the damage, at least 1. Damage 75 with variance 4 gives C =
  // 30, so a draw from 0 to 30 less 15 ends between 60 and 90. Damage 0 can still become 1.
  const int32_t Variance = L.GetParam(5);
  if (Variance > 0) {
    // The draw bound c + 1 stays a valid 32-bit bound.
    const int64_t C = std::min<int64_t>(std::max<int64_t>(1, Damage * Variance / 10), INT32_MAX - 1);
    Damage = Damage + Random(static_cast<int32_t>(C + 1)) - C / 2;
  }
  // Negative factors or the variance can carry the 64-bit sum past the 32-bit range, so it is
  // clamped, not cut.
  const int32_t Result = ClampValue(Damage, INT32_MIN, INT32_MAX);
  // Only the low byte of p6 counts, so 256 is off. For several heroes each one overwrites the same
  // variable and the last result stays.
  if ((L.GetParam(6) & 0xFF) != 0 && VekgSystem)
    VekgSystem->SetVariable(L.GetParam(7), Result);
  H.DamageHp(Result, true);
}

void ChangeClass(TVekgPlayerItem &H, const TVekEventScriptLine &L) {
  H.ChangeClass(L.GetParam(2), L.GetParam(3), L.GetParam(4), L.GetParam(5), L.GetParam(6) != 0);
}

void ChangeBattleCommands(TVekgPlayerItem &H, const TVekEventScriptLine &L) {
  H.ChangeBattleCommand(L.GetParam(2), L.GetParam(3) != 0);
}

// Adapts a hero action to the signature the command table takes. The action is a template
// argument, so each instance is a plain function with nothing to capture.
template <THeroAction Action> void PerHero(S_ &, TVekgScriptData &, const TVekEventScriptLine &L) {
  ForEachHero(L, Action);
}

void CmdChangeHeroName(S_ &, TVekgScriptData &, const TVekEventScriptLine &L) {
  HeroById(L.GetParam(0)).SetName(L.Text);
}

void CmdChangeHeroTitle(S_ &, TVekgScriptData &, const TVekEventScriptLine &L) {
  HeroById(L.GetParam(0)).SetTitle(L.Text);
}

// The party sprite is refreshed after the hero has the new graphic, because it would otherwise be
// rebuilt from the old one.
void CmdChangeHeroSprite(S_ &, TVekgScriptData &, const TVekEventScriptLine &L) {
  HeroById(L.GetParam(0)).SetCharSet(L.Text, L.GetParam(1), L.GetParam(2) != 0);
  if (VekgParty)
    VekgParty->RefreshSprite();
}

// The face is stored even for a hero outside the party; only the slots that show this hero are
// refreshed.
void CmdChangeHeroFace(S_ &, TVekgScriptData &, const TVekEventScriptLine &L) {
  HeroById(L.GetParam(0)).SetFace(L.Text, L.GetParam(1));
  if (VekgPartyInfo)
    for (int32_t Slot = 0; Slot < VekgPartyInfo->GetMemberCount(); ++Slot)
      if (VekgPartyInfo->GetMemberId(Slot) == L.GetParam(0))
        VekgPartyInfo->RefreshFace(Slot);
}

} // namespace

// Actions wrapped in PerHero read p0 and p1 as the choice of heroes. The last four are installed
// directly because their p0 is a hero id.
void InstallHeroCommands(TCommandTable &Table) {
  Table.Install(ecChangeClass, PerHero<ChangeClass>);
  Table.Install(ecChangeBattleCommands, PerHero<ChangeBattleCommands>);
  Table.Install(ecChangeExp, PerHero<ChangeExp>);
  Table.Install(ecChangeLevel, PerHero<ChangeLevel>);
  Table.Install(ecChangeStats, PerHero<ChangeStats>);
  Table.Install(ecChangeSkills, PerHero<ChangeSkills>);
  Table.Install(ecChangeEquipment, PerHero<ChangeEquipment>);
  Table.Install(ecChangeHp, PerHero<ChangeHp>);
  Table.Install(ecChangeSp, PerHero<ChangeSp>);
  Table.Install(ecChangeCondition, PerHero<ChangeCondition>);
  Table.Install(ecFullRecovery, PerHero<FullRecovery>);
  Table.Install(ecSimulatedAttack, PerHero<SimulatedAttack>);
  Table.Install(ecChangeHeroName, CmdChangeHeroName);
  Table.Install(ecChangeHeroTitle, CmdChangeHeroTitle);
  Table.Install(ecChangeHeroSprite, CmdChangeHeroSprite);
  Table.Install(ecChangeHeroFace, CmdChangeHeroFace);
}

} // namespace fbw
