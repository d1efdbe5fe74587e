// The seams the battle scene installs while it exists: the map's battle
// entry, the battlers' calls into the battle, and the battle as the
// interpreter sees it. Each forwards to the scene.
#include "battlers/VGD_Monster.h"
#include "battlers/VGD_Player.h"
#include "data/DataBaseObj.h"
#include "data/VD_Battle.h"
#include "scenes/VS_Battle.h"
#include "shell/VekBattleStatusWindow.h"
#include "shell/VekCommandWindow2.h"
#include "world/SaveData.h"
#include "world/VGD_ScripterLinks.h"

namespace fbw {

namespace {

// The map fills the scene's own entry fields and tells it whether its screen was black.
class TBattleEntryLinks final : public TVekgBattleLinks {
public:
  explicit TBattleEntryLinks(TVekBattleScene &S) : Scene(S) {}
  // The scene is itself the entry, so what the map writes through this reference lands directly in
  // the scene's fields with no copying step.
  TBattleEntry &BattleEntry() override { return Scene; }
  void SetBattleScreenWasBlack(bool Value) override { Scene.ScreenWasBlack = Value; }

private:
  // A plain reference: the scene owns this object through MapSideLinks, so the object must not be
  // used after the scene is gone.
  TVekBattleScene &Scene;
};

// What heroes and enemies ask of the battle being fought.
class TBattleSideLinks final : public TVekgBattlerLinks {
public:
  explicit TBattleSideLinks(TVekBattleScene &S) : Scene(S) {}
  int32_t BattleCondition() override { return Scene.Condition; }
  // Writes the same field that the interpreter's BattleCondition reads, so both sides see one
  // value.
  void SetBattleCondition(int32_t C) override { Scene.Condition = C; }
  int32_t BackdropKind() override { return Scene.BackdropKind; }
  int32_t TerrainId() override { return Scene.TerrainId; }
  bool FirstStrike() override { return Scene.FirstStrike; }
  bool AutoBattle() override { return Scene.AutoBattle; }
  int32_t EndMode() override { return Scene.EndMode; }
  bool EscapeAllowed() override { return Scene.EscapeAllowed; }
  void StrikeTarget(TVekgUnitItem &Attacker, TVekgUnitItem &Target) override { Scene.StrikeTarget(Attacker, Target); }
  void HeroStrikeTarget(TVekgUnitItem &Attacker, TVekgUnitItem &Target) override {
    Scene.HeroStrikeTarget(Attacker, Target);
  }
  bool RetargetIfDead(TVekgUnitItem &Battler) override { return Scene.RetargetIfDead(Battler); }
  void PerformSkill(TVekgUnitItem &Battler) override { Scene.PerformSkill(Battler); }
  void PlaySkillAnimation(TVekgUnitItem &Battler) override { Scene.PlaySkillAnimation(Battler); }
  bool PlayReflectedAnimation(TVekgUnitItem &Battler) override { return Scene.PlayReflectedAnimation(Battler); }
  void ApplySkillToTargets(TVekgUnitItem &Battler) override { Scene.ApplySkillToTargets(Battler); }
  void RunBattleEvents(TVekgUnitItem *Actor, int32_t Timing) override { Scene.RunBattleEvents(Actor, Timing); }

private:
  TVekBattleScene &Scene;
};

// The battle as the interpreter and the party commands see it.
class TBattleScripterLinks final : public TVekgScripterBattleLinks {
public:
  explicit TBattleScripterLinks(TVekBattleScene &S) : Scene(S) {}
  bool MonstersMayAct() override { return Scene.MonstersMayAct; }
  void SetRunEvents(bool Value) override { Scene.RunEvents = Value; }
  // Asks the troop and not the scene. Without a troop the answer is that no enemy lives.
  bool AnyEnemyAlive() override { return VekgMonster && VekgMonster->LivingCount() > 0; }
  // Slot is a place in the ready list, and the value is a party index as UpdateCommandOpening uses
  // it, with a negative number for an empty slot.
  int32_t GetReadyHero(int32_t Slot) override { return Scene.GetReadyHero(Slot); }
  void SetReadyHero(int32_t Slot, int32_t PartyIndex) override { Scene.SetReadyHero(Slot, PartyIndex); }
  void PlaceBattleParty() override { TVekgPlayer::PlaceBattleParty(); }
  // Hiding and setting up again rebuilds the window, for instance when the party has changed
  // during an event.
  void RefreshStatusWindow() override {
    Scene.StatusWindow->Hide();
    Scene.StatusWindow->Setup();
  }
  // Leaves the command input from outside. Since UpdateCommandInput runs in bsCommandInput alone,
  // the state change stops it, and then the cursor and the command window are taken off the
  // screen.
  void ResumeGauges() override {
    Scene.SetState(bsGauges);
    Scene.StatusWindow->SetCursorVisible(false);
    Scene.CommandWindow->Hide();
  }
  void ResetStatusCursor() override { Scene.StatusWindow->SetIndex(0); }
  bool EscapeAllowed() override { return Scene.EscapeAllowed; }
  int32_t BattleCondition() override { return Scene.Condition; }
  void SetEscapeChance(int32_t Percent) override { Scene.EscapeChance = Percent; }
  void SetMonstersMayAct(bool Value) override { Scene.MonstersMayAct = Value; }
  void EscapeAction(TVekgUnitItem &Battler) override { Scene.EscapeAction(Battler); }
  // Both fields are set before the loading call. Clearing the terrain also means that battlers
  // asking for TerrainId get 0 from then on, until it is set again.
  void ChangeBackdrop(const std::string &Name) override {
    Scene.BackdropName = Name;
    Scene.TerrainId = 0;
    Scene.LoadBackdrop();
  }
  int32_t LastTargetKind() override { return Scene.LastTargetKind; }
  int32_t LastTargetIndex() override { return Scene.LastTargetIndex; }
  int32_t LastActorId() override { return Scene.LastActorId; }
  void AbortBattle() override { Scene.AbortBattle(); }

private:
  TVekBattleScene &Scene;
};

} // namespace

// Creates the three link objects and registers them. The registries receive raw pointers while the
// scene keeps the ownership, so RemoveLinks has to run before the unique pointers are destroyed.
void TVekBattleScene::InstallLinks() {
  MapSideLinks = std::make_unique<TBattleEntryLinks>(*this);
  BattlerSideLinks = std::make_unique<TBattleSideLinks>(*this);
  ScripterSideLinks = std::make_unique<TBattleScripterLinks>(*this);
  SetBattleLinks(MapSideLinks.get());
  SetBattlerLinks(BattlerSideLinks.get());
  SetScripterBattleLinks(ScripterSideLinks.get());
}

// Withdraws each link only if it is still the registered one. If a second scene has installed its
// own links before this one is torn down, those stay in place. The objects themselves are not
// freed here.
void TVekBattleScene::RemoveLinks() {
  if (&BattleLinks() == MapSideLinks.get())
    SetBattleLinks(nullptr);
  if (&BattlerLinks() == BattlerSideLinks.get())
    SetBattlerLinks(nullptr);
  if (&ScripterBattleLinks() == ScripterSideLinks.get())
    SetScripterBattleLinks(nullptr);
}

} // namespace fbw
