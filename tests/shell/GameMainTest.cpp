// The main form and the main loop on the headless backend, with test
// scenes in the scene slots: the command-line words, the start-up check,
// the reset with F12 held, scene changes, skipped drawing under lag, empty
// frames, the close and the error box.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "data/AssetLookup.h"
#include "media/Exceptions.h"
#include "media/Random.h"
#include "platform/Settings.h"
#include "shell/GameMain.h"
#include "media/NimbraSheet.h"
#include "world/SaveData.h"
#include "world/VGD_Screen.h"
#include "tests/support/HeadlessPlatform.h"

namespace fbw {
namespace {

// What the main loop asked of one test scene, by frame; kept by the test,
// since the scenes themselves are freed when the form ends.
struct SceneRecord {
  // Counters are raised before OnUpdate runs, so Updates == 1 in a hook means the first call. They
  // go on counting across resets of the scene.
  int Resets = 0, Updates = 0, Draws = 0;
  std::vector<uint64_t> UpdateFrames, DrawFrames;
  std::function<void(SceneRecord &)> OnUpdate;
  bool ForceDraw = false;
  bool Freed = false;
};

// Frames ended so far, as the headless host counts them.
uint64_t CurrentFrame = 0;

// A scene that writes what happens to it into the fixture's record and log. It holds both by
// reference, so it must be freed while the fixture still lives.
struct LogScene {
  LogScene(SceneRecord &R, std::vector<std::string> &L, std::string N) : Rec(R), Log(L), Name(std::move(N)) {}
  ~LogScene() {
    Rec.Freed = true;
    Log.push_back(Name);
  }
  void Reset() { ++Rec.Resets; }
  void Update() {
    ++Rec.Updates;
    Rec.UpdateFrames.push_back(CurrentFrame);
    // The hook may throw, and by then the call is already counted. ForceDraw is copied afterwards,
    // so a value set in the hook holds for the drawing decision of the same frame.
    if (Rec.OnUpdate)
      Rec.OnUpdate(Rec);
    ForceDraw = Rec.ForceDraw;
  }
  void Draw() {
    ++Rec.Draws;
    Rec.DrawFrames.push_back(CurrentFrame);
  }
  SceneRecord &Rec;
  std::vector<std::string> &Log;
  std::string Name;
  bool ForceDraw = false;
};

class GameMainTest : public test::HeadlessPlatformTest {
protected:
  void SetUp() override {
    // The program reads its flag and title from this ini, named like the program file. The program
    // file itself must exist as well, or it counts as read-only.
    Env.WriteGameFile("FBW_RT.ini", "[FBW_RT]\nFullPackageFlag=1\nGameTitle=Test Game\n");
    Env.WriteGameFile("FBW_RT", "program");
    Env.WriteEmptyGame();
    Words({"x", "x", "Window"});
    // CurrentFrame is a global that outlives each test, so it is set back to 0 here along with the
    // new hook.
    Env.Host().OnFrame = [](uint64_t F) { CurrentFrame = F; };
    CurrentFrame = 0;
  }
  // The words are read in FormCreate, so they have to be set before it.
  void Words(std::vector<std::string> W) { Env.Services().args = std::move(W); }
  // Fills a scene slot, which then owns the scene. The returned record belongs to the fixture and
  // stays readable after the scene is gone.
  SceneRecord &Put(TSceneNumber N) {
    GameScenes[N] = MakeSceneSlot(std::make_unique<LogScene>(Records[N], Log, "scene" + std::to_string(N)));
    return Records[N];
  }
  // Runs the program with the given scenes for at most Frames frames.
  int RunForm(TFormVekGameMain &Form, uint64_t Frames, const std::function<void()> &Scenes) {
    // The order matters: the limit comes first, the scenes go into the slots once the form is set
    // up, and FormDestroy frees them, which fills Log. The display object is still read after
    // that, to give 1 for an end by error and 0 otherwise.
    Env.Host().FrameLimit = Frames;
    Form.FormCreate();
    Form.FormShow();
    Scenes();
    GameDisplay->Run();
    Form.FormDestroy();
    return GameDisplay->EndedByError() ? 1 : 0;
  }
  std::vector<std::string> Log; // scenes in the order they were freed
  SceneRecord Records[SceneCount];
};

TEST_F(GameMainTest, CommandLineWords) {
  // Each word counts only in its own place and in exact spelling: first the play mode, second the
  // title, third the window. Lower case, capitals throughout or a stray space leave the default. A
  // battle test is also a test play and has no logo, but keeps the title.
  struct {
    std::vector<std::string> Words;
    bool Battle, Test, Logo, Title;
    TScreenMode Mode;
  } Cases[] = {
      {{}, false, false, true, true, smFullScreen},
      {{"TestPlay", "HideTitle", "Window"}, false, true, false, false, smWindow},
      {{"BattleTest"}, true, true, false, true, smFullScreen},
      {{"BattleTest", "ShowTitle", "window"}, true, true, false, true, smFullScreen},
      {{"testplay", "hidetitle", "WINDOW"}, false, false, true, true, smFullScreen},
      {{"TestPlay ", " HideTitle", "Window "}, false, false, true, true, smFullScreen},
      {{"x", "x", "Window"}, false, false, true, true, smWindow},
      {{"", "", "Window", "1", "2"}, false, false, true, true, smWindow},
  };
  for (const auto &C : Cases) {
    Words(C.Words);
    TFormVekGameMain Form;
    Form.FormCreate();
    std::string Label = C.Words.empty() ? "(none)" : C.Words[0];
    EXPECT_EQ(IsBattleTest, C.Battle) << Label;
    EXPECT_EQ(IsTestPlay, C.Test) << Label;
    EXPECT_EQ(ShowLogo, C.Logo) << Label;
    EXPECT_EQ(ShowTitle, C.Title) << Label;
    EXPECT_EQ(GameDisplay->ScreenMode(), C.Mode) << Label;
    // The host's own state must agree with the mode the display reports.
    EXPECT_EQ(Env.Host().FullScreen, C.Mode == smFullScreen) << Label;
  }
}

TEST_F(GameMainTest, FormCreateSetsTheDisplayTitleFolderNameAndReadOnlyFlag) {
  TFormVekGameMain Form;
  Form.FormCreate();
  EXPECT_EQ(GameDisplay->FrameRate(), 60);
  EXPECT_EQ(GameDisplay->MaxLag(), 20);
  EXPECT_TRUE(GameDisplay->ScreenZoom());
  EXPECT_EQ(Env.Host().WindowWidth, 640);
  EXPECT_EQ(Env.Host().WindowHeight, 480);
  EXPECT_EQ(Form.Caption, "Test Game");
  EXPECT_EQ(Env.Host().Caption, "Test Game");
  EXPECT_EQ(GameDisplay->ApplicationTitle, "Test Game");
  EXPECT_EQ(GameFolderName, "game");
  EXPECT_FALSE(ExeReadOnly);
  EXPECT_FALSE(Env.Host().ScreenSaver);
}

TEST_F(GameMainTest, ReadOnlyByPermissionBitsAndAMissingProgramFileCountsAsReadOnly) {
  // The owner's write bit decides these cases: 0755 and 0700 have it, 0555 and 0444 do not.
  struct {
    mode_t Mode;
    bool ReadOnly;
  } Cases[] = {{0755, false}, {0555, true}, {0444, true}, {0700, false}};
  for (const auto &C : Cases) {
    ASSERT_EQ(::chmod((Env.GameDir() + "FBW_RT").c_str(), C.Mode), 0);
    TFormVekGameMain Form;
    Form.FormCreate();
    EXPECT_EQ(ExeReadOnly, C.ReadOnly) << std::oct << C.Mode;
  }
  Env.Services().programPath = Env.GameDir() + "Missing";
  TFormVekGameMain Form;
  Form.FormCreate();
  EXPECT_TRUE(ExeReadOnly);
}

TEST_F(GameMainTest, TitleComesFromTheIniNamedLikeTheProgram) {
  // The ini name is the program name with its extension replaced, but the section stays FBW_RT. A
  // missing key or file gives "Untitled", while a key with nothing after it gives an empty title.
  struct {
    std::string Program, IniName, Ini, Title;
  } Cases[] = {
      {"FBW_RT", "FBW_RT.ini", "[FBW_RT]\nGameTitle=Mine\n", "Mine"},
      {"FBW_RT", "FBW_RT.ini", "[FBW_RT]\nFullPackageFlag=1\n", "Untitled"},
      {"FBW_RT", "FBW_RT.ini", "[FBW_RT]\nGameTitle=\n", ""},
      {"Play.bin", "Play.ini", "[FBW_RT]\nGameTitle=Linked\n", "Linked"},
      {"Play.bin", "FBW_RT.ini", "[FBW_RT]\nGameTitle=Other\n", "Untitled"},
  };
  for (const auto &C : Cases) {
    // Both possible names are removed, so that an ini left by an earlier case cannot supply the
    // title.
    std::filesystem::remove(Env.GameDir() + "FBW_RT.ini");
    std::filesystem::remove(Env.GameDir() + "Play.ini");
    Env.WriteGameFile(C.IniName, C.Ini);
    Env.Services().programPath = Env.GameDir() + C.Program;
    TFormVekGameMain Form;
    Form.FormCreate();
    EXPECT_EQ(Form.Caption, C.Title) << C.Program << " " << C.IniName;
  }
}

TEST_F(GameMainTest, MissingPackageShowsOnlyTheBoxAndEndsWithStatus0) {
  // Replaces the fixture's ini, which has the flag set to 1.
  Env.WriteGameFile("FBW_RT.ini", "[FBW_RT]\nFullPackageFlag=0\n");
  EXPECT_EQ(ProgramEntry(), 0);
  ASSERT_EQ(Env.Host().MessageBoxes.size(), 1u);
  EXPECT_EQ(Env.Host().MessageBoxes[0].Caption, "Fablewright");
  EXPECT_EQ(Env.Host().MessageBoxes[0].Text,
            "The Fablewright Runtime Package is not present or not registered.");
  EXPECT_EQ(Env.Host().MessageBoxes[0].Icon, MessageIcon::None);
  // The check comes before the display is opened: no window, no picture, no change to full screen.
  EXPECT_FALSE(Env.Host().Opened);
  EXPECT_EQ(Env.Host().Presents, 0u);
  EXPECT_FALSE(Env.Host().FullScreen);
  EXPECT_EQ(GameFolder, ""); // emptied when the program ends
}

TEST_F(GameMainTest, APackageFolderOrTheFlagLetsTheProgramStart) {
  // Any one of the three is enough: the flag, a QPK folder or the stored package path. The last
  // case shows that the path counts even with the flag at 0.
  struct {
    std::string Ini;
    bool Qpk;
    std::string Setting;
  } Cases[] = {
      {"[FBW_RT]\nFullPackageFlag=1\n", false, ""},
      {"", true, ""},
      {"[FBW_RT]\nFullPackageFlag=0\n", false, "/somewhere/pkg"},
  };
  for (const auto &C : Cases) {
    Env.WriteGameFile("FBW_RT.ini", C.Ini);
    if (C.Qpk)
      std::filesystem::create_directories(Env.GameDir() + "QPK");
    if (!C.Setting.empty())
      Platform::Current().settings->Set(PackagePathKey, C.Setting);
    // The host keeps counting frames from case to case, so the limit is set relative to the count
    // so far.
    uint64_t Frames = Env.Host().Frames;
    Env.Host().FrameLimit = Frames + 30;
    EXPECT_EQ(ProgramEntry(), 0) << C.Ini;
    EXPECT_TRUE(Env.Host().MessageBoxes.empty()) << C.Ini;
    EXPECT_EQ(Env.Host().Frames, Frames + 30) << C.Ini;
    // Folder and setting are undone, so that the next case starts with only what it sets itself.
    std::filesystem::remove_all(Env.GameDir() + "QPK");
    Platform::Current().settings->Set(PackagePathKey, "");
  }
}

TEST_F(GameMainTest, ResetBlacksTheScreenResetsEverySceneButDebugThenOpensTheTitle) {
  TFormVekGameMain Form;
  RunForm(Form, 40, [&] {
    for (TSceneNumber N = 0; N < SceneCount; ++N)
      Put(N);
  });
  for (TSceneNumber N = 0; N < SceneCount; ++N)
    EXPECT_EQ(Records[N].Resets, N == SceneDebug ? 0 : 1) << int(N);
  // 20 frames of black, then the title runs, one step a frame; the close
  // request after frame 40 is seen in the next frame's wait.
  ASSERT_FALSE(Records[SceneTitle].UpdateFrames.empty());
  EXPECT_EQ(Records[SceneTitle].UpdateFrames.front(), 20u);
  // Frames 20 to 40 inclusive make 21 steps.
  EXPECT_EQ(Records[SceneTitle].Updates, 21);
  EXPECT_EQ(Records[SceneTitle].Draws, 21);
  EXPECT_EQ(Records[0].Updates, 0);
  EXPECT_EQ(Env.Host().Frames, 40u);
  // The frame count equals the title's steps, so the 20 black frames are not part of it.
  EXPECT_EQ(CurrentFrameCount(), 21);
  std::vector<std::string> Order;
  for (TSceneNumber N = 0; N < SceneCount; ++N)
    Order.push_back("scene" + std::to_string(N));
  EXPECT_EQ(Log, Order); // freed map to debug
}

TEST_F(GameMainTest, HoldingF12KeepsTheResetBlackUntilReleasedThen20MoreFrames) {
  // F12 goes down at frame 30 and up at frame 50. The title stops after frame 30 and comes back at
  // 50 + 20 = 70.
  Env.Host().SetScript({{30, VK::F12, true}, {50, VK::F12, false}});
  TFormVekGameMain Form;
  SceneRecord *Title = &Records[SceneTitle];
  RunForm(Form, 100, [&] { Put(SceneTitle); });
  // One reset at the start and one for F12; holding the key does not add more.
  EXPECT_EQ(Title->Resets, 2);
  // The title ran up to the press, then not while F12 was held and for 20 frames after.
  std::vector<uint64_t> Gap;
  // Two updates that are not on neighbouring frames mark a pause. The size check below only shows
  // that one was found, since a later pause would replace an earlier one.
  for (size_t I = 1; I < Title->UpdateFrames.size(); ++I)
    if (Title->UpdateFrames[I] != Title->UpdateFrames[I - 1] + 1)
      Gap = {Title->UpdateFrames[I - 1], Title->UpdateFrames[I]};
  ASSERT_EQ(Gap.size(), 2u);
  EXPECT_EQ(Gap[0], 30u);
  EXPECT_EQ(Gap[1], 70u);
  // The screen stayed black with brightness 0 after the reset.
  EXPECT_EQ(GameDisplay->Board().Brightness, 0);
}

TEST_F(GameMainTest, ASceneChangeSkipsDrawingAndWaitingForThatFrame) {
  TFormVekGameMain Form;
  SceneRecord *Title = &Records[SceneTitle], *Menu = &Records[1];
  uint64_t PresentsAtChange = 0, FramesAtChange = 0;
  RunForm(Form, 30, [&] {
    Put(SceneTitle);
    Put(1);
    Title->OnUpdate = [&](SceneRecord &S) {
      // The third update changes the scene, so its drawing is dropped and the title ends with
      // three updates but two draws. The counts are noted here to compare with those at the menu's
      // first update.
      if (S.Updates == 3) {
        CurrentSceneNumber() = 1;
        PresentsAtChange = Env.Host().Presents;
        FramesAtChange = Env.Host().Frames;
      }
    };
    Menu->OnUpdate = [&](SceneRecord &S) {
      if (S.Updates == 1) {
        EXPECT_EQ(Env.Host().Presents, PresentsAtChange); // no present in between
        EXPECT_EQ(Env.Host().Frames, FramesAtChange);     // and no wait
      }
    };
  });
  EXPECT_EQ(Title->Updates, 3);
  EXPECT_EQ(Title->Draws, 2);
  // The new scene starts in the very frame in which the old one stopped.
  EXPECT_EQ(Menu->UpdateFrames.front(), Title->UpdateFrames.back());
  EXPECT_EQ(Menu->Draws, Menu->Updates);
}

TEST_F(GameMainTest, UnderLagOnlyTheMapIsDrawnAndOnlyWhenItAsks) {
  TFormVekGameMain Form;
  SceneRecord *Title = &Records[SceneTitle], *Map = &Records[SceneMap];
  RunForm(Form, 80, [&] {
    Put(SceneTitle);
    Put(SceneMap);
    Title->OnUpdate = [&](SceneRecord &S) {
      // At 60 frames a second 250 ms are 15 frames, above the 10 at which drawing is skipped.
      if (S.Updates == 2)
        Env.Clock().SleepMs(250); // 15 frames behind
      if (S.Updates == 20)
        CurrentSceneNumber() = SceneMap;
    };
    Map->OnUpdate = [&](SceneRecord &S) {
      // The map asks to be drawn in even updates only, so that drawn and skipped frames alternate
      // while the lag lasts.
      S.ForceDraw = S.Updates % 2 == 0;
      if (S.Updates == 2)
        Env.Clock().SleepMs(300); // 17 frames behind, working off one a frame
    };
  });
  // The title skipped its drawing while the lag was 10 frames or more.
  EXPECT_LT(Title->Draws, Title->Updates - 4);
  EXPECT_GT(Title->Draws, 5);
  // The map was drawn under lag only in the frames it asked for.
  int Lagging = 0;
  // Indices 2 to 7 are updates 3 to 8, right after the delay in update 2. The even ones among them
  // are 4, 6 and 8, hence three draws.
  for (int U = 2; U < 8; ++U)
    Lagging += std::count(Map->DrawFrames.begin(), Map->DrawFrames.end(), Map->UpdateFrames[U]) ? 1 : 0;
  EXPECT_EQ(Lagging, 3);
}

TEST_F(GameMainTest, ASceneNumberWithoutASceneRunsEmptyFrames) {
  TFormVekGameMain Form;
  SceneRecord *Title = &Records[SceneTitle];
  uint64_t PresentsBefore = 0;
  RunForm(Form, 60, [&] {
    Put(SceneTitle);
    Title->OnUpdate = [&](SceneRecord &S) {
      if (S.Updates == 5) {
        // No test scene was put in slot 9, yet the loop must go on: it neither fails nor returns
        // to the title.
        CurrentSceneNumber() = 9;
        PresentsBefore = Env.Host().Presents;
      }
    };
  });
  EXPECT_EQ(Title->Updates, 5);
  EXPECT_EQ(CurrentSceneNumber(), 9);
  // Frames 21 to 60 and the step after the close request are all counted,
  // and so is the step that changed the scene without waiting.
  EXPECT_EQ(CurrentFrameCount(), 42);
  EXPECT_GE(Env.Host().Presents - PresentsBefore, 34u); // and presented
}

TEST_F(GameMainTest, CloseClearsTheScreenTwiceThenEndsNormally) {
  TFormVekGameMain Form;
  EXPECT_EQ(RunForm(Form, 25,
                    [&] {
                      Put(SceneTitle).OnUpdate = [](SceneRecord &) {
                        // The pixel is painted in each update, so only a clearing after the last
                        // one can leave it black.
                        GameDisplay->Board().ScanLine(5)[7] = 0xFFFF;
                      };
                    }),
            0);
  EXPECT_TRUE(GameDisplay->Terminated());
  EXPECT_FALSE(GameDisplay->EndedByError());
  EXPECT_FALSE(GameDisplay->HasBoard());
  // The host keeps the picture as one run of 320 pixels a row, so row 5, column 7 is entry 1607.
  EXPECT_EQ(Env.Host().LastPicture[5 * 320 + 7], 0); // cleared before the close
  EXPECT_TRUE(Env.Host().Closed);
  EXPECT_TRUE(Env.Host().ScreenSaver);
  EXPECT_EQ(GameInput, nullptr);
  EXPECT_TRUE(Env.Host().MessageBoxes.empty());
}

TEST_F(GameMainTest, AFailureInASceneEndsThroughTheErrorBoxInAWindow) {
  // No words means full screen, so the switch to a window for the error box can be seen below.
  Words({});
  TFormVekGameMain Form;
  EXPECT_EQ(RunForm(Form, 100,
                    [&] {
                      Put(SceneTitle).OnUpdate = [](SceneRecord &S) {
                        if (S.Updates == 4)
                          throw Exception("Event call stack overflow.");
                      };
                    }),
            1);
  ASSERT_EQ(Env.Host().MessageBoxes.size(), 1u);
  EXPECT_EQ(Env.Host().MessageBoxes[0].Caption, "Test Game");
  EXPECT_EQ(Env.Host().MessageBoxes[0].Text, "Event call stack overflow.");
  EXPECT_EQ(Env.Host().MessageBoxes[0].Icon, MessageIcon::Error);
  EXPECT_EQ(GameDisplay->ScreenMode(), smWindow);
  // The failure ended the loop, not the frame limit.
  EXPECT_LT(Env.Host().Frames, 100u);
}

TEST_F(GameMainTest, AFailureBeforeTheTitleIsReadHasTheProgramNameAsCaption) {
  struct {
    std::string Program, Caption;
  } Cases[] = {{"FBW_RT", "FBW_RT"}, {"Play.bin", "Play"}};
  for (const auto &C : Cases) {
    Env.Host().MessageBoxes.clear();
    // The display fails to open before the title is read, so the caption falls back on the program
    // name without its extension.
    Env.Host().OpenResult = false; // the display cannot be opened
    Env.Services().programPath = Env.GameDir() + C.Program;
    TFormVekGameMain Form;
    EXPECT_EQ(Form.Run(), 1) << C.Program;
    ASSERT_EQ(Env.Host().MessageBoxes.size(), 1u) << C.Program;
    EXPECT_EQ(Env.Host().MessageBoxes[0].Caption, C.Caption);
    EXPECT_EQ(Env.Host().MessageBoxes[0].Text, "The display could not be opened.");
  }
}

TEST_F(GameMainTest, ASilentFailureAndTheResetReturnToTheTitle) {
  TFormVekGameMain Form;
  SceneRecord *Title = &Records[SceneTitle];
  RunForm(Form, 120, [&] {
    Put(SceneTitle);
    // Updates is not set back by a reset, so each of the two conditions is met just once.
    Title->OnUpdate = [](SceneRecord &S) {
      if (S.Updates == 3)
        throw EAbort();
      if (S.Updates == 6)
        GameDisplay->Reset();
    };
  });
  // One reset at the start, one after the EAbort and one after the call to Reset. Neither of the
  // last two shows a box or ends the program.
  EXPECT_EQ(Title->Resets, 3);
  EXPECT_TRUE(Env.Host().MessageBoxes.empty());
  EXPECT_FALSE(GameDisplay->EndedByError());
}

TEST_F(GameMainTest, ABattleTestEndsTheProgramWhenTheBattleSceneIsLeft) {
  Words({"BattleTest", "x", "Window", "1", "0", "0", "0"});
  TFormVekGameMain Form;
  SceneRecord *Battle = &Records[SceneBattle];
  EXPECT_EQ(RunForm(Form, 1000,
                    [&] {
                      Put(SceneBattle);
                      Battle->OnUpdate = [](SceneRecord &S) {
                        // Leaving the battle for any scene would normally continue there; in a
                        // battle test it ends the program, so no map scene is needed here.
                        if (S.Updates == 10)
                          CurrentSceneNumber() = SceneMap;
                      };
                    }),
            0);
  EXPECT_EQ(Battle->Updates, 10);
  EXPECT_TRUE(GameDisplay->Terminated());
  // About 20 black frames and 10 battle updates, far below the limit of 1000, so the program ended
  // by itself.
  EXPECT_LT(Env.Host().Frames, 40u);
}

TEST_F(GameMainTest, FormShowRepaintsOnlyAWindow) {
  // A window is repainted once at 32-bit depth. At 8 bits it gets the notice in place of a
  // picture, and full screen gets neither.
  struct {
    std::vector<std::string> Words;
    int Depth;
    uint64_t Presents;
    const char *Notice;
  } Cases[] = {{{"x", "x", "Window"}, 32, 1, ""},
               {{"x", "x", "Window"}, 8, 0, "Press F4 key to change to full screen."},
               {{}, 32, 0, ""}};
  for (const auto &C : Cases) {
    Words(C.Words);
    Env.Host().Depth = C.Depth;
    Env.Host().Notice.clear();
    TFormVekGameMain Form;
    Form.FormCreate();
    // Taken after FormCreate, so only what FormShow presents is counted.
    uint64_t Before = Env.Host().Presents;
    Form.FormShow();
    EXPECT_EQ(Env.Host().Presents - Before, C.Presents) << C.Depth << " " << C.Words.size();
    EXPECT_EQ(Env.Host().Notice, C.Notice) << C.Depth << " " << C.Words.size();
  }
}

TEST_F(GameMainTest, TheRandomGeneratorIsSeededFromThePlatform) {
  Env.Services().randomSeed = 12345;
  TFormVekGameMain Form;
  Form.FormCreate();
  Form.FormShow();
  // The first draws after the seed are the screen effects' fog shades,
  // Random(3) + 1 each, in the order the generator gives them.
  ASSERT_NE(VekgScreen, nullptr);
  uint32_t Seed = 12345;
  for (int32_t X = 0; X < 16; ++X) {
    // The generator's step relies on 32-bit wraparound. From 12345 the first state is 1655067934;
    // times 3, the upper 32 bits are 1, so the first shade is 2. Any extra draw before the fog
    // would shift the whole row.
    Seed = Seed * 134775813u + 1u;
    const int32_t Shade = static_cast<int32_t>((static_cast<uint64_t>(Seed) * 3) >> 32) + 1;
    EXPECT_EQ(VekgScreen->FogSheet->ScanLine(0)[X], Shade) << X;
  }
}

} // namespace
} // namespace fbw

namespace fbw {
namespace {

// The three scene types differ only in ForceDraw: a data member, a member function, or none at
// all.
struct FlagScene {
  void Reset() {}
  void Update() {}
  void Draw() {}
  bool ForceDraw = true;
};
struct QueryScene {
  void Reset() {}
  void Update() {}
  void Draw() {}
  bool ForceDraw() const { return true; }
};
struct PlainScene {
  void Reset() {}
  void Update() {}
  void Draw() {}
};

TEST(SceneSlotTest, ForceDrawFromAFlagAQueryOrNeither) {
  // The slot takes whichever form the scene type offers and falls back to false, so a scene that
  // has no ForceDraw can still be put in a slot.
  EXPECT_TRUE(MakeSceneSlot(std::make_unique<FlagScene>())->ForceDraw());
  EXPECT_TRUE(MakeSceneSlot(std::make_unique<QueryScene>())->ForceDraw());
  EXPECT_FALSE(MakeSceneSlot(std::make_unique<PlainScene>())->ForceDraw());
}

} // namespace
} // namespace fbw
