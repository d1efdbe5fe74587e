// The hero records of a game in progress, one per database hero, saved as
// save section 108: name, title, walking and face graphics, level and
// experience, permanent stat modifiers, learned skills, equipment, the four
// hero flags, class and battle commands. A hero is a battler: this unit
// answers the battler operations that depend on its level, class and
// equipment. Equipment rules and the combat answers that depend on worn
// items live in VGD_PlayerEquip.cpp.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "battlers/VGD_Unit.h"
#include "data/Catalog.h"

namespace fbw {

class TVekPlayerItem;
class TVekHeroTraitsItem;
class TVekItemItem;

// A hero's name or title of this one byte stands for the database's.
inline constexpr char DatabaseNameMark = '\001';

// TEquipmentSlot.
enum TEquipmentSlot : int32_t {
  esWeapon = 0,
  esShield = 1,
  esArmour = 2,
  esHelmet = 3,
  esAccessory = 4,
};

class TVekgPlayerItem : public TVekgUnitItem {
public:
  explicit TVekgPlayerItem(int32_t AId);
  ~TVekgPlayerItem() override;
  void GetField(int32_t FieldId, TCatalogVarData &VarData, bool ForLoad) override;
  // The new-game state, from the database hero.
  void Clear() override;

  // ---- names and graphics ----
  std::string GetName() const override;
  void SetName(const std::string &Text);
  std::string GetTitle() const;
  void SetTitle(const std::string &Text);
  std::string GetCharSetName() const;
  int32_t GetCharSetIndex() const;
  int32_t GetCharSetFlags() const;
  void SetCharSet(const std::string &AName, int32_t Index, bool Transparent);
  std::string GetFaceName() const;
  int32_t GetFaceIndex() const;
  void SetFace(const std::string &AName, int32_t Index);
  int32_t GetBattlerAnimation() const;
  void SetBattlerAnimation(int32_t AnimationId) { BattlerAnimation = AnimationId; }

  // ---- growth ----
  int32_t GetLevel() const { return Level; }
  int32_t GetExp() const { return Exp; }
  int32_t ExpForLevel(int32_t L) const;
  int32_t NextLevelExp() const { return ExpForLevel(Level + 1); }
  int32_t MaxLevel() const;
  int32_t MaxHp() const override;
  int32_t MaxSp() const override;
  int32_t BaseAttack() const override;
  int32_t BaseDefence() const override;
  int32_t BaseMind() const override;
  int32_t BaseAgility() const override;
  int32_t EffectiveStatSum() const;
  // Stat 0 max HP, 1 max SP, 2 attack, 3 defence, 4 mind, 5 agility.
  void AddStatModifier(int32_t Stat, int32_t Amount);
  void SubStatModifier(int32_t Stat, int32_t Amount);
  void GainExp(int32_t Amount, bool ShowMessages);
  void LoseExp(int32_t Amount);
  void LevelUp(int32_t N, bool ShowMessages);
  void LevelDown(int32_t N);
  // Curve (0 to 5) of the class or the database hero at Level (0 outside 1 to 99).
  int32_t CurveValue(int32_t Curve, int32_t AtLevel) const;

  // ---- skills ----
  int32_t GetSkill(int32_t Index) const;
  void LearnSkill(int32_t SkillId);
  void ForgetSkill(int32_t SkillId);
  bool HasSkill(int32_t SkillId) const;

  // ---- class and battle commands ----
  // Level mode 0 keeps the level; skill mode 0 keeps, 1 replaces, 2 adds;
  // stat mode 0 keeps, 1 halves, 2 level-1 values, 3 clears the modifiers.
  void ChangeClass(int32_t ClassId, int32_t LevelMode, int32_t SkillMode, int32_t StatMode, bool ShowMessages);
  int32_t GetBattleCommand(int32_t Index) const;
  void SetBattleCommand(int32_t Index, int32_t CommandId);
  void ChangeBattleCommand(int32_t CommandId, bool Add);
  int32_t ConditionRankCount() const;

  // After every step of the party on the map.
  void ApplyStepConditionEffects();

  // ---- equipment and combat answers ----
  int32_t GetEquipment(int32_t Slot) const;
  bool IsEquipped(int32_t ItemId) const;
  bool CanEquip(int32_t Slot, int32_t ItemId) const;
  void SetEquipmentRaw(int32_t Slot, int32_t ItemId);
  void ChangeEquipment(int32_t Slot, int32_t ItemId);
  void Unequip(int32_t Slot) { ChangeEquipment(Slot, 0); }
  int32_t EquippableCount(int32_t Slot) const;
  int32_t EquippableItem(int32_t Slot, int32_t N) const;
  void ApplyArmourConditions();
  void BuildBattleItemList();
  int32_t BattleItemId(int32_t Index) const;
  int32_t BattleItemCountAt(int32_t Index) const;
  bool CanUseItem(int32_t ItemId) const override;
  bool HasSuperGuard() const override { return SuperGuard; }
  bool HasPreemptive() const override;
  bool AttacksTwice() const override;
  bool AttacksAll() const override;
  bool IgnoresEvasion() const override;
  bool PreventsCritical() const override;
  bool RaisesEvasion() const override;
  bool HalvesSpCost() const override;
  bool BlocksTerrainDamage() const override;
  int32_t WeaponSpCost() const override;
  int32_t HitRate() const override;
  double CriticalChance() const override;
  bool WeaponHasAttribute(int32_t AttributeId) const override;
  bool HandWeaponHasAttribute(int32_t AttributeId) const;
  int32_t WeaponConditionChance(int32_t ConditionId) const override;
  int32_t HandWeaponConditionChance(int32_t ConditionId) const;
  int32_t ArmourConditionResist(int32_t ConditionId) const override;
  int32_t AttributeRank(int32_t AttributeId) const override;
  int32_t ConditionRank(int32_t ConditionId) const override;
  int32_t HandAgility() const override;
  int32_t HandAttack() const;
  int32_t HandAttackDamage(const TVekgUnitItem &Target) const;
  int32_t FirstAttackAnimation() const;
  int32_t SecondAttackAnimation() const;

