// Map characters: step and route timing by speed and frequency, diagonal
// steps, wrapping, collisions, route commands, jumps and the walking
// animation, and the drawing of sheet characters.
#include <gtest/gtest.h>

#include "data/GR_CharSet.h"
#include "media/BmpImage.h"
#include "media/NimbraBoard.h"
#include "media/Random.h"
#include "tests/world/MapFixture.h"

namespace fbw::test {
namespace {

// Each test puts a character on the fixture's map, sets its fields or forces a route on it, runs
// frames and reads the fields back. X and Y take the new cell as soon as a step begins, while
// StepRemaining starts at 256 and falls to 0, so tests look at both the cell and the time left.
// Force takes the command codes, the frequency, then whether the route repeats and whether it is
// skippable.
class Character : public MapWorldTest {
protected:
  // Frames until C stands again (bounded).
  int32_t FramesUntilStanding(TVekgCharacter &C) {
    int32_t Frames = 0;
    // The bound turns a character that never stops into a wrong count of 1000 instead of a hang.
    while (!C.IsStanding() && Frames < 1000) {
      Frame();
      ++Frames;
    }
    return Frames;
  }
  // Frames in which C stands before its next step begins (bounded).
  int32_t FramesUntilMoving(TVekgCharacter &C) {
    int32_t Frames = 0;
    for (;;) {
      Frame();
      // The frame that begins the step is not counted, so a step starting in the very next frame
      // gives 0.
      if (!C.IsStanding() || Frames >= 1000)
        return Frames;
      ++Frames;
    }
  }
};

TEST_F(Character, AStepLastsTheFramesItsSpeedGives) {
  struct Case {
    int32_t Speed, Frames;
  };
  // Each speed halves the time: 256 units in 64 frames is 4 a frame at speed 1, and 256 in 8 is 32
  // a frame at speed 4.
  for (Case C : {Case{1, 64}, Case{2, 32}, Case{3, 16}, Case{4, 8}, Case{5, 4}, Case{6, 2}}) {
    TTestCharacter &E = AddEvent(1, 5, 5);
    E.MoveSpeed = C.Speed;
    E.Move(drRight);
    ASSERT_EQ(E.X, 6);
    EXPECT_EQ(FramesUntilStanding(E), C.Frames) << "speed " << C.Speed;
    // Empties the list so that the next case can put event 1 on the same cell again.
    VekgMap->EventList.clear();
  }
}

TEST_F(Character, ARouteWaitsItsFrequencysFramesBetweenSteps) {
  struct Case {
    int32_t Frequency, Standing;
  };
  // After a step at speed 4 a route at frequency 3 stands 64 frames; at 8 it goes on at once.
  for (Case C : {Case{3, 64}, Case{5, 16}, Case{8, 0}}) {
    TTestCharacter &E = AddEvent(1, 2, 5);
    E.MoveSpeed = 4;
    Force(E, {1, 1}, C.Frequency, false, false);
    Frame();
    ASSERT_EQ(E.X, 3) << "the first command runs at once";
    // The frame above already used one of the 8 frames that a step takes at speed 4.
    EXPECT_EQ(FramesUntilStanding(E), 7);
    EXPECT_EQ(FramesUntilMoving(E), C.Standing) << "frequency " << C.Frequency;
    EXPECT_EQ(E.X, 4);
    VekgMap->EventList.clear();
  }
}

TEST_F(Character, ADiagonalStepTakesEitherOpenPath) {
  struct Case {
    bool BlockUp, BlockRight, Moves;
  };
  // From (5, 5) to (6, 4) the way leads past (5, 4) or (6, 5). One open cell is enough, and only
  // both blocked refuse the step.
  for (Case C : {Case{true, false, true}, Case{false, true, true}, Case{true, true, false}}) {
    // Also reopens the cells blocked by the case before; otherwise the second case would find both
    // ways shut.
    Resize(20, 15, 0);
    if (C.BlockUp)
      Block(5, 4);
    if (C.BlockRight)
      Block(6, 5);
    TTestCharacter &E = AddEvent(1, 5, 5);
    E.Move(drUpRight);
    EXPECT_EQ(E.X == 6 && E.Y == 4, C.Moves) << C.BlockUp << C.BlockRight;
    // A refused step must not leave part of a step to run, or the character would slide without
    // changing cell.
    EXPECT_EQ(E.StepRemaining, C.Moves ? 256 : 0);
    VekgMap->EventList.clear();
  }
}

TEST_F(Character, StepsWrapOnALoopingMapAndStopAtTheEdgeOfAnother) {
  // The last argument is the scroll type: 2 loops the map from side to side, 0 does not loop it.
  Resize(20, 15, 2);
  TTestCharacter &E = AddEvent(1, 0, 3);
  E.Move(drLeft);
  EXPECT_EQ(E.X, 19);
  EXPECT_EQ(E.StepRemaining, 256);
  Resize(20, 15, 0);
  E.SetPosition(0, 0, 3);
  E.Move(drLeft);
  EXPECT_EQ(E.X, 0);
  EXPECT_EQ(E.Direction, drLeft) << "a refused step still turns";
}

TEST_F(Character, BlockedCellsAndOtherCharactersStopASteps) {
  Block(6, 5);
  TTestCharacter &E = AddEvent(1, 5, 5);
  E.Move(drRight);
  EXPECT_EQ(E.X, 5);
  TTestCharacter &Other = AddEvent(2, 5, 6);
  E.Move(drDown);
  EXPECT_EQ(E.Y, 5) << "same layer";
  // Only the layer changes between the two downward moves, so it alone decides whether the
  // occupied cell can be entered.
  Other.Layer = 0;
  E.Move(drDown);
  EXPECT_EQ(E.Y, 6) << "different layers pass";
}

// The checks build on each other: B keeps what earlier lines set, and each change flips one
// condition. Keep the order when adding a case.
TEST_F(Character, CollisionsFollowLayersOverlapAndThrough) {
  TTestCharacter &A = AddEvent(1, 1, 1);
  TTestCharacter &B = AddEvent(2, 2, 1);
  B.Layer = 2;
  EXPECT_FALSE(A.CollidesWith(B, false));
  B.OverlapForbidden = true;
  EXPECT_TRUE(A.CollidesWith(B, false)) << "two events, one forbids overlap, whatever their layers";
  EXPECT_FALSE(VekgParty->CollidesWith(B, false)) << "the party is no event";
  B.Layer = 1;
  EXPECT_TRUE(VekgParty->CollidesWith(B, false));
  B.EffectiveThrough = true;
  EXPECT_FALSE(VekgParty->CollidesWith(B, false));
  B.EffectiveThrough = false;
  B.Flying = true;
  // B is back on layer 1 and still forbids overlap, so Flying alone lifts the collision here, as
  // Active does below.
  EXPECT_FALSE(A.CollidesWith(B, false));
  B.Flying = false;
  B.Active = false;
  EXPECT_FALSE(A.CollidesWith(B, false));
  B.Active = true;
  B.Layer = 0;
  // The second argument makes the difference: with true, B collides from layer 0 although the
  // party is on another layer.
  EXPECT_TRUE(B.CollidesWith(*VekgParty, true)) << "a blocking tile event meets the hero's layer";
}

TEST_F(Character, FaceCommandsAtTheHighestFrequencyRunInOneFrame) {
  TTestCharacter &E = AddEvent(1, 5, 5);
  // No command here takes time at frequency 8, so a repeating route has to stop after one cycle or
  // the frame would never end. The last command, 13, leaves the character facing right.
  Force(E, {15, 12, 13}, 8, true, false);
  Frame();
  EXPECT_EQ(E.Facing, drRight);
  EXPECT_EQ(E.RouteIndex, 0) << "stopped where it started";
  EXPECT_TRUE(E.RouteForced);
  EXPECT_TRUE(E.RouteCompleted);
}

TEST_F(Character, ARouteWithoutRepeatEndsAndRestoresTheFrequency) {
  TTestCharacter &E = AddEvent(1, 5, 5);
  E.MoveFrequency = 5;
  Force(E, {1}, 8, false, false);
  EXPECT_EQ(E.MoveFrequency, 8);
  Frame();
  FramesUntilStanding(E);
  EXPECT_FALSE(E.RouteForced);
  EXPECT_EQ(E.MoveFrequency, 5);
  // The wait after the route follows the restored frequency 5, not the 8 it was forced with.
  EXPECT_EQ(E.StopWait, StopWaitFrames(5));
}

TEST_F(Character, BlockedStepsRetryUnlessTheRouteIsSkippable) {
  Block(6, 5);
  TTestCharacter &A = AddEvent(1, 5, 5);
  // Command 1 is a step to the right, here into the blocked cell (6, 5). Without the skippable
  // flag the index stays on it frame after frame.
  Force(A, {1, 14}, 8, false, false);
  Frame();
  Frame();
  EXPECT_EQ(A.RouteIndex, 0) << "waits at the blocked step";
  TTestCharacter &B = AddEvent(2, 5, 8);
  Block(6, 8);
  B.Facing = drUp;
  B.Direction = drUp;
  // The same blocked step in a skippable route is passed over within the frame, and 23 runs at
  // once, so the index moves by two.
  Force(B, {1, 23}, 8, false, true);
  Frame();
  EXPECT_EQ(B.RouteIndex, 2) << "skipped the step, ran the wait";
  EXPECT_EQ(B.Facing, drUp) << "a skipped step takes the facing back";
}

TEST_F(Character, AJumpOverTwoCellsRisesSixteenPixelsHalfway) {
  TTestCharacter &E = AddEvent(1, 5, 5);
  E.MoveSpeed = 3;
  // Commands 24 and 25 enclose a jump. The steps between them are not walked but added up, so two
  // steps right make one jump from X 5 to 7.
  Force(E, {24, 1, 1, 25}, 8, false, false);
  Frame();
  ASSERT_TRUE(E.Jumping);
  EXPECT_EQ(E.X, 7);
  EXPECT_EQ(E.JumpStartX, 5);
  int32_t Highest = 0;
  while (E.Jumping) {
    // Read before the frame advances, so every airborne state is measured and the landed one is
    // not.
    Highest = std::max(Highest, E.JumpHeight());
    Frame();
  }
  // The height is 16 - A x A div 1024 with A = |StepRemaining - 128|: 0 at 256, where A is 128,
  // and 16 at 128, where A is 0.
  EXPECT_EQ(Highest, 16);
  EXPECT_EQ(E.X, 7);
}

TEST_F(Character, AJumpWithoutItsEndIsNotMade) {
  TTestCharacter &E = AddEvent(1, 5, 5);
  // Without a closing 25 the enclosed steps are not walked either, so X stays 5.
  Force(E, {24, 1, 1}, 8, false, true);
  Frame();
  EXPECT_FALSE(E.Jumping);
  EXPECT_EQ(E.X, 5);
}

TEST_F(Character, AJumpOntoABlockedCellIsRetriedWhenNotSkippable) {
  Block(7, 5);
  TTestCharacter &E = AddEvent(1, 5, 5);
  Force(E, {24, 1, 1, 25}, 8, false, false);
  Frame();
  EXPECT_FALSE(E.Jumping);
  // The index goes back to the opening 24, so the next try makes the whole jump again and not just
  // its remaining steps.
  EXPECT_EQ(E.RouteIndex, 0);
}

TEST_F(Character, JumpsAcrossTheWrapKeepTheStartBesideTheLanding) {
  Resize(20, 15, 2);
  TTestCharacter &E = AddEvent(1, 19, 5);
  E.Jump(21, 5);
  EXPECT_EQ(E.X, 1);
  // Target 21 wraps to 1 on a map 20 wide, and the start moves with it: 1 + 19 - 21 = -1. The jump
  // therefore spans two cells to the right, not eighteen to the left.
  EXPECT_EQ(E.JumpStartX, -1);
}

TEST_F(Character, PositionsFromADamagedSaveGiveTheirSumsWithoutOverflow) {
  // Positions near the ends of the 32-bit range, as a damaged save holds them.
  constexpr int32_t Max = 2147483647, Min = -Max - 1;
  Resize(20, 15, 3);
  {
    // The map-character fuzzer's case: a jump in place far out. The start is
    // the wrapped landing cell plus X minus the target: 18 + X - X.
    TTestCharacter &E = AddEvent(1, Max - 9, 5);
    Force(E, {24, 25}, 8, false, false);
    Frame();
    ASSERT_TRUE(E.Jumping);
    EXPECT_EQ(E.X, 18);
    EXPECT_EQ(E.JumpStartX, 18);
    EXPECT_EQ(E.JumpStartY, 5);
    VekgMap->EventList.clear();
  }
  {
    // A jump from the far right to the far left: the start is kept to the
    // 32 bits of its saved field (13 + Max - (Min + 1) = 2^32 + 11).
    TTestCharacter &E = AddEvent(1, Max, 5);
    E.Jump(Min + 1, 5);
    ASSERT_TRUE(E.Jumping);
    // Min + 1 is 7 below a multiple of 20, so it wraps to 20 - 7 = 13.
    EXPECT_EQ(E.X, 13);
    EXPECT_EQ(E.JumpStartX, 11);
    // The difference is -(2^32 - 2). Cut to 32 bits it would be +2 and turn the character right.
    EXPECT_EQ(E.Direction, drLeft);
    VekgMap->EventList.clear();
  }
  // A step off the end of the range wraps to its other end (then the map's wrap applies).
  struct {
    TDirection D;
    int32_t X, Y, NX, NY;
  } Steps[] = {
      {drRight, Max, 0, Min, 0},
      {drLeft, Min, 0, Max, 0},
      {drDown, 0, Max, 0, Min},
      {drUpLeft, Min, Min, Max, Max},
  };
  for (const auto &C : Steps) {
    int32_t NX = C.X, NY = C.Y;
    TTestCharacter::Neighbour(C.D, NX, NY);
    EXPECT_EQ(NX, C.NX) << "direction " << int(C.D);
    EXPECT_EQ(NY, C.NY) << "direction " << int(C.D);
  }
  // Without looping, directions follow the plain difference and not the shorter way round the map.
  Resize(20, 15, 0);
  // The whole difference counts: the target lies to the right, or far to the left.
  EXPECT_EQ(TVekgCharacter::DirectionBit(Min, 3, Max, 3), psRight);
  // Min - Max is -(2^32 - 1), which 32 bits would turn into +1, the opposite direction.
  EXPECT_EQ(TVekgCharacter::DirectionBit(Max, 3, Min, 3), psLeft);
  EXPECT_EQ(TVekgCharacter::DirectionBit(3, Min, 3, Max), psDown);
  TTestCharacter &E = AddEvent(1, Max, 5);
  E.TurnToward(Min, 5);
  EXPECT_EQ(E.Direction, drLeft);
  E.TurnToward(Max, Min);
  EXPECT_EQ(E.Direction, drUp);
  // Jump height 16 - A x A div 1024 with A = |StepRemaining - 128|, for a stored StepRemaining far out.
  E.Jumping = true;
  // 46341 is the smallest number whose square exceeds the signed 32-bit range: 2147488281, and div
  // 1024 gives 2097156.
  E.StepRemaining = 128 + 46341;
  EXPECT_EQ(E.JumpHeight(), 16 - 2097156);
  // |Min - 128| itself does not fit in 32 bits. Only the evaluation matters here, so the result is
  // dropped.
  E.StepRemaining = Min;
  (void)E.JumpHeight();
}

TEST_F(Character, OtherRouteCommandsChangeTheirSettings) {
  TTestCharacter &E = AddEvent(1, 5, 5);
  E.MoveSpeed = 6;
  E.AnimationType = 2;
  Force(E, {28, 29, 30, 26, 27, 36, 38, 40, 40, 41, 32}, 8, false, false);
  // Items counts from 0, so 10 is the last command, 32, which needs the number of its switch
  // before the frame runs.
  TVekMoveRouteItem *Switch = E.ForcedRoute->Items(10);
  ASSERT_NE(Switch, nullptr);
  Switch->IntParam = 3;
  // All eleven commands run in this one frame, as none of them moves the character or waits.
  Frame();
  EXPECT_EQ(E.MoveSpeed, 5) << "6 stays at 6, then down by one";
  EXPECT_EQ(E.MoveFrequency, 2) << "the route ended and gave its frequency back";
  EXPECT_TRUE(E.FacingLocked) << "walk type 2 keeps the facing locked";
  EXPECT_TRUE(E.Through);
  EXPECT_TRUE(E.EffectiveThrough);
  EXPECT_TRUE(E.AnimationPaused);
  // Two raises by 40 and one lowering by 41 leave 1.
  EXPECT_EQ(E.Transparency, 1);
  EXPECT_EQ(VekgSystem->GetSwitch(3), 1);
}

TEST_F(Character, TurnsAndTheHeroDirection) {
  TTestCharacter &E = AddEvent(1, 5, 5);
  VekgParty->SetPosition(0, 9, 6);
  E.FaceHero();
  // The hero is 4 cells to the right and 1 down; the larger distance decides.
  EXPECT_EQ(E.Direction, drRight);
  E.FaceAwayFromHero();
  EXPECT_EQ(E.Direction, drLeft);
  E.TurnToward(5, 5);
  EXPECT_EQ(E.Direction, drDown) << "the same cell";
  E.Direction = drUpRight;
  E.TurnRight90();
  EXPECT_EQ(E.Direction, drDown) << "a diagonal turns down";
  Resize(20, 15, 2);
  E.SetPosition(0, 1, 5);
  E.TurnToward(18, 5);
  // From 1 to 18 is 17 cells to the right but only 3 to the left across the edge.
  EXPECT_EQ(E.Direction, drLeft) << "the nearer copy across the wrap";
}

TEST_F(Character, DiagonalFacingKeepsAFittingSide) {
  struct Case {
    TDirection Direction;
    uint8_t Before, After;
  };
  // A facing that is one half of the diagonal stays; any other turns to its opposite, which always
  // is a half. Up-right keeps up, but turns down into up and left into right.
  for (Case C : {Case{drUpRight, drDown, drUp}, Case{drUpRight, drLeft, drRight}, Case{drUpRight, drUp, drUp},
                 Case{drDownLeft, drRight, drLeft}, Case{drUpLeft, drDown, drUp},
                 Case{drDownRight, drRight, drRight}}) {
    TTestCharacter E(1);
    E.Facing = C.Before;
    E.Direction = C.Direction;
    E.UpdateFacing();
    EXPECT_EQ(E.Facing, C.After) << int(C.Direction) << " from " << int(C.Before);
  }
}

TEST_F(Character, WalkingAnimationCyclesAndRestsOnAStandingFrame) {
  TTestCharacter &E = AddEvent(1, 2, 5);
  E.MoveSpeed = 1; // 12 frames a pattern while moving
  E.Move(drRight);
  std::vector<int32_t> Frames;
  for (int32_t I = 0; I < 64; ++I) {
    Frame();
    // Keeps only changes. A step of 64 frames at 12 a pattern has five of them, so six entries are
    // expected.
    if (Frames.empty() || Frames.back() != E.AnimFrame)
      Frames.push_back(E.AnimFrame);
  }
  EXPECT_EQ(Frames, (std::vector<int32_t>{1, 2, 3, 0, 1, 2}));
  for (int32_t I = 0; I < 100; ++I)
    Frame();
  EXPECT_EQ(E.AnimFrame % 2, 1) << "rests on a standing frame";
}

TEST_F(Character, ScreenPositionFollowsTheStep) {
  TTestCharacter &E = AddEvent(1, 3, 4);
  // The screen point is the foot: the middle of the 16-pixel cell across and its lower edge down.
  EXPECT_EQ(E.ScreenX(), 3 * 16 + 8);
  EXPECT_EQ(E.ScreenY(), 4 * 16 + 16);
  E.Move(drRight);
  // A full step of 256 units is 16 pixels, which cancels the cell already gained in X.
  EXPECT_EQ(E.ScreenX(), 4 * 16 + 8 - 16) << "still on the old cell";
  E.StepRemaining = 100;
  // Moving right rounds the rest up, (100 + 15) / 16 = 7, while moving up, below, rounds it down,
  // 100 / 16 = 6.
  EXPECT_EQ(E.ScreenX(), 4 * 16 + 8 - (100 + 15) / 16);
  E.Direction = drUp;
  EXPECT_EQ(E.ScreenY(), 4 * 16 + 16 + 100 / 16);
  VekgMap->DisplayX = 33;
  E.StepRemaining = 0;
  // DisplayX uses the same sixteenths of a pixel: 33 / 16 = 2.
  EXPECT_EQ(E.ScreenX(), 4 * 16 + 8 - 2);
  E.X = 40;
  EXPECT_FALSE(E.IsOnScreen());
}

TEST_F(Character, ScreenPositionOfFarCellsStaysDefinedAndWrapsInOneStep) {
  // Positions from a damaged save: the screen position keeps the low 32
  // bits of the product, and a looping map brings it back into view at once.
  struct {
    uint8_t Scroll;
    int32_t X, Y, Step;
    int32_t WantX, WantY;
  } Cases[] = {
      {0, INT32_MAX, INT32_MIN, 0, int32_t(uint32_t(INT32_MAX) * 16u + 8u), int32_t(uint32_t(INT32_MIN) * 16u + 16u)},
      // On a looping map only the range is checked: one turn of the map each way.
      {3, 1000000, -1000000, 0, 0, 0},
      {3, 2, 3, INT32_MAX, 0, 0},
  };
  for (const auto &C : Cases) {
    Resize(20, 15, C.Scroll);
    TTestCharacter &E = AddEvent(1, 0, 0);
    E.X = C.X, E.Y = C.Y;
    E.StepRemaining = C.Step;
    E.Direction = drRight;
    const int32_t SX = E.ScreenX(), SY = E.ScreenY();
    if (C.Scroll == 0) {
      // The low 32 bits give -16 + 8 = -8 across and 0 + 16 = 16 down.
      EXPECT_EQ(SX, C.WantX);
      EXPECT_EQ(SY, C.WantY);
    } else {
      EXPECT_GE(SX, -8);
      EXPECT_LE(SX, 20 * 16 + 7);
      EXPECT_GE(SY, 0);
      EXPECT_LE(SY, 15 * 16 - 1);
    }
  }
}

TEST_F(Character, StopCounterHoldsWhileTheCharacterIsBusy) {
  TTestCharacter &E = AddEvent(1, 2, 5);
  E.Busy = true;
  for (int32_t I = 0; I < 5; ++I)
    Frame();
  // Five busy frames leave the counter at 1, and the five free ones after that add one each, which
  // makes 6.
  EXPECT_EQ(E.StopCounter, 1);
  E.Busy = false;
  for (int32_t I = 0; I < 5; ++I)
    Frame();
  EXPECT_EQ(E.StopCounter, 6);
}

TEST_F(Character, AFlashFadesOverItsFrames) {
  TTestCharacter &E = AddEvent(1, 2, 5);
  // Strength 30 over 3 frames fades by 10 a frame: 20, 10, 0.
  E.Flash(31, 0, 0, 30, 3);
  Frame();
  EXPECT_DOUBLE_EQ(E.FlashStrength, 20);
  Frame();
  Frame();
  EXPECT_DOUBLE_EQ(E.FlashStrength, 0);
}

TEST_F(Character, SavedRecordsComeBackWhole) {
  TTestCharacter E(4);
  E.SetPosition(2, 7, 8);
  E.MoveSpeed = 5;
  E.SpriteName = "Hero";
  Force(E, {1, 2, 3}, 6, true, true);
  TMemoryStream S;
  E.SaveToStream(S);
  // Loading reads from the current position, which saving left behind the record.
  S.SetPosition(0);
  TTestCharacter F(4);
  F.LoadFromStream(S);
  EXPECT_EQ(F.MapId, 2);
  EXPECT_EQ(F.X, 7);
  EXPECT_EQ(F.MoveSpeed, 5);
  EXPECT_EQ(F.SpriteName, "Hero");
  EXPECT_TRUE(F.RouteForced);
  EXPECT_EQ(F.ForcedRoute->Count(), 3);
  EXPECT_TRUE(F.ForcedRoute->Skippable);
}

} // namespace
} // namespace fbw::test

