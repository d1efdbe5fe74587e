// The message commands: a message with its continuation lines, choices and
// a number input joining its page when they fit, the choice scan, the inn
// with and without a price, and a choice taken in the box reaching its case.
#include <gtest/gtest.h>

#include "data/VD_Vocabulary.h"
#include "media/MultiInput.h"
#include "shell/GameMain.h"
#include "shell/VekMessageLinks.h"
#include "shell/VekMessagePool.h"
#include "shell/VekMessageWindow.h"
#include "tests/shell/ShellFixture.h"
#include "tests/world/WorldFixture.h"
#include "world/VGD_FieldLinks.h"
#include "world/VGD_Scripter.h"
#include "world/VGD_ScripterLinks.h"

namespace fbw {
namespace {

// Each test gets a real message window and pool, published through globals and two link objects,
// so commands interpreted by S act on Box directly. A test appends lines with Add, closes and
// starts the list with Start, then steps it with Run. BoxFrame is needed only where the window
// itself has to open or answer a key.
class MessageCommands : public test::WorldTest {
protected:
  void SetUp() override {
    WorldTest::SetUp();
    VekgSystem->SceneNumber = 1;
    Input = std::make_unique<TMultiInput>();
    GameInput = Input.get();
    Box = std::make_unique<TVekMessageWindow>();
    VekMessageWindow = Box.get();
    VekMessagePool = &Pool;
    Links = MakeMessageLinks(*Box);
    ScripterLinks = MakeScripterMessageLinks(*Box, Pool);
    SetMessageLinks(Links.get());
    SetScripterMessageLinks(ScripterLinks.get());
  }
  void TearDown() override {
    // The global links and pointers are cleared before Box is destroyed, so nothing can reach the
    // window through them afterwards.
    SetMessageLinks(nullptr);
    SetScripterMessageLinks(nullptr);
    VekMessageWindow = nullptr;
    VekMessagePool = nullptr;
    Box.reset();
    GameInput = nullptr;
    Input.reset();
    WorldTest::TearDown();
  }
  // A step is one ExecuteCommand call, not one line: a message takes its continuation lines, and
  // choices that fit, within a single step.
  void Run(int Steps) {
    for (int I = 0; I < Steps; ++I)
      S.ExecuteCommand();
  }
  // One frame of the box with a key newly pressed.
  void BoxFrame(uint32_t Pressed = 0) {
    Input->Pressed = Pressed;
    Box->Update();
    // Cleared again so that the key counts as newly pressed for one Update only.
    Input->Pressed = 0;
  }
  void Add(int32_t Code, int32_t Indent, const char *Text, std::vector<int32_t> Params = {}) {
    Lines.Add(Code, Indent, Text, std::move(Params));
  }
  // Appends the closing line of code 0, so it has to come after the last Add. A test that starts a
  // second list clears Lines first.
  void Start() {
    Add(0, 0, "");
    S.StartScript(0, Lines);
  }

