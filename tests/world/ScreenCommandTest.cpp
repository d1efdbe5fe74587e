// The screen, picture, character and wait commands run through the map
// interpreter: what each forwards to the screen effects, the pictures, the
// camera and the characters, and how long the script then waits.
#include <gtest/gtest.h>

#include "data/VD_Animation.h"
#include "media/Exceptions.h"
#include "resources/StringTable.h"
#include "scenes/VS_Field.h"
#include "shell/GR_Animation.h"
#include "tests/shell/ShellFixture.h"
#include "tests/world/MapFixture.h"
#include "world/VGD_CommandTable.h"
#include "world/VGD_Picture.h"
#include "world/VGD_Screen.h"
#include "world/VGD_Scripter.h"

namespace fbw {
namespace {

class ScreenCommands : public test::MapWorldTest {
protected:
  // Runs one command as the first line of a script of event EventId; the
  // script's end follows it.
  void Run(int32_t Code, std::vector<int32_t> Params, const std::string &Text = "", int32_t EventId = 0) {
    TVekEventScriptList List;
    auto Line = std::make_unique<TVekEventScriptLine>();
    Line->Code = Code;
    Line->Text = Text;
    Line->Params = std::move(Params);
    List.Add(std::move(Line));
    List.Add(std::make_unique<TVekEventScriptLine>());
    VekgScripter->StartScript(EventId, List);
    ASSERT_TRUE(VekgScripter->ExecuteCommand());
  }
  int32_t Wait() const { return VekgScripter->WaitCount; }
  TVekgScreen &Screen() { return *VekgScreen; }
  test::FakeDisplay Display;
};

TEST_F(ScreenCommands, WaitsAreTenthsOfASecondOfSixFramesAtLeastOne) {
  struct Case {
    std::vector<int32_t> Params;
    int32_t Frames;
    bool ForKey;
  } Cases[] = {
      {{0}, 1, false},     {{1}, 6, false},     {{10}, 60, false},  {{-4}, 1, false},
      {{3, 0}, 18, false}, {{3, 1}, 0, true},   {{}, 1, false},
  };
  for (const Case &C : Cases) {
    Run(ecWait, C.Params);
    EXPECT_EQ(Wait(), C.Frames) << C.Params.size();
    EXPECT_EQ(VekgScripter->WaitingForKey, C.ForKey);
  }
}

TEST_F(ScreenCommands, ATintIsAppliedAtOnceOrOverItsFramesWithTheWaitFlagsLowByte) {
  struct Case {
    int32_t Tenths, Flag;
    int32_t Wait, TintFrames, RedNow;
  } Cases[] = {
      {0, 1, 1, 0, 20},     // time 0 with the flag: applied at once, one frame's wait
      {5, 1, 30, 30, 100},  // 5 tenths: 30 frames
      {5, 0, 0, 30, 100},   // no wait without the flag
      {5, 256, 0, 30, 100}, // only the low byte of the flag counts
  };
  for (const Case &C : Cases) {
    Screen().Clear();
    Run(ecTintScreen, {20, 40, 60, 80, C.Tenths, C.Flag});
    EXPECT_EQ(Wait(), C.Wait) << C.Tenths << " " << C.Flag;
    EXPECT_EQ(Screen().TintFrames, C.TintFrames);
    EXPECT_EQ(Screen().TintRed(), C.RedNow);
    EXPECT_EQ(Screen().TargetSaturation, 80);
  }
}

TEST_F(ScreenCommands, FlashModesOnceRepeatingAndStop) {
  Run(ecFlashScreen, {31, 0, 0, 20, 2, 1});
  EXPECT_EQ(Screen().FlashMode, 0) << "six parameters: once";
  EXPECT_EQ(Screen().FlashFrames, 12);
  EXPECT_EQ(Wait(), 12);
  Run(ecFlashScreen, {31, 0, 0, 20, 2, 1, 1});
  EXPECT_EQ(Screen().FlashMode, 1);
  EXPECT_EQ(Wait(), 0) << "a repeating flash never holds the script";
  Run(ecFlashScreen, {0, 0, 0, 0, 0, 1, 2});
  EXPECT_EQ(Screen().FlashMode, 2);
  EXPECT_EQ(Screen().FlashFrames, 0);
  Run(ecFlashScreen, {9, 9, 9, 9, 9, 1, 7});
  EXPECT_EQ(Screen().FlashRed, 31) << "another mode does nothing";
}

TEST_F(ScreenCommands, ShakeModesTimedEndlessAndStop) {
  Run(ecShakeScreen, {4, 5, 2, 1});
  EXPECT_EQ(Screen().ShakeFrames, 12);
  EXPECT_EQ(Screen().ShakeMode, 0);
  EXPECT_EQ(Wait(), 12);
  Run(ecShakeScreen, {4, 5, 2, 1, 1});
  EXPECT_EQ(Screen().ShakeFrames, 65535);
  EXPECT_EQ(Screen().ShakeMode, 1);
  EXPECT_EQ(Wait(), 0);
  Run(ecShakeScreen, {0, 0, 0, 0, 2});
  EXPECT_EQ(Screen().ShakeFrames, 0);
}

TEST_F(ScreenCommands, APanWithTheFlagWaitsTheFramesComputedWhenItRan) {
  Run(ecPanScreen, {0});
  EXPECT_FALSE(VekgParty->CameraFollows);
  Run(ecPanScreen, {1});
  EXPECT_TRUE(VekgParty->CameraFollows);
  // 5 tiles right at speed 3: 1280 map units at 16 a frame, 80 frames,
  // also on this map, which is too small to scroll.
  Run(ecPanScreen, {2, 1, 5, 3, 1});
  EXPECT_EQ(VekgParty->CameraTargetX, 1024);
  EXPECT_EQ(Wait(), 80);
  Run(ecPanScreen, {3, 0, 0, 6, 0});
  EXPECT_EQ(VekgParty->CameraTargetX, 2304);
  EXPECT_EQ(Wait(), 0);
}

TEST_F(ScreenCommands, TheWeatherCommandSetsKindAndStrength) {
  Run(ecSetWeather, {3, 2});
  EXPECT_EQ(Screen().WeatherKind, wkFog);
  EXPECT_EQ(Screen().FogOpacity2, 160);
}

TEST_F(ScreenCommands, PictureIdsOutsideTheFiftyStopWithTheAssertion) {
  for (int32_t Id : {51, 0, -1}) {
    try {
      Run(ecShowPicture, {Id, 0, 10, 10, 0, 100, 0, 0, 100, 100, 100, 100, 0, 0}, "P");
      FAIL() << Id;
    } catch (const EAssertionFailed &E) {
      EXPECT_STREQ(E.what(), "Assertion failure (VGD_Picture, 526 Line)");
    }
  }
}

TEST_F(ScreenCommands, ShowPictureTakesItsPositionFromVariablesAndItsLowerTransparencyFromP14) {
  VekgSystem->SetVariable(7, 123);
  VekgSystem->SetVariable(8, -45);
  // 15 parameters: the lower half takes the upper half's transparency.
  Run(ecShowPicture, {3, 1, 7, 8, 1, 150, 30, 0, 90, 80, 70, 60, 1, 6, 55});
  TVekgPictureItem &P = *VekgPicture->GetPicture(3);
  EXPECT_DOUBLE_EQ(P.X, 123);
  EXPECT_DOUBLE_EQ(P.Y, -45);
  EXPECT_TRUE(P.MapFixed);
  EXPECT_DOUBLE_EQ(P.Magnify, 150);
  EXPECT_DOUBLE_EQ(P.BottomTransparency, 30);
  EXPECT_DOUBLE_EQ(P.Saturation, 60);
  EXPECT_EQ(P.Effect, 1);
  EXPECT_DOUBLE_EQ(P.EffectPower, 6);
  // 16 parameters: p14 is the lower half's.
  Run(ecShowPicture, {3, 0, 7, 8, 0, 100, 30, 0, 100, 100, 100, 100, 0, 6, 55, 0});
  EXPECT_DOUBLE_EQ(P.X, 7);
  EXPECT_DOUBLE_EQ(P.BottomTransparency, 55);
  EXPECT_DOUBLE_EQ(P.EffectPower, 0) << "no effect: no power";
}

TEST_F(ScreenCommands, AMovedPictureArrivesOnItsLastUpdateAndTheScriptWaitsForIt) {
  Run(ecShowPicture, {1, 0, 100, 50, 0, 100, 0, 0, 100, 100, 100, 100, 0, 0});
  // One tenth of a second: 6 frames; 17 parameters: the lower transparency from p16.
  Run(ecMovePicture, {1, 0, 160, 50, 0, 100, 20, 0, 100, 100, 100, 100, 0, 0, 1, 1, 40});
  EXPECT_EQ(Wait(), 6);
  TVekgPictureItem &P = *VekgPicture->GetPicture(1);
  EXPECT_EQ(P.TargetBottomTransparency, 40);
  EXPECT_EQ(P.TargetTopTransparency, 20);
  const double Xs[] = {110, 120, 130, 140, 150, 160, 160};
  for (double X : Xs) {
    VekgPicture->UpdateAll();
    EXPECT_DOUBLE_EQ(P.X, X);
    EXPECT_DOUBLE_EQ(P.Y, 50);
  }
  EXPECT_DOUBLE_EQ(P.BottomTransparency, 40);
  Run(ecErasePicture, {1});
  EXPECT_TRUE(P.Name.empty());
}

TEST_F(ScreenCommands, AnAnimationOnTheRunningEventWaitsTwiceItsFrames) {
  DbAnimations->SetCount(2);
  DbAnimations->GetById(1)->Frames.SetCount(7);
  DbAnimations->GetById(2)->Frames.SetCount(0);
  test::TTestCharacter &E = AddEvent(3, 4, 4);
  Run(ecShowAnimation, {1, 10005, 1, 0}, "", 3);
  EXPECT_EQ(Screen().AnimationTarget, 3);
  EXPECT_EQ(Screen().AnimationTargetObject, &E);
  EXPECT_TRUE(Screen().AnimationActive);
  EXPECT_FALSE(Screen().AnimationGlobal);
  EXPECT_EQ(Wait(), 14);
  // No minimum: an animation of no frames waits nothing.
  Run(ecShowAnimation, {2, 10001, 1, 1});
  EXPECT_EQ(Wait(), 0);
  EXPECT_TRUE(Screen().AnimationGlobal);
  // A frame without an event has no "this event".
  try {
    Run(ecShowAnimation, {1, 10005, 0, 0}, "", 0);
    FAIL();
  } catch (const Exception &X) {
    EXPECT_STREQ(X.what(), SMissingEvent);
  }
}

TEST_F(ScreenCommands, FlashCharacterFlashesTheNamedCharacterForTenthsOfASecond) {
  test::TTestCharacter &E = AddEvent(4, 2, 2);
  Run(ecFlashCharacter, {4, 31, 10, 5, 20, 2, 1});
  EXPECT_EQ(E.FlashRed, 31);
  EXPECT_EQ(E.FlashBlue, 5);
  EXPECT_DOUBLE_EQ(E.FlashStrength, 20);
  EXPECT_EQ(E.FlashFrames, 12);
  EXPECT_EQ(Wait(), 12);
}

TEST_F(ScreenCommands, AMoveRouteGivenToTheRiddenVehicleMovesTheParty) {
  TVekgCharacter *Boat = VehicleLinks().Vehicle(1);
  ASSERT_NE(Boat, nullptr);
  const std::vector<uint8_t> Route = test::RouteBytes({1, 1});
  std::vector<int32_t> Params = {10002, 3, 0, 1};
  for (uint8_t B : Route)
    Params.push_back(B + 0x100); // only the low byte of each parameter is read
  VekgParty->VehicleKind = 1;
  Run(ecSetMoveRoute, Params);
  EXPECT_TRUE(VekgParty->RouteForced);
  EXPECT_FALSE(Boat->RouteForced);
  ASSERT_TRUE(VekgParty->ForcedRoute);
  EXPECT_EQ(VekgParty->ForcedRoute->PackedCount, static_cast<int32_t>(Route.size()));
  VekgParty->CancelForcedRoute();
  VekgParty->VehicleKind = 0;
  Run(ecSetMoveRoute, Params);
  EXPECT_TRUE(Boat->RouteForced) << "on foot the boat itself takes the route";
  EXPECT_FALSE(VekgParty->RouteForced);
}

TEST_F(ScreenCommands, EraseScreenOnABlackScreenDoesNothingMore) {
  TVekFieldScene Scene;
  VekFieldScene = &Scene;
  Display.Screen.Brightness = 0;
  Run(ecEraseScreen, {0});
  EXPECT_EQ(Display.Presents, 0);
  // A visible screen is erased: an instant erase leaves it black.
  Display.Screen.Brightness = 100;
  Run(ecEraseScreen, {19});
  EXPECT_EQ(Display.Screen.Brightness, 0);
  Run(ecShowScreen, {19});
  EXPECT_EQ(Display.Screen.Brightness, 100);
  VekFieldScene = nullptr;
}

} // namespace
} // namespace fbw
