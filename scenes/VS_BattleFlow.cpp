#include "scenes/VS_Battle.h"

namespace fbw {

// placeholder: built by bcore
void TVekBattleScene::Update() {  }

// placeholder: built by bcore
void TVekBattleScene::UpdateCommon() {  }

// placeholder: built by bcore
void TVekBattleScene::Wait(int32_t Min, int32_t Max) { (void)Min; (void)Max; }

// placeholder: built by bcore
void TVekBattleScene::ShowLine(const std::string &Text, int32_t Min, int32_t Max) { (void)Text; (void)Min; (void)Max; }

// placeholder: built by bcore
void TVekBattleScene::StartBattleProper() {  }

// placeholder: built by bcore
void TVekBattleScene::StartGauges() {  }

// placeholder: built by bcore
void TVekBattleScene::SlideWindowsOut() {  }

// placeholder: built by bcore
void TVekBattleScene::SlideWindowsBack() {  }

// placeholder: built by bcore
void TVekBattleScene::UpdateGauges() {  }

// placeholder: built by bcore
void TVekBattleScene::QueueHeroAction(int32_t PartyIndex) { (void)PartyIndex; }

// placeholder: built by bcore
void TVekBattleScene::QueueMonsterAction(int32_t TroopIndex) { (void)TroopIndex; }

// placeholder: built by bcore
void TVekBattleScene::ProcessActionQueue() {  }

// placeholder: built by bcore
bool TVekBattleScene::ExecuteAction(TVekgUnitItem &B) { (void)B; return false; }

// placeholder: built by bcore
void TVekBattleScene::AgeConditions(TVekgUnitItem &B) { (void)B; }

// placeholder: built by bcore
void TVekBattleScene::CheckBattleEnd() {  }

// placeholder: built by bcore
bool TVekBattleScene::CanPartyEscape() const { return false; }

// placeholder: built by bcore
bool TVekBattleScene::CanHeroEscape() const { return false; }

// placeholder: built by bcore
void TVekBattleScene::StartEscape() {  }

// placeholder: built by bcore
void TVekBattleScene::FinishEscape() {  }

// placeholder: built by bcore
void TVekBattleScene::ChooseFight() {  }

// placeholder: built by bcore
void TVekBattleScene::ChooseAutoBattle() {  }

// placeholder: built by bcore
void TVekBattleScene::RunDebugScene() {  }

// placeholder: built by bcore
void TVekBattleScene::WaitForPartyAnimation() {  }

// placeholder: built by bcore
void TVekBattleScene::WaitForTroopAnimation() {  }

} // namespace fbw
