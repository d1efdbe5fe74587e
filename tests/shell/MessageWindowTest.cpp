// The message box: typing frame by frame (speed, waits, instant text,
// colours, codes expanded when a line is added, special glyphs), choices
// with cancel and the inn's price check, the number input, the box's place
// by avoidance of the party, the gold window and the line queue.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/VD_Vocabulary.h"
#include "media/Exceptions.h"
#include "media/MultiInput.h"
#include "shell/GameMain.h"
#include "shell/VekHelpWindow.h"
#include "shell/VekMessagePool.h"
#include "shell/VekMessageWindow.h"
#include "tests/shell/ShellFixture.h"
#include "tests/world/WorldFixture.h"
#include "world/VGD_Party.h"
#include "world/VGD_Scripter.h"

namespace fbw {
namespace {

struct TTyped {
  int32_t Frame;
  int32_t X, Y;
  std::string Text;
  int32_t Color;
};

// Records every piece the box draws, with the frame it was drawn in.
class TRecordingBox : public TVekMessageWindow {
public:
  void DrawText(int32_t AX, int32_t AY, std::string_view Text, TSystemColor Color, bool Immediate) override {
    Typed.push_back({Frame, AX, AY, std::string(Text), Color});
    TVekMessageWindow::DrawText(AX, AY, Text, Color, Immediate);
  }
  std::vector<TTyped> Typed;
  int32_t Frame = 0;
};

class MessageWindowTest : public test::WorldTest {
protected:
  void SetUp() override {
    WorldTest::SetUp();
    Input = std::make_unique<TMultiInput>();
    GameInput = Input.get();
    VekgSystem->SceneNumber = 1; // off the map: pages open at once at the top
    Box = std::make_unique<TRecordingBox>();
    ScriptLines.Add(0, 0, "", {});
  }
  void TearDown() override {
    Box.reset();
    GameInput = nullptr;
    Input.reset();
    IsTestPlay = false;
    WorldTest::TearDown();
  }
  // One frame with the given keys newly pressed (and held) and repeated.
  void Frame(uint32_t PressedKeys = 0, uint32_t Held = 0, uint32_t RepeatedKeys = 0) {
    Input->Pressed = PressedKeys;
    Input->Buttons = Held | PressedKeys;
    Display.Keys = RepeatedKeys;
    ++Box->Frame;
    Box->Update();
    Input->Pressed = 0;
    Display.Keys = 0;
  }
  void Frames(int N) {
    for (int I = 0; I < N; ++I)
      Frame();
  }
  std::string TypedIn(int32_t AFrame) const {
    std::string S;
    for (const TTyped &T : Box->Typed)
      if (T.Frame == AFrame)
        S += T.Text;
    return S;
  }
  std::string AllTyped() const {
    std::string S;
    for (const TTyped &T : Box->Typed)
      S += T.Text;
    return S;
  }
  void Page(std::initializer_list<const char *> Lines) {
    Box->OpenPage();
    for (const char *L : Lines)
      Box->AddLine(L);
  }

  // The branch byte of indent 0 of a running script, as a choice target.
  TVekgBranchTarget Target() {
    Script.StartScript(0, ScriptLines);
    return Script.BranchTarget(Script.TopFrame(), 0);
  }
  int32_t Chosen() const { return Script.IsRunning() ? Script.TopFrame().Branches[0] : -1; }

