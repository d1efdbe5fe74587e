// TVekBattleScene: scene 2, the side-view battle with active time gauges.
// One object holds the whole battle; its work is spread over files by
// concern: set-up and drawing (VS_Battle.cpp), the per-frame flow, gauges
// and action queue (VS_BattleFlow.cpp), hero command input
// (VS_BattleInput.cpp), basic actions and strikes (VS_BattleAction.cpp), the
// effect helpers (VS_BattleEffects.cpp), skills and items
// (VS_BattleSkill.cpp), battle events and the end of a battle
// (VS_BattleEnd.cpp), and the seams it installs (VS_BattleLinks.cpp).
// The entry fields the map, the battle command or the battle test fill
// before the scene number becomes 2 are the scene's TBattleEntry part.
#pragma once
#include <array>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "battlers/VGD_BattlerLinks.h"
#include "shell/VS_Base.h"
#include "world/VGD_FieldLinks.h"

namespace fbw {

class TNimbraSheet;
class TNimbraBoard;
class TVekAnimationGraphic;
class TVekgPanorama;
class TVekgUnitItem;
class TVekgPlayerItem;
class TVekgMonsterItem;
class TVekWindow;
class TVekSkillWindow;
class TVekItemWindow;
class TVekBattleStatusWindow;
class TVekCommandWindow2;
class TVekBattleMonsterWindow;
class TVekBattleMessageWindow;
class TVekgBattlerLinks;
class TVekgScripterBattleLinks;

// Written through ResultTarget at the end of a battle.
enum TBattleResult : uint8_t {
  brVictory = 0,
  brEscape = 1,
  brDefeat = 2,
  brAborted = 3, // an event command, or a timer that ran out in battle
};

// The scene's State.
enum TBattleState : uint8_t {
  bsPartyCommand = 0,
  bsGauges = 1,
  bsCommandInput = 2,
  bsEscaping = 4,
};

// EndMode.
enum TBattleEndMode : int32_t {
  emRunning = 0,
  emDefeat = 1,
  emVictory = 2,
  emEnded = 3,
};

// When the troop's battle event pages are looked at.
enum TBattleEventTiming : int32_t {
  etBeforeAction = 1,
  etAfterAction = 2,
  etBattleStart = 3,
};

// Raised by the end of a battle and by a game-over command inside a battle
// event; it unwinds every nested loop of the battle (hero code included)
// and only the scene's Update catches it. It is no std::exception, so the
// catch-alls of the audio routines and the loaders never swallow it.
class EVekBattleEnd {
public:
  const char *what() const noexcept { return "battle ended"; }
};

class TVekBattleScene : public TVekScene, public TBattleEntry {
public:
  TVekBattleScene();
  ~TVekBattleScene() override;

  // ---- set-up and drawing (VS_Battle.cpp) ----
  void Reset() override;
  void Draw() override;
  // The begin-of-battle sequence, run by the first Update after Reset.
  void BeginBattle();
  void LoadBackdrop();
  void SetReadyHero(int32_t Slot, int32_t PartyIndex);
  int32_t GetReadyHero(int32_t Slot) const;
  // Writes State unless the party is escaping.
  void SetState(uint8_t S);
  // The battle layout of the database battle settings: 0, 1 or 2.
  int32_t Layout() const;
  // The battle settings choose small window rows (15 high, top 2).
  bool SmallRows() const;
  // Either side runs a battle animation.
  bool AnimationRunning() const;
  // The percent chance of a hero's escape roll at the start of a battle:
  // 150 less the troop's average agility as a percentage of the party's,
  // kept within 0 to 100.
  static int32_t InitialEscapeChance(int32_t TroopAgility, int32_t PartyAgility);
  // Windows of the battle draw translucent: the battle settings ask for it
  // and the layout is not 0. The scene's own view; the database is never written.
  bool TranslucentWindows() const;
  // One battler to draw: troop index or database hero id, its sort key and its side (0 enemy, 1 hero).
  struct TOrder {
    int32_t Index = 0;
    int32_t Key = 0;
    uint8_t Side = 0;
    TVekgUnitItem *Battler = nullptr;
  };
  // The battlers in the order they are drawn (key ascending, ties by index descending).
  void SortDrawOrder();
  // One side's battle animation (Side 0 the troop, 1 the party): over the
  // screen, on its target, or on every battler of the side in draw order.
  void DrawSideAnimation(TNimbraBoard &Board, TVekAnimationGraphic &Graphic, bool Running, int32_t AnimationId,
                         int32_t Target, int32_t Counter, uint8_t Side);

