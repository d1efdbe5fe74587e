// Loads random bytes as a save file into a runtime-state root over a small
// database, as a full load and as a header-only read; only the program's
// own read errors may come out.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "data/AssetLookup.h"
#include "data/DataBaseObj.h"
#include "data/VD_Player.h"
#include "data/VD_System.h"
#include "media/Exceptions.h"
#include "media/Streams.h"
#include "platform/headless/HeadlessPlatform.h"
#include "world/SaveData.h"

namespace {

struct TGame {
  TGame() {
    fbw::HeadlessConfig Config;
    Config.Home = "/nonexistent-fbw-fuzz-home";
    Run = fbw::CreateHeadlessPlatform(Config);
    fbw::Platform::Install(Run.Services.get());
    DataBase = std::make_unique<fbw::TVekDataBase>();
    fbw::DbHeroes->SetCount(3);
    fbw::DbSystem->SetPartyMembers({});
    Root = std::make_unique<fbw::TVekgSaveData>();
  }
  fbw::HeadlessRun Run;
  std::unique_ptr<fbw::TVekDataBase> DataBase;
  std::unique_ptr<fbw::TVekgSaveData> Root;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size) {
  static TGame Game;
  for (bool HeaderOnly : {false, true}) {
    Game.Root->HeaderOnly = HeaderOnly;
    if (!HeaderOnly)
      Game.Root->Reset();
    fbw::TMemoryStream S(std::vector<uint8_t>(Data, Data + Size));
    try {
      Game.Root->LoadFromStream(S);
      fbw::TMemoryStream Out;
      Game.Root->SaveToStream(Out);
    } catch (const fbw::Exception &) {
    }
  }
  return 0;
}
