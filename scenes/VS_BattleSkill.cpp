#include "scenes/VS_Battle.h"

namespace fbw {

// placeholder: built by bactions
void TVekBattleScene::SkillAction(TVekgUnitItem &B) { (void)B; }

// placeholder: built by bactions
void TVekBattleScene::PerformSkill(TVekgUnitItem &B) { (void)B; }

// placeholder: built by bactions
void TVekBattleScene::PlaySkillAnimation(TVekgUnitItem &B) { (void)B; }

// placeholder: built by bactions
bool TVekBattleScene::PlayReflectedAnimation(TVekgUnitItem &B) { (void)B; return false; }

// placeholder: built by bactions
void TVekBattleScene::ApplySkillToTargets(TVekgUnitItem &B) { (void)B; }

// placeholder: built by bactions
void TVekBattleScene::ApplySkill(TVekgUnitItem &User, TVekgUnitItem &Target) { (void)User; (void)Target; }

// placeholder: built by bactions
void TVekBattleScene::Transform(TVekgUnitItem &B) { (void)B; }

// placeholder: built by bactions
void TVekBattleScene::ItemAction(TVekgUnitItem &B) { (void)B; }

// placeholder: built by bactions
void TVekBattleScene::ApplyMedicine(TVekgUnitItem &User, TVekgUnitItem &Target) { (void)User; (void)Target; }

} // namespace fbw
