// The sample game's meadow: walking there meets the slimes or the bats at
// random, the battle scene takes the screen as scene 2, the gauges run and
// the first ready hero's commands open for the player (layout 0). The
// screen at that first input is kept as a golden digest beside the values
// the layout gives it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "battlers/VGD_Monster.h"
#include "battlers/VGD_Player.h"
#include "media/NimbraDraw.h"
#include "scenes/VS_Battle.h"
#include "scenes/VS_Field.h"
#include "shell/VekBattleMonsterWindow.h"
#include "shell/VekBattleStatusWindow.h"
#include "shell/VekCommandWindow2.h"
#include "tests/scenes/SampleGameFixture.h"
#include "tools/samplegame/SampleBattle.h"
#include "tools/samplegame/SampleMonsters.h"
#include "world/SaveData.h"
#include "world/VGD_Party.h"
#include "world/VGD_PartyInfo.h"

namespace fbw::test {
namespace {

constexpr int VkLeft = 0x25, VkRight = 0x27;

// FNV-1a over the board's 16-bit pixels, as text.
std::string BoardDigest(const TNimbraBoard &B) {
  uint64_t H = 1469598103934665603ull;
  for (int32_t Y = 0; Y < B.Height(); ++Y) {
    const uint16_t *Row = B.ScanLine(Y);
    for (int32_t X = 0; X < B.Width(); ++X) {
      H = (H ^ (Row[X] & 0xFF)) * 1099511628211ull;
      H = (H ^ (Row[X] >> 8)) * 1099511628211ull;
    }
  }
  std::ostringstream S;
  S << std::hex << H;
  return S.str();
}

struct TRect4 {
  int32_t X, Y, W, H;
  bool operator==(const TRect4 &O) const { return X == O.X && Y == O.Y && W == O.W && H == O.H; }
};
std::ostream &operator<<(std::ostream &S, const TRect4 &R) {
  return S << "(" << R.X << ", " << R.Y << ", " << R.W << ", " << R.H << ")";
}
TRect4 Of(const TVekWindow &W) { return {W.X, W.Y, W.Width, W.Height}; }

class BattleScenario : public SampleGameTest {};

TEST_F(BattleScenario, AWalkInTheMeadowMeetsATroopAndTheFirstHeroChooses) {
  uint64_t BattleFrame = 0, InputFrame = 0;
  int32_t Troop = 0, Enemies = 0, Actor = -1, ActorGauge = 0, Condition = -1;
  std::array<int32_t, 5> Ready{};
  TRect4 Status{}, EnemyList{}, Commands{};
  bool CommandsActive = false;
  std::string Digest;
  int Held = 0;
  // A new game; once on the map the party is put at the meadow's door and walks.
  uint64_t NewGame = 0;
  bool Placed = false;
  int32_t LastMap = 0, LastX = 0;
  Step = [&](const TFrameRecord &R) {
    if (R.TitleReady && !NewGame)
      Tap(0x0D), NewGame = R.Frame;
    if (!Placed && NewGame && R.Scene == SceneMap && R.Frame > NewGame + 300) {
      VekFieldScene->RequestTeleport(sample::MeadowMapId, sample::MeadowEntryX, sample::MeadowEntryY, 2);
      VekFieldScene->ExecuteTeleport();
      Placed = true;
      return;
    }
    if (!Placed)
      return;
    if (R.Scene == SceneMap && !BattleFrame) {
      LastMap = VekgParty->MapId, LastX = VekgParty->X;
      // Back and forth along the path until the troop appears.
      const int Want = VekgParty->X >= 17 ? VkLeft : VekgParty->X <= 2 ? VkRight : (Held ? Held : VkRight);
      if (Want != Held) {
        if (Held)
          Env.Host().KeyUp(Held);
        Env.Host().KeyDown(Want);
        Held = Want;
      }
      return;
    }
    if (R.Scene == SceneBattle && !BattleFrame) {
      BattleFrame = R.Frame;
      if (Held)
        Env.Host().KeyUp(Held), Held = 0;
    }
    if (R.Scene == SceneBattle && !InputFrame && VekBattleScene && VekBattleScene->State == bsCommandInput &&
        VekBattleScene->CommandWindow->IsReady()) {
      InputFrame = R.Frame;
      TVekBattleScene &S = *VekBattleScene;
      Troop = S.TroopId;
      Enemies = VekgMonster->Count();
      Condition = S.Condition;
      Actor = S.ActorIndex;
      Ready = S.ReadyHeroes;
      if (const TVekgPlayerItem *H = VekgPartyInfo->GetMember(Actor))
        ActorGauge = H->Gauge;
      Status = Of(*S.StatusWindow);
      EnemyList = Of(*S.EnemyTargetWindow);
      Commands = Of(*S.CommandWindow);
      CommandsActive = S.CommandWindow->Active;
      Digest = BoardDigest(GameDisplay->Board());
      Env.Host().Closed = true;
    }
  };
  Run(ScriptWords, 6000);
  ASSERT_FALSE(EndedByError);
  ASSERT_GT(BattleFrame, 0u) << "no encounter in the meadow; placed " << Placed << " at map " << LastMap << " x " << LastX << " frames " << Frames_.size() << " newgame " << NewGame
                            << " last scene " << int(Frames_.empty() ? 99 : Frames_.back().Scene);
  ASSERT_GT(InputFrame, BattleFrame) << "no hero's commands opened";
  EXPECT_TRUE(Troop == sample::SlimesTroop || Troop == sample::BatsTroop) << Troop;
  EXPECT_GT(Enemies, 0);
  EXPECT_EQ(Condition, 0) << "the ground terrain rolls no special condition";
  // Layout 0: the first ready hero's commands open by themselves.
  EXPECT_EQ(Ready[0], Actor);
  EXPECT_EQ(ActorGauge, 300000) << "a hero is ready with a full gauge";
  EXPECT_EQ(Status, (TRect4{104, 160, 216, 80}));
  EXPECT_EQ(EnemyList, (TRect4{0, 160, 104, 80}));
  EXPECT_EQ(Commands, (TRect4{28, 160, 76, 80}));
  EXPECT_TRUE(CommandsActive);

  const std::string Golden = std::string(FBW_SOURCE_DIR) + "/tests/scenes/golden/battle-first-input.txt";
  if (std::getenv("FBW_UPDATE_GOLDEN"))
    std::ofstream(Golden) << Digest << "\n";
  std::ifstream In(Golden);
  std::string Expected;
  In >> Expected;
  EXPECT_EQ(Digest, Expected) << "the battle screen at the first input differs from " << Golden;
}

} // namespace
} // namespace fbw::test
