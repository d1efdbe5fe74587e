// Loading a generated database of 5000 records in every table built so far,
// against reading the same file into memory: the ratio of the two times is
// the loader's cost per byte read.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "data/DataBaseObj.h"
#include "data/VD_CmnEvent.h"
#include "data/VD_Switch.h"
#include "data/VD_System.h"
#include "data/VD_Variable.h"
#include "data/VD_Vocabulary.h"

using namespace fbw;

namespace {

constexpr int32_t Records = 5000;

std::string MakeFile() {
  TVekDataBase D;
  for (const auto& S : D.Sections()) {
    if (S.List) S.List->SetCount(Records);
  }
  for (int32_t Id = 1; Id <= Records; ++Id) {
    D.Switches->FindById(Id)->Name = "Switch " + std::to_string(Id);
    D.Variables->FindById(Id)->Name = "Variable " + std::to_string(Id);
    TVekCommonEventItem* C = D.CommonEvents->FindById(Id);
    C->Name = "Common event " + std::to_string(Id);
    C->Trigger = static_cast<uint8_t>(3 + Id % 3);
    C->Commands.Clear();
    for (int K = 0; K < 8; ++K) C->Commands.Add(10110 + K, K % 3, K % 2 ? "A line of text" : "", {K, Id, -K});
  }
  D.System->TitlePicture = "Title";
  D.Vocabulary->SetTerm(TVekVocabulary::tmCurrency, "G");
  std::string Path =
      (std::filesystem::temp_directory_path() / ("fbw-bench-db-" + std::to_string(getpid()) + ".vdb")).string();
  TMemoryStream S;
  D.SaveToStream(S);
  std::ofstream(Path, std::ios::binary)
      .write(reinterpret_cast<const char*>(S.Bytes().data()), static_cast<std::streamsize>(S.Size()));
  return Path;
}

// The generated file, removed when the benchmark program ends.
const std::string& FilePath() {
  struct TFile {
    std::string Path = MakeFile();
    ~TFile() { std::filesystem::remove(Path); }
  };
  static const TFile File;
  return File.Path;
}

std::vector<uint8_t> ReadFile(const std::string& Path) {
  std::ifstream In(Path, std::ios::binary | std::ios::ate);
  std::vector<uint8_t> Bytes(static_cast<size_t>(In.tellg()));
  In.seekg(0);
  In.read(reinterpret_cast<char*>(Bytes.data()), static_cast<std::streamsize>(Bytes.size()));
  return Bytes;
}

void BM_ReadFileIntoMemory(benchmark::State& State) {
  const std::string& Path = FilePath();
  for (auto _ : State) {
    auto Bytes = ReadFile(Path);
    benchmark::DoNotOptimize(Bytes.data());
  }
  State.SetBytesProcessed(static_cast<int64_t>(State.iterations()) *
                          static_cast<int64_t>(std::filesystem::file_size(Path)));
}
BENCHMARK(BM_ReadFileIntoMemory)->Unit(benchmark::kMicrosecond);

void BM_LoadDataBase(benchmark::State& State) {
  const std::string& Path = FilePath();
  TVekDataBase D;
  for (auto _ : State) {
    TMemoryStream S(ReadFile(Path));
    D.LoadFromStream(S);
    benchmark::DoNotOptimize(D.Switches);
  }
  State.SetBytesProcessed(static_cast<int64_t>(State.iterations()) *
                          static_cast<int64_t>(std::filesystem::file_size(Path)));
}
BENCHMARK(BM_LoadDataBase)->Unit(benchmark::kMicrosecond);

} // namespace
