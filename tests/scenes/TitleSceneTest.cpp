// The title scene on the sample game, through the real main loop: the logo
// once per run (skipped in test play, cut short by holding the decision
// key), the title picture and music unless hidden, the command window's
// place, width and colours, and its three commands.
#include <filesystem>
#include <utility>

#include "media/NimbraBoard.h"
#include "media/NimbraSheet.h"
#include "platform/KeyState.h"
#include "platform/headless/HeadlessAudio.h"
#include "resources/BuiltinResources.h"
#include "scenes/VS_SaveFile.h"
#include "scenes/VS_Title.h"
#include "shell/DisplayAccess.h"
#include "shell/GR_System.h"
#include "shell/GameParts.h"
#include "shell/ShellContext.h"
#include "tests/scenes/SampleGameFixture.h"
#include "world/SaveData.h"
#include "world/VGD_Party.h"

namespace fbw::test {
namespace {

// Frames of the title's first build: the logo (10 black frames, a fade-in
// by 10, 20 frames, up to 60 frames, a fade-out by 10), the fade-in by 3,
// the frame that draws it, and the 7 updates of the opening window.
constexpr uint64_t LogoFrames = 10 + 10 + 20 + 60 + 10;
constexpr uint64_t TitleOpening = 34 + 1 + 6;
// Frames of the main loop's reset before the title's first step.
constexpr uint64_t ResetFrames = 20;

const std::vector<std::string> Normal = {"x", "x", "Window"};
const std::vector<std::string> TestPlay = {"TestPlay", "x", "Window"};

bool Shown(const TFrameRecord &R) {
  return R.TitleShown;
}
bool Ready(const TFrameRecord &R) {
  return R.TitleReady;
}

// A picture as the screen shows it at full brightness: the sheet drawn over black.
std::vector<uint16_t> Rendered(TNimbraSheet &Sheet) {
  TNimbraBoard Board;
  Board.SetSize(320, 240);
  Board.Draw(0, 0, Sheet, Sheet.BoundsRect());
  return {Board.Bits(), Board.Bits() + 320 * 240};
}

// Rows Top to Bottom - 1 of two 320-wide pictures are equal.
bool RowsEqual(const std::vector<uint16_t> &A, const std::vector<uint16_t> &B, int Top, int Bottom) {
  if (A.size() < 320u * 240u || B.size() < 320u * 240u)
    return false;
  return std::equal(A.begin() + Top * 320, A.begin() + Bottom * 320, B.begin() + Top * 320);
}

// Every pixel of the window's text row is empty, the shadow, or of the colour's cell.
bool RowInColour(TVekWindow &W, int32_t Row, TSystemColor Color) {
  int32_t Ink = 0;
  for (int32_t Y = 8 + 16 * Row; Y < 24 + 16 * Row; ++Y)
    for (int32_t X = 0; X < W.Contents.Width(); ++X) {
      const uint8_t P = W.Contents.ScanLine(Y)[X];
      if (P == 0 || P == 1)
        continue;
      if (P < 100 + 8 * Color || P > 107 + 8 * Color)
        return false;
      ++Ink;
    }
  return Ink > 0;
}

class TitleSceneTest : public SampleGameTest {};

TEST_F(TitleSceneTest, TheLogoShowsOnceThenTheTitleWithItsMusic) {
  std::vector<uint16_t> AtLogo, AtTitle;
  Step = [&](const TFrameRecord &R) {
    if (R.Frame == ResetFrames + 50)
      AtLogo = Env.Host().LastPicture;
    if (R.Frame == ResetFrames + LogoFrames + TitleOpening + 20)
      AtTitle = Env.Host().LastPicture;
  };
  Run(Normal, ResetFrames + LogoFrames + TitleOpening + 30);
  ASSERT_FALSE(EndedByError);
  const uint64_t First = FirstFrame(Shown);
  EXPECT_EQ(First, ResetFrames + 1);
  EXPECT_EQ(FirstFrame(Ready) - First, LogoFrames + TitleOpening);
  // The logo, then the switch is cleared for the rest of the run.
  TNimbraSheet Logo;
  Logo.SetSize(320, 240);
  auto Bytes = FindBuiltinResource("XYZ", "LOGO1");
  Logo.LoadFromXyzResource(Bytes.data(), Bytes.size(), true);
  EXPECT_TRUE(RowsEqual(AtLogo, Rendered(Logo), 0, 240));
  EXPECT_TRUE(At(First + LogoFrames - 1).ShowLogo);
  EXPECT_FALSE(At(First + LogoFrames).ShowLogo);
  // No music during the logo; the title music from the title's fade-in on.
  EXPECT_FALSE(At(First + LogoFrames - 1).MusicPlaying);
  EXPECT_TRUE(At(First + LogoFrames).MusicPlaying);
  // The title picture above the window.
  TNimbraSheet Title;
  Title.SetSize(320, 240);
  Title.LoadFromFile(Env.GameDir() + "Title/Title.png", true);
  EXPECT_TRUE(RowsEqual(AtTitle, Rendered(Title), 0, 148));
}

TEST_F(TitleSceneTest, HoldingDecisionCutsTheLogoAndTestPlaySkipsIt) {
  struct {
    std::vector<std::string> Words;
    uint64_t HoldFrom, HoldTo; // decision held (0: never)
    uint64_t Build;
  } Cases[] = {
      {Normal, 0, 0, LogoFrames + TitleOpening},
      // Held before the 60 frames begin: only the 20 fixed frames and the fades remain.
      {Normal, ResetFrames + 30, ResetFrames + 45, LogoFrames - 60 + TitleOpening},
      {TestPlay, 0, 0, TitleOpening},
  };
  for (const auto &C : Cases) {
    Step = [&](const TFrameRecord &R) {
      if (R.Frame == C.HoldFrom)
        Env.Host().KeyDown(VK::Return);
      if (R.Frame == C.HoldTo)
        Env.Host().KeyUp(VK::Return);
    };
    Run(C.Words, ResetFrames + LogoFrames + TitleOpening + 10);
    const uint64_t First = FirstFrame(Shown);
    ASSERT_NE(FirstFrame(Ready), 0u) << C.Words[0] << " " << C.HoldFrom;
    EXPECT_EQ(FirstFrame(Ready) - First, C.Build) << C.Words[0] << " " << C.HoldFrom;
    EXPECT_EQ(CurrentSceneNumber(), SceneTitle);
  }
}

TEST_F(TitleSceneTest, TheLogoIsNotShownAgainAfterAReturnToTheTitle) {
  uint64_t Pressed = 0;
  Step = [&](const TFrameRecord &R) {
    if (R.TitleReady && !Pressed)
      Tap(VK::F12), Pressed = R.Frame;
  };
  Run(Normal, ResetFrames + LogoFrames + TitleOpening + 120);
  ASSERT_NE(Pressed, 0u);
  const uint64_t Again = FirstFrame(Shown, Pressed + 2);
  ASSERT_NE(Again, 0u);
  EXPECT_FALSE(At(Again).ShowLogo);
  // A fresh title (slow fade-in, animated window) without the logo.
  EXPECT_EQ(FirstFrame(Ready, Again) - Again, TitleOpening);
}

TEST_F(TitleSceneTest, AHiddenTitleDrawsNoPictureAndPlaysNoMusic) {
  std::vector<uint16_t> Picture;
  Step = [&](const TFrameRecord &R) {
    if (R.Frame == ResetFrames + 30)
      Picture = Env.Host().LastPicture;
  };
  Run({"TestPlay", "HideTitle", "Window"}, ResetFrames + 40);
  const uint64_t First = FirstFrame(Shown);
  ASSERT_EQ(First, ResetFrames + 1);
  // No slow fade-in and no opening animation: ready at once, then a fade-in by 20.
  EXPECT_EQ(FirstFrame(Ready), First);
  EXPECT_EQ(At(First).Brightness, 20);
  EXPECT_EQ(At(First + 4).Brightness, 100);
  for (const TFrameRecord &R : Frames_)
    EXPECT_FALSE(R.MusicPlaying) << R.Frame;
  // Only the back colour (black) around the window, which sits at y 88.
  ASSERT_EQ(Picture.size(), 320u * 240u);
  EXPECT_TRUE(std::all_of(Picture.begin(), Picture.begin() + 88 * 320, [](uint16_t P) { return P == 0; }));
  EXPECT_TRUE(std::all_of(Picture.begin() + 152 * 320, Picture.end(), [](uint16_t P) { return P == 0; }));
  EXPECT_FALSE(std::all_of(Picture.begin() + 88 * 320, Picture.begin() + 152 * 320,
                           [](uint16_t P) { return P == 0; }));
}

TEST_F(TitleSceneTest, TheWindowIsAsWideAsTheLongestTermAndSitsByTheTitleSwitch) {
  EditDataBase([](TVekDataBase &D) {
    D.Vocabulary->SetTerm(TVekVocabulary::tmNewGame, "Begin anew");    // 10 bytes
    D.Vocabulary->SetTerm(TVekVocabulary::tmContinue, "Load one");     // 8
    D.Vocabulary->SetTerm(TVekVocabulary::tmShutdown, "Leave a game"); // 12
  });
  struct {
    const char *Word2;
    int32_t Y;
  } Cases[] = {{"x", 148}, {"HideTitle", 88}};
  for (const auto &C : Cases) {
    int32_t X = 0, Y = 0, W = 0, H = 0;
    Step = [&](const TFrameRecord &R) {
      if (R.TitleReady && VekTitleScene) {
        const TVekWindow &Win = VekTitleScene->CommandWindow;
        X = Win.X, Y = Win.Y, W = Win.Width, H = Win.Height;
      }
    };
    Run({"TestPlay", C.Word2, "Window"}, ResetFrames + TitleOpening + 5);
    EXPECT_EQ(W, 88) << C.Word2;
    EXPECT_EQ(X, 116) << C.Word2;
    EXPECT_EQ(Y, C.Y) << C.Word2;
    EXPECT_EQ(H, 64) << C.Word2;
  }
}

TEST_F(TitleSceneTest, WithoutSavesContinueIsGreyAndOnlyBuzzes) {
  uint64_t Ready = 0;
  bool NewGameRow = false, ContinueRow = false, ShutdownRow = false, HasSave = true;
  Step = [&](const TFrameRecord &R) {
    if (!R.TitleReady || Ready)
      return;
    Ready = R.Frame;
    HasSave = VekTitleScene->HasSave;
    TVekWindow &W = VekTitleScene->CommandWindow;
    NewGameRow = RowInColour(W, 0, 0);
    ContinueRow = RowInColour(W, 1, 3);
    ShutdownRow = RowInColour(W, 2, 0);
  };
  auto Script = Step;
  Step = [&](const TFrameRecord &R) {
    Script(R);
    if (Ready && R.Frame == Ready + 2)
      Tap(VK::Down);
    if (Ready && R.Frame == Ready + 6)
      Tap(VK::Return);
  };
  Run(TestPlay, ResetFrames + TitleOpening + 60);
  ASSERT_NE(Ready, 0u);
  EXPECT_TRUE(NewGameRow);
  EXPECT_TRUE(ContinueRow);
  EXPECT_TRUE(ShutdownRow);
  EXPECT_FALSE(HasSave);
  // The cursor moved to continue, and the decision left the title as it was.
  const TFrameRecord &Last = Frames_.back();
  EXPECT_EQ(Last.Cursor, 1);
  EXPECT_EQ(Last.Scene, SceneTitle);
  EXPECT_TRUE(Last.TitleReady);
  for (const TFrameRecord &R : Frames_) {
    if (R.Frame > Ready) {
      EXPECT_EQ(R.Brightness, 100) << R.Frame;
    }
  }
}

TEST_F(TitleSceneTest, TheCursorAndTheBuzzerAreHeardOnlyAfterTheirKeys) {
  auto *Device = dynamic_cast<HeadlessAudioDevice *>(Env.Services().audio.get());
  ASSERT_NE(Device, nullptr);
  std::vector<int16_t> Mix;
  Device->Capture = &Mix;
  uint64_t Ready = 0;
  size_t AtReady = 0, AtDown = 0, AtEnter = 0;
  Step = [&](const TFrameRecord &R) {
    if (R.TitleReady && !Ready)
      Ready = R.Frame, AtReady = Mix.size();
    if (Ready && R.Frame == Ready + 20)
      Tap(VK::Down), AtDown = Mix.size();
    if (Ready && R.Frame == Ready + 60)
      Tap(VK::Return), AtEnter = Mix.size();
  };
  // A hidden title plays no music, so only the system sounds are mixed.
  Run({"TestPlay", "HideTitle", "Window"}, ResetFrames + 100);
  Device->Capture = nullptr;
  ASSERT_NE(Ready, 0u);
  auto Loud = [&](size_t From, size_t To) {
    return std::any_of(Mix.begin() + long(From), Mix.begin() + long(std::min(To, Mix.size())),
                       [](int16_t V) { return V != 0; });
  };
  EXPECT_FALSE(Loud(AtReady, AtDown));
  EXPECT_TRUE(Loud(AtDown, AtEnter));
  EXPECT_TRUE(Loud(AtEnter, Mix.size()));
  EXPECT_EQ(Frames_.back().Scene, SceneTitle);
}

TEST_F(TitleSceneTest, UnreadableSlotsCountAsEmpty) {
  Env.WriteGameFile("Save01.vsd", "not a save");
  Env.WriteGameFile("Save15.vsd", "");
  bool HasSave = true;
  Step = [&](const TFrameRecord &R) {
    if (R.TitleReady)
      HasSave = VekTitleScene->HasSave;
  };
  Run(TestPlay, ResetFrames + TitleOpening + 5);
  EXPECT_FALSE(EndedByError);
  EXPECT_FALSE(HasSave);
}

TEST_F(TitleSceneTest, AMissingTitlePictureEndsTheGameThroughTheErrorBox) {
  std::filesystem::remove(Env.GameDir() + "Title/Title.png");
  Run(TestPlay, 200);
  EXPECT_TRUE(EndedByError);
  ASSERT_EQ(Env.Host().MessageBoxes.size(), 1u);
  EXPECT_EQ(Env.Host().MessageBoxes[0].Caption, "Sample Quest");
  EXPECT_LT(Env.Host().Frames, 200u);
}

// The title's frame drawn from nothing: the back colour, the picture at the
// board's brightness, the window.
std::vector<uint16_t> DrawnAfresh(TVekTitleScene &Title, const TNimbraBoard &Screen) {
  TNimbraBoard B;
  B.SetSize(Screen.Width(), Screen.Height());
  B.Brightness = Screen.Brightness;
  TVekSystemGraphic *Graphic = ShellContext()->SystemGraphic();
  B.FillRect(Rect(0, 0, B.Width(), B.Height()), Graphic ? Graphic->GetBackColor() : 0);
  B.Draw(0, 0, Title.Picture, Title.Picture.BoundsRect());
  Title.CommandWindow.DrawOnto(B);
  return {B.Bits(), B.Bits() + static_cast<size_t>(B.Width()) * static_cast<size_t>(B.Height())};
}

// Each frame of the waiting title shows exactly what drawing it afresh
// would, whatever changed since the last frame: the board's pixels or
// brightness, the picture's pixels, colours, key or opacity.
TEST_F(TitleSceneTest, EveryFrameOfTheWaitingTitleIsTheTitleDrawnAfresh) {
  struct Change {
    const char *What;
    std::function<void(TNimbraBoard &, TNimbraSheet &)> Make;
  };
  const Change Changes[] = {
      {"nothing", [](TNimbraBoard &, TNimbraSheet &) {}},
      {"nothing again", [](TNimbraBoard &, TNimbraSheet &) {}},
      {"the board drawn over",
       [](TNimbraBoard &S, TNimbraSheet &) { S.FillRect(Rect(0, 0, 50, 50), RGBColor(255, 0, 0)); }},
      {"the board's brightness", [](TNimbraBoard &S, TNimbraSheet &) { S.Brightness = 60; }},
      {"a pixel of the picture", [](TNimbraBoard &, TNimbraSheet &P) { P.ScanLine(20)[30] ^= 0x55; }},
      {"a pixel through the picture's pixels",
       [](TNimbraBoard &, TNimbraSheet &P) { P.PixelData()[40 * 320 + 50] ^= 0x33; }},
      {"a rectangle of the picture filled",
       [](TNimbraBoard &, TNimbraSheet &P) {
         P.FillRect(Rect(10, 60, 20, 70), static_cast<uint8_t>(std::as_const(P).ScanLine(60)[10] ^ 1));
       }},
      {"a rectangle copied into the picture",
       [](TNimbraBoard &, TNimbraSheet &P) {
         TNimbraSheet Other;
         Other.SetSize(8, 8);
         Other.FillRect(Other.BoundsRect(), static_cast<uint8_t>(std::as_const(P).ScanLine(100)[100] ^ 2));
         P.CopyRect(100, 100, Other, Other.BoundsRect());
       }},
      {"the picture mirrored", [](TNimbraBoard &, TNimbraSheet &P) { P.FlipHorizontal(); }},
      {"a colour of the picture",
       [](TNimbraBoard &, TNimbraSheet &P) {
         P.SetPaletteEntry(P.ScanLine(20)[30], 1, 2, 3);
         P.UpdateLut();
       }},
      {"the picture's key", [](TNimbraBoard &, TNimbraSheet &P) { P.Transparent = !P.Transparent; }},
      {"the picture's opacity", [](TNimbraBoard &, TNimbraSheet &P) { P.Opacity = 100; }},
      {"the board's brightness back", [](TNimbraBoard &S, TNimbraSheet &) { S.Brightness = 100; }},
  };
  bool Checked = false;
  Step = [&](const TFrameRecord &R) {
    if (!R.TitleReady || Checked || !VekTitleScene)
      return;
    Checked = true;
    TNimbraBoard &Screen = ScreenBoard();
    for (const Change &C : Changes) {
      // One frame first keeps the backdrop anew, whatever the checks of the
      // last change did to the picture, so that only this change can tell
      // the next frame to draw it again.
      VekTitleScene->Draw();
      C.Make(Screen, VekTitleScene->Picture);
      VekTitleScene->Draw();
      const std::vector<uint16_t> Shown(Screen.Bits(), Screen.Bits() + 320 * 240);
      EXPECT_EQ(Shown, DrawnAfresh(*VekTitleScene, Screen)) << C.What;
    }
  };
  Run(Normal, ResetFrames + LogoFrames + TitleOpening + 10);
  EXPECT_TRUE(Checked);
}

TEST_F(TitleSceneTest, DecisionWhileTheWindowOpensDoesNothing) {
  uint64_t Opened = 0;
  Step = [&](const TFrameRecord &R) {
    // The fade-in by 3 is over and the window is still opening.
    if (R.TitleShown && R.Brightness == 100 && !R.TitleReady && !Opened) {
      Tap(VK::Return);
      Opened = R.Frame;
    }
  };
  Run(TestPlay, ResetFrames + TitleOpening + 60);
  ASSERT_NE(Opened, 0u);
  EXPECT_GT(FirstFrame(Ready), Opened + 1);
  for (const TFrameRecord &R : Frames_)
    if (R.Frame > Opened) {
      EXPECT_EQ(R.Scene, SceneTitle) << R.Frame;
      EXPECT_EQ(R.Brightness, 100) << R.Frame;
    }
}

TEST_F(TitleSceneTest, NewGameLeavesTheTitleForTheMapAtTheStart) {
  uint64_t Pressed = 0;
  int32_t MapId = -1, X = -1, Y = -1;
  Step = [&](const TFrameRecord &R) {
    if (R.TitleReady && !Pressed)
      Tap(VK::Return), Pressed = R.Frame;
    if (Pressed && R.Scene == SceneMap && MapId < 0 && VekgParty)
      MapId = VekgParty->MapId, X = VekgParty->X, Y = VekgParty->Y;
  };
  Run(TestPlay, ResetFrames + TitleOpening + 140);
  ASSERT_NE(Pressed, 0u);
  // The fade-out by 20 (5 frames), 48 frames of black, the music stopped, 16 more frames.
  const uint64_t Fade = FirstFrame([](const TFrameRecord &R) { return R.Brightness < 100; }, Pressed);
  ASSERT_NE(Fade, 0u);
  EXPECT_EQ(At(Fade).Brightness, 80);
  EXPECT_EQ(At(Fade + 4).Brightness, 0);
  const uint64_t Map = FirstFrame([](const TFrameRecord &R) { return R.Scene == SceneMap; }, Pressed);
  EXPECT_EQ(Map, Fade + 4 + 48 + 16 + 1);
  for (uint64_t F = Fade + 5; F < Map; ++F) {
    EXPECT_EQ(At(F).Scene, SceneTitle) << F;
    EXPECT_EQ(At(F).Brightness, 0) << F;
    EXPECT_FALSE(At(F).TitleShown) << F;
  }
  // The title music is stopped before the map begins (which plays its own).
  EXPECT_FALSE(At(Map - 1).MusicPlaying);
  EXPECT_EQ(MapId, 1);
  EXPECT_EQ(X, 9);
  EXPECT_EQ(Y, 11);
  EXPECT_EQ(Frames_.back().Scene, SceneMap);
}

TEST_F(TitleSceneTest, ShutdownFadesOutAndEndsTheProgram) {
  uint64_t Ready = 0;
  Step = [&](const TFrameRecord &R) {
    if (R.TitleReady && !Ready)
      Ready = R.Frame;
    if (Ready && (R.Frame == Ready + 1 || R.Frame == Ready + 4))
      Tap(VK::Down);
    if (Ready && R.Frame == Ready + 8)
      Tap(VK::Return);
  };
  const uint64_t Limit = ResetFrames + TitleOpening + 200;
  Run(TestPlay, Limit);
  ASSERT_NE(Ready, 0u);
  EXPECT_FALSE(EndedByError);
  EXPECT_TRUE(Env.Host().Closed);
  EXPECT_LT(Env.Host().Frames, Limit);
  // A fade-out by 4: 25 frames from 96 down to 0.
  const uint64_t Fade = FirstFrame([](const TFrameRecord &R) { return R.Brightness < 100; }, Ready);
  EXPECT_EQ(At(Fade).Brightness, 96);
  EXPECT_EQ(At(Fade + 24).Brightness, 0);
  EXPECT_EQ(At(Fade).Cursor, 2);
  EXPECT_TRUE(Env.Host().MessageBoxes.empty());
}

TEST_F(TitleSceneTest, ContinueOpensTheLoadScreenAndACancelComesBackToIt) {
  enum { Start, InMap, Saved, Back, Loading, Returned } Phase = Start;
  uint64_t Rebuilt = 0;
  bool HadSave = false;
  Step = [&](const TFrameRecord &R) {
    switch (Phase) {
    case Start:
      if (R.TitleReady)
        Tap(VK::Return), Phase = InMap;
      break;
    case InMap:
      if (R.Scene == SceneMap) {
        VekgSaveData->SaveSlot(3);
        Tap(VK::F12);
        Phase = Saved;
      }
      break;
    case Saved:
      if (R.TitleReady) {
        HadSave = VekTitleScene->HasSave;
        Tap(VK::Down);
        Phase = Back;
      }
      break;
    case Back:
      if (R.Cursor == 1)
        Tap(VK::Return), Phase = Loading;
      break;
    case Loading:
      // The load screen, once faded in, is cancelled.
      if (R.Scene == SceneSaveLoad && VekSaveFileScene->Shown && R.Brightness == 100)
        Tap(VK::Escape), Phase = Returned;
      break;
    case Returned:
      if (R.TitleShown && !Rebuilt)
        Rebuilt = R.Frame;
      break;
    }
  };
  Run(TestPlay, 600);
  ASSERT_EQ(Phase, Returned);
  EXPECT_TRUE(HadSave);
  ASSERT_NE(Rebuilt, 0u);
  // Rebuilt without the slow fade-in: the window is open at once, the cursor on continue.
  EXPECT_TRUE(At(Rebuilt).TitleReady);
  EXPECT_EQ(At(Rebuilt).Cursor, 1);
  EXPECT_EQ(At(Rebuilt).Brightness, 20);
  EXPECT_TRUE(Env.Host().MessageBoxes.empty());
}

} // namespace
} // namespace fbw::test
