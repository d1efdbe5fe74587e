// The battle windows: their geometry in the three battle layouts with
// normal and small rows, the rows of the status window, picking a hero by
// its full gauge, the command window's items and colours, the command
// input's choices, the enemy list, the skill list reopening on the last
// skill, and the line window.
#include <gtest/gtest.h>

#include "media/Exceptions.h"
#include "tests/scenes/BattleWindowsFixture.h"
#include "world/VGD_PartyInfo.h"

namespace fbw::test {
namespace {

// The four numbers are compared as one value, so a failed check reports a whole rectangle instead
// of a single side.
struct TBox {
  int32_t X, Y, W, H;
  bool operator==(const TBox &O) const = default;
};
// GoogleTest finds this operator through the type's own namespace and prints a mismatch as, say,
// (104, 160, 216, 80) instead of raw bytes.
std::ostream &operator<<(std::ostream &S, const TBox &B) {
  return S << "(" << B.X << ", " << B.Y << ", " << B.W << ", " << B.H << ")";
}
// Takes the window by its base type, so the windows and the condition strip share it. The box is a
// copy and does not follow later changes of the window.
TBox BoxOf(const TVekWindow &W) { return {W.X, W.Y, W.Width, W.Height}; }

// The lower windows end at y 240 in both row sizes: 160 + 80 for normal rows, 172 + 68 for small
// ones. In layouts 1 and 2 the enemy window keeps one box for both row sizes, with its top at 256,
// below a screen 240 high.
TEST_F(BattleWindowsTest, WindowsTakeTheGeometryOfTheirLayout) {
  struct {
    int32_t Layout;
    bool Small;
    TBox Status, Command, Preview, Enemy;
  } Cases[] = {
      {0, false, {104, 160, 216, 80}, {28, 160, 76, 80}, {16, 160, 76, 80}, {0, 160, 104, 80}},
      {0, true, {104, 172, 216, 68}, {28, 172, 76, 68}, {16, 172, 76, 68}, {0, 172, 104, 68}},
      {1, false, {76, 160, 244, 80}, {244, 160, 76, 80}, {244, 160, 76, 80}, {0, 256, 32, 80}},
      {1, true, {76, 172, 244, 68}, {244, 172, 76, 68}, {244, 172, 76, 68}, {0, 256, 32, 80}},
      {2, false, {76, 160, 244, 80}, {0, 80, 76, 80}, {0, 80, 76, 80}, {0, 256, 32, 80}},
      {2, true, {76, 172, 244, 68}, {0, 92, 76, 68}, {0, 92, 76, 68}, {0, 256, 32, 80}},
  };
  for (const auto &C : Cases) {
    SCOPED_TRACE(testing::Message() << "layout " << C.Layout << (C.Small ? " small" : " normal"));
    // The layout has to be set before Setup, because Setup is what turns it into a position, a
    // text top and a line height.
    SetLayout(C.Layout, C.Small);
    Scene->StatusWindow->Setup();
    EXPECT_EQ(BoxOf(*Scene->StatusWindow), C.Status);
    EXPECT_EQ(Scene->StatusWindow->TextTop, C.Small ? 2 : 8);
    EXPECT_EQ(Scene->StatusWindow->TextLineHeight, C.Small ? 15 : 16);
    EXPECT_EQ(Scene->StatusWindow->ItemCount, 2);
    EXPECT_EQ(Scene->StatusWindow->VisibleRows, 2);
    EXPECT_TRUE(Scene->StatusWindow->IsReady()); // not animated
    Scene->AllyTargetWindow->Setup();
    EXPECT_EQ(BoxOf(*Scene->AllyTargetWindow), C.Status);
    // From the second case on, the window still carries the preview of the case before, so it is
    // hidden before the commands are opened anew.
    Scene->CommandWindow->Hide();
    OpenCommandsOf(0);
    EXPECT_EQ(BoxOf(*Scene->CommandWindow), C.Command);
    // The preview follows the status cursor: row 1 is the second member, whose hero id is 2. Rows
    // and party indices count from 0, hero ids here from 1.
    Scene->StatusWindow->SetIndex(1);
    Scene->PreviewCommands();
    EXPECT_EQ(BoxOf(*Scene->CommandWindow), C.Preview);
    EXPECT_EQ(Scene->CommandWindow->HeroId, 2);
    Scene->EnemyTargetWindow->Setup();
    EXPECT_EQ(BoxOf(*Scene->EnemyTargetWindow), C.Enemy);
    Scene->EnemyTargetWindow->DrawConditionStrip();
    EXPECT_EQ(BoxOf(Scene->EnemyTargetWindow->ConditionStrip), (TBox{0, 0, 320, 32}));
    Scene->MessageLineWindow->Setup();
    EXPECT_EQ(BoxOf(*Scene->MessageLineWindow), (TBox{0, 0, 320, 32}));
  }
}

// Each expected call is x, y, text and colour, and the whole sequence is compared, so the drawing
// order counts too. Rows start at 8 and lie 16 apart when normal (8, 24, 40), and start at 2 and
// lie 15 apart when small (2, 17, 32). Layout 0 draws neither the labels, nor the maximum, nor SP.
TEST_F(BattleWindowsTest, StatusRowsShowNameConditionHpAndSpByLayout) {
  VekgPartyInfo->AddMember(3);
  // Alda whole; Bren poisoned, HP 10 of 60 and SP 1 of 5 (a quarter or less); Cato at 0 HP.
  Member(1).AddCondition(cPoison);
  // A quarter of 60 is 15 and a quarter of 5 is 1.25, so 10 and 1 both fall under the limit and
  // are expected in colour 4.
  Member(1).Hp = 10, Member(1).Sp = 1;
  // HP is written directly and no condition is added, which is why this row still reads Normal
  // while its 0 is expected in colour 5.
  Member(2).Hp = 0;
  struct {
    int32_t Layout;
    bool Small;
    std::vector<TTextCall> Want;
  } Cases[] = {
      {1, false, {{8, 8, "Alda", 0},      {84, 8, "Normal", 0}, {140, 8, "HP", 1},   {206, 8, "SP", 1},
                  {152, 8, "  60", 0},    {176, 8, "/  60", 0}, {218, 8, "  5", 0},  {8, 24, "Bren", 0},
                  {84, 24, "Poison", 7},  {140, 24, "HP", 1},   {206, 24, "SP", 1},  {152, 24, "  10", 4},
                  {176, 24, "/  60", 0},  {218, 24, "  1", 4},  {8, 40, "Cato", 0},  {84, 40, "Normal", 0},
                  {140, 40, "HP", 1},     {206, 40, "SP", 1},   {152, 40, "   0", 5}, {176, 40, "/  60", 0},
                  {218, 40, "  5", 0}}},
      {0, true, {{8, 2, "Alda", 0}, {84, 2, "Normal", 0}, {140, 2, "  60", 0},
                 {8, 17, "Bren", 0}, {84, 17, "Poison", 7}, {140, 17, "  10", 4},
                 {8, 32, "Cato", 0}, {84, 32, "Normal", 0}, {140, 32, "   0", 5}}},
  };
  for (const auto &C : Cases) {
    SCOPED_TRACE(testing::Message() << "layout " << C.Layout);
    SetLayout(C.Layout, C.Small);
    // Setup draws the rows itself, so the calls recorded earlier must go first or they would stand
    // before the expected ones.
    Status->Calls.clear();
    Status->Setup();
    EXPECT_EQ(Status->Calls, C.Want);
  }
}

// A gauge counts as full at 300000; 299999 is still filling. The search goes round the party in
// the direction of the key and has to end where it began when nobody else qualifies, even if the
// starting hero is not full either.
TEST_F(BattleWindowsTest, CursorMovesOnlyBetweenHeroesWithAFullGauge) {
  VekgPartyInfo->AddMember(3);
  SetLayout(1, false);
  struct {
    std::array<int32_t, 3> Gauges;
    int32_t From;
    // Key mask: 1 is down, 8 is up.
    uint32_t Keys;
    int32_t To;
  } Cases[] = {
      {{300000, 100, 300000}, 0, 1, 2}, // down skips the hero still filling
      {{300000, 100, 300000}, 2, 1, 0}, // and wraps
      {{300000, 100, 300000}, 0, 8, 2}, // up wraps backwards
      {{300000, 299999, 0}, 0, 1, 0},   // no other hero is full: the cursor stays
      {{0, 0, 0}, 1, 8, 1},
      {{0, 300000, 300000}, 2, 8, 1},
  };
  for (const auto &C : Cases) {
    Status->Setup();
    for (int32_t I = 0; I < 3; ++I)
      Member(I).Gauge = C.Gauges[size_t(I)];
    Status->Index = C.From;
    Display.Keys = C.Keys;
    // Called directly, so just the cursor step runs, without the rest of the window's update.
    Status->UpdateCustomInput();
    EXPECT_EQ(Status->Index, C.To) << "from " << C.From << " keys " << C.Keys;
  }
}

// The item count covers the whole list, while the recorded calls cover the rows that fit. Hero 1
// has 7 items but 4 drawn rows, as a window 80 high holds (80 - 16) / 16 = 4 lines. The row
// command comes last in each list and is included in the count.
TEST_F(BattleWindowsTest, CommandWindowListsTheLeadingCommandsAndTheRow) {
  VekgPartyInfo->AddMember(3);
  struct {
    int32_t HeroId;
    int32_t Items;
    std::vector<TTextCall> Shown;
  } Cases[] = {
      {1, 7, {{8, 8, "Attack", 0}, {8, 24, "Skill", 0}, {8, 40, "Defend", 0}, {8, 56, "Item", 0}}},
      {2, 3, {{8, 8, "Attack", 0}, {8, 24, "Sorcery", 0}, {8, 40, "Row", 0}}},
      {3, 2, {{8, 8, "Attack", 0}, {8, 24, "Row", 0}}}, // the list ends at the command id 0
  };
  for (const auto &C : Cases) {
    Commands->Calls.clear();
    Scene->ShowHeroCommands(C.HeroId, 0, 160);
    EXPECT_EQ(Commands->ItemCount, C.Items) << C.HeroId;
    EXPECT_EQ(Commands->Calls, C.Shown) << C.HeroId;
  }
  // Beyond the rows shown: the escape greyed while the hero may not escape,
  // a command of another kind, the row.
  Scene->ShowHeroCommands(1, 0, 160);
  // Showing the commands has already drawn the first rows; they are dropped so that the three
  // items drawn by hand stand alone.
  Commands->Calls.clear();
  Commands->DrawItem(8, 8, 4);
  Commands->DrawItem(8, 24, 5);
  Commands->DrawItem(8, 40, 6);
  EXPECT_EQ(Commands->Calls, (std::vector<TTextCall>{{8, 8, "Escape", 3}, {8, 24, "Wait", 0}, {8, 40, "Row", 0}}));
  // Allowed to escape, the command is drawn as the others.
  Scene->EscapeAllowed = true;
  // The window is not opened again here: the colour is decided when the item is drawn, from the
  // flag as it is at that moment.
  Commands->Calls.clear();
  Commands->DrawItem(8, 8, 4);
  EXPECT_EQ(Commands->Calls, (std::vector<TTextCall>{{8, 8, "Escape", 0}}));
}

// Each case opens the commands of the first hero, puts the cursor on an item and runs one input
// update with the decision key. The items are those of hero 1: 2 Defend, 4 Escape, 5 Wait, 6 Row.
// Row 0 is the front and 1 the back; the last hero in front may not step back, but one behind may
// always come forward.
TEST_F(BattleWindowsTest, CommandInputTurnsTheChoiceIntoAnAction) {
  // Refused: nothing happens in this frame. Reopened: the commands open
  // again for the hero and the gauges run until the next frame's status
  // update gives the active command window back its input (layout 0).
  enum TOutcome { Chosen, Refused, Reopened };
  struct {
    const char *Name;
    int32_t Item;
    std::function<void()> Prepare;
    TOutcome Outcome;
    uint8_t Kind, BasicType;
    // Compared just for chosen actions. The row change records 0 and a hero acting by himself
    // records -1.
    int32_t Command; // the hero's last command afterwards
  } Cases[] = {
      {"defend", 2, nullptr, Chosen, akBasic, 2, cmDefend},
      // The escape is refused while the party may not escape: only the buzzer.
      {"escape refused", 4, nullptr, Refused, akNone, 0, 0},
      {"escape", 4, [this] { Scene->EscapeAllowed = true; }, Chosen, akBasic, 6, cmEscape},
      // Another kind passes the turn with the action as it was, its command recorded.
      {"other kind", 5, nullptr, Chosen, akNone, 0, cmWait},
      {"row, both in front", 6, nullptr, Chosen, akBasic, 8, 0},
      {"row, the last in front", 6, [this] { Member(1).Row = 1; }, Reopened, akNone, 0, 0},
      {"row, from behind", 6, [this] { Member(0).Row = 1; }, Chosen, akBasic, 8, 0},
      // An automatic hero is queued with kind 5 and chooses at once: an attack here.
      {"acts by itself", 0, [this] { Member(0).AutoActs = true; }, Chosen, akBasic, 0, -1},
      {"confused", 0, [this] { Member(0).AddCondition(cConfuse); }, Chosen, akBasic, 0, -1},
  };
  SetLayout(0, false);
  for (const auto &C : Cases) {
    SCOPED_TRACE(C.Name);
    // Both heroes are reset, since some cases move the second one to the back row and that would
    // change the row rule for the next case.
    for (int32_t I = 0; I < 2; ++I) {
      TVekgPlayerItem &H = Member(I);
      H.Row = H.Facing = 0;
      H.AutoActs = false;
      H.RemoveCondition(cConfuse);
      H.Action->Reset();
      // A value no case expects, so a recorded 0 or -1 proves that the input wrote it.
      H.CurrentCommand = 99;
    }
    // Hero ids start at 1, so 0 afterwards means that no action was queued.
    Scene->LastActorId = 0;
    Scene->EscapeAllowed = false;
    Scene->CommandWindow->Hide();
    // Runs after the reset, which would undo it, and before the opening. Calling an empty
    // std::function would throw, hence the test.
    if (C.Prepare)
      C.Prepare();
    OpenCommandsOf(0);
    // This holds for automatic and confused heroes too: opening leaves them waiting, and the input
    // update is what makes them act.
    ASSERT_EQ(Scene->State, bsCommandInput);
    Scene->CommandWindow->SetIndex(C.Item);
    // 16 is the decision key; the cancel tests use 32.
    PressNow(16);
    Scene->UpdateCommandInput();
    const TVekgUnitActItem &A = *Member(0).Action;
    EXPECT_EQ(A.Kind, C.Kind);
    EXPECT_EQ(A.BasicType, C.BasicType);
    if (C.Outcome == Chosen) {
      EXPECT_EQ(Scene->LastActorId, 1);
      EXPECT_EQ(Member(0).CurrentCommand, C.Command);
      if (C.Command == cmEscape) {
        EXPECT_EQ(Member(0).State, bsActionOver); // the escape stance
      }
    } else {
      EXPECT_EQ(Scene->LastActorId, 0);
      // Both outcomes leave the last actor alone, so the scene's state is what tells a refusal
      // from a reopening.
      EXPECT_EQ(Scene->State, C.Outcome == Refused ? bsCommandInput : bsGauges);
      EXPECT_TRUE(Scene->CommandWindow->Active);
    }
  }
}

// In layout 1 the commands stay on screen without a cursor, while layout 2 hides the window. Both
// return to the running gauges.
TEST_F(BattleWindowsTest, CancelInTheCommandsGoesBackToPickingAHero) {
  struct {
    int32_t Layout;
    bool Visible;
  } Cases[] = {{1, true}, {2, false}};
  for (const auto &C : Cases) {
    SetLayout(C.Layout, false);
    Scene->CommandWindow->Hide();
    OpenCommandsOf(0);
    PressNow(32);
    Scene->UpdateCommandInput();
    EXPECT_EQ(Scene->State, bsGauges) << C.Layout;
    EXPECT_FALSE(Scene->CommandWindow->CursorVisible) << C.Layout;
    EXPECT_EQ(Scene->CommandWindow->IsVisible(), C.Visible) << C.Layout;
  }
  // Layout 0 has no way back.
  SetLayout(0, false);
  Scene->CommandWindow->Hide();
  OpenCommandsOf(0);
  PressNow(32);
  Scene->UpdateCommandInput();
  EXPECT_EQ(Scene->State, bsCommandInput);
  EXPECT_TRUE(Scene->CommandWindow->Active);
}

// The ready list holds party indices, padded with -1, in the order in which they are served: {1,
// 0} opens the second member, hero id 2. In layouts 1 and 2 a ready hero waits for the decision
// key unless he acts by himself. In the last case the cursor moves to the ready hero and his
// commands are shown, but nobody becomes the actor.
TEST_F(BattleWindowsTest, ReadyHeroesOpenByLayout) {
  struct {
    const char *Name;
    int32_t Layout;
    std::array<int32_t, 5> Ready;
    bool StatusActive;
    int32_t Cursor;
    uint32_t Pressed;
    std::function<void()> Prepare;
    int32_t Actor;       // party index opened, -1 none
    // Compared just when above 0.
    int32_t ShownHeroId; // the commands shown (0 none)
  } Cases[] = {
      {"layout 0 opens the first ready hero", 0, {1, 0, -1, -1, -1}, false, 0, 0, nullptr, 1, 2},
      {"a hero acting by itself comes first", 1, {0, 1, -1, -1, -1}, true, 0, 0,
       [this] { Member(1).AutoActs = true; }, 1, 2},
      {"decision on a full gauge", 1, {0, -1, -1, -1, -1}, true, 0, 16, nullptr, 0, 1},
      {"decision on a gauge still filling", 1, {0, -1, -1, -1, -1}, true, 1, 16,
       [this] { Member(1).Gauge = 200000; }, -1, 0},
      {"the cursor goes to the first ready hero", 2, {1, -1, -1, -1, -1}, false, 0, 0, nullptr, -1, 2},
  };
  for (const auto &C : Cases) {
    SCOPED_TRACE(C.Name);
    SetLayout(C.Layout, false);
    for (int32_t I = 0; I < 2; ++I)
      Member(I).Gauge = GaugeFull, Member(I).AutoActs = false;
    // The preparation comes after the defaults so that its gauge or automatic flag replaces them.
    if (C.Prepare)
      C.Prepare();
    Scene->CommandWindow->Hide();
    Scene->StatusWindow->Setup();
    Scene->StatusWindow->SetIndex(C.Cursor);
    Scene->StatusWindow->SetActive(C.StatusActive);
    Scene->ReadyHeroes = C.Ready;
    // Without this the actor of the case before would remain, and the cases that expect none could
    // not be told apart.
    Scene->ActorIndex = -1;
    Scene->Actor = nullptr;
    Scene->State = bsGauges;
    PressNow(C.Pressed);
    Scene->UpdateCommandOpening();
    if (C.Actor >= 0) {
      EXPECT_EQ(Scene->ActorIndex, C.Actor);
      // The actor is the party member itself, not a copy, so the addresses are compared.
      EXPECT_EQ(Scene->Actor, &Member(C.Actor));
      EXPECT_EQ(Scene->State, bsCommandInput);
      EXPECT_TRUE(Scene->CommandWindow->Active);
      EXPECT_EQ(Scene->StatusWindow->Index, C.Actor);
    } else {
      EXPECT_EQ(Scene->Actor, nullptr);
      EXPECT_EQ(Scene->State, bsGauges);
      EXPECT_FALSE(Scene->CommandWindow->Active);
    }
    if (C.ShownHeroId > 0) {
      EXPECT_TRUE(Scene->CommandWindow->IsVisible());
      EXPECT_EQ(Scene->CommandWindow->HeroId, C.ShownHeroId);
    }
  }
  // No hero is ready: the status cursor is hidden.
  SetLayout(1, false);
  Scene->StatusWindow->Setup();
  Scene->StatusWindow->SetActive(true);
  // With the window active and every entry at -1, the update has nobody to offer and takes the
  // cursor away.
  Scene->ReadyHeroes = {-1, -1, -1, -1, -1};
  Scene->UpdateCommandOpening();
  EXPECT_FALSE(Scene->StatusWindow->CursorVisible);
}

// The list maps its rows to troop indices: enemies 0 and 2 are left out, so row 0 means enemy 1
// and row 1 means enemy 3. Callers must use the mapped index, not the row.
TEST_F(BattleWindowsTest, EnemyListSkipsDeadAndHiddenEnemies) {
  SetLayout(0, false);
  VekgMonster->Items(3)->AddCondition(cPoison);
  Scene->EnemyTargetWindow->Setup();
  // A reference, so the checks after the cursor move see the new selection.
  const TVekBattleMonsterWindow &W = *Scene->EnemyTargetWindow;
  EXPECT_EQ(W.ItemCount, 2);
  EXPECT_EQ(W.ListedEnemies[0], 1);
  EXPECT_EQ(W.ListedEnemies[1], 3);
  EXPECT_EQ(W.SelectedEnemy(), 1);
  EXPECT_FALSE(W.SelectedHasConditions());
  Scene->EnemyTargetWindow->SetIndex(1);
  EXPECT_EQ(W.SelectedEnemy(), 3);
  EXPECT_TRUE(W.SelectedHasConditions());
  EXPECT_EQ(VekgMonster->Items(3)->DisplayedConditions[0], cPoison);
}

TEST_F(BattleWindowsTest, AttackAimsAtTheEnemyPicked) {
  struct {
    int32_t Cursor;
    int Key;
    bool Chosen;
    // The troop index, not the list row: row 1 gives 3. It is not compared when the choice is
    // cancelled.
    int32_t TargetIndex;
  } Cases[] = {{0, VK::Return, true, 1}, {1, VK::Return, true, 3}, {1, VK::Escape, false, 0}};
  SetLayout(0, false);
  for (const auto &C : Cases) {
    Member(0).Action->Reset();
    Scene->Actor = &Member(0);
    Script.clear();
    // The script is keyed by the number of waits, so the count starts at 0 again for the step at 1
    // to come up in each case.
    Display.Waits = 0;
    // The selection runs its own loop until a key ends it, so the keys have to come from inside
    // its waits. The captured case is still alive then, because the call returns within the same
    // iteration.
    Script[1] = [&] { Scene->EnemyTargetWindow->SetIndex(C.Cursor), Tap(C.Key); };
    bool Chosen = false;
    ASSERT_NO_THROW(Chosen = Scene->SelectEnemyTarget());
    EXPECT_EQ(Chosen, C.Chosen);
    EXPECT_FALSE(Scene->SelectingEnemy);
    EXPECT_FALSE(Scene->EnemyTargetWindow->IsVisible());
    if (C.Chosen) {
      EXPECT_EQ(Member(0).Action->TargetKind, atOneEnemy);
      EXPECT_EQ(Member(0).Action->TargetIndex, C.TargetIndex);
    }
  }
}

// With an empty list the decision key must not end the loop or set a target; cancelling is the way
// out.
TEST_F(BattleWindowsTest, NoEnemyLeftOffersNothingToAimAt) {
  SetLayout(0, false);
  for (int32_t I = 0; I < 4; ++I)
    VekgMonster->Items(I)->Hp = 0;
  Scene->Actor = &Member(0);
  Member(0).Action->Reset();
  Display.Waits = 0;
  bool DecisionSeen = false;
  Script = {{1, [&] { Tap(VK::Return); }},
            {2, [&] { DecisionSeen = Scene->SelectingEnemy, Tap(VK::Escape); }}};
  // Starts as true, so the false expected below can come from nothing but the call.
  bool Chosen = true;
  ASSERT_NO_THROW(Chosen = Scene->SelectEnemyTarget());
  EXPECT_TRUE(DecisionSeen); // still choosing after the decision key
  EXPECT_FALSE(Chosen);
  EXPECT_EQ(Member(0).Action->TargetKind, atNone);
}

TEST_F(BattleWindowsTest, SkillListReopensOnTheSkillChosenLastTime) {
  SetLayout(0, false);
  TVekgPlayerItem &Alda = Member(0); // knows Heal from level 1
  // Heal was known before these four and still stands second in the list, so the list does not
  // follow the order of learning.
  for (int32_t Id : {sFire, sBash, sGuard, sCheer})
    Alda.LearnSkill(Id);
  Scene->Actor = &Alda;
  Scene->ActorIndex = 0;
  // Heal (second in the list) on the second member.
  Display.Waits = 0;
  // One call of the menu passes through two lists, the skills and then the allies, and the waits
  // count on across both: 1 picks the skill, 2 its target.
  Script = {{1, [&] { Scene->SkillWindow->SetIndex(1), Tap(VK::Return); }},
            {2, [&] { Scene->AllyTargetWindow->SetIndex(1), Tap(VK::Return); }}};
  bool Chosen = false;
  ASSERT_NO_THROW(Chosen = Scene->SkillMenu(cmSkill));
  EXPECT_TRUE(Chosen);
  EXPECT_EQ(Alda.Action->SkillId, sHeal);
  EXPECT_EQ(Alda.Action->TargetKind, atOneHero);
  EXPECT_EQ(Alda.Action->TargetIndex, 1);
  // Opened again, the list starts on Heal.
  struct {
    int32_t CommandId;
    int32_t LastSkill;
    // The row is found by looking for the skill in the list being shown, not by a remembered row:
    // Cheer is row 4 of the full five but row 2 of the subset's three.
    int32_t Index;
  } Cases[] = {
      {cmSkill, sHeal, 1},
      {cmSkill, sCheer, 4},
      // The subset command lists Bash, Guard and Cheer only.
      {cmSorcery, sCheer, 2},
      {cmSorcery, sBash, 0},
  };
  for (const auto &C : Cases) {
    Alda.Action->SkillId = C.LastSkill;
    // Clears the scroll position kept in the action, so that each case depends on the last skill
    // alone.
    Alda.Action->SkillWindowTop = 0;
    // Filled from inside the first wait, while the list is open; -1 would show that the script
    // step never ran.
    int32_t Index = -1, Shown = -1, Listed = -1;
    Display.Waits = 0;
    Script = {{1, [&] {
                 Index = Scene->SkillWindow->Index, Shown = Scene->SkillWindow->SelectedSkillId();
                 Listed = Scene->SkillWindow->ItemCount;
                 Tap(VK::Escape);
               }}};
    ASSERT_NO_THROW(Chosen = Scene->SkillMenu(C.CommandId));
    EXPECT_FALSE(Chosen);
    EXPECT_EQ(Index, C.Index) << C.LastSkill;
    EXPECT_EQ(Shown, C.LastSkill);
    EXPECT_EQ(Listed, C.CommandId == cmSorcery ? 3 : 5);
  }
}

// Medicine reads its own target setting, 1 for the party and 0 for one member, while equipment
// takes the target of the skill attached to it.
TEST_F(BattleWindowsTest, ItemsTakeTheirTargetByKind) {
  SetLayout(0, false);
  DbItems->GetById(iMail)->SkillId = sCheer;
  struct {
    const char *Name;
    int32_t ItemId;
    uint8_t MedicineTarget;
    uint8_t Kind;
    int32_t Index;
  } Cases[] = {
      {"medicine for the whole party", iPotion, 1, atAllHeroes, -5},
      {"medicine for one member", iPotion, 0, atOneHero, 1}, // picked in the ally list
      {"equipment uses its skill", iMail, 0, atAllHeroes, -5},
  };
  for (const auto &C : Cases) {
    SCOPED_TRACE(C.Name);
    DbItems->GetById(iPotion)->MedicineTarget = C.MedicineTarget;
    Scene->Actor = &Member(0);
    Member(0).Action->Reset();
    // Set after the reset. A target of the whole party needs no index, so -5 must survive; picking
    // one member replaces it with 1.
    Member(0).Action->TargetIndex = -5;
    Display.Waits = 0;
    Script = {{1, [&] { Scene->AllyTargetWindow->SetIndex(1), Tap(VK::Return); }}};
    bool Chosen = false;
    ASSERT_NO_THROW(Chosen = Scene->ChooseItemTarget(C.ItemId));
    EXPECT_TRUE(Chosen);
    EXPECT_EQ(Member(0).Action->TargetKind, C.Kind);
    EXPECT_EQ(Member(0).Action->TargetIndex, C.Index);
  }
}

// The request needs both the running gauges and a layout other than 0. The window's own update
// raises it, and it comes before the opening of a ready hero.
TEST_F(BattleWindowsTest, CancelWhileTheGaugesRunAsksForThePartyCommands) {
  struct {
    int32_t Layout;
    uint8_t State;
    bool Requested;
  } Cases[] = {{1, bsGauges, true}, {2, bsGauges, true}, {1, bsPartyCommand, false}, {0, bsGauges, false}};
  for (const auto &C : Cases) {
    SetLayout(C.Layout, false);
    Member(0).AutoActs = true; // would be taken at once if the opening ran
    Scene->CommandWindow->Hide();
    Scene->StatusWindow->Setup();
    Scene->StatusWindow->SetActive(true);
    // Lowered for each case, so a request left by the one before cannot pass for a new one.
    Scene->StatusWindow->CancelRequest = false;
    Scene->ReadyHeroes = {0, -1, -1, -1, -1};
    Scene->Actor = nullptr;
    Scene->State = C.State;
    PressNow(32);
    Scene->StatusWindow->Update();
    EXPECT_EQ(Scene->StatusWindow->CancelRequest, C.Requested) << C.Layout << " " << int(C.State);
    if (C.Requested) {
      EXPECT_FALSE(Scene->StatusWindow->CursorVisible);
      // The first hero is ready and automatic, so an empty actor shows that the cancel was handled
      // first.
      EXPECT_EQ(Scene->Actor, nullptr);
    }
  }
}

// The flash is given once per cursor position: the window remembers the flashed row and compares
// it on later updates.
TEST_F(BattleWindowsTest, TheHeroUnderTheCursorFlashesWhite) {
  SetLayout(1, false);
  Scene->StatusWindow->Setup();
  Scene->StatusWindow->SetIndex(1);
  Scene->StatusWindow->SetActive(true);
  Scene->State = bsPartyCommand;
  Scene->StatusWindow->Update();
  EXPECT_EQ(Member(1).FlashFrames, 16);
  EXPECT_EQ(Member(1).FlashStrength, 24);
  EXPECT_EQ(Member(1).FlashRed, 31);
  EXPECT_EQ(Member(0).FlashFrames, 0);
  EXPECT_EQ(Scene->StatusWindow->FlashedIndex, 1);
  // Not again on the next frame while the cursor stays.
  Member(1).FlashFrames = 0;
  Scene->StatusWindow->Update();
  EXPECT_EQ(Member(1).FlashFrames, 0);
  // Layout 0 never flashes.
  SetLayout(0, false);
  Scene->StatusWindow->Setup();
  Scene->StatusWindow->SetActive(true);
  Scene->StatusWindow->Update();
  EXPECT_EQ(Member(0).FlashFrames, 0);
  EXPECT_EQ(Scene->StatusWindow->FlashedIndex, -1);
}

TEST_F(BattleWindowsTest, LineWindowHoldsFourLines) {
  TVekBattleMessageWindow &W = *Scene->MessageLineWindow;
  W.Setup();
  for (int32_t I = 0; I < 4; ++I)
    W.SetLine(I, "line " + std::to_string(I));
  EXPECT_EQ(W.Lines[3], "line 3");
  // Valid lines are 0 to 3; -1 and 4 are the nearest values outside on either side.
  for (int32_t Bad : {-1, 4, 100}) {
    try {
      W.SetLine(Bad, "x");
      // Reached just when the call did not throw; the failure is noted and the remaining values
      // are still tried.
      ADD_FAILURE() << Bad;
    } catch (const EAssertionFailed &E) {
      EXPECT_STREQ(E.what(), "Assertion failure (VS_Battle, 1364 Line)");
    }
  }
  Scene->LineIndex = 1;
  Scene->ClearLinesFrom();
  EXPECT_EQ(W.Lines, (std::array<std::string, 4>{"line 0", "", "", ""}));
  Scene->LineIndex = 0;
  Scene->ClearLinesFrom();
  EXPECT_EQ(W.Lines[0], "");
}

} // namespace
} // namespace fbw::test
