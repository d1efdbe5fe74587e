// The sample game on the headless harness, by boat: a new game is chosen,
// the party walks down to the road, along it to the stream and up to the
// lake shore below the boat, boards it (the boat music plays), sails right
// and up beside the island, steps off onto it (the music from before
// boarding plays again, the boat stays moored) and walks up the island.
// The runtime state is read at chosen frames through --save-state and
// fbw-dump; the replay of the same input gives the same states.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <string>

#include "tests/support/HeadlessPlatform.h"

namespace fbw::test {
namespace {

constexpr const char *VoyageInput = "300 Enter tap\n"
                                    "560 Down down\n"
                                    "566 Down up\n"
                                    "580 Right down\n"
                                    "674 Right up\n"
                                    "690 Up down\n"
                                    "720 Up up\n"
                                    "740 Enter tap\n"
                                    "770 Right down\n"
                                    "794 Right up\n"
                                    "810 Up down\n"
                                    "816 Up up\n"
                                    "840 Enter tap\n"
                                    "870 Up down\n"
                                    "876 Up up\n";
constexpr int Frames = 900;
// The frames whose state is read: before boarding, aboard, beside the island, on it.
constexpr int Shore = 735, Aboard = 760, Beside = 830, Island = 895;

class VoyageScenario : public HeadlessPlatformTest {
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
    Input = Env.Root() + "/voyage.txt";
    Env.WriteFile(Input, VoyageInput);
  }
  // Runs the voyage, saving the state at each chosen frame; the exit status.
  int Run(const std::string &Tag) {
    std::string Cmd = std::string(FBW_BINARY_DIR) + "/programs/fbw-headless --game " + Game + " --home " +
                      Env.HomeDir() + " --frames " + std::to_string(Frames) + " --input " + Input;
    for (int F : {Shore, Aboard, Beside, Island})
      Cmd += " --save-state " + std::to_string(F) + ":" + StatePath(Tag, F);
    return Shell(Cmd + " >/dev/null 2>&1");
  }
  std::string StatePath(const std::string &Tag, int F) const {
    return Env.Root() + "/" + Tag + "-" + std::to_string(F) + ".vsd";
  }
  // The fields of one saved state, by their dumped names.
  std::map<std::string, std::string> State(const std::string &Tag, int F) {
    std::string Out;
    EXPECT_EQ(Shell(std::string(FBW_BINARY_DIR) + "/tools/fbw-dump " + StatePath(Tag, F), &Out), 0);
    std::map<std::string, std::string> Fields;
    std::istringstream S(Out);
    for (std::string L; std::getline(S, L);)
      if (const size_t Eq = L.find(" = "); Eq != std::string::npos)
        Fields[L.substr(0, Eq)] = L.substr(Eq + 3);
    return Fields;
  }
  std::string Game, Input;
};

TEST_F(VoyageScenario, TheBoatCarriesThePartyToTheIslandAndWaitsThere) {
  ASSERT_EQ(Run("a"), 0);
  auto At = [&](int F) { return State("a", F); };

  auto S = At(Shore);
  EXPECT_EQ(S["VekgParty.X"], "21");
  EXPECT_EQ(S["VekgParty.Y"], "8") << "on the shore below the boat";
  EXPECT_EQ(S["VekgParty.VehicleKind"], "0");
  EXPECT_EQ(S["VekgShip1.X"], "21");
  EXPECT_EQ(S["VekgShip1.Y"], "7");
  EXPECT_EQ(S["VekgSystem.CurrentMusic.FileName"], "\"Field\"");

  S = At(Aboard);
  EXPECT_EQ(S["VekgParty.Aboard"], "true");
  EXPECT_EQ(S["VekgParty.VehicleKind"], "1");
  EXPECT_EQ(S["VekgParty.Y"], "7");
  EXPECT_EQ(S["VekgSystem.CurrentMusic.FileName"], "\"Sailing\"");
  EXPECT_EQ(S["VekgSystem.MusicBeforeVehicle.FileName"], "\"Field\"");

  S = At(Beside);
  EXPECT_EQ(S["VekgParty.X"], "24");
  EXPECT_EQ(S["VekgParty.Y"], "6");
  EXPECT_EQ(S["VekgShip1.X"], "24") << "the boat follows the party";
  EXPECT_EQ(S["VekgShip1.Y"], "6");

  S = At(Island);
  EXPECT_EQ(S["VekgParty.VehicleKind"], "0");
  EXPECT_EQ(S["VekgParty.Aboard"], "false");
  EXPECT_EQ(S["VekgParty.X"], "24");
  EXPECT_EQ(S["VekgParty.Y"], "4") << "stepped off and walked up the island";
  EXPECT_EQ(S["VekgShip1.X"], "24");
  EXPECT_EQ(S["VekgShip1.Y"], "6") << "moored where it was left";
  EXPECT_EQ(S["VekgShip1.Facing"], "3") << "a vehicle left faces left";
  EXPECT_EQ(S["VekgSystem.CurrentMusic.FileName"], "\"Field\"") << "the music before boarding again";

  // The same input replays the same states (but for the moment of saving, which is the clock's).
  ASSERT_EQ(Run("b"), 0);
  for (int F : {Shore, Aboard, Beside, Island}) {
    auto A = State("a", F), B = State("b", F);
    A.erase("VekgSaveHeader.SaveTime");
    B.erase("VekgSaveHeader.SaveTime");
    EXPECT_EQ(A, B) << "frame " << F;
  }
}

} // namespace
} // namespace fbw::test
