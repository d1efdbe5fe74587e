// The hero's battle sprite: its pose and weapon strips loaded from the
// hero's battler animation set, the pose state machine that steps forward,
// strikes with one or two weapons, fires projectiles, casts and returns,
// and its drawing with afterimages, weapon strips and projectiles. A
// strike or skill plays inside the hero's own update, which calls the
// battle scene back (through the battler links) for the strikes, the
// skill's effects and the battle events after the action; the end of the
// battle raised there unwinds through this code to the battle scene.
#include <algorithm>
#include <cmath>

#include "battlers/VGD_BattlerLinks.h"
#include "battlers/VGD_Monster.h"
#include "battlers/VGD_Player.h"
#include "data/AssetLookup.h"
#include "data/DataBaseObj.h"
#include "data/VD_Animation.h"
#include "data/VD_Battle.h"
#include "data/VD_BattleMyCharacter.h"
#include "data/VD_Item.h"
#include "data/VD_Skill.h"
#include "data/VD_Status.h"
#include "media/NimbraBoard.h"
#include "media/NimbraSheet.h"
#include "shell/GR_Animation.h"
#include "world/SaveData.h"
#include "world/VGD_FieldLinks.h"
#include "world/VGD_PartyInfo.h"
#include "world/VGD_Scripter.h"

namespace fbw {

namespace {

// A pose strip holds three cells side by side, 144 by 48, and a weapon strip is 192 by 64. The
// drawing code centres cells with the plain numbers 24 and 32, half of these sizes, so they must
// change together.
constexpr int32_t PoseCellSize = 48;
constexpr int32_t WeaponCellSize = 64;
// A pose state the sprite never has, so the pose animation binds again.
constexpr uint8_t UnboundPoseState = 18;

// Keeps the low 32 bits of a 64-bit result. Coordinate sums are formed in 64 bits and wrapped
// here, since overflow in signed 32-bit arithmetic would be undefined behaviour: 2147483647 + 1
// becomes -2147483648.
int32_t Low32(int64_t V) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(V))); }

// The presentation of an item or skill that carries no entry for a hero:
// a fresh entry's values, without a weapon picture.
const TVekCBADataItem &NoBattlerData() {
  // Built once, on the first call, and then shared by all heroes, which is why it is handed out
  // const. The strip of -1 fails the "WeaponStrip >= 0" tests of the loader and the drawing.
  static const TVekCBADataItem *const Data = [] {
    static TVekCBADataItem D(0);
    D.WeaponStrip = -1;
    return &D;
  }();
  return *Data;
}

// The reference points either into the list or at the shared default entry, so it must not be kept
// past a change of the list.
const TVekCBADataItem &DataFor(const TVekCBAData &List, int32_t HeroId) {
  const TVekCBADataItem *D = List.FindById(HeroId);
  return D ? *D : NoBattlerData();
}

// Sheet N + 1 receives sheet N with every cell mirrored in place: the cells
// in reverse order, then the whole strip flipped.
void MirrorCells(TNimbraSheet &Target, const TNimbraSheet &Source, int32_t Cell) {
  // With 48-pixel cells, source cell 0 is copied to x 96, cell 1 to 48 and cell 2 to 0. Flipping
  // the whole 144-pixel strip brings cell 0 back to x 0, now mirrored, so one cell number selects
  // the same moment in both sheets.
  Target.Transparent = true;
  Target.SetSize(Source.Width(), Source.Height());
  Target.Clear();
  for (int32_t C = 0; C < 3; ++C)
    Target.CopyRect(2 * Cell - Cell * C, 0, Source, TRect{Cell * C, 0, Cell * C + Cell, Source.Height()});
  Target.FlipHorizontal();
  Target.Palette = Source.Palette;
  Target.UpdateLut();
}

// Creates the sheet on first use and keeps it afterwards, so a later battle refills the same
// objects instead of allocating new ones.
std::unique_ptr<TNimbraSheet> &Ensure(std::unique_ptr<TNimbraSheet> &Sheet) {
  if (!Sheet) {
    Sheet = std::make_unique<TNimbraSheet>();
    Sheet->Transparent = true;
  }
  return Sheet;
}

// A missing list and an index out of range both give null, so callers test the pointer and need no
// bounds check of their own.
TVekgUnitItem *PartyMember(int32_t Index) {
  if (!VekgPartyInfo || Index < 0 || Index >= VekgPartyInfo->GetMemberCount())
    return nullptr;
  return VekgPartyInfo->GetMember(Index);
}

TVekgUnitItem *TroopMember(int32_t Index) {
  if (!VekgMonster || Index < 0 || Index >= VekgMonster->Count())
    return nullptr;
  return VekgMonster->Items(Index);
}

// Without a party the loop does not run and the answer is false, which StrikeStep takes as no hero
// left to strike.
bool SomePartyMemberAlive() {
  for (int32_t I = 0; VekgPartyInfo && I < VekgPartyInfo->GetMemberCount(); ++I)
    if (const TVekgUnitItem *H = PartyMember(I); H && H->IsAlive())
      return true;
  return false;
}

bool PartyAnimationRunning() { return VekgPlayer && VekgPlayer->AnimationRunning; }
bool TroopAnimationRunning() { return VekgMonster && VekgMonster->AnimationRunning; }

// Pose P of the set by its index, or nothing past the stored list.
const TVekBattleMyCharacterItem *PoseAt(const TVekAnimation2Item *Set, int32_t P) {
  if (!Set || P < 0 || P >= Set->Poses().Count())
    return nullptr;
  return Set->Poses().Items(P);
}

// A script that merely waits counts as running too, so the sprites stay frozen through its pauses.
bool BattleEventRunning() {
  return VekgBattleScripter && (VekgBattleScripter->IsRunning() || VekgBattleScripter->IsWaiting());
}

} // namespace

