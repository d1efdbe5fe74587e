// The sample game on the headless harness, travelling. By boat: a new game
// is chosen, the party walks down to the road, along it to the stream and
// up to the lake shore below the boat, boards it (the boat music plays),
// sails right and up beside the island, steps off onto it (the music from
// before boarding plays again, the boat stays moored) and walks up the
// island. Through the door: the party walks up the lane and left to the
// gate in the cliff, steps into it and arrives in the second town facing
// up, then steps onto the town's door and is back before the gate facing
// down. The runtime state is read at chosen frames through --save-state
// and fbw-dump; a replay of the same input gives the same states.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/HeadlessPlatform.h"
#include "tests/support/ShellCommand.h"

namespace fbw::test {
namespace {

constexpr const char *VoyageInput = "300 Enter tap\n"
                                    "440 Enter tap\n" // the new game asks the hero's name: one letter,
                                    "446 Up tap\n"
                                    "452 Left tap\n"
                                    "458 Enter tap\n" // and done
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
// The frames whose state is read: before boarding, aboard, beside the island, on it.
constexpr int Shore = 735, Aboard = 760, Beside = 830, Island = 895;

constexpr const char *DoorInput = "300 Enter tap\n"
                                  "440 Enter tap\n" // the new game asks the hero's name: one letter,
                                  "446 Up tap\n"
                                  "452 Left tap\n"
                                  "458 Enter tap\n" // and done
                                  "560 Up down\n"
                                  "640 Up up\n"
                                  "650 Left down\n"
                                  "672 Left up\n"
                                  "680 Up down\n"
                                  "684 Up up\n"
                                  "820 Down down\n"
                                  "826 Down up\n";
// Before the gate, in the town, back before the gate.
constexpr int BeforeGate = 678, InTown = 815, Back = 990;

class TravelScenario : public HeadlessPlatformTest {
protected:
  void SetUp() override {
    Game = Env.Root() + "/sample";
    ASSERT_EQ(RunShell(std::string(FBW_BINARY_DIR) + "/tools/fbw-makegame " + Game), 0);
  }
  // Runs the input for Frames frames, saving the state at each of Saves; the exit status.
  int Run(const std::string &Tag, const char *Input, int Frames, const std::vector<int> &Saves) {
    const std::string InputPath = Env.Root() + "/" + Tag + ".txt";
    Env.WriteFile(InputPath, Input);
    std::string Cmd = std::string(FBW_BINARY_DIR) + "/programs/fbw-headless --game " + Game + " --home " +
                      Env.HomeDir() + " --frames " + std::to_string(Frames) + " --input " + InputPath;
    for (int F : Saves)
      Cmd += " --save-state " + std::to_string(F) + ":" + StatePath(Tag, F);
    return RunShell(Cmd + " >/dev/null 2>&1");
  }
  std::string StatePath(const std::string &Tag, int F) const {
    return Env.Root() + "/" + Tag + "-" + std::to_string(F) + ".vsd";
  }
  // The fields of one saved state, by their dumped names, but for the
  // moment of saving (the clock's).
  std::map<std::string, std::string> State(const std::string &Tag, int F) {
    std::string Out;
    EXPECT_EQ(RunShell(std::string(FBW_BINARY_DIR) + "/tools/fbw-dump " + StatePath(Tag, F), &Out), 0);
    std::map<std::string, std::string> Fields;
    std::istringstream S(Out);
    for (std::string L; std::getline(S, L);)
      if (const size_t Eq = L.find(" = "); Eq != std::string::npos)
        Fields[L.substr(0, Eq)] = L.substr(Eq + 3);
    Fields.erase("VekgSaveHeader.SaveTime");
    return Fields;
  }
  // The same input replays the same states.
  void ExpectReplay(const std::string &Tag, const char *Input, int Frames, const std::vector<int> &Saves) {
    ASSERT_EQ(Run(Tag + "-again", Input, Frames, Saves), 0);
    for (int F : Saves)
      EXPECT_EQ(State(Tag, F), State(Tag + "-again", F)) << "frame " << F;
  }
  std::string Game;
};

TEST_F(TravelScenario, TheBoatCarriesThePartyToTheIslandAndWaitsThere) {
  const std::vector<int> Saves = {Shore, Aboard, Beside, Island};
  ASSERT_EQ(Run("boat", VoyageInput, 900, Saves), 0);

  auto S = State("boat", Shore);
  EXPECT_EQ(S["VekgParty.X"], "21");
  EXPECT_EQ(S["VekgParty.Y"], "8") << "on the shore below the boat";
  EXPECT_EQ(S["VekgParty.VehicleKind"], "0");
  EXPECT_EQ(S["VekgShip1.X"], "21");
  EXPECT_EQ(S["VekgShip1.Y"], "7");
  EXPECT_EQ(S["VekgSystem.CurrentMusic.FileName"], "\"Field\"");

  S = State("boat", Aboard);
  EXPECT_EQ(S["VekgParty.Aboard"], "true");
  EXPECT_EQ(S["VekgParty.VehicleKind"], "1");
  EXPECT_EQ(S["VekgParty.Y"], "7");
  EXPECT_EQ(S["VekgSystem.CurrentMusic.FileName"], "\"Sailing\"");
  EXPECT_EQ(S["VekgSystem.MusicBeforeVehicle.FileName"], "\"Field\"");

  S = State("boat", Beside);
  EXPECT_EQ(S["VekgParty.X"], "24");
  EXPECT_EQ(S["VekgParty.Y"], "6");
  EXPECT_EQ(S["VekgShip1.X"], "24") << "the boat follows the party";
  EXPECT_EQ(S["VekgShip1.Y"], "6");

  S = State("boat", Island);
  EXPECT_EQ(S["VekgParty.VehicleKind"], "0");
  EXPECT_EQ(S["VekgParty.Aboard"], "false");
  EXPECT_EQ(S["VekgParty.X"], "24");
  EXPECT_EQ(S["VekgParty.Y"], "4") << "stepped off and walked up the island";
  EXPECT_EQ(S["VekgShip1.X"], "24");
  EXPECT_EQ(S["VekgShip1.Y"], "6") << "moored where it was left";
  EXPECT_EQ(S["VekgShip1.Facing"], "3") << "a vehicle left faces left";
  EXPECT_EQ(S["VekgSystem.CurrentMusic.FileName"], "\"Field\"") << "the music before boarding again";

  ExpectReplay("boat", VoyageInput, 900, Saves);
}

TEST_F(TravelScenario, TheGateLeadsToTheTownAndItsDoorBack) {
  const std::vector<int> Saves = {BeforeGate, InTown, Back};
  ASSERT_EQ(Run("door", DoorInput, 1000, Saves), 0);

  auto S = State("door", BeforeGate);
  EXPECT_EQ(S["VekgParty.MapId"], "1");
  EXPECT_EQ(S["VekgParty.X"], "6");
  EXPECT_EQ(S["VekgParty.Y"], "1");

  S = State("door", InTown);
  EXPECT_EQ(S["VekgParty.MapId"], "3");
  EXPECT_EQ(S["VekgParty.X"], "10");
  EXPECT_EQ(S["VekgParty.Y"], "13");
  EXPECT_EQ(S["VekgParty.Facing"], "0") << "the gate's teleport faces up (facing 1)";
  EXPECT_EQ(S["VekgScripter.Frames.Count"], "0") << "the door's script has ended";

  S = State("door", Back);
  EXPECT_EQ(S["VekgParty.MapId"], "1");
  EXPECT_EQ(S["VekgParty.X"], "6");
  EXPECT_EQ(S["VekgParty.Y"], "1");
  EXPECT_EQ(S["VekgParty.Facing"], "2") << "the town door's teleport faces down (facing 3)";

  ExpectReplay("door", DoorInput, 1000, Saves);
}

} // namespace
} // namespace fbw::test