  // ---- battler ----
  void FullRecovery() override;
  bool IsSameKind(const TVekgUnitItem &Other) const override { return Other.IsHero(); }
  bool IsHero() const override { return true; }
  bool IsEnemy() const override { return false; }
  // The action of a hero that acts by itself: at random under a condition
  // that says so, otherwise the best of its skills and its normal attack.
  void ChooseAction() override;
  // What using a skill now is worth (0 when it cannot be used), and what it
  // is worth against one battler; both draw random numbers.
  double SkillValue(int32_t SkillId) const;
  double SkillRating(int32_t SkillId, const TVekgUnitItem &Target) const;
  // The best AttackRating over the troop, and what a normal attack on one enemy is worth.
  double AttackValue() const;
  double AttackRating(const TVekgUnitItem &Target) const;
  // The hero's slot in the party (0 when it is not a member).
  int32_t PartyIndex() const;

  std::string Title;
  std::string CharSetName;
  int32_t CharSetIndex = 0;
  int32_t CharSetFlags = 0;
  std::string FaceName;
  int32_t FaceIndex = 0;
  int32_t Level = 1;
  int32_t Exp = 0;
  int32_t MaxHpMod = 0;
  int32_t MaxSpMod = 0;
  int32_t AttackMod = 0, DefenceMod = 0, MindMod = 0, AgilityMod = 0;
  int32_t SkillCount = 0;
  // Learned skill ids, ascending, 16-bit little-endian as saved.
  std::vector<uint8_t> Skills;
  std::array<uint16_t, 5> Equipment{};
  std::array<int32_t, 7> BattleCommands{};
  bool CustomCommands = false;
  bool TwoWeapons = false;
  bool LockEquipment = false;
  bool AutoBattle = false;
  bool SuperGuard = false;
  int32_t BattlerAnimation = 0;
  std::vector<uint16_t> SkillBackup;
  bool ClassChanged = false;
  int32_t ComboCommand = 0;
  int32_t ComboCount = 1;
  int32_t BattleItemCount = 0;
  std::vector<uint16_t> BattleItemIds;
  std::vector<uint8_t> BattleItemCounts;
  bool AutoActs = false;
  // The slot, 0 or 1, whose weapon the hero attacks with.
  int32_t ActiveHand = 0;

protected:
  bool ArmourKeepsCondition(int32_t ConditionId) const override;
  void RefreshConditionPose() override;

private:
  const TVekPlayerItem &DbHero() const;
  // The class record while the hero has a class, otherwise the database hero.
  const TVekHeroTraitsItem &Traits() const;
  const TVekItemItem *SlotItem(int32_t Slot) const;
  const TVekItemItem *HandWeapon() const;
  int32_t StatWithItems(int32_t Curve, int32_t Mod, int32_t TVekItemItem::*Field) const;
  int32_t HandStat(int32_t Curve, int32_t Mod, int32_t TVekItemItem::*Field) const;
  bool ArmourHas(bool TVekItemItem::*Flag) const;
  bool MayUse(const TVekItemItem &Item) const;
  bool SlotFits(int32_t Slot, const TVekItemItem &Item) const;
  void ExchangeSlot(int32_t Slot, int32_t ItemId);
  void ApplyTwoHandedRule(int32_t Slot, bool Exchange);
  void AddBattleItem(int32_t ItemId, int32_t N);
  const TCatalog &LearningList(int32_t Class) const;
  bool RisingCurve() const;
  int32_t HighestLevelWithin(int32_t Low, int32_t High, int32_t Limit) const;
  void QueueSkillLearned(int32_t SkillId);
  void LearnSkillsOfLevels(int32_t From, int32_t To, bool LevelOneToo, bool ShowMessages);
  int32_t LearnedCount() const;
  void SetSkills(const std::vector<uint16_t> &Ids);
  std::vector<uint16_t> SkillIds() const;
};

class TVekgPlayer : public TCatalogOf<TVekgPlayerItem> {
public:
  TVekgPlayer();
  ~TVekgPlayer() override;
  // One cleared record per database hero.
  void Reset();
  // The saved list; then a fresh record for each database hero the save lacks.
  void LoadFromStream(TStream &Stream) override;
  void ResetTurnCounters();
};

} // namespace fbw