// Returns the sprite fields to their starting values but keeps the loaded sheets. Dropping
// BattleReady is what makes the next BattleInit load the graphics and take over the row again.
void TVekgPlayerItem::ClearSprite() {
  PoseCell = StrikesShown = StrikesApplied = 0;
  ProjectileX.fill(0);
  ProjectileY.fill(0);
  TrailX1 = TrailY1 = TrailX2 = TrailY2 = TrailX3 = TrailY3 = 0;
  MoveKind = TrailShown = HitCount = 0;
  Ranged = false;
  ProjectilePath = ProjectileTargets = ProjectileSpeed = 0;
  ActiveHand = 0;
  PoseAnimationId = PoseAnimationFrame = 0;
  PlannedStrikes = 0;
  FlightTicks = 20;
  BattleReady = false;
  if (PoseAnimation)
    PoseAnimation->SetAnimation(nullptr, false, false);
}

// ---- battle start ----

void TVekgPlayerItem::BattleInit() {
  // The lines down to the BattleReady test run on each call, the rest once until ClearSprite drops
  // the flag.
  QueueState = 0;
  // The value lies past the last state, 17, so the next StartPoseAnimation sees a changed state
  // and binds its animation even if the id is the one bound before.
  PoseAnimationState = UnboundPoseState;
  PopupTimer = 0;
  if (BattleReady)
    return;
  AutoActs = BattlerLinks().AutoBattle() || AutoBattle;
  // Equal rows make StepRow do nothing; a request left over from earlier would otherwise shift the
  // hero by 24 pixels on the first update.
  RequestedRow = Row;
  StartFlash(0, 0, 0, 0, 0);
  LoadBattlerGraphics();
  // Set last, so an exception while loading leaves the hero unprepared and the next call tries
  // again.
  BattleReady = true;
}

const TVekAnimation2Item *TVekgPlayerItem::BattlerSet() const {
  return DbBattlerAnimations ? DbBattlerAnimations->FindById(GetBattlerAnimation()) : nullptr;
}

// Slot 1 may hold something other than a weapon, such as a shield; that gives null here, as an
// empty slot does. HandData makes no such distinction and returns the entry of whatever item is
// worn.
const TVekItemItem *TVekgPlayerItem::HandWeaponAt(int32_t Slot) const {
  const TVekItemItem *Item = SlotItem(Slot);
  return Item && Item->IsWeapon() ? Item : nullptr;
}

const TVekCBADataItem &TVekgPlayerItem::HandData(int32_t Slot) const {
  const TVekItemItem *Item = SlotItem(Slot);
  return Item ? DataFor(Item->BattlerAnimations, Id) : NoBattlerData();
}

const TVekCBADataItem &TVekgPlayerItem::SkillData() const {
  const TVekSkillItem *Skill = DbSkills ? DbSkills->FindById(Action->SkillId) : nullptr;
  return Skill ? DataFor(Skill->BattlerAnimations, Id) : NoBattlerData();
}

void TVekgPlayerItem::LoadStrip(TNimbraSheet &Sheet, const std::string &Folder, const std::string &Name,
                                int32_t Top, int32_t Width, int32_t Height) {
  // The strip gets its final size before loading, and one row of the picture is brought in through
  // the offset Top: pose row 2 passes 96, weapon row 2 passes 128. An empty name or a file not
  // found leaves a cleared strip of full size, which is still drawn, unlike a freed sheet of width
  // 0.
  Sheet.Transparent = true;
  Sheet.AutoSize = false;
  Sheet.SetSize(Width, Height);
  const std::string Path = Name.empty() ? std::string() : FindAsset(Name, Folder, ImageExtensions);
  if (Path.empty())
    Sheet.Clear();
  else
    Sheet.LoadFromFileAt(Path, TPoint{0, Top}, false);
}

void TVekgPlayerItem::LoadBattlerGraphics() {
  ApplyArmourConditions();
  const TVekAnimation2Item *Set = BattlerSet();
  for (int32_t P = 0; P < BattlerPoseCount; ++P) {
    TNimbraSheet &Sheet = *Ensure(PoseSheets[P]);
    // The mirrored twin of pose P sits 32 entries further on; DrawPoseStrip adds the same distance
    // when Facing is not 0.
    TNimbraSheet &Mirror = *Ensure(PoseSheets[BattlerPoseCount + P]);
    // A hero without a set stands without pictures.
    if (!Set) {
      Sheet.FreePixels();
      Mirror.FreePixels();
      continue;
    }
    const TVekBattleMyCharacterItem &Pose = *Set->Poses().GetByIndex(P);
    LoadStrip(Sheet, "BattleCharSet", Pose.FileName, Low32(int64_t{Pose.Row} * PoseCellSize), 3 * PoseCellSize,
              PoseCellSize);
    MirrorCells(Mirror, Sheet, PoseCellSize);
  }
  // Hand 0 owns sheets 0 to 3 and hand 1 sheets 4 to 7. They are freed before anything is loaded,
  // so a weapon without a picture or a projectile does not show those of the weapon held before.
  for (int32_t Hand = 0; Hand < 2; ++Hand) {
    const int32_t Base = 4 * Hand;
    for (int32_t K = 0; K < 4; ++K)
      Ensure(WeaponSheets[Base + K])->FreePixels();
    const TVekItemItem *Item = SlotItem(Hand);
    // In slot 1 an item that is no weapon, such as a shield, has no strip to swing.
    if (!Set || !Item || (Hand == 1 && !Item->IsWeapon()))
      continue;
    const TVekCBADataItem &D = DataFor(Item->BattlerAnimations, Id);
    // Index picks the entry in the set's weapon list and Slot the sheet for it, with the mirrored
    // copy right behind. The projectile of hand 1 goes to sheet 6 and its mirror image to 7.
    auto Load = [&](int32_t Index, int32_t Slot) {
      const TVekCBAWeaponItem &W = *Set->Weapons().GetByIndex(Index);
      LoadStrip(*WeaponSheets[Slot], "BattleWeapon", W.FileName, Low32(int64_t{W.Row} * WeaponCellSize),
                3 * WeaponCellSize, WeaponCellSize);
      MirrorCells(*WeaponSheets[Slot + 1], *WeaponSheets[Slot], WeaponCellSize);
    };
    if (D.WeaponStrip >= 0)
      Load(D.WeaponStrip, Base);
    if (D.Ranged)
      Load(D.ProjectileStrip, Base + 2);
  }
}

