// The cost of one headless frame of the main loop on an empty game (an
// empty database and map tree, so the scenes have nothing to show): the
// frame wait on the virtual clock, the input latch, the present of the
// screen board. This is the floor that every scene adds its own work to;
// items per second are frames per second.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "data/AssetLookup.h"
#include "data/DataBaseObj.h"
#include "data/VD_MapTree.h"
#include "platform/headless/HeadlessPlatform.h"
#include "shell/GameMain.h"

namespace {

constexpr uint64_t FramesPerRun = 600;

void BM_MainLoopFrame(benchmark::State &State) {
  std::string Root = (std::filesystem::temp_directory_path() / "fbw-bench-XXXXXX").string();
  if (!::mkdtemp(Root.data())) {
    State.SkipWithError("no temporary folder");
    return;
  }
  std::filesystem::create_directories(Root + "/game");
  std::filesystem::create_directories(Root + "/home");
  std::ofstream(Root + "/game/FBW_RT.ini") << "[FBW_RT]\nFullPackageFlag=1\n";
  fbw::HeadlessConfig Config;
  Config.Home = Root + "/home";
  Config.ProgramPath = Root + "/game/FBW_RT";
  Config.Args = {"x", "x", "Window"};
  {
    // The game's data files, written through our own writers.
    fbw::HeadlessRun Run = fbw::CreateHeadlessPlatform(Config);
    fbw::Platform::Install(Run.Services.get());
    fbw::TVekDataBase().SaveToFile(Root + "/game/FBW_RT.vdb");
    fbw::TVekMapTree().SaveToFile(Root + "/game/FBW_RT.vmt");
    fbw::Platform::Install(nullptr);
  }
  for (auto _ : State) {
    State.PauseTiming();
    fbw::HeadlessRun Run = fbw::CreateHeadlessPlatform(Config);
    Run.Host->PrintMessageBoxes = false;
    Run.Host->FrameLimit = FramesPerRun;
    fbw::Platform::Install(Run.Services.get());
    State.ResumeTiming();
    int Status = fbw::ProgramEntry();
    State.PauseTiming();
    bool Ran = Status == 0 && Run.Host->Frames == FramesPerRun && Run.Host->MessageBoxes.empty();
    fbw::Platform::Install(nullptr);
    Run.Services.reset();
    State.ResumeTiming();
    if (!Ran) {
      State.SkipWithError("the program did not run its frames");
      break;
    }
  }
  State.SetItemsProcessed(static_cast<int64_t>(State.iterations() * FramesPerRun));
  std::error_code Ec;
  std::filesystem::remove_all(Root, Ec);
}
BENCHMARK(BM_MainLoopFrame)->Unit(benchmark::kMillisecond);

} // namespace
