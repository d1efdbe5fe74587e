// The party in battle: where each hero stands when a battle starts (by the
// battle settings and the battlefield, or by each hero's own battle
// position), its facing and starting gauge, placing the party again after
// it changed, and the battle animation shown on the party side with its
// flashes, shakes and sounds.
#include "battlers/VGD_BattlerLinks.h"
#include "battlers/VGD_Monster.h"
#include "battlers/VGD_Player.h"
#include "battlers/VGD_SideAnimation.h"
#include "data/DataBaseObj.h"
#include "data/VD_Animation.h"
#include "data/VD_Battle.h"
#include "data/VD_Player.h"
#include "shell/GR_Animation.h"
#include "world/SaveData.h"
#include "world/VGD_PartyInfo.h"

namespace fbw {

namespace {

int32_t PartySize() { return VekgPartyInfo ? VekgPartyInfo->GetMemberCount() : 0; }

TVekgPlayerItem *Member(int32_t I) { return VekgPartyInfo ? VekgPartyInfo->GetMember(I) : nullptr; }

// The home position of party member I standing in Row, under condition C.
void PlaceHome(TVekgPlayerItem &H, int32_t C, int32_t I, int32_t Row) {
  TVekgBattlerLinks &Links = BattlerLinks();
  const int32_t Shift = Row == 0 ? 24 : 0;
  if (DbBattle && DbBattle->PlacementMode != 0) {
    const int32_t Backdrop = Links.BackdropKind(), Terrain = Links.TerrainId();
    H.HomeX = TVekBattle::HeroBattlerX(C, Backdrop, Terrain, PartySize(), I, Shift);
    H.HomeY = TVekBattle::HeroBattlerY(C, Backdrop, Terrain, PartySize(), I) - 24;
    return;
  }
  const TVekPlayerItem &Db = *DbHeroes->GetById(H.Id);
  H.HomeX = C == bcBackAttack ? 320 - Shift - Db.BattleX : Db.BattleX - Shift;
  H.HomeY = Db.BattleY;
}

} // namespace

void TVekgPlayer::SetupBattleParty() {
  TVekgBattlerLinks &Links = BattlerLinks();
  const int32_t C = Links.BattleCondition();
  const int32_t N = PartySize();
  bool FrontCapable = false;
  for (int32_t I = 0; I < N; ++I)
    if (const TVekgPlayerItem *H = Member(I); H && H->Row == 0 && !H->IsIncapacitated())
      FrontCapable = true;
  if (!FrontCapable)
    for (int32_t I = 0; I < N; ++I)
      if (TVekgPlayerItem *H = Member(I))
        H->Row = 0;
  // Every hero outside the party too, so one that joins during this battle
  // loads its pictures and flags afresh.
  if (VekgPlayer)
    for (int32_t K = 0; K < VekgPlayer->Count(); ++K)
      VekgPlayer->Items(K)->BattleReady = false;
  for (int32_t I = 0; I < N; ++I) {
    TVekgPlayerItem *H = Member(I);
    if (!H)
      continue;
    H->BattleReady = false;
    H->BattleInit();
    PlaceHome(*H, C, I, H->Row);
    H->HomeX = std::max(H->HomeX, 24);
    H->X = H->HomeX;
    H->Y = H->HomeY;
    H->Facing = C == bcSurround ? I % 2 : 0;
    if (H->IsIncapacitated())
      continue;
    if (C == bcInitiative || C == bcSurround)
      H->Gauge = GaugeFull;
    else if (C == bcBackAttack || C == bcPincer)
      H->Gauge = 0;
    else if (C == bcNormal)
      H->Gauge = Links.FirstStrike() || H->HasPreemptive() ? GaugeFull : GaugeFull / 2;
  }
}

void TVekgPlayer::PlaceBattleParty() {
  const int32_t C = BattlerLinks().BattleCondition();
  const int32_t N = PartySize();
  for (int32_t I = 0; I < N; ++I) {
    TVekgPlayerItem *H = Member(I);
    if (!H)
      continue;
    if (I == N - 1)
      H->BattleInit();
    PlaceHome(*H, C, I, H->Row);
    H->X = H->HomeX;
    H->Y = H->HomeY;
    H->Facing = H->HeroFacing(C, I);
  }
}

void TVekgPlayer::UpdatePartyFacing() {
  const int32_t C = BattlerLinks().BattleCondition();
  for (int32_t I = 0; I < PartySize(); ++I)
    if (TVekgPlayerItem *H = Member(I))
      H->Facing = H->HeroFacing(C, I);
}

void TVekgPlayer::ResetBattleAnimation() {
  AnimationGraphic->SetAnimation(nullptr, false, false);
  AnimationId = AnimationTarget = AnimationFrame = 0;
  AnimationRunning = false;
}

void TVekgPlayer::StartBattleAnimation(int32_t AAnimationId, bool Mirror, int32_t Target) {
  AnimationId = AAnimationId;
  AnimationTarget = Target;
  AnimationFrame = 0;
  if (AAnimationId > 0)
    AnimationGraphic->SetAnimation(DbAnimations->GetById(AAnimationId), Mirror, false);
  else
    AnimationGraphic->SetAnimation(nullptr, false, false);
  AnimationRunning = true;
}

void TVekgPlayer::UpdateBattle() {
  for (int32_t I = 0; I < PartySize(); ++I)
    if (TVekgPlayerItem *H = Member(I))
      H->UpdateBattler();
  if (AnimationRunning)
    StepAnimation();
}

void TVekgPlayer::StepAnimation() {
  AnimationRunning = StepSideAnimation(*AnimationGraphic, AnimationFrame, AnimationTarget, PartySize(),
                                       [](int32_t I) -> TVekgUnitItem * { return Member(I); });
}

} // namespace fbw