// Condition 1 is the dead one. When no condition is left, an interrupted strike or its way back
// goes on from SavedState; anything else becomes bsActionOver, from which StepState picks standing
// or defending on its next run.
void TVekgPlayerItem::RefreshConditionPose() {
  const int32_t S = StrongestCondition();
  if (S > 0)
    State = S == 1 ? bsDead : bsCondition;
  else if (SavedState == bsStrikeHand0 || SavedState == bsStrikeHand1 || SavedState == bsStrikeReturn)
    State = SavedState;
  else
    State = bsActionOver;
}

// Facing 0 looks left and 1 looks right, mirrored. An enemy at exactly the hero's X counts for
// both directions, and enemies that are not Present are ignored. For a hero at X 200 with enemies
// at 100 and 250, a back attack gives 1 and an ordinary battle gives 0.
int32_t TVekgPlayerItem::HeroFacing(int32_t C, int32_t I) const {
  auto SomeEnemy = [this](bool AtOrRight) {
    for (int32_t K = 0; VekgMonster && K < VekgMonster->Count(); ++K) {
      const TVekgMonsterItem &E = *VekgMonster->Items(K);
      if (E.Present && (AtOrRight ? E.X >= X : E.X <= X))
        return true;
    }
    return false;
  };
  if (C == bcBackAttack)
    return SomeEnemy(true) ? 1 : 0;
  // Neighbours in the party look opposite ways: index 0 gives 0, index 1 gives 1. Adding 2 before
  // the second remainder keeps a negative index within 0 and 1.
  if (C == bcSurround || C == bcPincer)
    return ((I % 2) + 2) % 2;
  return SomeEnemy(false) ? 0 : 1;
}

bool TVekgPlayerItem::SelectAttackHand(int32_t Hand) {
  ActiveHand = Hand;
  HitCount = 0;
  ProjectilePath = ProjectileTargets = 0;
  Ranged = false;
  bool Result = Hand == 1;
  if (const TVekItemItem *W = HandWeaponAt(Hand)) {
    const TVekCBADataItem &D = HandData(Hand);
    // This rewrites the action itself, so the wider target still holds when the second hand
    // strikes. An action aimed at a hero is left as it is.
    if (W->AttacksAll && Action->TargetKind == atOneEnemy)
      Action->TargetKind = atAllEnemies;
    Ranged = D.Ranged;
    ProjectileSpeed = D.ProjectileSpeed;
    HitCount = D.HitCount;
    ProjectilePath = W->ProjectilePath;
    ProjectileTargets = W->ProjectileTargets;
    // Flying to the middle of the troop or to every enemy suits a weapon that attacks all. Any
    // other weapon falls back to the action's own target, while target kind 3 is kept.
    if (Ranged && (ProjectileTargets == 1 || ProjectileTargets == 2) && !W->AttacksAll)
      ProjectileTargets = 0;
    Result = Hand == 0;
  }
  // Speeds 0, 1 and 2 give flights of 40, 80 and 120 ticks, which is 20, 40 and 60 updates because
  // PoseTimer grows by 2. Other speeds keep the earlier value. FlightTicks is a divisor in the
  // projectile code and must never become 0.
  if (ProjectileSpeed >= 0 && ProjectileSpeed <= 2)
    FlightTicks = 40 * (ProjectileSpeed + 1);
  // Bare hands strike as hand 0 only when slot 1 is empty too. Otherwise the result is false and
  // BeginStrike turns to hand 1, even if slot 1 holds just a shield.
  if (Hand == 0 && !HandWeaponAt(0))
    Result = GetEquipment(1) == 0;
  return Result;
}

void TVekgPlayerItem::PlayWeaponAnimation(int32_t AnimationId) {
  // An id of 0 or less means no animation. The target kind decides whether the party list or the
  // troop list runs it, and StrikeStep later waits on the running flags of those two lists.
  if (AnimationId <= 0 || !VekgPlayer || !VekgMonster)
    return;
  const bool Mirror = Facing != 0;
  switch (Action->TargetKind) {
  case atOneHero:
    VekgPlayer->StartBattleAnimation(AnimationId, Mirror, Action->TargetIndex);
    break;
  case atAllHeroes:
    VekgPlayer->StartBattleAnimation(AnimationId, Mirror, batWholeTroop);
    break;
  case atOneEnemy:
    VekgMonster->StartBattleAnimation(AnimationId, Mirror, Action->TargetIndex);
    break;
  case atAllEnemies:
    VekgMonster->StartBattleAnimation(AnimationId, Mirror, batWholeTroop);
    break;
  default:
    VekgPlayer->StartBattleAnimation(AnimationId, Mirror, batScreen);
    break;
  }
}

// ---- poses ----

int32_t TVekgPlayerItem::CurrentPose() const {
  switch (State) {
  case bsStanding:
    return 0;
  case bsStrikeHand0:
  case 3:
    // Poses 1 and 2 are the strikes of the two hands. Mirroring swaps the sides of the body, so
    // hand 0 uses pose 1 when Facing is 0 and pose 2 when it is 1, and hand 1 the reverse.
    return State == bsStrikeHand0 && Facing == 1 ? 2 : 1;
  case bsStrikeHand1:
    return Facing == 1 ? 1 : 2;
  case bsSkillReturn:
  case bsStepForward:
    return 8;
  case bsSkill:
    return SkillData().SkillPose;
  case bsItem:
    return 11;
  case bsDead:
    return 4;
  case bsHit:
    return 5;
  case bsCondition: {
    const TVekStatusItem *C = DbStates ? DbStates->FindById(StrongestCondition()) : nullptr;
    return C ? C->BattlerPose : 0;
  }
  case bsDefending:
    return 7;
  case bsStrikeReturn:
  case bsRunningAway:
    return 9;
  case bsVictory:
    return 10;
  default:
    return 0;
  }
}

int32_t TVekgPlayerItem::PoseAnimationFrames() const {
  return PoseAnimation && PoseAnimation->Animation ? PoseAnimation->Animation->FrameCount() : 0;
}

