#include "scenes/VS_Battle.h"

#include "data/DataBaseObj.h"
#include "data/VD_Battle.h"
#include "media/NimbraSheet.h"
#include "shell/VekBattleMessageWindow.h"
#include "shell/VekBattleMonsterWindow.h"
#include "shell/VekBattleStatusWindow.h"
#include "shell/VekCommandWindow2.h"
#include "shell/VekItemWindow.h"
#include "shell/VekSkillWindow.h"
#include "world/VGD_Panorama.h"
#include "world/VGD_ScripterLinks.h"

namespace fbw {

TVekBattleScene *VekBattleScene = nullptr;

TVekBattleScene::TVekBattleScene()
    : Backdrop(std::make_unique<TNimbraSheet>()), StatusWindow(std::make_unique<TVekBattleStatusWindow>()),
      PartyCommandWindow(std::make_unique<TVekWindow>()), CommandWindow(std::make_unique<TVekCommandWindow2>()),
      SkillWindow(std::make_unique<TVekSkillWindow>()), ItemWindow(std::make_unique<TVekItemWindow>()),
      AllyTargetWindow(std::make_unique<TVekBattleStatusWindow>()),
      EnemyTargetWindow(std::make_unique<TVekBattleMonsterWindow>()),
      MessageLineWindow(std::make_unique<TVekBattleMessageWindow>()),
      TerrainFrame1(std::make_unique<TVekgPanorama>()), TerrainFrame2(std::make_unique<TVekgPanorama>()) {
  StatusWindow->CustomInput = true;
  InstallLinks();
  Reset();
}

TVekBattleScene::~TVekBattleScene() { RemoveLinks(); }

// placeholder: built by bcore
void TVekBattleScene::Reset() {  }

// placeholder: built by bcore
void TVekBattleScene::Draw() {  }

// placeholder: built by bcore
void TVekBattleScene::BeginBattle() {  }

// placeholder: built by bcore
void TVekBattleScene::LoadBackdrop() {  }

void TVekBattleScene::SetReadyHero(int32_t Slot, int32_t PartyIndex) {
  if (Slot >= 0 && Slot < int32_t(ReadyHeroes.size()))
    ReadyHeroes[size_t(Slot)] = PartyIndex;
}

int32_t TVekBattleScene::GetReadyHero(int32_t Slot) const {
  return Slot >= 0 && Slot < int32_t(ReadyHeroes.size()) ? ReadyHeroes[size_t(Slot)] : -1;
}

void TVekBattleScene::SetState(uint8_t S) {
  if (State != bsEscaping)
    State = S;
}

int32_t TVekBattleScene::Layout() const { return DbBattle ? DbBattle->Layout : 0; }

bool TVekBattleScene::SmallRows() const { return DbBattle && DbBattle->WindowSize == 1; }

// placeholder: built by bcore
bool TVekBattleScene::AnimationRunning() const { return false; }

} // namespace fbw
