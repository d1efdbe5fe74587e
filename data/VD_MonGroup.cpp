// Troop records: members, terrain flags, battle event pages and triggers.
#include "data/VD_MonGroup.h"

#include "resources/StringTable.h"

namespace fbw {

// Ties troop records and their nested parts to numbered fields and sets their starting values. A
// troop binds its members and event pages as lists, and each page binds its trigger as a record
// inside it, so loading and saving descend through the same GetField methods. Each Clear repeats
// the defaults that its binder names, and the two have to be changed together. Saving a troop
// first brings its terrain flags into order, then writes the fields.
void TVekBattleEventTrigger::GetField(int32_t FieldId, TCatalogVarData &V, bool) {
  switch (FieldId) {
  case 1:
    // Bound as one two-byte element, because the condition bits run up to 0x0200 and don't fit in
    // a single byte.
    V.BindBlock("Flags", &Flags, 2, 2);
    break;
  case 2:
    V.BindInteger("SwitchA", &SwitchA, 1);
    break;
  case 3:
    V.BindInteger("SwitchB", &SwitchB, 1);
    break;
  case 4:
    V.BindInteger("VariableId", &VariableId, 1);
    break;
  case 5:
    V.BindInteger("VariableValue", &VariableValue, 0);
    break;
  case 6:
    V.BindInteger("TurnA", &TurnA, 0);
    break;
  case 7:
    V.BindInteger("TurnB", &TurnB, 0);
    break;
  case 8:
    V.BindInteger("FatigueMin", &FatigueMin, 0);
    break;
  case 9:
    V.BindInteger("FatigueMax", &FatigueMax, 100);
    break;
  case 10:
    V.BindInteger("EnemyIndex", &EnemyIndex, 0);
    break;
  case 11:
    V.BindInteger("EnemyHpMin", &EnemyHpMin, 0);
    break;
  case 12:
    V.BindInteger("EnemyHpMax", &EnemyHpMax, 100);
    break;
  case 13:
    V.BindInteger("HeroId", &HeroId, 1);
    break;
  case 14:
    V.BindInteger("HeroHpMin", &HeroHpMin, 0);
    break;
  case 15:
    V.BindInteger("HeroHpMax", &HeroHpMax, 100);
    break;
  case 16:
    V.BindInteger("TurnEnemyIndex", &TurnEnemyIndex, 0);
    break;
  case 17:
    V.BindInteger("TurnEnemyA", &TurnEnemyA, 0);
    break;
  case 18:
    V.BindInteger("TurnEnemyB", &TurnEnemyB, 0);
    break;
  case 19:
    V.BindInteger("TurnHeroId", &TurnHeroId, 1);
    break;
  case 20:
    V.BindInteger("TurnHeroA", &TurnHeroA, 0);
    break;
  case 21:
    V.BindInteger("TurnHeroB", &TurnHeroB, 0);
    break;
  case 22:
    V.BindInteger("CommandHeroId", &CommandHeroId, 1);
    break;
  case 23:
    V.BindInteger("CommandId", &CommandId, 1);
    break;
  }
}

// The constructor relies on this to set the fields, which have no initialisers in the class. A new
// field must be added here too, or it starts with an indeterminate value.
void TVekBattleEventTrigger::Clear() {
  Flags = 0;
  SwitchA = 1;
  SwitchB = 1;
  VariableId = 1;
  VariableValue = 0;
  TurnA = 0;
  TurnB = 0;
  FatigueMin = 0;
  FatigueMax = 100;
  EnemyIndex = 0;
  EnemyHpMin = 0;
  EnemyHpMax = 100;
  HeroId = 1;
  HeroHpMin = 0;
  HeroHpMax = 100;
  TurnEnemyIndex = 0;
  TurnEnemyA = 0;
  TurnEnemyB = 0;
  TurnHeroId = 1;
  TurnHeroA = 0;
  TurnHeroB = 0;
  CommandHeroId = 1;
  CommandId = 1;
}

void TVekBattleEventPageItem::GetField(int32_t FieldId, TCatalogVarData &V, bool) {
  switch (FieldId) {
  case 2:
    V.BindRecord("Trigger", &Trigger);
    break;
  default:
    // Ids other than 2 go to the base class, which is handed 11 as the number for the command
    // fields.
    BindCommands(FieldId, 11, V);
    break;
  }
}

void TVekBattleEventPageItem::Clear() {
  // The qualified call resets the base part; an unqualified Clear would call this method again
  // without end.
  TVekBaseEventPageItem::Clear();
  Trigger.Clear();
}

void TVekMonGroupMonsterItem::GetField(int32_t FieldId, TCatalogVarData &V, bool) {
  switch (FieldId) {
  case 1:
    V.BindInteger("MonsterId", &MonsterId, 1);
    break;
  case 2:
    V.BindInteger("X", &X, 0);
    break;
  case 3:
    V.BindInteger("Y", &Y, 0);
    break;
  case 4:
    V.BindBoolean("Hidden", &Hidden, false);
    break;
  }
}

void TVekMonGroupMonsterItem::Clear() {
  MonsterId = 1;
  X = 0;
  Y = 0;
  Hidden = false;
}

void TVekMonGroupItem::GetField(int32_t FieldId, TCatalogVarData &V, bool) {
  switch (FieldId) {
  case 1:
    V.BindString("Name", &Name, true);
    break;
  case 2:
    V.BindList("Members", &Members);
    break;
  case 3:
    V.BindInteger("AutoArrange", &AutoArrange, 0);
    break;
  case 4:
    // Count and bytes are two fields of the file but one array in memory, with the count holding
    // the lower id.
    V.BindInteger("TerrainCount", &Terrains.Count, 0);
    break;
  case 5:
    V.BindGrowableBlock("Terrains", &Terrains.Bytes, Terrains.WrittenSize());
    break;
  case 6:
    V.BindBoolean("RandomAppearance", &RandomAppearance, false);
    break;
  case 11:
    V.BindList("EventPages", &EventPages);
    break;
  }
}

void TVekMonGroupItem::Clear() {
  Name.clear();
  Members.Clear();
  AutoArrange = 0;
  Terrains.Reset();
  RandomAppearance = false;
  // A cleared troop has one blank event page, while its member list is empty.
  EventPages.SetCount(1);
}

void TVekMonGroupItem::SaveToStream(TStream &Stream) {
  // The terrain flags are written whole; only a count beyond the bytes held is lowered.
  Terrains.Normalise();
  // Comes after Normalise because the binder takes both the count and the written size from
  // Terrains during this call.
  TCatalogItem::SaveToStream(Stream);
}

// Gives the troop table its own message for a missing group; the member and page lists pass none.
TVekMonGroup::TVekMonGroup() : TCatalogOf(SMissingMonsterGroup) {}

} // namespace fbw
