// The cost of one frame of the map scene on the sample game's start map,
// headless: the world's update (the party and the parallax background) and
// the three drawing passes over both tile layers with the sky behind the
// empty corner, the party among them. The goal is under 0.25 ms a frame
// (60 frames in under 1.5 % of one core).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "data/AssetLookup.h"
#include "data/DataBaseObj.h"
#include "data/VD_MapTree.h"
#include "data/VD_MapUnit.h"
#include "media/NimbraBoard.h"
#include "platform/headless/HeadlessPlatform.h"
#include "scenes/VS_Field.h"
#include "shell/DisplayAccess.h"
#include "tools/samplegame/SampleData.h"
#include "tools/samplegame/SampleGame.h"
#include "world/SaveData.h"
#include "world/VGD_Map.h"
#include "world/VGD_Party.h"
#include "world/VGD_System.h"

namespace {

using namespace fbw;

// A display that only holds the board: presenting and waiting cost nothing.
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

void BM_MapSceneFrame(benchmark::State &State) {
  std::string Root = (std::filesystem::temp_directory_path() / "fbw-mapbench-XXXXXX").string();
  if (!::mkdtemp(Root.data())) {
    State.SkipWithError("no temporary folder");
    return;
  }
  HeadlessConfig Config;
  Config.Home = Root + "/home";
  std::filesystem::create_directories(Config.Home);
  HeadlessRun Run = CreateHeadlessPlatform(Config);
  Platform::Install(Run.Services.get());
  const std::string Saved = GameFolder;
  {
    sample::WriteSampleGame(Root + "/game", sample::TSampleGameOptions());
    GameFolder = Root + "/game/";
    BoardOnly Display;
    SetShellDisplay(&Display);
    auto Tree = std::make_unique<TVekMapTree>();
    Tree->Load();
    auto Map = std::make_unique<TVekMap>();
    VekMap = Map.get();
    auto DataBase = std::make_unique<TVekDataBase>();
    DataBase->Load();
    auto SaveData = std::make_unique<TVekgSaveData>();
    VekgSaveData = SaveData.get();
    SaveData->MapTree = Tree.get();
    SaveData->Reset();
    auto Scene = std::make_unique<TVekFieldScene>();
    VekFieldScene = Scene.get();
    // The top-right corner: the sky shows behind the empty tiles beside the lake and the houses.
    VekgParty->SetPosition(sample::StartMapId, 23, 1);
    VekgSystem->SceneNumber = 0;
    Scene->Shown = true;
    for (auto _ : State) {
      ++VekgSystem->FrameCount;
      Scene->Update();
      Scene->Draw();
      benchmark::DoNotOptimize(Display.Screen.ScanLine(120));
    }
    State.SetItemsProcessed(static_cast<int64_t>(State.iterations()));
    VekFieldScene = nullptr;
    Scene.reset();
    VekgSaveData = nullptr;
    SaveData.reset();
    DataBase.reset();
    VekMap = nullptr;
    Map.reset();
    SetShellDisplay(nullptr);
  }
  GameFolder = Saved;
  Platform::Install(nullptr);
  std::error_code Ec;
  std::filesystem::remove_all(Root, Ec);
}
BENCHMARK(BM_MapSceneFrame)->Unit(benchmark::kMicrosecond);

} // namespace
