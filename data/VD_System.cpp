/*
 * Ties the numbered fields of the system record, of its music and sound references and of the
 * battle-test members to their variables, and packs lists of ids into byte blocks. GetField names
 * the variable and default for a field id, while Clear sets the starting values, and the two have
 * to agree. The starting party and the menu commands are each kept as a count plus a block of
 * 16-bit values: the setters fill both through Pack16, and the getters check both before they read
 * through Block16. A whole system record is copied by writing its fields to memory and loading
 * them back.
 */
#include "data/VD_System.h"

namespace fbw {

// Index counts values, not bytes. In a block of 4 bytes, index 1 needs 1 * 2 + 2 = 4 bytes and is
// read, while index 2 needs 6 and gives Fallback. The test for a negative index is needed on its
// own: as a size_t, -1 * 2 + 2 wraps round to 0 and would pass the size test.
int32_t Block16(const std::vector<uint8_t>& Block, int32_t Index, int32_t Fallback) {
  if (Index < 0 || static_cast<size_t>(Index) * 2 + 2 > Block.size()) return Fallback;
  size_t P = static_cast<size_t>(Index) * 2;
  // The low byte comes first: 0x2C, 0x01 gives 44 + 256 = 300. The result lies between 0 and
  // 65535.
  return Block[P] | (Block[P + 1] << 8);
}

namespace {

// The reverse of Block16, two bytes for a value with the low byte first: 300 becomes 0x2C, 0x01.
// An empty list gives an empty block.
std::vector<uint8_t> Pack16(const std::vector<uint16_t>& Values) {
  std::vector<uint8_t> Out;
  for (uint16_t V : Values) {
    Out.push_back(static_cast<uint8_t>(V & 0xFF));
    Out.push_back(static_cast<uint8_t>(V >> 8));
  }
  return Out;
}

} // namespace

// ---- TVekMusic ----

void TVekMusic::GetField(int32_t FieldId, TCatalogVarData& V, bool) {
  // The defaults given here repeat the values in Clear, so a change to one needs the same change
  // in the other. An id without a case binds nothing.
  switch (FieldId) {
    case 1: V.BindString("FileName", &FileName, false); break;
    case 2: V.BindInteger("FadeIn", &FadeIn, 0); break;
    case 3: V.BindInteger("Volume", &Volume, 100); break;
    case 4: V.BindInteger("Tempo", &Tempo, 100); break;
    case 5: V.BindInteger("Balance", &Balance, 50); break;
  }
}

void TVekMusic::Clear() {
  FileName = "(OFF)";
  FadeIn = 0;
  Volume = 100;
  Tempo = 100;
  Balance = 50;
}

void TVekMusic::Assign(TCatalogBaseItem& Source) {
  auto* S = dynamic_cast<TVekMusic*>(&Source);
  if (!S || S == this) return;
  FileName = S->FileName;
  FadeIn = S->FadeIn;
  Volume = S->Volume;
  Tempo = S->Tempo;
  Balance = S->Balance;
}

bool TVekMusic::Equals(const TVekMusic& O) const {
  return FileName == O.FileName && FadeIn == O.FadeIn && Volume == O.Volume && Tempo == O.Tempo &&
         Balance == O.Balance;
}

// ---- TVekSound ----

void TVekSound::GetField(int32_t FieldId, TCatalogVarData& V, bool) {
  // The ids are those of the music record; 2, the fade-in there, has no case because a sound has
  // no such field.
  switch (FieldId) {
    case 1: V.BindString("FileName", &FileName, false); break;
    case 3: V.BindInteger("Volume", &Volume, 100); break;
    case 4: V.BindInteger("Tempo", &Tempo, 100); break;
    case 5: V.BindInteger("Balance", &Balance, 50); break;
  }
}

void TVekSound::Clear() {
  FileName = "(OFF)";
  Volume = 100;
  Tempo = 100;
  Balance = 50;
}

void TVekSound::Assign(TCatalogBaseItem& Source) {
  // The cast gives null for a source that is no sound, a music included, and the call then changes
  // nothing.
  auto* S = dynamic_cast<TVekSound*>(&Source);
  if (!S || S == this) return;
  FileName = S->FileName;
  Volume = S->Volume;
  Tempo = S->Tempo;
  Balance = S->Balance;
}

bool TVekSound::Equals(const TVekSound& O) const {
  return FileName == O.FileName && Volume == O.Volume && Tempo == O.Tempo && Balance == O.Balance;
}

// ---- TVekTestPlayerItem ----

void TVekTestPlayerItem::GetField(int32_t FieldId, TCatalogVarData& V, bool) {
  static constexpr const char* SlotNames[5] = {"Equipment0", "Equipment1", "Equipment2", "Equipment3",
                                               "Equipment4"};
  if (FieldId == 1) V.BindInteger("HeroId", &HeroId, 1);
  if (FieldId == 2) V.BindInteger("Level", &Level, 1);
  // Fields 11 to 15 are slots 0 to 4, so field 13 binds Equipment[2]. The range test keeps both
  // arrays from being indexed outside their five entries.
  if (FieldId >= 11 && FieldId <= 15) V.BindInteger(SlotNames[FieldId - 11], &Equipment[FieldId - 11], 0);
}

void TVekTestPlayerItem::Clear() {
  HeroId = 1;
  Level = 1;
  Equipment.fill(0);
}

int32_t TVekTestPlayerItem::GetEquipment(int32_t Slot) const {
  return Slot >= 0 && Slot < 5 ? Equipment[static_cast<size_t>(Slot)] : 0;
}

// ---- TVekSystem ----

void TVekSystem::GetField(int32_t FieldId, TCatalogVarData& V, bool) {
  switch (FieldId) {
    case 10: V.BindInteger("Reserved10", &Reserved10, 2000); break;
    case 11: V.BindString("BoatSheet", &BoatSheet, true); break;
    case 12: V.BindString("ShipSheet", &ShipSheet, true); break;
    case 13: V.BindString("AirshipSheet", &AirshipSheet, true); break;
    case 14: V.BindInteger("BoatIndex", &BoatIndex, 0); break;
    case 15: V.BindInteger("ShipIndex", &ShipIndex, 0); break;
    case 16: V.BindInteger("AirshipIndex", &AirshipIndex, 0); break;
    case 17: V.BindString("TitlePicture", &TitlePicture, true); break;
    case 18: V.BindString("GameOverPicture", &GameOverPicture, true); break;
    case 19: V.BindString("SystemGraphic", &SystemGraphic, true); break;
    case 20: V.BindString("SystemGraphic2", &SystemGraphic2, true); break;
    case 21: V.BindInteger("PartyCount", &PartyCount, 1); break;
    // The size is worked out from PartyCount at the moment of this call, so field 21 has to be
    // dealt with before field 22. Fields 26 and 27 depend on each other in the same way.
    case 22: V.BindGrowableBlock("PartyHeroes", &PartyHeroes, CountBytes(PartyCount, 2), 2); break;
    case 26: V.BindInteger("MenuCommandCount", &MenuCommandCount, 1); break;
    case 27: V.BindGrowableBlock("MenuCommands", &MenuCommands, CountBytes(MenuCommandCount, 2), 2); break;
    case 31: V.BindRecord("TitleMusic", &TitleMusic); break;
    case 32: V.BindRecord("BattleMusic", &BattleMusic); break;
    case 33: V.BindRecord("BattleEndMusic", &BattleEndMusic); break;
    case 34: V.BindRecord("InnMusic", &InnMusic); break;
    case 35: V.BindRecord("BoatMusic", &BoatMusic); break;
    case 36: V.BindRecord("ShipMusic", &ShipMusic); break;
    case 37: V.BindRecord("AirshipMusic", &AirshipMusic); break;
    case 38: V.BindRecord("GameOverMusic", &GameOverMusic); break;
    case 41: V.BindRecord("CursorSound", &CursorSound); break;
    case 42: V.BindRecord("DecisionSound", &DecisionSound); break;
    case 43: V.BindRecord("CancelSound", &CancelSound); break;
    case 44: V.BindRecord("BuzzerSound", &BuzzerSound); break;
    case 45: V.BindRecord("BattleStartSound", &BattleStartSound); break;
    case 46: V.BindRecord("EscapeSound", &EscapeSound); break;
    case 47: V.BindRecord("EnemyAttackSound", &EnemyAttackSound); break;
    case 48: V.BindRecord("EnemyDamageSound", &EnemyDamageSound); break;
    case 49: V.BindRecord("HeroDamageSound", &HeroDamageSound); break;
    case 50: V.BindRecord("EvasionSound", &EvasionSound); break;
    case 51: V.BindRecord("EnemyDeathSound", &EnemyDeathSound); break;
    case 52: V.BindRecord("ItemUseSound", &ItemUseSound); break;
    case 61: V.BindBlock("TeleportEraseTransition", &TeleportEraseTransition); break;
    case 62: V.BindBlock("TeleportShowTransition", &TeleportShowTransition); break;
    case 63: V.BindBlock("BattleStartEraseTransition", &BattleStartEraseTransition); break;
    case 64: V.BindBlock("BattleStartShowTransition", &BattleStartShowTransition); break;
    case 65: V.BindBlock("BattleEndEraseTransition", &BattleEndEraseTransition); break;
    case 66: V.BindBlock("BattleEndShowTransition", &BattleEndShowTransition); break;
    case 71: V.BindInteger("WindowStyle", &WindowStyle, 0); break;
    case 72: V.BindInteger("FontKind", &FontKind, 0); break;
    case 81: V.BindInteger("Reserved81", &Reserved81, 1); break;
    case 82: V.BindBlock("Reserved82", &Reserved82); break;
    case 84: V.BindString("TestBackdrop", &TestBackdrop, true); break;
    case 85: V.BindList("TestParty", &TestParty); break;
    case 91: V.BindInteger("SaveCounter", &SaveCounter, 0); break;
    case 94: V.BindInteger("Reserved94", &Reserved94, 1); break;
    case 95: V.BindInteger("Reserved95", &Reserved95, 0); break;
    case 96: V.BindInteger("Reserved96", &Reserved96, 0); break;
    case 97: V.BindInteger("UsabilityByClass", &UsabilityByClass, 0); break;
    case 98: V.BindInteger("Reserved98", &Reserved98, 0); break;
    case 99: V.BindInteger("ShowFrame", &ShowFrame, 0); break;
    case 100: V.BindString("FramePicture", &FramePicture, true); break;
    case 101: V.BindBoolean("MirrorAnimations", &MirrorAnimations, false); break;
  }
}

// The constructor relies on this for the numbers that have no initial value in the class, so a new
// field needs a line here too. Reserved96 is left out on purpose of its declaration: it starts at
// 0 and keeps its value through a Clear.
void TVekSystem::Clear() {
  Reserved10 = 2000;
  BoatSheet.clear();
  ShipSheet.clear();
  AirshipSheet.clear();
  BoatIndex = ShipIndex = AirshipIndex = 0;
  TitlePicture.clear();
  GameOverPicture.clear();
  SystemGraphic.clear();
  SystemGraphic2.clear();
  PartyCount = 1;
  // One hero with id 1, stored as the bytes 1, 0, to agree with the count of 1 above.
  PartyHeroes = Pack16({1});
  MenuCommandCount = 1;
  // The single entry is never read before the database replaces it.
  MenuCommands = Pack16({0});
  // The list holds addresses because a list of the objects themselves would copy them, and only
  // the copies would be cleared.
  for (TVekMusic* M : {&TitleMusic, &BattleMusic, &BattleEndMusic, &InnMusic, &BoatMusic, &ShipMusic,
                       &AirshipMusic, &GameOverMusic})
    M->Clear();
  for (TVekSound* S : {&CursorSound, &DecisionSound, &CancelSound, &BuzzerSound, &BattleStartSound, &EscapeSound,
                       &EnemyAttackSound, &EnemyDamageSound, &HeroDamageSound, &EvasionSound, &EnemyDeathSound,
                       &ItemUseSound})
    S->Clear();
  TeleportEraseTransition = TeleportShowTransition = 0;
  BattleStartEraseTransition = BattleStartShowTransition = 0;
  BattleEndEraseTransition = BattleEndShowTransition = 0;
  WindowStyle = FontKind = 0;
  Reserved81 = 1;
  Reserved82 = 1;
  TestBackdrop.clear();
  TestParty.Clear();
  SaveCounter = 0;
  Reserved94 = 1;
  Reserved95 = 0;
  UsabilityByClass = Reserved98 = ShowFrame = 0;
  FramePicture.clear();
  MirrorAnimations = false;
}

void TVekSystem::SaveToStream(TStream& Stream) {
  // Counts the writes; wraps instead of overflowing after 2^31 of them.
  SaveCounter = static_cast<int32_t>(static_cast<uint32_t>(SaveCounter) + 1u);
  // Comes after the increment, so the record carries the new count in field 91.
  WriteFields(Stream);
}

void TVekSystem::Assign(TCatalogBaseItem& Source) {
  auto* S = dynamic_cast<TVekSystem*>(&Source);
  if (!S) {
    // A source of another type is left to the base class.
    TCatalogBaseItem::Assign(Source);
    return;
  }
  if (S == this) return;
  TMemoryStream Scratch;
  // WriteFields is called instead of SaveToStream, which would add 1 to the source's SaveCounter.
  S->WriteFields(Scratch);
  // Writing leaves the position at the end of the data; loading has to start at the beginning.
  Scratch.SetPosition(0);
  LoadFromStream(Scratch);
  // Clear does not touch Reserved96, so it is copied by hand, and the target ends up with the
  // source's value whatever it held before.
  Reserved96 = S->Reserved96;
}

int32_t TVekSystem::GetPartyMember(int32_t Index) const {
  // The count and the block are separate limits. With a count of 4 and a block of 4 bytes, indexes
  // 0 and 1 are read and 2 and 3 give 0. A negative index passes the first test and is turned away
  // by Block16.
  return Index < PartyCount ? Block16(PartyHeroes, Index, 0) : 0;
}

int32_t TVekSystem::GetMenuCommand(int32_t Index) const {
  return Index < MenuCommandCount ? Block16(MenuCommands, Index, 0) : 0;
}

// Sets the count and the block together, as GetPartyMember stops at the smaller of the two. An
// empty list leaves a party of 0.
void TVekSystem::SetPartyMembers(const std::vector<uint16_t>& Heroes) {
  PartyCount = static_cast<int32_t>(Heroes.size());
  PartyHeroes = Pack16(Heroes);
}

// Keeps count and block in step, as SetPartyMembers does.
void TVekSystem::SetMenuCommands(const std::vector<uint16_t>& Kinds) {
  MenuCommandCount = static_cast<int32_t>(Kinds.size());
  MenuCommands = Pack16(Kinds);
}

} // namespace fbw
