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
#include <vector>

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

// A dumped block "[a, b, c]" as numbers.
std::vector<int64_t> Numbers(const std::string &Block) {
  std::vector<int64_t> Out;
  std::istringstream S(Block.size() > 2 ? Block.substr(1, Block.size() - 2) : "");
  for (std::string N; std::getline(S, N, ',');)
    Out.push_back(std::stoll(N));
  return Out;
}

// Entries First to Last (1-based ids) of a dumped block; 0 past its end.
std::vector<int64_t> Ids(const std::string &Block, int32_t First, int32_t Last) {
  const std::vector<int64_t> All = Numbers(Block);
  std::vector<int64_t> Out;
  for (int32_t Id = First; Id <= Last; ++Id)
    Out.push_back(Id <= static_cast<int32_t>(All.size()) ? All[Id - 1] : 0);
  return Out;
}

class SampleSteward : public HeadlessPlatformTest {};

TEST_F(SampleSteward, TheStewardsAutorunLeavesTheValuesOfItsCommands) {
  const std::string Game = Env.Root() + "/sample", Input = Env.Root() + "/in.txt";
  const std::string Before = Env.Root() + "/title.vsd", After = Env.Root() + "/map.vsd";
  ASSERT_EQ(Shell(std::string(FBW_BINARY_DIR) + "/tools/fbw-makegame " + Game), 0);
  // New game; the name input asks the hero's name: one letter, then done.
  Env.WriteFile(Input, "300 Enter tap\n440 Enter tap\n446 Up tap\n452 Left tap\n458 Enter tap\n");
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
  // v21 7 x 6; v22 42 div 5; v23 -7 mod 2 (the sign of v); v24 9999999 + 5
  // held at the limit; v25 10 div 0 (by 1); v26 to v28 the range set to 3;
  // v29 the true part of "v21 = 42"; v30 counted to 5 by a loop and its break.
  EXPECT_EQ(Ids(Fields["VekgSystem.Variables"], 21, 30),
            (std::vector<int64_t>{42, 8, -1, 9999999, 10, 3, 3, 3, 1, 5}));
  // s21 turned on last, s22 on, s23 to s25 on and s24 toggled off again.
  EXPECT_EQ(Ids(Fields["VekgSystem.Switches"], 21, 25), (std::vector<int64_t>{1, 1, 1, 0, 1}));
  EXPECT_EQ(Fields["VekgPartyInfo.Gold"], "380");
  // Ethers (item 2): 3 + 200 held at 99; elixirs (item 3): as many as variable 26.
  const std::vector<int64_t> Held = Numbers(Fields["VekgPartyInfo.ItemIds"]);
  const std::vector<int64_t> Counts = Numbers(Fields["VekgPartyInfo.ItemCounts"]);
  ASSERT_EQ(Held.size(), Counts.size());
  std::map<int64_t, int64_t> Inventory;
  for (size_t I = 0; I < Held.size(); ++I)
    Inventory[Held[I]] = Counts[I];
  EXPECT_EQ(Inventory[2], 99);
  EXPECT_EQ(Inventory[3], 3);
  // 10 seconds: 10 x 60 + 59 frames.
  EXPECT_EQ(Fields["VekgPartyInfo.Timer1Frames"], "659");
  // On the title nothing had run yet.
  std::string Title;
  ASSERT_EQ(Shell(std::string(FBW_BINARY_DIR) + "/tools/fbw-dump " + Before, &Title), 0);
  EXPECT_NE(Title.find("VekgPartyInfo.Gold = 0"), std::string::npos);
}

} // namespace
} // namespace fbw::test
