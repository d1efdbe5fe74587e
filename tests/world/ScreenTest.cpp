// The screen effects: gradual tone changes, flashes once and repeating,
// the shake and its end, weather particles and how many are drawn, the
// weather's map scroll, the map animation's frames and flashes, and the
// saved form of section 102.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "data/VD_Animation.h"
#include "media/NimbraBoard.h"
#include "media/NimbraSheet.h"
#include "media/Random.h"
#include "media/Streams.h"
#include "resources/StringTable.h"
#include "shell/GR_Animation.h"
#include "tests/world/WorldFixture.h"
#include "world/VGD_FieldLinks.h"
#include "world/VGD_Party.h"
#include "world/VGD_Screen.h"

namespace fbw {
namespace {

// Sets one effect on the shared VekgScreen, runs Update or a draw call a counted number of times,
// and compares public fields, rounded getters or pixels with values worked out by hand. S() and
// ScreenLinks() act on that same screen object, so a change made through one shows in the other.
// Tests that play an animation first fill entry 1 of DbAnimations through AddAnimation, because
// ShowAnimation looks the id up there. Weather is drawn on a 320 x 240 board, and the saving tests
// compare raw bytes. Where a loop covers several cases, it resets the fields that an earlier case
// would otherwise leave behind.
class Screen : public test::WorldTest {
protected:
  TVekgScreen &S() { return *VekgScreen; }
  // A battle animation of Frames frames with one timing.
  TVekAnimationItem &AddAnimation(int32_t Frames, int32_t TimingFrame, int32_t Scope, int32_t Strength) {
    DbAnimations->SetCount(1);
    TVekAnimationItem &A = *DbAnimations->GetById(1);
    A.Frames.SetCount(Frames);
    // A TimingFrame of 0 adds no timing, and Scope and Strength are then ignored. Frames are
    // counted from 1, while the flash tables read later are indexed from 0, so a timing at frame 2
    // first shows at entry 1.
    if (TimingFrame > 0) {
      auto &T = *static_cast<TVekAnimationTimingItem *>(A.Timings.Append());
      T.Frame = TimingFrame;
      T.FlashScope = static_cast<uint8_t>(Scope);
      T.FlashRed = 31;
      T.FlashGreen = 8;
      T.FlashBlue = 4;
      T.FlashStrength = Strength;
    }
    return A;
  }
  // Stops at the first pixel that is not 0, and a board without pixels counts as black.
  static bool BoardIsBlack(const TNimbraBoard &B) {
    for (int32_t Y = 0; Y < B.Height(); ++Y)
      for (int32_t X = 0; X < B.Width(); ++X)
        if (B.ScanLine(Y)[X] != 0)
          return false;
    return true;
  }
};

TEST_F(Screen, ATintOver30FramesMovesInEqualStepsAndArrivesOnTheLast) {
  // The tone starts at 100, so each update takes 100 / 30 = 3.33 off red, and the getter rounds:
  // 96.67 reads as 97 after one update and 3.33 as 3 after 29.
  S().Tint(0, 100, 100, 100, 30);
  struct Step {
    int32_t Updates, Red;
  } Steps[] = {{1, 97}, {15, 50}, {29, 3}, {30, 0}, {31, 0}};
  int32_t Done = 0;
  for (const Step &St : Steps) {
    // Done carries over from one step to the next, so Updates is a total since the tint began and
    // not a number of further updates.
    for (; Done < St.Updates; ++Done)
      S().Update();
    EXPECT_EQ(S().TintRed(), St.Red) << St.Updates;
    EXPECT_EQ(S().TintGreen(), 100);
  }
  // The getter would round a small remainder away; the field itself must hold exactly the target.
  EXPECT_DOUBLE_EQ(S().Red, 0.0);
}

TEST_F(Screen, ATintWithNoFramesIsThereBeforeTheNextDrawing) {
  S().Tint(40, 60, 80, 20, 0);
  // No Update lies between the call and these checks, so with 0 frames Tint itself has to write
  // the current tone.
  EXPECT_EQ(S().TintRed(), 40);
  EXPECT_EQ(S().TintGreen(), 60);
  EXPECT_EQ(S().TintBlue(), 80);
  EXPECT_EQ(S().TintSaturation(), 20);
  int32_t R, G, B, Sat, FR, FG, FB, FL;
  ScreenLinks().ScreenTone(R, G, B, Sat, FR, FG, FB, FL);
  EXPECT_EQ(R, 40);
  EXPECT_EQ(Sat, 20);
}

TEST_F(Screen, ANegativeFrameCountArrivesAtOnceInsteadOfDividingByZero) {
  S().Tint(0, 0, 0, 0, -1);
  S().Flash(31, 31, 31, 20, -1, 0);
  S().Update();
  EXPECT_EQ(S().TintRed(), 0);
  EXPECT_EQ(S().FlashLevel(), 0);
  EXPECT_DOUBLE_EQ(S().FlashStrength, 0.0);
}

TEST_F(Screen, AFlashFadesLinearlyAndOneOfNoFramesLastsUntilTheNextUpdate) {
  S().Flash(31, 10, 0, 30, 3, 0);
  // The full strength is visible before any update; after that each update takes off 30 / 3 = 10,
  // and the fourth must not go below 0.
  EXPECT_EQ(S().FlashLevel(), 30);
  const int32_t Levels[] = {20, 10, 0, 0};
  for (int32_t L : Levels) {
    S().Update();
    EXPECT_EQ(S().FlashLevel(), L);
  }
  S().Flash(31, 10, 0, 25, 0, 0);
  EXPECT_EQ(S().FlashLevel(), 25);
  S().Update();
  EXPECT_EQ(S().FlashLevel(), 0);
}

TEST_F(Screen, ARepeatingFlashStartsAgainAtFullStrengthUntilStopped) {
  S().Flash(31, 0, 0, 30, 3, 1);
  // The third update shows 30 again where a single flash would show 0, so the cycle is three
  // updates long with no dark one in between.
  const int32_t Levels[] = {20, 10, 30, 20, 10, 30, 20};
  for (int32_t L : Levels) {
    S().Update();
    EXPECT_EQ(S().FlashLevel(), L);
  }
  // The level stands at 20 here. Stopping sets mode 2, and the next update must drop the level
  // straight to 0 instead of going on to 10.
  S().StopFlash();
  EXPECT_EQ(S().FlashMode, 2);
  S().Update();
  EXPECT_EQ(S().FlashLevel(), 0);
  S().Update();
  EXPECT_EQ(S().FlashLevel(), 0);
}

TEST_F(Screen, AShakeMovesTowardItsWaveByAtMostItsStepAndEndsAtZero) {
  S().Shake(5, 5, 30, 0);
  // Frames 29: angle 7 x 29 x 4 mod 256 = 44, sin = 0.8819, T = trunc(9.70) = 9,
  // step 5 x 5 div 4 + 1 = 7: the shake moves 7 toward 9.
  S().Update();
  EXPECT_EQ(S().ShakeX, 7);
  // Frames 28: angle 16, sin = 0.3827, T = trunc(4.21) = 4.
  S().Update();
  // The target is 3 away, less than the step of 7, so the shake lands on 4 and does not overshoot.
  EXPECT_EQ(S().ShakeX, 4);
  bool Moved = false;
  // Two updates have run already and these 27 make 29, which leaves one frame for the update after
  // the loop.
  for (int32_t I = 3; I < 30; ++I) {
    S().Update();
    Moved = Moved || S().ShakeX != 0;
    EXPECT_EQ(S().ShakeY, 0);
  }
  EXPECT_TRUE(Moved);
  S().Update();
  EXPECT_EQ(S().ShakeFrames, 0);
  EXPECT_EQ(S().ShakeX, 0) << "back at 0 on the update in which the frames run out";
}

TEST_F(Screen, AnEndlessShakeRunsUntilStopped) {
  S().Shake(9, 9, 65535, 1);
  for (int32_t I = 0; I < 200; ++I)
    S().Update();
  // An endless shake still counts its frames down by one an update.
  EXPECT_EQ(S().ShakeFrames, 65535 - 200);
  S().StopShake();
  S().Update();
  EXPECT_EQ(S().ShakeX, 0);
}

TEST_F(Screen, ClearScattersTheParticles) {
  // Particles are numbered from 1, so element 0 is skipped. The limits of 320 and 160 are the size
  // of one repetition of the weather pattern.
  for (int32_t I = 1; I <= TVekgScreen::ParticleCount; ++I) {
    const TWeatherParticle &P = S().Particles[static_cast<size_t>(I)];
    EXPECT_GE(P.Life, 0);
    EXPECT_LT(P.Life, 40);
    EXPECT_LT(P.X, 320);
    EXPECT_LT(P.Y, 160);
    EXPECT_EQ(P.Opacity, 0);
  }
}

TEST_F(Screen, RainAndSnowParticlesFallAndStartAgainWhenTheirLifeRunsOut) {
  struct Case {
    TWeatherKind Kind;
    int32_t StartLife, DX, DYMin, DYMax;
  } Cases[] = {{wkRain, 12, -1, 4, 4}, {wkSnow, 30, -1, 2, 3}};
  for (const Case &C : Cases) {
    S().Clear();
    S().SetWeather(C.Kind, 1);
    TWeatherParticle &P = S().Particles[5];
    // With life left, the particle moves instead of starting again. Rain falls exactly 4 rows,
    // from 50 to 54, while snow may fall 2 or 3; both either keep their column or move one to the
    // left.
    P.Life = 3;
    P.X = 100;
    P.Y = 50;
    S().Update();
    EXPECT_EQ(P.Life, 2);
    EXPECT_GE(P.X, 100 + C.DX);
    EXPECT_LE(P.X, 100);
    EXPECT_GE(P.Y, 50 + C.DYMin);
    EXPECT_LE(P.Y, 50 + C.DYMax);
    // A dead particle comes back with its full life somewhere in the pattern.
    P.Life = 0;
    // The restart need not come on the first update, so up to 400 are allowed. If none brings it,
    // Life is still 0 and the next check fails.
    for (int32_t I = 0; I < 400 && P.Life == 0; ++I)
      S().Update();
    // The new life may already have been counted down once, giving 12 or 11 for rain and 30 or 29
    // for snow. In the same way the row limit of 164 is the pattern's 160 plus one fall of 4.
    EXPECT_TRUE(P.Life == C.StartLife || P.Life == C.StartLife - 1) << P.Life;
    EXPECT_LT(P.X, 320);
    EXPECT_LT(P.Y, 164);
  }
}

TEST_F(Screen, HowManyParticlesAreDrawnDependsOnTheStrength) {
  // The last particle drawn is 20, 60 or 100 for rain at strength 0, 1 or 2, and 127, 191 or 255
  // for a sandstorm. Strengths above 2 draw as many as 2 does, and a negative one draws no more
  // than 0.
  struct Case {
    TWeatherKind Kind;
    int32_t Strength, Particle;
    bool Drawn;
  } Cases[] = {
      {wkRain, 0, 20, true},       {wkRain, 0, 21, false},      {wkRain, 1, 60, true},
      {wkRain, 1, 61, false},      {wkRain, 2, 100, true},      {wkSnow, 0, 20, true},
      {wkSnow, 0, 21, false},      {wkSnow, 2, 100, true},      {wkSandstorm, 0, 127, true},
      {wkSandstorm, 0, 128, false}, {wkSandstorm, 1, 191, true}, {wkSandstorm, 1, 192, false},
      {wkSandstorm, 2, 255, true},  {wkRain, 7, 100, true},      {wkSandstorm, 9, 255, true},
      {wkRain, -3, 21, false},
  };
  for (const Case &C : Cases) {
    S().Clear();
    S().SetWeather(C.Kind, C.Strength);
    // All particles are emptied so that a lit pixel can come only from the one set up below.
    for (auto &P : S().Particles)
      P = TWeatherParticle{};
    TWeatherParticle &P = S().Particles[static_cast<size_t>(C.Particle)];
    // Both Life and Opacity are set because rain takes its opacity from life and strength, while a
    // sandstorm grain uses its Opacity field.
    P.Life = 5;
    P.X = 150;
    P.Y = 70;
    P.Opacity = 255;
    TNimbraBoard Board;
    Board.SetSize(320, 240);
    // Fog layers would cover the board: leave them out of the count.
    S().FogOpacity1 = S().FogOpacity2 = 0;
    S().DrawWeather(Board);
    if (C.Kind == wkSandstorm) {
      // A grain of 1 x 2 at the particle's position, over the transparent fog.
      EXPECT_EQ(Board.ScanLine(70)[150] != 0, C.Drawn) << C.Strength << " " << C.Particle;
    } else {
      EXPECT_EQ(!BoardIsBlack(Board), C.Drawn) << C.Kind << " " << C.Strength << " " << C.Particle;
    }
  }
}

TEST_F(Screen, ARainStreakIsDrawnAtItsParticleAndEveryRepetitionOfThePattern) {
  S().SetWeather(wkRain, 2);
  for (auto &P : S().Particles)
    P = TWeatherParticle{};
  TWeatherParticle &P = S().Particles[1];
  P.Life = 12; // opacity 12 x (2 + 5) = 84
  P.X = 100;
  P.Y = 20;
  TNimbraBoard Board;
  Board.SetSize(320, 240);
  S().DrawWeather(Board);
  // Row r of the streak has its pixel at column 5 - r div 4.
  EXPECT_NE(Board.ScanLine(20)[105], 0);
  EXPECT_EQ(Board.ScanLine(20)[104], 0);
  // The streak's last row, 23, has its pixel at column 5 - 23 div 4 = 0, hence 100 on board row
  // 43. The sheet's next row belongs to the snowflake and has a pixel in that same column, so a
  // lit pixel on row 44 would mean the source rectangle is one row too tall.
  EXPECT_NE(Board.ScanLine(43)[100], 0);
  EXPECT_EQ(Board.ScanLine(44)[100], 0);
  // The copy 160 rows below.
  EXPECT_NE(Board.ScanLine(180)[105], 0);
  // Drawing leaves the opacity it used on the shared sheet, which is why it can be read back here.
  EXPECT_EQ(S().RainSheet->Opacity, 84);
  // Scrolled by 16 map units to the left the pattern lies one pixel right.
  S().ScrollLeft(16);
  Board.Clear();
  S().DrawWeather(Board);
  EXPECT_NE(Board.ScanLine(20)[106], 0);
  EXPECT_EQ(Board.ScanLine(20)[105], 0);
}

TEST_F(Screen, ARainStreakAtTheBoardsCornerShowsInEveryRepetitionThatReachesIt) {
  // Particle at 317, 150: row r of the streak has its pixel at column
  // 317 + 5 - r div 4, row 150 + r; the copy one pattern left lies at
  // -3 + 5 - r div 4, the copy one pattern up at row -10 + r.
  S().SetWeather(wkRain, 2);
  for (auto &P : S().Particles)
    P = TWeatherParticle{};
  TWeatherParticle &P = S().Particles[1];
  P.Life = 12;
  P.X = 317;
  P.Y = 150;
  TNimbraBoard Board;
  Board.SetSize(320, 240);
  S().DrawWeather(Board);
  // Row 158 is r = 8, sheet column 3: the particle's own copy would lie at 320, off the board, so
  // only the left copy shows, at 0. Row 162 is r = 12, sheet column 2, which is 319 in the
  // particle's own copy. The entries marked false lie close to the streak and catch a copy shifted
  // by a pixel.
  struct Pixel {
    int32_t X, Y;
    bool Drawn;
  } Pixels[] = {
      {2, 150, true},   {1, 154, true},   {0, 158, true},  {319, 162, true}, {317, 170, true},
      {0, 0, true},     {319, 2, true},   {317, 10, true}, {318, 2, false},  {318, 162, false},
      {1, 0, false},    {2, 151, true},   {3, 150, false}, {319, 0, false},
  };
  for (const Pixel &X : Pixels)
    EXPECT_EQ(Board.ScanLine(X.Y)[X.X] != 0, X.Drawn) << X.X << "," << X.Y;
}

TEST_F(Screen, TheWeatherOffsetsWrapAtOneRepetitionOfThePattern) {
  // Offsets are in sixteenths of a pixel, so the 320 x 160 pattern repeats after 5120 and 2560.
  // Scrolling down by 16 from 0 gives 2560 - 16 = 2544. The cases of several whole patterns need a
  // true remainder: 2560 x 5 + 1 down ends at 2559, which a single correction would not reach.
  struct Case {
    void (TVekgScreen::*Scroll)(int32_t);
    int32_t N;
    int32_t X, Y;
  } Cases[] = {
      {&TVekgScreen::ScrollDown, 16, 0, 2544},   {&TVekgScreen::ScrollUp, 2570, 0, 10},
      {&TVekgScreen::ScrollLeft, 5130, 10, 0},   {&TVekgScreen::ScrollRight, 16, 5104, 0},
      {&TVekgScreen::ScrollRight, 5120 * 3 + 16, 5104, 0},
      {&TVekgScreen::ScrollDown, 2560 * 5 + 1, 0, 2559},
  };
  for (const Case &C : Cases) {
    S().WeatherOffsetX = S().WeatherOffsetY = 0;
    (S().*C.Scroll)(C.N);
    EXPECT_EQ(S().WeatherOffsetX, C.X) << C.N;
    EXPECT_EQ(S().WeatherOffsetY, C.Y) << C.N;
  }
  // The map's seam scrolls the same way by direction.
  S().WeatherOffsetX = S().WeatherOffsetY = 0;
  // Direction 3 raises the X offset as ScrollLeft does, and direction 2 lowers Y as ScrollDown
  // does, here wrapping to 2544.
  ScreenLinks().ScrollEffects(3, 32);
  ScreenLinks().ScrollEffects(2, 16);
  EXPECT_EQ(S().WeatherOffsetX, 32);
  EXPECT_EQ(S().WeatherOffsetY, 2544);
}

TEST_F(Screen, TheFogPaletteAndOpacitiesFollowKindAndStrength) {
  struct Case {
    TWeatherKind Kind;
    int32_t Strength, Opacity1, Opacity2;
    uint8_t Red2, Blue7;
  } Cases[] = {
      {wkFog, 0, 32, 64, 240, 0},        {wkFog, 1, 64, 80, 240, 0},        {wkFog, 2, 96, 160, 240, 0},
      {wkSandstorm, 0, 32, 64, 230, 32}, {wkSandstorm, 2, 96, 160, 230, 32}, {wkFog, 5, 96, 160, 240, 0},
  };
  for (const Case &C : Cases) {
    // Put back to 0 for each case, so that a 32 must come from this case's SetWeather and not from
    // an earlier sandstorm.
    S().FogSheet->Palette[7].Blue = 0;
    S().SetWeather(C.Kind, C.Strength);
    EXPECT_EQ(S().FogOpacity1, C.Opacity1);
    EXPECT_EQ(S().FogOpacity2, C.Opacity2);
    EXPECT_EQ(S().FogSheet->Palette[2].Red, C.Red2);
    EXPECT_EQ(S().FogSheet->Palette[7].Blue, C.Blue7);
  }
  // Rain and snow leave the fog alone.
  S().SetWeather(wkRain, 0);
  // 96 is what the last case left: fog at strength 5, treated as 2.
  EXPECT_EQ(S().FogOpacity1, 96);
}

TEST_F(Screen, FogLayersCoverTheBoardCellByCell) {
  // The two layers as separate cells: 15 rows of 36 cells (columns -16 to
  // 19) moved right by the first drift, then 32 rows (-16 to 15) of 21
  // moved left by the second and down by the sway, each cell the fog
  // sheet's 16 x 16 corner at its opacity; the drift counters step first.
  struct Case {
    TWeatherKind Kind;
    int32_t C1, C2, ShakeX, ShakeY;
  } Cases[] = {
      {wkFog, 0, 0, 0, 0},          {wkFog, 37, 93, 0, 0},    {wkFog, 4000, 127, -7, 0},
      {wkSandstorm, 61, 8191, 9, 3}, {wkFog, -45, -300, 0, -5}, {wkSandstorm, 2047, 15, -20, 0},
  };
  for (const Case &C : Cases) {
    S().SetWeather(C.Kind, 1);
    // In fog and sandstorm the X of particles 1 and 2 serves as the drift counters of the two
    // layers, which is why the grains below start at particle 3.
    S().Particles[1].X = C.C1;
    S().Particles[2].X = C.C2;
    S().ShakeX = C.ShakeX;
    S().ShakeY = C.ShakeY;
    TNimbraBoard Board, Cells;
    Board.SetSize(320, 240);
    Cells.SetSize(320, 240);
    // Both boards start with the same uneven pattern, so a cell that is missing, drawn twice or
    // blended at the wrong opacity changes some pixel; a plain background could hide it.
    for (int32_t I = 0; I < 320 * 240; ++I)
      Board.Bits()[I] = Cells.Bits()[I] = static_cast<uint16_t>(I * 2654435761u >> 16);
    S().DrawWeather(Board);
    TNimbraSheet &F = *S().FogSheet;
    // Division and remainder round toward zero, so a negative counter shifts the other way: -45
    // steps to -44, and (-44 / 4) % 16 = -11 moves the first layer 11 pixels left.
    const int32_t C1 = C.C1 + 1, C2 = C.C2 + 1;
    // The sway follows the first counter, with 256 angle steps to a turn. Counter 2047 steps to
    // 2048, and 2048 / 32 = 64 is a quarter turn with sine 1, so M is 8 and the second layer lies
    // 8 - 4 = 4 rows lower.
    const int32_t M = static_cast<int32_t>(std::trunc(Sin256(static_cast<uint8_t>((C1 / 32) & 0xFF)) * 8));
    // This is the same sheet DrawWeather used, so its opacity is set anew before each layer. The
    // layers are blended, so they have to be drawn in this order.
    F.Opacity = S().FogOpacity1;
    for (int32_t I = 0; I <= 14; ++I)
      for (int32_t J = -16; J <= 19; ++J)
        Cells.Draw(16 * J + C.ShakeX + (C1 / 4) % 16, 16 * I + C.ShakeY, F, Bounds(0, 0, 16, 16));
    F.Opacity = S().FogOpacity2;
    for (int32_t I = -16; I <= 15; ++I)
      for (int32_t J = 0; J <= 20; ++J)
        Cells.Draw(16 * J + C.ShakeX - (C2 / 8) % 16, 16 * I + C.ShakeY + M - 4, F, Bounds(0, 0, 16, 16));
    if (C.Kind == wkSandstorm)
      for (int32_t I = 3; I <= 64 + 127; ++I) {
        const TWeatherParticle &P = S().Particles[static_cast<size_t>(I)];
        F.Opacity = std::min(255, P.Opacity);
        Cells.Draw(P.X + C.ShakeX, P.Y + C.ShakeY, F, Bounds(I % 4, 16, 1, 2));
      }
    for (int32_t Y = 0; Y < 240; ++Y)
      for (int32_t X = 0; X < 320; ++X)
        ASSERT_EQ(Board.ScanLine(Y)[X], Cells.ScanLine(Y)[X])
            << C.Kind << " " << C.C1 << " " << C.C2 << " at " << X << "," << Y;
  }
}

TEST_F(Screen, TheRainSheetIsAStreakAndAFlake) {
  const TNimbraSheet &R = *S().RainSheet;
  ASSERT_EQ(R.Width(), 6);
  ASSERT_EQ(R.Height(), 26);
  EXPECT_TRUE(R.Transparent);
  for (int32_t Row = 0; Row < 24; ++Row)
    for (int32_t X = 0; X < 6; ++X)
      EXPECT_EQ(R.ScanLine(Row)[X], X == 5 - Row / 4 ? 1 : 0) << Row << "," << X;
  EXPECT_EQ(R.ScanLine(24)[0], 1);
  EXPECT_EQ(R.ScanLine(25)[1], 1);
  EXPECT_EQ(R.ScanLine(25)[2], 0);
  const TNimbraSheet &F = *S().FogSheet;
  ASSERT_EQ(F.Height(), 18);
  EXPECT_FALSE(F.Transparent);
  for (int32_t X = 0; X < 16; ++X) {
    EXPECT_GE(F.ScanLine(7)[X], 1);
    EXPECT_LE(F.ScanLine(7)[X], 3);
  }
  // The two rows under the 16 x 16 fog cell hold the sandstorm grains. They use palette entry 7,
  // the one whose blue a sandstorm sets to 32.
  EXPECT_EQ(F.ScanLine(17)[3], 7);
}

TEST_F(Screen, AMapAnimationShowsEachFrameForTwoUpdatesAndFlashesScreenAndTarget) {
  AddAnimation(3, 2, 2, 12);
  TVekAnimationItem &A = *DbAnimations->GetById(1);
  // A second timing next to the one from AddAnimation: scope 2 flashes the screen and scope 1 the
  // target, so the two flashes can be told apart by their red values.
  auto &Target = *static_cast<TVekAnimationTimingItem *>(A.Timings.Append());
  Target.Frame = 3;
  Target.FlashScope = 1;
  Target.FlashRed = 5;
  Target.FlashStrength = 6;
  S().ShowAnimation(1, false, false, 10001);
  EXPECT_EQ(S().AnimationTargetObject, VekgParty);
  // Counter after each update and the table entry it shows (counter div 2).
  for (int32_t Update = 1; Update <= 5; ++Update) {
    S().Update();
    EXPECT_EQ(S().AnimationCounter, Update);
    EXPECT_TRUE(S().AnimationActive) << Update;
    // Updates 1 to 5 show entries 0, 1, 1, 2, 2. The loop stops there because the sixth update
    // ends the three-frame animation.
    const int32_t K = Update / 2;
    EXPECT_EQ(S().FlashLevel(), S().AnimationGraphic->GetScreenFlash(K).Strength) << Update;
  }
  // Entry 1 is the timing's first: 12 x 7 div 6 = 14; entry 2 its second.
  EXPECT_EQ(S().AnimationGraphic->GetScreenFlash(1).Strength, 14);
  EXPECT_EQ(S().FlashLevel(), 12);
  EXPECT_EQ(S().FlashRed, 31);
  // The target flash of entry 2: the frame-3 timing at 6 x 7 div 6 = 7.
  EXPECT_EQ(VekgParty->FlashRed, 5);
  EXPECT_DOUBLE_EQ(VekgParty->FlashStrength, 7.0);
  S().Update();
  EXPECT_FALSE(S().AnimationActive) << "ends on update 2F = 6";
}

TEST_F(Screen, AMapAnimationThatDoesNotExistOrHasNoTargetRaises) {
  AddAnimation(2, 0, 0, 0);
  EXPECT_THROW(S().ShowAnimation(9, false, false, 10001), Exception);
  // The id is stored before the lookup fails, but the animation must not be left active.
  EXPECT_EQ(S().AnimationId, 9);
  EXPECT_FALSE(S().AnimationActive);
  // The exception is caught by hand so that its text can be compared; FAIL covers the case where
  // nothing is raised.
  try {
    S().ShowAnimation(1, false, false, 77);
    FAIL();
  } catch (const Exception &E) {
    EXPECT_STREQ(E.what(), SMissingEvent);
  }
  EXPECT_FALSE(S().AnimationActive);
}

TEST_F(Screen, ATeleportToAnotherMapStopsTheFlashAndTheMapAnimation) {
  AddAnimation(5, 0, 0, 0);
  S().ShowAnimation(1, false, true, 10001);
  S().Flash(31, 31, 31, 20, 40, 1);
  S().Tint(10, 10, 10, 10, 0);
  ScreenLinks().ClearMapEffects();
  EXPECT_FALSE(S().AnimationActive);
  EXPECT_EQ(S().FlashLevel(), 0);
  // Clearing for a new map returns the flash to mode 0, unlike StopFlash, which leaves mode 2.
  EXPECT_EQ(S().FlashMode, 0);
  EXPECT_EQ(S().TintRed(), 10) << "the tone persists";
}

// The bytes of one saved record: (id, length, payload) triples, then 0.
std::vector<uint8_t> RecordBytes(TCatalogBaseItem &R) {
  TMemoryStream Out;
  R.SaveToStream(Out);
  return Out.Bytes();
}

TEST_F(Screen, TheSavedFormWritesOnlyWhatDiffersFromTheDefaults) {
  EXPECT_EQ(RecordBytes(S()), std::vector<uint8_t>({0}));
  // Integers are written in groups of 7 bits, highest first, with the top bit set on all but the
  // last byte: 200 = 1 x 128 + 72 gives 0x81, 0x48, and 10001 = 78 x 128 + 17 gives 0xCE, 0x11. A
  // red of 0 is still written, as eight zero bytes, because the default tone is 100.
  struct Case {
    std::function<void(TVekgScreen &)> Set;
    std::vector<uint8_t> Bytes;
  } Cases[] = {
      {[](TVekgScreen &X) { X.TargetRed = 50; }, {1, 1, 50, 0}},
      {[](TVekgScreen &X) { X.TintFrames = 30; }, {15, 1, 30, 0}},
      {[](TVekgScreen &X) { X.FlashMode = 1; }, {20, 1, 1, 0}},
      {[](TVekgScreen &X) { X.FlashBlue = 31; }, {23, 1, 31, 0}},
      {[](TVekgScreen &X) { X.ShakeMode = 1; }, {30, 1, 1, 0}},
      {[](TVekgScreen &X) { X.ShakeFrames = 200; }, {35, 2, 0x81, 0x48, 0}},
      {[](TVekgScreen &X) { X.WeatherOffsetY = 5; }, {42, 1, 5, 0}},
      {[](TVekgScreen &X) { X.AnimationTarget = 10001; }, {44, 2, 0xCE, 0x11, 0}},
      {[](TVekgScreen &X) { X.AnimationActive = true; }, {46, 1, 1, 0}},
      {[](TVekgScreen &X) { X.AnimationGlobal = true; }, {47, 1, 1, 0}},
      {[](TVekgScreen &X) { X.WeatherKind = 4; }, {48, 1, 4, 0}},
      {[](TVekgScreen &X) { X.WeatherStrength = 2; }, {49, 1, 2, 0}},
      // A double: 8 bytes little-endian; 0.5 is 0x3FE0000000000000.
      {[](TVekgScreen &X) { X.FlashStrength = 0.5; }, {24, 8, 0, 0, 0, 0, 0, 0, 0xE0, 0x3F, 0}},
      {[](TVekgScreen &X) { X.Red = 0; }, {11, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case &C : Cases) {
    // A new object for each case keeps the fields set by earlier cases out of the bytes.
    TVekgScreen Fresh;
    C.Set(Fresh);
    EXPECT_EQ(RecordBytes(Fresh), C.Bytes) << int(C.Bytes[0]);
  }
}

TEST_F(Screen, ASaveWithEffectsRoundTripsByteForByte) {
  AddAnimation(4, 1, 2, 10);
  S().Tint(10, 20, 30, 40, 60);
  S().Shake(3, 4, 50, 0);
  S().SetWeather(wkSnow, 1);
  S().ShowAnimation(1, false, true, 10001);
  for (int32_t I = 0; I < 3; ++I)
    S().Update();
  // After the animation's own flashes, which replace any flash in progress.
  S().Flash(31, 0, 15, 20, 12, 1);
  S().ScrollLeft(40);
  const std::vector<uint8_t> First = SaveBytes();
  LoadBytes(First);
  EXPECT_EQ(S().TargetBlue, 30);
  EXPECT_EQ(S().FlashMode, 1);
  EXPECT_EQ(S().WeatherKind, wkSnow);
  EXPECT_TRUE(S().AnimationActive);
  EXPECT_EQ(S().AnimationGraphic->Animation, DbAnimations->GetById(1)) << "bound again after the load";
  // The target object is a pointer and has to be found again from the saved number 10001, which
  // stands for the party.
  EXPECT_EQ(S().AnimationTargetObject, VekgParty);
  // Saving again must give the same bytes, so neither the load nor the binding after it may change
  // a saved field such as the animation counter.
  EXPECT_EQ(SaveBytes(), First);
}

TEST_F(Screen, ASaveWhoseMapAnimationTargetIsGoneLoadsWithTheAnimationEnded) {
  AddAnimation(4, 0, 0, 0);
  // The fields are set directly because ShowAnimation raises for a target that does not exist, so
  // it could not produce this state.
  S().AnimationId = 1;
  S().AnimationTarget = 42; // no such event
  S().AnimationActive = true;
  const std::vector<uint8_t> Bytes = SaveBytes();
  EXPECT_NO_THROW(LoadBytes(Bytes));
  EXPECT_FALSE(S().AnimationActive);
  EXPECT_EQ(S().AnimationTargetObject, nullptr);
}

} // namespace
} // namespace fbw
