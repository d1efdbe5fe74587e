// What the scene benchmarks stand on: the sample game written into a
// temporary folder, the headless platform over a home of its own, a display
// that only holds the screen board (presenting, waiting and the input cost
// nothing, so a measured frame is the scene's own work), and the map tree,
// map, database and runtime state loaded from the game. Everything is taken
// down again, and the folder removed, when the object goes.
#pragma once
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "data/AssetLookup.h"
#include "data/DataBaseObj.h"
#include "data/VD_MapTree.h"
#include "media/NimbraBoard.h"
#include "platform/headless/HeadlessPlatform.h"
#include "shell/DisplayAccess.h"
#include "tools/samplegame/SampleGame.h"
#include "world/SaveData.h"
#include "world/VGD_Map.h"
#include "world/VGD_System.h"

namespace fbw::bench {

class BoardOnly : public TShellDisplay {
public:
  BoardOnly() { Screen.SetSize(320, 240); }
  TNimbraBoard &Board() override { return Screen; }
  int32_t GetLag() override { return 0; }
  int32_t MaxLag() override { return 20; }
  void Present() override {}
  void WaitFrame() override {}
  void Flush() override {}
  uint32_t Repeated() override { return 0; }
  TNimbraBoard Screen;
};

// Times one frame of Scene a repetition, as the main loop runs it: the
// frame counter moves on, the scene updates and draws onto the board.
template <class TScene> void TimeSceneFrames(benchmark::State &State, TScene &Scene, BoardOnly &Display) {
  for (auto _ : State) {
    ++VekgSystem->FrameCount;
    Scene.Update();
    Scene.Draw();
    benchmark::DoNotOptimize(Display.Screen.ScanLine(120));
  }
  State.SetItemsProcessed(static_cast<int64_t>(State.iterations()));
}

class TSampleGameBench {
public:
  // Name names the temporary folder. EditFiles changes the written game's
  // files before they are loaded; EditLoaded runs once the database is
  // loaded, before the runtime state is made.
  explicit TSampleGameBench(const std::string &Name, const std::function<void()> &EditFiles = {},
                      const std::function<void()> &EditLoaded = {})
      : Root((std::filesystem::temp_directory_path() / (Name + "-XXXXXX")).string()) {
    if (!::mkdtemp(Root.data())) {
      Root.clear();
      return;
    }
    HeadlessConfig Config;
    Config.Home = Root + "/home";
    std::filesystem::create_directories(Config.Home);
    Run = CreateHeadlessPlatform(Config);
    Platform::Install(Run.Services.get());
    sample::WriteSampleGame(Root + "/game", sample::TSampleGameOptions());
    GameFolder = Root + "/game/";
    if (EditFiles)
      EditFiles();
    SetShellDisplay(&Display);
    Tree = std::make_unique<TVekMapTree>();
    Tree->Load();
    Map = std::make_unique<TVekMap>();
    VekMap = Map.get();
    DataBase = std::make_unique<TVekDataBase>();
    DataBase->Load();
    if (EditLoaded)
      EditLoaded();
    SaveData = std::make_unique<TVekgSaveData>();
    VekgSaveData = SaveData.get();
    SaveData->MapTree = Tree.get();
    SaveData->Reset();
  }
  ~TSampleGameBench() {
    if (Root.empty())
      return;
    VekgSaveData = nullptr;
    SaveData.reset();
    DataBase.reset();
    VekMap = nullptr;
    Map.reset();
    Tree.reset();
    SetShellDisplay(nullptr);
    GameFolder = SavedFolder;
    Platform::Install(nullptr);
    std::error_code Ec;
    std::filesystem::remove_all(Root, Ec);
  }
  TSampleGameBench(const TSampleGameBench &) = delete;
  TSampleGameBench &operator=(const TSampleGameBench &) = delete;

  // False when no temporary folder could be made (nothing else is set up).
  bool Ready() const { return !Root.empty(); }

  BoardOnly Display;

private:
  std::string Root;
  const std::string SavedFolder = GameFolder;
  HeadlessRun Run;
  std::unique_ptr<TVekMapTree> Tree;
  std::unique_ptr<TVekMap> Map;
  std::unique_ptr<TVekDataBase> DataBase;
  std::unique_ptr<TVekgSaveData> SaveData;
};

} // namespace fbw::bench
