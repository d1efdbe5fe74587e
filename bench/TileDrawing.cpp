// One full screen of both tile layers (22 x 17 cells each, as the map scene
// draws them with the view scrolled half a cell) onto the 320 x 240 board:
// water and terrain autotiles assembled from quarters, animated tiles,
// plain lower tiles and upper tiles, the sheet colour-keyed as the map sets
// it. Reported as the ratio to drawing the same number of plain opaque
// 16 x 16 cells from the same sheet.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "data/GR_ChipSet.h"
#include "data/VD_MapLayer.h"
#include "media/NimbraBoard.h"
#include "media/NimbraSheet.h"
#include "media/Random.h"

using namespace fbw;

namespace {

constexpr int32_t Cols = 22, Rows = 17;

struct Scene {
  TVekChipSetGraphic Picture;
  TNimbraBoard Board;
  TVekMapLayer Lower{0, nullptr}, Upper{10000, nullptr};

  Scene() {
    TNimbraSheet& S = Picture.Sheet();
    for (int I = 0; I < 256; ++I)
      S.SetPaletteEntry(I, static_cast<uint8_t>(I), static_cast<uint8_t>(I * 3), static_cast<uint8_t>(255 - I));
    S.UpdateLut();
    for (int32_t Y = 0; Y < 256; ++Y)
      for (int32_t X = 0; X < 480; ++X) {
        // Upper tiles have see-through pixels; everything else is solid.
        const bool Hole = X >= 288 && ((X ^ Y) & 3) == 0;
        S.ScanLine(Y)[X] = Hole ? 0 : static_cast<uint8_t>(1 + (X * 7 + Y * 13) % 255);
      }
    Picture.SetChipSet(TChipSetPicture{"", 0, 0});
    Picture.AnalyseSheet();
    Picture.SetSkipTransparent(true);
    Board.SetSize(320, 240);

    // A mixed landscape painted through the autotile rules.
    Lower.Resize(Cols, Rows);
    Upper.Resize(Cols, Rows);
    Lower.Autotiles = &Picture;
    Randomize(7);
    const int32_t Pens[] = {0, 0, 2000, 1000, 3000, 3050, 4000, 4000, 4050, 4100, 5000, 5013, 5070, 5120};
    for (int32_t Y = 0; Y < Rows; ++Y)
      for (int32_t X = 0; X < Cols; ++X) {
        Lower.PenTile = Pens[Random(14)];
        Lower.PaintAutotile(X, Y);
        Upper.SetTile(X, Y, Random(3) == 0 ? 10001 + Random(143) : 10000);
      }
  }
};

Scene& TheScene() {
  static Scene S;
  return S;
}

void PlainCells(benchmark::State& State) {
  Scene& Sc = TheScene();
  TNimbraSheet& Sheet = Sc.Picture.Sheet();
  Sheet.Transparent = false;
  int32_t N = 0;
  for (auto _ : State) {
    for (int Layer = 0; Layer < 2; ++Layer)
      for (int32_t Y = 0; Y < Rows; ++Y)
        for (int32_t X = 0; X < Cols; ++X) {
          const int32_t T = (N++ * 37) % 144;
          Sc.Board.Draw(X * 16 - 8, Y * 16 - 8, Sheet, Bounds(192 + (T / 96) * 96 + (T % 6) * 16, ((T % 96) / 6) * 16, 16, 16));
        }
    benchmark::DoNotOptimize(Sc.Board.Bits());
  }
  Sheet.Transparent = true;
}

void TileLayers(benchmark::State& State) {
  Scene& Sc = TheScene();
  int32_t Counter = 0;
  for (auto _ : State) {
    for (const TVekMapLayer* L : {&Sc.Lower, &Sc.Upper})
      for (int32_t Y = 0; Y < Rows; ++Y)
        for (int32_t X = 0; X < Cols; ++X)
          Sc.Picture.DrawTile(Sc.Board, X * 16 - 8, Y * 16 - 8, 16, L->GetTile(X, Y), Counter);
    Counter += 5;
    benchmark::DoNotOptimize(Sc.Board.Bits());
  }
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& Runs) override {
    ConsoleReporter::ReportRuns(Runs);
    for (const Run& R : Runs)
      if (R.run_type == Run::RT_Iteration) {
        auto [It, New] = Times.emplace(R.run_name.function_name, R.GetAdjustedRealTime());
        if (!New) It->second = std::min(It->second, R.GetAdjustedRealTime());
      }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    const auto Base = Times.find("PlainCells"), Tiles = Times.find("TileLayers");
    if (Base == Times.end() || Tiles == Times.end() || Base->second <= 0) return;
    const double Ratio = Tiles->second / Base->second;
    std::printf("\nboth tile layers against %d plain opaque cells (%.1f us): ratio %.2f (goal 2.0) %s\n",
                2 * Cols * Rows, Base->second, Ratio, Ratio <= 2.0 ? "ok" : "OVER");
  }

private:
  std::map<std::string, double> Times;
};

} // namespace

int main(int argc, char** argv) {
  benchmark::RegisterBenchmark("PlainCells", PlainCells)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("TileLayers", TileLayers)->Unit(benchmark::kMicrosecond);
  benchmark::Initialize(&argc, argv);
  RatioReporter Reporter;
  benchmark::RunSpecifiedBenchmarks(&Reporter);
  benchmark::Shutdown();
  return 0;
}
