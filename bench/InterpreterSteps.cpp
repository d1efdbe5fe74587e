// Event interpreter steps: one frame of the map interpreter running an
// autorun common event that loops over a variable addition, so that every
// frame runs the full 10000 command steps it may. The goal: the whole
// capped frame under 0.83 ms (5 % of a frame's 16.7 ms budget); the
// counter "steps" gives the rate.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "data/DataBaseObj.h"
#include "data/VD_CmnEvent.h"
#include "platform/headless/HeadlessPlatform.h"
#include "world/SaveData.h"
#include "world/VGD_Scripter.h"
#include "world/VGD_System.h"

namespace {

using namespace fbw;

void BM_AutorunAdditionFrame(benchmark::State &State) {
  std::string Root = (std::filesystem::temp_directory_path() / "fbw-interpbench-XXXXXX").string();
  if (!::mkdtemp(Root.data())) {
    State.SkipWithError("no temporary folder");
    return;
  }
  HeadlessConfig Config;
  Config.Home = Root;
  HeadlessRun Run = CreateHeadlessPlatform(Config);
  Platform::Install(Run.Services.get());
  {
    auto DataBase = std::make_unique<TVekDataBase>();
    DbCommonEvents->SetCount(1);
    TVekCommonEventItem &Loop = *DbCommonEvents->GetById(1);
    Loop.Trigger = 3; // autorun
    Loop.Commands.Clear();
    Loop.Commands.Add(12210, 0, "", {});                  // loop
    Loop.Commands.Add(10220, 1, "", {0, 1, 0, 1, 0, 1}); //   variable 1 += 1
    Loop.Commands.Add(22210, 0, "", {});                  // loop end
    Loop.Commands.Add(0, 0, "", {});
    auto SaveData = std::make_unique<TVekgSaveData>();
    SaveData->Reset();
    VekgSystem->SceneNumber = 0;
    int64_t Steps = 0;
    for (auto _ : State) {
      VekgScripter->UpdateMap();
      Steps += TVekgBaseScripter::StepsPerFrame;
      if (VekgSystem->GetVariable(1) > 9000000)
        VekgSystem->SetVariable(1, 0);
    }
    State.counters["steps"] = benchmark::Counter(static_cast<double>(Steps), benchmark::Counter::kIsRate);
    benchmark::DoNotOptimize(VekgSystem->GetVariable(1));
    SaveData.reset();
    DataBase.reset();
  }
  Platform::Install(nullptr);
  std::error_code Ec;
  std::filesystem::remove_all(Root, Ec);
}
BENCHMARK(BM_AutorunAdditionFrame)->Unit(benchmark::kMicrosecond);

} // namespace
