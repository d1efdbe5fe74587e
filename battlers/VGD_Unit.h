// What heroes and enemies have in common as combatants: hit and skill
// points, the four battle modifiers, battle shifts of attribute ranks, the
// turn counters of conditions, the active time gauge, the battle row, the
// sprite's position and pose, the damage popup, a flash and a shake, and the
// next action. It answers what the battle, the menus and the event
// interpreter ask of a combatant: effective stats, damage bases, skill
// usability, condition restrictions and the strongest condition. Heroes and
// enemies derive from it and answer its abstract operations. The base binds
// no field: heroes save their share through their own record.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/Catalog.h"
#include "media/NimbraSheet.h"

namespace fbw {

class TNimbraBoard;

enum TBattleActionKind : uint8_t {
  akBasic = 0,
  akSkill = 1,
  akTransform = 2,
  akItem = 3,
  akNone = 4,
  akAutomatic = 5,
};

enum TActionTarget : uint8_t {
  atNone = 0,
  atOneHero = 1,
  atAllHeroes = 2,
  atOneEnemy = 3,
  atAllEnemies = 4,
};

// The pose states this unit writes.
inline constexpr uint8_t BattlerStateDead = 7;
inline constexpr uint8_t BattlerStateCondition = 9;
// The active time gauge is full at this value.
inline constexpr int32_t GaugeFull = 300000;

// The action a battler takes next.
class TVekgUnitActItem {
public:
  TVekgUnitActItem() { Reset(); }
  // Kind none, every other field 0.
  void Reset();

  uint8_t Kind = akNone;
  uint8_t BasicType = 0;
  int32_t SkillId = 0;
  int32_t TransformId = 0;
  int32_t ItemId = 0;
  int32_t SkillWindowTop = 0;
  int32_t SwitchOnId = 0;
  int32_t SwitchOffId = 0;
  uint8_t TargetKind = atNone;
  int32_t TargetIndex = 0;
};

// Clamp that tests the minimum first: a maximum below the minimum yields the minimum.
int32_t ClampValue(int64_t Value, int64_t Min, int64_t Max);

class TVekgUnitItem : public TCatalogItem {
public:
  explicit TVekgUnitItem(int32_t AId);
  ~TVekgUnitItem() override;
  // Its action and its damage pop-up sheet with the sheet's pixels.
  static int64_t InitialHeapBytes();
  void GetField(int32_t FieldId, TCatalogVarData &VarData, bool ForLoad) override;
  void Clear() override;
  // At the end of every battle: the action, modifiers, shifts and charge go,
  // and so do the conditions that do not outlast a battle.
  void EndBattle();
  // The class after a class change, or the database hero's class.
  int32_t ClassId() const;

  // ---- what heroes and enemies answer ----
  virtual std::string GetName() const = 0;
  virtual int32_t MaxHp() const = 0;
  virtual int32_t MaxSp() const = 0;
  virtual int32_t BaseAttack() const = 0;
  virtual int32_t BaseDefence() const = 0;
  virtual int32_t BaseMind() const = 0;
  virtual int32_t BaseAgility() const = 0;
  virtual int32_t HandAgility() const = 0;
  // Rank 0 to 4 (A to E).
  virtual int32_t AttributeRank(int32_t AttributeId) const = 0;
  virtual int32_t ConditionRank(int32_t ConditionId) const = 0;
  virtual bool WeaponHasAttribute(int32_t AttributeId) const;
  virtual int32_t WeaponConditionChance(int32_t ConditionId) const;
  virtual int32_t ArmourConditionResist(int32_t ConditionId) const;
  // Percent.
  virtual double CriticalChance() const = 0;
  virtual int32_t HitRate() const = 0;
  virtual bool HasSuperGuard() const;
  virtual bool HasPreemptive() const;
  virtual bool AttacksTwice() const;
  virtual bool AttacksAll() const;
  virtual bool IgnoresEvasion() const;
  virtual bool PreventsCritical() const;
  virtual bool RaisesEvasion() const;
  virtual bool HalvesSpCost() const;
  virtual bool BlocksTerrainDamage() const;
  virtual int32_t WeaponSpCost() const;
  virtual bool IsSameKind(const TVekgUnitItem &Other) const = 0;
  virtual bool IsHero() const = 0;
  virtual bool IsEnemy() const = 0;
  virtual bool CanUseItem(int32_t ItemId) const;
  bool CanUseSkill(int32_t SkillId) const;
  // The SP a skill costs this unit (a percentage of the maximum SP, or fixed; halved when it halves costs).
  int32_t SkillSpCost(int32_t SkillId) const;
  virtual void ChooseAction() = 0;

  // ---- hit and skill points (each returns the applied change) ----
  int32_t RecoverHp(int32_t Amount);
  int32_t DamageHp(int32_t Amount, bool Kill);
  void LoseHp(int32_t Amount, bool Kill);
  int32_t LoseHpNonLethal(int32_t Amount);
  int32_t RecoverSp(int32_t Amount);
  int32_t LoseSp(int32_t Amount);
  virtual void FullRecovery();
  int32_t HpColour() const;
  int32_t SpColour() const;
  bool IsAlive() const { return Present && Hp > 0; }

