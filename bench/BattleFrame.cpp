// The cost of one frame of the battle scene, headless, on the sample game's
// meadow backdrop: four heroes against eight enemies, every gauge running,
// the first ready hero's commands open and waiting for the player. A frame
// is the scene's Update (screen effects, both sides' sprites, the windows,
// the gauges and the ready list, the battle interpreter) and its Draw (the
// backdrop, the twelve battlers in draw order, popups and the windows).
// The goal is under 3 % of real time: 0.5 ms a frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "bench/BenchGame.h"
#include "battlers/VGD_Monster.h"
#include "data/AssetLookup.h"
#include "data/DataBaseObj.h"
#include "data/VD_MapTree.h"
#include "data/VD_MapUnit.h"
#include "data/VD_MonGroup.h"
#include "media/NimbraBoard.h"
#include "platform/headless/HeadlessPlatform.h"
#include "scenes/VS_Battle.h"
#include "shell/DisplayAccess.h"
#include "shell/GameParts.h"
#include "tools/samplegame/SampleGame.h"
#include "tools/samplegame/SampleMonsters.h"
#include "world/SaveData.h"
#include "world/VGD_Map.h"
#include "world/VGD_PartyInfo.h"
#include "world/VGD_System.h"

namespace {

using namespace fbw;

using bench::BoardOnly;

constexpr int32_t BenchTroop = 90;

// A troop of eight: four slimes in front, four bats behind.
void WriteBigTroop(const std::string &Game) {
  TVekDataBase D;
  D.Load();
  TVekMonGroupItem *G = D.MonsterGroups->GetOrCreate(BenchTroop);
  G->Name = "Bench";
  G->Members.Clear();
  for (int32_t I = 0; I < 8; ++I) {
    TVekMonGroupMonsterItem *M = G->Members.GetOrCreate(I + 1);
    M->MonsterId = I < 4 ? sample::SlimeMonster : sample::BatMonster;
    M->X = 30 + 40 * (I % 4);
    M->Y = I < 4 ? 130 : 80;
  }
  D.SaveToFile(Game + DataBaseFileName);
}

void BM_BattleSceneFrame(benchmark::State &State) {
  bench::TSampleGameBench Game("fbw-battlebench", [&] { WriteBigTroop(GameFolder); });
  if (!Game.Ready()) {
    State.SkipWithError("no temporary folder");
    return;
  }
  BoardOnly &Display = Game.Display;
  {
    for (int32_t Id = 1; Id <= 4; ++Id)
      if (!VekgPartyInfo->HasMember(Id))
        VekgPartyInfo->AddMember(Id);
    auto Scene = std::make_unique<TVekBattleScene>();
    VekBattleScene = Scene.get();
    VekgSystem->SceneNumber = SceneBattle;
    Scene->TroopId = BenchTroop;
    Scene->TerrainId = 1;
    Scene->BackdropName = "Meadow";
    Scene->Condition = 0;
    // The enemies wait: the frame stays the same frame, gauges filling and a hero's commands open.
    Scene->Update();
    Scene->MonstersMayAct = false;
    for (int32_t I = 0; I < 300; ++I)
      Scene->Update();
    bench::TimeSceneFrames(State, *Scene, Display);
    State.counters["heroes"] = VekgPartyInfo->GetMemberCount();
    State.counters["enemies"] = VekgMonster->Count();
    VekBattleScene = nullptr;
    Scene.reset();
  }
}
BENCHMARK(BM_BattleSceneFrame)->Unit(benchmark::kMicrosecond);

} // namespace