// An animated pose is measured in half frames, as PoseAnimationFrame advances once per update and
// a frame lasts two: 10 frames are done at count 18. A strip pose lasts until PoseTimer reaches
// 60, or 30 updates. If the animation is not found the limit is -2 and the pose is done at once.
bool TVekgPlayerItem::PoseDone() const {
  const TVekAnimation2Item *Set = BattlerSet();
  const int32_t P = CurrentPose();
  const TVekBattleMyCharacterItem *Pose = Set ? PoseAt(Set, P) : nullptr;
  if (Pose && Pose->PoseKind != 0) {
    const TVekAnimationItem *A = DbAnimations ? DbAnimations->FindById(Pose->AnimationId) : nullptr;
    return PoseAnimationFrame >= 2 * (A ? A->FrameCount() : 0) - 2;
  }
  return PoseTimer >= 60;
}

void TVekgPlayerItem::StartPoseAnimation(int32_t AnimationId, int32_t Mirror) {
  if (!PoseAnimation)
    PoseAnimation = std::make_unique<TVekAnimationGraphic>();
  // Entering another state forgets the bound id, so the same animation starts over from its first
  // frame. Within one state a repeated call with the same id leaves the counter running, which
  // lets the update and the drawing call this every frame.
  if (State != PoseAnimationState) {
    PoseAnimationState = State;
    PoseAnimationId = -1;
  }
  // Set before the early return, so a change of facing shows without restarting the animation.
  PoseAnimation->Mirrored = Mirror;
  if (AnimationId == PoseAnimationId)
    return;
  PoseAnimationId = AnimationId;
  PoseAnimationFrame = 0;
  if (AnimationId > 0)
    PoseAnimation->SetAnimation(DbAnimations->GetById(AnimationId), Mirror != 0, false);
  else
    PoseAnimation->SetAnimation(nullptr, false, false);
}

// ---- the update ----

void TVekgPlayerItem::UpdateBattler() {
  if (!Present)
    return;
  UpdateFlashAndShake();
  // The flash and shake above go on during a battle event, but timers, states and strikes stand
  // still, so an action resumes exactly where it was.
  if (BattleEventRunning())
    return;
  if (PopupTimer > 0)
    PopupTimer -= 4;
  // The limits 25, 50 and 60 used below count in this unit, two per update. After a reset to 0,
  // the next update therefore sees 2.
  PoseTimer += 2;
  TVekgBattlerLinks &Links = BattlerLinks();
  // In this mode the state machine is not stepped: heroes without condition 1 cheer, and a dead
  // one keeps its state.
  if (Links.EndMode() == 2) {
    if (StrongestCondition() != 1)
      State = bsVictory;
  } else {
    StepRow();
    // StepState comes before StepAction so that a hit pose ending now hands its interrupted strike
    // on within the same update. The cell is chosen after both and thus fits the new state.
    StepState();
    StepAction();
  }

  const TVekAnimation2Item *Set = BattlerSet();
  switch (State) {
  case bsStrikeHand0:
  case bsStrikeHand1:
    PoseCell = Set ? Set->StrikeCell(PoseTimer) : std::min(PoseTimer / 20, 2);
    break;
  case bsHit: {
    // A hit runs to the last cell and stays there for the fourth step: PoseTimer 45 and 65 both
    // give cell 2. The default states swing back instead, so 65 gives cell 1.
    static constexpr int32_t Cells[4] = {0, 1, 2, 2};
    PoseCell = Cells[(PoseTimer / 20) % 4];
    break;
  }
  case bsDefending:
    PoseCell = std::min(PoseTimer / 20, 2);
    break;
  default: {
    static constexpr int32_t Cells[4] = {0, 1, 2, 1};
    PoseCell = Cells[(PoseTimer / 20) % 4];
    break;
  }
  }
  // Strips have three cells, so a number outside 0 to 2 would read beyond the picture.
  PoseCell = std::clamp(PoseCell, 0, 2);

  if (PoseAnimationId > 0) {
    ++PoseAnimationFrame;
    // The counter holds half frames. With 8 frames End is 16: strike, skill, dead and defending
    // poses stop at 15, which shows frame 7, and the other states start again at 0.
    const int32_t End = 2 * PoseAnimationFrames();
    if (PoseAnimationFrame >= End) {
      const bool Holds = State == bsStrikeHand0 || State == bsStrikeHand1 || State == bsSkill ||
                         State == bsDead || State == bsDefending;
      // An animation without frames stays on its first.
      PoseAnimationFrame = Holds && End > 0 ? End - 1 : 0;
    }
  }

  // Strike animations are bound here, while DrawBattler binds those of the other states. With
  // WeaponDisplay 1 the weapon's own animation takes the place of the pose's.
  if (State == bsStrikeHand0 || State == bsStrikeHand1) {
    const int32_t Hand = State == bsStrikeHand0 ? 0 : 1;
    const TVekCBADataItem &D = HandData(Hand);
    if (HandWeaponAt(Hand) && D.WeaponDisplay == 1) {
      StartPoseAnimation(D.AnimationId, Facing);
    } else {
      // A pose drawn from its strip binds no animation, so none of its sounds play.
      const TVekBattleMyCharacterItem *Pose = PoseAt(Set, CurrentPose());
      StartPoseAnimation(Pose && Pose->PoseKind != 0 ? Pose->AnimationId : 0, Facing);
    }
  }
  // Frames last two counts, and the sound is asked for on the odd one: count 1 plays the sounds of
  // frame 0, count 3 those of frame 1.
  if (PoseAnimationId > 0 && PoseAnimationFrame % 2 == 1)
    PoseAnimation->PlayFrameSounds(PoseAnimationFrame / 2);
}

void TVekgPlayerItem::StepRow() {
  if (RequestedRow == Row)
    return;
  const int32_t C = BattlerLinks().BattleCondition();
  // Row 0 is the front, 24 pixels nearer the enemy. A hero at X 240 with Facing 0 goes to 264 when
  // sent to the back row. Facing 1 turns the shift round, except in a back attack or a pincer.
  int32_t Shift = RequestedRow == 0 ? -24 : 24;
  if (Facing == 1 && C != bcBackAttack && C != bcPincer)
    Shift = -Shift;
  X = Low32(int64_t{X} + Shift);
  // The home position moves along, otherwise StepBack would return the hero to its old row.
  HomeX = X;
  Row = RequestedRow;
}

