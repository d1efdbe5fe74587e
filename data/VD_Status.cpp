// State records: field binder and initial values, with those of state 1.
#include "data/VD_Status.h"

#include <algorithm>
#include <cstdint>

#include "resources/StringTable.h"

namespace fbw {

// The defaults here are the same for every state, whereas Clear gives state 1 its own colour and
// priority. For all other fields with a default the two must agree, since a field left out of a
// stored record keeps what Clear set. Ids without a case bind nothing.
void TVekStatusItem::GetField(int32_t FieldId, TCatalogVarData &V, bool) {
  switch (FieldId) {
  case 1:
    V.BindString("Name", &Name, true);
    break;
  case 2:
    // Persistence and Restriction are bound as blocks without a default, so the different initial
    // values of state 1 do not clash with a writer default as its colour and priority do.
    V.BindBlock("Persistence", &Persistence);
    break;
  case 3:
    V.BindInteger("Color", &Color, 6);
    break;
  case 4:
    V.BindInteger("Priority", &Priority, 50);
    break;
  case 5:
    V.BindBlock("Restriction", &Restriction);
    break;
  case 11:
    // Chances A to E belong to ranks 0 to 4, in the order GetChance picks them.
    V.BindInteger("ChanceA", &ChanceA, 100);
    break;
  case 12:
    V.BindInteger("ChanceB", &ChanceB, 80);
    break;
  case 13:
    V.BindInteger("ChanceC", &ChanceC, 60);
    break;
  case 14:
    V.BindInteger("ChanceD", &ChanceD, 30);
    break;
  case 15:
    V.BindInteger("ChanceE", &ChanceE, 0);
    break;
  case 21:
    V.BindInteger("HoldTurns", &HoldTurns, 0);
    break;
  case 22:
    V.BindInteger("RecoveryChance", &RecoveryChance, 0);
    break;
  case 23:
    V.BindInteger("DamageRecovery", &DamageRecovery, 0);
    break;
  case 30:
    V.BindInteger("StatMode", &StatMode, 0);
    break;
  case 31:
    V.BindBoolean("AffectsAttack", &AffectsAttack, false);
    break;
  case 32:
    V.BindBoolean("AffectsDefence", &AffectsDefence, false);
    break;
  case 33:
    V.BindBoolean("AffectsMind", &AffectsMind, false);
    break;
  case 34:
    V.BindBoolean("AffectsAgility", &AffectsAgility, false);
    break;
  case 35:
    V.BindInteger("HitRate", &HitRate, 100);
    break;
  case 36:
    V.BindBoolean("AvoidsAttacks", &AvoidsAttacks, false);
    break;
  case 37:
    V.BindBoolean("ReflectsSkills", &ReflectsSkills, false);
    break;
  case 38:
    V.BindBoolean("EquipmentLocked", &EquipmentLocked, false);
    break;
  case 39:
    V.BindInteger("BattlerPose", &BattlerPose, 6);
    break;
  case 41:
    V.BindBoolean("LimitAttackSkills", &LimitAttackSkills, false);
    break;
  case 42:
    V.BindInteger("AttackSkillLimit", &AttackSkillLimit, 0);
    break;
  case 43:
    V.BindBoolean("LimitMindSkills", &LimitMindSkills, false);
    break;
  case 44:
    V.BindInteger("MindSkillLimit", &MindSkillLimit, 0);
    break;
  case 45:
    V.BindInteger("HpEffectMode", &HpEffectMode, 0);
    break;
  case 46:
    V.BindInteger("SpEffectMode", &SpEffectMode, 0);
    break;
  case 51:
    V.BindString("HeroMessage", &HeroMessage, true);
    break;
  case 52:
    V.BindString("EnemyMessage", &EnemyMessage, true);
    break;
  case 53:
    V.BindString("AlreadyMessage", &AlreadyMessage, true);
    break;
  case 54:
    V.BindString("TurnMessage", &TurnMessage, true);
    break;
  case 55:
    V.BindString("RecoveryMessage", &RecoveryMessage, true);
    break;
  case 61:
    // The eight hit point and skill point fields from here on default to 0, as in Clear.
    V.BindInteger("HpTurnPercent", &HpTurnPercent, 0);
    break;
  case 62:
    V.BindInteger("HpTurnPoints", &HpTurnPoints, 0);
    break;
  case 63:
    V.BindInteger("HpStepInterval", &HpStepInterval, 0);
    break;
  case 64:
    V.BindInteger("HpStepPoints", &HpStepPoints, 0);
    break;
  case 65:
    V.BindInteger("SpTurnPercent", &SpTurnPercent, 0);
    break;
  case 66:
    V.BindInteger("SpTurnPoints", &SpTurnPoints, 0);
    break;
  case 67:
    V.BindInteger("SpStepInterval", &SpStepInterval, 0);
    break;
  case 68:
    V.BindInteger("SpStepPoints", &SpStepPoints, 0);
    break;
  }
}

void TVekStatusItem::Clear() {
  // Deliberately kept: state 1's colour and priority differ from the
  // writer's defaults, so 6 and 50 on state 1 read back as 5 and 100, as
  // stored databases expect.
  const bool Dead = Id == 1;
  Name.clear();
  // Clear looks at Id, so the id must be in place before it runs. State 1 starts with Persistence
  // and Restriction at 1, every other state with both at 0.
  Persistence = Dead ? 1 : 0;
  Color = Dead ? 5 : 6;
  Priority = Dead ? 100 : 50;
  Restriction = Dead ? 1 : 0;
  // The chances fall as the rank rises, from 100 at rank 0 to 0 at rank 4, so a rank 4 battler has
  // no chance of infliction until ChanceE is changed.
  ChanceA = 100;
  ChanceB = 80;
  ChanceC = 60;
  ChanceD = 30;
  ChanceE = 0;
  HoldTurns = 0;
  RecoveryChance = 0;
  DamageRecovery = 0;
  StatMode = 0;
  AffectsAttack = false;
  AffectsDefence = false;
  AffectsMind = false;
  AffectsAgility = false;
  HitRate = 100;
  AvoidsAttacks = false;
  ReflectsSkills = false;
  EquipmentLocked = false;
  BattlerPose = 6;
  LimitAttackSkills = false;
  AttackSkillLimit = 0;
  LimitMindSkills = false;
  MindSkillLimit = 0;
  HpEffectMode = 0;
  SpEffectMode = 0;
  HeroMessage.clear();
  EnemyMessage.clear();
  AlreadyMessage.clear();
  TurnMessage.clear();
  RecoveryMessage.clear();
  HpTurnPercent = 0;
  HpTurnPoints = 0;
  HpStepInterval = 0;
  HpStepPoints = 0;
  SpTurnPercent = 0;
  SpTurnPoints = 0;
  SpStepInterval = 0;
  SpStepPoints = 0;
}

void TVekStatusItem::LoadFromStream(TStream &Stream) {
  // The base load must come first, because it may fill the two texts that are emptied below.
  TCatalogItem::LoadFromStream(Stream);
  // The state of a battler at 0 hit points never reports an infliction on a
  // holder and never reads a turn message: the game relies on its two texts being empty.
  if (Id == 1) {
    // Texts stored for state 1 are dropped on loading, so saving the table again writes them
    // empty.
    AlreadyMessage.clear();
    TurnMessage.clear();
  }
}

// Turns a battler's rank for this state into a percentage. A rank outside 0 to 4 gives 0, which
// also makes InflictionChance 0, so an unexpected rank in the data means the state cannot be
// inflicted.
int32_t TVekStatusItem::GetChance(int32_t Rank) const {
  switch (Rank) {
  case 0:
    return ChanceA;
  case 1:
    return ChanceB;
  case 2:
    return ChanceC;
  case 3:
    return ChanceD;
  case 4:
    return ChanceE;
  default:
    return 0;
  }
}

// Scales Chance first by the rank's percentage and then by what Resistance leaves over. With
// Chance 80, rank 2 at 60 and Resistance 25 the result is 80 * 60 / 100 = 48, then 48 * 75 / 100 =
// 36.
int32_t TVekStatusItem::InflictionChance(int32_t Chance, int32_t Rank, int32_t Resistance) const {
  // Formed in 64 bits, so stored chances cannot overflow the products.
  int64_t P = int64_t{Chance} * GetChance(Rank) / 100;
  // The fraction is dropped after each step, so the order matters: Chance 50 at rank 3 gives 15,
  // and Resistance 50 then leaves 7. A Resistance of 100 gives 0, one above 100 turns a positive
  // chance negative, and a negative one raises it.
  P = P * (100 - int64_t{Resistance}) / 100;
  // The clamp only fits the value into 32 bits and does not hold it to 0 to 100. Chance 150 at
  // rank 0 without resistance returns 150, so a caller must accept values outside the percent
  // range.
  return static_cast<int32_t>(std::clamp<int64_t>(P, INT32_MIN, INT32_MAX));
}

TVekStatus::TVekStatus() : TCatalogOf(SMissingState) {}

} // namespace fbw
