// What holds an interpreter between frames: the key code under the accept
// flags, the key-input wait with its timing, the wait for a key, the wait
// for forced routes, the inn's answer, message pages from the queue, F10 in
// test play, and the run loops of the parallel and battle interpreters.
#include <gtest/gtest.h>

#include <deque>

#include "media/MultiInput.h"
#include "platform/KeyState.h"
#include "shell/GameMain.h"
#include "tests/world/ScripterFixture.h"
#include "world/VGD_Party.h"
#include "world/VGD_PartyInfo.h"
#include "world/VGD_System.h"

namespace fbw::test {
namespace {

// A message box and queue whose state the test sets, recording what the interpreter asks.
class TQueueBox : public TVekgScripterMessageLinks {
public:
  // Keeps a reference to the fixture's TShownBox, so a page opened here is visible through the
  // other message links too, and a test that changes Box.Visible acts on both. Box is a member of
  // the base class and so exists before the Queue member that binds to it.
  explicit TQueueBox(TShownBox &AShown) : Shown(AShown) {}
  // Lines is emptied on every page, so it holds only the latest page, while Pages keeps the
  // running total; battle pages take the same path and are counted too.
  void OpenPage() override {
    ++Pages;
    Lines.clear();
    Shown.Visible = true;
  }
  void SetupBattle() override { OpenPage(); }
  void AddLine(const std::string &T) override { Lines.push_back(T); }
  int32_t LineCount() override { return static_cast<int32_t>(Lines.size()); }
  bool InnCheck() override { return Inn; }
  void SetInnCheck(bool V) override { Inn = V; }
  int32_t InnPrice() override { return Price; }
  TVekgBranchTarget ChoiceTarget() override { return Choice; }
  bool QueueEmpty() override { return Queue.empty(); }
  // The line is copied out before pop_front destroys it. An empty deque has no front, so
  // QueueEmpty must be false before this is called.
  std::string TakeQueuedLine() override {
    std::string L = Queue.front();
    Queue.pop_front();
    return L;
  }
  TShownBox &Shown;
  std::deque<std::string> Queue;
  std::vector<std::string> Lines;
  int32_t Pages = 0;
  bool Inn = false;
  int32_t Price = 0;
  TVekgBranchTarget Choice;
};

class ScripterWaits : public ScripterTest {
protected:
  // The base SetUp builds the map and world first. The input object must exist before GameInput
  // points at it, and TearDown goes the other way round, so the global never points at a destroyed
  // object.
  void SetUp() override {
    ScripterTest::SetUp();
    Input = std::make_unique<TMultiInput>();
    GameInput = Input.get();
    SetScripterMessageLinks(&Queue);
  }
  void TearDown() override {
    GameInput = nullptr;
    Input.reset();
    // A test sets this global, and a failed ASSERT leaves the test body early, so it is put back
    // here, where it runs in either case.
    IsTestPlay = false;
    ScripterTest::TearDown();
  }
  // The one is unsigned, so B may be 0 to 31.
  static uint32_t Bit(int32_t B) { return 1u << B; }
  std::unique_ptr<TMultiInput> Input;
  TQueueBox Queue{Box};
};

TEST_F(ScripterWaits, KeyCodesFollowTheAcceptFlagsInTheirOrder) {
  // Want is the key code: 1 down, 2 left, 3 right, 4 up, 5 decision, 6 cancel, 7 shift, and 10
  // plus the digit. Rows with two keys fix which one wins: decision beats a held direction, cancel
  // beats decision, up beats right, and digits 3 and 7 together give 10 + 7 = 17.
  struct Case {
    const char *Name;
    bool Directions, Decision, Cancel, Digits, Operators, Shift, Singles;
    bool PressedOnly;
    uint32_t Mask;
    TInputDirection Held;
    int32_t Want;
  } Cases[] = {
      {"held right and decision", true, true, false, false, false, false, false, false,
       Bit(ibRight) | Bit(ibDecision), idRight, 5},
      {"held right only", true, true, false, false, false, false, false, false, Bit(ibRight), idRight, 3},
      {"pressed up and right", true, false, false, false, false, false, false, true, Bit(ibUp) | Bit(ibRight),
       idNone, 4},
      {"pressed left", true, false, false, false, false, false, false, true, Bit(ibLeft), idNone, 2},
      {"digits 3 and 7", false, false, false, true, false, false, false, true,
       Bit(ibDigit0 + 3) | Bit(ibDigit0 + 7), idNone, 17},
      {"plus and divide", false, false, false, false, true, false, false, true, Bit(ibPlus) | Bit(ibDivide),
       idNone, 23},
      {"cancel over decision", false, true, true, false, false, false, false, true,
       Bit(ibDecision) | Bit(ibCancel), idNone, 6},
      {"shift over a digit", false, false, false, true, false, true, false, true,
       Bit(ibShift) | Bit(ibDigit0), idNone, 7},
      {"single up over shift", false, false, false, false, false, true, true, true, Bit(ibShift) | Bit(ibUp),
       idNone, 4},
      {"single down", false, false, false, false, false, false, true, true, Bit(ibDown), idNone, 1},
      {"nothing accepted", false, false, false, false, false, false, false, true, 0xFFFFFFFFu, idNone, 0},
  };
  for (const Case &C : Cases) {
    // A fresh interpreter for each row, so no accept flag carries over from the row before.
    TVekgRegularScripter S;
    S.KeyAcceptDirections = C.Directions;
    S.KeyAcceptDecision = C.Decision;
    S.KeyAcceptCancel = C.Cancel;
    S.KeyAcceptDigits = C.Digits;
    S.KeyAcceptOperators = C.Operators;
    S.KeyAcceptShift = C.Shift;
    S.KeyAcceptDown = S.KeyAcceptLeft = S.KeyAcceptRight = S.KeyAcceptUp = C.Singles;
    // The mask goes only into the set that KeyCode is asked to read: newly pressed keys or held
    // buttons.
    if (C.PressedOnly)
      Input->Pressed = C.Mask;
    else
      Input->Buttons = C.Mask;
    Input->Direction = C.Held;
    EXPECT_EQ(S.KeyCode(C.PressedOnly), C.Want) << C.Name;
    // Input is shared by all rows, so both masks are emptied here; Direction needs no reset
    // because each row overwrites it.
    Input->Pressed = 0;
    Input->Buttons = 0;
  }
}

TEST_F(ScripterWaits, ATimedKeyInputAnsweredAfterThreeSecondsStores30) {
  // The script is a marker: it puts 1 into variable 1, so that variable tells whether the
  // interpreter got past the wait.
  VekgScripter->StartScript(0, TScriptWriter()(cVariables, {0, 1, 0, 0, 0, 1}).End());
  VekgScripter->WaitingForKeyInput = true;
  VekgScripter->KeyVariable = 7;
  VekgScripter->KeyAcceptDecision = true;
  VekgScripter->KeyTimed = true;
  VekgScripter->KeyTimeVariable = 8;
  // With nothing pressed, 180 frames pass and the wait holds: neither the key variable nor the
  // marker changes.
  for (int32_t Frame = 0; Frame < 180; ++Frame)
    Step();
  EXPECT_EQ(Var(7), 0);
  EXPECT_EQ(Var(1), 0);
  // The key is seen on pass 181. The division drops the remainder, so 181 / 6 gives 30, where 179
  // passes would give 29.
  Input->Pressed = Bit(ibDecision);
  Step();
  EXPECT_EQ(Var(7), 5);
  EXPECT_EQ(Var(8), 30); // 181 passes div 6
  EXPECT_EQ(Var(1), 1);  // the script went on in the same frame
  EXPECT_FALSE(VekgScripter->WaitingForKeyInput);
}

// Decision ends this wait although its accept flag is not set, while cancel ends it only with
// KeyAcceptCancel.
TEST_F(ScripterWaits, AWaitForAKeyEndsOnDecisionOrAnAcceptedKey) {
  struct Case {
    uint32_t Pressed;
    bool AcceptCancel;
    bool Ends;
  } Cases[] = {{0, false, false}, {Bit(ibDecision), false, true}, {Bit(ibCancel), false, false},
               {Bit(ibCancel), true, true}};
  for (const Case &C : Cases) {
    VekgScripter->StartScript(0, TScriptWriter()(cVariables, {0, 1, 0, 1, 0, 1}).End());
    VekgScripter->WaitingForKey = true;
    VekgScripter->KeyAcceptCancel = C.AcceptCancel;
    // Cleared for each row, so a 1 found below was written by this row's script and not by an
    // earlier one.
    VekgSystem->SetVariable(1, 0);
    Input->Pressed = C.Pressed;
    // The return value tells whether the interpreter could go on; where it could, the marker
    // command has already run within the same call.
    EXPECT_EQ(VekgScripter->ExecuteCommand(), C.Ends) << C.Pressed;
    EXPECT_EQ(Var(1), C.Ends ? 1 : 0);
    // While a message is shown it never ends.
    Box.Visible = true;
    // The wait is set again because two of the rows have just ended it. Pressed is unchanged, so
    // the visible box is the only thing that can hold it now.
    VekgScripter->WaitingForKey = true;
    EXPECT_FALSE(VekgScripter->ExecuteCommand());
    Box.Visible = false;
  }
}

TEST_F(ScripterWaits, WaitingForRoutesHoldsUntilEveryForcedRouteIsDone) {
  TScriptedEvent &E = AddEvent(1, TScriptWriter().End());
  // A forced route that is not completed is the state that holds command 11340; the event's own
  // command list is empty and plays no part.
  E.RouteForced = true;
  E.RouteCompleted = false;
  Run(TScriptWriter()(11340)(cVariables, {0, 1, 0, 0, 0, 9}).End(), 3);
  EXPECT_TRUE(VekgScripter->WaitingForRoutes);
  EXPECT_EQ(Var(1), 0);
  // Only the completed flag changes, RouteForced stays true. That is enough for the next frame to
  // end the wait and run the variable command.
  E.RouteCompleted = true;
  Step();
  EXPECT_FALSE(VekgScripter->WaitingForRoutes);
  EXPECT_EQ(Var(1), 9);
}

TEST_F(ScripterWaits, TheInnsAnswerTakesThePriceOnceTheBoxHasClosed) {
  VekgPartyInfo->GainGold(100);
  VekgScripter->StartScript(0, TScriptWriter()(cVariables, {0, 1, 0, 0, 0, 1}).End());
  TVekgScriptData &F = VekgScripter->TopFrame();
  Queue.Inn = true;
  Queue.Price = 30;
  // The answer is read from this target, which names branch 0 of the running frame, so the test
  // can give the answer by writing F.Branch(0).
  Queue.Choice = VekgScripter->BranchTarget(F, 0);
  F.Branch(0) = 0; // stay
  Box.Visible = true;
  // While the box is visible the answer is left alone, so the gold stays at 100.
  EXPECT_FALSE(VekgScripter->ExecuteCommand());
  EXPECT_EQ(VekgPartyInfo->GetGold(), 100);
  Box.Visible = false;
  // With the box closed the stay is settled once: 100 - 30 = 70, and the inn check is switched
  // off.
  EXPECT_TRUE(VekgScripter->ExecuteCommand());
  EXPECT_FALSE(Queue.Inn);
  EXPECT_EQ(VekgPartyInfo->GetGold(), 70);
  // Leaving costs nothing.
  VekgScripter->StartScript(0, TScriptWriter().End());
  // The first answer cleared the flag, so it is set again, and the target is taken anew from the
  // frame of the new script. Price is still 30, so an unchanged 70 proves that answer 1 is free.
  Queue.Inn = true;
  Queue.Choice = VekgScripter->BranchTarget(VekgScripter->TopFrame(), 0);
  VekgScripter->TopFrame().Branch(0) = 1;
  VekgScripter->ExecuteCommand();
  EXPECT_EQ(VekgPartyInfo->GetGold(), 70);
}

TEST_F(ScripterWaits, QueuedLinesOpenPagesOfUpToFourLines) {
  // This test starts no script: the map interpreter's update takes queued lines by itself. The ten
  // entries make three pages: two lines up to the empty one, then four as the page is full, then
  // the last two.
  Queue.Queue = {"", "one", "two", "", "three", "a", "b", "c", "d", "e"};
  Step();
  // A leading empty line is dropped; the next empty line ends the page.
  EXPECT_EQ(Queue.Lines, (std::vector<std::string>{"one", "two"}));
  EXPECT_TRUE(VekgScripter->MessageWaiting);
  EXPECT_FALSE(VekgSystem->FaceShown);
  // While the page is shown (and not at close step 1) nothing more is taken.
  Step();
  EXPECT_EQ(Queue.Pages, 1);
  // Close step 1 lets the next page replace the one still shown. It stays at 1, so each later Step
  // may take a page.
  Box.CloseStep = 1;
  Step();
  EXPECT_EQ(Queue.Lines, (std::vector<std::string>{"three", "a", "b", "c"}));
  Step();
  EXPECT_EQ(Queue.Lines, (std::vector<std::string>{"d", "e"}));
  // A queue of empty lines closes the box.
  Queue.Queue = {""};
  Step();
  EXPECT_FALSE(Box.Visible);
}

TEST_F(ScripterWaits, F10InTestPlayEndsTheTopFrameEachFrame) {
  IsTestPlay = true;
  DbCommonEvents->GetById(1)->Commands.Assign(TScriptWriter()(cVariables, {0, 1, 0, 0, 0, 1}).End());
  VekgScripter->StartScript(0, TScriptWriter()(cCallCommon, {1})(cVariables, {0, 2, 0, 0, 0, 1}).End());
  // One call runs the common event call and stops there, so both frames are still on the stack
  // when F10 goes down.
  VekgScripter->ExecuteCommand(); // the call: two frames
  ASSERT_EQ(VekgScripter->FrameCount(), 2);
  Env.Keys().Press(VK::F10);
  // Each update removes one frame, 2 to 1 to 0. Neither variable is written, so the calling script
  // does not resume while the key is held.
  Step();
  EXPECT_EQ(VekgScripter->FrameCount(), 1);
  Step();
  EXPECT_FALSE(VekgScripter->IsRunning());
  Step(); // an empty stack: nothing
  Env.Keys().Release(VK::F10);
  EXPECT_EQ(Var(1), 0);
  EXPECT_EQ(Var(2), 0);
}

TEST_F(ScripterWaits, AParallelScriptStopsOnceItsEventIsErased) {
  TScriptedEvent &E = AddEvent(5, TScriptWriter().End());
  TVekgRegularScripter P;
  // The script belongs to event 5, so the erase command acts on E. The variable command behind it
  // must not run, even within the same update.
  P.StartScript(5, TScriptWriter()(cEraseEvent)(cVariables, {0, 1, 0, 1, 0, 1}).End());
  P.UpdateParallel();
  EXPECT_FALSE(E.Active);
  EXPECT_EQ(Var(1), 0);
}

// The battle scene as the battle interpreter sees it.
class TTroop : public TVekgScripterBattleLinks {
public:
  bool AnyEnemyAlive() override { return Alive; }
  void SetRunEvents(bool V) override { RunEvents = V; }
  bool Alive = true;
  bool RunEvents = true;
};

TEST_F(ScripterWaits, TheBattleInterpreterRunsWhileAnEnemyLives) {
  TTroop Troop;
  SetScripterBattleLinks(&Troop);
  TVekgBattleScripter &B = *VekgBattleScripter;
  Troop.Alive = false;
  B.StartScript(0, TScriptWriter()(cVariables, {0, 1, 0, 1, 0, 1}).End());
  // With no enemy alive the script is not run but stays loaded; once Alive is true, the second
  // update runs it to its end without another StartScript.
  B.UpdateBattle();
  EXPECT_EQ(Var(1), 0);
  Troop.Alive = true;
  B.UpdateBattle();
  EXPECT_EQ(Var(1), 1);
  EXPECT_FALSE(B.IsRunning());
  // A step that must wait stops the battle's events for this frame.
  B.StartScript(0, TScriptWriter()(cVariables, {0, 1, 0, 1, 0, 1}).End());
  B.WaitingForKey = true;
  B.UpdateBattle();
  EXPECT_FALSE(Troop.RunEvents);
  // A queued line becomes a one-line strip.
  Queue.Queue = {"", "Victory!", "More"};
  // The leading empty line is skipped as on the map, but only one line is taken where a map page
  // would hold up to four.
  B.UpdateBattle();
  EXPECT_EQ(Queue.Lines, (std::vector<std::string>{"Victory!"}));
  EXPECT_TRUE(B.MessageWaiting);
  // Troop is a local object, so the link must be removed before it goes out of scope.
  SetScripterBattleLinks(nullptr);
}

} // namespace
} // namespace fbw::test
