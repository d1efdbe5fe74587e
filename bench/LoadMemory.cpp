// Peak memory of loading hostile and ordinary files, against their size:
// every allocation of this program is counted, and each case reports the
// most memory held at once during its load beyond what was held before
// (peak_bytes), the file's size and their ratio (peak_per_file_byte; the
// loaders bound it by 64 a byte plus 16 MiB). A case that ends in a read
// error reports the peak up to the error.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "data/Ber.h"
#include "data/DataBaseObj.h"
#include "data/VD_MapUnit.h"
#include "media/Exceptions.h"
#include "platform/headless/HeadlessPlatform.h"
#include "world/SaveData.h"

namespace {

// Bytes held now and the most held since the last reset, over every
// operator new of the program (each block carries its size in front).
std::atomic<int64_t> Held{0}, Peak{0};
constexpr size_t Front = 16;

void* Take(size_t N) {
  void* P = std::malloc(N + Front);
  if (!P) throw std::bad_alloc();
  *static_cast<size_t*>(P) = N;
  const int64_t Now = Held += static_cast<int64_t>(N);
  int64_t Old = Peak.load();
  while (Now > Old && !Peak.compare_exchange_weak(Old, Now)) {
  }
  return static_cast<char*>(P) + Front;
}

void Give(void* P) noexcept {
  if (!P) return;
  char* Block = static_cast<char*>(P) - Front;
  Held -= static_cast<int64_t>(*reinterpret_cast<size_t*>(Block));
  std::free(Block);
}

} // namespace

void* operator new(size_t N) { return Take(N); }
void* operator new[](size_t N) { return Take(N); }
void* operator new(size_t N, const std::nothrow_t&) noexcept {
  try {
    return Take(N);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](size_t N, const std::nothrow_t&) noexcept {
  try {
    return Take(N);
  } catch (...) {
    return nullptr;
  }
}
void operator delete(void* P) noexcept { Give(P); }
void operator delete[](void* P) noexcept { Give(P); }
void operator delete(void* P, size_t) noexcept { Give(P); }
void operator delete[](void* P, size_t) noexcept { Give(P); }
void operator delete(void* P, const std::nothrow_t&) noexcept { Give(P); }
void operator delete[](void* P, const std::nothrow_t&) noexcept { Give(P); }

namespace fbw {
namespace {

using TBytes = std::vector<uint8_t>;

// Count records 1 to Count, each its id and end marker alone.
TBytes ShortRecords(int32_t Count) {
  TMemoryStream S;
  WriteBerInteger(S, Count);
  for (int32_t Id = 1; Id <= Count; ++Id) {
    WriteBerInteger(S, Id);
    S.WriteByte(0);
  }
  return S.Bytes();
}

TBytes File(const char* Header, int32_t Section, const TBytes& Body, bool EndMarker = false) {
  TMemoryStream S;
  WriteBerString(S, Header);
  WriteBerInteger(S, Section);
  WriteBerInteger(S, static_cast<int32_t>(Body.size()));
  S.WriteBuffer(Body.data(), static_cast<int64_t>(Body.size()));
  if (EndMarker) S.WriteByte(0);
  return S.Bytes();
}

// Runs Load on a stream over Bytes in each iteration and reports the peak.
template <class TLoad>
void Measure(benchmark::State& State, const TBytes& Bytes, TLoad Load) {
  int64_t Most = 0;
  bool Refused = false;
  for (auto _ : State) {
    TMemoryStream S(Bytes);
    const int64_t Before = Held.load();
    Peak = Before;
    try {
      Load(S);
    } catch (const EReadError&) {
      Refused = true;
    }
    Most = std::max(Most, Peak.load() - Before);
  }
  State.counters["peak_bytes"] = static_cast<double>(Most);
  State.counters["file_bytes"] = static_cast<double>(Bytes.size());
  State.counters["peak_per_file_byte"] = static_cast<double>(Most) / static_cast<double>(Bytes.size());
  State.counters["refused"] = Refused ? 1 : 0;
}

void LoadDataBase(benchmark::State& State, int32_t Section, int32_t Count) {
  TVekDataBase D;
  Measure(State, File("VekDataBase", Section, ShortRecords(Count)), [&D](TStream& S) { D.LoadFromStream(S); });
}

// The file: 100,000 battler animation sets of an id and an end marker.
void BM_DataBaseOfShortBattlerSets(benchmark::State& State) { LoadDataBase(State, 32, 100000); }
BENCHMARK(BM_DataBaseOfShortBattlerSets)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DataBaseOfShortHeroes(benchmark::State& State) { LoadDataBase(State, 11, 100000); }
BENCHMARK(BM_DataBaseOfShortHeroes)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DataBaseOfShortBattleAnimations(benchmark::State& State) { LoadDataBase(State, 19, 100000); }
BENCHMARK(BM_DataBaseOfShortBattleAnimations)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DataBaseOfShortTileSets(benchmark::State& State) { LoadDataBase(State, 20, 100000); }
BENCHMARK(BM_DataBaseOfShortTileSets)->Unit(benchmark::kMillisecond)->Iterations(3);

// An ordinary database: 500 records in every table, as the tables write them.
void BM_DataBaseOfOrdinaryRecords(benchmark::State& State) {
  TBytes Bytes;
  {
    TVekDataBase D;
    for (const auto& S : D.Sections())
      if (S.List) S.List->SetCount(500);
    TMemoryStream S;
    D.SaveToStream(S);
    Bytes = S.Bytes();
  }
  TVekDataBase D;
  Measure(State, Bytes, [&D](TStream& S) { D.LoadFromStream(S); });
}
BENCHMARK(BM_DataBaseOfOrdinaryRecords)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_MapOfShortEvents(benchmark::State& State) {
  TVekMap Map;
  Measure(State, File("VekMapUnit", 81, ShortRecords(100000), true), [&Map](TStream& S) { Map.LoadUnit(S); });
}
BENCHMARK(BM_MapOfShortEvents)->Unit(benchmark::kMillisecond)->Iterations(3);

// A save whose picture or hero section holds 100,000 short records, on the
// headless platform over a temporary folder and an empty database.
void LoadSave(benchmark::State& State, int32_t Section) {
  namespace fs = std::filesystem;
  std::string Root = (fs::temp_directory_path() / "fbw-bench-XXXXXX").string();
  if (!::mkdtemp(Root.data())) {
    State.SkipWithError("cannot make a temporary folder");
    return;
  }
  fs::create_directories(Root + "/home");
  fs::create_directories(Root + "/game");
  {
    HeadlessConfig Config;
    Config.Home = Root + "/home";
    Config.ProgramPath = Root + "/game/FBW_RT";
    HeadlessRun Run = CreateHeadlessPlatform(Config);
    Run.Host->PrintMessageBoxes = false;
    Platform::Install(Run.Services.get());
    {
      TVekDataBase D;
      TVekgSaveData Save;
      Save.Reset();
      Measure(State, File("VekSaveData", Section, ShortRecords(100000)), [&Save](TStream& S) {
        Save.HeaderOnly = false;
        Save.LoadFromStream(S);
      });
    }
    Platform::Install(nullptr);
  }
  fs::remove_all(Root);
}

void BM_SaveOfShortPictures(benchmark::State& State) { LoadSave(State, 103); }
BENCHMARK(BM_SaveOfShortPictures)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SaveOfShortHeroes(benchmark::State& State) { LoadSave(State, 108); }
BENCHMARK(BM_SaveOfShortHeroes)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace fbw