  // ---- flow, gauges and the action queue (VS_BattleFlow.cpp) ----
  // The per-frame step while the scene number is 2.
  void Update();
  void UpdateCommon();
  void Wait(int32_t Min, int32_t Max);
  // A text in the line window, line 0, during Wait (Min, Max); hidden afterwards.
  void ShowLine(const std::string &Text, int32_t Min = 10, int32_t Max = 40);
  void StartBattleProper();
  void StartGauges();
  void SlideWindowsOut();
  void SlideWindowsBack();
  // The gauges and the ready queue (run from the status window's Update).
  void UpdateGauges();
  void QueueHeroAction(int32_t PartyIndex);
  void QueueMonsterAction(int32_t TroopIndex);
  void ProcessActionQueue();
  bool ExecuteAction(TVekgUnitItem &B);
  void AgeConditions(TVekgUnitItem &B);
  void CheckBattleEnd();
  bool CanPartyEscape() const;
  bool CanHeroEscape() const;
  void StartEscape();
  void FinishEscape();
  void ChooseFight();
  void ChooseAutoBattle();
  // Writes the party command window's three lines (the escape line greyed when the party cannot escape).
  void DrawPartyCommands();
  // F9 in test play: the debug scene in a nested loop until it writes another scene number.
  void RunDebugScene();
  // Frames (UpdateCommon and RenderFrame, no input) while the party side's or the troop side's animation runs.
  void WaitForPartyAnimation();
  void WaitForTroopAnimation();

  // ---- hero command input (VS_BattleInput.cpp) ----
  // Empties lines LineIndex to 3 of the line window.
  void ClearLinesFrom();
  void ShowHeroCommands(int32_t HeroId, int32_t AX, int32_t AY);
  void PreviewCommands();
  void OpenHeroCommand(int32_t PartyIndex);
  // The command window's per-frame command input (after its base Update).
  void UpdateCommandInput();
  // The status window's command opening (after the gauges).
  void UpdateCommandOpening();
  bool SelectEnemyTarget();
  bool SelectAllyTarget();
  bool ChooseSkillTarget(int32_t SkillId);
  bool SkillMenu(int32_t CommandId);
  bool ChooseItemTarget(int32_t ItemId);
  bool ItemMenu();

  // ---- basic actions and strikes (VS_BattleAction.cpp) ----
  void BasicAction(TVekgUnitItem &B);
  void Attack(TVekgUnitItem &B);
  void PrepareHeroMovement(TVekgUnitItem &B);
  void SelfDestruct(TVekgUnitItem &B);
  void EscapeAction(TVekgUnitItem &B);
  bool TryPartyEscape();
  void StrikeTarget(TVekgUnitItem &Attacker, TVekgUnitItem &Target);
  void HeroStrikeTarget(TVekgUnitItem &Attacker, TVekgUnitItem &Target);
  void HandStrike(TVekgUnitItem &Attacker, TVekgUnitItem &Target);
  void Strike(TVekgUnitItem &Attacker, TVekgUnitItem &Target);
  bool RetargetIfDead(TVekgUnitItem &B);

  // ---- effect helpers (VS_BattleEffects.cpp); each returns whether it had an effect ----
  bool ApplyHpDamage(TVekgUnitItem &Target, int32_t Amount, int32_t Chance, int32_t BreakRollTenths,
                     int32_t PopupValue);
  bool HealHp(TVekgUnitItem &Target, int32_t Amount, int32_t Chance);
  // Stat 1 SP, 2 attack, 3 defence, 4 mind, 5 agility.
  bool LowerStat(TVekgUnitItem &Target, int32_t Stat, int32_t Chance, int32_t Amount);
  bool RaiseStat(TVekgUnitItem &Target, int32_t Stat, int32_t Chance, int32_t Amount);
  bool DrainHp(TVekgUnitItem &User, TVekgUnitItem &Target, int32_t Chance, int32_t Amount);
  bool DrainSp(TVekgUnitItem &User, TVekgUnitItem &Target, int32_t Chance, int32_t Amount);
  bool InflictCondition(TVekgUnitItem &Target, int32_t ConditionId, int32_t Chance);
  bool CureCondition(TVekgUnitItem &Target, int32_t ConditionId, int32_t Chance);
  bool WeakenAttribute(TVekgUnitItem &Target, int32_t AttributeId, int32_t Chance);
  bool StrengthenAttribute(TVekgUnitItem &Target, int32_t AttributeId, int32_t Chance);
  void OnHpZero(TVekgUnitItem &Target);
  void BreakConditionsOnDamage(TVekgUnitItem &Target);
  void Evaded(TVekgUnitItem &Target);

