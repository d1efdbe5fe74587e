// Each drawing operation of the screen board over a full-screen 320 x 240
// sheet, against the simplest 8-bit-to-16-bit table lookup over the same
// pixels. After the runs the ratio of each operation to that loop is
// printed; the goals are 1.5 for opaque and keyed draws, 3 for blended
// ones and 4 for stretched, zoomed, rotated and waved ones.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "media/NimbraBoard.h"
#include "media/NimbraSheet.h"

namespace {

using namespace fbw;

constexpr int32_t W = 320, H = 240;

struct Fixture {
  TNimbraSheet Sheet;
  TNimbraBoard Board;
  Fixture() {
    Sheet.SetSize(W, H);
    uint32_t X = 12345;
    for (int32_t Y = 0; Y < H; ++Y)
      for (int32_t I = 0; I < W; ++I) {
        X = X * 1103515245u + 12345u;
        // About one pixel in eight is index 0, in short runs like a sprite's edges.
        const uint8_t V = uint8_t(X >> 24);
        Sheet.ScanLine(Y)[I] = (I / 4 + Y) % 8 == 0 ? 0 : uint8_t(V | 1);
      }
    for (int I = 0; I < 256; ++I)
      Sheet.SetPaletteEntry(I, uint8_t(I), uint8_t(I * 3), uint8_t(I * 7));
    Sheet.UpdateLut();
    Board.SetSize(W, H);
  }
};

// The reference: one table lookup per pixel, nothing else.
void LookupOnce(const TNimbraSheet &Sheet, uint16_t *Dst) {
  const uint8_t *Src = Sheet.PixelData();
  const uint16_t *Lut = Sheet.Lut.data();
  for (int32_t I = 0; I < W * H; ++I)
    Dst[I] = Lut[Src[I]];
}

void Lookup(benchmark::State &State) {
  Fixture F;
  for (auto _ : State) {
    LookupOnce(F.Sheet, F.Board.Bits());
    benchmark::ClobberMemory();
  }
}

// Times the operation and, right before it each time, the reference loop,
// so that the ratio compares the two under the same load of the machine.
template <typename Op> void Run(benchmark::State &State, bool Keyed, int32_t Opacity, Op &&Draw) {
  using Clock = std::chrono::steady_clock;
  Fixture F;
  F.Sheet.Transparent = Keyed;
  F.Sheet.Opacity = Opacity;
  std::vector<uint16_t> Reference(size_t(W) * H);
  double OpTime = 0, Ref = 0;
  for (auto _ : State) {
    const auto T0 = Clock::now();
    LookupOnce(F.Sheet, Reference.data());
    benchmark::ClobberMemory();
    const auto T1 = Clock::now();
    Draw(F);
    benchmark::ClobberMemory();
    const auto T2 = Clock::now();
    const double D = std::chrono::duration<double>(T2 - T1).count();
    Ref += std::chrono::duration<double>(T1 - T0).count();
    OpTime += D;
    State.SetIterationTime(D);
  }
  State.counters["ratio"] = Ref > 0 ? OpTime / Ref : 0;
}

void Draw(benchmark::State &S, bool Keyed, int32_t Opacity) {
  Run(S, Keyed, Opacity, [](Fixture &F) { F.Board.Draw(0, 0, F.Sheet, F.Sheet.BoundsRect()); });
}
void Stretch(benchmark::State &S, bool Keyed, int32_t Opacity) {
  // A quarter of the sheet doubled onto the whole board.
  Run(S, Keyed, Opacity,
      [](Fixture &F) { F.Board.StretchDraw(Rect(0, 0, W, H), F.Sheet, Rect(80, 60, 240, 180)); });
}
void Zoom(benchmark::State &S, bool Keyed, int32_t Opacity) {
  Run(S, Keyed, Opacity,
      [](Fixture &F) { F.Board.DrawZoom(W / 2, H / 2, F.Sheet, Rect(80, 60, 240, 180), 80, 60, 2.0); });
}
void Rotate(benchmark::State &S, bool Keyed, int32_t Opacity) {
  // Turned by 16 steps and enlarged so that the whole board is covered.
  Run(S, Keyed, Opacity, [](Fixture &F) {
    F.Board.DrawRotate(W / 2, H / 2, F.Sheet, F.Sheet.BoundsRect(), W / 2, H / 2, 16, 1.6);
  });
}
void Wave(benchmark::State &S, bool Keyed, int32_t Opacity) {
  Run(S, Keyed, Opacity, [](Fixture &F) {
    F.Board.DrawWave(W / 2, H / 2, F.Sheet, F.Sheet.BoundsRect(), W / 2, H / 2, 8, 32, 5, 1.0);
  });
}

struct Entry {
  const char *Name;
  void (*Fn)(benchmark::State &, bool, int32_t);
  bool Keyed;
  int32_t Opacity;
  double Goal;
};

const Entry Entries[] = {
    {"Draw/opaque", Draw, false, 255, 1.5},          {"Draw/keyed", Draw, true, 255, 1.5},
    {"Draw/blended", Draw, false, 128, 3.0},         {"Draw/keyed+blended", Draw, true, 128, 3.0},
    {"StretchDraw/opaque", Stretch, false, 255, 4},  {"StretchDraw/keyed", Stretch, true, 255, 4},
    {"StretchDraw/blended", Stretch, false, 128, 4}, {"DrawZoom/opaque", Zoom, false, 255, 4},
    {"DrawZoom/keyed", Zoom, true, 255, 4},          {"DrawRotate/opaque", Rotate, false, 255, 4},
    {"DrawRotate/keyed", Rotate, true, 255, 4},      {"DrawRotate/blended", Rotate, false, 128, 4},
    {"DrawWave/opaque", Wave, false, 255, 4},        {"DrawWave/keyed", Wave, true, 255, 4},
    {"DrawWave/blended", Wave, false, 128, 4},
};

// Prints the usual table, then each operation's ratio to the lookup loop.
class RatioReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run> &Runs) override {
    ConsoleReporter::ReportRuns(Runs);
    for (const Run &R : Runs)
      if (R.run_type == Run::RT_Iteration) {
        const auto C = R.counters.find("ratio");
        if (C == R.counters.end())
          continue;
        // The smallest ratio of the repetitions: the least disturbed one.
        auto [It, New] = Ratios.emplace(R.run_name.function_name, C->second.value);
        if (!New)
          It->second = std::min(It->second, double(C->second.value));
      }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\nratio to the 8-bit-to-16-bit lookup loop over the same pixels:\n");
    const Entry *Worst = nullptr;
    double WorstShare = 0;
    int Met = 0, Count = 0;
    for (const Entry &E : Entries) {
      const auto T = Ratios.find(E.Name);
      if (T == Ratios.end())
        continue;
      const double Ratio = T->second;
      std::printf("  %-22s %5.2f  (goal %.1f) %s\n", E.Name, Ratio, E.Goal, Ratio <= E.Goal ? "ok" : "OVER");
      ++Count;
      Met += Ratio <= E.Goal;
      if (!Worst || Ratio / E.Goal > WorstShare) {
        Worst = &E;
        WorstShare = Ratio / E.Goal;
      }
    }
    // The one line to watch from change to change: the operation nearest
    // its goal (or furthest over it).
    if (Worst)
      std::printf("%d of %d within their goals; nearest its goal: %s at %.2f (goal %.1f)\n", Met, Count, Worst->Name,
                  Ratios[Worst->Name], Worst->Goal);
  }

private:
  std::map<std::string, double> Ratios;
};

} // namespace

int main(int argc, char **argv) {
  benchmark::RegisterBenchmark("Lookup", Lookup);
  for (const Entry &E : Entries)
    benchmark::RegisterBenchmark(E.Name, [E](benchmark::State &S) {
      E.Fn(S, E.Keyed, E.Opacity);
    })->UseManualTime();
  benchmark::Initialize(&argc, argv);
  RatioReporter Reporter;
  benchmark::RunSpecifiedBenchmarks(&Reporter);
  benchmark::Shutdown();
  return 0;
}