void TVekgPlayerItem::StepState() {
  switch (State) {
  case bsItem:
    if (PoseDone()) {
      PoseTimer = 0;
      State = bsActionOver;
    }
    break;
  case bsRowChange:
    State = bsActionOver;
    break;
  case bsHit:
    if (PoseDone()) {
      PoseTimer = 0;
      // A hit taken during a strike, a skill or the way back interrupts it only for the length of
      // the hit pose. SavedState names what to resume, with PoseTimer starting from 0.
      const bool Back = SavedState == bsStrikeHand0 || SavedState == bsStrikeHand1 || SavedState == bsSkill ||
                        SavedState == bsStrikeReturn;
      State = Back ? SavedState : uint8_t{bsActionOver};
    }
    break;
  case bsCondition:
  case bsDefending:
    if (QueueState == 2)
      QueueState = 0;
    break;
  case bsActionOver:
  case bsActionOver2:
    QueueState = 0;
    // A condition outranks defending. BasicType 2 is the defend action, whose pose is kept after
    // the action is over.
    if (StrongestCondition() > 0)
      State = bsCondition;
    else
      State = Action->BasicType == 2 ? bsDefending : bsStanding;
    break;
  case bsRunningAway:
    // Moves away from the side the hero faces, 6 pixels per update: to the right with Facing 0, to
    // the left with 1.
    if (BattlerLinks().EscapeAllowed())
      X = Low32(int64_t{X} + (Facing == 0 ? 6 : -6));
    break;
  default:
    break;
  }
}

void TVekgPlayerItem::StepAction() {
  const bool Moves = MoveKind != 0;
  switch (State) {
  case bsStepForward:
    // A hero that strikes in place skips the way there; the short circuit keeps StepForward from
    // moving it.
    if (!Moves || StepForward())
      BeginStrike();
    break;
  case bsStrikeHand0:
    if (StrikeStep()) {
      // A positive id means that a second weapon strikes as well. The counters restart and
      // SelectAttackHand loads that hand's hit count and projectile values before anything plays.
      // A ranged weapon has its animation started by StrikeStep when the projectile lands.
      const int32_t Second = SecondAttackAnimation();
      if (Second > 0) {
        State = bsStrikeHand1;
        PoseTimer = StrikesShown = StrikesApplied = 0;
        SelectAttackHand(1);
        if (!Ranged)
          PlayWeaponAnimation(Second);
      } else {
        EndAction(bsStrikeReturn);
      }
    }
    break;
  case bsStrikeHand1:
    if (StrikeStep())
      EndAction(bsStrikeReturn);
    break;
  case bsSkill:
    if (StrikeStep())
      EndAction(MoveKind == 3 ? uint8_t{bsStrikeReturn} : uint8_t{bsSkillReturn});
    break;
  case bsSkillReturn:
  case bsStrikeReturn:
    // A hero that did not move never gets here through EndAction, which sends it straight to
    // bsActionOver.
    if (Moves && StepBack())
      State = bsActionOver;
    break;
  default:
    break;
  }
}

void TVekgPlayerItem::BeginStrike() {
  PoseTimer = PoseAnimationFrame = StrikesShown = StrikesApplied = 0;
  // A skill needs no hand. StrikeStep starts its animation on the first update after this reset,
  // when PoseTimer is 2.
  if (ActionCategory == akSkill) {
    State = bsSkill;
    return;
  }
  if (SelectAttackHand(0)) {
    State = bsStrikeHand0;
  } else {
    SelectAttackHand(1);
    State = bsStrikeHand1;
  }
  if (!Ranged)
    PlayWeaponAnimation(FirstAttackAnimation());
}

void TVekgPlayerItem::EndAction(uint8_t AfterMoving) {
  if (MoveKind == 0) {
    State = bsActionOver;
  } else {
    State = AfterMoving;
    // StepBack covers the timer range from 25 to 50, so starting at 25 places the hero at the
    // target point.
    PoseTimer = 25;
  }
  // The call comes last because the battle may end inside it and unwind through this code; the
  // state must already be settled by then.
  BattlerLinks().RunBattleEvents(this, 2);
}

int32_t TVekgPlayerItem::JumpArc() const {
  if (MoveKind != 2)
    return 0;
  // PoseTimer 0 to 25 maps to half a turn of 128 steps; 12 gives 61, close to the top of 16
  // pixels. On the way back, 25 to 50 covers the other half, where the sine is negative. That is
  // why StepForward subtracts the arc and StepBack adds it: both lift the hero.
  const int64_t Step = (int64_t{PoseTimer} * 128 / 25) % 256;
  return static_cast<int32_t>(Sin256(static_cast<uint8_t>(Step)) * 16);
}

bool TVekgPlayerItem::StepForward() {
  const int32_t A = JumpArc();
  if (PoseTimer < 25) {
    // Moves by 25ths of the distance. From home X 240 to target X 140, PoseTimer 10 gives 200 and
    // 24 gives 144.
    X = Low32(HomeX + int64_t{PoseTimer} * (int64_t{TargetX} - HomeX) / 25);
    Y = Low32(HomeY + (int64_t{TargetY} - HomeY) * PoseTimer / 25 - A);
    return false;
  }
  if (PoseTimer < 26)
    return false;
  // The last step in between falls short of the target, so the exact position is set here.
  X = TargetX;
  Y = TargetY;
  PoseTimer = PoseAnimationFrame = 0;
  return true;
}

bool TVekgPlayerItem::StepBack() {
  const int32_t A = JumpArc();
  if (PoseTimer > 50) {
    X = HomeX;
    Y = HomeY;
    PoseTimer = PoseAnimationFrame = 0;
    return true;
  }
  if (PoseTimer > 25) {
    // The way forward run in reverse: with home 240 and target 140, the first update after
    // EndAction has PoseTimer 27 and gives 148. Past 50 the hero is put exactly at home.
    X = Low32((50 - int64_t{PoseTimer}) * (int64_t{TargetX} - HomeX) / 25 + HomeX);
    Y = Low32(A + int64_t{HomeY} + (50 - int64_t{PoseTimer}) * (int64_t{TargetY} - HomeY) / 25);
  }
  return false;
}

// ---- strikes ----

