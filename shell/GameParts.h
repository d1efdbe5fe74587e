// What the main form creates, resets and frees beyond the display and the
// input sampler: the map tree and map, the database, the runtime-state
// root, the message queue and box, and the nine scenes. Each part joins
// the program here, in GameParts.cpp, as it is built; the main form calls
// these hooks in the order its handlers give.
#pragma once
#include <array>
#include <cstdint>
#include <memory>

namespace fbw {

class TVekMapTree;
class TVekDataBase;
class TVekTitleScene;
class TVekGameOverScene;

// The map tree and the database of the game folder, loaded when the main
// form is shown; nullptr before and after.
extern TVekMapTree *VekMapTree;
extern TVekDataBase *VekDataBase;
// The title and game-over scenes, owned by their scene slots.
extern TVekTitleScene *VekTitleScene;
extern TVekGameOverScene *VekGameOverScene;

// What the main loop needs of a scene: its reset, its per-frame update,
// its drawing onto the screen board, and (the map scene only) whether it
// asks to be drawn even while the display lags.
class TSceneSlot {
public:
  virtual ~TSceneSlot() = default;
  virtual void Reset() = 0;
  virtual void Update() = 0;
  virtual void Draw() = 0;
  virtual bool ForceDraw() { return false; }
};

// Wraps any scene class with Reset, Update and Draw (and, when it has one,
// a ForceDraw flag or a ForceDraw() query) and owns it.
template <class TScene> class TSceneAdapter final : public TSceneSlot {
public:
  explicit TSceneAdapter(std::unique_ptr<TScene> S) : Scene(std::move(S)) {}
  void Reset() override { Scene->Reset(); }
  void Update() override { Scene->Update(); }
  void Draw() override { Scene->Draw(); }
  bool ForceDraw() override {
    if constexpr (requires(TScene & S) { bool(S.ForceDraw()); })
      return bool(Scene->ForceDraw());
    else if constexpr (requires(TScene & S) { bool(S.ForceDraw); })
      return bool(Scene->ForceDraw);
    else
      return false;
  }
  TScene &Get() { return *Scene; }

private:
  std::unique_ptr<TScene> Scene;
};

template <class TScene> std::unique_ptr<TSceneSlot> MakeSceneSlot(std::unique_ptr<TScene> Scene) {
  return std::make_unique<TSceneAdapter<TScene>>(std::move(Scene));
}

// Scene numbers: 0 map, 1 menu, 2 battle, 3 shop, 4 hero name input,
// 5 save and load, 6 title, 7 game over, 8 debug; any other runs empty frames.
using TSceneNumber = uint8_t;
inline constexpr int32_t SceneCount = 9;
inline constexpr TSceneNumber SceneMap = 0, SceneBattle = 2, SceneSaveLoad = 5, SceneTitle = 6,
                              SceneGameOver = 7, SceneDebug = 8;

// The nine scenes by number; an empty slot runs empty frames.
extern std::array<std::unique_ptr<TSceneSlot>, SceneCount> GameScenes;

// The system state's scene byte and frame counter. They belong to the
// system state; until it exists they live in MainLoopCounters.
struct TMainLoopCounters {
  TSceneNumber SceneNumber = 0;
  int32_t FrameCount = 0;
};
extern TMainLoopCounters MainLoopCounters;
TSceneNumber &CurrentSceneNumber();
int32_t &CurrentFrameCount();

// FormShow, after the input sampler: map tree, map, database, runtime-state root, message queue and box.
void CreateGameParts();
// FormShow, last: the nine scenes, map to debug, into GameScenes.
void CreateGameScenes();
// ResetGame: the runtime state's reset, the message queue emptied, the message box hidden.
void ResetGameParts();
// FormDestroy, after the input sampler: map, map tree, database, runtime-state root, message queue and box.
void DestroyGameParts();
// The battle test's set-up in ResetGame (the scene number 2 and the battle's entry fields).
void StartBattleTest();

} // namespace fbw
