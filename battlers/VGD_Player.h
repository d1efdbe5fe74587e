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
class TVekAnimationGraphic;
class TVekAnimation2Item;
class TVekCBADataItem;
class TNimbraBoard;

// TBattlerState: the pose state of a battler sprite.
enum TBattlerState : uint8_t {
  bsStanding = 0,
  bsStrikeHand0 = 1,
  bsStrikeHand1 = 2,
  bsSkillReturn = 4,
  bsSkill = 5,
  bsItem = 6,
  bsDead = 7,
  bsHit = 8,
  bsCondition = 9,
  bsDefending = 10,
  bsRowChange = 11,
  bsStepForward = 12,
  bsStrikeReturn = 13,
  bsVictory = 14,
  bsActionOver = 15,
  bsRunningAway = 16,
  bsActionOver2 = 17,
};

// Hero sprite sheets: poses (as drawn, then mirrored) and weapon strips.
inline constexpr int32_t HeroPoseSheetCount = 64;
inline constexpr int32_t HeroWeaponSheetCount = 8;
// Enemies a projectile volley can aim at, one projectile each.
inline constexpr int32_t ProjectileSlots = 8;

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

  // ---- battle sprite (VGD_PlayerBattler.cpp) ----
  // Prepares the hero for a battle: queue state, pose animation, popup,
  // and once per battle the automatic flag, row, flash and pictures.
  void BattleInit();
  // The pose and weapon strips of the hero's battler animation set.
  void LoadBattlerGraphics();
  // The pose of the strongest condition, or back from it.
  void RefreshConditionPose() override;
  int32_t BattlerFootY() const { return Y + 24; }
  // The facing for battle condition C at party index I.
  int32_t HeroFacing(int32_t C, int32_t I) const;
  // Takes the weapon data of the hand; true when the hero strikes with it.
  bool SelectAttackHand(int32_t Hand);
  void PlayWeaponAnimation(int32_t AnimationId);
  // Once per battle frame.
  void UpdateBattler();
  void DrawBattler(TNimbraBoard &Board);
  // A frame of a battle animation placed on the hero by the animation's position.
  void DrawAnimationAt(TNimbraBoard &Board, TVekAnimationGraphic &Graphic, int32_t AnimationId, int32_t Frame);
  void StartPoseAnimation(int32_t AnimationId, int32_t Mirror);
  // The pose shown for the current state (an index of the battler animation set).
  int32_t CurrentPose() const;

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

  // ---- battle sprite fields ----
  // Entry p: pose p as drawn; 32 + p: mirrored. Sized when loaded.
  std::array<std::unique_ptr<TNimbraSheet>, HeroPoseSheetCount> PoseSheets;
  // 0, 1 the weapon of slot 0 (as drawn, mirrored); 2, 3 its projectile; 4 to 7 the same for slot 1.
  std::array<std::unique_ptr<TNimbraSheet>, HeroWeaponSheetCount> WeaponSheets;
  int32_t PoseCell = 0;
  int32_t StrikesShown = 0;
  int32_t StrikesApplied = 0;
  int32_t FlightTicks = 20;
  std::array<int32_t, ProjectileSlots> ProjectileX{}, ProjectileY{};
  int32_t TrailX1 = 0, TrailY1 = 0, TrailX2 = 0, TrailY2 = 0, TrailX3 = 0, TrailY3 = 0;
  // 0 in place, 1 steps forward, 2 jumps forward, 3 runs to the target.
  int32_t MoveKind = 0;
  int32_t TrailShown = 0;
  int32_t HitCount = 0;
  bool Ranged = false;
  int32_t ProjectilePath = 0;
  // 0 the action's target, 1 the middle of the troop, 2 every living enemy, 3 the enemies in turn.
  int32_t ProjectileTargets = 0;
  int32_t ProjectileSpeed = 0;
  std::unique_ptr<TVekAnimationGraphic> PoseAnimation;
  int32_t PoseAnimationId = 0;
  int32_t PoseAnimationFrame = 0;
  uint8_t PoseAnimationState = 0;
  int32_t CurrentCommand = 0;
  int32_t PlannedStrikes = 0;
  bool BattleReady = false;

protected:
  bool ArmourKeepsCondition(int32_t ConditionId) const override;

private:
  void ClearSprite();
  void StepRow();
  void StepState();
  void StepAction();
  void BeginStrike();
  void EndAction(uint8_t AfterMoving);
  bool StepForward();
  bool StepBack();
  int32_t JumpArc() const;
  bool StrikeStep();
  void ApplyAction();
  void ApplySkill();
  void StrikeActionTargets(bool StrikeAll);
  bool UpdateProjectiles();
  void AimProjectile(int32_t Slot, int32_t TX, int32_t TY);
  bool PoseDone() const;
  int32_t PoseAnimationFrames() const;
  const TVekAnimation2Item *BattlerSet() const;
  const TVekCBADataItem &HandData(int32_t Slot) const;
  const TVekCBADataItem &SkillData() const;
  const TVekItemItem *HandWeaponAt(int32_t Slot) const;
  void DrawPoseStrip(TNimbraBoard &Board, int32_t PX, int32_t PY, int32_t Pose);
  void TintSheet(TNimbraSheet &Sheet);
  void LoadStrip(TNimbraSheet &Sheet, const std::string &Folder, const std::string &Name, int32_t Top,
                 int32_t Width, int32_t Height);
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

  // ---- the party in battle (VGD_BattlePlacement.cpp) ----
  // At battle start: rows, positions, facing and gauges of the party.
  static void SetupBattleParty();
  // After the party changed in battle: positions and facing again.
  static void PlaceBattleParty();
  static void UpdatePartyFacing();
  void ResetBattleAnimation();
  void StartBattleAnimation(int32_t AAnimationId, bool Mirror, int32_t Target);
  // Once per battle frame: every member's sprite, then the party animation.
  void UpdateBattle();

  std::unique_ptr<TVekAnimationGraphic> AnimationGraphic;
  int32_t AnimationId = 0;
  // A party index, -1 the whole party, -2 the screen.
  int32_t AnimationTarget = 0;
  int32_t AnimationFrame = 0;
  bool AnimationRunning = false;

private:
  void StepAnimation();
};

} // namespace fbw