  TVekgRegularScripter Script;
  TVekEventScriptList ScriptLines;
  test::FakeDisplay Display;
  std::unique_ptr<TMultiInput> Input;
  std::unique_ptr<TRecordingBox> Box;
};

constexpr uint32_t Decision = 1u << ibDecision, Cancel = 1u << ibCancel, Shift = 1u << ibShift;

TEST_F(MessageWindowTest, SpeedOneTypesTwoLettersAFrameInTheColourOfTheCode) {
  Page({"\\C[3]Hello"});
  Frames(4);
  EXPECT_EQ(TypedIn(1), "He");
  EXPECT_EQ(TypedIn(2), "ll");
  EXPECT_EQ(TypedIn(3), "o");
  for (const TTyped &T : Box->Typed)
    EXPECT_EQ(T.Color, 3);
  // Without a face the text starts at x 8 of the first line, 6 pixels a letter.
  ASSERT_EQ(Box->Typed.size(), 3u);
  EXPECT_EQ(Box->Typed[0].X, 8);
  EXPECT_EQ(Box->Typed[1].X, 20);
  EXPECT_EQ(Box->Typed[2].X, 32);
  EXPECT_EQ(Box->Typed[0].Y, 8);
}

TEST_F(MessageWindowTest, SpeedFourLeavesTwoIdleFramesAfterEachLetter) {
  Page({"\\S[4]abc"});
  Frames(9);
  // 'a' in frame 1, then two idle frames before each next letter.
  EXPECT_EQ(TypedIn(1), "a");
  EXPECT_EQ(TypedIn(2) + TypedIn(3), "");
  EXPECT_EQ(TypedIn(4), "b");
  EXPECT_EQ(TypedIn(7), "c");
  EXPECT_EQ(Box->TextSpeed, 4);
}

TEST_F(MessageWindowTest, SpeedCodeIsLimitedToOneToTwenty) {
  struct Case {
    const char *Line;
    int32_t Speed;
  } Cases[] = {{"\\S[0]a", 1}, {"\\S[25]a", 20}, {"\\s[7]a", 7}, {"\\S[-3]a", 1}};
  for (const Case &C : Cases) {
    Page({C.Line});
    Frame();
    EXPECT_EQ(Box->TextSpeed, C.Speed) << C.Line;
  }
}

TEST_F(MessageWindowTest, ColourCodeOutsideTheTwentyColoursChangesNothing) {
  Page({"\\C[5]a\\C[20]b\\c[19]c"});
  Frames(5);
  ASSERT_EQ(AllTyped(), "abc");
  EXPECT_EQ(Box->Typed[0].Color, 5);
  EXPECT_EQ(Box->Typed[1].Color, 5);
  EXPECT_EQ(Box->Typed[2].Color, 19);
}

TEST_F(MessageWindowTest, ShortWaitHoldsFifteenFramesAfterTheFrameOfTheCode) {
  Page({"a\\.b"});
  Frames(20);
  EXPECT_EQ(TypedIn(1), "a");
  // Frame 2 takes the code (a wait of 15), frames 3 to 17 wait, frame 18 types.
  for (int F = 2; F <= 17; ++F)
    EXPECT_EQ(TypedIn(F), "") << F;
  EXPECT_EQ(TypedIn(18), "b");
}

TEST_F(MessageWindowTest, LongWaitHoldsSixtyFrames) {
  Page({"a\\|b"});
  Frames(70);
  EXPECT_EQ(TypedIn(63), "b");
  EXPECT_EQ(AllTyped(), "ab");
}

TEST_F(MessageWindowTest, ShiftInTestPlayTypesTheWholePageInOneFrame) {
  IsTestPlay = true;
  Page({"a\\.b\\|cdef", "second"});
  Frame(0, Shift);
  EXPECT_EQ(TypedIn(1), "abcdefsecond");
  // Without test play Shift changes nothing.
  IsTestPlay = false;
  Box->Typed.clear();
  Page({"abcd"});
  Frame(0, Shift);
  EXPECT_EQ(AllTyped(), "ab");
}

TEST_F(MessageWindowTest, InstantCodeLastsToTheEndOfItsLine) {
  Page({"\\>abcdef", "ghij"});
  Frames(3);
  // Once the code has turned instant typing on, the rest of its line types in the same frame.
  EXPECT_EQ(TypedIn(1), "abcdef");
  EXPECT_EQ(TypedIn(2), "gh");
  EXPECT_EQ(TypedIn(3), "ij");
}

TEST_F(MessageWindowTest, DoubledBackslashDrawsOneAndAnUnknownCodeDrawsNothingButCostsAFrame) {
  Page({"\\\\x"});
  Frame();
  EXPECT_EQ(AllTyped(), "\\x");
  Box->Typed.clear();
  Page({"\\qab"});
  Frame();
  EXPECT_EQ(TypedIn(Box->Frame), "");
  Frame();
  EXPECT_EQ(TypedIn(Box->Frame), "ab");
}

TEST_F(MessageWindowTest, KeyWaitCodeWaitsForDecisionOrCancel) {
  Page({"a\\!b"});
  Frames(2);
  EXPECT_TRUE(Box->WaitingForKey);
  Frames(5);
  EXPECT_EQ(AllTyped(), "a");
  Frame(Cancel);
  EXPECT_FALSE(Box->WaitingForKey);
  EXPECT_EQ(TypedIn(Box->Frame), "b");
}

TEST_F(MessageWindowTest, TypedPageWaitsForAKeyAndCloseWithoutKeyClosesByItself) {
  Page({"ab"});
  Frames(4);
  EXPECT_TRUE(Box->IsReady());
  Frame(Decision);
  EXPECT_EQ(Box->CloseStep, 1);

  // "ab", the code, the end of the line, the one frame after the page, then the close.
  Page({"ab\\^"});
  Frames(4);
  EXPECT_EQ(Box->CloseStep, 0);
  Frame();
  EXPECT_TRUE(Box->CloseWithoutKey);
  EXPECT_GT(Box->CloseStep, 0);
}

TEST_F(MessageWindowTest, CodesAddedWithTheLine) {
  VekgSystem->SetVariable(3, 42);
  struct Case {
    const char *Line;
    std::string Stored;
  } Cases[] = {
      {"x\\V[3]y", "x42y"},
      {"\\v[3]", "42"},
      {"\\V[-1]", "0"},
      {"\\N[1]!", "Alda!"},
      {"\\n[2]", "Bren"},
      {"\\N[0]", "Alda"}, // the first party member
      {"a\\_b", "a\x01" "b"},
      {"\\\\V[3]", "\\\\V[3]"}, // a doubled backslash is left for typing
      {"\\C[3]", "\\C[3]"},     // typing codes are kept
  };
  for (const Case &C : Cases)
    EXPECT_EQ(TVekMessageWindow::ExpandLine(C.Line), C.Stored) << C.Line;
}

TEST_F(MessageWindowTest, HeroNameOfAHeroThatDoesNotExistStopsTheGame) {
  try {
    TVekMessageWindow::ExpandLine("\\N[9]");
    FAIL();
  } catch (const Exception &E) {
    EXPECT_STREQ(E.what(), "Event script referenced a hero that does not exist.");
  }
}

TEST_F(MessageWindowTest, CodeWithAMissingOrUnterminatedArgumentShowsAsText) {
  struct Case {
    const char *Line;
    std::string Typed;
  } Cases[] = {{"\\C[3", "\\C[3"}, {"\\Cab", "\\Cab"}, {"\\V[2", "\\V[2"}, {"\\N", "\\N"}, {"\\S[", "\\S["}};
  for (const Case &C : Cases) {
    Box->Typed.clear();
    Page({C.Line});
    Frames(8);
    EXPECT_EQ(AllTyped(), C.Typed) << C.Line;
    EXPECT_EQ(Box->TextColor, 0);
  }
}

TEST_F(MessageWindowTest, NarrowSpaceAdvancesThreePixels) {
  Page({"a\\_b"});
  Frames(3);
  // "a" + byte 1 (3 px), then "b" at 8 + 6 + 3.
  ASSERT_EQ(Box->Typed.size(), 2u);
  EXPECT_EQ(Box->Typed[0].Text, "a\x01");
  EXPECT_EQ(Box->Typed[1].X, 17);
}

TEST_F(MessageWindowTest, DollarGlyphsAreTypedWhole) {
  Page({"a$Ab$$c"});
  Frames(6);
  // "a" alone (a "$" follows), "$A" whole, "b" alone, "$$" whole (one dollar, 6 px), "c".
  std::vector<std::string> Pieces;
  for (const TTyped &T : Box->Typed)
    Pieces.push_back(T.Text);
  EXPECT_EQ(Pieces, (std::vector<std::string>{"a", "$A", "b", "$$", "c"}));
  EXPECT_EQ(Box->Typed[1].X, 14);
  EXPECT_EQ(Box->Typed[2].X, 26);
  EXPECT_EQ(Box->Typed[3].X, 32);
  EXPECT_EQ(Box->Typed[4].X, 38);
}

TEST_F(MessageWindowTest, DoubleByteCharactersAreTypedWholeWhateverTheirSecondByte) {
  // A lead byte followed by a backslash or by another lead byte is one character.
  const std::string Line = "\x83\x5C\x81\x81" "a";
  Page({Line.c_str()});
  Frames(4);
  std::vector<std::string> Pieces;
  for (const TTyped &T : Box->Typed)
    Pieces.push_back(T.Text);
  EXPECT_EQ(Pieces, (std::vector<std::string>{"\x83\x5C", "\x81\x81", "a"}));
  EXPECT_EQ(Box->Typed[1].X, 20);
  EXPECT_EQ(TVekMessageWindow::ExpandLine("\x83\x5CV[1]"), "\x83\x5CV[1]");
}

TEST_F(MessageWindowTest, FaceOnTheLeftMovesTheTextAndTheChoicesRight) {
  VekgSystem->FaceName = "FaceAlda";
  VekgSystem->FaceShown = true;
  struct Case {
    int32_t FaceRight;
    int32_t TextX, ItemLeft;
  } Cases[] = {{0, 80, 86}, {1, 8, 14}};
  for (const Case &C : Cases) {
    VekgSystem->FaceRight = C.FaceRight;
    Box->Typed.clear();
    Page({"ab"});
    Box->AddChoice("c");
    Frames(6);
    ASSERT_FALSE(Box->Typed.empty());
    EXPECT_EQ(Box->Typed[0].X, C.TextX) << C.FaceRight;
    EXPECT_EQ(Box->ItemLeft, C.ItemLeft) << C.FaceRight;
    EXPECT_EQ(Box->ItemWidth, 320 - 100) << C.FaceRight;
  }
  // With a face, pieces past x 226 are not drawn but still advance.
  VekgSystem->FaceRight = 0;
  Box->Typed.clear();
  Page({std::string(44, 'x').c_str()});
  Frames(30);
  ASSERT_FALSE(Box->Typed.empty());
  // Two letters a piece: pieces start at 0, 12, ... 216, 228; 228 lies past 226.
  EXPECT_EQ(Box->Typed.back().X, 80 + 216);
  EXPECT_TRUE(Box->IsReady());
}

TEST_F(MessageWindowTest, FifthLineIsDropped) {
  Page({"1", "2", "3", "4", "5"});
  EXPECT_EQ(Box->LineCount(), 4);
}

TEST_F(MessageWindowTest, ThreeLinesAndTwoChoicesKeepOnlyTheFirstChoiceLine) {
  Page({"a", "b", "c"});
  Box->AddChoice("yes");
  Box->AddChoice("no");
  EXPECT_EQ(Box->LineCount(), 4);
  EXPECT_EQ(Box->Lines[3], "  yes");
  EXPECT_EQ(Box->ItemCount, 2);
  EXPECT_EQ(Box->ItemTop, 56);
  Box->ChoiceTarget = Target();
  Frames(12);
  ASSERT_TRUE(Box->Active);
  Frame(0, 0, 8); // up from the first choice wraps to the second
  EXPECT_EQ(Box->Index, 1);
  Frame(0, 0, 1); // down wraps back
  EXPECT_EQ(Box->Index, 0);
  Frame(0, 0, 1);
  Frame(Decision);
  EXPECT_EQ(Chosen(), 1);
  EXPECT_GT(Box->CloseStep, 0);
}

TEST_F(MessageWindowTest, CancelTakesItsCaseOrDoesNothing) {
  struct Case {
    int32_t CancelChoice;
    int32_t Byte;
    bool Closes;
  } Cases[] = {{0, 9, false}, {2, 1, true}, {5, 4, true}};
  for (const Case &C : Cases) {
    Page({"q"});
    Box->AddChoice("a");
    Box->AddChoice("b");
    Box->ChoiceTarget = Target();
    Box->ChoiceTarget.Write(9);
    Box->CancelChoice = C.CancelChoice;
    Frames(6);
    Frame(Cancel);
    EXPECT_EQ(Chosen(), C.Byte) << C.CancelChoice;
    EXPECT_EQ(Box->CloseStep > 0, C.Closes) << C.CancelChoice;
  }
}

TEST_F(MessageWindowTest, InnStayWithTooLittleGoldKeepsTheBoxOpen) {
  VekgPartyInfo->GainGold(10);
  Page({"price"});
  Box->AddChoice("stay");
  Box->AddChoice("leave");
  Box->ChoiceTarget = Target();
  Box->ChoiceTarget.Write(7);
  Box->InnCheck = true;
  Box->InnPrice = 11;
  Box->CancelChoice = 2;
  Frames(12);
  Frame(Decision);
  EXPECT_EQ(Chosen(), 7);
  EXPECT_EQ(Box->CloseStep, 0);
  Frame(Cancel);
  EXPECT_EQ(Chosen(), 1);
  // With enough gold the stay choice is taken.
  VekgPartyInfo->GainGold(1);
  Page({"price"});
  Box->AddChoice("stay");
  Box->ChoiceTarget = Target();
  Box->InnCheck = true;
  Box->InnPrice = 11;
  Frames(8);
  Frame(Decision);
  EXPECT_EQ(Chosen(), 0);
}

TEST_F(MessageWindowTest, ChoiceDecidedWithoutATargetIsAnAssertionFailure) {
  Page({"q"});
  Box->AddChoice("a");
  Frames(6);
  try {
    Frame(Decision);
    FAIL();
  } catch (const Exception &E) {
    EXPECT_STREQ(E.what(), "Assertion failure (GameWindows, 1283 Line)");
  }
}

TEST_F(MessageWindowTest, ChoiceWhoseFrameHasEndedTakesNothing) {
  Page({"q"});
  Box->AddChoice("a");
  Box->ChoiceTarget = Target();
  Script.Clear();
  Frames(6);
  Frame(Decision);
  EXPECT_FALSE(Box->ChoiceTarget.IsLive());
  EXPECT_GT(Box->CloseStep, 0);
}

TEST_F(MessageWindowTest, NumberInputDigitsWrapAndTheValueGoesToTheVariable) {
  Page({"how many?"});
  Box->NumberDigits = 3;
  Box->NumberVariable = 5;
  Frames(8);
  ASSERT_TRUE(Box->Active);
  EXPECT_EQ(Box->Columns, 3);
  EXPECT_EQ(Box->ItemLeft, 20);
  EXPECT_EQ(Box->ItemTop, 24);
  Frame(0, 0, 8);
  EXPECT_EQ(Box->NumberValue, 100);
  Frame(0, 0, 1);
  EXPECT_EQ(Box->NumberValue, 0);
  Frame(0, 0, 1);
  EXPECT_EQ(Box->NumberValue, 900);
  Frame(0, 0, 4); // right to the second digit
  EXPECT_EQ(Box->Index, 1);
  Frame(0, 0, 8);
  EXPECT_EQ(Box->NumberValue, 910);
  Frame(Decision);
  EXPECT_EQ(VekgSystem->GetVariable(5), 910);
  EXPECT_GT(Box->CloseStep, 0);
}

TEST_F(MessageWindowTest, PageOnTheMapAvoidsTheParty) {
  VekgSystem->SceneNumber = 0;
  struct Case {
    int32_t Position;
    bool Avoid;
    int32_t Row; // the party's row: screen y = row x 16 + 16 with the view at 0
    int32_t Y;
  } Cases[] = {
      {0, true, 5, 160},  // y 96: bottom
      {0, true, 6, 160},  // y 112: bottom
      {0, true, 7, 0},    // y 128: stays
      {2, true, 7, 160},  // stays
      {2, true, 9, 0},    // y 160: top
      {1, true, 6, 160},  // middle, y 112 below 120: bottom
      {1, true, 7, 0},    // middle, y 128: top
      {1, false, 6, 80},  // no avoidance
  };
  for (const Case &C : Cases) {
    VekgSystem->MessagePosition = C.Position;
    VekgSystem->MessageAvoidHero = C.Avoid;
    VekgParty->Y = C.Row;
    Box->OpenPage();
    EXPECT_EQ(Box->Y, C.Y) << C.Position << " " << C.Row;
  }
}

TEST_F(MessageWindowTest, PageOnTheMapOpensAnimatedUnlessABoxWasOpen) {
  VekgSystem->SceneNumber = 0;
  Box->OpenPage();
  EXPECT_EQ(Box->OpenStep, 1);
  EXPECT_TRUE(Box->WasOpen);
  Box->OpenPage();
  EXPECT_EQ(Box->OpenStep, 8);
  Box->Hide();
  EXPECT_FALSE(Box->WasOpen);
  EXPECT_FALSE(Box->IsVisible());
}

TEST_F(MessageWindowTest, GoldCodeOpensTheGoldWindowOnTheMapOnly) {
  VekgSystem->SceneNumber = 0;
  VekgSystem->MessagePosition = 0;
  VekgSystem->MessageAvoidHero = false;
  Box->OpenPage();
  Box->AddLine("\\$price");
  EXPECT_TRUE(Box->GoldWindow->IsVisible());
  EXPECT_EQ(Box->GoldWindow->X, 232);
  EXPECT_EQ(Box->GoldWindow->Y, 208);
  EXPECT_EQ(Box->GoldWindow->Width, 88);
  Box->Hide();
  VekgSystem->SceneNumber = 2;
  Box->SetupBattle();
  Box->AddLine("\\$gold");
  Frames(3);
  EXPECT_FALSE(Box->GoldWindow->IsVisible());
}

TEST_F(MessageWindowTest, BattleStripIsOneLineAndHidesAtOnceOnClose) {
  VekgSystem->SceneNumber = 2;
  Box->SetupBattle();
  EXPECT_EQ(Box->Height, 32);
  EXPECT_EQ(Box->TextSpeed, 0);
  Box->AddLine("ab");
  Frame();
  EXPECT_EQ(AllTyped(), "ab"); // speed 0 types like 1
  Box->Close();
  EXPECT_FALSE(Box->IsVisible());
}

TEST(MessagePoolTest, LinesComeOutInTheOrderTheyWentIn) {
  TVekMessagePool Pool;
  Pool.Add("one");
  Pool.Add("");
  Pool.Add("two");
  ASSERT_EQ(Pool.Count(), 3);
  std::string Line;
  Pool.Pop(Line);
  EXPECT_EQ(Line, "one");
  Pool.Pop(Line);
  EXPECT_EQ(Line, "");
  Pool.Pop(Line);
  EXPECT_EQ(Line, "two");
  EXPECT_EQ(Pool.Count(), 0);
  Pool.Add("x");
  Pool.Clear();
  EXPECT_EQ(Pool.Count(), 0);
}

TEST_F(MessageWindowTest, GoldWindowShowsTheAmountOnlyWhileFullyOpen) {
  DbVocabulary->SetTerm(TVekVocabulary::tmCurrency, "G");
  VekgPartyInfo->GainGold(250);
  struct TGold : TVekGoldWindow {
    void DrawText(int32_t AX, int32_t AY, std::string_view Text, TSystemColor Color, bool Immediate) override {
      Texts.push_back({0, AX, AY, std::string(Text), Color});
      TVekGoldWindow::DrawText(AX, AY, Text, Color, Immediate);
    }
    std::vector<TTyped> Texts;
  } Gold;
  Gold.SetupAndRefresh(232, 0, 88, 32, true);
  EXPECT_TRUE(Gold.Texts.empty());
  for (int I = 0; I < 7; ++I)
    Gold.Update();
  ASSERT_EQ(Gold.Texts.size(), 2u);
  EXPECT_EQ(Gold.Texts[0].Text, "   250");
  EXPECT_EQ(Gold.Texts[0].X, 88 - 6 - 44);
  EXPECT_EQ(Gold.Texts[1].Text, "G");
  EXPECT_EQ(Gold.Texts[1].X, 88 - 6 - 8);
  EXPECT_EQ(Gold.Texts[1].Color, 1);
  Gold.Close();
  Gold.Texts.clear();
  Gold.Refresh();
  EXPECT_TRUE(Gold.Texts.empty());
}

TEST_F(MessageWindowTest, HelpTextBlanksBecomeNarrowSpacesAndTheSameTextIsNotRedrawn) {
  struct THelp : TVekHelpWindow {
    void Refresh() override {
      ++Refreshes;
      TVekHelpWindow::Refresh();
    }
    int Refreshes = 0;
  } Help;
  Help.Setup(0, 0, 320, 32, false);
  Help.SetText("one two three");
  EXPECT_EQ(Help.HelpText, "one\x01two\x01three");
  EXPECT_EQ(Help.Refreshes, 1);
  Help.SetText("one two three");
  EXPECT_EQ(Help.Refreshes, 1);
  // A double-byte character whose second byte is a blank keeps it.
  Help.SetText("\x81\x20 x");
  EXPECT_EQ(Help.HelpText, "\x81\x20\x01x");
  Help.Hide();
  EXPECT_EQ(Help.HelpText, "");
}

} // namespace
} // namespace fbw
