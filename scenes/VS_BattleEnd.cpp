#include "scenes/VS_Battle.h"

namespace fbw {

// placeholder: built by bevents
void TVekBattleScene::RunBattleEvents(TVekgUnitItem *Actor, int32_t Timing) { (void)Actor; (void)Timing; }

// placeholder: built by bevents
void TVekBattleScene::ShowQueuedMessages() {  }

// placeholder: built by bevents
void TVekBattleScene::Victory() {  }

// placeholder: built by bevents
void TVekBattleScene::Defeat() {  }

// placeholder: built by bevents
void TVekBattleScene::EndBattle(uint8_t Result) { (void)Result; throw EVekBattleEnd(); }

// placeholder: built by bevents
void TVekBattleScene::AbortBattle() { throw EVekBattleEnd(); }

} // namespace fbw
