// The cost of one frame of the map scene on the sample game's start map,
// headless: the world's update (the party and the parallax background) and
// the three drawing passes over both tile layers with the sky behind the
// empty corner, the party among them. The goal is under 0.25 ms a frame
// (60 frames in under 1.5 % of one core).
//
// BM_MapFrameWithEvents: the same frame on a 120 x 120 map of open ground
// with 200 or 3,200 map events that walk at random as often as they can.
// The goal: 200 events under 0.17 ms a frame (1 % of real time), and the
// cost growing linearly with their number (the per-cell index answers the
// move tests; no move attempt scans every event).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "bench/BenchGame.h"
#include "data/AssetLookup.h"
#include "data/DataBaseObj.h"
#include "data/VD_MapTree.h"
#include "data/VD_Event.h"
#include "data/VD_MapLayer.h"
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
#include "world/VGD_System.h"

namespace {

using namespace fbw;

using bench::BoardOnly;

void BM_MapSceneFrame(benchmark::State &State) {
  bench::TSampleGameBench Game("fbw-mapbench");
  if (!Game.Ready()) {
    State.SkipWithError("no temporary folder");
    return;
  }
  BoardOnly &Display = Game.Display;
  {
    auto Scene = std::make_unique<TVekFieldScene>();
    VekFieldScene = Scene.get();
    // The top-right corner: the sky shows behind the empty tiles beside the lake and the houses.
    VekgParty->SetPosition(sample::StartMapId, 23, 1);
    VekgSystem->SceneNumber = 0;
    // The hero is named already: the start map's herald asks nothing, so
    // every frame is the map's own.
    VekgSystem->SetSwitch(sample::HeroNamedSwitch, 1);
    Scene->Shown = true;
    bench::TimeSceneFrames(State, *Scene, Display);
    VekFieldScene = nullptr;
    Scene.reset();
  }
}
BENCHMARK(BM_MapSceneFrame)->Unit(benchmark::kMicrosecond);

// Rewrites the start map as a wide field of its ground tile with Count
// random walkers spread over it, each on a cell of its own.
void WriteCrowdedMap(int32_t Count) {
  TVekMap Map;
  Map.LoadById(sample::StartMapId);
  const int32_t Ground = Map.LowerLayer->GetTile(sample::StartX, sample::StartY);
  constexpr int32_t Size = 120;
  Map.Width = Map.Height = Size;
  Map.LowerLayer->Resize(Size, Size);
  Map.UpperLayer->Resize(Size, Size);
  for (int32_t Y = 0; Y < Size; ++Y)
    for (int32_t X = 0; X < Size; ++X) {
      Map.LowerLayer->SetTile(X, Y, Ground);
      Map.UpperLayer->SetTile(X, Y, 10000);
    }
  Map.PanoramaEnabled = false;
  Map.Events.Clear();
  for (int32_t Id = 1; Id <= Count; ++Id) {
    TVekEventItem &E = *Map.Events.GetOrCreate(Id);
    // Every second cell of every row, a row left free between two rows of walkers.
    const int32_t K = Id - 1;
    E.X = (K * 2) % Size + (K / (Size / 2)) % 2;
    E.Y = (K / (Size / 2)) * 2 % Size;
    E.Pages.SetCount(1);
    TVekEventPageItem &Page = *E.Pages.GetById(1);
    Page.SheetName = sample::HeroSheetName;
    Page.SheetIndex = K % 4;
    Page.MoveType = 1;
    Page.MoveFrequency = 8;
    Page.Speed = 4;
    Page.Layer = 1;
    Page.Trigger = 0;
  }
  Map.SaveToFile(GameFolder + MapFileName(sample::StartMapId));
}

void BM_MapFrameWithEvents(benchmark::State &State) {
  bench::TSampleGameBench Game("fbw-mapbench", {}, [&] { WriteCrowdedMap(static_cast<int32_t>(State.range(0))); });
  if (!Game.Ready()) {
    State.SkipWithError("no temporary folder");
    return;
  }
  BoardOnly &Display = Game.Display;
  {
    auto Scene = std::make_unique<TVekFieldScene>();
    VekFieldScene = Scene.get();
    VekgParty->SetPosition(sample::StartMapId, 61, 61);
    VekgSystem->SceneNumber = 0;
    Scene->Shown = true;
    bench::TimeSceneFrames(State, *Scene, Display);
    State.counters["events"] = static_cast<double>(VekgMap->EventCount());
    VekFieldScene = nullptr;
    Scene.reset();
  }
}
BENCHMARK(BM_MapFrameWithEvents)->Arg(200)->Arg(800)->Arg(3200)->Unit(benchmark::kMicrosecond);

} // namespace
