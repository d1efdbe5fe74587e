// Runtime map events: page selection by every condition, what a new page
// sets, starting by each trigger, the touches, movement of their own and its
// timing, the parallel page, the saved list and map reloads from inside an
// event's own update; and the common events at run time.
#include <gtest/gtest.h>

#include "battlers/VGD_Player.h"
#include "data/AssetLookup.h"
#include "data/DataBaseObj.h"
#include "data/VD_CmnEvent.h"
#include "data/VD_Event.h"
#include "data/VD_Item.h"
#include "data/VD_Player.h"
#include "media/Random.h"
#include "media/Streams.h"
#include "tests/world/MapFixture.h"
#include "world/VGD_CommonEvent.h"
#include "world/VGD_Event.h"
#include "world/VGD_PartyInfo.h"
#include "world/VGD_Scripter.h"

namespace fbw {
namespace {

using test::TTestCharacter;

// The list of a page: switch Id on (10210 single id, operation 0), then the end.
void SwitchOnList(TVekEventScriptList &L, int32_t Id) {
  // Clearing first lets FileEvent run again for an event that exists already: the page's old
  // commands go, and the list does not end up with two copies.
  L.Clear();
  L.Add(10210, 0, "", {0, Id, 0, 0});
  L.Add(0, 0, "", {});
}

// Tests work on two levels: FileEvent and PageOf edit the map-file record in Map->Events, and
// Spawn then builds the runtime event for that id from it. The runtime event picks its page while
// it is constructed, so a page has to be set up before Spawn, or RefreshPage has to be called
// after the edit.
class MapEvents : public test::MapWorldTest {
protected:
  void SetUp() override {
    MapWorldTest::SetUp();
    // Three of each, because the condition table below names items 2 and 3 and heroes 1 and 3.
    DbItems->SetCount(3);
    DbHeroes->SetCount(3);
    VekgPlayer->Reset();
    Map->Id = 1;
    VekgParty->SetPosition(0, 0, 0);
    // The map id is written straight into the field. SetPosition with a real map id goes together
    // with loading that map's file, and here map 1 exists in memory without a file.
    VekgParty->MapId = 1;
  }
  // A map-file event with Pages pages (each startable, trigger 0, layer 1).
  TVekEventItem &FileEvent(int32_t Id, int32_t X, int32_t Y, int32_t Pages = 1) {
    // Ids are expected in rising order from 1, so a count of at least Id means the event is there.
    // A second call for the same id then rewrites that record, which is how a test gives an event
    // more pages later on.
    if (Map->Events.Count() < Id)
      Map->Events.GetOrCreate(Id);
    TVekEventItem &E = *Map->Events.GetById(Id);
    E.X = X;
    E.Y = Y;
    E.Pages.SetCount(Pages);
    // Page ids start at 1. Page 2, for example, turns on switch 52, well away from the low switch
    // numbers that the tests use as conditions.
    for (int32_t P = 1; P <= Pages; ++P) {
      TVekEventPageItem &Page = *E.Pages.GetById(P);
      SwitchOnList(Page.Commands, 50 + P);
      Page.Layer = 1;
      Page.Trigger = 0;
    }
    return E;
  }
  // Both ids count from 1 and the results are dereferenced unchecked, so FileEvent must have made
  // the event and the page before.
  TVekEventPageItem &PageOf(int32_t Id, int32_t Page) { return *Map->Events.GetById(Id)->Pages.GetById(Page); }
  TVekgEventItem &Spawn(int32_t Id) {
    auto E = std::make_unique<TVekgEventItem>(Id);
    // The reference is taken before the pointer moves into the list. Moving a unique_ptr leaves
    // the object where it is, so the reference stays good until the event is removed from
    // EventList.
    TVekgEventItem &Ref = *E;
    VekgMap->EventList.push_back(std::move(E));
    return Ref;
  }
};

TEST_F(MapEvents, HighestPageWhoseConditionsHoldIsActive) {
  FileEvent(1, 3, 4, 3);
  PageOf(1, 2).Condition.Flags = TVekEventCondition::cfSwitchA;
  PageOf(1, 2).Condition.SwitchA = 7;
  TVekgEventItem &E = Spawn(1);
  EXPECT_EQ(E.X, 3);
  EXPECT_EQ(E.Y, 4);
  EXPECT_EQ(E.MapId, 1);
  // Pages 1 and 3 have no condition and both hold, while page 2 waits for switch 7. The higher
  // page number wins.
  EXPECT_EQ(E.CurrentPageId(), 3);
  PageOf(1, 3).Condition.Flags = TVekEventCondition::cfSwitchB;
  PageOf(1, 3).Condition.SwitchB = 8;
  // Page 3 now needs switch 8 and page 2 still needs switch 7. Both are off, so the selection
  // falls through to page 1.
  E.RefreshPage();
  EXPECT_EQ(E.CurrentPageId(), 1);
  VekgSystem->SetSwitch(7, 1);
  // With switch 7 on, page 2 holds and outranks page 1, while page 3 goes on waiting for switch 8.
  // This time the selection is asked for through the map and not on the event itself.
  VekgMap->RefreshPages();
  EXPECT_EQ(E.CurrentPageId(), 2);
}

TEST_F(MapEvents, EachConditionHoldsOrFails) {
  VekgPartyInfo->AddItem(2, 1);
  VekgPartyInfo->SetTimer(0, 10); // 600 frames: 10 seconds
  VekgPartyInfo->SetTimer(1, 11);
  // A row puts one condition on the event's single page, so HasPage answers for that condition
  // alone. The compare modes are 0 equal, 1 at least, 2 at most, 3 above, 4 below and 5 different.
  // Mode 9 is none of these and holds even with the variable at 9 against 10. A timer condition
  // holds once the seconds left are no more than the page's number.
  struct Case {
    const char *Name;
    uint8_t Flag;
    std::function<void(TVekEventCondition &)> Set;
    bool Holds;
  } Cases[] = {
      {"switch A off", TVekEventCondition::cfSwitchA, [](auto &C) { C.SwitchA = 3; }, false},
      {"switch A on", TVekEventCondition::cfSwitchA, [](auto &C) { C.SwitchA = 4; }, true},
      {"switch B on", TVekEventCondition::cfSwitchB, [](auto &C) { C.SwitchB = 4; }, true},
      {"variable >= 10 at 10", TVekEventCondition::cfVariable,
       [](auto &C) { C.VariableId = 1, C.VariableCompare = 1, C.VariableValue = 10; }, true},
      {"variable >= 10 at 11", TVekEventCondition::cfVariable,
       [](auto &C) { C.VariableId = 2, C.VariableCompare = 1, C.VariableValue = 10; }, true},
      {"variable >= 10 at 9", TVekEventCondition::cfVariable,
       [](auto &C) { C.VariableId = 3, C.VariableCompare = 1, C.VariableValue = 10; }, false},
      {"variable = 10 at 10", TVekEventCondition::cfVariable,
       [](auto &C) { C.VariableId = 1, C.VariableCompare = 0, C.VariableValue = 10; }, true},
      {"variable <= 10 at 11", TVekEventCondition::cfVariable,
       [](auto &C) { C.VariableId = 2, C.VariableCompare = 2, C.VariableValue = 10; }, false},
      {"variable > 10 at 10", TVekEventCondition::cfVariable,
       [](auto &C) { C.VariableId = 1, C.VariableCompare = 3, C.VariableValue = 10; }, false},
      {"variable < 10 at 9", TVekEventCondition::cfVariable,
       [](auto &C) { C.VariableId = 3, C.VariableCompare = 4, C.VariableValue = 10; }, true},
      {"variable <> 10 at 10", TVekEventCondition::cfVariable,
       [](auto &C) { C.VariableId = 1, C.VariableCompare = 5, C.VariableValue = 10; }, false},
      {"variable, mode 9 always", TVekEventCondition::cfVariable,
       [](auto &C) { C.VariableId = 3, C.VariableCompare = 9, C.VariableValue = 10; }, true},
      {"item held", TVekEventCondition::cfItem, [](auto &C) { C.ItemId = 2; }, true},
      {"item not held", TVekEventCondition::cfItem, [](auto &C) { C.ItemId = 3; }, false},
      {"hero in the party", TVekEventCondition::cfHero, [](auto &C) { C.HeroId = 1; }, true},
      {"hero not in the party", TVekEventCondition::cfHero, [](auto &C) { C.HeroId = 3; }, false},
      {"timer 1 at 10 s, at most 10", TVekEventCondition::cfTimer1, [](auto &C) { C.Timer1Seconds = 10; }, true},
      {"timer 1 at 10 s, at most 9", TVekEventCondition::cfTimer1, [](auto &C) { C.Timer1Seconds = 9; }, false},
      {"timer 2 at 11 s, at most 10", TVekEventCondition::cfTimer2, [](auto &C) { C.Timer2Seconds = 10; }, false},
      {"timer 2 at 11 s, at most 11", TVekEventCondition::cfTimer2, [](auto &C) { C.Timer2Seconds = 11; }, true},
  };
  // The rows depend on this state: switch 4 is on while 3 stays off, and variables 1, 2 and 3 sit
  // at, just above and just below the limit of 10.
  VekgSystem->SetSwitch(4, 1);
  VekgSystem->SetVariable(1, 10);
  VekgSystem->SetVariable(2, 11);
  VekgSystem->SetVariable(3, 9);
  FileEvent(1, 0, 0, 1);
  TVekgEventItem &E = Spawn(1);
  for (Case &C : Cases) {
    TVekEventCondition &Cond = PageOf(1, 1).Condition;
    Cond.Clear();
    Cond.Flags = C.Flag;
    C.Set(Cond);
    // Dropping the current page keeps a row from inheriting the page that the row before it
    // selected.
    E.CurrentPage = nullptr;
    E.RefreshPage();
    EXPECT_EQ(E.HasPage(), C.Holds) << C.Name;
  }
}

// Switch 2 stays off, so the event is in the list without a page. It then reports trigger 5, which
// no start answers to, and it counts as through, so the party at (0, 0) may step onto its cell (1,
// 0). Even a direct Start leaves it unstarted.
TEST_F(MapEvents, NoPageMeansNotDrawnNotStartedAndWalkedThrough) {
  FileEvent(1, 1, 0);
  PageOf(1, 1).Condition.Flags = TVekEventCondition::cfSwitchA;
  PageOf(1, 1).Condition.SwitchA = 2;
  TVekgEventItem &E = Spawn(1);
  EXPECT_FALSE(E.HasPage());
  EXPECT_EQ(E.CurrentTrigger(), 5);
  EXPECT_TRUE(E.EffectiveThrough);
  EXPECT_TRUE(VekgParty->CanMove(0, 0, 1, 0));
  E.Start();
  EXPECT_FALSE(E.Started);
}

TEST_F(MapEvents, NewPageTakesItsAppearanceAndMovement) {
  FileEvent(1, 5, 5);
  TVekEventPageItem &P = PageOf(1, 1);
  P.SheetName = "Hero";
  P.SheetIndex = 3;
  P.Direction = 1;
  P.Transparent = 1;
  P.MoveFrequency = 3;
  P.Layer = 2;
  P.ForbidOverlap = 1;
  P.AnimationType = 4;
  P.Pattern = 2;
  P.Speed = 5;
  P.MoveType = 6;
  TVekgEventItem &E = Spawn(1);
  EXPECT_EQ(E.SpriteName, "Hero");
  EXPECT_EQ(E.SpriteIndex, 3);
  EXPECT_EQ(E.Direction, 1);
  EXPECT_EQ(E.Facing, 1);
  EXPECT_EQ(E.AnimFrame, 2);
  // The page holds a plain flag, and the event turns it into transparency level 3.
  EXPECT_EQ(E.Transparency, 3);
  EXPECT_EQ(E.MoveFrequency, 3);
  EXPECT_EQ(E.Layer, 2);
  EXPECT_TRUE(E.OverlapForbidden);
  // Animation type 4 brings the lock. A page with the default type lets the event turn, as the
  // decision key test shows.
  EXPECT_TRUE(E.FacingLocked);
  EXPECT_EQ(E.MoveSpeed, 5);
  EXPECT_EQ(E.StopWait, 32); // route pages wait half of 64
  EXPECT_FALSE(E.EffectiveThrough);
}

TEST_F(MapEvents, RandomMoverAtFrequencyThreeWaitsOneOfFourTimes) {
  FileEvent(1, 5, 5);
  PageOf(1, 1).MoveType = 1;
  PageOf(1, 1).MoveFrequency = 3;
  std::set<int32_t> Seen;
  // The wait is drawn while the event is constructed, so a fresh local event per seed is enough
  // and the map's list is not needed. Comparing whole sets also catches a wait outside the four.
  for (uint32_t Seed = 1; Seed < 60; ++Seed) {
    Randomize(Seed);
    TVekgEventItem E(1);
    Seen.insert(E.StopWait);
  }
  // The base wait at frequency 3 is 64. Taking 60, 80, 100 and 120 percent of it gives 38.4, 51.2,
  // 64 and 76.8, which cut down to these four values.
  EXPECT_EQ(Seen, (std::set<int32_t>{38, 51, 64, 76}));
}

TEST_F(MapEvents, EmptyPageNeverStartsWhateverItsTrigger) {
  FileEvent(1, 1, 0);
  for (uint8_t Trigger : {0, 1, 2, 3}) {
    PageOf(1, 1).Commands.Clear();
    // A list with just the end command counts as empty.
    PageOf(1, 1).Commands.Add(0, 0, "", {});
    PageOf(1, 1).Trigger = Trigger;
    VekgMap->EventList.clear();
    TVekgEventItem &E = Spawn(1);
    E.Start();
    // The frame matters for trigger 3, whose start comes from the event's own update and not from
    // a caller.
    Frame();
    EXPECT_FALSE(E.Started) << int(Trigger);
  }
}

// The party at (0, 0) looks right at the event on (1, 0). TouchFront takes the trigger to look for
// and whether the key caused it, and the event keeps the latter in StartedByKey. The turn changes
// Facing alone, which is why both directions are set to down first.
TEST_F(MapEvents, DecisionKeyStartTurnsTheEventTowardTheParty) {
  FileEvent(1, 1, 0);
  TVekgEventItem &E = Spawn(1);
  E.Direction = E.Facing = drDown;
  VekgParty->Direction = drRight;
  EXPECT_TRUE(VekgParty->TouchFront(0, true));
  EXPECT_TRUE(E.Started);
  EXPECT_TRUE(E.Busy);
  EXPECT_TRUE(E.StartedByKey);
  EXPECT_EQ(E.Facing, drLeft);
  EXPECT_EQ(E.Direction, drDown) << "the move direction keeps its value";
  // A started event does not start again, and a locked facing does not turn.
  E.Started = false;
  E.FacingLocked = true;
  E.Facing = drUp;
  E.Start();
  EXPECT_EQ(E.Facing, drUp);
}

TEST_F(MapEvents, HeroTouchStartsAnEventInFront) {
  FileEvent(1, 1, 0);
  PageOf(1, 1).Trigger = 1;
  TVekgEventItem &E = Spawn(1);
  VekgParty->Direction = drRight;
  // Trigger 0 does not match this event's trigger 1, so the key finds nothing to start and the
  // next call still meets an unstarted event.
  EXPECT_FALSE(VekgParty->TouchFront(0, true));
  EXPECT_TRUE(VekgParty->TouchFront(1, false));
  EXPECT_TRUE(E.Started);
  EXPECT_FALSE(E.StartedByKey);
}

TEST_F(MapEvents, EventTouchHereOnItsCellBelowTheHero) {
  FileEvent(1, 0, 0);
  PageOf(1, 1).Trigger = 2;
  PageOf(1, 1).Layer = 0;
  TVekgEventItem &E = Spawn(1);
  EXPECT_TRUE(E.EventTouchHere());
  EXPECT_TRUE(E.Started);
  // Not while the party runs a forced route, nor on the hero's layer.
  E.Started = false;
  // The route repeats, so it is still in force when the touch is tried.
  test::Force(*VekgParty, {12}, 8, true, false);
  EXPECT_FALSE(E.EventTouchHere());
  // The forced route has to end before the layer check, or it would go on refusing the touch and
  // hide the effect of the layer.
  VekgParty->CancelForcedRoute();
  E.Layer = 1;
  EXPECT_FALSE(E.EventTouchHere());
}

// With the party on (1, 0), the event's step left from (2, 0) is refused and turns into a touch:
// the event stays at x 2 and is started by its own Move.
TEST_F(MapEvents, EventTouchFrontAfterARefusedStep) {
  FileEvent(1, 2, 0);
  PageOf(1, 1).Trigger = 2;
  TVekgEventItem &E = Spawn(1);
  VekgParty->X = 1;
  E.Move(drLeft); // the party blocks the step
  EXPECT_EQ(E.X, 2);
  EXPECT_TRUE(E.Started);
  EXPECT_EQ(E.StopCounter, 0);
}

TEST_F(MapEvents, AutorunStartsInItsOwnMovement) {
  FileEvent(1, 4, 4);
  PageOf(1, 1).Trigger = 3;
  TVekgEventItem &E = Spawn(1);
  EXPECT_FALSE(E.Started);
  Frame();
  EXPECT_TRUE(E.Started);
  // The same start is read through the map's list, whose entries are known as plain
  // TVekgCharacter, so ScriptStarted has to reflect the event's own state.
  EXPECT_TRUE(VekgMap->EventAt(0)->ScriptStarted());
}

TEST_F(MapEvents, ParallelPageRunsItsOwnInterpreterOnceAFrame) {
  FileEvent(1, 4, 4);
  TVekEventPageItem &P = PageOf(1, 1);
  P.Trigger = 4;
  P.Commands.Clear();
  P.Commands.Add(10220, 0, "", {0, 9, 0, 1, 0, 1}); // variable 9 += 1
  P.Commands.Add(0, 0, "", {});
  TVekgEventItem &E = Spawn(1);
  // A mover next to it updates it first through its move test.
  TTestCharacter &Mover = AddEvent(2, 3, 4);
  test::Force(Mover, {1}, 8, false, false);
  // The mover was added second, and the swap makes it update first. Its step from (3, 4) toward
  // (4, 4) then reaches event 1 before that event's own turn, and the variable must still read 1
  // after the frame, not 2. Swapping the pointers leaves E and Mover valid.
  std::swap(VekgMap->EventList[0], VekgMap->EventList[1]);
  Frame();
  EXPECT_EQ(VekgSystem->GetVariable(9), 1);
  Frame();
  Frame();
  EXPECT_EQ(VekgSystem->GetVariable(9), 3);
  // Reaching the end of the list does not stop a parallel page: the interpreter stays running and
  // begins the list again, which gives 3 after three frames.
  EXPECT_TRUE(E.Interpreter->IsRunning());
  EXPECT_EQ(E.Interpreter->TopFrame().EventId, 1);
}

TEST_F(MapEvents, UpAndDownMoverTurnsAboutAfterStandingTPlusTwenty) {
  // Frequency 8: T = 0. Its own movement runs before the frame's count, so
  // it sees the stop counter at F - 1 in frame F. Blocked below, it turns
  // and walks up once the counter reaches T + 20; blocked both ways, each
  // refused turn goes back to the kept direction until the counter reaches
  // T + 60, when the turn stays and the counter starts again.
  struct Case {
    bool BlockAbove;
    int32_t Frame;
    bool Steps;
  } Cases[] = {{false, 21, true}, {true, 61, false}};
  for (const Case &C : Cases) {
    VekgMap->EventList.clear();
    // Resize also repaints the lower layer with the open tile, so cells blocked by the case before
    // are open again.
    Resize(20, 15, 0);
    FileEvent(1, 5, 5);
    PageOf(1, 1).MoveType = 2;
    PageOf(1, 1).MoveFrequency = 8;
    Block(5, 6);
    if (C.BlockAbove)
      Block(5, 4);
    TVekgEventItem &E = Spawn(1);
    E.Direction = drDown;
    int32_t Turned = -1;
    for (int32_t F = 1; F <= 80 && Turned < 0; ++F) {
      Frame();
      // The direction is read after the whole frame, so a refused turn that goes back within its
      // frame is not counted. Turned stays -1 if no turn lasts within 80 frames, well past the
      // latest one expected, at 61.
      if (E.Direction == drUp)
        Turned = F;
    }
    EXPECT_EQ(Turned, C.Frame) << C.BlockAbove;
    // Steps left over tell a turn that walks off upward from a turn made on the spot.
    EXPECT_EQ(E.StepRemaining > 0, C.Steps) << C.BlockAbove;
  }
}

TEST_F(MapEvents, RouteMoverKeepsItsPlaceWhenTheSamePageIsSelectedAgain) {
  FileEvent(1, 5, 5);
  TVekEventPageItem &P = PageOf(1, 1);
  P.MoveType = 6;
  P.MoveFrequency = 8;
  for (int32_t Code : {1, 1, 3, 3}) {
    auto Item = std::make_unique<TVekMoveRouteItem>();
    Item->Code = Code;
    P.MoveRoute.Add(std::move(Item));
  }
  TVekgEventItem &E = Spawn(1);
  Frame();
  EXPECT_EQ(E.PageRouteIndex, 1);
  VekgSystem->SetSwitch(30, 1);
  // Switch 30 is no condition of this page, so the refresh selects page 1 again and the route must
  // go on from index 1.
  VekgMap->RefreshPages();
  EXPECT_EQ(E.PageRouteIndex, 1);
  // A page with other route commands starts its route over.
  FileEvent(1, 5, 5, 2);
  // FileEvent has just changed the page list, so the event's pointer to its old page is dropped
  // before choosing again. Page 2 has no condition and wins, and its route is empty where page 1
  // had four commands.
  E.CurrentPage = nullptr;
  E.RefreshPage();
  EXPECT_EQ(E.PageRouteIndex, 0);
}

TEST_F(MapEvents, PageChangeDuringAStepKeepsTheStepsDirection) {
  FileEvent(1, 5, 5, 2);
  PageOf(1, 2).Condition.Flags = TVekEventCondition::cfSwitchA;
  PageOf(1, 2).Condition.SwitchA = 5;
  PageOf(1, 2).Direction = drUp;
  TVekgEventItem &E = Spawn(1);
  E.Move(drRight);
  // The case needs a step under way: page 2 asks for up, and it is the unfinished step that keeps
  // the direction right.
  ASSERT_GT(E.StepRemaining, 0);
  VekgSystem->SetSwitch(5, 1);
  E.RefreshPage();
  EXPECT_EQ(E.CurrentPageId(), 2);
  EXPECT_EQ(E.Direction, drRight);
}

TEST_F(MapEvents, SavedListRestoresEachEventByItsId) {
  FileEvent(1, 2, 2);
  FileEvent(2, 6, 6);
  TVekgEventItem &A = Spawn(1);
  TVekgEventItem &B = Spawn(2);
  A.X = 9;
  B.Started = true;
  B.PageRouteIndex = 4;
  TMemoryStream Saved;
  VekgMap->Events->SaveToStream(Saved);
  A.X = 2;
  B.Started = false;
  B.PageRouteIndex = 0;
  // Saving leaves the stream at its end, so it has to be rewound before the load can read the
  // records.
  Saved.SetPosition(0);
  VekgMap->Events->LoadFromStream(Saved);
  EXPECT_EQ(A.X, 9);
  EXPECT_TRUE(B.Started);
  EXPECT_EQ(B.PageRouteIndex, 4);
  EXPECT_EQ(B.CurrentPageId(), 1);
  // Loading fills the events already in the list and does not replace them, so A and B are still
  // valid references here.
  EXPECT_EQ(VekgMap->Events->GetById(2), &B);
  EXPECT_THROW(VekgMap->Events->GetById(3), Exception);
  // Ids count from 1 and indexes from 0, so with two events id 3 and index 2 are each the first
  // value out of range, and both raise.
  EXPECT_THROW(VekgMap->Events->GetByIndex(2), Exception);
}

TEST_F(MapEvents, MapReloadDuringAnEventUpdateRetiresTheOldEventsUntilTheFrameEnds) {
  FileEvent(1, 2, 2);
  // LoadCurrentMap reads a file, so the map in memory is written out first.
  Map->SaveToFile(GameFolder + MapFileName(1));
  VekgParty->MapId = 1;
  VekgMap->LoadCurrentMap(true);
  ASSERT_EQ(VekgMap->EventCount(), 1);
  TVekgCharacter *Old = VekgMap->EventAt(0);
  ++VekgMap->EventUpdateDepth; // as inside an event's own update
  VekgMap->LoadCurrentMap(true);
  EXPECT_TRUE(VekgMap->IsRetired(Old));
  EXPECT_EQ(Old->Id, 1) << "still alive";
  EXPECT_NE(VekgMap->EventAt(0), Old);
  // While the update depth is above zero this call frees nothing, because the code of an old event
  // may still be running further up the call stack.
  VekgMap->FreeRetiredEvents();
  EXPECT_TRUE(VekgMap->IsRetired(Old));
  --VekgMap->EventUpdateDepth;
  // With the depth back at zero, the end of the frame empties the retired list. Old must not be
  // used from here on.
  EventLinks().FrameEnded();
  EXPECT_TRUE(VekgMap->RetiredEvents.empty());
}

// ---- common events ----

class CommonEvents : public test::MapWorldTest {
protected:
  void SetUp() override {
    MapWorldTest::SetUp();
    // The count comes before Reset, because Reset builds its runtime entries from the number of
    // database records.
    DbCommonEvents->SetCount(2);
    VekgCommonEvent->Reset();
  }
};

// The runtime entry reads the database record at the moment it is asked, so the edits below count
// without another Reset. Common event 2 keeps its defaults, so the answer for the whole set
// depends on event 1.
TEST_F(CommonEvents, AutorunWantsToStartOnlyWithCommandsAndItsSwitch) {
  TVekCommonEventItem &E = *DbCommonEvents->GetById(1);
  E.Trigger = 3;
  EXPECT_FALSE(VekgCommonEvent->GetById(1)->WantsAutoStart()) << "an empty list";
  EXPECT_FALSE(EventLinks().CommonEventWantsAutoStart());
  SwitchOnList(E.Commands, 1);
  EXPECT_TRUE(VekgCommonEvent->GetById(1)->WantsAutoStart());
  E.SwitchFlag = true;
  E.SwitchId = 6;
  EXPECT_FALSE(EventLinks().CommonEventWantsAutoStart());
  VekgSystem->SetSwitch(6, 1);
  EXPECT_TRUE(EventLinks().CommonEventWantsAutoStart());
  // The commands and the switch would still allow a start, so it is trigger 4 alone that turns the
  // answer to no.
  E.Trigger = 4;
  EXPECT_FALSE(EventLinks().CommonEventWantsAutoStart());
}

TEST_F(CommonEvents, ParallelEventStopsWithItsSwitchAndResumesWhereItStood) {
  TVekCommonEventItem &E = *DbCommonEvents->GetById(2);
  E.Trigger = 4;
  E.SwitchFlag = true;
  E.SwitchId = 3;
  E.Commands.Clear();
  E.Commands.Add(10220, 0, "", {0, 1, 0, 1, 0, 1});  // variable 1 += 1
  E.Commands.Add(10210, 0, "", {0, 3, 0, 1});        // its own switch off
  E.Commands.Add(10220, 0, "", {0, 2, 0, 1, 0, 1});  // variable 2 += 1
  E.Commands.Add(0, 0, "", {});
  EventLinks().UpdateCommonEvents();
  EXPECT_EQ(VekgSystem->GetVariable(1), 0) << "its switch is off";
  VekgSystem->SetSwitch(3, 1);
  // The second command turns off the event's own switch, yet variable 2 still rises: the switch
  // decides whether an update runs, not whether a running list goes on.
  EventLinks().UpdateCommonEvents();
  // The whole list runs in one frame and starts again at its first line.
  EXPECT_EQ(VekgSystem->GetVariable(1), 1);
  EXPECT_EQ(VekgSystem->GetVariable(2), 1);
  EventLinks().UpdateCommonEvents();
  EventLinks().UpdateCommonEvents();
  EXPECT_EQ(VekgSystem->GetVariable(1), 1) << "the switch went off";
  // Stopped between its commands, it goes on from the same command.
  VekgCommonEvent->GetById(2)->Interpreter->TopFrame().LineIndex = 2;
  VekgSystem->SetSwitch(3, 1);
  EventLinks().UpdateCommonEvents();
  EXPECT_EQ(VekgSystem->GetVariable(2), 2);
  EXPECT_EQ(VekgSystem->GetVariable(1), 1);
}

TEST_F(CommonEvents, ResetMakesOneIdleEntryPerDatabaseEvent) {
  DbCommonEvents->SetCount(4);
  VekgCommonEvent->Reset();
  ASSERT_EQ(VekgCommonEvent->Count(), 4);
  for (int32_t I = 0; I < 4; ++I) {
    EXPECT_EQ(VekgCommonEvent->Items(I)->Id, I + 1);
    EXPECT_TRUE(VekgCommonEvent->Items(I)->IsIdle());
  }
  EXPECT_THROW(VekgCommonEvent->GetByIndex(4), Exception);
}

} // namespace
} // namespace fbw