bool TVekgPlayerItem::StrikeStep() {
  TVekgBattlerLinks &Links = BattlerLinks();
  if ((Action->TargetKind == atOneHero && !SomePartyMemberAlive()) ||
      (Action->TargetKind == atOneEnemy && (!VekgMonster || VekgMonster->LivingCount() == 0)))
    return true;

  int64_t Repeat = 1;
  if (ComboCommand == CurrentCommand && DbBattle) {
    // A command the list lacks repeats nothing.
    const TVekBattleCMDItem *Command = DbBattle->Commands.FindById(CurrentCommand);
    if (Command && Command->Kind < 3)
      Repeat = ComboCount;
  }
  const bool Skill = State == bsSkill;
  bool M;
  if (Skill) {
    const int32_t Previous = PlannedStrikes;
    PlannedStrikes = ClampValue(Repeat * HitCount, INT32_MIN, INT32_MAX);
    // With three strikes planned, the first two need not wait for the end of the pose once their
    // effect is applied; the last one does, through the PoseFinished test below.
    M = StrikesShown < int64_t{Previous} - 1;
    if (PoseTimer == 2)
      Links.PlaySkillAnimation(*this);
  } else {
    // The plan is worked out anew on every update, so the later multiplication by the troop size
    // does not build up. HitCount 0 with a combo of 3 and a double attack gives 3 * 1 * 2 = 6
    // strikes.
    int64_t N = Repeat * (int64_t{HitCount} + 1);
    if (AttacksTwice())
      N *= 2;
    PlannedStrikes = ClampValue(N, INT32_MIN, INT32_MAX);
    M = false;
  }

  bool FlightOver = true;
  if (Ranged) {
    const int32_t TroopSize = VekgMonster ? VekgMonster->Count() : 0;
    if (ProjectileTargets == 3 && TroopSize > 0) {
      PlannedStrikes = ClampValue(int64_t{PlannedStrikes} * TroopSize, INT32_MIN, INT32_MAX);
      // Strikes go round the troop: with four enemies, the sixth strike (StrikesShown 5) aims at
      // index 1. The double remainder keeps the index valid even for a negative count.
      Action->TargetIndex = ((StrikesShown % TroopSize) + TroopSize) % TroopSize;
      if (!VekgMonster->Items(Action->TargetIndex)->IsAlive()) {
        // The skipped enemy counts as struck too, so the next living one is struck once.
        ++StrikesShown;
        StrikesApplied = std::max(StrikesApplied, StrikesShown);
        return StrikesShown >= PlannedStrikes && PoseTimer < 3;
      }
    }
    if (StrikesShown >= PlannedStrikes && PoseTimer < 3)
      return true;
    // A hero striking its own side sends no projectile; FlightOver stays true, so the strike does
    // not wait for a flight.
    if (AttacksAlliesAtRandom()) {
      M = true;
    } else {
      FlightOver = UpdateProjectiles();
      // A straight flight arrives at its end. The curved one flies out and back and meets the
      // target halfway: with 80 ticks the animation plays at 80 or at 40. The exact comparison
      // works because the timer is even and so are these values.
      const int32_t HitAt = ProjectilePath == 0 ? FlightTicks : FlightTicks / 2;
      if (PoseTimer == HitAt) {
        const int32_t Second = SecondAttackAnimation();
        PlayWeaponAnimation(ActiveHand == 1 && Second > 0 ? Second : FirstAttackAnimation());
      }
    }
  }

  const TVekAnimation2Item *Set = BattlerSet();
  const TVekBattleMyCharacterItem *Pose = PoseAt(Set, CurrentPose());
  const bool PoseFinished =
      (!Pose || Pose->PoseKind == 0 || PoseAnimationFrame >= 2 * PoseAnimationFrames() - 2) && PoseTimer > 59;
  if (PoseFinished)
    M = M || (FlightOver && !TroopAnimationRunning());

  // The effect waits until the flight and the animations on both sides are over, so damage does
  // not appear before the blow is seen.
  if (FlightOver && PoseTimer > 59 && !PartyAnimationRunning() && !TroopAnimationRunning() &&
      StrikesShown >= StrikesApplied) {
    if (!Skill) {
      ApplyAction();
      ++StrikesApplied;
      // The strike can leave the hero itself unable to act; the remaining strikes are then
      // dropped.
      if (IsIncapacitated())
        return true;
      Links.RetargetIfDead(*this);
    } else if (!Links.PlayReflectedAnimation(*this)) {
      ApplySkill();
      ++StrikesApplied;
      // Should the caster be hit by its own skill, StepState brings it back to bsSkill after the
      // hit pose, and the remaining strikes follow.
      SavedState = bsSkill;
      if (IsIncapacitated())
        return true;
      // Holds the strike for at least one more update after its effect, even if the pose is
      // already finished.
      M = false;
    }
  }

  if (!M || StrikesShown >= StrikesApplied)
    return false;
  ++StrikesShown;
  PoseTimer = 0;
  if (Skill) {
    if (StrikesShown < PlannedStrikes)
      return false;
    // The skill is over, so a hit pose from here on must not lead back into it.
    SavedState = bsActionOver;
    return true;
  }
  PoseAnimationFrame = 0;
  if (StrikesShown >= PlannedStrikes)
    return true;
  if (!Ranged) {
    const int32_t Second = SecondAttackAnimation();
    // Hand 1 may be striking alone, after BeginStrike found no weapon in slot 0. There is then no
    // second animation and the first one serves.
    PlayWeaponAnimation(ActiveHand == 1 && Second > 0 ? Second : FirstAttackAnimation());
  }
  return false;
}

// StrikeAll matters for group targets alone: it sends them through StrikeTarget instead of
// HeroStrikeTarget. A single target takes the latter in both cases, and a null member is passed
// over.
void TVekgPlayerItem::StrikeActionTargets(bool StrikeAll) {
  TVekgBattlerLinks &Links = BattlerLinks();
  auto Hit = [&](TVekgUnitItem *Target, bool All) {
    if (!Target)
      return;
    if (All && StrikeAll)
      Links.StrikeTarget(*this, *Target);
    else
      Links.HeroStrikeTarget(*this, *Target);
  };
  switch (Action->TargetKind) {
  case atOneHero:
    Hit(PartyMember(Action->TargetIndex), false);
    break;
  case atAllHeroes:
    for (int32_t I = 0; VekgPartyInfo && I < VekgPartyInfo->GetMemberCount(); ++I)
      Hit(PartyMember(I), true);
    break;
  case atOneEnemy:
    Hit(TroopMember(Action->TargetIndex), false);
    break;
  case atAllEnemies:
    for (int32_t I = 0; VekgMonster && I < VekgMonster->Count(); ++I)
      Hit(TroopMember(I), true);
    break;
  default:
    break;
  }
}

