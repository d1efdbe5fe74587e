// The cost of the shell's per-frame drawing: one step of each full-screen
// transition kind (a whole transition of 41 steps, divided), and a frame of
// a window showing 10 rows of text through the real font (update and draw),
// beside the cost of painting those rows once.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/FreeTypeGlyphRaster.h"
#include "shell/GameWindows.h"
#include "shell/VS_Base.h"
#include "tests/shell/ShellFixture.h"

namespace fbw {
namespace {

class PictureScene : public TVekScene {
public:
  void Draw() override {
    TNimbraBoard& B = ScreenBoard();
    for (int Y = 0; Y < B.Height(); ++Y)
      for (int X = 0; X < B.Width(); ++X) B.ScanLine(Y)[X] = uint16_t(X * 97 + Y * 31);
  }
};

void TransitionStep(benchmark::State& State) {
  const auto Kind = TTransitionKind(State.range(0));
  const bool Showing = State.range(1) != 0;
  test::FakeDisplay Display;
  test::FakeContext Context;
  PictureScene Scene;
  Scene.Draw();
  Scene.OldScreen.SetSize(320, 240);
  Scene.NewScreen.SetSize(320, 240);
  for (auto _ : State) {
    Display.Screen.Brightness = 100;
    Scene.PlayTransition(Showing, Kind);
    benchmark::DoNotOptimize(Display.Screen.Bits());
  }
  const int Steps = Kind == 0 && !Showing ? 34 : 41;
  State.counters["per_step"] = benchmark::Counter(double(State.iterations()) * Steps,
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// Kind 0 showing at full brightness is the cross-fade.
BENCHMARK(TransitionStep)
    ->ArgNames({"kind", "showing"})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({4, 1})
    ->Args({8, 1})
    ->Args({9, 1})
    ->Args({15, 1})
    ->Args({16, 1})
    ->Args({16, 0})
    ->Args({17, 1})
    ->Args({18, 1})
    ->Unit(benchmark::kMicrosecond);

// A list of 10 rows of text.
class TextList : public TVekWindow {
public:
  void DrawItem(int32_t AX, int32_t AY, int32_t AIndex) override {
    const std::string Text = "Item " + std::to_string(AIndex) + " \x93\xfa\x96\x7b\x8c\xea $A x99";
    DrawText(AX, AY, Text, TSystemColor(AIndex % 4), false);
  }
};

struct WindowBench {
  WindowBench() : Raster(CreateFreeTypeGlyphRaster()), Graphic(Raster.get()) {
    test::PaintSyntheticSystem(Graphic.SystemSheet);
    Context.Graphic = &Graphic;
    Context.Style = 0;
    List.Setup(0, 32, 320, 176, false); // (176 - 16) div 16 = 10 rows
    List.ItemCount = 30;
    List.Refresh();
    List.SetActive(true);
  }
  test::FakeDisplay Display;
  test::FakeContext Context;
  std::unique_ptr<GlyphRaster> Raster;
  TVekSystemGraphic Graphic;
  TextList List;
};

void WindowFrame(benchmark::State& State) {
  WindowBench B;
  for (auto _ : State) {
    B.List.Update();
    B.List.Draw();
    benchmark::DoNotOptimize(B.Display.Screen.Bits());
  }
}
BENCHMARK(WindowFrame)->Unit(benchmark::kMicrosecond);

// A frame in which the window scrolls (the cursor moves down every 4th frame).
void WindowScrollingFrame(benchmark::State& State) {
  WindowBench B;
  B.List.SetIndex(9);
  int Frame = 0;
  for (auto _ : State) {
    B.Display.Keys = Frame++ % 4 == 0 ? 1u : 0u;
    if (B.List.Index == B.List.ItemCount - 1) B.List.SetIndex(9);
    B.List.Update();
    B.List.Draw();
    benchmark::DoNotOptimize(B.Display.Screen.Bits());
  }
}
BENCHMARK(WindowScrollingFrame)->Unit(benchmark::kMicrosecond);

// Painting the 10 rows of text once (what an owner's Refresh costs).
void WindowRefresh(benchmark::State& State) {
  WindowBench B;
  for (auto _ : State) {
    B.List.Refresh();
    benchmark::DoNotOptimize(B.List.Surface.PixelData());
  }
}
BENCHMARK(WindowRefresh)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace fbw