  // ---- stats and modifiers ----
  // Stat 2 attack, 3 defence, 4 mind, 5 agility; returns the modifier's change.
  int32_t AddBattleModifier(int32_t Stat, int32_t Amount);
  int32_t SubBattleModifier(int32_t Stat, int32_t Amount);
  int32_t Attack() const;
  int32_t Defence() const;
  int32_t Mind() const;
  int32_t Agility() const;
  int32_t EffectiveAttributeRank(int32_t AttributeId) const;
  int32_t AttributeShift(int32_t AttributeId) const;
  void SetAttributeShift(int32_t AttributeId, int32_t Shift);
  bool WeakenAttributeDefence(int32_t AttributeId);
  bool StrengthenAttributeDefence(int32_t AttributeId);

  // ---- conditions ----
  int32_t ConditionTurns(int32_t ConditionId) const;
  void SetConditionTurns(int32_t ConditionId, int32_t Value);
  void AddCondition(int32_t ConditionId);
  virtual void RemoveCondition(int32_t ConditionId);
  bool HoldsCondition(int32_t ConditionId) const { return ConditionTurns(ConditionId) != 0; }
  int32_t StrongestCondition() const;
  std::string StrongestConditionName() const;
  int32_t StrongestConditionColour() const;
  void RankDisplayedConditions();
  int32_t HitRateFactor() const;
  bool AvoidsAttacks() const;
  bool ReflectsMagic() const;
  bool EquipmentLocked() const;
  bool CanAct() const;
  bool AttacksEnemiesAtRandom() const;
  bool AttacksAlliesAtRandom() const;
  bool CanTakeCommands() const;
  bool IsIncapacitated() const;

  // ---- battle helpers ----
  int32_t AttackDamage(const TVekgUnitItem &Target) const;
  int32_t SkillEffect(int32_t SkillId, const TVekgUnitItem &Target) const;
  bool SkillAffects(int32_t SkillId) const;
  void AdvanceTurn() { ++TurnCounter; }
  bool IsTurnPattern(int32_t A, int32_t B) const;
  int32_t AnimationMirror(bool Flag) const;
  void StartFlash(int32_t Red, int32_t Green, int32_t Blue, int32_t Strength, int32_t Frames);
  void StartShake(int32_t Strength, int32_t Speed, int32_t Frames);
  void UpdateFlashAndShake();
  void ShowPopupNumber(int32_t Value, int32_t Colour);
  void ShowPopupText(const std::string &Text);
  void DrawPopup(TNimbraBoard &Board, int32_t AX, int32_t AY);

  bool Present = true;
  std::unique_ptr<TVekgUnitActItem> Action;
  int32_t Hp = 0;
  int32_t Sp = 0;
  int32_t BattleAttackMod = 0;
  int32_t BattleDefenceMod = 0;
  int32_t BattleMindMod = 0;
  int32_t BattleAgilityMod = 0;
  int32_t AttributeShiftCount = 0;
  // Shift + 1 per attribute id (entry id - 1).
  std::vector<uint16_t> AttributeShifts;
  int32_t ConditionCount = 0;
  // Turns held per condition id (entry id - 1), 16-bit little-endian as saved.
  std::vector<uint8_t> ConditionTurnTable;
  bool Charged = false;
  int32_t Gauge = 0;
  int32_t Facing = 0;
  int32_t PoseTimer = 0;
  uint8_t State = 0;
  int32_t X = 0, Y = 0;
  int32_t HomeX = 0, HomeY = 0;
  int32_t TargetX = 0, TargetY = 0;
  int32_t RequestedRow = 0;
  int32_t Row = 0;
  int32_t PopupTimer = 0;
  std::unique_ptr<TNimbraSheet> PopupSheet;
  int32_t FlashRed = 0, FlashGreen = 0, FlashBlue = 0;
  double FlashStrength = 0;
  int32_t FlashFrames = 0;
  int32_t ShakeStrength = 0, ShakeSpeed = 0;
  int32_t ShakeOffset = 0;
  int32_t ShakeFrames = 0;
  int32_t TurnCounter = 0;
  uint8_t ActionCategory = 0;
  int32_t QueueState = 0;
  int32_t CurrentClass = -1;
  uint8_t SavedState = 0;
  std::array<int32_t, 5> DisplayedConditions{};

protected:
  // The hero's worn armour keeps the condition on.
  virtual bool ArmourKeepsCondition(int32_t ConditionId) const;
  // A hero's sprite shows its condition pose again.
  virtual void RefreshConditionPose() {}
  // The attribute rates of AttackDamage and SkillEffect over the attributes
  // that Carries flags, against Target.
  using TCarries = std::function<bool(int32_t)>;
  static int64_t ApplyAttributeRates(int64_t Base, const TVekgUnitItem &Target, const TCarries &Carries);
  // The damage base of a normal attack from an attack value and the
  // attributes its weapon carries; RowCutForEveryTarget cuts by the
  // target's row whatever the target is, not only for heroes.
  int32_t AttackDamageFrom(int32_t AttackValue, const TVekgUnitItem &Target, bool RowCutForEveryTarget,
                           const TCarries &Carries) const;

private:
  int32_t GrownConditionCount();
  int32_t GrownAttributeCount();
  int32_t HeldConditionCount() const;
  template <class TTest> bool SomeHeldCondition(TTest Test) const;
  int32_t HalvedOrDoubled(int32_t Value, int32_t Stat) const;
};

} // namespace fbw
