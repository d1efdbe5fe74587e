// The hero name input on the sample game: the letter tables, the cursor's
// moves past the empty cells, typing a name to its end and back, the page
// switch, the done command on an empty line, and the starting line cut to
// whole double-byte characters.
#include <functional>
#include <set>

#include "battlers/VGD_Player.h"
#include "platform/GlyphRaster.h"
#include "platform/KeyState.h"
#include "scenes/VS_Name.h"
#include "tests/scenes/SampleGameFixture.h"
#include "world/SaveData.h"
#include "world/VGD_Scripter.h"

namespace fbw::test {
namespace {

constexpr TSceneNumber SceneName = 4;
const std::string Placeholder = "\x81\x51";

TEST(NameLetters, EveryCharacterCellHoldsOneDoubleByteCharacterOnce) {
  std::set<std::string> Seen;
  for (int32_t P = 0; P < NameLetterPages; ++P)
    for (int32_t R = 0; R < NameLetterRows; ++R)
      for (int32_t C = 0; C < NameLetterColumns; ++C) {
        const std::string Cell(NameLetter(P, R, C));
        if (R < 8 || C <= 5) {
          ASSERT_EQ(Cell.size(), 2u) << P << " " << R << " " << C;
          EXPECT_TRUE(GlyphRaster::IsLeadByte(static_cast<uint8_t>(Cell[0]))) << P << " " << R << " " << C;
          EXPECT_NE(Cell, Placeholder);
          EXPECT_TRUE(Seen.insert(Cell).second) << "twice: " << P << " " << R << " " << C;
        } else if (C == 6 || C == 8) {
          ASSERT_FALSE(Cell.empty());
          EXPECT_EQ(Cell[0], '<') << P << " " << C;
        } else {
          EXPECT_TRUE(Cell.empty()) << P << " " << C;
        }
      }
  EXPECT_TRUE(NameLetter(2, 0, 0).empty());
  EXPECT_TRUE(NameLetter(0, 9, 0).empty());
  EXPECT_TRUE(NameLetter(-1, 0, 0).empty());
}

bool Open() {
  return VekNameScene && VekNameScene->Shown && CurrentSceneNumber() == SceneName;
}
const std::string &Line() {
  return VekNameScene->NameViewWindow.NameText;
}
std::string Letter(int32_t Page, int32_t Row, int32_t Column) {
  return std::string(NameLetter(Page, Row, Column));
}

class NameSceneTest : public SampleGameTest {
protected:
  // A new game; on the map the hero's current name is set to Current and
  // the name command runs with Params; then Steps.
  void Play(const std::string &Current, std::vector<int32_t> Params, std::vector<TScriptStep> Steps,
            uint64_t Frames) {
    PlayScript(
        [Current, Params] {
          VekgPlayer->GetById(1)->SetName(Current);
          TVekEventScriptList L;
          L.Add(10740, 0, "", Params);
          L.Add(0, 0, "", {});
          VekgScripter->StartScript(0, L);
        },
        std::move(Steps), Frames);
  }
  // A step that taps Key once the scene is open.
  TScriptStep Press(int Key) {
    return {Open, [this, Key] { Tap(Key); }};
  }
};

TEST_F(NameSceneTest, TheCursorPassesOverTheEmptyCells) {
  struct {
    int Key;
    int32_t Column, Row;
  } Moves[] = {
      {VK::Up, 0, 8},    // rows wrap
      {VK::Left, 8, 8},  // column 9 of row 8 is empty: on to the done command
      {VK::Left, 6, 8},  // column 7 is empty: on to the page switch
      {VK::Right, 8, 8}, // right of the page switch: the done command
      {VK::Up, 8, 7},    {VK::Left, 7, 7},  {VK::Down, 6, 8}, // down onto the empty cell: one column left
      {VK::Right, 8, 8}, {VK::Right, 0, 8},                   // past the empty last column, wrapping
  };
  std::vector<std::pair<int32_t, int32_t>> Seen;
  std::vector<TScriptStep> Steps;
  for (const auto &M : Moves) {
    Steps.push_back(Press(M.Key));
    Steps.push_back({nullptr, [&] {
                       Seen.push_back({VekNameScene->NameInputWindow.CursorColumn,
                                       VekNameScene->NameInputWindow.CursorRow});
                     }});
  }
  const size_t Count = Steps.size();
  Play("", {1, 0, 0}, std::move(Steps), 1200);
  EXPECT_FALSE(EndedByError);
  ASSERT_EQ(StepsDone, Count);
  for (size_t I = 0; I < std::size(Moves); ++I)
    EXPECT_EQ(Seen[I], std::make_pair(Moves[I].Column, Moves[I].Row)) << "move " << I;
}

TEST_F(NameSceneTest, ANameIsTypedToItsEndAndBack) {
  const std::string A = Letter(0, 0, 0);
  const std::string Star = Letter(0, 8, 0);
  std::string Empty, AfterCancelOnEmpty, Full, AfterSeventh, Stored = "?";
  int32_t LeftAtStart = -1, LeftWhenFull = -1, Column = -1, Row = -1;
  std::vector<TScriptStep> Steps = {
      {Open, [&] { LeftAtStart = VekNameScene->NameViewWindow.ItemLeft, Empty = Line(), Tap(VK::Escape); }},
      {Open, [&] { AfterCancelOnEmpty = Line(); }},
  };
  // Six decisions on the first cell fill the line.
  for (int I = 0; I < 6; ++I)
    Steps.push_back(
        {[I] { return Open() && Line().size() == static_cast<size_t>(2 * I); }, [this] { Tap(VK::Return); }});
  Steps.push_back({[] { return Open() && Line().size() == 12; },
                   [&] {
                     Full = Line(), LeftWhenFull = VekNameScene->NameViewWindow.ItemLeft;
                     Column = VekNameScene->NameInputWindow.CursorColumn;
                     Row = VekNameScene->NameInputWindow.CursorRow;
                     Tap(VK::Right); // from the done command, past the empty cell, onto the star
                   }});
  Steps.push_back(Press(VK::Return)); // a seventh character: the buzzer
  Steps.push_back({Open, [&] { AfterSeventh = Line(), Tap(VK::Escape); }});
  Steps.push_back({[] { return Open() && Line().size() == 10; }, [this] { Tap(VK::Return); }});
  // The sixth character again moves the cursor to the done command.
  Steps.push_back({[] { return Open() && Line().size() == 12; }, [this] { Tap(VK::Return); }});
  Steps.push_back(
      {[] { return CurrentSceneNumber() == SceneMap; }, [&] { Stored = VekgPlayer->GetById(1)->GetName(); }});
  const size_t Count = Steps.size();
  Play("Alex", {1, 0, 0}, std::move(Steps), 2000);
  EXPECT_FALSE(EndedByError);
  ASSERT_EQ(StepsDone, Count);
  EXPECT_EQ(Empty, "");
  EXPECT_EQ(LeftAtStart, 48); // the first empty cell
  EXPECT_EQ(AfterCancelOnEmpty, "");
  EXPECT_EQ(Full, A + A + A + A + A + A);
  EXPECT_EQ(LeftWhenFull, 6 * 16 + 48);
  EXPECT_EQ(std::make_pair(Column, Row), std::make_pair(8, 8)); // the sixth jumps to done
  EXPECT_EQ(AfterSeventh, Full);
  EXPECT_EQ(Stored, A + A + A + A + A + Star);
}

TEST_F(NameSceneTest, ThePageSwitchShowsTheOtherPage) {
  std::string Typed;
  int32_t Page = -1, GridPage = -1;
  std::vector<TScriptStep> Steps = {
      Press(VK::Up),
      Press(VK::Left),
      Press(VK::Left), // the page switch
      Press(VK::Return),
      {Open, [&] { Page = VekNameScene->LetterPage, GridPage = VekNameScene->NameInputWindow.Page; }},
      Press(VK::Down), // row 0, column 6
      Press(VK::Return),
      {[] { return Open() && !Line().empty(); }, [&] { Typed = Line(); }},
  };
  const size_t Count = Steps.size();
  Play("", {1, 0, 0}, std::move(Steps), 1200);
  ASSERT_EQ(StepsDone, Count);
  EXPECT_EQ(Page, 1);
  EXPECT_EQ(GridPage, 1);
  EXPECT_EQ(Typed, Letter(1, 0, 6));
}

TEST_F(NameSceneTest, DoneOnAnEmptyLineTakesTheCurrentNameAndStays) {
  const std::string Current = Letter(0, 0, 1) + Letter(0, 0, 2); // two full-width letters
  std::string Filled, Stored;
  TSceneNumber SceneAfterFirst = 255;
  std::vector<TScriptStep> Steps = {
      Press(VK::Up),
      Press(VK::Left), // the done command
      Press(VK::Return),
      {Open, [&] { Filled = Line(), SceneAfterFirst = CurrentSceneNumber(), Tap(VK::Return); }},
      {[] { return CurrentSceneNumber() == SceneMap; }, [&] { Stored = VekgPlayer->GetById(1)->GetName(); }},
  };
  const size_t Count = Steps.size();
  Play(Current, {1, 0, 0}, std::move(Steps), 1200);
  ASSERT_EQ(StepsDone, Count);
  EXPECT_EQ(Filled, Current);
  EXPECT_EQ(SceneAfterFirst, SceneName);
  EXPECT_EQ(Stored, Current);
}

TEST_F(NameSceneTest, TheStartingLineKeepsWholeDoubleByteCharactersOnly) {
  const std::string X = Letter(0, 1, 0), Y = Letter(0, 1, 1);
  struct {
    std::string Current;
    int32_t Show, Page;
    std::string Line;
    int32_t Page0;
  } Cases[] = {
      {X + Y + "cd", 1, 0, X + Y, 0}, // the third character is single-byte
      {"Alex", 1, 1, "", 1},
      {X + Y, 0, 0, "", 0},                                            // not shown: an empty line
      {X + X + X + X + Y + Y + Y + Y, 1, 0, X + X + X + X + Y + Y, 0}, // six characters at most
      {X + "\x82", 1, 5, X, 0}, // a lone lead byte is dropped; page 5 shows the first page
  };
  for (const auto &C : Cases) {
    std::string Got = "?";
    int32_t Left = -1, Page = -1;
    std::vector<TScriptStep> Steps = {{Open, [&] {
                                         Got = Line(), Left = VekNameScene->NameViewWindow.ItemLeft;
                                         Page = VekNameScene->NameInputWindow.Page;
                                       }}};
    Play(C.Current, {1, C.Page, C.Show}, std::move(Steps), 700);
    ASSERT_EQ(StepsDone, 1u);
    EXPECT_EQ(Got, C.Line) << C.Current;
    EXPECT_EQ(Left, static_cast<int32_t>(C.Line.size() / 2) * 16 + 48) << C.Current;
    EXPECT_EQ(Page, C.Page0) << C.Current;
  }
}

} // namespace
} // namespace fbw::test
