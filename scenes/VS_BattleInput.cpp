#include "scenes/VS_Battle.h"

namespace fbw {

// placeholder: built by bwindows
void TVekBattleScene::ClearLinesFrom() {  }

// placeholder: built by bwindows
void TVekBattleScene::ShowHeroCommands(int32_t HeroId, int32_t AX, int32_t AY) { (void)HeroId; (void)AX; (void)AY; }

// placeholder: built by bwindows
void TVekBattleScene::PreviewCommands() {  }

// placeholder: built by bwindows
void TVekBattleScene::OpenHeroCommand(int32_t PartyIndex) { (void)PartyIndex; }

// placeholder: built by bwindows
void TVekBattleScene::UpdateCommandInput() {  }

// placeholder: built by bwindows
void TVekBattleScene::UpdateCommandOpening() {  }

// placeholder: built by bwindows
bool TVekBattleScene::SelectEnemyTarget() { return false; }

// placeholder: built by bwindows
bool TVekBattleScene::SelectAllyTarget() { return false; }

// placeholder: built by bwindows
bool TVekBattleScene::ChooseSkillTarget(int32_t SkillId) { (void)SkillId; return false; }

// placeholder: built by bwindows
bool TVekBattleScene::SkillMenu(int32_t CommandId) { (void)CommandId; return false; }

// placeholder: built by bwindows
bool TVekBattleScene::ChooseItemTarget(int32_t ItemId) { (void)ItemId; return false; }

// placeholder: built by bwindows
bool TVekBattleScene::ItemMenu() { return false; }

} // namespace fbw
