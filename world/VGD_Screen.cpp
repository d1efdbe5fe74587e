// The screen effects (see the header): saved fields, the per-frame update
// of tone, flash, shake, map animation and weather particles, and the
// drawing of the weather and the map animation.
#include "world/VGD_Screen.h"

#include <algorithm>
#include <cmath>

#include "data/DataBaseObj.h"
#include "data/VD_Animation.h"
#include "media/NimbraBoard.h"
#include "media/NimbraSheet.h"
#include "media/Random.h"
#include "resources/StringTable.h"
#include "shell/DisplayAccess.h"
#include "shell/GR_Animation.h"
#include "world/SaveData.h"
#include "world/VGD_Character.h"
#include "world/VGD_FieldLinks.h"
#include "world/VGD_Map.h"
#include "world/VGD_Party.h"
#include "world/VGD_Scripter.h"

namespace fbw {

namespace {

// Nearest integer, halves to even; values beyond 32 bits are held at its ends.
int32_t RoundHalfEven(double V) {
  // NaN is the one value that differs from itself. It becomes 0 here because std::clamp would let
  // it through and converting it to an integer is undefined.
  if (!(V == V))
    return 0;
  // The limits are applied while the value is still a double, since converting one beyond 32 bits
  // is undefined. With the default rounding mode 2.5 gives 2 and 3.5 gives 4.
  return static_cast<int32_t>(std::clamp(std::nearbyint(V), -2147483648.0, 2147483647.0));
}

// Drops the fraction toward zero, so 0.7 and -0.7 both give 0. A sand grain that has built up less
// than one pixel of speed therefore stays where it is, whichever way it is heading.
int32_t Trunc32(double V) {
  if (!(V == V))
    return 0;
  return static_cast<int32_t>(std::clamp(std::trunc(V), -2147483648.0, 2147483647.0));
}

// The remainder 0 .. M - 1 whatever the sign of V.
int32_t Wrap(int64_t V, int32_t M) {
  // The C++ remainder takes the sign of V, so a negative one is lifted by M: with M = 2560, V =
  // -16 leaves -16 and becomes 2544.
  const int64_t R = V % M;
  return static_cast<int32_t>(R < 0 ? R + M : R);
}

// A counter step that wraps instead of overflowing.
int32_t Add32(int32_t A, int32_t B) {
  // The sum is made on unsigned values because signed overflow is undefined. Counters read from a
  // save may already stand at the end of the range.
  return static_cast<int32_t>(static_cast<uint32_t>(A) + static_cast<uint32_t>(B));
}

// The divisor of a gradual change: frames left + 1, never below 1, so a
// negative frame count given by a game arrives at once instead of dividing by 0.
double Steps(int32_t FramesLeft) {
  // Update lowers the frame count before dividing by this, which makes the change even and its end
  // exact. From 100 to 200 over 4 frames the divisors are 4, 3, 2 and 1, and the value goes 125,
  // 150, 175, 200. The 1 is added as a double, so even the largest count does not overflow.
  return static_cast<double>(std::max(FramesLeft, 0)) + 1.0;
}

// Gives null while no animation database exists. Update and DrawAnimation look the record up again
// on each call and test for null, so no record pointer is held in between.
const TVekAnimationItem *AnimationRecord(int32_t Id) {
  return DbAnimations ? DbAnimations->GetById(Id) : nullptr;
}

// The map's own seam to the screen effects.
class TScreenFieldLinks final : public TVekgScreenLinks {
public:
  explicit TScreenFieldLinks(TVekgScreen &AScreen) : Screen(AScreen) {}
  void ScrollEffects(int32_t Direction, int32_t N) override { ScrollByDirection(Screen, Direction, N); }
  int32_t ShakeX() override { return Screen.ShakeX; }
  int32_t ShakeY() override { return Screen.ShakeY; }
  // Mode 0 makes this a single flash, so it also ends a repeating one that was running.
  void FlashScreen(int32_t Red, int32_t Green, int32_t Blue, int32_t Strength, int32_t Frames) override {
    Screen.Flash(Red, Green, Blue, Strength, Frames, 0);
  }
  void ScreenTone(int32_t &Red, int32_t &Green, int32_t &Blue, int32_t &Saturation, int32_t &FlashRed,
                  int32_t &FlashGreen, int32_t &FlashBlue, int32_t &FlashLevel) override {
    Red = Screen.TintRed();
    Green = Screen.TintGreen();
    Blue = Screen.TintBlue();
    Saturation = Screen.TintSaturation();
    FlashRed = Screen.FlashRed;
    FlashGreen = Screen.FlashGreen;
    FlashBlue = Screen.FlashBlue;
    FlashLevel = Screen.FlashLevel();
  }
  void UpdateScreen() override { Screen.Update(); }
  void DrawWeather() override { Screen.DrawWeather(); }
  void DrawMapAnimation() override { Screen.DrawAnimation(); }
  void ClearMapEffects() override { Screen.ClearMapEffects(); }

private:
  TVekgScreen &Screen;
};

} // namespace

TVekgScreen::TVekgScreen()
    : AnimationGraphic(std::make_unique<TVekAnimationGraphic>()), RainSheet(std::make_unique<TNimbraSheet>()),
      FogSheet(std::make_unique<TNimbraSheet>()), Links(std::make_unique<TScreenFieldLinks>(*this)) {
  // A streak falling from the top right to the bottom left, four rows a
  // column, and a 2 x 2 snowflake below it.
  RainSheet->SetSize(6, 26);
  RainSheet->SetPaletteEntry(1, 255, 255, 255);
  // The column is 5 - Row / 4: rows 0 to 3 set column 5, and rows 20 to 23 set column 0.
  // UpdateParticles moves rain by the same slope, 4 down for 1 left.
  for (int32_t Row = 0; Row < 24; ++Row)
    RainSheet->ScanLine(Row)[5 - Row / 4] = 1;
  for (int32_t Row = 24; Row < 26; ++Row)
    RainSheet->ScanLine(Row)[0] = RainSheet->ScanLine(Row)[1] = 1;
  RainSheet->UpdateLut();
  RainSheet->Transparent = true;
  // The fog cell in three shades chosen once, and four sand grains of 1 x 2.
  FogSheet->SetSize(16, 18);
  // Indices 1 to 3 are the shades SetWeatherPalette recolours for fog and for sand, so both kinds
  // of weather share this one random cell.
  for (int32_t Row = 0; Row < 16; ++Row)
    for (int32_t X = 0; X < 16; ++X)
      FogSheet->ScanLine(Row)[X] = static_cast<uint8_t>(Random(3) + 1);
  // One column per grain, with indices 4 to 7. DrawWeather picks the column with I % 4, and the
  // sandstorm palette alone gives these indices their colours.
  for (int32_t Row = 16; Row < 18; ++Row)
    for (int32_t X = 0; X < 4; ++X)
      FogSheet->ScanLine(Row)[X] = static_cast<uint8_t>(4 + X);
  FogSheet->Transparent = false;
  // Gives the saved fields and the particles their starting values before the map can reach this
  // screen through the links set next.
  Clear();
  SetScreenLinks(Links.get());
}

TVekgScreen::~TVekgScreen() {
  // A screen made later may have put its own links in place. Resetting them without this test
  // would cut the map off from that newer screen.
  if (&ScreenLinks() == Links.get())
    SetScreenLinks(nullptr);
}

// The ids are the save format, and the defaults match those in Clear. The target object, the fog
// opacities, the particles and the mirroring of an animation are not bound here. RestoreAnimation
// finds the target again, and SetWeatherPalette works the opacities out from the kind and
// strength.
void TVekgScreen::GetField(int32_t FieldId, TCatalogVarData &V, bool ForLoad) {
  switch (FieldId) {
  case 1:
    V.BindInteger("TargetRed", &TargetRed, 100);
    break;
  case 2:
    V.BindInteger("TargetGreen", &TargetGreen, 100);
    break;
  case 3:
    V.BindInteger("TargetBlue", &TargetBlue, 100);
    break;
  case 4:
    V.BindInteger("TargetSaturation", &TargetSaturation, 100);
    break;
  case 11:
    V.BindDouble("Red", &Red, 100);
    break;
  case 12:
    V.BindDouble("Green", &Green, 100);
    break;
  case 13:
    V.BindDouble("Blue", &Blue, 100);
    break;
  case 14:
    V.BindDouble("Saturation", &Saturation, 100);
    break;
  case 15:
    V.BindInteger("TintFrames", &TintFrames, 0);
    break;
  case 20:
    V.BindInteger("FlashMode", &FlashMode, 0);
    break;
  case 21:
    V.BindInteger("FlashRed", &FlashRed, 0);
    break;
  case 22:
    V.BindInteger("FlashGreen", &FlashGreen, 0);
    break;
  case 23:
    V.BindInteger("FlashBlue", &FlashBlue, 0);
    break;
  case 24:
    V.BindDouble("FlashStrength", &FlashStrength, 0);
    break;
  case 25:
    V.BindInteger("FlashFrames", &FlashFrames, 0);
    break;
  case 30:
    V.BindInteger("ShakeMode", &ShakeMode, 0);
    break;
  case 31:
    V.BindInteger("ShakePower", &ShakePower, 0);
    break;
  case 32:
    V.BindInteger("ShakeSpeed", &ShakeSpeed, 0);
    break;
  case 33:
    V.BindInteger("ShakeX", &ShakeX, 0);
    break;
  case 34:
    V.BindInteger("ShakeY", &ShakeY, 0);
    break;
  case 35:
    V.BindInteger("ShakeFrames", &ShakeFrames, 0);
    break;
  case 41:
    V.BindInteger("WeatherOffsetX", &WeatherOffsetX, 0);
    break;
  case 42:
    V.BindInteger("WeatherOffsetY", &WeatherOffsetY, 0);
    break;
  case 43:
    V.BindInteger("AnimationId", &AnimationId, 0);
    break;
  case 44:
    V.BindInteger("AnimationTarget", &AnimationTarget, 0);
    break;
  case 45:
    V.BindInteger("AnimationCounter", &AnimationCounter, 0);
    break;
  case 46:
    V.BindBoolean("AnimationActive", &AnimationActive, false);
    break;
  case 47:
    V.BindBoolean("AnimationGlobal", &AnimationGlobal, false);
    break;
  case 48:
    V.BindInteger("WeatherKind", &WeatherKind, 0);
    break;
  case 49:
    V.BindInteger("WeatherStrength", &WeatherStrength, 0);
    break;
  default:
    // Fields this version does not know are kept as read.
    Kept.Bind(FieldId, V, ForLoad);
    break;
  }
}

void TVekgScreen::Clear() {
  TargetRed = TargetGreen = TargetBlue = TargetSaturation = 100;
  Red = Green = Blue = Saturation = 100;
  TintFrames = 0;
  FlashRed = FlashGreen = FlashBlue = 0;
  FlashStrength = 0;
  FlashFrames = 0;
  ShakePower = ShakeSpeed = ShakeX = ShakeY = ShakeFrames = 0;
  WeatherOffsetX = WeatherOffsetY = 0;
  AnimationId = AnimationTarget = AnimationCounter = 0;
  AnimationActive = AnimationGlobal = false;
  WeatherKind = WeatherStrength = 0;
  FlashMode = 0;
  ShakeMode = 0;
  AnimationTargetObject = nullptr;
  // Index 0 is left unused. The random lives keep the particles from expiring together, and those
  // above the limit of the weather being drawn stay hidden until they have counted down. Particles
  // 1 and 2 also get a random X, which is where the fog drift starts.
  for (int32_t I = 1; I <= ParticleCount; ++I) {
    TWeatherParticle &P = Particles[static_cast<size_t>(I)];
    P = TWeatherParticle{};
    P.Life = Random(40);
    P.X = Random(320);
    P.Y = Random(160);
  }
  FogOpacity1 = FogOpacity2 = 0;
  Kept.Clear();
}

// The eased value keeps its fraction in the double; rounding happens just for the reader. Storing
// the rounded value back would lose the small steps of a slow change.
int32_t TVekgScreen::TintRed() const {
  return RoundHalfEven(Red);
}
int32_t TVekgScreen::TintGreen() const {
  return RoundHalfEven(Green);
}
int32_t TVekgScreen::TintBlue() const {
  return RoundHalfEven(Blue);
}
int32_t TVekgScreen::TintSaturation() const {
  return RoundHalfEven(Saturation);
}
int32_t TVekgScreen::FlashLevel() const {
  return RoundHalfEven(FlashStrength);
}

// The stored strength stays as the game gave it. Holding it to 0 to 2 here keeps the opacity table
// index in range and limits the particle indices in DrawWeather to 100 for rain and snow and 255
// for sand.
int32_t TVekgScreen::HeldWeatherStrength() const {
  return std::clamp(WeatherStrength, 0, 2);
}

void TVekgScreen::Tint(int32_t ARed, int32_t AGreen, int32_t ABlue, int32_t ASaturation, int32_t Frames) {
  TargetRed = ARed;
  TargetGreen = AGreen;
  TargetBlue = ABlue;
  TargetSaturation = ASaturation;
  TintFrames = Frames;
  // Zero frames apply the tone at once, without waiting for Update. Any other count leaves the
  // present tone as the point the easing starts from.
  if (Frames == 0) {
    Red = TargetRed;
    Green = TargetGreen;
    Blue = TargetBlue;
    Saturation = TargetSaturation;
  }
}

void TVekgScreen::Flash(int32_t ARed, int32_t AGreen, int32_t ABlue, double Strength, int32_t Frames,
                        TFlashMode Mode) {
  FlashRed = ARed;
  FlashGreen = AGreen;
  FlashBlue = ABlue;
  // The second copy of strength and frames is what Update starts again from in mode 1, since the
  // working values are used up as the flash fades.
  FlashStrength = RepeatStrength = Strength;
  FlashFrames = RepeatFrames = Frames;
  FlashMode = Mode;
}

// The strength is not touched here. The next Update divides it by 1 and so removes it, and mode 2
// keeps it from being started again.
void TVekgScreen::StopFlash() {
  FlashMode = 2;
  FlashFrames = 0;
}

void TVekgScreen::Shake(int32_t Power, int32_t Speed, int32_t Frames, int32_t Mode) {
  ShakePower = Power;
  ShakeSpeed = Speed;
  ShakeFrames = Frames;
  ShakeMode = Mode;
}

void TVekgScreen::StopShake() {
  // ShakeX keeps its last offset until the next Update, which sets it to 0 once no frames are
  // left.
  ShakeFrames = 0;
}

void TVekgScreen::SetWeather(TWeatherKind Kind, int32_t Strength) {
  WeatherKind = Kind;
  WeatherStrength = Strength;
  // Must follow the two assignments, as it reads both. The particles are not reset: a snowflake
  // with 30 frames of life goes on counting down under rain and is not drawn until it has 12 left.
  SetWeatherPalette();
}

void TVekgScreen::SetWeatherPalette() {
  struct TShade {
    uint8_t R, G, B;
  };
  static constexpr TShade Fog[3] = {{255, 255, 255}, {240, 240, 240}, {230, 230, 230}};
  static constexpr TShade Sand[7] = {{240, 240, 180}, {230, 230, 170}, {220, 220, 160}, {255, 255, 240},
                                     {255, 255, 32},  {255, 180, 32},  {255, 32, 32}};
  static constexpr int32_t Opacity1[3] = {32, 64, 96}, Opacity2[3] = {64, 80, 160};
  // Fog and sand recolour the same sheet, so a change between them needs a new palette. Fog sets
  // just the three cell shades, as it draws no grains.
  if (WeatherKind == wkFog) {
    for (int32_t I = 0; I < 3; ++I)
      FogSheet->SetPaletteEntry(I + 1, Fog[I].R, Fog[I].G, Fog[I].B);
  } else if (WeatherKind == wkSandstorm) {
    for (int32_t I = 0; I < 7; ++I)
      FogSheet->SetPaletteEntry(I + 1, Sand[I].R, Sand[I].G, Sand[I].B);
  } else {
    // Rain and snow use the other sheet, so the fog palette and opacities are left as they were.
    return;
  }
  // Strengths beyond the three that exist are taken as the nearest one.
  const size_t S = static_cast<size_t>(HeldWeatherStrength());
  FogOpacity1 = Opacity1[S];
  FogOpacity2 = Opacity2[S];
  FogSheet->UpdateLut();
}

TVekgCharacter *TVekgScreen::ResolveTarget(int32_t Target) const {
  if (Target == 10001)
    return VekgParty;
  // Targets 10002, 10003 and 10004 become vehicles 1, 2 and 3. Any other number apart from 10001
  // is taken as a map event id.
  if (Target >= 10002 && Target <= 10004)
    return VehicleLinks().Vehicle(Target - 10001);
  return &TVekgBaseScripter::MapEvent(Target);
}

void TVekgScreen::ShowAnimation(int32_t Id, bool Mirrored, bool Global, int32_t Target) {
  AnimationId = Id;
  AnimationTarget = Target;
  AnimationCounter = 0;
  AnimationGraphic->SetAnimation(AnimationRecord(Id), Mirrored, false);
  AnimationTargetObject = ResolveTarget(Target);
  // Set after the target has been resolved, so an exception from that lookup does not switch on an
  // animation that has no valid target.
  AnimationActive = true;
  AnimationGlobal = Global;
}

void TVekgScreen::RestoreAnimation() {
  if (!AnimationActive || AnimationId <= 0)
    return;
  // A save whose animation or target no longer exists in the game loads
  // with the map animation ended, instead of failing to load.
  try {
    // The saved counter is kept, so the animation goes on from the frame it had reached. It is no
    // longer mirrored, as that setting is not among the saved fields.
    AnimationGraphic->SetAnimation(AnimationRecord(AnimationId), false, false);
    AnimationTargetObject = ResolveTarget(AnimationTarget);
  } catch (const Exception &) {
    AnimationActive = false;
    AnimationTargetObject = nullptr;
    AnimationGraphic->SetAnimation(nullptr, false, false);
  }
}

void TVekgScreen::ClearMapEffects() {
  Flash(0, 0, 0, 0, 0, 0);
  // AnimationTargetObject keeps its old pointer, so it must not be used unless AnimationActive is
  // set. Tone, shake and weather carry on.
  AnimationActive = false;
}

void TVekgScreen::Update() {
  // The three counters go down before the divisors below are taken from them; the other order
  // would leave part of the distance uncovered when a count runs out.
  if (TintFrames > 0)
    --TintFrames;
  if (FlashFrames > 0)
    --FlashFrames;
  if (ShakeFrames > 0)
    --ShakeFrames;

  const double D = Steps(TintFrames);
  Red += (TargetRed - Red) / D;
  Green += (TargetGreen - Green) / D;
  Blue += (TargetBlue - Blue) / D;
  Saturation += (TargetSaturation - Saturation) / D;

  // Strength 30 over 3 frames fades to 20, 10 and 0. A flash of 0 frames is gone at the next
  // Update.
  FlashStrength -= FlashStrength / Steps(FlashFrames);
  // The restart comes in the same call that brought the strength to 0, so a repeating flash goes
  // from its last step straight back to full strength with no dark frame between.
  if (FlashFrames < 1 && FlashMode == 1) {
    FlashStrength = RepeatStrength;
    FlashFrames = RepeatFrames;
  }

  if (ShakeFrames > 0) {
    // The angle index is the low byte of the product, whatever its sign.
    const int64_t Angle = (static_cast<int64_t>(ShakeSpeed) + 2) * ShakeFrames * 4;
    const int64_t T = static_cast<int64_t>(
        std::trunc(Sin256(static_cast<uint8_t>(Angle & 0xFF)) * (2.0 * ShakePower + 1.0)));
    // S is the furthest the view may move in one frame. Power 3 and speed 4 give 12 / 4 + 1 = 4,
    // so with T at 7 and ShakeX at 0 the view moves to 4 first. The 1 keeps a weak, slow shake
    // from standing still.
    const int64_t S = static_cast<int64_t>(ShakePower) * ShakeSpeed / 4 + 1;
    const int64_t Moved = std::max<int64_t>(ShakeX - S, std::min<int64_t>(ShakeX + S, T));
    ShakeX = static_cast<int32_t>(std::clamp<int64_t>(Moved, INT32_MIN, INT32_MAX));
    ShakeY = 0;
  } else {
    // The end of a shake is not eased: the offset drops to 0 in one step.
    ShakeX = 0;
    ShakeY = 0;
  }

  if (AnimationActive) {
    // Two counts make one animation frame, and the count goes up before its first use. With 5
    // frames, counts 1 to 9 show frames 0, 1, 1, 2, 2, 3, 3, 4, 4, and count 10 ends the
    // animation.
    AnimationCounter = Add32(AnimationCounter, 1);
    const TVekAnimationItem *A = AnimationRecord(AnimationId);
    // A missing record counts as 0 frames, which ends the animation at once. 64 bits keep the
    // doubling below from overflowing.
    const int64_t F = A ? A->FrameCount() : 0;
    if (AnimationCounter < 2 * F) {
      const int32_t K = AnimationCounter / 2;
      const TAnimationFlash S = AnimationGraphic->GetScreenFlash(K);
      // Set after the fading above; placed before it, a flash of 0 frames would be wiped out in
      // the same call. It replaces any other screen flash while the animation runs, even when this
      // frame's strength is 0.
      Flash(S.Red, S.Green, S.Blue, S.Strength, 0, 0);
      if (AnimationTargetObject) {
        const TAnimationFlash T = AnimationGraphic->GetTargetFlash(K);
        AnimationTargetObject->Flash(T.Red, T.Green, T.Blue, T.Strength, 0);
      }
      // Odd counts come once per frame number, so a sound is not started twice for a frame that
      // lasts two counts.
      if (AnimationCounter % 2 != 0)
        AnimationGraphic->PlayFrameSounds(K);
    } else {
      AnimationActive = false;
    }
  }

  UpdateParticles();
}

void TVekgScreen::UpdateParticles() {
  switch (WeatherKind) {
  case wkRain:
    // All 100 drops move whatever the strength; the strength decides how many of them DrawWeather
    // shows. A drop lives 12 frames, in which it falls 48 pixels and moves 12 left, then waits for
    // a one in ten chance to start again.
    for (int32_t I = 1; I <= 100; ++I) {
      TWeatherParticle &P = Particles[static_cast<size_t>(I)];
      if (P.Life > 0) {
        --P.Life;
        P.X = Add32(P.X, -1);
        P.Y = Add32(P.Y, 4);
      } else if (Random(10) == 0) {
        P.Life = 12;
        P.X = Random(320);
        P.Y = Random(160);
      }
    }
    break;
  case wkSnow:
    for (int32_t I = 1; I <= 100; ++I) {
      TWeatherParticle &P = Particles[static_cast<size_t>(I)];
      if (P.Life > 0) {
        --P.Life;
        // Each flake drifts 0 or 1 pixel left and falls 2 or 3, drawn anew every frame, so flakes
        // waver and spread apart. Over its 30 frames one falls 60 to 90 pixels.
        P.X = Add32(P.X, -Random(2));
        P.Y = Add32(P.Y, Random(2) + 2);
      } else if (Random(20) == 0) {
        P.Life = 30;
        P.X = Random(320);
        P.Y = Random(160);
      }
    }
    break;
  case wkSandstorm:
    // Starts at 3 because the X of particles 1 and 2 holds the drift counters of DrawWeather.
    for (int32_t I = 3; I <= ParticleCount; ++I) {
      TWeatherParticle &P = Particles[static_cast<size_t>(I)];
      if (P.Life > 0) {
        --P.Life;
        // The step is added to the speed, not to the position, so a grain gets faster as it flies.
        // With StepX 0.5 the speed runs 0.5, 1.0, 1.5, 2.0 and the grain moves 0, 1, 1 and 2
        // pixels.
        P.AccX += P.StepX;
        P.AccY += P.StepY;
        P.X = Add32(P.X, Trunc32(P.AccX));
        P.Y = Add32(P.Y, Trunc32(P.AccY));
        // From 180 this passes 255 after 38 frames; DrawWeather caps it when drawing.
        P.Opacity = Add32(P.Opacity, 2);
      } else if (Random(10) == 0) {
        const double C = Cos256(static_cast<uint8_t>(Random(127) + 1));
        const double S = Sin256(static_cast<uint8_t>(Random(127) + 1));
        const int32_t R = Random(80);
        P.Life = 80;
        // The start point and the steps share C and S, so a grain flies away from the point (160,
        // 0). With R = 0 and C = 0.5 it starts at X = 176 and its speed grows by 1 each frame.
        P.X = Trunc32((R + 16) * C * 2) + 160;
        P.Y = Trunc32((R + 16) * S);
        P.Opacity = 180;
        // The slot is used again, and the speed of its last flight must not carry over.
        P.AccX = P.AccY = 0;
        P.StepX = 2 * C;
        P.StepY = 2 * S;
      }
    }
    break;
  default:
    break;
  }
}

void TVekgScreen::DrawWeather() {
  DrawWeather(ScreenBoard());
}

void TVekgScreen::DrawAnimation() {
  DrawAnimation(ScreenBoard());
}

void TVekgScreen::DrawWeather(TNimbraBoard &Board) {
  const int32_t Strength = HeldWeatherStrength();
  // The offsets are in sixteenths of a pixel. The Scroll methods keep them below 2560 and 5120,
  // which gives 0 to 159 and 0 to 319 pixels, one repetition of the pattern.
  const int32_t OX = WeatherOffsetX / 16, OY = WeatherOffsetY / 16;
  // Gives the weather the tone and flash the screen has now, and must run before the sheet is
  // drawn.
  auto Tone = [this](TNimbraSheet &Sheet) {
    Sheet.ColorControl2().SetAll(TintRed(), TintGreen(), TintBlue(), TintSaturation(), FlashRed, FlashGreen,
                                 FlashBlue, FlashLevel(), true);
  };
  // Rain and snow: each live particle drawn over the 3 x 4 repetitions of
  // the 320 x 160 pattern, so it follows the map scroll everywhere.
  auto Fall = [&](int32_t MaxLife, int32_t OpacityStep, const TRect &Source) {
    Tone(*RainSheet);
    // Strengths 0, 1 and 2 show 20, 60 and 100 particles.
    const int32_t N = Strength * 40 + 20;
    for (int32_t I = 1; I <= N; ++I) {
      const TWeatherParticle &P = Particles[static_cast<size_t>(I)];
      // Lives above the limit come from Clear or from another kind of weather. Skipping them keeps
      // such particles from appearing in mid-flight with too high an opacity.
      if (P.Life < 1 || P.Life > MaxLife)
        continue;
      // The opacity falls with the life left, so a particle fades out: rain at strength 2 goes
      // from 12 * 7 = 84 down to 7.
      RainSheet->Opacity = P.Life * OpacityStep;
      // Most repetitions lie off the board: only those that reach it are drawn.
      for (int32_t R = -1; R <= 2; ++R) {
        // Summed on 64 bits because the shake and the particle position may lie anywhere in 32
        // bits. The narrowing at the Draw call loses nothing, as positions off the board have been
        // skipped by then.
        const int64_t Y = int64_t{OY} + 160 * R + P.Y + ShakeY;
        if (Y + Source.Height() <= 0 || Y >= Board.Height())
          continue;
        for (int32_t C = -1; C <= 1; ++C) {
          const int64_t X = int64_t{OX} + 320 * C + P.X + ShakeX;
          if (X + Source.Width() <= 0 || X >= Board.Width())
            continue;
          Board.Draw(static_cast<int32_t>(X), static_cast<int32_t>(Y), *RainSheet, Source);
        }
      }
    }
  };
  switch (WeatherKind) {
  case wkRain:
    Fall(12, Strength + 5, Bounds(0, 0, 6, 24));
    break;
  case wkSnow:
    Fall(30, Strength + 7, Bounds(0, 24, 2, 2));
    break;
  case wkFog:
  case wkSandstorm: {
    Tone(*FogSheet);
    // The drift counters live in particles 1 and 2, which fog and sand never move.
    int32_t &C1 = Particles[1].X;
    int32_t &C2 = Particles[2].X;
    // The counters advance on each draw, not in Update, so the drift follows how often the weather
    // is drawn.
    C1 = Add32(C1, 1);
    C2 = Add32(C2, 1);
    // The sway index moves on once in 32 draws, which makes the second layer rise and sink slowly
    // by up to 8 pixels.
    const int32_t M = Trunc32(Sin256(static_cast<uint8_t>((C1 / 32) & 0xFF)) * 8);
    const TRect Cell = Bounds(0, 0, 16, 16);
    FogSheet->Opacity = FogOpacity1;
    // Two layers of cells: 15 rows of 36 (columns -16 to 19) drifting
    // right, then 32 rows (-16 to 15) of 21 drifting left and swaying.
    const int32_t Drift1 = (C1 / 4) % 16;
    Board.DrawTiled(16 * -16 + ShakeX + Drift1, ShakeY, 36, 15, *FogSheet, Cell);
    FogSheet->Opacity = FogOpacity2;
    // Half the speed of the first layer. The 21 columns span 336 pixels, so a shift of up to 15 to
    // the left still covers a width of 320.
    const int32_t Drift2 = (C2 / 8) % 16;
    Board.DrawTiled(ShakeX - Drift2, 16 * -16 + ShakeY + M - 4, 21, 32, *FogSheet, Cell);
    if (WeatherKind == wkSandstorm) {
      // Strengths 0, 1 and 2 draw the grains up to index 127, 191 and 255.
      const int32_t Last = Strength * 64 + 127;
      for (int32_t I = 3; I <= Last; ++I) {
        const TWeatherParticle &P = Particles[static_cast<size_t>(I)];
        FogSheet->Opacity = std::min(255, P.Opacity);
        Board.Draw(P.X + ShakeX, P.Y + ShakeY, *FogSheet, Bounds(I % 4, 16, 1, 2));
      }
    }
    break;
  }
  default:
    break;
  }
}

void TVekgScreen::DrawAnimation(TNimbraBoard &Board) {
  if (!AnimationActive)
    return;
  const TVekAnimationItem *A = AnimationRecord(AnimationId);
  if (!A)
    return;
  const int32_t K = AnimationCounter / 2;
  // A global animation ignores both its scope and its target. It is repeated at the same spacing
  // as the rain pattern and moves with the map scroll.
  if (AnimationGlobal) {
    const int32_t OX = WeatherOffsetX / 16, OY = WeatherOffsetY / 16;
    for (int32_t R = -1; R <= 2; ++R)
      for (int32_t C = -1; C <= 1; ++C)
        AnimationGraphic->DrawFrame(Board, OX + 320 * C + ShakeX, OY + 160 * R + ShakeY, K, A->LargeCells);
  } else if (A->Scope == 1) {
    AnimationGraphic->DrawFrame(Board, 160 + ShakeX, 120 + ShakeY, K, A->LargeCells);
  } else if (AnimationTargetObject) {
    // Raises the picture above the target's screen position: with ScreenY 100, Position 0 draws at
    // 76, Position 1 at 88 and any other at 100.
    const int32_t D = A->Position == 0 ? 24 : A->Position == 1 ? 12 : 0;
    AnimationGraphic->DrawFrame(Board, AnimationTargetObject->ScreenX() + ShakeX,
                                AnimationTargetObject->ScreenY() + ShakeY - D, K, A->LargeCells);
  }
}

void TVekgScreen::ScrollDown(int32_t N) {
  // The view moves down, so the pattern moves up. 2560 is the pattern's 160 pixels in sixteenths:
  // offset 8 less 16 gives -8, which wraps to 2552 and lands on the same picture one repetition
  // on.
  WeatherOffsetY = Wrap(static_cast<int64_t>(WeatherOffsetY) - N, 2560);
}

void TVekgScreen::ScrollUp(int32_t N) {
  WeatherOffsetY = Wrap(static_cast<int64_t>(WeatherOffsetY) + N, 2560);
}

void TVekgScreen::ScrollLeft(int32_t N) {
  // The view moves left, so the pattern moves right. 5120 is the pattern's width of 320 pixels in
  // sixteenths, and the 64-bit sum keeps a damaged saved offset from overflowing before it is
  // wrapped.
  WeatherOffsetX = Wrap(static_cast<int64_t>(WeatherOffsetX) + N, 5120);
}

void TVekgScreen::ScrollRight(int32_t N) {
  WeatherOffsetX = Wrap(static_cast<int64_t>(WeatherOffsetX) - N, 5120);
}

} // namespace fbw
