// The sample adventure played from the title to its ending on the harness:
// tests/playthrough/adventure.input with its seed (new game and the hero's
// name, the sign and the elder, the shop, a won battle on the meadow, a save
// from the menu, a lost fight with the ogre and game over, Continue and the
// load of that save, the inn, the ogre beaten, the boat, the cave and a
// battle in it, the chest and the title again). Every frame's digest is
// compared with the golden runs of adventure.digest (written anew by
// scripts/update-playthrough.sh), naming the first frame that differs; the
// state saved at each milestone holds the gold, items, levels, switches and
// place that the game's data give for what the route did.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/HeadlessPlatform.h"
#include "tests/support/ShellCommand.h"

namespace fbw::test {
namespace {

const std::string Dir = std::string(FBW_SOURCE_DIR) + "/tests/playthrough/";

std::string ReadAll(const std::string &Path) {
  std::ifstream F(Path);
  std::stringstream S;
  S << F.rdbuf();
  return S.str();
}

// The milestones the input names: "# milestone NAME FRAME".
std::map<std::string, int> Milestones(const std::string &Input) {
  std::map<std::string, int> Out;
  std::istringstream S(Input);
  for (std::string L; std::getline(S, L);) {
    std::istringstream W(L);
    std::string Hash, Word, Name;
    int Frame = 0;
    if (W >> Hash >> Word >> Name >> Frame && Hash == "#" && Word == "milestone")
      Out[Name] = Frame;
  }
  return Out;
}

// The golden digests, one a frame from frame 1, from the runs "FIRST-LAST CRC"
// and "FRAME CRC"; empty when the file is malformed.
std::vector<std::string> GoldenDigests(const std::string &Text) {
  std::vector<std::string> Out;
  std::istringstream S(Text);
  for (std::string L; std::getline(S, L);) {
    if (L.empty() || L[0] == '#')
      continue;
    std::istringstream W(L);
    std::string Range, Crc;
    if (!(W >> Range >> Crc))
      return {};
    const size_t Dash = Range.find('-');
    const int First = std::stoi(Range.substr(0, Dash));
    const int Last = Dash == std::string::npos ? First : std::stoi(Range.substr(Dash + 1));
    if (First != static_cast<int>(Out.size()) + 1 || Last < First)
      return {};
    Out.insert(Out.end(), size_t(Last - First + 1), Crc);
  }
  return Out;
}

// A dumped block "[a, b, c]" as numbers.
std::vector<int> Numbers(const std::string &Block) {
  std::vector<int> Out;
  std::istringstream S(Block.size() > 2 ? Block.substr(1, Block.size() - 2) : "");
  for (std::string N; std::getline(S, N, ',');)
    Out.push_back(std::stoi(N));
  return Out;
}

// One saved state's fields by their dumped names; a field left out is 0.
class TState {
public:
  explicit TState(const std::string &Dump) {
    std::istringstream S(Dump);
    for (std::string L; std::getline(S, L);)
      if (size_t Eq = L.find(" = "); Eq != std::string::npos)
        Fields[L.substr(0, Eq)] = L.substr(Eq + 3);
  }
  std::string Text(const std::string &Name) const {
    auto It = Fields.find(Name);
    return It == Fields.end() ? "0" : It->second;
  }
  int Int(const std::string &Name) const { return std::stoi(Text(Name)); }
  int Hero(int Id, const char *Field) const { return Int("VekgPlayer[" + std::to_string(Id) + "]." + Field); }
  std::vector<int> Place() const {
    return {Int("VekgParty.MapId"), Int("VekgParty.X"), Int("VekgParty.Y")};
  }
  // The party's count of item Id.
  int Items(int Id) const {
    const std::vector<int> Ids = Numbers(Text("VekgPartyInfo.ItemIds"));
    const std::vector<int> Counts = Numbers(Text("VekgPartyInfo.ItemCounts"));
    for (size_t I = 0; I < Ids.size() && I < Counts.size(); ++I)
      if (Ids[I] == Id)
        return Counts[I];
    return 0;
  }
  int Switch(int Id) const {
    const std::vector<int> All = Numbers(Text("VekgSystem.Switches"));
    return Id <= static_cast<int>(All.size()) ? All[size_t(Id - 1)] : 0;
  }
  std::vector<int> Levels() const { return {Hero(1, "Level"), Hero(2, "Level"), Hero(3, "Level")}; }
  std::vector<int> Exp() const { return {Hero(1, "Exp"), Hero(2, "Exp"), Hero(3, "Exp")}; }
  std::vector<int> Hp() const { return {Hero(1, "Hp"), Hero(2, "Hp"), Hero(3, "Hp")}; }

private:
  std::map<std::string, std::string> Fields;
};

// The game's numbers the expectations stand on.
enum : int {
  Village = 1, Town = 3, Cave = 4, Meadow = 8,              // maps
  Potion = 1, Ether = 2, Elixir = 3,                        // items
  PotionPrice = 20, InnPrice = 10,                          // gold
  StewardGold = 500 - 120, StewardEthers = 99, StewardElixirs = 3,
  BatExp = 5, BatGold = 4, SlimeExp = 4, SlimeGold = 6,     // the troops' rewards
  OgreExp = 800, EnragedOgreGold = 250,
  Guard = 8, Slash = 1,                                     // the knight's skills
  OgreBeaten = 43, SignRead = 14, HeroNamed = 26,           // switches
  SceneMap = 0, SceneTitle = 6, SceneGameOver = 7,
};

class AdventurePlaythrough : public HeadlessPlatformTest {
protected:
  void SetUp() override {
    Game = Env.Root() + "/sample";
    ASSERT_EQ(RunShell(std::string(FBW_BINARY_DIR) + "/tools/fbw-makegame " + Game + " 2>&1"), 0);
  }
  std::string Game;
};

TEST_F(AdventurePlaythrough, PlaysFromTheTitleToTheEndingFrameForFrame) {
  const std::string Input = Dir + "adventure.input";
  const std::map<std::string, int> Marks = Milestones(ReadAll(Input));
  ASSERT_TRUE(Marks.count("the-end")) << Input;
  const int Frames = Marks.at("the-end");
  std::string Seed = ReadAll(Dir + "adventure.seed");
  Seed = Seed.substr(0, Seed.find('\n'));

  std::string Command = std::string(FBW_BINARY_DIR) + "/programs/fbw-headless --game " + Game + " --home " +
                        Env.HomeDir() + " --seed " + Seed + " --input " + Input + " --frames " +
                        std::to_string(Frames) + " --digest";
  for (const auto &[Name, Frame] : Marks)
    Command += " --save-state " + std::to_string(Frame) + ":" + Env.Root() + "/" + Name + ".vsd";
  std::string Out;
  ASSERT_EQ(RunShell(Command + " 2>/dev/null", &Out), 0);

  // Every frame's digest.
  const std::vector<std::string> Golden = GoldenDigests(ReadAll(Dir + "adventure.digest"));
  ASSERT_EQ(static_cast<int>(Golden.size()), Frames) << "adventure.digest covers every frame of the run";
  std::istringstream S(Out);
  int Frame = 0;
  for (std::string L; std::getline(S, L);) {
    ++Frame;
    ASSERT_LE(Frame, Frames);
    const std::string Expected = "frame " + std::to_string(Frame) + " crc32 " + Golden[size_t(Frame - 1)];
    ASSERT_EQ(L, Expected) << "the playthrough differs from the golden digest first at frame " << Frame
                           << " (scripts/update-playthrough.sh writes it anew after an intended change)";
  }
  ASSERT_EQ(Frame, Frames);

  std::map<std::string, TState> At;
  for (const auto &[Name, F] : Marks) {
    std::string Dump;
    ASSERT_EQ(RunShell(std::string(FBW_BINARY_DIR) + "/tools/fbw-dump " + Env.Root() + "/" + Name + ".vsd", &Dump),
              0)
        << Name;
    At.emplace(Name, TState(Dump));
  }
  const std::vector<int> Fresh = {1, 1, 1};

  // Named: the hero is "Kai" (three double-byte letters); the steward's
  // gold and items; the party at its start.
  const TState &Named = At.at("named");
  EXPECT_EQ(Named.Text("VekgPlayer[1].Name"), "\"\\x82j\\x82\\x81\\x82\\x89\"");
  EXPECT_EQ(Named.Switch(HeroNamed), 1);
  EXPECT_EQ(Named.Int("VekgPartyInfo.Gold"), StewardGold);
  EXPECT_EQ(Named.Items(Ether), StewardEthers);
  EXPECT_EQ(Named.Items(Elixir), StewardElixirs);
  EXPECT_EQ(Named.Place(), (std::vector<int>{Village, 9, 11}));

  // Through the gate: in the town, above its door.
  EXPECT_EQ(At.at("town").Place(), (std::vector<int>{Town, 10, 13}));
  EXPECT_EQ(At.at("town").Switch(SignRead), 1) << "the sign was read";

  // Three potions bought.
  const TState &Shopped = At.at("shopped");
  EXPECT_EQ(Shopped.Int("VekgPartyInfo.Gold"), StewardGold - 3 * PotionPrice);
  EXPECT_EQ(Shopped.Items(Potion), 3);
  EXPECT_EQ(Shopped.Place(), (std::vector<int>{Town, 15, 9}));

  // The meadow's battle against the three bats, won.
  EXPECT_EQ(At.at("meadow").Place(), (std::vector<int>{Meadow, 1, 7}));
  EXPECT_EQ(At.at("battle").Int("VekgSystem.SceneNumber"), 2);
  const TState &Won = At.at("won");
  EXPECT_EQ(Won.Int("VekgSystem.SceneNumber"), SceneMap);
  EXPECT_EQ(Won.Int("VekgPartyInfo.Gold"), StewardGold - 3 * PotionPrice + 3 * BatGold);
  EXPECT_EQ(Won.Exp(), (std::vector<int>(3, 3 * BatExp)));
  EXPECT_EQ(Won.Levels(), Fresh);
  EXPECT_EQ(Won.Int("VekgPartyInfo.VictoryCount"), 1);
  const int AfterBats = StewardGold - 3 * PotionPrice + 3 * BatGold;

  // Saved before the ogre, below it.
  const TState &Saved = At.at("saved");
  EXPECT_EQ(Saved.Place(), (std::vector<int>{Village, 27, 10}));
  EXPECT_EQ(Saved.Int("VekgPartyInfo.Gold"), AfterBats);
  EXPECT_EQ(Saved.Switch(OgreBeaten), 0);
  EXPECT_TRUE(std::ifstream(Game + "/Save01.vsd").good()) << "the menu's save wrote the first slot";

  // Only defending: the party falls and the game is over.
  const TState &Over = At.at("game-over");
  EXPECT_EQ(Over.Int("VekgSystem.SceneNumber"), SceneGameOver);
  EXPECT_EQ(Over.Hp(), (std::vector<int>{0, 0, 0}));

  // Continue on the title, the first slot: the state saved before the fight.
  const TState &Loaded = At.at("loaded");
  EXPECT_EQ(Loaded.Int("VekgSystem.SceneNumber"), SceneMap);
  EXPECT_EQ(Loaded.Place(), Saved.Place());
  EXPECT_EQ(Loaded.Hp(), Saved.Hp());
  EXPECT_EQ(Loaded.Exp(), Saved.Exp());
  EXPECT_EQ(Loaded.Int("VekgPartyInfo.Gold"), AfterBats);
  EXPECT_EQ(Loaded.Items(Potion), 3);

  // A night at the inn: every hit point back (level 1: 60, 45 and 32), ten gold.
  const TState &Rested = At.at("rested");
  EXPECT_EQ(Rested.Hp(), (std::vector<int>{60, 45, 32}));
  EXPECT_EQ(Rested.Int("VekgPartyInfo.Gold"), AfterBats - InnPrice);
  EXPECT_EQ(Rested.Place(), (std::vector<int>{Village, 15, 11}));

  // The ogre beaten (in its enraged form, which it takes when badly hurt)
  // with its two slimes: the knight and the archer, standing at the end,
  // take the experience and reach level 2 (500 and 550; level 3 needs 1250
  // and 1350), and the knight learns Slash; the mage fell and takes none.
  const TState &Beaten = At.at("ogre-beaten");
  const int BossExp = 3 * BatExp + OgreExp + 2 * SlimeExp;
  EXPECT_EQ(Beaten.Switch(OgreBeaten), 1);
  EXPECT_EQ(Beaten.Levels(), (std::vector<int>{2, 2, 1}));
  EXPECT_EQ(Beaten.Exp(), (std::vector<int>{BossExp, BossExp, 3 * BatExp}));
  EXPECT_EQ(Beaten.Hero(3, "Hp"), 0);
  EXPECT_EQ(Numbers(Beaten.Text("VekgPlayer[1].Skills")), (std::vector<int>{Slash, Guard})) << "in id order";
  const int AfterOgre = AfterBats - InnPrice + EnragedOgreGold + 2 * SlimeGold;
  EXPECT_EQ(Beaten.Int("VekgPartyInfo.Gold"), AfterOgre);
  EXPECT_EQ(Beaten.Place(), (std::vector<int>{Village, 27, 10}));

  // In the cave, at its arrival, the tint set.
  const TState &InCave = At.at("cave");
  EXPECT_EQ(InCave.Place(), (std::vector<int>{Cave, 3, 4}));
  EXPECT_EQ(InCave.Int("VekgScreen.TargetRed"), 60);
  EXPECT_EQ(InCave.Int("VekgScreen.TargetBlue"), 110);

  // Beside the chest after the cave's slime and bats: their rewards.
  const TState &Chest = At.at("at-chest");
  EXPECT_EQ(Chest.Place(), (std::vector<int>{Cave, 19, 14}));
  EXPECT_EQ(Chest.Int("VekgParty.Facing"), 1) << "facing the chest on the right";
  const int CaveExp = SlimeExp + 2 * BatExp;
  EXPECT_EQ(Chest.Exp(), (std::vector<int>{BossExp + CaveExp, BossExp + CaveExp, 3 * BatExp}));
  EXPECT_EQ(Chest.Int("VekgPartyInfo.Gold"), AfterOgre + SlimeGold + 2 * BatGold);
  EXPECT_EQ(Chest.Int("VekgPartyInfo.VictoryCount"), 3);
  EXPECT_EQ(Chest.Int("VekgPartyInfo.BattleCount"), 3) << "the lost fight came after the save, undone by the load";

  // The tale told, the title again.
  EXPECT_EQ(At.at("the-end").Int("VekgSystem.SceneNumber"), SceneTitle);
}

TEST(AdventurePlaythroughGolden, RunsOfDigestsCoverEveryFrameOnce) {
  EXPECT_EQ(GoldenDigests("# comment\n1-3 AAAA0000\n4 BBBB1111\n5-6 AAAA0000\n"),
            (std::vector<std::string>{"AAAA0000", "AAAA0000", "AAAA0000", "BBBB1111", "AAAA0000", "AAAA0000"}));
  EXPECT_TRUE(GoldenDigests("1-3 A\n5 B\n").empty()) << "a gap";
  EXPECT_TRUE(GoldenDigests("1-3 A\n3 B\n").empty()) << "an overlap";
  EXPECT_TRUE(GoldenDigests("2 A\n").empty()) << "not from frame 1";
}

} // namespace
} // namespace fbw::test
