// Battler animation sets: poses, weapon pictures and the set's initial state.
#include "data/VD_BattleMyCharacter.h"

#include <algorithm>

#include "resources/StringTable.h"

namespace fbw {

void TVekBattleMyCharacterItem::GetField(int32_t FieldId, TCatalogVarData &V, bool) {
  switch (FieldId) {
  case 1:
    V.BindString("Name", &Name, true);
    break;
  case 2:
    V.BindString("FileName", &FileName, true);
    break;
  case 3:
    V.BindInteger("Row", &Row, 0);
    break;
  case 4:
    V.BindInteger("PoseKind", &PoseKind, 0);
    break;
  case 5:
    V.BindInteger("AnimationId", &AnimationId, 1);
    break;
  }
}

// The integers here equal the defaults passed in GetField: a value equal to its default is not
// written and comes back from here, so both must change together.
void TVekBattleMyCharacterItem::Clear() {
  Name.clear();
  FileName.clear();
  Row = 0;
  PoseKind = 0;
  AnimationId = 1;
}

TVekBattleMyCharacter::TVekBattleMyCharacter() : TCatalogOf(SMissingBattlePose) {}

void TVekCBAWeaponItem::GetField(int32_t FieldId, TCatalogVarData &V, bool) {
  switch (FieldId) {
  case 1:
    V.BindString("Name", &Name, true);
    break;
  case 2:
    V.BindString("FileName", &FileName, true);
    break;
  case 3:
    V.BindInteger("Row", &Row, 0);
    break;
  }
}

void TVekCBAWeaponItem::Clear() {
  Name.clear();
  FileName.clear();
  Row = 0;
}

TVekCBAWeapon::TVekCBAWeapon() : TCatalogOf(SMissingWeaponAnimation) {}

void TVekAnimation2Item::GetField(int32_t FieldId, TCatalogVarData &V, bool ForLoad) {
  switch (FieldId) {
  case 1:
    V.BindString("Name", &Name, true);
    break;
  case 2:
    V.BindInteger("Speed", &Speed, 20);
    break;
  case 10:
    // A stored list replaces the initial one whole, so reading builds none.
    if (ForLoad) {
      if (!PoseList)
        PoseList = std::make_unique<TVekBattleMyCharacter>();
      // Must come before the Poses() call below, which would otherwise fill in the 32 initial
      // poses just before the stored ones are read.
      PosesPending = false;
    }
    V.BindList("Poses", &Poses());
    break;
  case 11:
    if (ForLoad) {
      if (!WeaponList)
        WeaponList = std::make_unique<TVekCBAWeapon>();
      WeaponsPending = false;
    }
    V.BindList("Weapons", &Weapons());
    break;
  }
}

void TVekAnimation2Item::Clear() {
  Name.clear();
  // Only marks the lists stale: their objects are kept for reuse, and the next Poses() or
  // Weapons() call refills them.
  PosesPending = true;
  WeaponsPending = true;
  Speed = 20;
}

TVekBattleMyCharacter &TVekAnimation2Item::Poses() const {
  static const char *const PoseNames[] = {
      SPoseIdleStance, SPoseRightHand, SPoseLeftHand,    SPoseSkill,        SPoseDead,    SPoseDamage,
      SPoseBadStatus,  SPoseDefend,    SPoseWalkingLeft, SPoseWalkingRight, SPoseVictory, SPoseItem,
  };
  if (!PoseList)
    PoseList = std::make_unique<TVekBattleMyCharacter>();
  if (PosesPending) {
    PoseList->SetCount(BattlerPoseCount);
    // The bound must equal the length of PoseNames; places 12 to 31 get no name here.
    for (int32_t I = 0; I < 12; ++I)
      PoseList->Items(I)->Name = PoseNames[I];
    // Lowered only after the fill, so a fill that throws is repeated by the next call.
    PosesPending = false;
  }
  return *PoseList;
}

TVekCBAWeapon &TVekAnimation2Item::Weapons() const {
  if (!WeaponList)
    WeaponList = std::make_unique<TVekCBAWeapon>();
  // After a load the flag is down, so the list read is returned as it is, whatever its length.
  if (WeaponsPending) {
    WeaponList->SetCount(BattlerWeaponCount);
    WeaponsPending = false;
  }
  return *WeaponList;
}

int32_t TVekAnimation2Item::StrikeCell(int32_t Timer) const {
  // Mended: a stored Speed of 0 (or below) would divide by zero; it shows the last cell.
  if (Speed <= 0)
    return 2;
  // Without this, a Timer of -20 at Speed 20 would give cell -1.
  if (Timer < 0)
    return 0;
  // With Speed 20, ticks 0 to 19 give cell 0, 20 to 39 cell 1, and 40 onwards cell 2.
  return std::min(Timer / Speed, 2);
}

TVekAnimation2::TVekAnimation2() : TCatalogOf(SMissingAnimation) {}

} // namespace fbw