namespace fbw::test {
namespace {

class CharacterRoutes : public MapWorldTest {};

TEST_F(CharacterRoutes, ADamagedSavedIndexOutsideTheRouteStillEndsTheFrame) {
  struct Case {
    int32_t Index, After;
  };
  // A repeating route of face commands at the highest frequency runs one full cycle a frame.
  for (Case C : {Case{-5, 0}, Case{50, 3}, Case{3, 3}}) {
    // Indexes outside 0 to 3 act as the nearest end. A cycle that waited to meet -5 or 50 again
    // would never stop. Starting at 3, just past the last command, it runs 0, 1 and 2 and is back
    // at 3.
    TTestCharacter &E = AddEvent(1, 5, 5);
    Force(E, {12, 13, 14}, 8, true, false);
    E.RouteIndex = C.Index;
    Frame();
    EXPECT_EQ(E.RouteIndex, C.After) << C.Index;
    EXPECT_EQ(E.Facing, drDown) << C.Index;
    VekgMap->EventList.clear();
  }
}

} // namespace
} // namespace fbw::test

namespace fbw::test {
namespace {

class CharacterJumps : public MapWorldTest {};

TEST_F(CharacterJumps, AFailedSkippableJumpAcrossTheStartStillEndsTheFrame) {
  // Shuts every cell around (5, 5), and column 7 as well, because the two steps in the jump would
  // land on (7, 5).
  for (int32_t X : {4, 5, 6, 7})
    for (int32_t Y : {4, 5, 6})
      if (X != 5 || Y != 5)
        Block(X, Y);
  TTestCharacter &E = AddEvent(1, 5, 5);
  // The route starts inside the jump at its face command; the jump cannot land and every step is blocked,
  // so the index keeps passing over the start.
  Force(E, {24, 1, 12, 1, 25}, 8, true, true);
  E.RouteIndex = 2;
  Frame();
  EXPECT_FALSE(E.Jumping);
  EXPECT_EQ(E.X, 5);
  EXPECT_EQ(E.Facing, drUp);
}

} // namespace
} // namespace fbw::test

