// The interpreter core: the step cap, the call stack, labels, loops and
// breaks, waits, the start and end of map events and common events, the
// parallel restart, the message-box guards, branch references and a save
// taken in the middle of a script.
#include <gtest/gtest.h>

#include "media/Exceptions.h"
#include "tests/world/ScripterFixture.h"
#include "world/VGD_Party.h"
#include "world/VGD_PartyInfo.h"
#include "world/VGD_System.h"

namespace fbw::test {
namespace {

class ScripterCore : public ScripterTest {
protected:
  // A save loaded while the map file now loaded has the given save counter.
  void LoadWithoutMapFile(const std::vector<uint8_t> &Saved, int32_t MapCounter = 0) {
    VekMap = nullptr;
    VekgMap->LoadedMapSaveCounter = MapCounter;
    LoadBytes(Saved);
    VekMap = Map.get();
  }
};

// loop { variable 1 += 1 }: one step for the loop start, then two a pass.
const TVekEventScriptList &AdditionLoop(TScriptWriter &W) {
  return W(cLoop)(cVariables, {0, 1, 0, 1, 0, 1}, 1)(cLoopEnd).End();
}

TEST_F(ScripterCore, TheStepCapLetsTenThousandCommandsRunAFrame) {
  TScriptWriter W;
  AutorunCommonEvent(1, AdditionLoop(W));
  Step();
  EXPECT_EQ(Var(1), 5000);
  Step();
  EXPECT_EQ(Var(1), 10000);
}

TEST_F(ScripterCore, TheCallStackHoldsAtMost1001Frames) {
  // Common event 1 calls itself for ever.
  DbCommonEvents->GetById(1)->Commands.Assign(TScriptWriter()(cCallCommon, {1}).End());
  VekgScripter->StartScript(0, TScriptWriter()(cCallCommon, {1}).End());
  try {
    Step();
    FAIL() << "no overflow";
  } catch (const Exception &E) {
    EXPECT_STREQ(E.what(), "Event call stack overflow.");
  }
  EXPECT_EQ(VekgScripter->FrameCount(), 1001);
}

TEST_F(ScripterCore, LabelsLoopsAndBreaks) {
  struct Case {
    const char *Name;
    TScriptWriter Script;
    int32_t Want;
  };
  std::vector<Case> Cases;
  // A jump forward over an addition, to the first label of that number.
  Cases.push_back({"jump", TScriptWriter()(cJump, {7})(cVariables, {0, 1, 0, 1, 0, 100})(cLabel, {7})(
                               cVariables, {0, 1, 0, 1, 0, 1})(cLabel, {7}),
                   1});
  // A jump to a label that does not exist goes on with the next command.
  Cases.push_back({"no label", TScriptWriter()(cJump, {9})(cVariables, {0, 1, 0, 1, 0, 5}), 5});
  // A jump backwards into a block of another indent counts to 3.
  Cases.push_back({"back", TScriptWriter()(cLabel, {1})(cVariables, {0, 1, 0, 1, 0, 1})(cBranch, {1, 1, 0, 3, 4})(
                               cJump, {1}, 1)(cBranchEnd),
                   3});
  // break leaves the loop after five additions.
  Cases.push_back({"break", TScriptWriter()(cLoop)(cVariables, {0, 1, 0, 1, 0, 1}, 1)(cBranch, {1, 1, 0, 5, 1}, 1)(
                                cBreak, {}, 2)(cBranchEnd, {}, 1)(cLoopEnd)(cVariables, {0, 1, 0, 3, 0, 10}),
                   50});
  // A break in an inner loop leaves only the inner one: the outer loop runs twice.
  Cases.push_back({"nested", TScriptWriter()(cLoop)(cVariables, {0, 1, 0, 1, 0, 1}, 1)(cLoop, {}, 1)(cBreak, {}, 2)(
                                 cLoopEnd, {}, 1)(cBranch, {1, 1, 0, 2, 1}, 1)(cBreak, {}, 2)(cBranchEnd, {}, 1)(
                                 cLoopEnd),
                   2});
  // A break without a loop end stops on the end of the list.
  Cases.push_back({"no end", TScriptWriter()(cBreak)(cVariables, {0, 1, 0, 1, 0, 1}), 0});
  // A loop end without its start goes on after it.
  Cases.push_back({"lone end", TScriptWriter()(cLoopEnd)(cVariables, {0, 1, 0, 1, 0, 4}), 4});
  // Comments and their continuation lines do nothing.
  Cases.push_back({"comment", TScriptWriter()(cComment, {}, 0, "note")(cCommentMore, {}, 0, "more")(
                                  cVariables, {0, 1, 0, 1, 0, 6}),
                   6});
  for (Case &C : Cases) {
    VekgSystem->SetVariable(1, 0);
    Run(C.Script.End(), 2);
    EXPECT_EQ(Var(1), C.Want) << C.Name;
    EXPECT_FALSE(VekgScripter->IsRunning()) << C.Name;
  }
}

TEST_F(ScripterCore, AWaitHoldsTheInterpreterForItsFrames) {
  VekgScripter->StartScript(0, TScriptWriter()(cVariables, {0, 1, 0, 1, 0, 1}).End());
  VekgScripter->WaitCount = 3;
  for (int32_t Frame = 1; Frame <= 3; ++Frame) {
    Step();
    EXPECT_EQ(Var(1), 0) << Frame;
  }
  Step();
  EXPECT_EQ(Var(1), 1);
}

TEST_F(ScripterCore, AStartedMapEventRunsItsPageAndIsReleasedWhenItEnds) {
  TScriptedEvent &E = AddEvent(3, TScriptWriter()(cVariables, {0, 1, 0, 0, 0, 11})(cBranch, {8}).End());
  (void)E;
  TScriptedEvent &Event = static_cast<TScriptedEvent &>(*VekgMap->EventList.back());
  Event.Started = true;
  Event.ByKey = true;
  Event.Busy = true;
  Step();
  EXPECT_EQ(Var(1), 11);
  EXPECT_FALSE(Event.Started);
  EXPECT_FALSE(Event.Busy);
  EXPECT_EQ(Event.FacingUpdates, 1);
  EXPECT_FALSE(VekgScripter->IsRunning());
}

TEST_F(ScripterCore, AnErasedStartedEventDoesNotRunAndAnEmptyPageEndsAtOnce) {
  TScriptedEvent &Erased = AddEvent(1, TScriptWriter()(cVariables, {0, 1, 0, 0, 0, 5}).End());
  Erased.Started = true;
  Erased.Active = false;
  TScriptedEvent &Empty = AddEvent(2, TScriptWriter().End());
  Empty.Started = true;
  Empty.Busy = true;
  Step();
  EXPECT_EQ(Var(1), 0);
  EXPECT_FALSE(Erased.Started);
  EXPECT_FALSE(Empty.Busy);
}

TEST_F(ScripterCore, ACommonEventAndAMapEventStartingTogetherRunMapEventFirst) {
  // The common event records the order: it multiplies by 10 and adds 2,
  // then turns off the switch it starts on.
  AutorunCommonEvent(1, TScriptWriter()(cVariables, {0, 1, 0, 3, 0, 10})(cVariables, {0, 1, 0, 1, 0, 2})(
                            cSwitches, {0, 5, 0, 1})
                            .End());
  DbCommonEvents->GetById(1)->SwitchFlag = true;
  DbCommonEvents->GetById(1)->SwitchId = 5;
  VekgSystem->SetSwitch(5, 1);
  TScriptedEvent &E = AddEvent(4, TScriptWriter()(cVariables, {0, 1, 0, 1, 0, 1}).End());
  E.Started = true;
  E.Busy = true;
  Step();
  // The map event's frame lies above the common event's: 1, then 1 x 10 + 2.
  EXPECT_EQ(Var(1), 12);
  // It ended with two frames on the stack, so the event was not released.
  EXPECT_TRUE(E.Busy);
  EXPECT_EQ(E.FacingUpdates, 0);
}

TEST_F(ScripterCore, CallEventPushesACommonEventOrAMapFilePageWithItsEvent) {
  DbCommonEvents->GetById(2)->Commands.Assign(TScriptWriter()(cVariables, {0, 2, 0, 1, 0, 1}).End());
  TVekEventItem *File = Map->Events.GetOrCreate(6);
  File->Pages.GetOrCreate(2)->Commands.Assign(TScriptWriter()(cEraseEvent).End());
  TScriptedEvent &E = AddEvent(6, TScriptWriter().End());
  VekgSystem->SetVariable(7, 6);
  VekgSystem->SetVariable(8, 2);
  Run(TScriptWriter()(cCallEvent, {0, 2})(cCallCommon, {2})(cCallEvent, {5, 7, 8})(cVariables, {0, 3, 0, 0, 0, 1})
          .End());
  EXPECT_EQ(Var(2), 2);
  EXPECT_FALSE(E.Active);
  EXPECT_EQ(Var(3), 1);
  // A page that does not exist raises its table's error.
  try {
    Run(TScriptWriter()(cCallEvent, {1, 6, 9}).End());
    FAIL() << "no error";
  } catch (const Exception &Ex) {
    EXPECT_STREQ(Ex.what(), "Event script referenced an event page that does not exist.");
  }
}

TEST_F(ScripterCore, EndEventEndsOnlyTheRunningFrame) {
  DbCommonEvents->GetById(1)->Commands.Assign(
      TScriptWriter()(cEndEvent)(cVariables, {0, 1, 0, 0, 0, 99}).End());
  Run(TScriptWriter()(cCallCommon, {1})(cVariables, {0, 2, 0, 0, 0, 5}).End());
  EXPECT_EQ(Var(1), 0);
  EXPECT_EQ(Var(2), 5);
}

TEST_F(ScripterCore, AParallelScriptRestartsAndRunsOncePerFrame) {
  TVekgRegularScripter P;
  P.StartScript(0, TScriptWriter()(cVariables, {0, 1, 0, 1, 0, 1}).End());
  for (int32_t Frame = 1; Frame <= 3; ++Frame) {
    P.UpdateParallel();
    EXPECT_EQ(Var(1), Frame);
    EXPECT_TRUE(P.IsRunning());
  }
}

TEST_F(ScripterCore, MessageGuardsHoldTheirCommandsWhileTheBoxIsShown) {
  // 10120 (guard A) waits while the box is shown and not closing.
  Box.Visible = true;
  VekgScripter->StartScript(0, TScriptWriter()(10120, {1, 0, 0, 0}).End());
  EXPECT_FALSE(VekgScripter->ExecuteCommand());
  EXPECT_EQ(VekgSystem->MessageStyle, 0);
  Box.Visible = false;
  EXPECT_TRUE(VekgScripter->ExecuteCommand());
  EXPECT_EQ(VekgSystem->MessageStyle, 1);
  // Commands without a guard run while a message is shown.
  Box.Visible = true;
  VekgScripter->StartScript(0, TScriptWriter()(cVariables, {0, 1, 0, 0, 0, 3}).End());
  EXPECT_TRUE(VekgScripter->ExecuteCommand());
  EXPECT_EQ(Var(1), 3);
}

TEST_F(ScripterCore, NewBranchBytesReadAsNoCaseUntilWritten) {
  TVekgScriptData F(1);
  F.EnsureBranches(3);
  EXPECT_EQ(F.BranchCount, 3);
  for (int32_t I = 0; I < 3; ++I)
    EXPECT_EQ(F.Branches[I], 255);
  F.Branches[1] = 0;
  F.EnsureBranches(2);
  EXPECT_EQ(F.BranchCount, 3);
  EXPECT_EQ(F.Branches[1], 0);
  // A case line at an indent no opener has written skips its body.
  VekgScripter->StartScript(0, TScriptWriter()(20710, {}, 2)(cVariables, {0, 1, 0, 0, 0, 8}, 3)(cBranchEnd, {}, 2)
                                   .End());
  Step();
  EXPECT_EQ(Var(1), 0);
}

TEST_F(ScripterCore, BranchReferencesNeverWriteIntoAFrameOrInterpreterThatIsGone) {
  auto P = std::make_unique<TVekgRegularScripter>();
  P->StartScript(0, TScriptWriter()(cCallCommon, {1}).End());
  TVekgScriptData &Bottom = P->TopFrame();
  TVekgBranchTarget Target = P->BranchTarget(Bottom, 0);
  // The block grows afterwards; the reference still names the same byte.
  Bottom.EnsureBranches(40);
  EXPECT_TRUE(Target.Write(1));
  EXPECT_EQ(Bottom.Branches[0], 1);
  EXPECT_EQ(Target.Read(), 1);
  EXPECT_EQ(Target.Scripter(), P.get());
  // A frame pushed and popped again: its reference is dead, even when a new frame takes its depth.
  TVekgScriptData &Called = P->PushFrame(TScriptWriter().End(), 0);
  TVekgBranchTarget Inner = P->BranchTarget(Called, 2);
  P->EndFrame();
  P->PushFrame(TScriptWriter().End(), 0);
  EXPECT_FALSE(Inner.Write(0));
  EXPECT_EQ(Inner.Read(), -1);
  // The interpreter freed.
  P.reset();
  EXPECT_FALSE(Target.IsLive());
  EXPECT_FALSE(Target.Write(0));
  EXPECT_EQ(Target.Scripter(), nullptr);
  EXPECT_EQ(TVekgBranchTarget().Read(), -1);
}

TEST_F(ScripterCore, AnEscapeThatEndsTheFrameTakesTheFirstStepAfterTheBattle) {
  // Back on the map after a battle that ended in an escape: the frame ends.
  VekgScripter->StartScript(0, TScriptWriter()(cVariables, {0, 1, 0, 0, 0, 4}).End());
  TVekgScriptData &F = VekgScripter->TopFrame();
  F.Branch(0) = 1; // an escape result
  BattleLinks().BattleEntry().ResultTarget = VekgScripter->BranchTarget(F, 0);
  VekgScripter->EscapeEndsFrame = true;
  Step();
  EXPECT_EQ(Var(1), 0);
  EXPECT_FALSE(VekgScripter->IsRunning());
  EXPECT_FALSE(VekgScripter->EscapeEndsFrame);
  // Any other result goes on, and the flag is spent.
  VekgScripter->StartScript(0, TScriptWriter()(cVariables, {0, 1, 0, 0, 0, 4}).End());
  TVekgScriptData &G = VekgScripter->TopFrame();
  G.Branch(0) = 0; // a victory
  BattleLinks().BattleEntry().ResultTarget = VekgScripter->BranchTarget(G, 0);
  VekgScripter->EscapeEndsFrame = true;
  Step();
  EXPECT_EQ(Var(1), 4);
  EXPECT_FALSE(VekgScripter->EscapeEndsFrame);
  // In a battle the same escape ends the frame.
  TVekgBattleScripter &B = *VekgBattleScripter;
  B.StartScript(0, TScriptWriter()(cVariables, {0, 2, 0, 0, 0, 4}).End());
  TVekgScriptData &BF = B.TopFrame();
  BF.Branch(0) = 1;
  BattleLinks().BattleEntry().ResultTarget = B.BranchTarget(BF, 0);
  B.EscapeEndsFrame = true;
  VekgSystem->SceneNumber = 2;
  EXPECT_FALSE(B.ExecuteCommand());
  EXPECT_FALSE(B.IsRunning());
  EXPECT_EQ(Var(2), 0);
  BattleLinks().BattleEntry().ResultTarget = nullptr;
}

TEST_F(ScripterCore, AnEventGoneFromTheMapWhenItsScriptEndsIsPassedOver) {
  TScriptedEvent &E = AddEvent(2, TScriptWriter()(cVariables, {0, 1, 0, 0, 0, 3}).End());
  E.Started = true;
  E.Busy = true;
  Step();
  ASSERT_EQ(Var(1), 3);
  // Started again, then the map loses its events (a teleport) before the end.
  VekgScripter->StartScript(2, TScriptWriter()(cVariables, {0, 1, 0, 1, 0, 1}).End());
  VekgMap->EventList.clear();
  Step();
  EXPECT_EQ(Var(1), 4);
  EXPECT_FALSE(VekgScripter->IsRunning());
}

TEST_F(ScripterCore, IndentsOutsideTheBranchBlockAreHandledSafely) {
  // A negative indent uses the first byte.
  Run(TScriptWriter()(cBranch, {0, 9, 1}, -3)(cVariables, {0, 1, 0, 0, 0, 1}, -2)(cBranchEnd, {}, -3).End());
  EXPECT_EQ(Var(1), 1);
  // An indent no editor writes is a list error, not a block of gigabytes.
  try {
    Run(TScriptWriter()(cBranch, {0, 9, 1}, 2147483647).End());
    FAIL() << "no error";
  } catch (const EListError &) {
  }
}

TEST_F(ScripterCore, ASaveTakenMidScriptResumesExactlyWhereItStood) {
  TScriptWriter W;
  AutorunCommonEvent(1, AdditionLoop(W));
  Step();
  ASSERT_EQ(Var(1), 5000);
  VekgScripter->TopFrame().Branch(3) = 7;
  VekgScripter->KeyVariable = 300; // saved as its low 8 bits
  const std::vector<uint8_t> Saved = SaveBytes();
  // Another state in between, then the save loaded back.
  VekgSystem->SetVariable(1, 0);
  VekgScripter->Clear();
  LoadWithoutMapFile(Saved);
  VekgSystem->SceneNumber = 0;
  ASSERT_TRUE(VekgScripter->IsRunning());
  // Step 10000 was an addition (steps 2, 4, ... are): the loop end comes next.
  EXPECT_EQ(VekgScripter->TopFrame().LineIndex, 2);
  EXPECT_EQ(VekgScripter->TopFrame().Branch(3), 7);
  EXPECT_EQ(VekgScripter->KeyVariable, 300 & 0xFF);
  EXPECT_EQ(Var(1), 5000);
  Step();
  EXPECT_EQ(Var(1), 10000);
  EXPECT_EQ(VekgScripter->FrameCount(), 1);
}

TEST_F(ScripterCore, TheSavedStackIsDroppedWhenTheMapFileChanged) {
  TScriptWriter W;
  AutorunCommonEvent(1, AdditionLoop(W));
  Step();
  const std::vector<uint8_t> Saved = SaveBytes();
  LoadWithoutMapFile(Saved, 1); // the map was saved again in the editor
  EXPECT_FALSE(VekgScripter->IsRunning());
}

} // namespace
} // namespace fbw::test
