// The battle scene's calls into the battler sprites: the party's placement
// and battle animation, each battler's picture and the animations drawn on
// it. Each call reaches the sprite operation when the battlers have it and
// otherwise does nothing, so the scene runs while the sprites are still
// being built beside it.
#pragma once
#include <cstdint>
#include <vector>

#include "battlers/VGD_Monster.h"
#include "battlers/VGD_Player.h"
#include "data/DataBaseObj.h"
#include "data/VD_Animation.h"
#include "media/NimbraBoard.h"
#include "scenes/VS_Battle.h"
#include "shell/GR_Animation.h"
#include "world/VGD_PartyInfo.h"

namespace fbw {

// Chooses while compiling between a battler's own sprite operation and a fallback: a requires test
// asks whether the type has the member, and the branch not taken is never instantiated. This works
// only because the type is a template parameter; with a fixed type, a missing member would be a
// compile error. Some fallbacks do nothing, while others step flash and shake, assume a foot line
// or draw the plain sheet. Enemy and party animations that sit on a battler both end in
// DrawAnimationOn.
template <class TParty = TVekgPlayer> void ResetPartyAnimation(TParty &Party) {
  if constexpr (requires { Party.ResetBattleAnimation(); })
    Party.ResetBattleAnimation();
}

template <class TParty = TVekgPlayer> bool PartyAnimationRunning(const TParty &Party) {
  if constexpr (requires { bool(Party.AnimationRunning); })
    return Party.AnimationRunning;
  else
    return false;
}

// Flash and shake are stepped here only when the party type has no UpdateBattle; the two paths
// never both run.
template <class TParty = TVekgPlayer> void UpdatePartyBattle(TParty &Party) {
  if constexpr (requires { Party.UpdateBattle(); })
    Party.UpdateBattle();
  else
    for (int32_t I = 0; I < Party.Count(); ++I)
      Party.Items(I)->UpdateFlashAndShake();
}

// No argument names the type, so the default template argument supplies it and the call needs no
// party object.
template <class TParty = TVekgPlayer> void SetupParty() {
  if constexpr (requires { TParty::SetupBattleParty(); })
    TParty::SetupBattleParty();
}

template <class TParty = TVekgPlayer> void UpdatePartyFacing() {
  if constexpr (requires { TParty::UpdatePartyFacing(); })
    TParty::UpdatePartyFacing();
}

template <class THero> int32_t HeroFootY(const THero &Hero) {
  // A hero without its own foot line is taken to stand 24 below its Y, so Y 100 gives 124.
  if constexpr (requires { Hero.BattlerFootY(); })
    return Hero.BattlerFootY();
  else
    return Hero.Y + 24;
}

template <class THero> void DrawHero(THero &Hero, TNimbraBoard &Board) {
  if constexpr (requires { Hero.DrawBattler(Board); })
    Hero.DrawBattler(Board);
}

template <class TEnemy> void DrawEnemy(TEnemy &Enemy, TNimbraBoard &Board) {
  // The fallback draws the whole sheet as one picture; a null or zero-width sheet is skipped.
  if constexpr (requires { Enemy.DrawBattler(Board); })
    Enemy.DrawBattler(Board);
  else if (Enemy.Sheet && Enemy.Sheet->Width() > 0)
    Board.Draw(Enemy.X, Enemy.Y, *Enemy.Sheet, TRect{0, 0, Enemy.Sheet->Width(), Enemy.Sheet->Height()});
}

template <class TUnit>
void DrawAnimationOn(TUnit &Unit, TNimbraBoard &Board, TVekAnimationGraphic &Graphic, int32_t AnimationId,
                     int32_t Frame) {
  if constexpr (requires { Unit.DrawAnimationAt(Board, Graphic, AnimationId, Frame); })
    Unit.DrawAnimationAt(Board, Graphic, AnimationId, Frame);
}

template <class TEnemy>
void DrawEnemyAnimation(TEnemy &Enemy, TNimbraBoard &Board, TVekAnimationGraphic &Graphic, int32_t AnimationId,
                        int32_t Frame) {
  DrawAnimationOn(Enemy, Board, Graphic, AnimationId, Frame);
}

// The party side's animation: over the screen, on the targeted hero, or on every member in draw order.
template <class TParty = TVekgPlayer>
void DrawPartyAnimation(TParty &Party, TVekgPartyInfo &Info, const std::vector<TVekBattleScene::TOrder> &Order,
                        TNimbraBoard &Board) {
  // All five members must exist, or the whole body drops out and only the unused parameters are
  // silenced.
  if constexpr (requires {
                  bool(Party.AnimationRunning);
                  Party.AnimationId;
                  Party.AnimationTarget;
                  Party.AnimationFrame;
                  *Party.AnimationGraphic;
                }) {
    // Target -1 stands for the whole party and 0 or more for a member slot; anything lower draws
    // nothing.
    if (!Party.AnimationRunning || Party.AnimationId <= 0 || Party.AnimationTarget < -1 || !Party.AnimationGraphic)
      return;
    const TVekAnimationItem *A = DbAnimations->GetById(Party.AnimationId);
    // Each frame lasts two counts: 6 and 7 both give frame 3.
    const int32_t Frame = Party.AnimationFrame / 2;
    if (A->Scope == 1) {
      Party.AnimationGraphic->DrawFrame(Board, 160, 80, Frame, A->LargeCells);
      return;
    }
    if (A->Scope != 0)
      return;
    const TVekgPlayerItem *Target =
        Party.AnimationTarget >= 0 ? Info.GetMember(Party.AnimationTarget) : nullptr;
    // The Side test must come before the cast, which is unchecked and valid only for party
    // members.
    for (const TVekBattleScene::TOrder &O : Order)
      if (O.Side == 1 && (Party.AnimationTarget == -1 || O.Battler == Target))
        DrawAnimationOn(static_cast<TVekgPlayerItem &>(*O.Battler), Board, *Party.AnimationGraphic,
                        Party.AnimationId, Frame);
  } else {
    (void)Party, (void)Info, (void)Order, (void)Board;
  }
}

} // namespace fbw
