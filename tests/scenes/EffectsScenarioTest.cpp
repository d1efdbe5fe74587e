// The sample game's show of screen effects, run by the real main form on
// the start map: the sign's script darkens the tone, brings rain, shows a
// turning picture, shakes the screen and plays a battle animation, then
// puts everything back; the tinted and the rained-on map are checked
// against the tone formula and the rain streaks' places. Then a small map
// of our own, tinted and rained on, is compared with golden checksums
// (FBW_UPDATE_GOLDEN=1 writes them anew) beside the same checks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>

#include "data/VD_Event.h"
#include "data/VD_MapUnit.h"
#include "media/NimbraDraw.h"
#include "scenes/VS_Field.h"
#include "shell/GameMain.h"
#include "data/GR_ChipSet.h"
#include "media/BmpImage.h"
#include "tests/scenes/SampleGameFixture.h"
#include "tests/shell/ShellFixture.h"
#include "tests/world/MapFixture.h"
#include "tools/samplegame/SampleEffects.h"
#include "world/SaveData.h"
#include "platform/KeyState.h"
#include "world/VGD_Map.h"
#include "world/VGD_Picture.h"
#include "world/VGD_Screen.h"
#include "world/VGD_Scripter.h"

namespace fbw::test {
namespace {

// One 5-6-5 colour under a tone of red, green, blue and saturation
// percentages (the other colour control neutral), step by step as the
// colour table is built.
uint16_t Toned(uint16_t V, int32_t TR, int32_t TG, int32_t TB, int32_t TS) {
  int32_t R = V >> 11, G = (V >> 5) & 63, B = V & 31;
  const int32_t Grey = (3 * R + 3 * G + B) / 10;
  if (TS < 100) {
    R = (Grey * (100 - TS) + TS * R) / 100;
    G = ((100 - TS) * 2 * Grey + TS * G) / 100;
    B = (Grey * (100 - TS) + TS * B) / 100;
  }
  auto Channel = [](int32_t C, int32_t T, int32_t Max) {
    return T > 100 ? C + (T - 100) * (Max - C) / 100 : T < 100 ? T * C / 100 : C;
  };
  R = Channel(R, TR, 31);
  G = Channel(G, TG, 63);
  B = Channel(B, TB, 31);
  return static_cast<uint16_t>(R * 2048 + G * 32 + B);
}

uint32_t Checksum(const std::vector<uint16_t> &Pixels) {
  uint32_t H = 2166136261u;
  for (uint16_t P : Pixels) {
    H = (H ^ (P & 0xFF)) * 16777619u;
    H = (H ^ (P >> 8)) * 16777619u;
  }
  return H;
}

class EffectsScenario : public SampleGameTest {
protected:
  std::vector<uint16_t> Redraw() {
    VekFieldScene->Draw();
    const TNimbraBoard &B = GameDisplay->Board();
    return {B.Bits(), B.Bits() + B.Width() * B.Height()};
  }
};

TEST_F(EffectsScenario, TheSignsShowTintsRainsTurnsShakesAndPutsEverythingBack) {
  uint64_t OnMap = 0, Started = 0;
  int32_t MaxShake = 0;
  bool SawRotation = false, SawAnimation = false, SawRain = false;
  uint64_t Finished = 0;
  int32_t EndWeather = -1, EndRed = -1;
  std::string EndPicture = "?";
  double PictureXMin = 1e9, PictureXMax = -1e9;
  std::vector<uint16_t> Tinted, Rained;
  std::set<int32_t> StreakPixels;
  size_t ToneMismatches = 0, RainOutside = 0, RainDarker = 0, RainPixels = 0;
  int32_t Tone[4] = {};
  Step = [&](const TFrameRecord &R) {
    if (R.TitleReady && R.Scene == 6 && R.Frame % 30 == 0)
      Tap(VK::Return);
    // On the map for good once the new game's name input is behind.
    if (!OnMap && NamingSkipped && R.Scene == 0 && R.Brightness == 100)
      OnMap = R.Frame;
    if (!OnMap)
      return;
    if (!Started && R.Frame == OnMap + 2) {
      // The sign's own script, with the burst played on the party instead of
      // on the sign (this map's events are read from its file here).
      const TVekEventItem &Sign = *VekMap->Events.GetById(sample::EffectsEventId);
      TVekEventScriptList Script;
      Script.Assign(Sign.Pages.GetById(1)->Commands);
      for (int32_t I = 0; I < Script.Count(); ++I)
        if (Script.Items(I)->Code == 11210)
          Script.Items(I)->SetParam(1, 10001);
      VekgScripter->StartScript(0, Script);
      Started = R.Frame;
      return;
    }
    if (!Started)
      return;
    TVekgScreen &S = *VekgScreen;
    if (!Finished && !VekgScripter->IsRunning()) {
      Finished = R.Frame;
      EndWeather = S.WeatherKind;
      EndRed = S.TintRed();
      EndPicture = VekgPicture->GetPicture(1)->Name;
    }
    MaxShake = std::max(MaxShake, std::abs(S.ShakeX));
    SawAnimation = SawAnimation || S.AnimationActive;
    SawRain = SawRain || S.WeatherKind == wkRain;
    const TVekgPictureItem &P = *VekgPicture->GetPicture(1);
    if (!P.Name.empty()) {
      SawRotation = SawRotation || (P.Effect == 1 && P.Angle > 0);
      PictureXMin = std::min(PictureXMin, P.X);
      PictureXMax = std::max(PictureXMax, P.X);
    }
    if (R.Frame == Started + 200) {
      // The tone has arrived (3 seconds) and the rain has begun.
      Tone[0] = S.TintRed(), Tone[1] = S.TintGreen(), Tone[2] = S.TintBlue(), Tone[3] = S.TintSaturation();
      const double Kept[4] = {S.Red, S.Green, S.Blue, S.Saturation};
      const int32_t Weather = S.WeatherKind;
      S.WeatherKind = wkNone;
      S.Red = S.Green = S.Blue = S.Saturation = 100;
      const std::vector<uint16_t> Plain = Redraw();
      S.Red = Kept[0], S.Green = Kept[1], S.Blue = Kept[2], S.Saturation = Kept[3];
      Tinted = Redraw();
      for (size_t I = 0; I < Plain.size(); ++I)
        if (Tinted[I] != Toned(Plain[I], Tone[0], Tone[1], Tone[2], Tone[3]))
          ++ToneMismatches;
      S.WeatherKind = Weather;
      // Where the streaks of live particles 1 to 100 may fall, repeated over
      // the pattern: row r of a streak at column 5 - r div 4.
      for (int32_t I = 1; I <= 100; ++I) {
        const TWeatherParticle &W = S.Particles[static_cast<size_t>(I)];
        if (W.Life < 1 || W.Life > 12)
          continue;
        for (int32_t PR = -1; PR <= 2; ++PR)
          for (int32_t PC = -1; PC <= 1; ++PC)
            for (int32_t Row = 0; Row < 24; ++Row) {
              const int32_t X = S.WeatherOffsetX / 16 + 320 * PC + W.X + S.ShakeX + 5 - Row / 4;
              const int32_t Y = S.WeatherOffsetY / 16 + 160 * PR + W.Y + S.ShakeY + Row;
              if (X >= 0 && X < 320 && Y >= 0 && Y < 240)
                StreakPixels.insert(Y * 320 + X);
            }
      }
      Rained = Redraw();
      for (size_t I = 0; I < Rained.size(); ++I) {
        if (Rained[I] == Tinted[I])
          continue;
        ++RainPixels;
        if (!StreakPixels.count(static_cast<int32_t>(I)))
          ++RainOutside;
        // White blended over the map only lightens each channel.
        const uint16_t A = Rained[I], B = Tinted[I];
        if ((A >> 11) < (B >> 11) || ((A >> 5) & 63) < ((B >> 5) & 63) || (A & 31) < (B & 31))
          ++RainDarker;
      }
    }
  };
  Run({"TestPlay", "x", "Window"}, 1500);
  ASSERT_FALSE(EndedByError);
  ASSERT_NE(Started, 0u);
  EXPECT_EQ(Tone[0], 60);
  EXPECT_EQ(Tone[2], 85);
  EXPECT_EQ(Tone[3], 90);
  ASSERT_FALSE(Tinted.empty());
  EXPECT_EQ(ToneMismatches, 0u) << "every pixel of the map takes the screen's tone";
  EXPECT_GT(RainPixels, 50u);
  EXPECT_EQ(RainOutside, 0u) << "rain is drawn only along the live particles' streaks";
  EXPECT_EQ(RainDarker, 0u);
  EXPECT_TRUE(SawRain);
  EXPECT_TRUE(SawRotation);
  EXPECT_TRUE(SawAnimation);
  EXPECT_GT(MaxShake, 0);
  EXPECT_DOUBLE_EQ(PictureXMin, 160);
  EXPECT_DOUBLE_EQ(PictureXMax, 230);
  // Everything is back once the script has ended.
  ASSERT_NE(Finished, 0u);
  EXPECT_EQ(EndWeather, wkNone);
  EXPECT_EQ(EndRed, 100);
  EXPECT_EQ(EndPicture, "");

}

// A 20 x 15 map of our own: lower tile 5000 in two greens by column, a
// white party in the middle.
class EffectsCapture : public MapWorldTest {
protected:
  void SetUp() override {
    MapWorldTest::SetUp();
    TVekChipSetGraphic Probe;
    Probe.AssignPositions();
    TBitmap Sheet;
    Sheet.SetFormat(8, 480, 256);
    Sheet.Palette[3] = {40, 160, 40, 0};
    Sheet.Palette[4] = {90, 200, 60, 0};
    const TChipSetKind &Place = Probe.Kinds[18];
    for (int32_t Y = 0; Y < 16; ++Y)
      for (int32_t X = 0; X < 16; ++X)
        Sheet.ScanLine(Place.Row * 8 + Y)[Place.Col * 8 + X] = X < 8 ? 3 : 4;
    Write("ChipSet/Tiles.bmp", Sheet);
    TBitmap Hero;
    Hero.SetFormat(8, 288, 256);
    Hero.Palette[5] = {250, 240, 230, 0};
    for (int32_t Y = 0; Y < 256; ++Y)
      for (int32_t X = 0; X < 288; ++X)
        Hero.ScanLine(Y)[X] = 5;
    Write("CharSet/White.bmp", Hero);
    ChipSet->FileName = "Tiles";
    Map->ChipSetGraphic->SetChipSet(*ChipSet);
    Map->ChipSetGraphic->SetSkipTransparent(true);
    Map->CharSetGraphic->Transparent = true;
    VekgParty->SetPosition(0, 10, 7);
    VekgParty->SetSprite("White", 0);
    Scene = std::make_unique<TVekFieldScene>();
    VekFieldScene = Scene.get();
    VekgSystem->SceneNumber = 0;
  }
  void TearDown() override {
    VekFieldScene = nullptr;
    Scene.reset();
    MapWorldTest::TearDown();
  }
  void Write(const std::string &Name, TBitmap &B) {
    TMemoryStream Bytes;
    WriteBmpImage(B, Bytes);
    Env.WriteGameFile(Name, std::string(Bytes.Bytes().begin(), Bytes.Bytes().end()));
  }
  std::vector<uint16_t> Draw() {
    Scene->Draw();
    return {Display.Screen.Bits(), Display.Screen.Bits() + 320 * 240};
  }
  FakeDisplay Display;
  std::unique_ptr<TVekFieldScene> Scene;
};

TEST_F(EffectsCapture, ATintedAndARainedOnMapMatchTheirGoldenChecksums) {
  TVekgScreen &S = *VekgScreen;
  const std::vector<uint16_t> Plain = Draw();
  ASSERT_NE(Plain[5 * 320 + 3], 0) << "the map is drawn";
  ASSERT_NE(Plain[5 * 320 + 3], Plain[5 * 320 + 12]) << "in its two greens";
  S.Tint(50, 70, 120, 60, 0);
  const std::vector<uint16_t> Tinted = Draw();
  for (size_t I = 0; I < Plain.size(); ++I)
    ASSERT_EQ(Tinted[I], Toned(Plain[I], 50, 70, 120, 60)) << I;
  // Rain at strength 1 (particles 1 to 60) from fixed particles.
  S.SetWeather(wkRain, 1);
  for (auto &P : S.Particles)
    P = TWeatherParticle{};
  std::set<int32_t> Streaks;
  for (int32_t I = 1; I <= 70; ++I) {
    TWeatherParticle &P = S.Particles[static_cast<size_t>(I)];
    P.Life = 1 + I % 12;
    P.X = (I * 37) % 320;
    P.Y = (I * 53) % 160;
    if (I > 60)
      continue;
    for (int32_t R = -1; R <= 2; ++R)
      for (int32_t C = -1; C <= 1; ++C)
        for (int32_t Row = 0; Row < 24; ++Row) {
          const int32_t X = 320 * C + P.X + 5 - Row / 4, Y = 160 * R + P.Y + Row;
          if (X >= 0 && X < 320 && Y >= 0 && Y < 240)
            Streaks.insert(Y * 320 + X);
        }
  }
  const std::vector<uint16_t> Rained = Draw();
  size_t Changed = 0;
  for (size_t I = 0; I < Rained.size(); ++I)
    if (Rained[I] != Tinted[I]) {
      ++Changed;
      EXPECT_TRUE(Streaks.count(static_cast<int32_t>(I))) << I;
    }
  EXPECT_GT(Changed, 100u);

  const std::string Path = std::string(FBW_SOURCE_DIR) + "/tests/scenes/golden/effects-captures.txt";
  char Line[64];
  std::snprintf(Line, sizeof Line, "tinted %08X\nrained %08X\n", Checksum(Tinted), Checksum(Rained));
  if (std::getenv("FBW_UPDATE_GOLDEN"))
    std::ofstream(Path) << Line;
  std::ifstream F(Path);
  const std::string Golden((std::istreambuf_iterator<char>(F)), std::istreambuf_iterator<char>());
  EXPECT_EQ(Golden, Line) << Path;
}

} // namespace
} // namespace fbw::test
