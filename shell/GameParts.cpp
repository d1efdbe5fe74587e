// The parts of the game the main form creates, resets and frees (see the
// header). A part that is built adds its lines here.
#include "shell/GameParts.h"

#include "world/SaveData.h"
#include "world/VGD_System.h"

namespace fbw {

std::array<std::unique_ptr<TSceneSlot>, SceneCount> GameScenes;
TMainLoopCounters MainLoopCounters;

namespace {
std::unique_ptr<TVekgSaveData> OwnedSaveData;
}

// The system state holds them once the runtime-state root exists.
TSceneNumber& CurrentSceneNumber() { return VekgSystem ? VekgSystem->SceneNumber : MainLoopCounters.SceneNumber; }
int32_t& CurrentFrameCount() { return VekgSystem ? VekgSystem->FrameCount : MainLoopCounters.FrameCount; }

void CreateGameParts() {
  // The map tree, the map and the database come before the runtime-state
  // root: its reset reads the database's heroes and starting party. Give the
  // root the map tree (VekgSaveData->MapTree) once the main form holds one.
  OwnedSaveData = std::make_unique<TVekgSaveData>();
  VekgSaveData = OwnedSaveData.get();
  VekgSaveData->Reset();
}

void CreateGameScenes() {}

void ResetGameParts() {
  MainLoopCounters = TMainLoopCounters();
  if (VekgSaveData) VekgSaveData->Reset();
}

void DestroyGameParts() {
  // The last scene number and frame count stay readable after the system state is gone.
  if (VekgSystem) MainLoopCounters = {VekgSystem->SceneNumber, VekgSystem->FrameCount};
  VekgSaveData = nullptr;
  OwnedSaveData.reset();
}

void StartBattleTest() { CurrentSceneNumber() = SceneBattle; }

} // namespace fbw
