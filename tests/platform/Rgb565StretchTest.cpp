// The window surface's stretch: RGB565 widened to 8-bit channels by
// repeating each channel's top bits, the destination formats it takes, and
// the nearest-neighbour placement with black around and clipping, worked
// out by hand.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/sdl/Rgb565Stretch.h"

namespace fbw {
namespace {

constexpr uint32_t R8 = 0x00FF0000, G8 = 0x0000FF00, B8 = 0x000000FF;

TEST(Rgb565StretchTest, WidensEachChannelByItsTopBits) {
  struct Case {
    uint16_t Pixel;
    uint32_t Xrgb;
  };
  const Case Cases[] = {
      {0x0000, 0x000000}, // black
      {0xFFFF, 0xFFFFFF}, // white
      {0xF800, 0xFF0000}, // red 31: 11111 -> 11111111
      {0x07E0, 0x00FF00}, // green 63
      {0x001F, 0x0000FF}, // blue 31
      {0x8000, 0x840000}, // red 16: 10000 -> 10000100
      {0x0800, 0x080000}, // red 1: 00001 -> 00001000
      {0x0020, 0x000400}, // green 1: 000001 -> 00000100
      {0x0400, 0x008200}, // green 32: 100000 -> 10000010 (top bits only)
      {0x0540, 0x00AA00}, // green 42: 101010 -> 10101010 (both bytes of the pixel)
      {0x00E0, 0x001C00}, // green 7: 000111 -> 00011100 (low byte only)
      {0x0700, 0x00E300}, // green 56: 111000 -> 11100011 (high byte only)
      {0x0015, 0x0000AD}, // blue 21: 10101 -> 10101101
      {0xA815, 0xAD00AD}, // red and blue 21
  };
  Rgb565Stretch S;
  ASSERT_TRUE(S.SetFormat(4, R8, G8, B8, 0));
  for (const Case &C : Cases)
    EXPECT_EQ(S.Convert(C.Pixel), C.Xrgb) << std::hex << C.Pixel;
}

TEST(Rgb565StretchTest, TakesByteChannelsInAnyOrderAndFiveSixFiveItself) {
  struct Case {
    const char *Name;
    int Bytes;
    uint32_t R, G, B, A;
    bool Taken;
    uint32_t Red16, Black; // pixel 0x8000 (red 16), pixel 0
  };
  const Case Cases[] = {
      {"XRGB8888", 4, R8, G8, B8, 0, true, 0x00840000, 0},
      {"XBGR8888", 4, B8, G8, R8, 0, true, 0x00000084, 0},
      {"ARGB8888", 4, R8, G8, B8, 0xFF000000, true, 0xFF840000, 0xFF000000},
      {"RGBA8888", 4, 0xFF000000, 0x00FF0000, 0x0000FF00, 0xFF, true, 0x840000FF, 0xFF},
      {"RGB565", 2, 0xF800, 0x07E0, 0x001F, 0, true, 0x8000, 0},
      {"RGB555", 2, 0x7C00, 0x03E0, 0x001F, 0, false, 0, 0},
      {"BGR565", 2, 0x001F, 0x07E0, 0xF800, 0, false, 0, 0},
      {"RGB24", 3, R8, G8, B8, 0, false, 0, 0},
      {"ARGB2101010", 4, 0x3FF00000, 0x000FFC00, 0x000003FF, 0xC0000000, false, 0, 0},
      {"red twice", 4, R8, R8, B8, 0, false, 0, 0},
  };
  for (const Case &C : Cases) {
    Rgb565Stretch S;
    ASSERT_EQ(S.SetFormat(C.Bytes, C.R, C.G, C.B, C.A), C.Taken) << C.Name;
    if (!C.Taken)
      continue;
    EXPECT_EQ(S.Convert(0x8000), C.Red16) << C.Name;
    EXPECT_EQ(S.Convert(0), C.Black) << C.Name;
    // Black around the picture is the format's black too.
    std::vector<uint8_t> Dst(4 * 4, 0x55);
    const uint16_t Src = 0x8000;
    S.Draw(&Src, 1, 1, 1, 0, 1, Dst.data(), 2, 1, 4 * 2, StretchRect{0, 0, 1, 1}, true);
    uint32_t Shown = 0, Border = 0;
    std::memcpy(&Shown, Dst.data(), static_cast<size_t>(C.Bytes));
    std::memcpy(&Border, Dst.data() + C.Bytes, static_cast<size_t>(C.Bytes));
    EXPECT_EQ(Shown, C.Red16) << C.Name;
    EXPECT_EQ(Border, C.Black) << C.Name;
  }
}

// A picture drawn into a destination of 16-bit 5-6-5 pixels, read back as
// the source pixel each destination pixel shows (the conversion is 5-6-5
// itself there, so a pixel reads back as it was), 0 for black. The same
// drawing into 32-bit pixels must show the same, each pixel converted.
struct Window {
  int W, H;
  std::vector<uint16_t> Pixels;
  StretchRect Written;
};

Window DrawInto(const std::vector<uint16_t> &Src, int SrcW, int SrcH, int W, int H, StretchRect Place,
                int Top = 0, int Bottom = -1, bool Whole = true, uint16_t Before = 0x5555) {
  const size_t Count = static_cast<size_t>(W) * static_cast<size_t>(H);
  Window Out{W, H, std::vector<uint16_t>(Count, Before), {}};
  Rgb565Stretch S;
  EXPECT_TRUE(S.SetFormat(2, 0xF800, 0x07E0, 0x001F, 0));
  Out.Written = S.Draw(Src.data(), SrcW, SrcH, SrcW, Top, Bottom < 0 ? SrcH : Bottom,
                       reinterpret_cast<uint8_t *>(Out.Pixels.data()), W, H, W * 2, Place, Whole);
  Rgb565Stretch Wide;
  EXPECT_TRUE(Wide.SetFormat(4, R8, G8, B8, 0));
  std::vector<uint32_t> Pixels32(Count, Wide.Convert(Before));
  const StretchRect Written32 =
      Wide.Draw(Src.data(), SrcW, SrcH, SrcW, Top, Bottom < 0 ? SrcH : Bottom,
                reinterpret_cast<uint8_t *>(Pixels32.data()), W, H, W * 4, Place, Whole);
  for (size_t I = 0; I < Count; ++I)
    EXPECT_EQ(Pixels32[I], Wide.Convert(Out.Pixels[I])) << "32-bit pixel " << I;
  EXPECT_EQ(Written32.X, Out.Written.X);
  EXPECT_EQ(Written32.Y, Out.Written.Y);
  EXPECT_EQ(Written32.W, Out.Written.W);
  EXPECT_EQ(Written32.H, Out.Written.H);
  return Out;
}

TEST(Rgb565StretchTest, StretchesNearestNeighbourWithBlackAroundAndClips) {
  // A 3 x 2 source of distinct pixels 1..6.
  const std::vector<uint16_t> Src = {1, 2, 3, 4, 5, 6};
  struct Case {
    const char *Name;
    int W, H;
    StretchRect Place;
    std::vector<uint16_t> Expected;
  };
  const Case Cases[] = {
      {"as it is", 3, 2, {0, 0, 3, 2}, {1, 2, 3, 4, 5, 6}},
      {"doubled", 6, 4, {0, 0, 6, 4}, {1, 1, 2, 2, 3, 3, 1, 1, 2, 2, 3, 3,
                                       4, 4, 5, 5, 6, 6, 4, 4, 5, 5, 6, 6}},
      // Five columns for three: destination centres 0.5 .. 4.5 fall on
      // source columns 0.3, 0.9, 1.5, 2.1, 2.7 -> 0, 0, 1, 2, 2.
      {"five wide", 5, 2, {0, 0, 5, 2}, {1, 1, 2, 3, 3, 4, 4, 5, 6, 6}},
      // A window larger than the picture (a window manager's doing): the
      // picture stays at its place, black to its right and below.
      {"window larger", 4, 3, {0, 0, 3, 2}, {1, 2, 3, 0, 4, 5, 6, 0, 0, 0, 0, 0}},
      {"doubled, one column short", 5, 4, {0, 0, 6, 4}, {1, 1, 2, 2, 3, 1, 1, 2, 2, 3,
                                                         4, 4, 5, 5, 6, 4, 4, 5, 5, 6}},
      // A window smaller than the picture: its top left part shows.
      {"window smaller", 4, 2, {0, 0, 6, 4}, {1, 1, 2, 2, 1, 1, 2, 2}},
      {"placed inside", 5, 4, {1, 1, 3, 2}, {0, 0, 0, 0, 0, 0, 1, 2, 3, 0, 0, 4, 5, 6, 0, 0, 0, 0, 0, 0}},
      // Placed one pixel left of and above the window, doubled: half of the
      // first doubled column and row are cut off.
      {"cut off", 5, 3, {-1, -1, 6, 4}, {1, 2, 2, 3, 3, 4, 5, 5, 6, 6, 4, 5, 5, 6, 6}},
      {"nowhere", 2, 2, {3, 0, 3, 2}, {0, 0, 0, 0}},
      {"empty place", 2, 1, {0, 0, 0, 0}, {0, 0}},
  };
  for (const Case &C : Cases) {
    const Window Out = DrawInto(Src, 3, 2, C.W, C.H, C.Place);
    EXPECT_EQ(Out.Pixels, C.Expected) << C.Name;
    EXPECT_EQ(Out.Written.X, 0) << C.Name;
    EXPECT_EQ(Out.Written.Y, 0) << C.Name;
    EXPECT_EQ(Out.Written.W, C.W) << C.Name;
    EXPECT_EQ(Out.Written.H, C.H) << C.Name;
  }
}

TEST(Rgb565StretchTest, DrawsOnlyTheRowsShowingTheChangedSourceRows) {
  // Source rows 0..3 of one pixel each (1..4), doubled onto 2 x 8.
  const std::vector<uint16_t> Src = {1, 2, 3, 4};
  struct Case {
    const char *Name;
    StretchRect Place;
    int Top, Bottom;
    std::vector<uint16_t> Expected; // 9 stands for a pixel left as it was
    StretchRect Written;
  };
  const Case Cases[] = {
      {"row 1", {0, 0, 2, 8}, 1, 2, {9, 9, 9, 9, 2, 2, 2, 2, 9, 9, 9, 9, 9, 9, 9, 9}, {0, 2, 2, 2}},
      {"rows 1 and 2", {0, 0, 2, 8}, 1, 3, {9, 9, 9, 9, 2, 2, 2, 2, 3, 3, 3, 3, 9, 9, 9, 9}, {0, 2, 2, 4}},
      {"all", {0, 0, 2, 8}, 0, 4, {1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4}, {0, 0, 2, 8}},
      // Placed one column in: the border is not written again.
      {"placed in", {1, 0, 1, 8}, 3, 4, {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 4, 9, 4}, {1, 6, 1, 2}},
      // Row 3 lies below the window of 6 rows: nothing is written.
      {"off the window", {0, 0, 2, 8}, 3, 4, {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9}, {0, 0, 0, 0}},
  };
  for (const Case &C : Cases) {
    const int H = static_cast<int>(C.Expected.size()) / 2;
    const Window Out = DrawInto(Src, 1, 4, 2, H, C.Place, C.Top, C.Bottom, false, 9);
    EXPECT_EQ(Out.Pixels, C.Expected) << C.Name;
    EXPECT_EQ(Out.Written.X, C.Written.X) << C.Name;
    EXPECT_EQ(Out.Written.Y, C.Written.Y) << C.Name;
    EXPECT_EQ(Out.Written.W, C.Written.W) << C.Name;
    EXPECT_EQ(Out.Written.H, C.Written.H) << C.Name;
  }
}

} // namespace
} // namespace fbw
