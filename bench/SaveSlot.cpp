// Saving and loading a slot of a game in progress with 500 switches, 500
// variables and 50 inventory entries, on the headless platform in a
// temporary game folder.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "data/AssetLookup.h"
#include "data/DataBaseObj.h"
#include "data/VD_Item.h"
#include "data/VD_Player.h"
#include "data/VD_System.h"
#include "platform/headless/HeadlessPlatform.h"
#include "world/SaveData.h"
#include "world/VGD_PartyInfo.h"
#include "world/VGD_System.h"

namespace fbw {
namespace {

namespace fs = std::filesystem;

// Builds a filled game world in its own temporary folder and removes it on destruction. It
// installs the process-wide platform and sets the global GameFolder, so two instances must not be
// alive together; each benchmark makes one outside its timed loop.
class TBenchGame {
public:
  TBenchGame() {
    std::string Templ = (fs::temp_directory_path() / "fbw-bench-XXXXXX").string();
    // mkdtemp replaces the X's in Templ in place, so Root can be taken from it only afterwards.
    if (!::mkdtemp(Templ.data()))
      throw std::runtime_error("cannot make a temporary folder");
    Root = Templ;
    fs::create_directories(Root + "/home/Documents");
    fs::create_directories(Root + "/game");
    HeadlessConfig Config;
    Config.Home = Root + "/home";
    Config.ProgramPath = Root + "/game/FBW_RT";
    Run = CreateHeadlessPlatform(Config);
    Run.Host->PrintMessageBoxes = false;
    Platform::Install(Run.Services.get());
    GameFolder = Root + "/game/";
    DataBase = std::make_unique<TVekDataBase>();
    DbHeroes->SetCount(4);
    DbItems->SetCount(50);
    DbSystem->SetPartyMembers({1, 2, 3, 4});
    SaveData = std::make_unique<TVekgSaveData>();
    SaveData->Reset();
    // A constant source gives every save the same value.
    VekgSaveHeader->NowSource = [] { return 46000.0; };
    for (int32_t Id = 1; Id <= 500; ++Id) {
      VekgSystem->SetSwitch(Id, static_cast<uint8_t>(Id % 2));
      // Runs from -249000 for Id 1 to 250000 for Id 500, so negative and positive values are both
      // stored.
      VekgSystem->SetVariable(Id, Id * 1000 - 250000);
    }
    for (int32_t Id = 1; Id <= 50; ++Id)
      VekgPartyInfo->AddItem(Id, Id);
    VekgPartyInfo->GainGold(123456);
  }
  ~TBenchGame() {
    // Members go in reverse order of creation while the platform is still installed; the services
    // are freed only once nothing points to them.
    SaveData.reset();
    DataBase.reset();
    Platform::Install(nullptr);
    Run.Services.reset();
    // With an error code remove_all reports failure without throwing, which a destructor must not
    // do.
    std::error_code Ec;
    fs::remove_all(Root, Ec);
  }

  std::string Root;
  HeadlessRun Run;
  std::unique_ptr<TVekDataBase> DataBase;
  std::unique_ptr<TVekgSaveData> SaveData;
};

void BM_SaveSlot(benchmark::State &State) {
  TBenchGame Game;
  for (auto _ : State)
    Game.SaveData->SaveSlot(1);
}
BENCHMARK(BM_SaveSlot);

void BM_LoadSlot(benchmark::State &State) {
  TBenchGame Game;
  // Saved once before timing starts, so that the loop measures loading alone.
  Game.SaveData->SaveSlot(1);
  for (auto _ : State)
    benchmark::DoNotOptimize(Game.SaveData->LoadSlot(1));
}
BENCHMARK(BM_LoadSlot);

void BM_LoadSlotHeader(benchmark::State &State) {
  TBenchGame Game;
  Game.SaveData->SaveSlot(1);
  for (auto _ : State)
    benchmark::DoNotOptimize(Game.SaveData->LoadSlotHeader(1));
}
BENCHMARK(BM_LoadSlotHeader);

void BM_SaveToMemory(benchmark::State &State) {
  TBenchGame Game;
  for (auto _ : State) {
    // A fresh stream each pass starts empty, so its construction and growth are part of the
    // measured time.
    TMemoryStream Stream;
    Game.SaveData->SaveToStream(Stream);
    benchmark::DoNotOptimize(Stream.Size());
  }
}
BENCHMARK(BM_SaveToMemory);

} // namespace
} // namespace fbw
