// The debug scene on the sample game in test play: F9 on the map opens it,
// switches are turned over, a variable's value is typed digit by digit and
// with its sign, the pages run from the switches into the variables and
// back, rows past the last switch do nothing, the positions are kept for
// the next visit, and closing returns where it was opened from.
#include <functional>

#include "battlers/VGD_Monster.h"
#include "data/VD_Switch.h"
#include "data/VD_Variable.h"
#include "platform/KeyState.h"
#include "scenes/VS_Debug.h"
#include "tests/scenes/SampleGameFixture.h"
#include "world/SaveData.h"
#include "world/VGD_System.h"

namespace fbw::test {
namespace {

bool Open() {
  return VekDebugScene && VekDebugScene->Shown && CurrentSceneNumber() == SceneDebug;
}

class DebugSceneTest : public SampleGameTest {
protected:
  void SetUp() override {
    SampleGameTest::SetUp();
    EditDataBase([](TVekDataBase &D) {
      D.Switches->SetCount(250);
      D.Variables->SetCount(130);
    });
  }

  // A new game; on the map Prepare, then F9; then Steps.
  void Play(const std::function<void()> &Prepare, std::vector<TScriptStep> Steps, uint64_t Frames) {
    PlayScript(
        [this, Prepare] {
          if (Prepare)
            Prepare();
          Tap(VK::F9);
        },
        std::move(Steps), Frames);
  }
  TScriptStep Press(int Key) {
    return {Open, [this, Key] { Tap(Key); }};
  }
  static void StartAt(uint8_t Mode, int32_t SwitchPosition, int32_t VariablePosition, int32_t RightIndex) {
    DebugMode = Mode;
    DebugSwitchPosition = SwitchPosition;
    DebugVariablePosition = VariablePosition;
    DebugRightIndex = RightIndex;
  }
};

TEST_F(DebugSceneTest, PagesRunFromTheSwitchesIntoTheVariablesAndBack) {
  // 250 switches: pages 0 to 2; 130 variables: pages 0 and 1.
  struct {
    int Key;
    uint8_t Mode;
    int32_t Position;
  } Moves[] = {
      {VK::Right, 1, 3}, // right of switch page 2 (ids 201 to 300): variables, page 0, same row
      {VK::Right, 1, 13}, {VK::Right, 0, 3}, // past the last variable page: the switches again
      {VK::Left, 1, 13},                     // left of switch page 0: the last variable page
      {VK::Left, 1, 3},   {VK::Left, 0, 23}, // left of variable page 0: the last switch page
      {VK::Down, 0, 24},                     // a new range row moves the position within the page
  };
  std::vector<std::pair<int32_t, int32_t>> Seen;
  std::vector<TScriptStep> Steps;
  for (const auto &M : Moves) {
    Steps.push_back(Press(M.Key));
    Steps.push_back({nullptr, [&] { Seen.push_back({DebugMode, DebugPosition()}); }});
  }
  const size_t Count = Steps.size();
  Play([] { StartAt(0, 23, 0, 0); }, std::move(Steps), 1200);
  EXPECT_FALSE(EndedByError);
  ASSERT_EQ(StepsDone, Count);
  for (size_t I = 0; I < std::size(Moves); ++I)
    EXPECT_EQ(Seen[I], std::make_pair(int32_t(Moves[I].Mode), Moves[I].Position)) << "move " << I;
}

TEST_F(DebugSceneTest, SwitchesTurnOverAndRowsPastTheLastDoNothing) {
  int32_t First = -1, Again = -1, Past = -1;
  bool RightStillActive = false;
  std::vector<TScriptStep> Steps = {
      Press(VK::Return), // range 0001-0010
      Press(VK::Return), // switch 1
      {Open, [&] { First = VekgSystem->GetSwitch(1), Tap(VK::Return); }},
      {Open, [&] { Again = VekgSystem->GetSwitch(1), Tap(VK::Escape); }},
      // Page 2, row 9: ids 291 to 300, past the 250 switches.
      Press(VK::Up),
      Press(VK::Left), // page 0 to the variables' last page
      Press(VK::Left), // variables page 0
      Press(VK::Left), // switches page 2
      {[] { return Open() && DebugMode == 0 && DebugSwitchPosition == 29; }, [this] { Tap(VK::Return); }},
      Press(VK::Return),
      {Open,
       [&] { Past = VekgSystem->GetSwitch(291), RightStillActive = VekDebugScene->RightWindow.Active; }},
  };
  const size_t Count = Steps.size();
  Play([] { StartAt(0, 0, 0, 0), VekgSystem->SetSwitch(1, 0); }, std::move(Steps), 1200);
  ASSERT_EQ(StepsDone, Count);
  EXPECT_EQ(First, 1);
  EXPECT_EQ(Again, 0);
  EXPECT_EQ(Past, 0);
  EXPECT_TRUE(RightStillActive);
}

TEST_F(DebugSceneTest, AValueIsTypedWithItsSignAndKeptForTheNextVisit) {
  std::vector<std::pair<std::string, int32_t>> Shown;
  auto Note = [&] { Shown.push_back({VekDebugScene->ValueWindow.Text(), VekDebugScene->ValueWindow.Value}); };
  int32_t Stored = 0, LeftIndex = -1, RightIndex = -1, Mode = -1;
  TSceneNumber Closed = 255;
  std::vector<TScriptStep> Steps = {
      Press(VK::Return), // the range of variables 1 to 10; the right window on its kept row 4
      Press(VK::Return), // variable 5
      {Open, [&] { Note(); }},
  };
  for (int I = 0; I < 7; ++I)
    Steps.push_back(Press(VK::Left)); // to the sign
  Steps.push_back(Press(VK::Up));
  Steps.push_back({Open, [&] { Note(); }});
  for (int I = 0; I < 7; ++I)
    Steps.push_back(Press(VK::Right)); // back to the last digit
  Steps.push_back(Press(VK::Down));
  Steps.push_back({Open, [&] { Note(), Tap(VK::Up); }});
  Steps.push_back({Open, [&] { Note(), Tap(VK::Up); }});
  Steps.push_back({Open, [&] { Note(), Tap(VK::Return); }});
  Steps.push_back({Open, [&] { Stored = VekgSystem->GetVariable(5), Tap(VK::Escape); }});
  Steps.push_back(Press(VK::Escape));
  Steps.push_back({[] { return CurrentSceneNumber() == SceneMap; }, [&] { Closed = SceneMap, Tap(VK::F9); }});
  Steps.push_back({Open, [&] {
                     LeftIndex = VekDebugScene->LeftWindow.Index,
                     RightIndex = VekDebugScene->RightWindow.Index;
                     Mode = DebugMode;
                   }});
  const size_t Count = Steps.size();
  Play([] { StartAt(1, 5, 0, 4), VekgSystem->SetVariable(5, 42); }, std::move(Steps), 1600);
  ASSERT_EQ(StepsDone, Count);
  EXPECT_EQ(
      Shown,
      (std::vector<std::pair<std::string, int32_t>>{
          {"+0000042", 42}, {"-0000042", -42}, {"-0000041", -41}, {"-0000042", -42}, {"-0000043", -43}}));
  EXPECT_EQ(Stored, -43);
  EXPECT_EQ(Closed, SceneMap);
  EXPECT_EQ(Mode, 1);
  EXPECT_EQ(LeftIndex, 0);
  EXPECT_EQ(RightIndex, 4);
}

TEST_F(DebugSceneTest, ClosingReturnsWhereTheSceneWasOpenedFrom) {
  struct {
    int32_t From; // -1: opened without naming a scene
    bool Troop;
    TSceneNumber Back;
  } Cases[] = {
      {SceneBattle, false, SceneBattle}, // a battle with a troop without members
      {SceneBattle, true, SceneBattle},
      {SceneMap, true, SceneMap}, // the troop of an earlier battle is still set up
      {-1, true, SceneBattle},
      {-1, false, SceneMap},
  };
  std::vector<TSceneNumber> Backs;
  bool Checked = false;
  PlayScript(
      [&] {
        Checked = true;
        for (const auto &C : Cases) {
          VekgMonster->Clear();
          if (C.Troop)
            VekgMonster->GetOrCreate(1);
          if (C.From >= 0)
            VekDebugScene->Open(static_cast<uint8_t>(C.From));
          else
            CurrentSceneNumber() = SceneDebug;
          VekDebugScene->Close();
          Backs.push_back(CurrentSceneNumber());
        }
        VekgMonster->Clear();
        CurrentSceneNumber() = SceneMap;
      },
      {}, 600);
  ASSERT_TRUE(Checked);
  for (size_t I = 0; I < std::size(Cases); ++I)
    EXPECT_EQ(Backs[I], Cases[I].Back) << I;
}

} // namespace
} // namespace fbw::test
