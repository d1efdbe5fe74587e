// The parts of the game the main form creates, resets and frees (see the
// header). A part that is built adds its lines here.
#include "shell/GameParts.h"

namespace fbw {

std::array<std::unique_ptr<TSceneSlot>, SceneCount> GameScenes;
TMainLoopCounters MainLoopCounters;

TSceneNumber& CurrentSceneNumber() { return MainLoopCounters.SceneNumber; }
int32_t& CurrentFrameCount() { return MainLoopCounters.FrameCount; }

void CreateGameParts() {}

void CreateGameScenes() {}

void ResetGameParts() { MainLoopCounters = TMainLoopCounters(); }

void DestroyGameParts() {}

void StartBattleTest() { CurrentSceneNumber() = SceneBattle; }

} // namespace fbw
