// The real window's presenting, on SDL's dummy video driver, whose window
// surface is plain memory that the test reads back: the board doubled into
// a 640 x 480 window and as it is in a 320 x 240 one, each 5-6-5 channel
// widened by repeating its top bits; only the rows that changed drawn
// again; the notice; full screen through the renderer at 3x, centred on
// the dummy display's 1024 x 768; and the window drawn whole when it comes
// back.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/Host.h"
#include "platform/sdl/SdlWindowRig.h"

namespace fbw {
namespace {

constexpr uint16_t Red = 0xF800, Blue = 0x001F, Green = 0x07E0, Grey = 0x8410;
constexpr uint32_t RedRgb = 0xFF0000, BlueRgb = 0x0000FF, GreenRgb = 0x00FF00, BlackRgb = 0;
// Red 16, green 32, blue 16: 10000 -> 10000100, 100000 -> 10000010.
constexpr uint32_t GreyRgb = 0x848284;

class SdlWindowSurfaceTest : public ::testing::Test {
protected:
  void SetUp() override {
    Rig = std::make_unique<SdlWindowRig>();
    if (!Rig->Opened())
      GTEST_SKIP() << "no SDL video";
    // A black board with a red top left pixel, a grey one beside it and a
    // blue bottom right one.
    Board.assign(320 * 240, 0);
    Board[0] = Red;
    Board[1] = Grey;
    Board[320 * 240 - 1] = Blue;
  }

  void Present(const HostRect &Dest) { Rig->Window().Present(Board.data(), 320, 240, 320, Dest); }
  void SurfaceIs(int W, int H) {
    EXPECT_EQ(Rig->Width(), W);
    EXPECT_EQ(Rig->Height(), H);
  }

public:
  struct Probe {
    int X, Y;
    uint32_t Rgb;
  };

protected:
  void Shows(const std::vector<Probe> &Probes, const char *When) {
    for (const Probe &P : Probes)
      EXPECT_EQ(Rig->Pixel(P.X, P.Y), P.Rgb) << When << ": pixel " << P.X << ", " << P.Y;
  }

  std::unique_ptr<SdlWindowRig> Rig;
  std::vector<uint16_t> Board;
};

const std::vector<SdlWindowSurfaceTest::Probe> Doubled = {
    {0, 0, RedRgb},   {1, 1, RedRgb},       {2, 0, GreyRgb},     {3, 1, GreyRgb},     {4, 0, BlackRgb},
    {0, 2, BlackRgb}, {637, 479, BlackRgb}, {638, 478, BlueRgb}, {639, 479, BlueRgb}, {320, 240, BlackRgb}};

TEST_F(SdlWindowSurfaceTest, ShowsTheBoardDoubledAndAsItIs) {
  Rig->Window().ShowWindowed(640, 480);
  Present({0, 0, 640, 480});
  SurfaceIs(640, 480);
  Shows(Doubled, "640 x 480");

  Rig->Window().ShowWindowed(320, 240);
  Present({0, 0, 320, 240});
  SurfaceIs(320, 240);
  Shows({{0, 0, RedRgb},
         {1, 0, GreyRgb},
         {2, 0, BlackRgb},
         {0, 1, BlackRgb},
         {318, 239, BlackRgb},
         {319, 239, BlueRgb}},
        "320 x 240");
}

TEST_F(SdlWindowSurfaceTest, DrawsOnlyWhatChanged) {
  Rig->Window().ShowWindowed(640, 480);
  Present({0, 0, 640, 480});
  // The same picture again draws nothing: a pixel put into the window stays.
  Rig->SetPixel(600, 10, GreenRgb);
  Present({0, 0, 640, 480});
  EXPECT_EQ(Rig->Pixel(600, 10), GreenRgb);
  // A change of board row 120 draws window rows 240 and 241 only.
  Board[120 * 320 + 160] = Green;
  Rig->SetPixel(600, 239, GreenRgb);
  Rig->SetPixel(600, 242, GreenRgb);
  Present({0, 0, 640, 480});
  Shows({{320, 240, GreenRgb},
         {321, 241, GreenRgb},
         {322, 240, BlackRgb},
         {600, 10, GreenRgb},
         {600, 239, GreenRgb},
         {600, 242, GreenRgb},
         {0, 0, RedRgb}},
        "row 120 changed");
  // A change of the top and bottom rows draws the band between them.
  Board[0] = Blue;
  Board[320 * 240 - 1] = Red;
  Present({0, 0, 640, 480});
  Shows(
      {{0, 0, BlueRgb}, {639, 479, RedRgb}, {600, 10, BlackRgb}, {600, 242, BlackRgb}, {320, 240, GreenRgb}},
      "top and bottom changed");
}

TEST_F(SdlWindowSurfaceTest, TheNoticeThenThePictureAgain) {
  Rig->Window().ShowWindowed(640, 480);
  Present({0, 0, 640, 480});
  // Without a glyph font the notice is all black.
  Rig->Window().PaintNotice("x");
  Shows({{0, 0, BlackRgb}, {2, 0, BlackRgb}, {639, 479, BlackRgb}}, "notice");
  Present({0, 0, 640, 480});
  Shows(Doubled, "after the notice");
}

TEST_F(SdlWindowSurfaceTest, FullScreenAtThreeTimesCentredAndTheWindowWholeAgain) {
  Rig->Window().ShowWindowed(640, 480);
  Present({0, 0, 640, 480});
  Rig->Window().ShowFullScreen();
  Present({0, 0, 640, 480});
  if (Rig->Width() != 1024 || Rig->Height() != 768)
    GTEST_SKIP() << "the dummy display is " << Rig->Width() << " x " << Rig->Height();
  // 960 x 720 at 32, 24 (3 x 3 pixels a board pixel); red, blue and black come
  // out the same in any widening.
  Shows({{31, 24, BlackRgb},
         {32, 23, BlackRgb},
         {32, 24, RedRgb},
         {34, 26, RedRgb},
         {38, 24, BlackRgb},
         {988, 743, BlackRgb},
         {989, 741, BlueRgb},
         {991, 743, BlueRgb},
         {992, 743, BlackRgb},
         {991, 744, BlackRgb}},
        "full screen");
  Rig->Window().ShowWindowed(640, 480);
  Present({0, 0, 640, 480});
  SurfaceIs(640, 480);
  Shows(Doubled, "the window again");
}

} // namespace
} // namespace fbw
