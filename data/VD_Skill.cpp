// Skill records: field binder, initial values, the array cut and the
// power and cost formulas the battlers share.
#include "data/VD_Skill.h"

#include <algorithm>
#include <limits>

#include "media/Random.h"
#include "resources/StringTable.h"

namespace fbw {

namespace {

// Products of data values are formed in 64 bits and brought back into the
// 32-bit range, so that no stored value can overflow the arithmetic.
int32_t Saturate(int64_t Value) {
  // A value of 3000000000 becomes 2147483647 here, where a plain cast would wrap to a negative
  // number.
  return static_cast<int32_t>(
      std::clamp<int64_t>(Value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

} // namespace

// The defaults given here must match Clear, because a field that equals its default can be absent
// from a stored record and then keeps the cleared value. MindInfluence 3, Variance 4 and
// SuccessRate 100 are such values that are not 0.
void TVekSkillItem::GetField(int32_t FieldId, TCatalogVarData &V, bool) {
  switch (FieldId) {
  case 1:
    V.BindString("Name", &Name, true);
    break;
  case 2:
    V.BindString("Description", &Description, true);
    break;
  case 3:
    V.BindString("UseMessage1", &UseMessage1, true);
    break;
  case 4:
    V.BindString("UseMessage2", &UseMessage2, true);
    break;
  case 7:
    V.BindInteger("FailureKind", &FailureKind, 0);
    break;
  case 8:
    // Bound as a raw block, as Scope is below, so no default is passed and the initial 0 comes
    // from Clear.
    V.BindBlock("SkillType", &SkillType);
    break;
  case 9:
    V.BindInteger("SpPercentMode", &SpPercentMode, 0);
    break;
  case 10:
    V.BindInteger("SpPercent", &SpPercent, 0);
    break;
  case 11:
    V.BindInteger("SpCost", &SpCost, 0);
    break;
  case 12:
    V.BindBlock("Scope", &Scope);
    break;
  case 13:
    V.BindInteger("SwitchId", &SwitchId, 1);
    break;
  case 14:
    V.BindInteger("BattleAnimation", &BattleAnimation, 1);
    break;
  case 16:
    V.BindRecord("Sound", &Sound);
    break;
  case 18:
    V.BindBoolean("UsableOnMap", &UsableOnMap, true);
    break;
  case 19:
    V.BindBoolean("UsableInBattle", &UsableInBattle, false);
    break;
  case 20:
    V.BindInteger("ReverseStates", &ReverseStates, 0);
    break;
  case 21:
    V.BindInteger("AttackInfluence", &AttackInfluence, 0);
    break;
  case 22:
    V.BindInteger("MindInfluence", &MindInfluence, 3);
    break;
  case 23:
    V.BindInteger("Variance", &Variance, 4);
    break;
  case 24:
    V.BindInteger("BasePower", &BasePower, 0);
    break;
  case 25:
    V.BindInteger("SuccessRate", &SuccessRate, 100);
    break;
  case 31:
    V.BindBoolean("AffectsHp", &AffectsHp, false);
    break;
  case 32:
    V.BindBoolean("AffectsSp", &AffectsSp, false);
    break;
  case 33:
    V.BindBoolean("AffectsAttack", &AffectsAttack, false);
    break;
  case 34:
    V.BindBoolean("AffectsDefence", &AffectsDefence, false);
    break;
  case 35:
    V.BindBoolean("AffectsMind", &AffectsMind, false);
    break;
  case 36:
    V.BindBoolean("AffectsAgility", &AffectsAgility, false);
    break;
  case 37:
    V.BindBoolean("Absorb", &Absorb, false);
    break;
  case 38:
    V.BindBoolean("IgnoreDefence", &IgnoreDefence, false);
    break;
  case 39:
    V.BindBoolean("Reserved39", &Reserved39, false);
    break;
  case 41:
    V.BindInteger("StateCount", &States.Count, 0);
    break;
  case 42:
    // The size comes from the States array itself, which SaveToStream cuts before the fields are
    // bound for writing.
    V.BindGrowableBlock("States", &States.Bytes, States.WrittenSize());
    break;
  case 43:
    V.BindInteger("AttributeCount", &Attributes.Count, 0);
    break;
  case 44:
    V.BindGrowableBlock("Attributes", &Attributes.Bytes, Attributes.WrittenSize());
    break;
  case 45:
    V.BindBoolean("LowersAttributeResistance", &LowersAttributeResistance, false);
    break;
  case 49:
    V.BindInteger("Reserved49", &Reserved49, -1);
    break;
  case 50:
    V.BindList("BattlerAnimations", &BattlerAnimations);
    break;
  }
}

void TVekSkillItem::Clear() {
  Name.clear();
  Description.clear();
  UseMessage1.clear();
  UseMessage2.clear();
  FailureKind = 0;
  SkillType = 0;
  SpPercentMode = 0;
  SpPercent = 0;
  SpCost = 0;
  Scope = 0;
  SwitchId = 1;
  BattleAnimation = 1;
  Sound.Clear();
  UsableOnMap = true;
  UsableInBattle = false;
  ReverseStates = 0;
  AttackInfluence = 0;
  MindInfluence = 3;
  Variance = 4;
  BasePower = 0;
  SuccessRate = 100;
  AffectsHp = false;
  AffectsSp = false;
  AffectsAttack = false;
  AffectsDefence = false;
  AffectsMind = false;
  AffectsAgility = false;
  Absorb = false;
  IgnoreDefence = false;
  Reserved39 = false;
  States.Reset();
  Attributes.Reset();
  LowersAttributeResistance = false;
  Reserved49 = -1;
  // A new skill starts with one animation entry, not with an empty list.
  BattlerAnimations.SetCount(1);
}

void TVekSkillItem::SaveToStream(TStream &Stream) {
  // The value for unlisted ids is 0, the same that GetState and GetAttribute return outside the
  // arrays, so cutting does not change what they report. It must happen before the base call
  // writes the counts and blocks.
  States.Cut(0, DbStatesTable());
  Attributes.Cut(0, DbAttributesTable());
  TCatalogItem::SaveToStream(Stream);
}

int32_t TVekSkillItem::BasePowerAgainst(int32_t UserAttack, int32_t UserMind, int32_t TargetDefence,
                                        int32_t TargetMind) const {
  // Each product is divided on its own and loses its fraction before the sum. With BasePower 10,
  // attack 50 at influence 4 and mind 30 at influence 3 this gives 10 + 200 / 20 + 90 / 40 = 10 +
  // 10 + 2 = 22.
  int64_t P = int64_t{BasePower} + int64_t{UserAttack} * AttackInfluence / 20 +
              int64_t{UserMind} * MindInfluence / 40;
  // The target's values count half as much as the user's, through divisors of 40 and 80.
  // Continuing the example, defence 40 and mind 20 take off 160 / 40 + 60 / 80 = 4 + 0, which
  // leaves 18. Scopes above 1 skip this step whatever IgnoreDefence says.
  if (Scope <= 1 && !IgnoreDefence)
    P -= int64_t{TargetDefence} * AttackInfluence / 40 + int64_t{TargetMind} * MindInfluence / 80;
  return std::max(0, Saturate(P));
}

int32_t TVekSkillItem::ApplyVariance(int32_t Power) const {
  // A power of 0 stays 0, so the minimum spread of 1 below cannot turn it into an effect.
  if (Power <= 0 || Variance <= 0)
    return Power;
  // h + 1 must stay a valid draw bound.
  int32_t H = Saturate(std::max<int64_t>(1, int64_t{Power} * Variance / 10));
  H = std::min(H, std::numeric_limits<int32_t>::max() - 1);
  // The draw runs from 0 to H. Power 100 with Variance 4 gives H = 40 and a result of 80 to 120.
  // Power 3 gives H = 1 and H / 2 = 0, so the result is 3 or 4 and never lower. A wide variance
  // can pass below 0: power 10 with Variance 30 gives -5 to 25.
  int32_t R = Random(H + 1);
  return Saturate(int64_t{Power} + R - H / 2);
}

int32_t TVekSkillItem::SpCostFor(int32_t MaxSp) const {
  // Any mode other than 0 means a percentage and leaves SpCost unused. The fraction is dropped: 10
  // percent of 55 is 5, and 10 percent of 9 costs nothing.
  if (SpPercentMode != 0)
    return Saturate(int64_t{MaxSp} * SpPercent / 100);
  return SpCost;
}

TVekSkill::TVekSkill() : TCatalogOf(SMissingSkill) {}

} // namespace fbw