  TVekMessagePool Pool;
  std::unique_ptr<TMultiInput> Input;
  std::unique_ptr<TVekMessageWindow> Box;
  std::unique_ptr<TVekgMessageLinks> Links;
  std::unique_ptr<TVekgScripterMessageLinks> ScripterLinks;
  test::FakeDisplay Display;
  TVekgRegularScripter S;
  TVekEventScriptList Lines;
};

// The box holds four lines, so "five" is dropped, yet the interpreter must still step over it.
// Text occupies indexes 0 to 4, which leaves the frame at 5, the closing line.
TEST_F(MessageCommands, MessageTakesItsContinuationLinesAndShowsTheFace) {
  VekgSystem->FaceShown = false;
  Add(10110, 0, "one");
  Add(20110, 0, "two");
  Add(20110, 0, "three");
  Add(20110, 0, "four");
  Add(20110, 0, "five");
  Start();
  Run(1);
  EXPECT_EQ(Box->LineCount(), 4);
  EXPECT_EQ(Box->Lines[3], "four");
  EXPECT_EQ(S.TopFrame().LineIndex, 5) << "every continuation line is passed";
  EXPECT_TRUE(S.MessageWaiting);
  EXPECT_TRUE(VekgSystem->FaceShown);
}

// Message lines, choices and a counted cancel case may come to four at most. With 3 lines and 2
// choices the sum is 5, so the box keeps the message alone and the frame stays on the choice
// command.
TEST_F(MessageCommands, ChoicesJoinTheMessageOnlyWhenTheyFit) {
  struct Case {
    int32_t MessageLines;
    int32_t Cancel;
    int32_t Choices; // case lines 0 .. Choices-1
    bool CancelCase;
    bool Joined;
  } Cases[] = {
      {1, 0, 3, false, true},  // 1 + 3
      {3, 0, 2, false, false}, // 3 + 2 is more than 4
      {1, 5, 3, true, true},   // the cancel case of type 5 is not counted
      {1, 0, 3, true, false},  // 3 choices and a cancel case count 4
  };
  for (const Case &C : Cases) {
    // The interpreter, list and window are shared by the rows, so the old lines and the old page
    // have to go before the next row is built.
    Lines.Clear();
    Box->Hide();
    Add(10110, 0, "q");
    // Starts at 1 because the 10110 line already carries the first line of text.
    for (int32_t I = 1; I < C.MessageLines; ++I)
      Add(20110, 0, "more");
    Add(10140, 0, "", {C.Cancel});
    for (int32_t I = 0; I < C.Choices; ++I) {
      Add(20140, 0, "choice", {I});
      // Each case gets a body one indent deeper, so the scan has to pass over it to find the next
      // case at indent 0.
      Add(10210, 1, "", {0, 1, 0, 0});
    }
    // Parameter 4 marks the cancel case, whatever the number of choices before it.
    if (C.CancelCase)
      Add(20140, 0, "", {4});
    Add(20141, 0, "");
    Start();
    Run(1);
    EXPECT_EQ(Box->ItemCount > 0, C.Joined) << C.MessageLines << " " << C.Cancel << " " << C.Choices;
    if (C.Joined) {
      EXPECT_EQ(Box->LineCount(), C.MessageLines + C.Choices);
      EXPECT_EQ(Box->CancelChoice, C.Cancel);
      EXPECT_TRUE(Box->ChoiceTarget.IsLive());
    } else {
      EXPECT_EQ(S.TopFrame().Current()->Code, 10140) << "the choices run as the next command";
    }
  }
}

// The case with parameter 4 ends the scan, so "b" behind it is never offered. The one item left is
// shown with two leading spaces.
TEST_F(MessageCommands, ChoiceScanStopsAtTheCancelCase) {
  Add(10140, 0, "", {0});
  Add(20140, 0, "a", {0});
  Add(20140, 0, "cancel", {4});
  Add(20140, 0, "b", {1});
  Add(20141, 0, "");
  Start();
  Run(1);
  EXPECT_EQ(Box->ItemCount, 1);
  EXPECT_EQ(Box->Lines[0], "  a");
}

TEST_F(MessageCommands, ChoicesOpenTheirOwnPageWhenTheBoxIsClosing) {
  Add(10110, 0, "first");
  Add(10140, 0, "", {0});
  Add(20140, 0, "a", {0});
  Add(20141, 0, "");
  Start();
  Box->Setup(0, 0, 320, 80, false);
  // Set by hand because Setup and Close follow each other without a frame in which the box could
  // open.
  Box->WasOpen = true;
  Box->Close();
  Run(1); // a message may open its page on a closing box that was open
  EXPECT_EQ(Box->ItemCount, 1) << "one line and one choice fit";
}

// Four lines fill the page, so the number input has to wait: no digits are set and 10150 remains
// the current command. With one line it joins in the same step, taking 3 digits for variable 7
// from its parameters.
TEST_F(MessageCommands, NumberInputAfterAFourLineMessageOpensItsOwnPage) {
  Add(10110, 0, "1");
  Add(20110, 0, "2");
  Add(20110, 0, "3");
  Add(20110, 0, "4");
  Add(10150, 0, "", {3, 7});
  Start();
  Run(1);
  EXPECT_EQ(Box->NumberDigits, 0);
  EXPECT_EQ(S.TopFrame().Current()->Code, 10150);
  // After one line it joins the page.
  Box->Hide();
  Lines.Clear();
  Add(10110, 0, "1");
  Add(10150, 0, "", {3, 7});
  Start();
  Run(1);
  EXPECT_EQ(Box->NumberDigits, 3);
  EXPECT_EQ(Box->NumberVariable, 7);
}

// The whole path of a choice: one step shows the page, the box reports the answer, and later steps
// run the matching case. Each body turns on its own switch, so the switches tell which case ran.
TEST_F(MessageCommands, ChosenCaseRunsAndTheOthersAreSkipped) {
  Add(10110, 0, "Shall we?");
  Add(10140, 0, "", {2});
  Add(20140, 0, "Yes", {0});
  Add(10210, 1, "", {0, 1, 0, 0});
  Add(20140, 0, "No", {1});
  Add(10210, 1, "", {0, 2, 0, 0});
  Add(20141, 0, "");
  Start();
  Run(1);
  ASSERT_EQ(Box->ItemCount, 2);
  // Twelve idle frames let the box finish opening; the assertion below makes sure it is active
  // before the key arrives.
  for (int I = 0; I < 12; ++I)
    BoxFrame();
  ASSERT_TRUE(Box->Active);
  // The cancel type counts from 1 while case parameters count from 0, so type 2 leads to the case
  // with parameter 1, "No".
  BoxFrame(1u << ibCancel); // cancel takes choice 2
  Run(6);
  EXPECT_EQ(VekgSystem->GetSwitch(1), 0);
  EXPECT_EQ(VekgSystem->GetSwitch(2), 1);
}

// The parameters are the term set and the price. A price of 0 skips the page: InnCheck is set in
// the first step with no window shown, and the following steps run the 20730 case, skip the 20731
// one and clear the check. The 5 gold stay untouched.
TEST_F(MessageCommands, InnWithoutAPriceRestsAtOnceAndRunsTheStayCase) {
  VekgPartyInfo->GainGold(5);
  Add(10730, 0, "", {0, 0});
  Add(20730, 0, "");
  Add(10210, 1, "", {0, 1, 0, 0});
  Add(20731, 0, "");
  Add(10210, 1, "", {0, 2, 0, 0});
  Add(20732, 0, "");
  Start();
  Run(1);
  EXPECT_FALSE(Box->IsVisible());
  EXPECT_TRUE(Box->InnCheck);
  Run(5);
  EXPECT_FALSE(Box->InnCheck);
  EXPECT_EQ(VekgPartyInfo->GetGold(), 5);
  EXPECT_EQ(VekgSystem->GetSwitch(1), 1);
  EXPECT_EQ(VekgSystem->GetSwitch(2), 0);
}

TEST_F(MessageCommands, InnPageShowsThePriceAndGreysTheStayChoiceWhenGoldIsShort) {
  DbVocabulary->SetTerm(TVekVocabulary::tmCurrency, "G");
  TVekVocabularyInn *Inn = DbVocabulary->GetInnTerms(1);
  Inn->PriceStart = "Rest for";
  Inn->PriceEnd = "?";
  Inn->ChoiceStay = "Stay";
  Inn->ChoiceCancel = "Leave";
  // Granted once for both rows. Neither row goes as far as an answer, so nothing is paid and 20
  // gold is what each page sees.
  VekgPartyInfo->GainGold(20);
  struct Case {
    int32_t Price;
    // A price of 30 is beyond the 20 gold and gives colour 3; a price of exactly 20 is still
    // affordable and gives colour 0.
    const char *Stay;
  } Cases[] = {{30, "  \\C[3]Stay"}, {20, "  \\C[0]Stay"}};
  for (const Case &C : Cases) {
    Lines.Clear();
    Box->Hide();
    Add(10730, 0, "", {1, C.Price});
    Start();
    Run(1);
    ASSERT_EQ(Box->LineCount(), 3);
    // For the first row this is the start text, a byte of value 1, then "30G?": price, currency
    // and end text without spaces.
    EXPECT_EQ(Box->Lines[0], "\\$Rest for\x01" + std::to_string(C.Price) + "G?");
    EXPECT_EQ(Box->Lines[1], C.Stay);
    EXPECT_EQ(Box->Lines[2], "  \\C[0]Leave");
    EXPECT_EQ(Box->ItemTop, 24);
    // Cancelling picks the second item, which is the choice to leave.
    EXPECT_EQ(Box->CancelChoice, 2);
    EXPECT_TRUE(Box->InnCheck);
    EXPECT_EQ(Box->InnPrice, C.Price);
    EXPECT_TRUE(S.MessageWaiting);
  }
}

// Term set 2 has no entry, so there is no text for a page. The command opens no window and goes on
// as if the player had left: the 20731 body turns on switch 2.
TEST_F(MessageCommands, InnWithATermSetThatDoesNotExistLeaves) {
  Add(10730, 0, "", {2, 10});
  Add(20730, 0, "");
  Add(10210, 1, "", {0, 1, 0, 0});
  Add(20731, 0, "");
  Add(10210, 1, "", {0, 2, 0, 0});
  Add(20732, 0, "");
  Start();
  Run(6);
  EXPECT_FALSE(Box->IsVisible());
  EXPECT_EQ(VekgSystem->GetSwitch(1), 0);
  EXPECT_EQ(VekgSystem->GetSwitch(2), 1);
}

} // namespace
} // namespace fbw
