/*
 * Keeps the lasting record of each hero: names, looks, level, stats, skills, equipment, class and
 * battle commands, with the fields they are saved under. Names and looks equal to the database
 * hero's are stored as an empty or marker value, and the getters resolve them. In play the level
 * follows from experience: GainExp and LoseExp apply the current class's curve and then trim HP
 * and SP to the new maximums. ChangeClass drives them both and depends on the order of its steps.
 * The list holds a record for each database hero and serves the party's step effects.
 */
#include "battlers/VGD_Player.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "battlers/VGD_BattlerLinks.h"
#include "data/DataBaseObj.h"
#include "data/VD_Battle.h"
#include "data/VD_Item.h"
#include "data/VD_Job.h"
#include "data/VD_Player.h"
#include "data/VD_Skill.h"
#include "data/VD_Status.h"
#include "data/VD_Vocabulary.h"
#include "resources/StringTable.h"
#include "shell/GR_Animation.h"
#include "shell/GameParts.h"
#include "world/SaveData.h"
#include "world/VGD_FieldLinks.h"
#include "world/VGD_PartyInfo.h"

namespace fbw {

namespace {

constexpr int32_t MaxExp = 9999999;

// A name of just this one mark stands for the database hero's own name or title.
bool IsNameMark(const std::string &S) { return S.size() == 1 && S[0] == DatabaseNameMark; }

std::string Term(int32_t Id) { return DbVocabulary ? DbVocabulary->Term(Id) : std::string(); }

// The party's members feel their conditions on every step.
class TMemberStepLinks : public TVekgMemberLinks {
public:
  void MemberStepEffects() override {
    if (!VekgPartyInfo)
      return;
    for (int32_t Slot = 0; Slot < VekgPartyInfo->GetMemberCount(); ++Slot)
      if (TVekgPlayerItem *Hero = VekgPartyInfo->GetMember(Slot))
        Hero->ApplyStepConditionEffects();
  }
};

TMemberStepLinks MemberStepLinks;

} // namespace

TVekgPlayerItem::TVekgPlayerItem(int32_t AId) : TVekgUnitItem(AId) { Clear(); }

TVekgPlayerItem::~TVekgPlayerItem() = default;

const TVekPlayerItem &TVekgPlayerItem::DbHero() const { return *DbHeroes->GetById(Id); }

const TVekHeroTraitsItem &TVekgPlayerItem::Traits() const {
  // Class 0 or below means no class, and then the curves, learning list and ranks come from the
  // database hero.
  if (CurrentClass > 0)
    return *DbJobs->GetById(CurrentClass);
  return DbHero();
}

// Ties each field number of the save to the member that holds it. The numbers belong to the save
// format, so a number in use must keep its meaning.
void TVekgPlayerItem::GetField(int32_t FieldId, TCatalogVarData &V, bool) {
  switch (FieldId) {
  case 1:
    V.BindString("Name", &Name, false);
    break;
  case 2:
    V.BindString("Title", &Title, false);
    break;
  case 11:
    V.BindString("CharSetName", &CharSetName, true);
    break;
  case 12:
    V.BindInteger("CharSetIndex", &CharSetIndex, 0);
    break;
  case 13:
    V.BindInteger("CharSetFlags", &CharSetFlags, 0);
    break;
  case 21:
    V.BindString("FaceName", &FaceName, true);
    break;
  case 22:
    V.BindInteger("FaceIndex", &FaceIndex, 0);
    break;
  case 31:
    V.BindInteger("Level", &Level, INT32_MAX);
    break;
  case 32:
    V.BindInteger("Exp", &Exp, INT32_MAX);
    break;
  case 33:
    V.BindInteger("MaxHpMod", &MaxHpMod, INT32_MAX);
    break;
  case 34:
    V.BindInteger("MaxSpMod", &MaxSpMod, INT32_MAX);
    break;
  case 41:
    V.BindInteger("AttackMod", &AttackMod, 0);
    break;
  case 42:
    V.BindInteger("DefenceMod", &DefenceMod, 0);
    break;
  case 43:
    V.BindInteger("MindMod", &MindMod, 0);
    break;
  case 44:
    V.BindInteger("AgilityMod", &AgilityMod, 0);
    break;
  case 51:
    V.BindInteger("SkillCount", &SkillCount, INT32_MAX);
    break;
  case 52:
    // The block's length is worked out from SkillCount at this moment, two bytes a skill, so field
    // 51 has to be read before 52. Fields 81 and 82 depend on each other in the same way.
    V.BindGrowableBlock("Skills", &Skills, CountBytes(SkillCount, 2), 2);
    break;
  case 61:
    V.BindBlock("Equipment", &Equipment);
    break;
  case 71:
    V.BindInteger("Hp", &Hp, INT32_MAX);
    break;
  case 72:
    V.BindInteger("Sp", &Sp, INT32_MAX);
    break;
  case 80:
    V.BindBlock("BattleCommands", &BattleCommands);
    break;
  case 81:
    V.BindInteger("ConditionCount", &ConditionCount, 0);
    break;
  case 82:
    V.BindGrowableBlock("ConditionTurnTable", &ConditionTurnTable, CountBytes(ConditionCount, 2), 2);
    break;
  case 83:
    V.BindBoolean("CustomCommands", &CustomCommands, false);
    break;
  case 90:
    V.BindInteger("CurrentClass", &CurrentClass, -1);
    break;
  case 91:
    V.BindInteger("Row", &Row, 0);
    break;
  case 92:
  case 93:
  case 94:
  case 95: {
    static const char *const Names[4] = {"TwoWeapons", "LockEquipment", "AutoBattle", "SuperGuard"};
    bool *const Flags[4] = {&TwoWeapons, &LockEquipment, &AutoBattle, &SuperGuard};
    // The four flags share one body, and the field number less 92 picks the name and the member:
    // 94 gives index 2, AutoBattle.
    V.BindBoolean(Names[FieldId - 92], Flags[FieldId - 92], false);
    // Written whatever their value: a default no boolean byte equals.
    V.DefaultByte = 2;
    break;
  }
  case 96:
    V.BindInteger("BattlerAnimation", &BattlerAnimation, 0);
    break;
  default:
    break;
  }
}

void TVekgPlayerItem::Clear() {
  TVekgUnitItem::Clear();
  const TVekPlayerItem *Hero = DbHeroes ? DbHeroes->FindById(Id) : nullptr;
  // The marks, and the empty graphic names below, make the getters answer with the database hero's
  // values until something else is set.
  Name.assign(1, DatabaseNameMark);
  Title.assign(1, DatabaseNameMark);
  CharSetName.clear();
  CharSetIndex = CharSetFlags = 0;
  FaceName.clear();
  FaceIndex = 0;
  MaxHpMod = MaxSpMod = AttackMod = DefenceMod = MindMod = AgilityMod = 0;
  SkillCount = 0;
  Skills.clear();
  SkillBackup.clear();
  BattlerAnimation = 0;
  CustomCommands = false;
  BattleCommands.fill(-1);
  Gauge = 0;
  ComboCommand = 0;
  ComboCount = 1;
  BattleItemCount = 0;
  BattleItemIds.clear();
  BattleItemCounts.clear();
  AutoActs = false;
  ClassChanged = false;
  ActiveHand = 0;
  ClearSprite();
  Equipment = {};
  if (!Hero) {
    // A record without its database hero (a save of a larger database).
    Level = 1;
    Exp = 0;
    TwoWeapons = LockEquipment = AutoBattle = SuperGuard = false;
    return;
  }
  Level = Hero->InitialLevel;
  // The hero starts with exactly the experience its level needs, so GainExp and LoseExp agree with
  // the level from the start.
  Exp = ExpForLevel(Level);
  // The curve values as stored, without modifiers or clamping.
  Hp = Hero->GetParam(0, Level);
  Sp = Hero->GetParam(1, Level);
  TwoWeapons = Hero->TwoWeapons;
  LockEquipment = Hero->EquipmentLocked;
  AutoBattle = Hero->AiControlled;
  SuperGuard = Hero->StrongDefence;
  for (int32_t I = 1; I <= Hero->Learning.Count(); ++I) {
    const TVekPlayerLearningItem *L = Hero->Learning.Items(I - 1);
    if (L->Level <= Level)
      LearnSkill(L->SkillId);
  }
  std::array<int32_t, 5> Initial;
  for (int32_t Slot = 0; Slot < 5; ++Slot)
    Initial[static_cast<size_t>(Slot)] = Hero->InitialEquipment[static_cast<size_t>(Slot)];
  // A two-handed item in either of the first two slots empties the second one. The check works on
  // a local copy before anything is worn, so the slots filled below never hold such a pair.
  if (Initial[0] != 0 && Initial[1] != 0 && DbItems) {
    const TVekItemItem *A = DbItems->FindById(Initial[0]);
    const TVekItemItem *B = DbItems->FindById(Initial[1]);
    if ((A && A->IsTwoHanded()) || (B && B->IsTwoHanded()))
      Initial[1] = 0;
  }
  for (int32_t Slot = 0; Slot < 5; ++Slot) {
    const int32_t ItemId = Initial[static_cast<size_t>(Slot)];
    // An item the hero cannot equip leaves its slot empty instead of stopping the setup.
    if (!CanEquip(Slot, ItemId)) {
      Equipment[static_cast<size_t>(Slot)] = 0;
      continue;
    }
    Equipment[static_cast<size_t>(Slot)] = static_cast<uint16_t>(ItemId);
    if (ItemId == 0)
      continue;
    const TVekItemItem &Item = *DbItems->GetById(ItemId);
    if (!Item.IsArmor() || Item.StateMode != 1)
      continue;
    const int32_t N = DbStates ? DbStates->Count() : 0;
    // Armour of this mode puts its conditions on the wearer. Those with Persistence 1 are added in
    // any scene, the others only when the record is cleared during a battle.
    for (int32_t C = 1; C <= N; ++C)
      if (Item.GetState(C) != 0 && (DbStates->GetById(C)->Persistence == 1 || CurrentSceneNumber() == SceneBattle))
        AddCondition(C);
  }
}

// ---- names and graphics ----

std::string TVekgPlayerItem::GetName() const { return IsNameMark(Name) ? DbHero().Name : Name; }

void TVekgPlayerItem::SetName(const std::string &Text) {
  Name = Text;
  // Setting the database name stores the mark again, so the hero goes on following the database.
  if (Text == DbHero().Name)
    Name.assign(1, DatabaseNameMark);
}

std::string TVekgPlayerItem::GetTitle() const { return IsNameMark(Title) ? DbHero().Title : Title; }

void TVekgPlayerItem::SetTitle(const std::string &Text) {
  Title = Text;
  if (Text == DbHero().Title)
    Title.assign(1, DatabaseNameMark);
}

// An empty sheet name decides for all three values: index and flags are then taken from the
// database too, whatever the record holds.
std::string TVekgPlayerItem::GetCharSetName() const {
  return CharSetName.empty() ? DbHero().SheetName : CharSetName;
}

int32_t TVekgPlayerItem::GetCharSetIndex() const {
  return CharSetName.empty() ? DbHero().SheetIndex : CharSetIndex;
}

int32_t TVekgPlayerItem::GetCharSetFlags() const {
  if (!CharSetName.empty())
    return CharSetFlags;
  return DbHero().Transparent ? 3 : 0;
}

void TVekgPlayerItem::SetCharSet(const std::string &AName, int32_t Index, bool Transparent) {
  const TVekPlayerItem &Hero = DbHero();
  // Name, index and transparency must all match before the record goes back to the database look.
  // A difference in one of them stores all three.
  if (AName == Hero.SheetName && Index == Hero.SheetIndex && Transparent == Hero.Transparent) {
    CharSetName.clear();
    CharSetIndex = CharSetFlags = 0;
    return;
  }
  CharSetName = AName;
  CharSetIndex = Index;
  CharSetFlags = Transparent ? 3 : 0;
}

std::string TVekgPlayerItem::GetFaceName() const { return FaceName.empty() ? DbHero().FaceName : FaceName; }

int32_t TVekgPlayerItem::GetFaceIndex() const { return FaceName.empty() ? DbHero().FaceIndex : FaceIndex; }

void TVekgPlayerItem::SetFace(const std::string &AName, int32_t Index) {
  const TVekPlayerItem &Hero = DbHero();
  if (AName == Hero.FaceName && Index == Hero.FaceIndex) {
    FaceName.clear();
    FaceIndex = 0;
    return;
  }
  FaceName = AName;
  FaceIndex = Index;
}

int32_t TVekgPlayerItem::GetBattlerAnimation() const {
  return BattlerAnimation != 0 ? BattlerAnimation : DbHero().BattlerAnimationSet;
}

// ---- growth ----

// The experience a level needs. The sum of inflation x (i - 1) over i = 2
// to L is taken whole, since every step adds a term of the inflation's
// sign: the running value only grows (inflation >= 0) or only shrinks, so
// the first step that passes the cap is the last one, or the first one.
int32_t TVekgPlayerItem::ExpForLevel(int32_t L) const {
  if (L < 2)
    return 0;
  const TVekHeroTraitsItem &T = Traits();
  const double Steps = static_cast<double>(L) - 1;
  const double Fixed = static_cast<double>(T.ExpCorrection) * Steps + Steps * T.ExpBase;
  const double Inflation = T.ExpExtra;
  if (Inflation < 0 && std::trunc(Fixed + Inflation) > MaxExp)
    return MaxExp + 1;
  // The closed form gives the whole sum at once. With base 30, correction 0 and extra 10, level 3
  // needs 30 x 2 + 10 x 2 x 3 / 2 = 90, and level 4 needs 90 + 60 = 150.
  const double Value = std::trunc(Fixed + Inflation * Steps * L / 2);
  // One above the cap marks a level as out of reach, because Exp itself is never set above MaxExp
  // in GainExp.
  if (Value > MaxExp)
    return MaxExp + 1;
  // Values below the integer range are raised to its lowest number first, since converting them
  // directly is undefined.
  return Value < INT32_MIN ? INT32_MIN : static_cast<int32_t>(Value);
}

// The highest level from Low to High whose experience is at most Limit,
// Low when none is. A curve of parameters that are not negative never
// falls, so it is found by halving; another curve is walked level by level.
bool TVekgPlayerItem::RisingCurve() const {
  const TVekHeroTraitsItem &T = Traits();
  // Going up to level L adds base + correction + extra x (L - 1), which cannot be negative when
  // both of these hold. The sum is widened so that large values do not overflow.
  return int64_t{T.ExpBase} + T.ExpCorrection >= 0 && T.ExpExtra >= 0;
}

int32_t TVekgPlayerItem::HighestLevelWithin(int32_t Low, int32_t High, int32_t Limit) const {
  if (RisingCurve()) {
    int32_t Best = Low;
    while (Low <= High) {
      // Best keeps the last level that fitted. With needs of 0, 40, 90, 150 and 220 for levels 1
      // to 5 and a limit of 100, level 3 fits, level 4 does not, and 3 is returned.
      const int32_t Mid = static_cast<int32_t>(Low + (int64_t{High} - Low) / 2);
      if (ExpForLevel(Mid) <= Limit)
        Best = Mid, Low = Mid + 1;
      else
        High = Mid - 1;
    }
    return Best;
  }
  // Walking down from the top finds the highest level that fits even where the curve dips. Low is
  // returned without being tested, so callers must know that it is acceptable.
  for (int32_t L = High; L > Low; --L)
    if (ExpForLevel(L) <= Limit)
      return L;
  return Low;
}

// The database's final level is lowered to the highest one whose need stays within MaxExp, so a
// steep curve can end a hero's growth earlier. The result is at least 1.
int32_t TVekgPlayerItem::MaxLevel() const {
  const int32_t Final = DbHero().FinalLevel;
  if (Final < 1)
    return 1;
  if (RisingCurve())
    return HighestLevelWithin(1, Final, MaxExp);
  for (int32_t L = Final; L >= 1; --L)
    if (ExpForLevel(L) <= MaxExp)
      return L;
  return 1;
}

// Curves 0 to 5 are HP, SP, attack, defence, mind and agility. The modifier tables in
// AddStatModifier and ChangeClass use the same order.
int32_t TVekgPlayerItem::CurveValue(int32_t Curve, int32_t AtLevel) const { return Traits().GetParam(Curve, AtLevel); }

int32_t TVekgPlayerItem::MaxHp() const {
  // The sum is widened before it is clamped, so a large modifier cannot overflow. HP keeps a
  // minimum of 1, while SP may have a maximum of 0.
  return ClampValue(int64_t{CurveValue(0, Level)} + MaxHpMod, 1, 9999);
}

int32_t TVekgPlayerItem::MaxSp() const {
  return ClampValue(int64_t{CurveValue(1, Level)} + MaxSpMod, 0, 999);
}

int32_t TVekgPlayerItem::StatWithItems(int32_t Curve, int32_t Mod, int32_t TVekItemItem::*Field) const {
  int64_t V = int64_t{CurveValue(Curve, Level)} + Mod;
  for (int32_t Slot = 0; Slot < 5; ++Slot)
    if (const TVekItemItem *Item = SlotItem(Slot))
      V += Item->*Field;
  // The limits apply once, after all five slots, so a penalty can offset a bonus: 990 + 20 - 15
  // gives 995, where clamping at each step would give 984.
  return ClampValue(V, 1, 999);
}

int32_t TVekgPlayerItem::BaseAttack() const { return StatWithItems(2, AttackMod, &TVekItemItem::Attack); }
int32_t TVekgPlayerItem::BaseDefence() const { return StatWithItems(3, DefenceMod, &TVekItemItem::Defence); }
int32_t TVekgPlayerItem::BaseMind() const { return StatWithItems(4, MindMod, &TVekItemItem::Mind); }
int32_t TVekgPlayerItem::BaseAgility() const { return StatWithItems(5, AgilityMod, &TVekItemItem::Agility); }

int32_t TVekgPlayerItem::EffectiveStatSum() const {
  return ClampValue(int64_t{Attack()} + Defence() + Mind() + Agility(), INT32_MIN, INT32_MAX);
}

void TVekgPlayerItem::AddStatModifier(int32_t Stat, int32_t Amount) {
  int32_t *const Mods[6] = {&MaxHpMod, &MaxSpMod, &AttackMod, &DefenceMod, &MindMod, &AgilityMod};
  // Another stat number changes no modifier, but HP and SP are still trimmed below.
  if (Stat >= 0 && Stat <= 5) {
    const int32_t Limit = Stat == 0 ? 9999 : 999;
    int32_t &M = *Mods[Stat];
    M = ClampValue(int64_t{M} + Amount, -Limit, Limit);
  }
  // A lower maximum cuts the current values, while a higher one does not refill them.
  Hp = std::min(Hp, MaxHp());
  Sp = std::min(Sp, MaxSp());
}

void TVekgPlayerItem::SubStatModifier(int32_t Stat, int32_t Amount) {
  // Negating in 64 bits and clamping keeps the lowest integer, which has no positive counterpart,
  // from overflowing.
  AddStatModifier(Stat, ClampValue(-int64_t{Amount}, INT32_MIN, INT32_MAX));
}

// The learning list of a class above 0, otherwise the database hero's.
const TCatalog &TVekgPlayerItem::LearningList(int32_t Class) const {
  if (Class > 0)
    return DbJobs->GetById(Class)->Learning;
  return DbHero().Learning;
}

void TVekgPlayerItem::QueueSkillLearned(int32_t SkillId) {
  BattlerLinks().QueueMessageLine(DbSkills->GetById(SkillId)->Name + Term(TVekVocabulary::tmSkillLearnt));
}

// Learns the skills of the learning list (the class's while the hero has
// one) whose level lies in From < level <= To, and those of level 1 too
// when LevelOneToo, in list order.
void TVekgPlayerItem::LearnSkillsOfLevels(int32_t From, int32_t To, bool LevelOneToo, bool ShowMessages) {
  const TCatalog &List = LearningList(CurrentClass);
  for (int32_t I = 0; I < List.Count(); ++I) {
    // The cast relies on both kinds of learning list, class and hero, holding this item type.
    const auto *L = static_cast<const TVekPlayerLearningItem *>(List.Items(I));
    // From is left out and To included: a rise from level 3 to 5 teaches the skills of levels 4
    // and 5, as those of 3 came earlier.
    if ((From < L->Level && L->Level <= To) || (LevelOneToo && L->Level == 1)) {
      LearnSkill(L->SkillId);
      if (ShowMessages)
        QueueSkillLearned(L->SkillId);
    }
  }
}

void TVekgPlayerItem::GainExp(int32_t Amount, bool ShowMessages) {
  Exp = ClampValue(int64_t{Exp} + Amount, 0, MaxExp);
  const int32_t Old = Level;
  const int32_t Top = MaxLevel();
  if (RisingCurve()) {
    // The next level is tested first because HighestLevelWithin returns its lower bound untested.
    // With needs of 40, 90 and 150 for levels 2 to 4, a level 1 hero with 100 experience passes
    // the test for 2 and lands on 3.
    if (Level < Top && ExpForLevel(Level + 1) <= Exp)
      Level = HighestLevelWithin(Level + 1, Top, Exp);
  } else {
    // On a curve that can fall, the climb stops at the first level the hero cannot afford, even if
    // a higher one would cost less.
    while (Level < Top && ExpForLevel(Level + 1) <= Exp)
      ++Level;
  }
  // A change of class comes in here even when the level stays the same, so the new class's level 1
  // skills are still learnt.
  if (Level > Old || ClassChanged) {
    if (ShowMessages) {
      char Line[512];
      std::snprintf(Line, sizeof Line, "%s  %s\001%d\001%s", GetName().c_str(), Term(TVekVocabulary::tmLevel).c_str(),
                    Level, Term(TVekVocabulary::tmLevelUp).c_str());
      BattlerLinks().QueueMessageLine(Line);
    }
    // Old is the level before the gain, so a hero starting from 1 would miss the level 1 skills.
    // The third argument adds them, but only while ChangeClass is moving the hero to a real class.
    LearnSkillsOfLevels(Old, Level, CurrentClass >= 1 && ClassChanged, ShowMessages);
    // The empty line closes this hero's messages with a page break.
    if (ShowMessages)
      BattlerLinks().QueueMessageLine(std::string());
  }
  Hp = std::min(Hp, MaxHp());
  Sp = std::min(Sp, MaxSp());
}

void TVekgPlayerItem::LoseExp(int32_t Amount) {
  Exp = ClampValue(int64_t{Exp} - Amount, 0, MaxExp);
  // The level falls only when the experience no longer pays for it, and never below 1. With needs
  // of 90 and 150 for levels 3 and 4, dropping from 160 to 100 leads back to level 3. Learnt
  // skills stay.
  if (Level > 1 && Exp < ExpForLevel(Level))
    Level = HighestLevelWithin(1, Level - 1, Exp);
  Hp = std::min(Hp, MaxHp());
  Sp = std::min(Sp, MaxSp());
}

void TVekgPlayerItem::LevelUp(int32_t N, bool ShowMessages) {
  const int32_t Target = ClampValue(int64_t{Level} + N, INT32_MIN, INT32_MAX);
  // Levels are gained by granting the missing experience, so the hero ends with exactly what the
  // target needs: with 100 now and 150 needed, it gains 50. A target above MaxLevel is held back
  // in GainExp.
  GainExp(ClampValue(int64_t{ExpForLevel(Target)} - Exp, INT32_MIN, INT32_MAX), ShowMessages);
}

void TVekgPlayerItem::LevelDown(int32_t N) {
  const int32_t Target = ClampValue(int64_t{Level} - N, INT32_MIN, INT32_MAX);
  // Losing levels leaves exactly the experience of the target level. A target of 1 or below needs
  // 0, so everything is taken.
  LoseExp(ClampValue(int64_t{Exp} - ExpForLevel(Target), INT32_MIN, INT32_MAX));
}

// ---- skills ----

int32_t TVekgPlayerItem::LearnedCount() const {
  // The stored count and the block are loaded separately, so the count is limited to the pairs
  // really there and readers cannot run past the end.
  return std::clamp<int32_t>(SkillCount, 0, static_cast<int32_t>(Skills.size() / 2));
}

std::vector<uint16_t> TVekgPlayerItem::SkillIds() const {
  std::vector<uint16_t> Ids(static_cast<size_t>(LearnedCount()));
  // Each skill id takes two bytes, the low one first: 44 followed by 1 is 300.
  for (size_t I = 0; I < Ids.size(); ++I)
    Ids[I] = static_cast<uint16_t>(Skills[I * 2] | Skills[I * 2 + 1] << 8);
  return Ids;
}

// Replaces the byte block and the count together. Changes to the list go through here so that the
// two agree.
void TVekgPlayerItem::SetSkills(const std::vector<uint16_t> &Ids) {
  Skills.resize(Ids.size() * 2);
  for (size_t I = 0; I < Ids.size(); ++I) {
    Skills[I * 2] = static_cast<uint8_t>(Ids[I]);
    Skills[I * 2 + 1] = static_cast<uint8_t>(Ids[I] >> 8);
  }
  SkillCount = static_cast<int32_t>(Ids.size());
}

int32_t TVekgPlayerItem::GetSkill(int32_t Index) const {
  if (Index < 0 || Index >= LearnedCount())
    return 0;
  const size_t I = static_cast<size_t>(Index) * 2;
  return Skills[I] | Skills[I + 1] << 8;
}

bool TVekgPlayerItem::HasSkill(int32_t SkillId) const {
  const std::vector<uint16_t> Ids = SkillIds();
  return std::find(Ids.begin(), Ids.end(), SkillId) != Ids.end();
}

void TVekgPlayerItem::LearnSkill(int32_t SkillId) {
  std::vector<uint16_t> Ids = SkillIds();
  if (std::find(Ids.begin(), Ids.end(), SkillId) != Ids.end())
    return;
  const uint16_t New = static_cast<uint16_t>(SkillId);
  // Inserting at the upper bound keeps the ids ascending: learning 7 between 5 and 9 gives 5, 7,
  // 9. It relies on the list being sorted already.
  Ids.insert(std::upper_bound(Ids.begin(), Ids.end(), New), New);
  SetSkills(Ids);
}

void TVekgPlayerItem::ForgetSkill(int32_t SkillId) {
  std::vector<uint16_t> Ids = SkillIds();
  auto It = std::find(Ids.begin(), Ids.end(), SkillId);
  if (It == Ids.end())
    return;
  Ids.erase(It);
  SetSkills(Ids);
}

// ---- class and battle commands ----

void TVekgPlayerItem::ChangeClass(int32_t Class, int32_t LevelMode, int32_t SkillMode, int32_t StatMode,
                                  bool ShowMessages) {
  // Skills, HP, SP, stats and level are all noted before the class changes, because the steps
  // below overwrite or trim each of them.
  SkillBackup = SkillIds();
  const int32_t OldHp = Hp, OldSp = Sp;
  const int32_t Before[6] = {MaxHp(), MaxSp(), Attack(), Defence(), Mind(), Agility()};
  const int32_t OldLevel = Level;
  // This is compared before CurrentClass is overwritten. GainExp reads the flag while the level is
  // rebuilt below.
  ClassChanged = Class != CurrentClass;
  CurrentClass = Class;
  // Class 0 goes back to the hero's own traits. A negative class leaves the flags, battler
  // animation and commands as they were.
  if (Class >= 0) {
    const TVekHeroTraitsItem &T = Class == 0 ? static_cast<const TVekHeroTraitsItem &>(DbHero())
                                             : static_cast<const TVekHeroTraitsItem &>(*DbJobs->GetById(Class));
    TwoWeapons = T.TwoWeapons;
    LockEquipment = T.EquipmentLocked;
    AutoBattle = T.AiControlled;
    SuperGuard = T.StrongDefence;
    BattlerAnimation = T.BattlerAnimationSet;
    BattleCommands = T.BattleCommands;
    CustomCommands = true;
  }
  // Choosing the class the hero already has keeps equipment and skills. A real change removes
  // both.
  if (ClassChanged) {
    for (int32_t Slot = 0; Slot < 5; ++Slot)
      Unequip(Slot);
    SetSkills({});
  }
  // Up to level 99 this reaches a target of 1 or below and takes all experience, so the level can
  // be rebuilt on the new class's curve.
  LevelDown(98);
  if (LevelMode == 0) {
    // Mode 0 climbs back to the old level, as far as the new class allows, and GainExp teaches the
    // class's skills on the way. Messages appear only if those skills are to be kept.
    LevelUp(OldLevel - 1, ShowMessages && SkillMode > 0 && ClassChanged);
  } else if (SkillMode > 0 && ClassChanged) {
    // In the other level modes GainExp is not called, so the level 1 skills of the new class are
    // taught here.
    const TCatalog &List = LearningList(Class);
    for (int32_t I = 0; I < List.Count(); ++I) {
      const auto *L = static_cast<const TVekPlayerLearningItem *>(List.Items(I));
      if (L->Level != 1)
        continue;
      LearnSkill(L->SkillId);
      if (ShowMessages)
        QueueSkillLearned(L->SkillId);
    }
  }
  // Mode 0 puts back exactly the old skills and drops those learnt during the climb, mode 2 joins
  // both lists, and another mode keeps just what the steps above left.
  if (SkillMode == 0) {
    SetSkills(SkillBackup);
  } else if (SkillMode == 2) {
    for (uint16_t S : SkillBackup)
      LearnSkill(S);
  }
  int32_t *const Mods[6] = {&MaxHpMod, &MaxSpMod, &AttackMod, &DefenceMod, &MindMod, &AgilityMod};
  auto Now = [this](int32_t Stat) {
    switch (Stat) {
    case 0:
      return MaxHp();
    case 1:
      return MaxSp();
    case 2:
      return Attack();
    case 3:
      return Defence();
    case 4:
      return Mind();
    default:
      return Agility();
    }
  };
  switch (StatMode) {
  case 0:
  case 1:
    for (int32_t S = 0; S < 6; ++S) {
      // The modifier takes up the gap between the wanted value and the present one. With attack 80
      // before, 50 now and a modifier of 5, mode 0 gives 35, and mode 1, which wants 40, gives -5.
      const int32_t Wanted = StatMode == 0 ? Before[S] : Before[S] / 2;
      *Mods[S] = ClampValue(int64_t{*Mods[S]} + Wanted - Now(S), INT32_MIN, INT32_MAX);
    }
    break;
  case 2:
    for (int32_t S = 0; S < 6; ++S)
      *Mods[S] = 0;
    // The difference brings the curve down to its level 1 value: 20 at level 1 and 65 at the
    // present level make a modifier of -45.
    for (int32_t S = 0; S < 6; ++S)
      *Mods[S] = ClampValue(int64_t{*Mods[S]} + CurveValue(S, 1) - CurveValue(S, Level), INT32_MIN, INT32_MAX);
    break;
  case 3:
    for (int32_t S = 0; S < 6; ++S)
      *Mods[S] = 0;
    break;
  default:
    break;
  }
  // The drop to a low level trimmed HP and SP, so the noted values are put back here, within the
  // final maximums and with at least 1 HP.
  Hp = ClampValue(OldHp, 1, MaxHp());
  Sp = ClampValue(OldSp, 0, MaxSp());
  // The flag must not outlive the change, or the next plain gain of experience would announce a
  // level and teach level 1 skills again.
  ClassChanged = false;
}

int32_t TVekgPlayerItem::GetBattleCommand(int32_t Index) const {
  if (Index < 0 || Index > 5)
    return -1;
  if (CustomCommands)
    return BattleCommands[static_cast<size_t>(Index)];
  return DbHero().GetBattleCommand(Index);
}

void TVekgPlayerItem::SetBattleCommand(int32_t Index, int32_t CommandId) {
  // This writes the hero's own table only, which GetBattleCommand reads while CustomCommands is
  // set. An index outside 0 to 5 is ignored.
  if (Index >= 0 && Index < 6)
    BattleCommands[static_cast<size_t>(Index)] = CommandId;
}

void TVekgPlayerItem::ChangeBattleCommand(int32_t CommandId, bool Add) {
  if (!DbBattle || CommandId > DbBattle->Commands.Count())
    return;
  // The first change copies the database commands, so the edit starts from what the hero shows now
  // and not from the cleared table.
  if (!CustomCommands) {
    BattleCommands = DbHero().BattleCommands;
    CustomCommands = true;
  }
  if (Add) {
    for (size_t I = 0; I < 6; ++I) {
      if (BattleCommands[I] == CommandId)
        return;
      // The first slot at 0 or below takes the command, and the slot after it becomes 0: adding 5
      // to 1, 2, 0, -1, -1, -1 gives 1, 2, 5, 0, -1, -1. A command already listed, or six filled
      // slots, changes nothing.
      if (BattleCommands[I] <= 0) {
        BattleCommands[I] = CommandId;
        if (I + 1 < 6)
          BattleCommands[I + 1] = 0;
        return;
      }
    }
    return;
  }
  if (CommandId > 0) {
    for (size_t I = 0; I < 6; ++I) {
      if (BattleCommands[I] != CommandId)
        continue;
      // The later commands move up one slot and the last slot becomes -1, so removing 2 from 1, 2,
      // 5, 0, -1, -1 gives 1, 5, 0, -1, -1, -1.
      for (size_t J = I; J < 6; ++J)
        BattleCommands[J] = J < 5 ? BattleCommands[J + 1] : -1;
      return;
    }
  } else if (CommandId == 0) {
    // Removing command 0 clears the whole table and leaves just a 0 in the first slot.
    BattleCommands.fill(-1);
    BattleCommands[0] = 0;
  }
}

int32_t TVekgPlayerItem::ConditionRankCount() const { return Traits().StateRanks.Count; }

void TVekgPlayerItem::ApplyStepConditionEffects() {
  const int32_t Steps = VekgPartyInfo ? VekgPartyInfo->GetStepCount() : 0;
  const int32_t N = DbStates ? DbStates->Count() : 0;
  // Inside this loop Id is the condition's number and hides the hero's own Id.
  for (int32_t Id = 1; Id <= N; ++Id) {
    if (!HoldsCondition(Id))
      continue;
    const TVekStatusItem &C = *DbStates->GetById(Id);
    // An interval of 3 acts on steps 3, 6, 9 and so on, and 0 switches the effect off, which also
    // avoids dividing by zero. Effect mode 1 heals, 0 hurts, and other modes do nothing.
    if (C.HpStepInterval > 0 && Steps % C.HpStepInterval == 0) {
      if (C.HpEffectMode == 1) {
        RecoverHp(C.HpStepPoints);
      } else if (C.HpEffectMode == 0) {
        DamageHp(C.HpStepPoints, false);
        ScreenLinks().FlashScreen(31, 10, 10, 20, 6);
      }
    }
    if (C.SpStepInterval > 0 && Steps % C.SpStepInterval == 0) {
      if (C.SpEffectMode == 1) {
        RecoverSp(C.SpStepPoints);
      } else if (C.SpEffectMode == 0) {
        LoseSp(C.SpStepPoints);
        ScreenLinks().FlashScreen(31, 10, 10, 20, 6);
      }
    }
  }
}

// ---- battler ----

void TVekgPlayerItem::FullRecovery() {
  TVekgUnitItem::FullRecovery();
  // The armour's conditions are applied after the general recovery, so that it does not come after
  // them and undo them.
  ApplyArmourConditions();
  if (CurrentSceneNumber() == SceneBattle)
    RefreshConditionPose();
}


// ---- the list ----

TVekgPlayer::TVekgPlayer() : TCatalogOf(SMissingHero), AnimationGraphic(std::make_unique<TVekAnimationGraphic>()) {
  Reset();
  SetMemberLinks(&MemberStepLinks);
}

TVekgPlayer::~TVekgPlayer() {
  // The links are taken down only if they are still this unit's own, so a replacement installed
  // later stays in place.
  if (&MemberLinks() == &MemberStepLinks)
    SetMemberLinks(nullptr);
}

void TVekgPlayer::Reset() {
  int32_t N = DbHeroes ? DbHeroes->Count() : 0;
  Clear();
  for (int32_t Id = 1; Id <= N; ++Id)
    GetOrCreate(Id)->Clear();
}

void TVekgPlayer::LoadFromStream(TStream &Stream) {
  TCatalogOf::LoadFromStream(Stream);
  int32_t N = DbHeroes ? DbHeroes->Count() : 0;
  // Heroes that the save does not hold are created here with their starting values, so each
  // database id has a record after loading. Those already loaded are left alone.
  for (int32_t Id = 1; Id <= N; ++Id)
    GetOrCreate(Id);
}

void TVekgPlayer::ResetTurnCounters() {
  if (!VekgPartyInfo)
    return;
  // Only the current party's counters are reset. Heroes outside it keep theirs.
  for (int32_t Slot = 0; Slot < VekgPartyInfo->GetMemberCount(); ++Slot)
    if (TVekgPlayerItem *Hero = VekgPartyInfo->GetMember(Slot))
      Hero->TurnCounter = 0;
}

} // namespace fbw
