// What the battlers ask of the units built beside them: the battle scene
// (its battle condition, the hero sprites' condition pose and battle
// graphics) and the message-line queue that level-up lines go to. The unit
// that builds one of them overrides these calls and installs its object
// with SetBattlerLinks; until then the defaults answer a normal battle,
// draw nothing, and queue lines in the message-line queue when one exists.
#pragma once
#include <cstdint>
#include <string>

#include "world/VGD_FieldLinks.h"

namespace fbw {

class TVekgUnitItem;
class TVekgPlayerItem;

// The battle scene's TBattleCondition.
enum TBattleCondition : int32_t {
  bcNormal = 0,
  bcInitiative = 1,
  bcBackAttack = 2,
  bcSurround = 3,
  bcPincer = 4,
};

class TVekgBattlerLinks {
public:
  virtual ~TVekgBattlerLinks() = default;
  // The condition of the battle being fought.
  virtual int32_t BattleCondition() { return bcNormal; }
  // The troop's set-up settles the condition (a surround or pincer that
  // cannot be formed becomes another one).
  virtual void SetBattleCondition(int32_t Condition) { (void)Condition; }
  // The battlefield: the backdrop kind and the terrain (0 for none).
  virtual int32_t BackdropKind() { return 0; }
  virtual int32_t TerrainId() { return 0; }
  // The party strikes first.
  virtual bool FirstStrike() { return false; }
  // The screen flashes (colour 0 to 31 a channel) or shakes for a battle animation frame.
  virtual void FlashScreen(int32_t Red, int32_t Green, int32_t Blue, int32_t Strength);
  virtual void ShakeScreen(int32_t Strength, int32_t Speed, int32_t Frames);
  // A hero's battle graphics (weapons, poses) are loaded again.
  virtual void LoadBattlerGraphics(TVekgPlayerItem &Hero);
  // One line of the message-line queue; an empty line is a page break.
  virtual void QueueMessageLine(const std::string &Line);

  // ---- what the hero sprites ask while they move and strike ----
  // The party chose automatic battle.
  virtual bool AutoBattle() { return false; }
  // 0 running, 1 defeat sequence, 2 victory sequence, 3 ended.
  virtual int32_t EndMode() { return 0; }
  // The party may run away (a running hero keeps moving off).
  virtual bool EscapeAllowed() { return true; }
  // One strike of Attacker on Target (the strikes of an attack on all).
  virtual void StrikeTarget(TVekgUnitItem &Attacker, TVekgUnitItem &Target) { (void)Attacker, (void)Target; }
  // One strike of a hero's active hand on Target.
  virtual void HeroStrikeTarget(TVekgUnitItem &Attacker, TVekgUnitItem &Target) { (void)Attacker, (void)Target; }
  // The single target of the battler's action is alive, after moving to a living one if needed.
  virtual bool RetargetIfDead(TVekgUnitItem &Battler) {
    (void)Battler;
    return true;
  }
  // The whole skill of the battler's action (its SP already paid).
  virtual void PerformSkill(TVekgUnitItem &Battler) { (void)Battler; }
  // The battle animation of the battler's skill starts.
  virtual void PlaySkillAnimation(TVekgUnitItem &Battler) { (void)Battler; }
  // A reflection of the battler's skill starts its animation; true when one started.
  virtual bool PlayReflectedAnimation(TVekgUnitItem &Battler) {
    (void)Battler;
    return false;
  }
  // The battler's skill takes effect on its targets.
  virtual void ApplySkillToTargets(TVekgUnitItem &Battler) { (void)Battler; }
  // The troop's battle events of that timing run (2: after an action);
  // the end of the battle unwinds from here.
  virtual void RunBattleEvents(TVekgUnitItem *Actor, int32_t Timing) { (void)Actor, (void)Timing; }
};

inline TVekgBattlerLinks &BattlerLinks() { return TVekgLinkSlot<TVekgBattlerLinks>::Get(); }
inline void SetBattlerLinks(TVekgBattlerLinks *L) { TVekgLinkSlot<TVekgBattlerLinks>::Set(L); }

} // namespace fbw
