// Loading a generated database of 5000 records in every table built so far,
// as the game loads it (from the file, through the file services), against
// reading the same file into memory: the ratio of the two times is the
// loader's cost per byte read. The last line printed is that ratio; the goal
// is 10.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "data/DataBaseObj.h"
#include "data/VD_CmnEvent.h"
#include "data/VD_Switch.h"
#include "data/VD_System.h"
#include "data/VD_Variable.h"
#include "data/VD_Vocabulary.h"
#include "platform/Files.h"
#include "platform/Platform.h"
#include "platform/PosixServices.h"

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

// The real file services, installed for the loads.
struct TFilesOnly {
  Platform P;
  TFilesOnly() {
    P.files = CreatePosixFiles();
    Platform::Install(&P);
  }
  ~TFilesOnly() { Platform::Install(nullptr); }
};

// Times each load and, right before it, a plain read of the same file, so
// that the ratio compares the two under the same load of the machine.
void BM_LoadDataBase(benchmark::State& State) {
  using Clock = std::chrono::steady_clock;
  const std::string& Path = FilePath();
  TFilesOnly Files;
  TVekDataBase D;
  double Load = 0, Read = 0;
  for (auto _ : State) {
    const auto T0 = Clock::now();
    auto Bytes = ReadFile(Path);
    benchmark::DoNotOptimize(Bytes.data());
    const auto T1 = Clock::now();
    D.LoadFromFile(Path);
    benchmark::DoNotOptimize(D.Switches);
    const auto T2 = Clock::now();
    Read += std::chrono::duration<double>(T1 - T0).count();
    const double L = std::chrono::duration<double>(T2 - T1).count();
    Load += L;
    State.SetIterationTime(L);
  }
  State.SetBytesProcessed(static_cast<int64_t>(State.iterations()) *
                          static_cast<int64_t>(std::filesystem::file_size(Path)));
  State.counters["ratio"] = Read > 0 ? Load / Read : 0;
}
BENCHMARK(BM_LoadDataBase)->Unit(benchmark::kMicrosecond)->UseManualTime();

// Prints the usual table, then the smallest ratio of the repetitions.
class RatioReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& Runs) override {
    ConsoleReporter::ReportRuns(Runs);
    for (const Run& R : Runs) {
      const auto C = R.counters.find("ratio");
      if (R.run_type == Run::RT_Iteration && C != R.counters.end())
        Ratio = Ratio < 0 ? double(C->second.value) : std::min(Ratio, double(C->second.value));
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    if (Ratio >= 0)
      std::printf("\ndatabase load / raw read of its file: %.2f (goal 10) %s\n", Ratio, Ratio <= 10 ? "ok" : "OVER");
  }

private:
  double Ratio = -1;
};

} // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter Reporter;
  benchmark::RunSpecifiedBenchmarks(&Reporter);
  benchmark::Shutdown();
  return 0;
}
