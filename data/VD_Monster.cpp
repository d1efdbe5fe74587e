// Monster records and their action patterns: field binders, initial values
// and the rank cut.
#include "data/VD_Monster.h"

#include "resources/StringTable.h"

namespace fbw {

// Tests turn numbers against a start and an interval, and binds monsters and their action patterns
// to numbered fields. A monster holds its actions as a list, so loading or saving one runs the
// action binder for each entry. The Clear methods repeat the binders' defaults and must be kept in
// step with them. Saving a monster cuts its two rank arrays before any field is written.
bool TurnCountMatches(int32_t T, int32_t A, int32_t B) {
  // An interval of 0 means the single turn B, and leaving here also keeps the remainder below from
  // dividing by zero.
  if (A == 0)
    return T == B;
  // Turns before B don't count even when the remainder fits: with A 3 and B 5, turn 2 is refused
  // although both leave 2.
  if (T < B)
    return false;
  // In 64 bits the remainder of the most negative value by -1 is defined.
  return int64_t{T} % A == int64_t{B} % A;
}

void TVekMonsterActItem::GetField(int32_t FieldId, TCatalogVarData &V, bool) {
  switch (FieldId) {
  case 1:
    // Bound as a block, which names no default here; the starting 0 comes from Clear. BasicAction
    // and ConditionKind work the same way.
    V.BindBlock("ActionKind", &ActionKind);
    break;
  case 2:
    V.BindBlock("BasicAction", &BasicAction);
    break;
  case 3:
    V.BindInteger("SkillId", &SkillId, 1);
    break;
  case 4:
    V.BindInteger("TransformId", &TransformId, 1);
    break;
  case 5:
    V.BindBlock("ConditionKind", &ConditionKind);
    break;
  case 6:
    V.BindInteger("ConditionA", &ConditionA, 0);
    break;
  case 7:
    V.BindInteger("ConditionB", &ConditionB, 0);
    break;
  case 8:
    V.BindInteger("ConditionSwitch", &ConditionSwitch, 1);
    break;
  case 9:
    // The flag and its switch id are separate fields, so the id is kept while the flag is off.
    V.BindBoolean("SwitchOnFlag", &SwitchOnFlag, false);
    break;
  case 10:
    V.BindInteger("SwitchOnId", &SwitchOnId, 1);
    break;
  case 11:
    V.BindBoolean("SwitchOffFlag", &SwitchOffFlag, false);
    break;
  case 12:
    V.BindInteger("SwitchOffId", &SwitchOffId, 1);
    break;
  case 13:
    V.BindInteger("Rating", &Rating, 50);
    break;
  }
}

void TVekMonsterActItem::Clear() {
  ActionKind = 0;
  BasicAction = 0;
  SkillId = 1;
  TransformId = 1;
  ConditionKind = 0;
  ConditionA = 0;
  ConditionB = 0;
  ConditionSwitch = 1;
  SwitchOnFlag = false;
  SwitchOnId = 1;
  SwitchOffFlag = false;
  SwitchOffId = 1;
  Rating = 50;
}

// The ids have gaps, such as 14 to 21 and 34 to 42. They are the stored numbers, so they must not
// be closed up.
void TVekMonsterItem::GetField(int32_t FieldId, TCatalogVarData &V, bool) {
  switch (FieldId) {
  case 1:
    V.BindString("Name", &Name, true);
    break;
  case 2:
    V.BindString("PictureName", &PictureName, true);
    break;
  case 3:
    V.BindInteger("Hue", &Hue, 0);
    break;
  case 4:
    V.BindInteger("MaxHp", &MaxHp, 10);
    break;
  case 5:
    V.BindInteger("MaxSp", &MaxSp, 10);
    break;
  case 6:
    V.BindInteger("Attack", &Attack, 10);
    break;
  case 7:
    V.BindInteger("Defence", &Defence, 10);
    break;
  case 8:
    V.BindInteger("Mind", &Mind, 10);
    break;
  case 9:
    V.BindInteger("Agility", &Agility, 10);
    break;
  case 10:
    V.BindBoolean("Transparent", &Transparent, false);
    break;
  case 11:
    V.BindInteger("Exp", &Exp, 0);
    break;
  case 12:
    V.BindInteger("Gold", &Gold, 0);
    break;
  case 13:
    V.BindInteger("DropItem", &DropItem, 0);
    break;
  case 14:
    V.BindInteger("DropRate", &DropRate, 100);
    break;
  case 21:
    V.BindBoolean("CriticalHits", &CriticalHits, false);
    break;
  case 22:
    V.BindInteger("CriticalRate", &CriticalRate, 30);
    break;
  case 26:
    V.BindBoolean("MissesOften", &MissesOften, false);
    break;
  case 28:
    V.BindBoolean("Flying", &Flying, false);
    break;
  case 31:
    // Count and bytes of one array are stored as two fields, here and for the attribute ranks, so
    // both must describe the same state when saved.
    V.BindInteger("StateRankCount", &StateRanks.Count, 0);
    break;
  case 32:
    V.BindGrowableBlock("StateRanks", &StateRanks.Bytes, StateRanks.WrittenSize());
    break;
  case 33:
    V.BindInteger("AttributeRankCount", &AttributeRanks.Count, 0);
    break;
  case 34:
    V.BindGrowableBlock("AttributeRanks", &AttributeRanks.Bytes, AttributeRanks.WrittenSize());
    break;
  case 42:
    V.BindList("Actions", &Actions);
    break;
  }
}

void TVekMonsterItem::Clear() {
  Name.clear();
  PictureName.clear();
  Hue = 0;
  MaxHp = 10;
  MaxSp = 10;
  Attack = 10;
  Defence = 10;
  Mind = 10;
  Agility = 10;
  Transparent = false;
  Exp = 0;
  Gold = 0;
  DropItem = 0;
  DropRate = 100;
  CriticalHits = false;
  CriticalRate = 30;
  MissesOften = false;
  Flying = false;
  StateRanks.Reset();
  AttributeRanks.Reset();
  // A cleared monster has one action with its starting values, not an empty list.
  Actions.SetCount(1);
}

void TVekMonsterItem::SaveToStream(TStream &Stream) {
  // Both cuts change the monster itself and must precede the base save, whose binder calls read
  // the counts and written sizes. Each array has its own default rank and database table.
  StateRanks.Cut(MonsterDefaultStateRank, DbStatesTable());
  AttributeRanks.Cut(MonsterDefaultAttributeRank, DbAttributesTable());
  TCatalogItem::SaveToStream(Stream);
}

TVekMonster::TVekMonster() : TCatalogOf(SMissingMonster) {}

} // namespace fbw
