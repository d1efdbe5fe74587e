// The commands whose whole effect is one call or one field: message
// options and face, transitions, permissions, the escape and teleport
// destinations, the encounter rate, event queries, the party's visibility
// and the cancel of forced routes.
#include <gtest/gtest.h>

#include "tests/world/ScripterFixture.h"
#include "world/VGD_Party.h"
#include "world/VGD_System.h"
#include "world/VGD_Teleport.h"

namespace fbw::test {
namespace {

// Adds nothing to the shared fixture. Each test writes a short script with TScriptWriter, runs it,
// and reads the outcome from the global world objects or from variables.
class OneLineCommands : public ScripterTest {};

// The four options are read in order: style, position, avoiding the hero, events moving on. The
// face command takes index, side and flip as numbers and the file name from the line's text.
TEST_F(OneLineCommands, MessageOptionsAndFace) {
  Run(TScriptWriter()(10120, {1, 0, 0, 1})(10130, {3, 1, 1}, 0, "FaceAlda").End());
  EXPECT_EQ(VekgSystem->MessageStyle, 1);
  EXPECT_EQ(VekgSystem->MessagePosition, 0);
  EXPECT_FALSE(VekgSystem->MessageAvoidHero);
  EXPECT_TRUE(VekgSystem->KeepEventsMoving);
  EXPECT_EQ(VekgSystem->FaceName, "FaceAlda");
  EXPECT_EQ(VekgSystem->FaceIndex, 3);
  EXPECT_EQ(VekgSystem->FaceRight, 1);
  EXPECT_TRUE(VekgSystem->FaceFlipped);
}

TEST_F(OneLineCommands, PermissionsFollowTheirParameter) {
  struct Case {
    int32_t Code;
    // A pointer to member lets each row name the field its command must change, so one loop covers
    // all four.
    bool TVekgSystem::*Field;
  } Cases[] = {{11820, &TVekgSystem::TeleportAllowed},
               {11840, &TVekgSystem::EscapeAllowed},
               {11930, &TVekgSystem::SaveAllowed},
               {11960, &TVekgSystem::MenuAllowed}};
  for (const Case &C : Cases) {
    Run(TScriptWriter()(C.Code, {0}).End());
    EXPECT_FALSE(VekgSystem->*C.Field) << C.Code;
    // Uses 5 rather than 1 to show that a nonzero parameter other than 1 also grants the
    // permission.
    Run(TScriptWriter()(C.Code, {5}).End());
    EXPECT_TRUE(VekgSystem->*C.Field) << C.Code;
  }
}

TEST_F(OneLineCommands, TransitionsOnlyForTheSixSlots) {
  // Slot 3 is valid; 6 and -1 lie just outside 0 to 5 and must be ignored.
  Run(TScriptWriter()(10690, {3, 7})(10690, {6, 9})(10690, {-1, 9}).End());
  EXPECT_EQ(VekgSystem->GetTransition(stBattleStartShow), 7);
  // Looks for 9 in the other five slots, which would turn up there if a bad slot number were
  // clamped or wrapped instead of dropped.
  for (TSystemTransitionSlot Slot : {stTeleportErase, stTeleportShow, stBattleStartErase, stBattleEndErase,
                                     stBattleEndShow})
    EXPECT_NE(VekgSystem->GetTransition(Slot), 9) << Slot;
}

TEST_F(OneLineCommands, EscapeAndTeleportDestinations) {
  // Both commands list map, x, y, switch flag and switch id; the teleport command has its add or
  // remove parameter in front. Two teleport targets are added so that the later removal can be
  // shown to hit map 7 alone.
  Run(TScriptWriter()(11830, {4, 5, 6, 1, 12})(11810, {0, 7, 2, 3, 1, 9})(11810, {0, 8, 1, 1, 0, 0}).End());
  TVekgTeleportItem &Escape = *VekgTeleport->GetEscapePoint();
  EXPECT_EQ(Escape.MapId, 4);
  EXPECT_EQ(Escape.X, 5);
  EXPECT_EQ(Escape.Y, 6);
  EXPECT_TRUE(Escape.TurnSwitchOn);
  EXPECT_EQ(Escape.SwitchId, 12);
  ASSERT_NE(VekgTeleport->FindById(7), nullptr);
  EXPECT_EQ(VekgTeleport->FindById(7)->X, 2);
  EXPECT_EQ(VekgTeleport->FindById(7)->SwitchId, 9);
  // Any p0 but 0 removes the destination of map p1.
  Run(TScriptWriter()(11810, {3, 7}).End());
  EXPECT_EQ(VekgTeleport->FindById(7), nullptr);
  EXPECT_NE(VekgTeleport->FindById(8), nullptr);
}

TEST_F(OneLineCommands, EncounterStepsEventQueriesAndThePartysVisibility) {
  Run(TScriptWriter()(11740, {40}).End());
  EXPECT_EQ(VekgMap->GetEncounterSteps(), 40);
  TScriptedEvent &E = AddEvent(6, TScriptWriter().End());
  E.X = 3;
  E.Y = 4;
  VekgSystem->SetVariable(1, 3);
  VekgSystem->SetVariable(2, 4);
  // The first parameter chooses plain coordinates or variables holding them; the last is the
  // variable that gets the event's id. Variables 1 and 2 hold 3 and 4, so the first two queries
  // both find event 6. Nothing stands at 5, 5, which stores 0.
  Run(TScriptWriter()(10920, {0, 3, 4, 10})(10920, {1, 1, 2, 11})(10920, {0, 5, 5, 12}).End());
  EXPECT_EQ(Var(10), 6);
  EXPECT_EQ(Var(11), 6);
  EXPECT_EQ(Var(12), 0);
  // Zero hides the party and a nonzero value shows it, the reverse of what the field name Hidden
  // suggests.
  Run(TScriptWriter()(11310, {0}).End());
  EXPECT_TRUE(VekgParty->Hidden);
  Run(TScriptWriter()(11310, {2}).End());
  EXPECT_FALSE(VekgParty->Hidden);
}

TEST_F(OneLineCommands, CancelMovesEndsEveryForcedRoute) {
  TScriptedEvent &E = AddEvent(1, TScriptWriter().End());
  const uint8_t Route[] = {0};
  E.ForceMoveRoute(Route, 1, 3, true, false);
  // Without this check the test would also pass if the route had never been forced.
  ASSERT_TRUE(E.RouteForced);
  Run(TScriptWriter()(11350).End());
  EXPECT_FALSE(E.RouteForced);
}

} // namespace
} // namespace fbw::test
