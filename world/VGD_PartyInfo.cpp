/*
 * Keeps the party's state in the same packed byte blocks that the save record binds, reading and
 * writing ids through small little-endian helpers. Each count must agree with its blocks, so the
 * methods that add or remove members and items resize both together, and Normalise restores the
 * agreement after a load. Heroes, items and skills are looked up by id in shared tables when
 * needed. The face sheets are not saved: they are rebuilt from the hero records after a load and
 * when a slot gets a new hero. UpdateTimers advances the timers by one frame per call and has the
 * map refresh its pages as the seconds pass.
 */
#include "world/VGD_PartyInfo.h"

#include <algorithm>

#include "battlers/VGD_Player.h"
#include "data/DataBaseObj.h"
#include "data/VD_Item.h"
#include "data/VD_Player.h"
#include "data/VD_Skill.h"
#include "data/VD_System.h"
#include "media/Exceptions.h"
#include "media/NimbraSheet.h"
#include "world/FaceCell.h"
#include "world/SaveData.h"
#include "world/VGD_Map.h"
#include "world/VGD_Party.h"
#include "world/VGD_System.h"
#include "world/VGD_Teleport.h"

namespace fbw {

namespace {

// An index outside the block reads as 0, the same value the accessors give for an empty slot. The
// low byte comes first: bytes 0x2C 0x01 give 44 + 256 = 300.
int32_t Get16(const std::vector<uint8_t> &Block, int32_t Index) {
  size_t At = static_cast<size_t>(Index) * 2;
  if (Index < 0 || At + 2 > Block.size())
    return 0;
  return Block[At] | (Block[At + 1] << 8);
}

// Unlike Get16 this does no range check, so the caller must have grown the block first. Only the
// low 16 bits of the value are kept.
void Set16(std::vector<uint8_t> &Block, int32_t Index, int32_t Value) {
  size_t At = static_cast<size_t>(Index) * 2;
  Block[At] = static_cast<uint8_t>(Value & 0xFF);
  Block[At + 1] = static_cast<uint8_t>((Value >> 8) & 0xFF);
}

int32_t Get8(const std::vector<uint8_t> &Block, int32_t Index) {
  if (Index < 0 || static_cast<size_t>(Index) >= Block.size())
    return 0;
  return Block[static_cast<size_t>(Index)];
}

} // namespace

TVekgPartyInfo::TVekgPartyInfo() {
  // The sheets must exist before Clear runs, because Clear adds the starting members and
  // RefreshFace dereferences the sheet of each slot it fills.
  for (auto &Sheet : FaceSheets)
    Sheet = NewFaceSheet();
  Clear();
}

TVekgPartyInfo::~TVekgPartyInfo() = default;

void TVekgPartyInfo::GetField(int32_t FieldId, TCatalogVarData &VarData, bool ForLoad) {
  (void)ForLoad;
  switch (FieldId) {
  case 1:
    VarData.BindInteger("MemberCount", &MemberCount, INT32_MAX);
    break;
  case 2:
    // The block length is worked out from MemberCount when this case runs, so a load has to read
    // field 1 before field 2. The three item blocks depend on field 11 in the same way.
    VarData.BindGrowableBlock("Members", &Members, BlockBytes(MemberCount, 2), 2);
    break;
  case 11:
    VarData.BindInteger("ItemCount", &ItemCount, INT32_MAX);
    break;
  case 12:
    VarData.BindGrowableBlock("ItemIds", &ItemIds, BlockBytes(ItemCount, 2), 2);
    break;
  case 13:
    VarData.BindGrowableBlock("ItemCounts", &ItemCounts, BlockBytes(ItemCount, 1));
    break;
  case 14:
    VarData.BindGrowableBlock("ItemUses", &ItemUses, BlockBytes(ItemCount, 1));
    break;
  case 21:
    VarData.BindInteger("Gold", &Gold, 0);
    break;
  case 23:
    VarData.BindInteger("Timer1Frames", &Timer1Frames, 0);
    break;
  case 24:
    VarData.BindBoolean("Timer1Running", &Timer1Running, false);
    break;
  case 25:
    VarData.BindBoolean("Timer1Visible", &Timer1Visible, false);
    break;
  case 26:
    VarData.BindBoolean("Timer1InBattle", &Timer1InBattle, false);
    break;
  case 27:
    VarData.BindInteger("Timer2Frames", &Timer2Frames, 0);
    break;
  case 28:
    VarData.BindBoolean("Timer2Running", &Timer2Running, false);
    break;
  case 29:
    VarData.BindBoolean("Timer2Visible", &Timer2Visible, false);
    break;
  case 30:
    VarData.BindBoolean("Timer2InBattle", &Timer2InBattle, false);
    break;
  case 32:
    VarData.BindInteger("BattleCount", &BattleCount, 0);
    break;
  case 33:
    VarData.BindInteger("DefeatCount", &DefeatCount, 0);
    break;
  case 34:
    VarData.BindInteger("EscapeCount", &EscapeCount, 0);
    break;
  case 35:
    VarData.BindInteger("VictoryCount", &VictoryCount, 0);
    break;
  case 41:
    VarData.BindInteger("TurnCount", &TurnCount, 0);
    break;
  case 42:
    VarData.BindInteger("StepCount", &StepCount, 0);
    break;
  default:
    break;
  }
}

void TVekgPartyInfo::Clear() {
  MemberCount = 0;
  Members.clear();
  // Without a loaded database there is no starting party to copy, and the party stays empty.
  if (DbSystem && DbHeroes) {
    int32_t HeroRecords = DbHeroes->Count();
    for (int32_t I = 0; I < DbSystem->PartyCount; ++I) {
      int32_t HeroId = DbSystem->GetPartyMember(I);
      // Ids past the end of the hero table are skipped. AddMember itself drops duplicates and
      // whatever exceeds MaxMembers.
      if (HeroId <= HeroRecords)
        AddMember(HeroId);
    }
  }
  ItemCount = 0;
  ItemIds.clear();
  ItemCounts.clear();
  ItemUses.clear();
  Gold = 0;
  Timer1Frames = Timer2Frames = 0;
  Timer1Running = Timer1Visible = Timer1InBattle = false;
  Timer2Running = Timer2Visible = Timer2InBattle = false;
  BattleCount = DefeatCount = EscapeCount = VictoryCount = TurnCount = StepCount = 0;
}

// A damaged save may carry counts that its blocks do not cover; the counts are
// cut to what the blocks hold, so no accessor reads past them and no later
// write of the record copies bytes that are not there.
void TVekgPartyInfo::Normalise() {
  int32_t Members16 = static_cast<int32_t>(Members.size() / 2);
  MemberCount = std::clamp(MemberCount, 0, std::min(MaxMembers, Members16));
  Members.resize(static_cast<size_t>(MemberCount) * 2);
  // The shortest of the three parallel blocks decides. With ids for 5 entries, counts for 5 and
  // uses for 3, only the first 3 entries survive.
  int32_t Entries =
      std::min({static_cast<int32_t>(ItemIds.size() / 2), static_cast<int32_t>(ItemCounts.size()),
                static_cast<int32_t>(ItemUses.size())});
  ItemCount = std::clamp(ItemCount, 0, Entries);
  // Blocks longer than the count are trimmed too, so that a later grow appends zeroed entries
  // instead of exposing leftover bytes.
  ItemIds.resize(static_cast<size_t>(ItemCount) * 2);
  ItemCounts.resize(static_cast<size_t>(ItemCount));
  ItemUses.resize(static_cast<size_t>(ItemCount));
}

void TVekgPartyInfo::LoadFromStream(TStream &Stream) {
  try {
    TCatalogBaseItem::LoadFromStream(Stream);
  } catch (...) {
    // A load that fails midway may have replaced a count but not its block, so the record is made
    // consistent before the error goes on to the caller. Faces and the map sprite are not
    // refreshed on this path.
    Normalise();
    throw;
  }
  Normalise();
  // RefreshFace ignores slots at or past MemberCount, so running over all the slots is harmless
  // for a smaller party.
  for (int32_t Slot = 0; Slot < MaxMembers; ++Slot)
    RefreshFace(Slot);
  if (VekgParty)
    VekgParty->RefreshSprite();
}

// ---- members ----

int32_t TVekgPartyInfo::GetMemberId(int32_t Slot) const {
  if (Slot < 0 || Slot >= MemberCount)
    return 0;
  return Get16(Members, Slot);
}

TVekgPlayerItem *TVekgPartyInfo::GetMember(int32_t Slot) const {
  if (Slot < 0 || Slot >= MemberCount || !VekgPlayer)
    return nullptr;
  return VekgPlayer->GetById(GetMemberId(Slot));
}

bool TVekgPartyInfo::HasMember(int32_t HeroId) const {
  for (int32_t Slot = 0; Slot < MemberCount; ++Slot)
    if (GetMemberId(Slot) == HeroId)
      return true;
  return false;
}

// Changes the count and the block together; new slots hold id 0 until the caller writes them.
void TVekgPartyInfo::SetMemberCount(int32_t N) {
  MemberCount = N;
  Members.resize(static_cast<size_t>(N) * 2, 0);
}

// Does nothing when the party is full or the hero is already in it. The block is grown first
// because Set16 needs the slot to exist, and the id is stored before RefreshFace looks the hero up
// by it.
void TVekgPartyInfo::AddMember(int32_t HeroId) {
  if (MemberCount >= MaxMembers || HasMember(HeroId))
    return;
  SetMemberCount(MemberCount + 1);
  Set16(Members, MemberCount - 1, HeroId);
  RefreshFace(MemberCount - 1);
}

void TVekgPartyInfo::RemoveMember(int32_t HeroId) {
  for (int32_t Slot = 0; Slot < MemberCount; ++Slot) {
    if (GetMemberId(Slot) != HeroId)
      continue;
    // Later members move up one slot to keep the order without a gap, and each moved hero's face
    // is reloaded into its new slot. Removing 3 from 3, 5, 7 leaves 5, 7.
    for (int32_t Later = Slot + 1; Later < MemberCount; ++Later) {
      Set16(Members, Later - 1, Get16(Members, Later));
      RefreshFace(Later - 1);
    }
    SetMemberCount(MemberCount - 1);
    return;
  }
}

void TVekgPartyInfo::RefreshFace(int32_t Slot) {
  if (Slot < 0 || Slot >= MemberCount)
    return;
  TVekgPlayerItem *Hero = GetMember(Slot);
  if (!Hero)
    return;
  LoadFaceCell(*FaceSheets[static_cast<size_t>(Slot)], Hero->GetFaceName(), Hero->GetFaceIndex(), false);
}

// The limit is MaxMembers, not MemberCount, so an unoccupied slot still returns its sheet. The
// sheet remains owned by this object.
TNimbraSheet *TVekgPartyInfo::GetFaceSheet(int32_t Slot) const {
  if (Slot < 0 || Slot >= MaxMembers)
    return nullptr;
  return FaceSheets[static_cast<size_t>(Slot)].get();
}

void TVekgPartyInfo::DrawFace(int32_t Slot, int32_t X, int32_t Y) const {
  if (TNimbraSheet *Sheet = GetFaceSheet(Slot))
    DrawFaceSheet(*Sheet, X, Y);
}

// ---- inventory ----

int32_t TVekgPartyInfo::GetItemId(int32_t Index) const {
  if (Index < 0 || Index >= ItemCount)
    return 0;
  return Get16(ItemIds, Index);
}

int32_t TVekgPartyInfo::GetItemCountAt(int32_t Index) const {
  if (Index < 0 || Index >= ItemCount)
    return 0;
  return Get8(ItemCounts, Index);
}

int32_t TVekgPartyInfo::GetItemUsesAt(int32_t Index) const {
  if (Index < 0 || Index >= ItemCount)
    return 0;
  return Get8(ItemUses, Index);
}

int32_t TVekgPartyInfo::GetItemCount(int32_t ItemId) const {
  for (int32_t I = 0; I < ItemCount; ++I)
    if (GetItemId(I) == ItemId)
      return GetItemCountAt(I);
  return 0;
}

// Counts equipment slots, not heroes: a hero wearing the same item in two of the five slots adds
// 2. These pieces are separate from the inventory counts.
int32_t TVekgPartyInfo::GetEquippedCount(int32_t ItemId) const {
  int32_t N = 0;
  for (int32_t Slot = 0; Slot < MemberCount; ++Slot) {
    TVekgPlayerItem *Hero = GetMember(Slot);
    for (int32_t E = 0; E < 5; ++E)
      if (Hero->GetEquipment(E) == ItemId)
        ++N;
  }
  return N;
}

bool TVekgPartyInfo::HasItem(int32_t ItemId) const {
  return GetItemCount(ItemId) > 0 || GetEquippedCount(ItemId) > 0;
}

// Keeps the three parallel blocks the same length; ids take two bytes per entry, counts and uses
// one.
void TVekgPartyInfo::SetItemCount(int32_t N) {
  ItemCount = N;
  ItemIds.resize(static_cast<size_t>(N) * 2, 0);
  ItemCounts.resize(static_cast<size_t>(N), 0);
  ItemUses.resize(static_cast<size_t>(N), 0);
}

void TVekgPartyInfo::AddItem(int32_t ItemId, int32_t N) {
  if (ItemId == 0 || N <= 0)
    return;
  int32_t At = 0;
  // Finds the first entry whose id is not below ItemId. This is either the item's own entry or the
  // place where a new one keeps the list ascending.
  while (At < ItemCount && GetItemId(At) < ItemId)
    ++At;
  if (At < ItemCount && GetItemId(At) == ItemId) {
    // The sum is taken in 64 bits so that a huge N cannot overflow before the cap of 99 applies.
    // The uses already spent on the stack are left alone.
    ItemCounts[static_cast<size_t>(At)] =
        static_cast<uint8_t>(std::min<int64_t>(MaxItemCount, int64_t{GetItemCountAt(At)} + N));
    return;
  }
  SetItemCount(ItemCount + 1);
  // Entries are shifted from the end backwards so none is overwritten before it is copied. Adding
  // 7 to ids 2, 5, 9 gives At = 2: the 9 moves to index 3 and the 7 takes index 2.
  for (int32_t I = ItemCount - 1; I > At; --I) {
    Set16(ItemIds, I, Get16(ItemIds, I - 1));
    ItemCounts[static_cast<size_t>(I)] = ItemCounts[static_cast<size_t>(I - 1)];
    ItemUses[static_cast<size_t>(I)] = ItemUses[static_cast<size_t>(I - 1)];
  }
  Set16(ItemIds, At, ItemId);
  ItemCounts[static_cast<size_t>(At)] = static_cast<uint8_t>(std::min(MaxItemCount, N));
  ItemUses[static_cast<size_t>(At)] = 0;
}

// The index must be below ItemCount, as nothing here checks it. All three blocks lose the same
// entry, which keeps them parallel.
void TVekgPartyInfo::RemoveItemAt(int32_t Index) {
  ItemIds.erase(ItemIds.begin() + Index * 2, ItemIds.begin() + Index * 2 + 2);
  ItemCounts.erase(ItemCounts.begin() + Index);
  ItemUses.erase(ItemUses.begin() + Index);
  --ItemCount;
}

void TVekgPartyInfo::RemoveItem(int32_t ItemId, int32_t N) {
  if (N <= 0)
    return;
  for (int32_t I = 0; I < ItemCount; ++I) {
    if (GetItemId(I) != ItemId)
      continue;
    int32_t Left = std::max(0, GetItemCountAt(I) - N);
    ItemCounts[static_cast<size_t>(I)] = static_cast<uint8_t>(Left);
    // The use counter belongs to the piece being used up, so it restarts at 0 for the next piece
    // of the stack.
    ItemUses[static_cast<size_t>(I)] = 0;
    // An entry with no pieces left is deleted, so the inventory holds no zero counts from here.
    // Returning right after matters, since the erase shifts the later indexes.
    if (Left == 0)
      RemoveItemAt(I);
    return;
  }
}

void TVekgPartyInfo::UseItemOnce(int32_t ItemId) {
  TVekItemItem *Item = DbItems->GetById(ItemId);
  // Items with Uses 0 are not consumed by use, and neither are those that invoke a skill through
  // UsesSkill.
  if (Item->Uses == 0 || Item->UsesSkill)
    return;
  for (int32_t I = 0; I < ItemCount; ++I) {
    if (GetItemId(I) != ItemId)
      continue;
    int32_t Uses = GetItemUsesAt(I) + 1;
    ItemUses[static_cast<size_t>(I)] = static_cast<uint8_t>(std::min(Uses, 255));
    // With Uses = 3 the counter goes 1, 2, 3, and the third use takes one piece off the stack;
    // RemoveItem then resets the counter for the next piece.
    if (Uses >= Item->Uses)
      RemoveItem(ItemId, 1);
    return;
  }
}

namespace {

// Types 1 to 3 are left out because CanUseItem gives them rules of their own.
bool IsNormalSkillType(int32_t SkillType) {
  return SkillType == 0 || SkillType >= 4;
}

bool SkillFlagsAnyCondition(const TVekSkillItem &Skill) {
  for (int32_t Id = 1; Id <= Skill.States.Count; ++Id)
    if (Skill.GetState(Id))
      return true;
  return false;
}

} // namespace

// Scene 1 applies the map rules and scene 2 the battle rules; in any other scene, or without
// VekgSystem, nothing is usable. Possession is not checked here, so the caller must ask HasItem or
// GetItemCount for that.
bool TVekgPartyInfo::CanUseItem(int32_t ItemId) const {
  if (ItemId == 0)
    return false;
  TVekItemItem *Item = DbItems->GetById(ItemId);
  int32_t Scene = VekgSystem ? VekgSystem->SceneNumber : 0;
  if (Scene == 1) {
    if (Item->UsesSkill) {
      int32_t Scope = DbSkills->GetById(Item->SkillId)->Scope;
      if (Scope >= 2 && Scope <= 4)
        return true;
    }
    int32_t Type = Item->ItemType;
    if (Type == 6 || Type == 7 || Type == 8)
      return true;
    if (Type == 10 && Item->UsableOnMap)
      return true;
    // From here on only type 9 remains, and the skill named by SkillId decides.
    if (Type != 9)
      return false;
    TVekSkillItem *Skill = DbSkills->GetById(Item->SkillId);
    bool Flying = VekgParty && VekgParty->IsFlying();
    switch (Skill->SkillType) {
    case 1:
      return VekgSystem->TeleportAllowed && VekgTeleport->Count() > 1 && !Flying;
    case 2:
      return VekgSystem->EscapeAllowed && VekgTeleport->GetEscapePoint()->MapId > 0 && !Flying;
    case 3:
      return Skill->UsableOnMap;
    default:
      break;
    }
    if (Skill->Scope == 0 || Skill->Scope == 1)
      return false;
    bool ByClass = DbSystem->UsabilityByClass != 0;
    bool SomeoneCan = false;
    // One member who may use the item and is able to act is enough. Depending on the database
    // setting, permission is looked up by class, with the class id shifted by one, or by hero id.
    for (int32_t Slot = 0; Slot < MemberCount && !SomeoneCan; ++Slot) {
      TVekgPlayerItem *Hero = GetMember(Slot);
      bool Allowed =
          ByClass ? Item->GetClassUsable(Hero->ClassId() + 1) != 0 : Item->GetHeroUsable(Hero->Id) != 0;
      SomeoneCan = Allowed && Hero->CanAct();
    }
    if (!SomeoneCan)
      return false;
    // The skill must also have something to do: flag at least one state, or affect HP or SP.
    return SkillFlagsAnyCondition(*Skill) || Skill->AffectsHp || Skill->AffectsSp;
  }
  if (Scene == 2) {
    if (Item->UsesSkill)
      return true;
    switch (Item->ItemType) {
    case 6:
      return !Item->NotInBattle;
    case 10:
      return Item->UsableInBattle;
    case 9: {
      TVekSkillItem *Skill = DbSkills->GetById(Item->SkillId);
      // Skill types 1 and 2 fail both tests, so their items cannot be used in battle this way.
      return IsNormalSkillType(Skill->SkillType) || (Skill->SkillType == 3 && Skill->UsableInBattle);
    }
    default:
      return false;
    }
  }
  return false;
}

// ---- gold ----

// Gold stays within 0 and 999999 for amounts of either sign: a negative gain
// never takes it below 0 and a negative loss never above the maximum.
void TVekgPartyInfo::GainGold(int32_t N) {
  // The 64-bit sum keeps a very large N from wrapping round before the clamp.
  Gold = static_cast<int32_t>(std::clamp<int64_t>(int64_t{Gold} + N, 0, MaxGold));
}

void TVekgPartyInfo::LoseGold(int32_t N) {
  Gold = static_cast<int32_t>(std::clamp<int64_t>(int64_t{Gold} - N, 0, MaxGold));
}

// ---- timers ----

TVekgPartyInfo::TTimer TVekgPartyInfo::Timer(int32_t Which) {
  // Returns pointers to the saved fields themselves, so writing through the result changes this
  // object.
  if (Which == 0)
    return {&Timer1Frames, &Timer1Running, &Timer1Visible, &Timer1InBattle};
  return {&Timer2Frames, &Timer2Running, &Timer2Visible, &Timer2InBattle};
}

void TVekgPartyInfo::SetTimer(int32_t Which, int32_t Seconds) {
  // The extra 59 frames make the shown seconds start at the full value and last a whole second
  // each. Ten seconds give 659 frames, and UpdateTimers stops at 59, exactly 600 frames later. The
  // cap of 359999 equals 5999 seconds. Setting does not start the timer.
  int64_t Frames = int64_t{Seconds} * 60 + 59;
  *Timer(Which).Frames =
      static_cast<int32_t>(std::min<int64_t>(MaxTimerFrames, std::max<int64_t>(0, Frames)));
}

void TVekgPartyInfo::StartTimer(int32_t Which, bool Visible, bool InBattle) {
  TTimer T = Timer(Which);
  *T.Running = true;
  *T.Visible = Visible;
  *T.InBattle = InBattle;
}

void TVekgPartyInfo::StopTimer(int32_t Which) {
  TTimer T = Timer(Which);
  *T.Running = *T.Visible = *T.InBattle = false;
}

int32_t TVekgPartyInfo::GetTimerFrames(int32_t Which) const {
  return Which == 0 ? Timer1Frames : Timer2Frames;
}
bool TVekgPartyInfo::IsTimerRunning(int32_t Which) const {
  return Which == 0 ? Timer1Running : Timer2Running;
}
bool TVekgPartyInfo::IsTimerVisible(int32_t Which) const {
  return Which == 0 ? Timer1Visible : Timer2Visible;
}
bool TVekgPartyInfo::IsTimerInBattle(int32_t Which) const {
  return Which == 0 ? Timer1InBattle : Timer2InBattle;
}

void TVekgPartyInfo::UpdateTimers(bool InBattle) {
  for (int32_t Which = 0; Which < 2; ++Which) {
    TTimer T = Timer(Which);
    if (!*T.Running || *T.Frames <= 0)
      continue;
    // Outside battle both timers may run; in battle a timer without its InBattle flag is paused
    // and keeps its frames.
    if (InBattle && !*T.InBattle)
      continue;
    --*T.Frames;
    // The remainder becomes 59 just as the whole seconds drop, for example from 600 to 599 frames,
    // so pages are refreshed once per second and not every frame.
    if (*T.Frames % 60 == 59 && VekgMap)
      VekgMap->RefreshPages();
    // Zero whole seconds ends the timer with up to 59 frames left over. This comes after the page
    // refresh, so the refresh at 59 frames still sees the timer running.
    if (*T.Frames / 60 == 0)
      StopTimer(Which);
  }
}

bool TVekgPartyInfo::IsTurnPattern(int32_t Every, int32_t First) const {
  if (Every == 0)
    return TurnCount == First;
  // Matches First, then every further Every turns. Every 3 with First 2 matches turns 2, 5 and 8;
  // with First 5, turn 2 has the same remainder but is rejected as too early.
  return TurnCount >= First && TurnCount % Every == First % Every;
}

// ---- averages ----

int32_t TVekgPartyInfo::AverageAgility() const {
  if (MemberCount == 0)
    return 1;
  int64_t Sum = 0;
  for (int32_t Slot = 0; Slot < MemberCount; ++Slot)
    Sum += GetMember(Slot)->Agility();
  // The division drops the fraction, so 7 and 8 average to 7. A result of 0 is raised to 1, the
  // same value an empty party gives.
  int32_t Average = static_cast<int32_t>(Sum / MemberCount);
  return Average == 0 ? 1 : Average;
}

int32_t TVekgPartyInfo::AverageLevel() const {
  if (MemberCount == 0)
    return 1;
  int64_t Sum = 0;
  for (int32_t Slot = 0; Slot < MemberCount; ++Slot)
    Sum += GetMember(Slot)->GetLevel();
  int32_t Average = static_cast<int32_t>(Sum / MemberCount);
  return Average == 0 ? 1 : Average;
}

int32_t TVekgPartyInfo::HpSpLossPercent() const {
  double H = 0, MH = 0, S = 0, MS = 0;
  for (int32_t Slot = 0; Slot < MemberCount; ++Slot) {
    TVekgPlayerItem *Hero = GetMember(Slot);
    H += Hero->Hp;
    MH += Hero->MaxHp();
    S += Hero->Sp;
    MS += Hero->MaxSp();
  }
  // A zero maximum is replaced by 1 to avoid dividing by zero.
  if (MH == 0)
    MH = 1;
  if (MS == 0)
    MS = 1;
  // HP weighs twice as much as SP. With half the HP and all the SP left, (0.5 * 2 + 1) * 100 / 3
  // is 66.67, cut to 66, and the loss returned is 34.
  double A = (H / MH * 2 + S / MS) * 100 / 3;
  // Written as a negated range test so that a NaN also fails it.
  if (!(A >= 0 && A < 101))
    AssertFailure("VGD_PartyInfo", 810);
  int32_t Whole = static_cast<int32_t>(A);
  if (Whole > 100)
    AssertFailure("VGD_PartyInfo", 810);
  return 100 - Whole;
}

} // namespace fbw
