#include "scenes/VS_Battle.h"

namespace fbw {

// placeholder: built by bactions
void TVekBattleScene::BasicAction(TVekgUnitItem &B) { (void)B; }

// placeholder: built by bactions
void TVekBattleScene::Attack(TVekgUnitItem &B) { (void)B; }

// placeholder: built by bactions
void TVekBattleScene::PrepareHeroMovement(TVekgUnitItem &B) { (void)B; }

// placeholder: built by bactions
void TVekBattleScene::SelfDestruct(TVekgUnitItem &B) { (void)B; }

// placeholder: built by bactions
void TVekBattleScene::EscapeAction(TVekgUnitItem &B) { (void)B; }

// placeholder: built by bactions
bool TVekBattleScene::TryPartyEscape() { return false; }

// placeholder: built by bactions
void TVekBattleScene::StrikeTarget(TVekgUnitItem &Attacker, TVekgUnitItem &Target) { (void)Attacker; (void)Target; }

// placeholder: built by bactions
void TVekBattleScene::HeroStrikeTarget(TVekgUnitItem &Attacker, TVekgUnitItem &Target) { (void)Attacker; (void)Target; }

// placeholder: built by bactions
void TVekBattleScene::HandStrike(TVekgUnitItem &Attacker, TVekgUnitItem &Target) { (void)Attacker; (void)Target; }

// placeholder: built by bactions
void TVekBattleScene::Strike(TVekgUnitItem &Attacker, TVekgUnitItem &Target) { (void)Attacker; (void)Target; }

// placeholder: built by bactions
bool TVekBattleScene::RetargetIfDead(TVekgUnitItem &B) { (void)B; return false; }

} // namespace fbw
