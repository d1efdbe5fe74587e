// TVekgScreen: what affects the whole picture of the map and the battle,
// save section 102. The screen tone (changed gradually), the screen flash
// (a colour that fades, once or repeating), the sideways screen shake, the
// weather (rain, snow, fog, sandstorm) with its particles, and a battle
// animation shown on the map. Whatever draws on the map or in battle reads
// the rounded tone, the flash colour and level and the shake offsets from
// here and applies them itself. The object that exists last is the one the
// map reaches through its screen seam.
#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "data/Catalog.h"
#include "world/VGD_KeptFields.h"

namespace fbw {

class TNimbraBoard;
class TNimbraSheet;
class TVekAnimationGraphic;
class TVekgCharacter;
class TVekgScreenLinks;

// 0 none, 1 rain, 2 snow, 3 fog, 4 sandstorm.
using TWeatherKind = int32_t;
inline constexpr TWeatherKind wkNone = 0, wkRain = 1, wkSnow = 2, wkFog = 3, wkSandstorm = 4;
// 0 once, 1 repeating, 2 stopped.
using TFlashMode = int32_t;

struct TWeatherParticle {
  int32_t Life = 0;
  int32_t X = 0, Y = 0;
  int32_t Opacity = 0;
  double AccX = 0, AccY = 0, StepX = 0, StepY = 0;
};

class TVekgScreen : public TCatalogBaseItem {
public:
  static constexpr int32_t ParticleCount = 255;

  TVekgScreen();
  ~TVekgScreen() override;

  void GetField(int32_t FieldId, TCatalogVarData &VarData, bool ForLoad) override;
  // The defaults of every saved field, and the particles scattered anew.
  void Clear() override;

  // The current tone and flash strength, rounded to the nearest (halves to even).
  int32_t TintRed() const;
  int32_t TintGreen() const;
  int32_t TintBlue() const;
  int32_t TintSaturation() const;
  int32_t FlashLevel() const;

  void Tint(int32_t Red, int32_t Green, int32_t Blue, int32_t Saturation, int32_t Frames);
  void Flash(int32_t Red, int32_t Green, int32_t Blue, double Strength, int32_t Frames, TFlashMode Mode);
  void StopFlash();
  void Shake(int32_t Power, int32_t Speed, int32_t Frames, int32_t Mode);
  void StopShake();
  void SetWeather(TWeatherKind Kind, int32_t Strength);
  // The fog sheet's palette and the fog opacities for the current weather.
  void SetWeatherPalette();
  // Starts battle animation Id on the map over Target (a character
  // reference: 10001 the party, 10002 to 10004 the vehicles, else a map
  // event id), or repeated over the whole view when Global.
  void ShowAnimation(int32_t Id, bool Mirrored, bool Global, int32_t Target);
  // After a load: binds a running map animation again.
  void RestoreAnimation();
  // A teleport to another map: the flash stops and the map animation ends.
  void ClearMapEffects();
  // One frame of every effect.
  void Update();
  void DrawWeather();
  void DrawAnimation();
  void DrawWeather(TNimbraBoard &Board);
  void DrawAnimation(TNimbraBoard &Board);
  // The map view moved by N map units (1/16 pixel); the weather follows.
  void ScrollDown(int32_t N);
  void ScrollUp(int32_t N);
  void ScrollLeft(int32_t N);
  void ScrollRight(int32_t N);

  // The weather strength the counts and opacities are taken for: 0 to 2.
  int32_t HeldWeatherStrength() const;

  // Saved fields.
  int32_t TargetRed, TargetGreen, TargetBlue, TargetSaturation;
  double Red, Green, Blue, Saturation;
  int32_t TintFrames;
  int32_t FlashRed, FlashGreen, FlashBlue;
  double FlashStrength;
  int32_t FlashFrames;
  int32_t ShakePower, ShakeSpeed;
  int32_t ShakeX, ShakeY;
  int32_t ShakeFrames;
  int32_t WeatherOffsetX, WeatherOffsetY;
  int32_t AnimationId;
  int32_t AnimationTarget;
  int32_t AnimationCounter;
  bool AnimationActive;
  bool AnimationGlobal;
  TWeatherKind WeatherKind;
  int32_t WeatherStrength;
  TFlashMode FlashMode;
  int32_t ShakeMode;

  // Not saved.
  std::unique_ptr<TVekAnimationGraphic> AnimationGraphic;
  TVekgCharacter *AnimationTargetObject = nullptr;
  std::unique_ptr<TNimbraSheet> RainSheet;
  std::unique_ptr<TNimbraSheet> FogSheet;
  // Particles 1 to 255 (entry 0 is unused).
  std::array<TWeatherParticle, ParticleCount + 1> Particles{};
  int32_t FogOpacity1 = 0, FogOpacity2 = 0;
  // A repeating flash starts again with these; neither saved nor cleared.
  double RepeatStrength = 0;
  int32_t RepeatFrames = 0;

private:
  TVekgCharacter *ResolveTarget(int32_t Target) const;
  void UpdateParticles();
  TVekgKeptFields Kept;
  std::unique_ptr<TVekgScreenLinks> Links;
};

} // namespace fbw
