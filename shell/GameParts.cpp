// The parts of the game the main form creates, resets and frees (see the
// header). A part that is built adds its lines here.
#include "shell/GameParts.h"

#include "data/AssetLookup.h"
#include "data/DataBaseObj.h"
#include "data/VD_MapTree.h"
#include "platform/Files.h"
#include "platform/Platform.h"
#include "scenes/VS_GameOver.h"
#include "scenes/VS_Title.h"
#include "shell/GameMain.h"

namespace fbw {

std::array<std::unique_ptr<TSceneSlot>, SceneCount> GameScenes;
TMainLoopCounters MainLoopCounters;
TVekMapTree* VekMapTree = nullptr;
TVekDataBase* VekDataBase = nullptr;
TVekTitleScene* VekTitleScene = nullptr;
TVekGameOverScene* VekGameOverScene = nullptr;

namespace {
std::unique_ptr<TVekMapTree> OwnedMapTree;
std::unique_ptr<TVekDataBase> OwnedDataBase;

template <class TScene> TScene* PutScene(TSceneNumber Number) {
  auto Scene = std::make_unique<TScene>();
  TScene* Raw = Scene.get();
  GameScenes[Number] = MakeSceneSlot(std::move(Scene));
  return Raw;
}
} // namespace

TSceneNumber& CurrentSceneNumber() { return MainLoopCounters.SceneNumber; }
int32_t& CurrentFrameCount() { return MainLoopCounters.FrameCount; }

void CreateGameParts() {
  // A game folder without a database holds no game: its frames run empty
  // (black) until the window is closed, and nothing else is read from it.
  if (!Platform::Current().files->Resolve(GameFolder + DataBaseFileName)) return;
  OwnedMapTree = std::make_unique<TVekMapTree>();
  VekMapTree = OwnedMapTree.get();
  VekMapTree->Load();
  OwnedDataBase = std::make_unique<TVekDataBase>();
  VekDataBase = OwnedDataBase.get();
  VekDataBase->Load();
}

void CreateGameScenes() {
  if (!VekDataBase) return;
  VekTitleScene = PutScene<TVekTitleScene>(SceneTitle);
  VekGameOverScene = PutScene<TVekGameOverScene>(SceneGameOver);
}

void ResetGameParts() { MainLoopCounters = TMainLoopCounters(); }

void DestroyGameParts() {
  VekTitleScene = nullptr;
  VekGameOverScene = nullptr;
  VekMapTree = nullptr;
  OwnedMapTree.reset();
  VekDataBase = nullptr;
  OwnedDataBase.reset();
}

void StartBattleTest() { CurrentSceneNumber() = SceneBattle; }

} // namespace fbw
