// The enemies of the current battle: one battler per member of the troop,
// in member order, with its picture (and a mirrored copy), its screen
// place, facing and starting gauge. The list is rebuilt by SetupTroop for
// every battle and never saved. Beside the list the troop steps the battle
// animation shown on the enemies.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "battlers/VGD_Unit.h"
#include "data/Catalog.h"

namespace fbw {

class TVekMonsterItem;
class TVekMonsterActItem;
class TVekAnimationGraphic;
class TNimbraBoard;

// Where a troop-wide battle animation plays: an enemy index, or these.
enum TBattleAnimationTarget : int32_t {
  batWholeTroop = -1,
  batScreen = -2,
};

// Frames of the enemy fades.
inline constexpr int32_t DeathFadeFrames = 36;
inline constexpr int32_t SelfDestructFrames = 20;
// Frames an enemy action without animation lasts.
inline constexpr int32_t PlainEnemyActionFrames = 20;
// Enemies stand between this and 0 on the screen.
inline constexpr int32_t EnemyFieldBottom = 230;

class TVekgMonsterItem : public TVekgUnitItem {
public:
  explicit TVekgMonsterItem(int32_t AId);
  ~TVekgMonsterItem() override;
  void Clear() override;
  // Becomes a fresh enemy of that database monster with full HP and SP.
  void SetMonster(int32_t AMonsterId);
  // Becomes another monster, keeping conditions, modifiers, gauge, place and action.
  void Transform(int32_t AMonsterId);
  const TVekMonsterItem &DbMonster() const;

  std::string GetName() const override;
  int32_t MaxHp() const override;
  int32_t MaxSp() const override;
  int32_t BaseAttack() const override;
  int32_t BaseDefence() const override;
  int32_t BaseMind() const override;
  int32_t BaseAgility() const override;
  // Never asked of an enemy.
  int32_t HandAgility() const override { return 0; }
  int32_t AttributeRank(int32_t AttributeId) const override;
  int32_t ConditionRank(int32_t ConditionId) const override;
  double CriticalChance() const override;
  int32_t HitRate() const override;
  bool IsSameKind(const TVekgUnitItem &Other) const override { return Other.IsEnemy(); }
  bool IsHero() const override { return false; }
  bool IsEnemy() const override { return true; }
  // Follows the monster's action patterns (or the condition that makes it
  // attack at random) and fills Action; nothing fits: no action.
  void ChooseAction() override;

  int32_t ExpReward() const;
  int32_t GoldReward() const;
  int32_t DropItem() const;
  int32_t DropChance() const;
  // Alive, or still fading out.
  bool IsVisible() const;
  // The battle scene draws enemies in ascending order of this key.
  int32_t DrawOrderKey() const;
  void StartDamageBlink(int32_t Frames) { BlinkTimer = Frames; }
  void StartDeathFade() { DeathFadeTimer = DeathFadeFrames; }
  void StartSelfDestruct() { SelfDestructTimer = SelfDestructFrames; }
  // Once per frame: flash and shake, the timers, the pop-up and the bob.
  void UpdateFrame();
  // The enemy's picture with its blink, fades, translucency, zoom and bob (VGD_MonsterBattler.cpp).
  void DrawBattler(TNimbraBoard &Board);
  // A frame of a battle animation placed on the enemy by the animation's position.
  void DrawAnimationAt(TNimbraBoard &Board, TVekAnimationGraphic &Graphic, int32_t AnimationId, int32_t Frame);

  int32_t MonsterId = 0;
  std::unique_ptr<TNimbraSheet> Sheet;
  std::unique_ptr<TNimbraSheet> MirroredSheet;
  int32_t BlinkTimer = 0;
  int32_t DeathFadeTimer = 0;
  int32_t SelfDestructTimer = 0;

private:
  void LoadPicture();
  // The pattern's condition holds now.
  bool PatternHolds(const TVekMonsterActItem &P) const;
  // The skill would change something on whom it would be aimed at.
  bool SkillWorthUsing(int32_t SkillId) const;
  // A troop index the ally skill would change something on, drawn at random.
  int32_t AffectedAlly(int32_t SkillId) const;
};

class TVekgMonster : public TCatalogOf<TVekgMonsterItem> {
public:
  TVekgMonster();
  ~TVekgMonster() override;
  void Reset();
  // Fills the list from the troop and settles the battle condition.
  void SetupTroop(int32_t ATroopId);
  // Every enemy faces the heroes again after positions change.
  void UpdateFacing();
  void StartBattleAnimation(int32_t AAnimationId, bool Mirror, int32_t Target);
  // Once per battle frame.
  void UpdateBattle();
  int32_t AverageAgility() const;
  int32_t LivingCount() const;
  void ResetTurnCounters();

  int32_t TroopId = 0;
  std::unique_ptr<TVekAnimationGraphic> AnimationGraphic;
  int32_t AnimationId = 0;
  int32_t AnimationTarget = 0;
  int32_t AnimationFrame = 0;
  bool AnimationRunning = false;

private:
  void StepAnimation();
};

} // namespace fbw
