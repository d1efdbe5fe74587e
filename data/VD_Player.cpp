// Hero records: field binder, initial values, accessors and the rank cut.
#include "data/VD_Player.h"

#include "resources/StringTable.h"

namespace fbw {

namespace {

// Every curve at 1 but the second, at 0: copied whole, which is far
// cheaper than filling value by value for every record a load clears.
constexpr TVekParamCurves InitialCurves = [] {
  TVekParamCurves C{};
  C.fill(1);
  // Curve 1 fills indexes 99 to 197, directly after the 99 levels of curve 0.
  for (int L = 0; L < 99; ++L)
    C[99 + L] = 0;
  return C;
}();

} // namespace

void ClearParamCurves(TVekParamCurves &Curves) { Curves = InitialCurves; }

// Curve counts from 0 but Level from 1, hence the - 1 in the index: curve 2 at level 10 is entry
// 198 + 9 = 207, and curve 5 at level 99 is entry 593, the last of 594.
int32_t GetParamCurve(const TVekParamCurves &Curves, int32_t Curve, int32_t Level) {
  if (Curve < 0 || Curve > 5 || Level < 1 || Level > 99)
    return 0;
  return Curves[static_cast<size_t>(99 * Curve + Level - 1)];
}

// Uses the same index as GetParamCurve and ignores a curve or level out of range. Value should lie
// within 0 to 65535, because the cast keeps only the low 16 bits: 70000 would be stored as 4464.
void SetParamCurve(TVekParamCurves &Curves, int32_t Curve, int32_t Level, int32_t Value) {
  if (Curve < 0 || Curve > 5 || Level < 1 || Level > 99)
    return;
  Curves[static_cast<size_t>(99 * Curve + Level - 1)] = static_cast<uint16_t>(Value);
}

void ClearBattleCommands(TVekBattleCommands &Commands) {
  // An entry below 1 ends the list, so a cleared list has no commands at all.
  Commands.fill(-1);
  // The seventh entry starts at 0 instead of -1. It lies outside what GetBattleCommandEntry
  // returns, but it is part of the stored block.
  Commands[6] = 0;
}

int32_t GetBattleCommandEntry(const TVekBattleCommands &Commands, int32_t Index) {
  // The bound is 5 although the array has seven entries. The -1 for a bad index looks like the end
  // of the list, so a loop that stops at the first entry below 1 also stops here.
  if (Index < 0 || Index > 5)
    return -1;
  return Commands[static_cast<size_t>(Index)];
}

void TVekPlayerLearningItem::GetField(int32_t FieldId, TCatalogVarData &V, bool) {
  switch (FieldId) {
  case 1:
    V.BindInteger("Level", &Level, 1);
    break;
  case 2:
    V.BindInteger("SkillId", &SkillId, 1);
    break;
  }
}

void TVekPlayerLearningItem::Clear() {
  Level = 1;
  SkillId = 1;
}

// Ties each stored field id to its member. The last argument of the integer and boolean bindings
// is the default the writer compares with, and it must equal the value Clear sets: a hero with
// FinalLevel 99 may have that field left out and gets 99 back from Clear on loading. Ids without a
// case bind nothing.
void TVekPlayerItem::GetField(int32_t FieldId, TCatalogVarData &V, bool) {
  switch (FieldId) {
  case 1:
    V.BindString("Name", &Name, true);
    break;
  case 2:
    V.BindString("Title", &Title, true);
    break;
  case 3:
    V.BindString("SheetName", &SheetName, true);
    break;
  case 4:
    V.BindInteger("SheetIndex", &SheetIndex, 0);
    break;
  case 5:
    V.BindBoolean("Transparent", &Transparent, false);
    break;
  case 7:
    V.BindInteger("InitialLevel", &InitialLevel, 1);
    break;
  case 8:
    V.BindInteger("FinalLevel", &FinalLevel, 99);
    break;
  case 9:
    V.BindBoolean("CriticalHits", &CriticalHits, true);
    break;
  case 10:
    V.BindInteger("CriticalRate", &CriticalRate, 30);
    break;
  case 15:
    V.BindString("FaceName", &FaceName, true);
    break;
  case 16:
    V.BindInteger("FaceIndex", &FaceIndex, 0);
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
    // The curves are bound as one block with no default, so their initial values come from Clear
    // alone.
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
  case 51:
    V.BindBlock("InitialEquipment", &InitialEquipment);
    break;
  case 56:
    V.BindInteger("UnarmedAnimation", &UnarmedAnimation, 1);
    break;
  case 57:
    V.BindInteger("ClassId", &ClassId, 0);
    break;
  case 58:
    V.BindInteger("Reserved58", &Reserved58, 0);
    break;
  case 59:
    V.BindInteger("BattleX", &BattleX, 220);
    break;
  case 60:
    V.BindInteger("BattleY", &BattleY, 120);
    break;
  case 62:
    V.BindInteger("BattlerAnimationSet", &BattlerAnimationSet, 1);
    break;
  case 63:
    V.BindList("Learning", &Learning);
    break;
  case 64:
    V.BindInteger("Reserved64", &Reserved64, 0);
    break;
  case 66:
    V.BindBoolean("Reserved66", &Reserved66, false);
    break;
  case 67:
    V.BindString("Reserved67", &Reserved67, true);
    break;
  case 71:
    // The count has its own field next to the block it describes, and the same pairing is used for
    // the attribute ranks below. Both must agree when the record is written.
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

// The constructor relies on this to give the plain members their first values, including those
// inherited from TVekHeroTraitsItem, which sets none itself. A new field needs a line here as well
// as a case in GetField.
void TVekPlayerItem::Clear() {
  Name.clear();
  Title.clear();
  SheetName.clear();
  SheetIndex = 0;
  Transparent = false;
  InitialLevel = 1;
  FinalLevel = 99;
  CriticalHits = true;
  CriticalRate = 30;
  FaceName.clear();
  FaceIndex = 0;
  TwoWeapons = false;
  EquipmentLocked = false;
  AiControlled = false;
  StrongDefence = false;
  ClearParamCurves(Curves);
  ExpBase = 300;
  ExpExtra = 300;
  ExpCorrection = 0;
  InitialEquipment.fill(0);
  UnarmedAnimation = 1;
  ClassId = 0;
  Reserved58 = 0;
  BattleX = 220;
  BattleY = 120;
  BattlerAnimationSet = 1;
  Learning.Clear();
  Reserved64 = 0;
  Reserved66 = false;
  Reserved67.clear();
  StateRanks.Reset();
  AttributeRanks.Reset();
  ClearBattleCommands(BattleCommands);
}

void TVekHeroTraitsItem::SaveToStream(TStream &Stream) {
  // The cuts come before the base call because writing binds the counts and written sizes of both
  // arrays. DefaultRank must be the value the rank getters use, so that a rank dropped from the
  // array still reads as 2.
  StateRanks.Cut(DefaultRank, DbStatesTable());
  AttributeRanks.Cut(DefaultRank, DbAttributesTable());
  TCatalogItem::SaveToStream(Stream);
}

int32_t TVekPlayerItem::GetEquipment(int32_t Slot) const {
  if (Slot < 0 || Slot > 4)
    return 0;
  return InitialEquipment[static_cast<size_t>(Slot)];
}

void TVekPlayerItem::SetEquipment(int32_t Slot, int32_t ItemId) {
  if (Slot < 0 || Slot > 4)
    return;
  // Item ids are held in 16 bits, so only 0 to 65535 survive the cast.
  InitialEquipment[static_cast<size_t>(Slot)] = static_cast<uint16_t>(ItemId);
}

TVekPlayer::TVekPlayer() : TCatalogOf(SMissingHero) {}

} // namespace fbw
