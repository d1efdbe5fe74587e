// A replay of the sample game's title on the headless harness: an input
// file and a seed, the digest of every presented frame compared with the
// committed golden text (FBW_UPDATE_GOLDEN=1 writes it anew), and the first
// frame that differs reported.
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

constexpr int ReplayFrames = 240;
constexpr const char *ReplaySeed = "3";
const std::string Golden = std::string(FBW_SOURCE_DIR) + "/tests/scenes/golden/";

int Shell(const std::string &Cmd, std::string *Out) {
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

std::vector<std::string> Lines(std::istream &S) {
  std::vector<std::string> L;
  for (std::string Line; std::getline(S, Line);)
    L.push_back(Line);
  return L;
}

class TitleReplay : public HeadlessPlatformTest {
protected:
  void SetUp() override {
    Game = Env.Root() + "/sample";
    ASSERT_EQ(Shell(std::string(FBW_BINARY_DIR) + "/tools/fbw-makegame " + Game + " 2>&1", nullptr), 0);
  }
  std::vector<std::string> Run(const std::string &Input) {
    std::string Out;
    Status = Shell(std::string(FBW_BINARY_DIR) + "/programs/fbw-headless --game " + Game + " --home " +
                       Env.HomeDir() + " --frames " + std::to_string(ReplayFrames) + " --seed " + ReplaySeed +
                       " --input " + Input + " --digest 2>/dev/null",
                   &Out);
    std::istringstream S(Out);
    return Lines(S);
  }
  std::string Game;
  int Status = -1;
};

TEST_F(TitleReplay, EveryFrameMatchesTheGoldenDigest) {
  const std::vector<std::string> Run1 = Run(Golden + "title-replay-input.txt");
  ASSERT_EQ(Status, 0);
  ASSERT_EQ(static_cast<int>(Run1.size()), ReplayFrames);
  const std::string GoldenPath = Golden + "title-replay-digest.txt";
  if (std::getenv("FBW_UPDATE_GOLDEN")) {
    std::ofstream F(GoldenPath);
    for (const std::string &L : Run1)
      F << L << '\n';
  }
  std::ifstream F(GoldenPath);
  const std::vector<std::string> Expected = Lines(F);
  ASSERT_EQ(Expected.size(), Run1.size()) << "golden digest " << GoldenPath;
  for (size_t I = 0; I < Run1.size(); ++I)
    ASSERT_EQ(Run1[I], Expected[I]) << "the replay differs from the golden digest first at frame " << I + 1;
}

TEST_F(TitleReplay, TheKeysChangeThePictureOnlyFromTheirFramesOn) {
  // Without the held key the logo runs its full length, so the two runs
  // are the same up to the frame the key first went down, and differ after.
  const std::vector<std::string> With = Run(Golden + "title-replay-input.txt");
  Env.WriteFile(Env.Root() + "/none.txt", "");
  const std::vector<std::string> Without = Run(Env.Root() + "/none.txt");
  ASSERT_EQ(With.size(), Without.size());
  ASSERT_EQ(static_cast<int>(With.size()), ReplayFrames);
  for (int F = 1; F <= 70; ++F)
    ASSERT_EQ(With[size_t(F - 1)], Without[size_t(F - 1)]) << "frame " << F;
  int Differing = 0;
  for (int F = 71; F <= ReplayFrames; ++F)
    Differing += With[size_t(F - 1)] != Without[size_t(F - 1)];
  EXPECT_GT(Differing, 100);
}

} // namespace
} // namespace fbw::test
