// The sample game on the headless harness, from the title to talking with
// the villager: a new game, the sign beside the start read with the
// decision key (its message typed frame by frame in the box at the bottom,
// with a face), then a walk down to the road and right until the villager
// stands in the way, the decision key, and his question answered with the
// arrow keys. Each answer turns on its own switch, seen in the saved state.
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

// The sign stands right of the start; the villager walks to and fro on the road's lower row.
constexpr const char *TalkInput = "300 Enter tap\n"
                                  "440 Enter tap\n" // the new game asks the hero's name: one letter,
                                  "446 Up tap\n"
                                  "452 Left tap\n"
                                  "458 Enter tap\n" // and done
                                  "580 Right tap\n" // face the sign
                                  "600 Enter tap\n" // read it
                                  "680 Enter tap\n" // close its message
                                  "700 Down tap\n"
                                  "710 Down tap\n"
                                  "720 Right down\n"
                                  "780 Right up\n"
                                  "790 Enter tap\n"; // talk to the villager
constexpr int Frames = 1020;

class VillagerScenario : public HeadlessPlatformTest {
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
  }
  // Runs the talk with the answer's keys after it; the digest lines of the
  // run, and the dump of the state saved at its end.
  std::vector<std::string> Run(const std::string &Answer, std::string &Dump, const std::string &Extra = "") {
    const std::string Input = Env.Root() + "/talk.txt";
    Env.WriteFile(Input, std::string(TalkInput) + Answer);
    const std::string State = Env.Root() + "/talk.vsd";
    std::string Out;
    const std::string Cmd = std::string(FBW_BINARY_DIR) + "/programs/fbw-headless --game " + Game + " --home " +
                            Env.HomeDir() + " --frames " + std::to_string(Frames) + " --input " + Input +
                            " --digest --save-state 1010:" + State + " " + Extra + " 2>/dev/null";
    Status = Shell(Cmd, &Out);
    Dump.clear();
    Shell(std::string(FBW_BINARY_DIR) + "/tools/fbw-dump " + State, &Dump);
    std::vector<std::string> Lines;
    std::istringstream S(Out);
    for (std::string L; std::getline(S, L);)
      Lines.push_back(L);
    return Lines;
  }
  // Switches 1 to 14 as the dump prints them.
  // Switches 1 to 14, the townsfolk's (other events of the sample game use later ones).
  static std::string Switches(const std::string &Dump) {
    const std::string Key = "VekgSystem.Switches = ";
    const size_t At = Dump.find(Key);
    if (At == std::string::npos)
      return "";
    std::string All = Dump.substr(At + Key.size(), Dump.find('\n', At) - At - Key.size());
    size_t Cut = 0;
    for (int N = 0; N < 14 && Cut != std::string::npos; ++N)
      Cut = All.find(',', Cut + 1);
    return Cut == std::string::npos ? All : All.substr(0, Cut) + "]";
  }
  std::string Game;
  int Status = -1;
};

TEST_F(VillagerScenario, EachAnswerTakesItsOwnBranch) {
  struct Case {
    const char *Answer;
    const char *Switches; // 11 yes, 12 no, 14 the sign was read
  } Cases[] = {
      {"870 Enter tap\n", "[0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1]"},
      {"870 Down tap\n890 Enter tap\n", "[0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1]"},
      {"870 Up tap\n890 Enter tap\n", "[0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1]"}, // up wraps to the last
      {"870 Escape tap\n", "[0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1]"},            // cancel takes choice 2
  };
  for (const Case &C : Cases) {
    std::string Dump;
    Run(C.Answer, Dump);
    ASSERT_EQ(Status, 0);
    EXPECT_EQ(Switches(Dump), C.Switches) << C.Answer;
  }
}

TEST_F(VillagerScenario, TheTalkReplaysExactlyAndShowsTheBoxWithAFaceAndTheChoice) {
  std::string DumpA, DumpB;
  const std::string Capture = Env.Root() + "/choice.png";
  const std::vector<std::string> A = Run("870 Down tap\n890 Enter tap\n", DumpA, "--capture 860:" + Capture);
  const std::vector<std::string> B = Run("870 Down tap\n890 Enter tap\n", DumpB);
  ASSERT_EQ(Status, 0);
  ASSERT_EQ(static_cast<int>(A.size()), Frames);
  for (size_t I = 0; I < A.size(); ++I)
    ASSERT_EQ(A[I], B[I]) << "the replay differs first at frame " << I + 1;
  // The states agree but for the wall-clock time of the save.
  auto WithoutTime = [](std::string D) {
    const size_t At = D.find("VekgSaveHeader.SaveTime");
    if (At != std::string::npos)
      D.erase(At, D.find('\n', At) - At);
    return D;
  };
  EXPECT_TRUE(WithoutTime(DumpA) == WithoutTime(DumpB)) << "the saved states differ";
  // The sign's message is typed frame by frame: at two letters a frame the
  // picture changes on each of the frames after the key.
  int Changing = 0;
  for (int F = 605; F < 620; ++F)
    Changing += A[static_cast<size_t>(F)] != A[static_cast<size_t>(F - 1)];
  EXPECT_GE(Changing, 12);
  // The picture of the box with the villager's face and his two choices.
  const std::string Golden = std::string(FBW_SOURCE_DIR) + "/tests/scenes/golden/villager-choice.png";
  const std::string Shot = ScopedHeadlessPlatform::ReadFile(Capture);
  ASSERT_FALSE(Shot.empty());
  if (std::getenv("FBW_UPDATE_GOLDEN"))
    ScopedHeadlessPlatform::WriteFile(Golden, Shot);
  EXPECT_EQ(Shot, ScopedHeadlessPlatform::ReadFile(Golden)) << "the capture differs from " << Golden;
}

} // namespace
} // namespace fbw::test