void TVekgPlayerItem::ApplyAction() {
  if (ActionCategory == akSkill) {
    // The cost is paid before the effect, and once per call. StrikeStep calls this for each strike
    // it applies, so several strikes pay several times.
    LoseSp(SkillSpCost(Action->SkillId));
    BattlerLinks().PerformSkill(*this);
    return;
  }
  const int32_t Cost = WeaponSpCost();
  // Half the cost is rounded up: 5 becomes 3, and 1 stays 1.
  LoseSp(HalvesSpCost() ? Low32((int64_t{Cost} + 1) / 2) : Cost);
  StrikeActionTargets(false);
}

void TVekgPlayerItem::ApplySkill() {
  if (ActionCategory == akSkill) {
    LoseSp(SkillSpCost(Action->SkillId));
    BattlerLinks().ApplySkillToTargets(*this);
    return;
  }
  const int32_t Cost = WeaponSpCost();
  LoseSp(HalvesSpCost() ? Low32((int64_t{Cost} + 1) / 2) : Cost);
  StrikeActionTargets(true);
}

// ---- projectiles ----

void TVekgPlayerItem::AimProjectile(int32_t Slot, int32_t TX, int32_t TY) {
  const int64_t T = PoseTimer, F = FlightTicks;
  // The straight path is a plain proportion of the flight: from X 240 to 100 with 20 of 40 ticks
  // gone, the projectile is at 170.
  if (ProjectilePath == 0) {
    ProjectileX[Slot] = Low32(X + (int64_t{TX} - X) * T / F);
    ProjectileY[Slot] = Low32(Y + (int64_t{TY} - Y) * T / F);
    return;
  }
  // The curved path is a loop around the midpoint between hero and target, its radius half their
  // distance. The angle starts at 0 on the hero's side, is near 127 on the target's side at half
  // time and comes back at the end. The sign of Swing depends on which side the target is, and the
  // height is halved to flatten the loop.
  const double DX = double(X) - TX, DY = double(TY) - Y;
  const double R = std::sqrt(DX * DX + DY * DY) * 0.5;
  const uint8_t Angle = static_cast<uint8_t>(T * 255 / F);
  const int64_t MX = (int64_t{X} + TX) / 2, MY = (int64_t{TY} + Y) / 2;
  const int64_t Swing = static_cast<int64_t>(Cos256(Angle) * R);
  ProjectileX[Slot] = Low32(TX < X ? MX + Swing : MX - Swing);
  ProjectileY[Slot] = Low32(MY - static_cast<int64_t>(Sin256(Angle) * R * 0.5));
}

bool TVekgPlayerItem::UpdateProjectiles() {
  PoseCell = (PoseTimer / FlightTicks) % 3;
  // From here on the positions stay as last computed; DrawBattler stops showing projectiles at the
  // same tick.
  if (PoseTimer > FlightTicks - 1)
    return true;
  const int32_t TroopSize = VekgMonster ? VekgMonster->Count() : 0;
  if (ProjectileTargets == 1) {
    // An empty troop has no middle to fly to.
    if (TroopSize == 0)
      return false;
    int64_t SX = 0, SY = 0;
    for (int32_t I = 0; I < TroopSize; ++I)
      if (const TVekgUnitItem *E = TroopMember(I); E->Present) {
        SX += E->X;
        SY += E->Y;
      }
    AimProjectile(0, Low32(SX / TroopSize), Low32(SY / TroopSize));
  } else if (ProjectileTargets == 2) {
    for (int32_t I = 0; I < std::min(TroopSize, ProjectileSlots); ++I)
      AimProjectile(I, TroopMember(I)->X, TroopMember(I)->Y);
  } else if (const TVekgUnitItem *E = TroopMember(Action->TargetIndex)) {
    AimProjectile(0, E->X, E->Y);
  }
  return false;
}

// ---- drawing ----

void TVekgPlayerItem::TintSheet(TNimbraSheet &Sheet) {
  // Two controls are set in turn, the hero's own flash and then the tone of the whole screen. Both
  // change during battle, so the sheet is tinted again before each draw.
  Sheet.ColorControl1().SetTint(FlashRed, FlashGreen, FlashBlue, static_cast<int32_t>(std::nearbyint(FlashStrength)),
                                true);
  int32_t TR, TG, TB, TS, FR, FG, FB, FL;
  ScreenLinks().ScreenTone(TR, TG, TB, TS, FR, FG, FB, FL);
  Sheet.ColorControl2().SetAll(TR, TG, TB, TS, FR, FG, FB, FL, true);
}

void TVekgPlayerItem::DrawPoseStrip(TNimbraBoard &Board, int32_t PX, int32_t PY, int32_t Pose) {
  // Poses past the 32 that have sheets (a longer stored list) show nothing.
  if (Pose < 0 || Pose >= BattlerPoseCount)
    return;
  TNimbraSheet *Sheet = PoseSheets[(Facing != 0 ? BattlerPoseCount : 0) + Pose].get();
  if (!Sheet)
    return;
  TintSheet(*Sheet);
  const TRect Cell{PoseCell * PoseCellSize, 0, PoseCell * PoseCellSize + PoseCellSize, PoseCellSize};
  if (MoveKind > 0 && TrailShown == 1) {
    struct TGhost {
      int32_t X, Y, NewerX, NewerY, Opacity;
    };
    // Listed from the oldest and faintest to the newest, so that newer images cover older ones and
    // the hero covers them all. A ghost is skipped when either of its coordinates equals that of
    // the next newer position.
    const TGhost Ghosts[3] = {{TrailX3, TrailY3, TrailX2, TrailY2, 64},
                              {TrailX2, TrailY2, TrailX1, TrailY1, 128},
                              {TrailX1, TrailY1, X, Y, 192}};
    for (const TGhost &G : Ghosts) {
      if (G.X == G.NewerX || G.Y == G.NewerY)
        continue;
      Sheet->Opacity = G.Opacity;
      Board.Draw(Low32(int64_t{G.X} - 24), Low32(int64_t{G.Y} - 24), *Sheet, Cell);
    }
  }
  // The loop above leaves the sheet half transparent, so full opacity has to be restored for the
  // hero.
  Sheet->Opacity = 255;
  Board.Draw(Low32(int64_t{PX} - 24), Low32(int64_t{PY} - 24), *Sheet, Cell);
  // The oldest entry is overwritten first; in another order one position would spread through the
  // whole trail. It is recorded even while no ghosts show, so a trail starts from real positions.
  TrailX3 = TrailX2;
  TrailY3 = TrailY2;
  TrailX2 = TrailX1;
  TrailY2 = TrailY1;
  TrailX1 = X;
  TrailY1 = Y;
}

