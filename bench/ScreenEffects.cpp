// The cost of one frame of the map scene under every screen effect at once,
// headless, on the sample game's start map: 50 pictures of 64 x 64 shown
// at 100 % or 150 % (the second argument), translucent and split into
// halves, half of them turning and half wavering, a full-screen tone, and
// strong weather (the first argument: 1 rain, 2 snow, 3 fog, 4 sandstorm).
// The goal is under 0.5 ms a frame (60 frames in under 3 % of one core).
// After the runs each case's share of one core at 60 frames a second is
// printed (the least disturbed repetition's CPU time), the largest last.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "bench/BenchGame.h"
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
#include "tools/samplegame/SampleShop.h"
#include "world/SaveData.h"
#include "world/VGD_Map.h"
#include "world/VGD_Party.h"
#include "world/VGD_Picture.h"
#include "world/VGD_Screen.h"
#include "world/VGD_System.h"

namespace {

using namespace fbw;

using bench::BoardOnly;

void BM_MapFrameWithEveryEffect(benchmark::State &State) {
  bench::TSampleGameBench Game("fbw-effectsbench");
  if (!Game.Ready()) {
    State.SkipWithError("no temporary folder");
    return;
  }
  BoardOnly &Display = Game.Display;
  {
    auto Scene = std::make_unique<TVekFieldScene>();
    VekFieldScene = Scene.get();
    VekgParty->SetPosition(sample::StartMapId, 12, 8);
    VekgSystem->SceneNumber = 0;
    // The hero is named already: the start map's herald asks nothing, so
    // every frame is the map's own.
    VekgSystem->SetSwitch(sample::HeroNamedSwitch, 1);
    Scene->Shown = true;
    for (int32_t Id = 1; Id <= TVekgPicture::SlotCount; ++Id) {
      const bool Turning = Id % 2 == 1;
      VekgPicture->GetPicture(Id)->Show("Emblem", 20 + (Id % 10) * 32, 30 + (Id / 10) * 40, false,
                                        static_cast<int32_t>(State.range(1)), 30, 50, true, 100, 90, 80, 100,
                                        Turning ? 1 : 2, Turning ? 4 : 3);
    }
    VekgScreen->Tint(60, 60, 85, 90, 0);
    VekgScreen->SetWeather(static_cast<int32_t>(State.range(0)), 2);
    for (auto _ : State) {
      ++VekgSystem->FrameCount;
      Scene->Update();
      Scene->Draw();
      if (VekgSystem->SceneNumber != 0) {
        State.SkipWithError("the map scene was left");
        break;
      }
      benchmark::DoNotOptimize(Display.Screen.ScanLine(120));
    }
    State.SetItemsProcessed(static_cast<int64_t>(State.iterations()));
    VekFieldScene = nullptr;
    Scene.reset();
  }
}
// Arguments: the weather kind, the pictures' size in percent.
// Each case runs ten short times, so that its least disturbed run can be
// told from a machine's passing load.
BENCHMARK(BM_MapFrameWithEveryEffect)
    ->ArgsProduct({{1, 2, 3, 4}, {100, 150}})
    ->Repetitions(10)
    ->MinTime(0.2)
    ->Unit(benchmark::kMicrosecond);

// Prints the usual table, then each case's share of one core.
class ShareReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run> &Runs) override {
    ConsoleReporter::ReportRuns(Runs);
    for (const Run &R : Runs)
      if (R.run_type == Run::RT_Iteration && R.iterations > 0) {
        const double Seconds = R.cpu_accumulated_time / double(R.iterations);
        auto [It, New] = Frames.emplace(R.run_name.str(), Seconds);
        if (!New)
          It->second = std::min(It->second, Seconds);
      }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\nshare of one core at 60 frames a second (goal 3 %%):\n");
    std::string Worst;
    double WorstShare = -1;
    for (const auto &[Name, Seconds] : Frames) {
      const double Share = Seconds * 60 * 100;
      std::printf("  %-40s %7.1f us  %5.2f %%\n", Name.c_str(), Seconds * 1e6, Share);
      if (Share > WorstShare) {
        WorstShare = Share;
        Worst = Name;
      }
    }
    if (WorstShare >= 0)
      std::printf("largest share: %s at %.2f %% of one core (goal 3 %%) %s\n", Worst.c_str(), WorstShare,
                  WorstShare < 3 ? "ok" : "OVER");
  }

private:
  std::map<std::string, double> Frames;
};

} // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  ShareReporter Reporter;
  benchmark::RunSpecifiedBenchmarks(&Reporter);
  benchmark::Shutdown();
  return 0;
}
