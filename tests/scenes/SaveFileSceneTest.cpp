// The save and load scene on the sample game: where the cursor starts in
// each mode, the slide of the list past its edges, saving (the count raised
// before the write), loading from the title's continue, the buzzer on an
// empty slot, cancel back to the title, and a damaged slot file that shows
// as empty and is never changed by looking at it.
#include <filesystem>
#include <fstream>

#include "platform/KeyState.h"
#include "scenes/VS_SaveFile.h"
#include "tests/scenes/SampleGameFixture.h"
#include "world/SaveData.h"
#include "world/VGD_Party.h"
#include "world/VGD_PartyInfo.h"
#include "world/VGD_System.h"

namespace fbw::test {
namespace {

const std::vector<std::string> Words = {"TestPlay", "x", "Window"};

class SaveFileSceneTest : public SampleGameTest {
protected:
  // Saves slot Slot now with the given save time.
  static void SaveAt(int32_t Slot, double Time) {
    VekgSaveHeader->NowSource = [Time] { return Time; };
    VekgSaveData->SaveSlot(Slot);
    VekgSaveHeader->NowSource = nullptr;
  }
  // Opens the scene from a ready title in the given mode, once.
  void OpenFromTitle(const TFrameRecord &R, uint8_t SaveMode) {
    if (!R.TitleReady || Opened)
      return;
    VekSaveFileScene->SaveMode = SaveMode;
    VekSaveFileScene->FromMenu = 0;
    CurrentSceneNumber() = SceneSaveLoad;
    Opened = R.Frame;
  }
  // The scene is built and faded in.
  static bool Ready(const TFrameRecord &R) {
    return R.Scene == SceneSaveLoad && VekSaveFileScene->Shown && R.Brightness == 100;
  }
  std::string SlotFile(int32_t Slot) const {
    char Name[32];
    std::snprintf(Name, sizeof Name, "Save%.2d.vsd", Slot);
    return Env.GameDir() + Name;
  }
  uint64_t Opened = 0;
};

TEST_F(SaveFileSceneTest, LoadModeStartsOnTheNewestSlotAndADamagedSlotShowsEmpty) {
  const std::string Damaged = "VekSaveData but not really a save";
  bool Saved = false;
  int32_t Current = 0, Top = 0;
  double Stamps[SaveSlotCount + 1] = {};
  Step = [&](const TFrameRecord &R) {
    if (R.TitleReady && !Saved) {
      SaveAt(2, 100.0);
      SaveAt(7, 200.0);
      Env.WriteFile(SlotFile(3), Damaged);
      Saved = true;
    }
    OpenFromTitle(R, 0);
    if (Opened && Ready(R) && !Current) {
      Current = VekSaveFileScene->CurrentSlot;
      Top = VekSaveFileScene->TopSlot;
      for (int32_t I = 1; I <= SaveSlotCount; ++I)
        Stamps[I] = VekSaveFileScene->Slot(I).TimeStamp;
    }
  };
  Run(Words, 400);
  ASSERT_NE(Opened, 0u);
  EXPECT_FALSE(EndedByError);
  EXPECT_TRUE(Env.Host().MessageBoxes.empty());
  EXPECT_EQ(Current, 7);
  EXPECT_EQ(Top, 5);
  for (int32_t I = 1; I <= SaveSlotCount; ++I)
    EXPECT_EQ(Stamps[I], I == 2 ? 100.0 : I == 7 ? 200.0 : 0.0) << I;
  std::ifstream In(SlotFile(3), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(In), {}), Damaged);
}

TEST_F(SaveFileSceneTest, TheNewestSlotWinsAndTheLowestOnATie) {
  struct {
    std::vector<std::pair<int32_t, double>> Saves;
    int32_t Current, Top;
  } Cases[] = {
      {{}, 1, 1},
      {{{4, 50.0}, {9, 50.0}}, 4, 2},
      {{{15, 10.0}, {1, 5.0}}, 15, 13},
  };
  for (const auto &C : Cases) {
    for (int32_t I = 1; I <= SaveSlotCount; ++I)
      std::filesystem::remove(SlotFile(I));
    Opened = 0;
    bool Saved = false;
    int32_t Current = 0, Top = 0;
    Step = [&](const TFrameRecord &R) {
      if (R.TitleReady && !Saved) {
        for (const auto &S : C.Saves)
          SaveAt(S.first, S.second);
        Saved = true;
      }
      OpenFromTitle(R, 0);
      if (Opened && Ready(R) && !Current)
        Current = VekSaveFileScene->CurrentSlot, Top = VekSaveFileScene->TopSlot;
    };
    Run(Words, 400);
    EXPECT_EQ(Current, C.Current);
    EXPECT_EQ(Top, C.Top);
  }
}

TEST_F(SaveFileSceneTest, MovingPastTheLastVisibleSlotSlidesAndSavingRaisesTheCountFirst) {
  uint64_t ReadyAt = 0, DownAt = 0, SavedAt = 0;
  std::vector<int32_t> Offsets;
  int32_t TopBefore = 0, TopAfter = 0, CurrentAfterSlide = 0, FileCount = 0, FileLast = 0;
  TSceneNumber AfterSave = SceneSaveLoad;
  uint64_t NewGame = 0;
  Step = [&](const TFrameRecord &R) {
    // A new game, then the save screen opened on the map.
    if (R.TitleReady && !NewGame)
      Tap(VK::Return), NewGame = R.Frame;
    if (NewGame && !Opened && R.Scene == SceneMap && R.Brightness == 100) {
      VekSaveFileScene->SaveMode = 1;
      VekSaveFileScene->FromMenu = 0;
      CurrentSceneNumber() = SceneSaveLoad;
      Opened = R.Frame;
    }
    if (!Opened)
      return;
    if (!ReadyAt && Ready(R)) {
      ReadyAt = R.Frame;
      TopBefore = VekSaveFileScene->TopSlot;
    }
    if (!ReadyAt)
      return;
    // Down three times, one a few frames apart: 1 to 2, 2 to 3, then 3 to 4 slides.
    if (R.Frame == ReadyAt + 2 || R.Frame == ReadyAt + 6 || R.Frame == ReadyAt + 10)
      Tap(VK::Down);
    if (R.Frame == ReadyAt + 12)
      DownAt = R.Frame;
    if (DownAt && R.Frame >= DownAt && R.Frame <= DownAt + 9 && R.Scene == SceneSaveLoad) {
      Offsets.push_back(VekSaveFileScene->SlideOffset);
      // A key pressed during the slide is not taken.
      if (R.Frame == DownAt + 2)
        Tap(VK::Down);
    }
    if (R.Frame == DownAt + 12 && DownAt) {
      TopAfter = VekSaveFileScene->TopSlot;
      CurrentAfterSlide = VekSaveFileScene->CurrentSlot;
      Tap(VK::Return);
      SavedAt = R.Frame;
    }
    // Read back what the slot holds.
    if (SavedAt && !FileCount && R.Scene != SceneSaveLoad) {
      AfterSave = R.Scene;
      if (VekgSaveData->LoadSlot(4))
        FileCount = VekgSystem->SaveCount, FileLast = VekgSystem->LastSaveSlot;
      CurrentSceneNumber() = SceneMap;
    }
  };
  Run(Words, 700);
  EXPECT_FALSE(EndedByError);
  ASSERT_NE(ReadyAt, 0u);
  ASSERT_NE(SavedAt, 0u);
  EXPECT_EQ(TopBefore, 1);
  EXPECT_EQ(TopAfter, 2);
  EXPECT_EQ(CurrentAfterSlide, 4);
  // 64 pixels at 8 a frame.
  ASSERT_GE(Offsets.size(), 9u);
  const size_t First = std::find(Offsets.begin(), Offsets.end(), -56) - Offsets.begin();
  ASSERT_LT(First + 7, Offsets.size());
  for (size_t I = 0; I < 7; ++I)
    EXPECT_EQ(Offsets[First + I], -56 + 8 * static_cast<int32_t>(I)) << I;
  EXPECT_EQ(Offsets[First + 7], 0);
  // Saved into slot 4 and back to the map (not opened from the menu).
  EXPECT_EQ(AfterSave, SceneMap);
  ASSERT_TRUE(std::filesystem::exists(SlotFile(4)));
  EXPECT_EQ(FileCount, 1);
  EXPECT_EQ(FileLast, 4);
}

TEST_F(SaveFileSceneTest, EmptySlotBuzzesAndCancelInLoadModeReturnsToTheTitle) {
  uint64_t ReadyAt = 0, Cancelled = 0;
  bool Saved = false;
  TSceneNumber AfterDecision = 0;
  Step = [&](const TFrameRecord &R) {
    if (R.TitleReady && !Saved)
      SaveAt(2, 100.0), Saved = true;
    OpenFromTitle(R, 0);
    if (!Opened)
      return;
    if (!ReadyAt && Ready(R))
      ReadyAt = R.Frame;
    if (!ReadyAt)
      return;
    if (R.Frame == ReadyAt + 2)
      Tap(VK::Up); // slot 1, empty
    if (R.Frame == ReadyAt + 6)
      Tap(VK::Return);
    if (R.Frame == ReadyAt + 10) {
      AfterDecision = R.Scene;
      Tap(VK::Escape);
      Cancelled = R.Frame;
    }
  };
  Run(Words, 500);
  ASSERT_NE(Cancelled, 0u);
  EXPECT_EQ(AfterDecision, SceneSaveLoad);
  EXPECT_NE(FirstFrame([](const TFrameRecord &R) { return R.Scene == SceneTitle; }, Cancelled), 0u);
}

TEST_F(SaveFileSceneTest, ContinueOnTheTitleLoadsTheSavedGame) {
  // A first run: a new game, some gold, then the save screen and slot 1.
  uint64_t OnMap = 0, SaveReady = 0;
  int32_t SavedMap = -1, SavedX = -1, SavedY = -1;
  Step = [&](const TFrameRecord &R) {
    if (R.TitleReady && !OnMap && !Opened)
      Tap(VK::Return), Opened = R.Frame;
    if (Opened && !OnMap && R.Scene == SceneMap && R.Brightness == 100) {
      OnMap = R.Frame;
      VekgPartyInfo->GainGold(321);
      SavedMap = VekgParty->MapId, SavedX = VekgParty->X, SavedY = VekgParty->Y;
      VekSaveFileScene->SaveMode = 1;
      VekSaveFileScene->FromMenu = 0;
      CurrentSceneNumber() = SceneSaveLoad;
    }
    if (OnMap && !SaveReady && Ready(R))
      Tap(VK::Return), SaveReady = R.Frame;
  };
  Run(Words, 600);
  ASSERT_NE(SaveReady, 0u);
  ASSERT_TRUE(std::filesystem::exists(SlotFile(1)));

  // A second run: continue on the title, then slot 1.
  Opened = 0;
  uint64_t LoadReady = 0, Loaded = 0;
  int32_t Gold = -1, MapId = -2, X = -2, Y = -2;
  Step = [&](const TFrameRecord &R) {
    if (R.TitleReady && !Opened)
      Tap(VK::Down), Opened = R.Frame;
    if (Opened && R.Frame == Opened + 4)
      Tap(VK::Return);
    if (Opened && !LoadReady && Ready(R))
      Tap(VK::Return), LoadReady = R.Frame;
    if (LoadReady && !Loaded && R.Scene == SceneMap) {
      Loaded = R.Frame;
      Gold = VekgPartyInfo->GetGold();
      MapId = VekgParty->MapId, X = VekgParty->X, Y = VekgParty->Y;
    }
  };
  Run(Words, 800);
  ASSERT_NE(LoadReady, 0u);
  ASSERT_NE(Loaded, 0u);
  EXPECT_FALSE(EndedByError);
  EXPECT_EQ(Gold, 321);
  EXPECT_EQ(MapId, SavedMap);
  EXPECT_EQ(X, SavedX);
  EXPECT_EQ(Y, SavedY);
}

} // namespace
} // namespace fbw::test
