// Test fixture: the sample game written by fbw-makegame into the headless
// platform's game folder, and the real main form run over it frame by
// frame. Each ended frame is recorded (scene number, brightness, the title's
// state, whether music plays) and a test's own step may press keys or
// change the game at any frame.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "data/DataBaseObj.h"
#include "data/VD_Vocabulary.h"
#include "media/Sonarel.h"
#include "scenes/VS_GameOver.h"
#include "scenes/VS_Name.h"
#include "scenes/VS_Title.h"
#include "shell/GameMain.h"
#include "shell/GameParts.h"
#include "tests/support/HeadlessPlatform.h"

namespace fbw::test {

// What one ended frame showed.
struct TFrameRecord {
  uint64_t Frame = 0;
  TSceneNumber Scene = 0;
  int32_t Brightness = 0;
  bool TitleShown = false;
  bool TitleReady = false;
  bool ShowLogo = false;
  bool MusicPlaying = false;
  int32_t Cursor = 0;
};

class SampleGameTest : public HeadlessPlatformTest {
protected:
  void SetUp() override {
    const std::string Command =
        std::string(FBW_BINARY_DIR) + "/tools/fbw-makegame " + Env.GameDir() + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(Command.c_str()), 0) << Command;
  }

  // Changes the sample database before a run.
  void EditDataBase(const std::function<void(TVekDataBase &)> &Edit) {
    TVekDataBase D;
    D.Load();
    Edit(D);
    D.SaveToFile(Env.GameDir() + DataBaseFileName);
  }

  // Runs the program with the command-line words for at most Frames frames.
  void Run(std::vector<std::string> Words, uint64_t Frames) {
    Env.Services().args = std::move(Words);
    // A run of its own: frames counted from 0, no close or key left over.
    Env.Host().FrameLimit = Frames;
    Env.Host().Frames = 0;
    Env.Host().Closed = false;
    Env.Keys().ReleaseAll();
    Frames_.clear();
    NamingSkipped = false;
    Env.Host().OnFrame = [this](uint64_t F) {
      TFrameRecord R;
      R.Frame = F;
      R.Scene = CurrentSceneNumber();
      R.Brightness = GameDisplay ? GameDisplay->Board().Brightness : 0;
      if (VekTitleScene) {
        R.TitleShown = VekTitleScene->Shown;
        R.TitleReady = VekTitleScene->CommandWindow.IsReady();
        R.Cursor = VekTitleScene->CommandWindow.Index;
      }
      R.ShowLogo = ShowLogo;
      R.MusicPlaying = AudioIsMusicPlaying();
      Frames_.push_back(R);
      SkipNewGameNaming(R);
      for (int K : Releases)
        Env.Host().KeyUp(K);
      Releases.clear();
      if (Step)
        Step(R);
    };
    TFormVekGameMain Form;
    Form.FormCreate();
    Form.FormShow();
    GameDisplay->Run();
    EndedByError = GameDisplay->EndedByError();
    Form.FormDestroy();
    Env.Host().OnFrame = nullptr;
  }

  // The new game asks the first hero's name; unless a test names the hero
  // itself, that first name input is left at once, the name unchanged, as
  // if it had never been asked.
  void SkipNewGameNaming(const TFrameRecord &R) {
    if (!SkipNaming || NamingSkipped || R.Scene != 4 || !VekNameScene || !VekNameScene->Shown ||
        R.Brightness != 100)
      return;
    VekNameScene->Reset();
    CurrentSceneNumber() = SceneMap;
    NamingSkipped = true;
  }

  // One step of a scripted run: it waits until Ready (when set) holds on a
  // fully bright screen, then Act runs.
  struct TScriptStep {
    std::function<bool()> Ready;
    std::function<void()> Act;
  };
  // A new game; once on the map (fully bright, 120 frames after the new
  // game) Open runs; then Steps one after another, at least two frames
  // apart, within Frames frames. StepsDone counts the steps that ran.
  void PlayScript(const std::function<void()> &Open, std::vector<TScriptStep> Steps, uint64_t Frames) {
    size_t Next = 0;
    uint64_t NewGame = 0, Last = 0;
    bool Opened = false;
    Step = [&](const TFrameRecord &R) {
      if (R.TitleReady && !NewGame)
        Tap(0x0D), NewGame = R.Frame; // Enter: the first title command
      if (NewGame && !Opened && R.Scene == SceneMap && R.Brightness == 100 && R.Frame > NewGame + 120) {
        if (Open)
          Open();
        Opened = true, Last = R.Frame;
        return;
      }
      if (!Opened || Next >= Steps.size() || R.Frame < Last + 2 || R.Brightness != 100)
        return;
      if (Steps[Next].Ready && !Steps[Next].Ready())
        return;
      if (Steps[Next].Act)
        Steps[Next].Act();
      ++Next, Last = R.Frame;
    };
    Run(ScriptWords, Frames);
    Step = nullptr;
    StepsDone = Next;
  }

  // A key pressed now and released after the next frame.
  void Tap(int Key) {
    Env.Host().KeyDown(Key);
    Releases.push_back(Key);
  }

  // The first recorded frame at or after From that satisfies Test; 0 when none.
  uint64_t FirstFrame(const std::function<bool(const TFrameRecord &)> &Test, uint64_t From = 0) const {
    for (const TFrameRecord &R : Frames_)
      if (R.Frame >= From && Test(R))
        return R.Frame;
    return 0;
  }
  const TFrameRecord &At(uint64_t Frame) const { return Frames_.at(Frame - 1); }

  std::vector<TFrameRecord> Frames_;
  std::function<void(const TFrameRecord &)> Step;
  std::vector<int> Releases;
  bool EndedByError = false;
  bool SkipNaming = true;
  // The command-line words of PlayScript: test play in a window.
  std::vector<std::string> ScriptWords = {"TestPlay", "x", "Window"};
  size_t StepsDone = 0;
  bool NamingSkipped = false;
};

} // namespace fbw::test