  // ---- skills, reflection, transformation and items (VS_BattleSkill.cpp) ----
  void SkillAction(TVekgUnitItem &B);
  void PerformSkill(TVekgUnitItem &B);
  void PlaySkillAnimation(TVekgUnitItem &B);
  bool PlayReflectedAnimation(TVekgUnitItem &B);
  void ApplySkillToTargets(TVekgUnitItem &B);
  void ApplySkill(TVekgUnitItem &User, TVekgUnitItem &Target);
  void Transform(TVekgUnitItem &B);
  void ItemAction(TVekgUnitItem &B);
  void ApplyMedicine(TVekgUnitItem &User, TVekgUnitItem &Target);

  // ---- battle events and the end of a battle (VS_BattleEnd.cpp) ----
  // Actor may be nullptr (battle start).
  void RunBattleEvents(TVekgUnitItem *Actor, int32_t Timing);
  void ShowQueuedMessages();
  void Victory();
  void Defeat();
  [[noreturn]] void EndBattle(uint8_t Result);
  [[noreturn]] void AbortBattle();

  // ---- fields (the entry fields are the TBattleEntry base) ----
  std::unique_ptr<TNimbraSheet> Backdrop;
  uint8_t State = bsPartyCommand;
  bool Begun = false;
  std::unique_ptr<TVekBattleStatusWindow> StatusWindow;
  std::unique_ptr<TVekWindow> PartyCommandWindow;
  std::unique_ptr<TVekCommandWindow2> CommandWindow;
  std::unique_ptr<TVekSkillWindow> SkillWindow;
  std::unique_ptr<TVekItemWindow> ItemWindow;
  std::unique_ptr<TVekBattleStatusWindow> AllyTargetWindow;
  std::unique_ptr<TVekBattleMonsterWindow> EnemyTargetWindow;
  std::unique_ptr<TVekBattleMessageWindow> MessageLineWindow;
  int32_t LineIndex = 0;
  int32_t ActorIndex = 0;
  TVekgPlayerItem *Actor = nullptr;
  int32_t ItemTopRow = 0;
  int32_t ItemIndex = 0;
  int32_t EscapeChance = 0;
  // Battlers whose chosen action waits, in order; the troop and the party own them.
  std::vector<TVekgUnitItem *> ActionQueue;
  bool ScreenWasBlack = false;
  std::array<int32_t, 5> ReadyHeroes{-1, -1, -1, -1, -1};
  bool SelectingEnemy = false;
  int32_t EndMode = emRunning;
  int32_t EndCountdown = 0;
  bool PartyDown = false;
  bool EnemiesGone = false;
  int32_t PointerX = 0, PointerY = 0;
  std::unique_ptr<TVekgPanorama> TerrainFrame1;
  std::unique_ptr<TVekgPanorama> TerrainFrame2;
  TVekgUnitItem *Reflector = nullptr;
  uint8_t ReflectTarget = 0;
  bool ReflectPending = false;
  bool AutoBattle = false;
  uint8_t LastTargetKind = 0;
  int32_t LastTargetIndex = -1;
  int32_t LastActorId = 0;
  bool RunEvents = false;
  bool MonstersMayAct = true;
  bool HoldingCancel = false;
  // Set by LoadBackdrop: the terrain's frames are the background, and it has a second frame.
  bool FrameBackground = false;
  bool SecondFrame = false;
  // Filled by SortDrawOrder; kept between frames so drawing allocates nothing.
  std::vector<TOrder> DrawOrder;

private:
  // The seams this scene installs while it exists.
  std::unique_ptr<TVekgBattleLinks> MapSideLinks;
  std::unique_ptr<TVekgBattlerLinks> BattlerSideLinks;
  std::unique_ptr<TVekgScripterBattleLinks> ScripterSideLinks;
  void InstallLinks();
  void RemoveLinks();
};

// The battle scene, owned by its scene slot; nullptr before and after.
extern TVekBattleScene *VekBattleScene;

} // namespace fbw
