/*
 * Builds the enemy side of a battle from a database troop and then steps it frame by frame.
 * SetupTroop fills the list, settles which battle condition can really be formed, and only then
 * places, turns and charges the enemies, because all three depend on that condition. UpdateBattle
 * advances each enemy's timers and then the one animation the troop shares, which
 * StartBattleAnimation begins. An enemy keeps its own HP, SP and pictures but reads its stats from
 * the database through MonsterId, so that id must be valid before a stat is asked for.
 */
#include "battlers/VGD_Monster.h"

#include <algorithm>

#include "battlers/VGD_BattlerLinks.h"
#include "battlers/VGD_Player.h"
#include "battlers/VGD_SideAnimation.h"
#include "data/AssetLookup.h"
#include "data/DataBaseObj.h"
#include "data/VD_Animation.h"
#include "data/VD_Battle.h"
#include "data/VD_MonGroup.h"
#include "data/VD_Monster.h"
#include "media/Random.h"
#include "resources/StringTable.h"
#include "shell/GR_Animation.h"
#include "world/SaveData.h"
#include "world/VGD_PartyInfo.h"
#include "world/VGD_System.h"

namespace fbw {

namespace {

std::unique_ptr<TNimbraSheet> NewEnemySheet() {
  auto S = std::make_unique<TNimbraSheet>();
  S->Transparent = true;
  S->AutoSize = true;
  return S;
}

// The heroes taking part, in party order.
template <class TTest> bool SomePresentHero(TTest Test) {
  if (!VekgPartyInfo)
    return false;
  for (int32_t Slot = 0; Slot < VekgPartyInfo->GetMemberCount(); ++Slot) {
    const TVekgPlayerItem *Hero = VekgPartyInfo->GetMember(Slot);
    if (Hero && Hero->Present && Test(*Hero))
      return true;
  }
  return false;
}

} // namespace

// ---- one enemy ----

TVekgMonsterItem::TVekgMonsterItem(int32_t AId)
    : TVekgUnitItem(AId), Sheet(NewEnemySheet()), MirroredSheet(NewEnemySheet()) {
  Clear();
}

TVekgMonsterItem::~TVekgMonsterItem() = default;

void TVekgMonsterItem::Clear() {
  TVekgUnitItem::Clear();
  MonsterId = 0;
  Hp = 0;
  Sp = 0;
  if (Sheet)
    Sheet->FreePixels();
  if (MirroredSheet)
    MirroredSheet->FreePixels();
  FlashRed = FlashGreen = FlashBlue = 100;
  FlashStrength = 0;
  FlashFrames = 0;
  BlinkTimer = 0;
  CurrentClass = 0;
  Gauge = 0;
  // The random start keeps enemies that float from bobbing in step, since the drawing code takes
  // the bob from this counter.
  PoseTimer = Random(64);
}

const TVekMonsterItem &TVekgMonsterItem::DbMonster() const { return *DbMonsters->GetById(MonsterId); }

void TVekgMonsterItem::LoadPicture() {
  const TVekMonsterItem &M = DbMonster();
  const std::string Path = FindAsset(M.PictureName, "Monster", ImageExtensions);
  // Both sheets load the same file and get the same hue, so they differ only by the flip at the
  // end. Without a file they stay without pixels and the enemy has height 0.
  for (TNimbraSheet *S : {Sheet.get(), MirroredSheet.get()}) {
    S->FreePixels();
    if (!Path.empty())
      S->LoadFromFile(Path, false);
    if (S->Width() == 0 || S->Height() == 0)
      S->FreePixels();
    S->RotateHue(M.Hue);
  }
  MirroredSheet->FlipHorizontal();
}

void TVekgMonsterItem::SetMonster(int32_t AMonsterId) {
  // Clear has to come first because it zeroes MonsterId, which DbMonster and LoadPicture read
  // below.
  Clear();
  MonsterId = AMonsterId;
  const TVekMonsterItem &M = DbMonster();
  Hp = M.MaxHp;
  Sp = M.MaxSp;
  LoadPicture();
}

void TVekgMonsterItem::Transform(int32_t AMonsterId) {
  DbMonsters->GetById(AMonsterId); // an id the database lacks raises before anything changes
  // The id changes before the limits are taken, so MaxHp and MaxSp already answer for the new
  // monster. An enemy with 500 HP that becomes one with at most 300 is cut to 300, while one with
  // 200 keeps 200.
  MonsterId = AMonsterId;
  Hp = std::min(Hp, MaxHp());
  Sp = std::min(Sp, MaxSp());
  LoadPicture();
  StartFlash(31, 31, 31, 31, 20);
}

std::string TVekgMonsterItem::GetName() const { return DbMonster().Name; }
int32_t TVekgMonsterItem::MaxHp() const { return DbMonster().MaxHp; }
int32_t TVekgMonsterItem::MaxSp() const { return DbMonster().MaxSp; }
int32_t TVekgMonsterItem::BaseAttack() const { return DbMonster().Attack; }
int32_t TVekgMonsterItem::BaseDefence() const { return DbMonster().Defence; }
int32_t TVekgMonsterItem::BaseMind() const { return DbMonster().Mind; }
int32_t TVekgMonsterItem::BaseAgility() const { return DbMonster().Agility; }

int32_t TVekgMonsterItem::AttributeRank(int32_t AttributeId) const {
  return DbMonster().GetAttributeRank(AttributeId);
}

int32_t TVekgMonsterItem::ConditionRank(int32_t ConditionId) const { return DbMonster().GetStateRank(ConditionId); }

double TVekgMonsterItem::CriticalChance() const {
  const TVekMonsterItem &M = DbMonster();
  // A divisor of 0 (or below) gives no critical hits rather than a division by zero.
  if (!M.CriticalHits || M.CriticalRate <= 0)
    return 0;
  // The result is a percentage: a rate of 20, one hit in twenty, gives 5.0.
  return 100.0 / M.CriticalRate;
}

int32_t TVekgMonsterItem::HitRate() const { return DbMonster().MissesOften ? 70 : 90; }

int32_t TVekgMonsterItem::ExpReward() const { return DbMonster().Exp; }
int32_t TVekgMonsterItem::GoldReward() const { return DbMonster().Gold; }
int32_t TVekgMonsterItem::DropItem() const { return DbMonster().DropItem; }
int32_t TVekgMonsterItem::DropChance() const { return DbMonster().DropRate; }

bool TVekgMonsterItem::IsVisible() const { return IsAlive() || DeathFadeTimer > 0 || SelfDestructTimer > 0; }

int32_t TVekgMonsterItem::DrawOrderKey() const {
  // SetupTroop keeps the picture's lower edge at 230 or above it on the screen, so adding 1000
  // draws a self-destructing enemy after those that are not.
  return Sheet->Height() / 2 + Y + (SelfDestructTimer > 0 ? 1000 : 0);
}

void TVekgMonsterItem::UpdateFrame() {
  UpdateFlashAndShake();
  for (int32_t *Timer : {&BlinkTimer, &DeathFadeTimer, &SelfDestructTimer})
    if (*Timer > 0)
      --*Timer;
  // Steps of 4 can pass zero, as from 2 to -2, so a finished pop-up is any value not above 0.
  if (PopupTimer > 0)
    PopupTimer -= 4;
  ++PoseTimer;
}

// ---- the troop ----

TVekgMonster::TVekgMonster() : TCatalogOf(SMissingMonster), AnimationGraphic(std::make_unique<TVekAnimationGraphic>()) {}

TVekgMonster::~TVekgMonster() {
  AnimationGraphic.reset();
  Clear();
}

void TVekgMonster::Reset() {
  Clear();
  TroopId = 0;
  AnimationGraphic->SetAnimation(nullptr, false, false);
  AnimationId = AnimationTarget = AnimationFrame = 0;
  AnimationRunning = false;
}

void TVekgMonster::SetupTroop(int32_t ATroopId) {
  const TVekMonGroupItem &Troop = *DbMonsterGroups->GetById(ATroopId);
  Clear();
  TroopId = ATroopId;
  int32_t PresentCount = 0;
  const int32_t Members = Troop.Members.Count();
  for (int32_t I = 0; I < Members; ++I) {
    const TVekMonGroupMonsterItem &Member = *Troop.Members.Items(I);
    TVekgMonsterItem &Enemy = *GetOrCreate(I + 1);
    Enemy.SetMonster(Member.MonsterId);
    Enemy.Present = !Member.Hidden;
    // The draw is skipped until one enemy is present, so random appearance cannot empty a troop
    // that has a member not hidden. Later ones stay on 0 to 8 out of 0 to 14, which is 9 times in
    // 15.
    if (PresentCount > 0 && Enemy.Present && Troop.RandomAppearance)
      Enemy.Present = Random(15) < 9;
    if (Enemy.Present)
      ++PresentCount;
  }

  TVekgBattlerLinks &Links = BattlerLinks();
  int32_t C = Links.BattleCondition();
  const int32_t Placement = DbBattle ? DbBattle->PlacementMode : 0;
  const int32_t PartySize = VekgPartyInfo ? VekgPartyInfo->GetMemberCount() : 0;
  // A surround needs two heroes and a pincer two present enemies, both with a placement mode other
  // than 0. A surround against a single hero therefore becomes an initiative, and a pincer by a
  // single enemy a back attack.
  if (C == bcSurround && (Placement == 0 || PartySize < 2))
    C = bcInitiative;
  if (C == bcPincer && (Placement == 0 || PresentCount < 2))
    C = bcBackAttack;
  // The settled condition is handed back here because SetupBattleParty asks for it again. The
  // party has to be set up after the troop to agree with it.
  Links.SetBattleCondition(C);

  const int32_t Backdrop = Links.BackdropKind();
  const int32_t Terrain = Links.TerrainId();
  const bool FirstStrike = Links.FirstStrike();
  int32_t K = 0;
  for (int32_t I = 0; I < Count(); ++I) {
    TVekgMonsterItem &Enemy = *Items(I);
    const TVekMonGroupMonsterItem &Member = *Troop.Members.Items(I);
    const int32_t H = Enemy.Sheet->Height();
    // A surround or pincer ignores the places stored in the troop, as those describe a single
    // side.
    if (Troop.AutoArrange != 0 || C > bcBackAttack) {
      // K advances only after a present enemy, so present ones fill places 0 to PresentCount - 1
      // without gaps. A hidden enemy is placed by the full member count and leaves K as it is.
      const int32_t N = Enemy.Present ? PresentCount : Members;
      Enemy.X = TVekBattle::MonsterBattlerX(C, Backdrop, Terrain, N, K, Enemy.Sheet->Width() / 2);
      Enemy.Y = TVekBattle::MonsterBattlerY(C, Backdrop, Terrain, N, K) - H / 2;
    } else {
      // A back attack mirrors the stored place across the 320 pixel width, so X 100 becomes 220.
      Enemy.X = C == bcBackAttack ? 320 - Member.X : Member.X;
      Enemy.Y = Member.Y;
    }
    // Y is the picture's centre, so half the height is kept free at both ends: a picture 80 high
    // may stand from 40 to 190.
    Enemy.Y = ClampValue(Enemy.Y, H / 2, EnemyFieldBottom - H / 2);
    Enemy.Facing = TVekBattle::BattlerSide(C, K);
    // The gauges are the counterpart of the heroes' in SetupBattleParty: the side favoured by the
    // condition starts full and the other empty. A normal battle starts at half, or at 0 when the
    // party strikes first.
    if (Enemy.Present) {
      if (C == bcInitiative || C == bcSurround)
        Enemy.Gauge = 0;
      else if (C == bcBackAttack || C == bcPincer)
        Enemy.Gauge = GaugeFull;
      else
        Enemy.Gauge = FirstStrike ? 0 : GaugeFull / 2;
      ++K;
    } else {
      Enemy.Gauge = 0;
    }
  }
}

void TVekgMonster::UpdateFacing() {
  const int32_t C = BattlerLinks().BattleCondition();
  int32_t J = 0;
  for (int32_t I = 0; I < Count(); ++I) {
    TVekgMonsterItem &Enemy = *Items(I);
    const int32_t EX = Enemy.X;
    // In a back attack one present hero at or left of the enemy is enough for facing 1, and with
    // no present hero it is 0. The last branch tests the other side, and there no present hero
    // gives 1.
    if (C == bcBackAttack)
      Enemy.Facing = SomePresentHero([EX](const TVekgPlayerItem &H) { return H.X <= EX; }) ? 1 : 0;
    else if (C == bcSurround || C == bcPincer)
      Enemy.Facing = (J + 1) % 2;
    else
      Enemy.Facing = SomePresentHero([EX](const TVekgPlayerItem &H) { return H.X >= EX; }) ? 0 : 1;
    if (Enemy.Present)
      ++J;
  }
}

void TVekgMonster::StartBattleAnimation(int32_t AAnimationId, bool Mirror, int32_t Target) {
  AnimationId = AAnimationId;
  AnimationTarget = Target;
  AnimationFrame = 0;
  if (AAnimationId > 0)
    AnimationGraphic->SetAnimation(DbAnimations->GetById(AAnimationId), Mirror, false);
  else
    AnimationGraphic->SetAnimation(nullptr, false, false);
  // It runs even without a graphic: with id 0, UpdateBattle then times a plain action by counting
  // frames.
  AnimationRunning = true;
}

void TVekgMonster::UpdateBattle() {
  for (int32_t I = 0; I < Count(); ++I)
    Items(I)->UpdateFrame();
  if (!AnimationRunning)
    return;
  // A plain action has no graphic to step, so it plays the attack sound on its first frame and
  // ends after PlainEnemyActionFrames.
  if (AnimationId == 0) {
    ++AnimationFrame;
    if (AnimationFrame == 1 && VekgSystem)
      VekgSystem->PlaySound(VekgSystem->GetSystemSound(ssEnemyAttack));
    if (AnimationFrame >= PlainEnemyActionFrames)
      AnimationRunning = false;
    return;
  }
  StepAnimation();
}

void TVekgMonster::StepAnimation() {
  // The stepper moves AnimationFrame itself and returns whether to go on. The callback turns a
  // target index into an enemy of this list.
  AnimationRunning = StepSideAnimation(*AnimationGraphic, AnimationFrame, AnimationTarget, Count(),
                                       [this](int32_t I) -> TVekgUnitItem * { return Items(I); });
}

int32_t TVekgMonster::AverageAgility() const {
  // A troop without members averages to the least agility instead of dividing by none.
  if (Count() == 0)
    return 1;
  int64_t Sum = 0;
  for (int32_t I = 0; I < Count(); ++I)
    Sum += Items(I)->Agility();
  // Hidden and fallen enemies count too, and the division drops the fraction: 10 and 13 give 11.
  return static_cast<int32_t>(std::max<int64_t>(1, Sum / Count()));
}

int32_t TVekgMonster::LivingCount() const {
  int32_t N = 0;
  for (int32_t I = 0; I < Count(); ++I)
    if (Items(I)->IsAlive())
      ++N;
  return N;
}

void TVekgMonster::ResetTurnCounters() {
  for (int32_t I = 0; I < Count(); ++I)
    Items(I)->TurnCounter = 0;
}

} // namespace fbw