namespace fbw {
namespace {

// The per-cell index answers as the plain scan of the event list that
// defines the lookups: the last event in list order on the cell.
class EventIndex : public MapEvents {};

// For each frame and cell, the test works out the answers by walking EventList and compares them
// with the indexed lookups. The fixed seed makes the events wander the same way on each run.
TEST_F(EventIndex, LookupsAgreeWithAScanOfTheListWhileEventsWander) {
  Resize(12, 10, 0);
  Randomize(7);
  for (int32_t Id = 1; Id <= 40; ++Id) {
    // The forty events start on different cells, since two ids share a cell only when they differ
    // by a multiple of 60. Id 13, for example, starts on (1, 1). Shared cells come up later,
    // through movement.
    FileEvent(Id, Id % 12, (Id * 7) % 10);
    TVekEventPageItem &P = PageOf(Id, 1);
    P.MoveType = 1;
    P.MoveFrequency = 8;
    // Ids divisible by 3 go on layer 0, and with no sheet name they act as tile events, so
    // TileEventAt has something to find.
    P.Layer = static_cast<uint8_t>(Id % 3 == 0 ? 0 : 1);
    P.Trigger = 5; // never starts
  }
  for (int32_t Id = 1; Id <= 40; ++Id)
    Spawn(Id);
  VekgMap->RebuildEventIndex();
  for (int32_t F = 0; F < 120; ++F) {
    Frame();
    if (F == 60) // a position written without a step: seen after the frame's refiling
      VekgMap->EventAt(3)->X = 11, VekgMap->EventAt(3)->Y = 9;
    // Lookups are compared after this call because it files the events again. The position written
    // above, for the event at index 3 with id 4, did not pass through a step.
    EventLinks().FrameEnded();
    for (int32_t Y = 0; Y < 10; ++Y)
      for (int32_t X = 0; X < 12; ++X) {
        // Zero is the answer for a cell with no event or no tile event. The loop overwrites both
        // values as it goes, so the last match in list order remains.
        int32_t Id = 0, Tile = 0;
        std::vector<TVekgCharacter *> Scan;
        for (const auto &E : VekgMap->EventList)
          if (E->X == X && E->Y == Y) {
            Id = E->Id;
            Scan.push_back(E.get());
            if (!E->EffectiveThrough && E->Layer == 0 && E->SpriteName.empty())
              Tile = E->SpriteIndex + 10000;
          }
        // The party comes after the events on its cell, in the order CharactersAt has to return,
        // and the loop below compares position by position.
        if (VekgParty->X == X && VekgParty->Y == Y)
          Scan.push_back(VekgParty);
        ASSERT_EQ(VekgMap->EventIdAt(X, Y), Id) << F << " " << X << "," << Y;
        ASSERT_EQ(VekgMap->TileEventAt(X, Y, 0), Tile) << F << " " << X << "," << Y;
        TVekgMap::TCharactersAt Found;
        VekgMap->CharactersAt(X, Y, Found);
        ASSERT_EQ(Found.Count, static_cast<int32_t>(Scan.size())) << F << " " << X << "," << Y;
        for (int32_t I = 0; I < Found.Count; ++I)
          ASSERT_EQ(Found.At(I), Scan[static_cast<size_t>(I)]);
      }
  }
  // Outside the map nothing stands, and a list changed behind the index's back is filed anew.
  EXPECT_EQ(VekgMap->EventIdAt(-1, 0), 0);
  // The swap changes the order but not the number of events, so a stale index could not be told by
  // its size. The lookup must still return the last event in the new order on that cell.
  std::swap(VekgMap->EventList[0], VekgMap->EventList[1]);
  const TVekgCharacter &Second = *VekgMap->EventList[1];
  int32_t Last = 0;
  for (const auto &E : VekgMap->EventList)
    if (E->X == Second.X && E->Y == Second.Y)
      Last = E->Id;
  EXPECT_EQ(VekgMap->EventIdAt(Second.X, Second.Y), Last);
}

} // namespace
} // namespace fbw