void TVekgPlayerItem::DrawBattler(TNimbraBoard &Board) {
  const int32_t ShakeX = ScreenLinks().ShakeX(), ShakeY = ScreenLinks().ShakeY();
  const int32_t PX = Low32(int64_t{ShakeX} + X + ShakeOffset);
  const int32_t PY = Low32(int64_t{ShakeY} + Y);
  const int32_t Mirror = Facing != 0 ? 1 : 0;
  const TVekAnimation2Item *Set = BattlerSet();
  if (!Set)
    return;
  const int32_t P = CurrentPose();
  const TVekBattleMyCharacterItem &Pose = *Set->Poses().GetByIndex(P);

  const bool Striking = State == bsStrikeHand0 || State == bsStrikeHand1;
  // Hand is 1 for states that are no strike as well, so W, D and what follows from them count only
  // together with Striking.
  const int32_t Hand = State == bsStrikeHand0 ? 0 : 1;
  const TVekItemItem *W = HandWeaponAt(Hand);
  const TVekCBADataItem &D = HandData(Hand);
  // These are the two cases in which CurrentPose gives pose 2. The weapon is then drawn after the
  // body and covers it; otherwise the body covers the weapon.
  const bool InFront = (State == bsStrikeHand1 && Facing == 0) || (State == bsStrikeHand0 && Facing == 1);
  const bool WeaponShown = W && (D.WeaponDisplay == 1 || D.WeaponStrip >= 0);
  const bool WeaponAnimation = W && D.WeaponDisplay == 1;

  auto DrawPoseAnimation = [&] {
    if (PoseAnimationId <= 0 || !PoseAnimation->Animation)
      return;
    PoseAnimation->DrawFrameTinted(Board, PX, PY, PoseAnimationFrame / 2, PoseAnimation->Animation->LargeCells,
                                   FlashRed, FlashGreen, FlashBlue, FlashStrength);
  };
  auto DrawWeaponStrip = [&] {
    TNimbraSheet *Sheet = WeaponSheets[4 * Hand + Mirror].get();
    if (!Sheet || Sheet->Width() == 0)
      return;
    TintSheet(*Sheet);
    Board.Draw(Low32(int64_t{PX} - 32), Low32(int64_t{PY} - 32), *Sheet,
               TRect{PoseCell * WeaponCellSize, 0, PoseCell * WeaponCellSize + WeaponCellSize, WeaponCellSize});
  };

  if (Pose.PoseKind != 0) {
    if (!Striking) {
      // Bound at drawing time because UpdateBattler binds animations for the strike states alone.
      // Calling it every frame is harmless while state and id stay the same.
      StartPoseAnimation(Pose.AnimationId, Mirror);
      DrawPoseAnimation();
    } else if (!WeaponShown || WeaponAnimation) {
      DrawPoseAnimation();
    } else {
      if (!InFront)
        DrawWeaponStrip();
      DrawPoseAnimation();
      if (InFront)
        DrawWeaponStrip();
    }
  } else if (!Striking || !WeaponShown) {
    DrawPoseStrip(Board, PX, PY, P);
  } else if (WeaponAnimation) {
    DrawPoseAnimation();
  } else {
    if (!InFront)
      DrawWeaponStrip();
    DrawPoseStrip(Board, PX, PY, P);
    if (InFront)
      DrawWeaponStrip();
  }

  // Starts at the first update after a strike's reset, when the positions have been computed for
  // this flight, and ends before the tick of arrival. The sheet is two past the hand's weapon
  // strip: hand 1 mirrored uses 7.
  if (Ranged && Striking && PoseTimer > 1 && PoseTimer < FlightTicks) {
    TNimbraSheet *Sheet = WeaponSheets[4 * Hand + 2 + Mirror].get();
    if (!Sheet || Sheet->Width() == 0)
      return;
    TintSheet(*Sheet);
    const TRect Cell{PoseCell * WeaponCellSize, 0, PoseCell * WeaponCellSize + WeaponCellSize, WeaponCellSize};
    auto DrawAt = [&](int32_t Slot) {
      // The stored positions leave out the screen shake, so it is added here to keep projectiles
      // in step with the battlers.
      Board.Draw(Low32(int64_t{ProjectileX[Slot]} + ShakeX - 32), Low32(int64_t{ProjectileY[Slot]} + ShakeY - 32),
                 *Sheet, Cell);
    };
    if (ProjectileTargets == 2) {
      for (int32_t I = 0; VekgMonster && I < std::min(VekgMonster->Count(), ProjectileSlots); ++I)
        if (VekgMonster->Items(I)->IsAlive())
          DrawAt(I);
    } else {
      DrawAt(0);
    }
  }
}

void TVekgPlayerItem::DrawAnimationAt(TNimbraBoard &Board, TVekAnimationGraphic &Graphic, int32_t AnimationId,
                                      int32_t Frame) {
  const TVekAnimationItem *A = DbAnimations ? DbAnimations->FindById(AnimationId) : nullptr;
  if (!A)
    return;
  // Position 0 places the animation at the hero's head, 24 pixels up, 2 at the feet, 24 down, and
  // other values at the middle.
  const int32_t Offset = A->Position == 0 ? -24 : A->Position == 2 ? 24 : 0;
  Graphic.DrawFrame(Board, X, Low32(int64_t{Y} + Offset), Frame, A->LargeCells);
}

} // namespace fbw
