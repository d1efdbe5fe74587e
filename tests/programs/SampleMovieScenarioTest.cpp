// The sample game's movie under the harness: after a new game the hero
// turns to the projectionist and speaks to him; the movie our own tool
// wrote plays in its rectangle of the screen, the captured frames show it
// there and nowhere else, and once it has played to its end the event goes
// on and turns its switch on.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "media/NimbraPng.h"
#include "tests/support/HeadlessPlatform.h"
#include "tests/support/ShellCommand.h"
#include "tools/samplegame/SampleMovie.h"

namespace fbw::test {
namespace {

using namespace fbw::sample;

// Whether the dumped save state has switch Id on.
bool SwitchOn(const std::string &SaveFile, int32_t Id) {
  std::string Dump;
  if (RunShell(std::string(FBW_BINARY_DIR) + "/tools/fbw-dump " + SaveFile, &Dump) != 0)
    return false;
  std::istringstream S(Dump);
  for (std::string L; std::getline(S, L);)
    if (L.rfind("VekgSystem.Switches = [", 0) == 0) {
      std::istringstream V(L.substr(L.find('[') + 1));
      std::string N;
      for (int32_t I = 1; std::getline(V, N, ','); ++I)
        if (I == Id)
          return std::stoi(N) != 0;
    }
  return false;
}

struct Pixel {
  int A, B, C;
  bool operator==(const Pixel &O) const { return A == O.A && B == O.B && C == O.C; }
  bool White() const { return A >= 240 && B >= 240 && C >= 240; }
};

Pixel At(const TBitmap &P, int X, int Y) {
  const uint8_t *R = P.ScanLine(Y) + X * 3;
  return {R[0], R[1], R[2]};
}

class SampleMovie : public HeadlessPlatformTest {};

TEST_F(SampleMovie, TheProjectionistsMoviePlaysInItsRectangleToTheEnd) {
  const std::string Game = Env.Root() + "/sample", Input = Env.Root() + "/in.txt";
  ASSERT_EQ(RunShell(std::string(FBW_BINARY_DIR) + "/tools/fbw-makegame " + Game), 0);
  // New game; the hero's name (one letter, then done); turn left to the
  // projectionist; speak; close his line: the movie starts.
  Env.WriteFile(Input, "300 Enter tap\n440 Enter tap\n446 Up tap\n452 Left tap\n458 Enter tap\n"
                       "520 Left tap\n540 Enter tap\n580 Enter tap\n");
  const std::string Before = Env.Root() + "/before.png", During = Env.Root() + "/during.png",
                    After = Env.Root() + "/after.png", Playing = Env.Root() + "/playing.vsd",
                    Over = Env.Root() + "/over.vsd";
  ASSERT_EQ(RunShell(std::string(FBW_BINARY_DIR) + "/programs/fbw-headless --game " + Game + " --home " +
                     Env.HomeDir() + " --frames 820 --input " + Input + " --capture 530:" + Before +
                     " --capture 660:" + During + " --capture 820:" + After + " --save-state 740:" + Playing +
                     " --save-state 820:" + Over + " 2>&1"),
            0);
  // Three seconds of movie from about frame 581: still playing at 740, over by 820.
  EXPECT_FALSE(SwitchOn(Playing, MovieSeenSwitch));
  EXPECT_TRUE(SwitchOn(Over, MovieSeenSwitch));

  TNimbraPng B, D, A;
  LoadPngFile(B, Before);
  LoadPngFile(D, During);
  LoadPngFile(A, After);
  ASSERT_EQ(D.Width(), 320);
  ASSERT_EQ(D.Height(), 240);
  const int L = MovieLeft, T = MovieTop, R = MovieLeft + MovieWidth - 1, Bt = MovieTop + MovieHeight - 1;
  // The movie's white frame lies exactly on the rectangle's edge.
  for (auto [X, Y] : {std::pair{L, T}, {R, T}, {L, Bt}, {R, Bt}, {L + 80, T}, {L, T + 60}}) {
    EXPECT_TRUE(At(D, X, Y).White()) << X << "," << Y;
    EXPECT_FALSE(At(B, X, Y).White()) << X << "," << Y;
  }
  // Just outside the rectangle's top corners the map is as it was.
  for (auto [X, Y] : {std::pair{L - 1, T}, {L, T - 1}, {R + 1, T}, {R, T - 1}})
    EXPECT_EQ(At(D, X, Y), At(B, X, Y)) << X << "," << Y;
  // After the movie the map shows there again.
  EXPECT_EQ(At(A, L + 80, T), At(B, L + 80, T));
}

} // namespace
} // namespace fbw::test