namespace fbw::test {
namespace {

class CharacterDrawing : public MapWorldTest {
protected:
  // The base SetUp comes first, since the steps after it use the world it builds. A cleared board
  // means that a lit pixel came from the test's own Draw.
  void SetUp() override {
    MapWorldTest::SetUp();
    WriteWhiteSheet("White");
    Board.SetSize(320, 240);
    Board.Clear();
  }
  bool Lit(int32_t X, int32_t Y) { return Board.ScanLine(Y)[X] != 0; }
  TNimbraBoard Board;
};

TEST_F(CharacterDrawing, ASheetFrameStandsOnTheCharactersFootAndRisesWithAJump) {
  TTestCharacter &E = AddEvent(1, 2, 3);
  E.SetSprite("White", 0);
  E.Draw(Board);
  // The 24 x 32 frame's bottom centre is at (40, 64).
  EXPECT_TRUE(Lit(28, 63));
  // The frame covers X 28 to 51 and Y 32 to 63. These are opposite corners, and the dark points
  // that follow lie just outside each edge.
  EXPECT_TRUE(Lit(51, 32));
  EXPECT_FALSE(Lit(27, 63));
  EXPECT_FALSE(Lit(52, 50));
  EXPECT_FALSE(Lit(40, 64));
  EXPECT_FALSE(Lit(40, 31));
  Board.Clear();
  // The jump starts and lands on the same cell, so only the height moves the picture: rows 32 to
  // 63 become 16 to 47.
  E.Jumping = true;
  E.StepRemaining = 128;
  E.JumpStartX = 2;
  E.JumpStartY = 3;
  E.Draw(Board);
  EXPECT_FALSE(Lit(40, 63)) << "16 pixels up at the top of the jump";
  EXPECT_TRUE(Lit(40, 47));
}

TEST_F(CharacterDrawing, AnErasedCharacterAndAHiddenOrEmptyPartyDrawNothing) {
  TTestCharacter &E = AddEvent(1, 2, 3);
  E.SetSprite("White", 0);
  E.Active = false;
  E.Draw(Board);
  VekgParty->SetPosition(0, 2, 3);
  VekgParty->SetSprite("White", 0);
  VekgParty->Hidden = true;
  VekgParty->Draw(Board);
  for (int32_t Y = 0; Y < 240; ++Y)
    for (int32_t X = 0; X < 320; ++X)
      ASSERT_FALSE(Lit(X, Y)) << X << "," << Y;
  // Shows that the party has a picture at this spot, so the empty board above was due to Hidden.
  VekgParty->Hidden = false;
  VekgParty->Draw(Board);
  EXPECT_TRUE(Lit(40, 50));
}

TEST_F(CharacterDrawing, ASmallLoopingMapShowsACharacterAgainWhereItRepeats) {
  // Ten cells are 160 pixels, half the board, so the map fits twice. Pixel 120 lies between the
  // frames at 28 to 51 and 188 to 211.
  Resize(10, 15, 2);
  TTestCharacter &E = AddEvent(1, 2, 3);
  E.SetSprite("White", 0);
  E.Draw(Board);
  EXPECT_TRUE(Lit(40, 50));
  EXPECT_TRUE(Lit(40 + 160, 50)) << "the copy one map width to the right";
  EXPECT_FALSE(Lit(120, 50));
}

} // namespace
} // namespace fbw::test
