// Class records: field binder and initial values.
#include "data/VD_Job.h"

#include "resources/StringTable.h"

namespace fbw {

// Binds the stored fields of a class record and sets its starting values. TVekJobItem itself
// declares only the reserved text and the learning list; the other members come from its base
// classes, so changing their meaning here affects more than classes. The constructor runs Clear,
// whose integer and boolean values must stay equal to those passed in GetField.
void TVekJobItem::GetField(int32_t FieldId, TCatalogVarData &V, bool) {
  switch (FieldId) {
  case 1:
    V.BindString("Name", &Name, true);
    break;
  case 2:
    V.BindString("Reserved2", &Reserved2, true);
    break;
  case 21:
    V.BindBoolean("TwoWeapons", &TwoWeapons, false);
    break;
  case 22:
    V.BindBoolean("EquipmentLocked", &EquipmentLocked, false);
    break;
  case 23:
    V.BindBoolean("AiControlled", &AiControlled, false);
    break;
  case 24:
    V.BindBoolean("StrongDefence", &StrongDefence, false);
    break;
  case 31:
    V.BindBlock("Curves", &Curves);
    break;
  case 41:
    V.BindInteger("ExpBase", &ExpBase, 300);
    break;
  case 42:
    V.BindInteger("ExpExtra", &ExpExtra, 300);
    break;
  case 43:
    V.BindInteger("ExpCorrection", &ExpCorrection, 0);
    break;
  case 62:
    V.BindInteger("BattlerAnimationSet", &BattlerAnimationSet, 1);
    break;
  case 63:
    V.BindList("Learning", &Learning);
    break;
  case 71:
    // The rank arrays are stored as a count followed by a block, here and for the attributes
    // below.
    V.BindInteger("StateRankCount", &StateRanks.Count, 0);
    break;
  case 72:
    V.BindGrowableBlock("StateRanks", &StateRanks.Bytes, StateRanks.WrittenSize());
    break;
  case 73:
    V.BindInteger("AttributeRankCount", &AttributeRanks.Count, 0);
    break;
  case 74:
    V.BindGrowableBlock("AttributeRanks", &AttributeRanks.Bytes, AttributeRanks.WrittenSize());
    break;
  case 80:
    V.BindBlock("BattleCommands", &BattleCommands);
    break;
  }
}

void TVekJobItem::Clear() {
  Name.clear();
  Reserved2.clear();
  TwoWeapons = false;
  EquipmentLocked = false;
  AiControlled = false;
  StrongDefence = false;
  // The curves and the battle commands are bound without a starting value, so theirs comes from
  // the two helper calls in this method.
  ClearParamCurves(Curves);
  ExpBase = 300;
  ExpExtra = 300;
  ExpCorrection = 0;
  BattlerAnimationSet = 1;
  Learning.Clear();
  StateRanks.Reset();
  AttributeRanks.Reset();
  ClearBattleCommands(BattleCommands);
}

TVekJob::TVekJob() : TCatalogOf(SMissingJob) {}

} // namespace fbw
