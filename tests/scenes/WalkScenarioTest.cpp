// The sample game on the headless harness, from the title to walking on
// the start map: a new game is chosen, the party walks up the lane between
// the houses, is stopped by the cliff, walks right along the top of the map
// until the edge of the world stops it, while the view scrolls and the sky
// drifts behind the empty corner. The map frames of the run are compared
// with a golden digest (FBW_UPDATE_GOLDEN=1 writes it anew); the first
// frame that differs is reported.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/HeadlessPlatform.h"

namespace fbw::test {
namespace {

constexpr const char *WalkInput = "300 Enter tap\n"
                                  "440 Enter tap\n" // the new game asks the hero's name: one letter,
                                  "446 Up tap\n"
                                  "452 Left tap\n"
                                  "458 Enter tap\n" // and done
                                  "560 Up down\n"
                                  "660 Up up\n"
                                  "660 Right down\n"
                                  "800 Right up\n";
constexpr int FirstMapFrame = 540;
constexpr int Frames = 900;

class WalkScenario : public HeadlessPlatformTest {
protected:
  static int Shell(const std::string &Cmd, std::string *Out = nullptr) {
    FILE *P = ::popen(Cmd.c_str(), "r");
    if (!P)
      return -1;
    char Buf[4096];
    size_t N;
    while ((N = std::fread(Buf, 1, sizeof Buf, P)) > 0)
      if (Out)
        Out->append(Buf, N);
    const int W = ::pclose(P);
    return WIFEXITED(W) ? WEXITSTATUS(W) : -1;
  }
  void SetUp() override {
    Game = Env.Root() + "/sample";
    ASSERT_EQ(Shell(std::string(FBW_BINARY_DIR) + "/tools/fbw-makegame " + Game), 0);
    Input = Env.Root() + "/walk.txt";
    Env.WriteFile(Input, WalkInput);
  }
  // The digest lines of the run, one a frame.
  std::vector<std::string> Run(const std::string &Extra = "") {
    std::string Out;
    const std::string Cmd = std::string(FBW_BINARY_DIR) + "/programs/fbw-headless --game " + Game +
                            " --home " + Env.HomeDir() + " --frames " + std::to_string(Frames) + " --input " +
                            Input + " --digest " + Extra + " 2>/dev/null";
    Status = Shell(Cmd, &Out);
    std::vector<std::string> Lines;
    std::istringstream S(Out);
    for (std::string L; std::getline(S, L);)
      Lines.push_back(L);
    return Lines;
  }
  std::string Game, Input;
  int Status = -1;
};

TEST_F(WalkScenario, TheWalkReplaysExactlyAndMatchesItsGoldenDigest) {
  const std::vector<std::string> A = Run(), B = Run();
  ASSERT_EQ(Status, 0);
  ASSERT_EQ(static_cast<int>(A.size()), Frames);
  for (size_t I = 0; I < A.size(); ++I)
    ASSERT_EQ(A[I], B[I]) << "the replay differs first at frame " << I + 1;
  const std::vector<std::string> Map(A.begin() + FirstMapFrame, A.end());
  const std::string GoldenPath = std::string(FBW_SOURCE_DIR) + "/tests/scenes/golden/walk-digest.txt";
  if (std::getenv("FBW_UPDATE_GOLDEN")) {
    std::ofstream F(GoldenPath);
    for (const std::string &L : Map)
      F << L << '\n';
  }
  std::ifstream F(GoldenPath);
  std::vector<std::string> Golden;
  for (std::string L; std::getline(F, L);)
    Golden.push_back(L);
  ASSERT_EQ(Golden.size(), Map.size()) << "golden digest " << GoldenPath;
  for (size_t I = 0; I < Map.size(); ++I)
    ASSERT_EQ(Map[I], Golden[I]) << "the map frames differ from the golden digest first at " << Map[I];
}

TEST_F(WalkScenario, TheArrowKeysChangeThePictureFromTheFrameTheyArePressed) {
  const std::vector<std::string> Walking = Run();
  ASSERT_EQ(Status, 0);
  Env.WriteFile(Input, "300 Enter tap\n440 Enter tap\n446 Up tap\n452 Left tap\n458 Enter tap\n");
  const std::vector<std::string> Standing = Run();
  ASSERT_EQ(Status, 0);
  ASSERT_EQ(Walking.size(), Standing.size());
  for (int F = 1; F <= 560; ++F)
    ASSERT_EQ(Walking[static_cast<size_t>(F - 1)], Standing[static_cast<size_t>(F - 1)]) << "before the walk";
  int Differing = 0;
  for (int F = 561; F <= Frames; ++F)
    Differing += Walking[static_cast<size_t>(F - 1)] != Standing[static_cast<size_t>(F - 1)];
  EXPECT_GT(Differing, (Frames - 560) * 9 / 10)
      << "the walk and the scrolled view show on nearly every frame";
}

} // namespace
} // namespace fbw::test
