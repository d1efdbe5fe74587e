// The sample game's steward under the harness: a new game is chosen, the
// steward's autorun page runs on the first map frame, and the state saved
// at the end of the run holds exactly the values its commands give by the
// rules of the switch, variable, gold, item and timer commands.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <string>

#include "tests/support/HeadlessPlatform.h"

namespace fbw::test {
namespace {

int Shell(const std::string &Cmd, std::string *Out = nullptr) {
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

class SampleEvents : public HeadlessPlatformTest {};

TEST_F(SampleEvents, TheStewardsAutorunLeavesTheValuesOfItsCommands) {
  const std::string Game = Env.Root() + "/sample", Input = Env.Root() + "/in.txt";
  const std::string Before = Env.Root() + "/title.vsd", After = Env.Root() + "/map.vsd";
  ASSERT_EQ(Shell(std::string(FBW_BINARY_DIR) + "/tools/fbw-makegame " + Game), 0);
  Env.WriteFile(Input, "300 Enter tap\n");
  ASSERT_EQ(Shell(std::string(FBW_BINARY_DIR) + "/programs/fbw-headless --game " + Game + " --home " +
                  Env.HomeDir() + " --frames 600 --input " + Input + " --save-state 200:" + Before +
                  " --save-state 600:" + After + " 2>&1"),
            0);
  std::map<std::string, std::string> Fields;
  std::string Dump;
  ASSERT_EQ(Shell(std::string(FBW_BINARY_DIR) + "/tools/fbw-dump " + After, &Dump), 0);
  std::istringstream S(Dump);
  for (std::string L; std::getline(S, L);)
    if (size_t Eq = L.find(" = "); Eq != std::string::npos)
      Fields[L.substr(0, Eq)] = L.substr(Eq + 3);
  EXPECT_EQ(Fields["VekgSystem.SceneNumber"], "0");
  // v1 7 x 6; v2 42 div 5; v3 -7 mod 2 (the sign of v); v4 9999999 + 5 held
  // at the limit; v5 10 div 0 (by 1); v6 to v8 the range set to 3; v9 the
  // true part of "v1 = 42"; v10 counted to 5 by a loop and its break.
  EXPECT_EQ(Fields["VekgSystem.Variables"], "[42, 8, -1, 9999999, 10, 3, 3, 3, 1, 5]");
  // s1 turned on last, s2 on, s3 to s5 on and s4 toggled off again.
  EXPECT_EQ(Fields["VekgSystem.Switches"], "[1, 1, 1, 0, 1]");
  EXPECT_EQ(Fields["VekgPartyInfo.Gold"], "380");
  // Potions: 3 + 200 held at 99; ethers: as many as variable 6.
  EXPECT_EQ(Fields["VekgPartyInfo.ItemIds"], "[1, 2]");
  EXPECT_EQ(Fields["VekgPartyInfo.ItemCounts"], "[99, 3]");
  // 10 seconds: 10 x 60 + 59 frames.
  EXPECT_EQ(Fields["VekgPartyInfo.Timer1Frames"], "659");
  // The steward's script has ended.
  EXPECT_EQ(Fields["VekgScripter.Frames.Count"], "0");
  // On the title nothing had run yet.
  std::string Title;
  ASSERT_EQ(Shell(std::string(FBW_BINARY_DIR) + "/tools/fbw-dump " + Before, &Title), 0);
  EXPECT_NE(Title.find("VekgPartyInfo.Gold = 0"), std::string::npos);
}

} // namespace
} // namespace fbw::test
