// The debug scene under the harness: in test play F9 on the map opens it;
// switch 1 is turned on, variable 2 typed as -11 digit by digit, and the
// scene closed back to the map; the states saved during and after the
// visit hold the changes. Outside test play F9 does nothing.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/HeadlessPlatform.h"
#include "tests/support/ShellCommand.h"

namespace fbw::test {
namespace {

// The first Count numbers of a dumped block "[a, b, c]".
std::vector<int64_t> First(const std::string &Block, size_t Count) {
  std::vector<int64_t> Out;
  std::istringstream S(Block.size() > 2 ? Block.substr(1, Block.size() - 2) : "");
  for (std::string N; Out.size() < Count && std::getline(S, N, ',');)
    Out.push_back(std::stoll(N));
  return Out;
}

std::map<std::string, std::string> Dump(const std::string &State) {
  std::map<std::string, std::string> Fields;
  std::string Text;
  if (RunShell(std::string(FBW_BINARY_DIR) + "/tools/fbw-dump " + State, &Text) != 0)
    return Fields;
  std::istringstream S(Text);
  for (std::string L; std::getline(S, L);)
    if (size_t Eq = L.find(" = "); Eq != std::string::npos)
      Fields[L.substr(0, Eq)] = L.substr(Eq + 3);
  return Fields;
}

// New game, the hero's name (one letter, then done), then on the map: F9;
// decision on the first range and on switch 1; back to the ranges; right
// to the variables; decision on the range, down to variable 2, decision;
// up on the last digit, left, up on the tens, six lefts to the sign, up;
// decision stores the value; cancel twice closes the scene.
constexpr const char *DebugInput = "300 Enter tap\n440 Enter tap\n446 Up tap\n452 Left tap\n458 Enter tap\n"
                                   "560 F9 tap\n570 Enter tap\n576 Enter tap\n582 Escape tap\n588 Right tap\n"
                                   "594 Enter tap\n600 Down tap\n606 Enter tap\n612 Up tap\n618 Left tap\n"
                                   "624 Up tap\n630 Left tap\n636 Left tap\n642 Left tap\n648 Left tap\n"
                                   "654 Left tap\n660 Left tap\n666 Up tap\n672 Enter tap\n678 Escape tap\n"
                                   "684 Escape tap\n";

class DebugScenario : public HeadlessPlatformTest {};

TEST_F(DebugScenario, ChangesMadeInTheDebugSceneAreInTheSavedState) {
  struct {
    std::string Words;
    bool Debugging;
    std::vector<int64_t> SwitchesDuring, Switches, Variables;
  } Cases[] = {
      {"-- TestPlay x Window", true, {1}, {1}, {0, -11}},
      {"", false, {0}, {0}, {0, 0}}, // not in test play: F9 opens nothing (the keys then reach the menu)
  };
  const std::string Game = Env.Root() + "/sample", Input = Env.Root() + "/debug.txt";
  ASSERT_EQ(RunShell(std::string(FBW_BINARY_DIR) + "/tools/fbw-makegame " + Game), 0);
  Env.WriteFile(Input, DebugInput);
  for (const auto &C : Cases) {
    const std::string During = Env.Root() + "/during.vsd", After = Env.Root() + "/after.vsd";
    ASSERT_EQ(RunShell(std::string(FBW_BINARY_DIR) + "/programs/fbw-headless --game " + Game + " --home " +
                       Env.HomeDir() + " --frames 700 --input " + Input + " --save-state 590:" + During +
                       " --save-state 700:" + After + " " + C.Words + " 2>&1"),
              0);
    std::map<std::string, std::string> D = Dump(During), A = Dump(After);
    EXPECT_EQ(D["VekgSystem.SceneNumber"] == "8", C.Debugging) << C.Words;
    EXPECT_EQ(First(D["VekgSystem.Switches"], 1), C.SwitchesDuring) << C.Words;
    if (C.Debugging) {
      EXPECT_EQ(A["VekgSystem.SceneNumber"], "0") << "closed back to the map";
    }
    EXPECT_EQ(First(A["VekgSystem.Switches"], 1), C.Switches) << C.Words;
    EXPECT_EQ(First(A["VekgSystem.Variables"], 2), C.Variables) << C.Words;
  }
}

} // namespace
} // namespace fbw::test
