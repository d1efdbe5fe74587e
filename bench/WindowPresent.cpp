// Presenting a window through its surface: the 320 x 240 board stretched
// into 32-bit pixels at 1x and 2x, the whole picture and one changed band of
// 16 rows (a blinking cursor's), as the real window does for a changed frame.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/sdl/Rgb565Stretch.h"

namespace {

void WindowPresent(benchmark::State &State) {
  const int Scale = static_cast<int>(State.range(0));
  const int Rows = static_cast<int>(State.range(1));
  std::vector<uint16_t> Board(320 * 240);
  for (size_t I = 0; I < Board.size(); ++I)
    Board[I] = static_cast<uint16_t>(I * 2654435761u >> 16);
  const int W = 320 * Scale, H = 240 * Scale;
  std::vector<uint32_t> Surface(static_cast<size_t>(W) * static_cast<size_t>(H));
  fbw::Rgb565Stretch S;
  S.SetFormat(4, 0x00FF0000, 0x0000FF00, 0x000000FF, 0);
  const int Top = (240 - Rows) / 2;
  for (auto _ : State) {
    auto R = S.Draw(Board.data(), 320, 240, 320, Top, Top + Rows, reinterpret_cast<uint8_t *>(Surface.data()),
                    W, H, W * 4, fbw::StretchRect{0, 0, W, H}, Rows == 240);
    benchmark::DoNotOptimize(R);
    benchmark::ClobberMemory();
  }
  State.SetItemsProcessed(State.iterations() * int64_t{W} * Rows * Scale);
}
BENCHMARK(WindowPresent)->ArgNames({"scale", "rows"})->Args({1, 240})->Args({2, 240})->Args({2, 16});

} // namespace
