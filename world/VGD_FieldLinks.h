// What the map, its characters and the map scene ask of the units that sit
// beside them on the map and are built on their own: the event
// interpreter, the map events' pages, common events, the message box, the
// vehicles, the screen effects, the pictures and the battle scene. Each of
// those units fills its part by overriding these calls and installing
// itself with SetFieldLinks; until one does, the defaults answer that
// nothing runs, nothing is shown, no vehicle exists and nothing scrolls, so
// the map works on its own.
#pragma once
#include <cstdint>
#include <string>

namespace fbw {

class TVekgCharacter;

// The battle scene's entry fields, filled before a battle starts.
struct TBattleEntry {
  int32_t TroopId = 0;
  std::string BackdropName;
  int32_t BackdropKind = 0;
  int32_t TerrainId = 0;
  bool EscapeAllowed = true;
  bool DefeatAllowed = false;
  bool FirstStrike = false;
  int32_t Condition = 0;
  int32_t StartedByEvent = 0;
  uint8_t *ResultTarget = nullptr;
};

class TVekgFieldLinks {
public:
  virtual ~TVekgFieldLinks() = default;

  // The map interpreter is running an event now.
  virtual bool InterpreterRunning() { return false; }
  // Runs the map interpreter for one frame.
  virtual void UpdateInterpreter() {}
  // Some map event was started and has not finished.
  virtual bool AnyEventStarted() { return false; }
  // Some common event wants to start by itself.
  virtual bool CommonEventWantsAutoStart() { return false; }
  // The parallel step of every common event.
  virtual void UpdateCommonEvents() {}

  // The message box.
  virtual bool MessageVisible() { return false; }
  virtual bool MessageAtTop() { return false; }
  virtual int32_t MessageCloseStep() { return 0; }
  virtual void ClearMessageWasOpen() {}
  virtual void UpdateMessage() {}
  virtual void CloseMessage() {}
  virtual void DrawMessage() {}

  // Vehicle 1 boat, 2 ship, 3 airship as a map character; nullptr while
  // vehicles are not built.
  virtual TVekgCharacter *Vehicle(int32_t Kind) {
    (void)Kind;
    return nullptr;
  }
  // The vehicle follows the party that rides it.
  virtual void FollowParty(int32_t Kind) { (void)Kind; }
  virtual int32_t VehicleSpeed(int32_t Kind) {
    (void)Kind;
    return 4;
  }
  // The vehicle faces left again.
  virtual void ResetVehicleFacing(int32_t Kind) { (void)Kind; }
  // The airship's rise and landing counters: from 256 down by 8 a frame.
  virtual int32_t AirshipAscent() { return 0; }
  virtual void SetAirshipAscent(int32_t Value) { (void)Value; }
  virtual int32_t AirshipDescent() { return 0; }
  virtual void SetAirshipDescent(int32_t Value) { (void)Value; }

  // Screen effects and pictures: the view scrolled by N map units
  // (Direction as TDirection: 0 up, 1 right, 2 down, 3 left).
  virtual void ScrollEffects(int32_t Direction, int32_t N) {
    (void)Direction;
    (void)N;
  }
  virtual int32_t ShakeX() { return 0; }
  virtual int32_t ShakeY() { return 0; }
  virtual void FlashScreen(int32_t Red, int32_t Green, int32_t Blue, int32_t Strength, int32_t Frames) {
    (void)Red, (void)Green, (void)Blue, (void)Strength, (void)Frames;
  }
  // Tone (red, green, blue, saturation) and flash (colour and level) for
  // the colour controls of the map's pictures.
  virtual void ScreenTone(int32_t &Red, int32_t &Green, int32_t &Blue, int32_t &Saturation, int32_t &FlashRed,
                          int32_t &FlashGreen, int32_t &FlashBlue, int32_t &FlashLevel) {
    Red = Green = Blue = Saturation = 100;
    FlashRed = FlashGreen = FlashBlue = FlashLevel = 0;
  }
  virtual void UpdateScreen() {}
  virtual void UpdatePictures() {}
  virtual void DrawWeather() {}
  virtual void DrawPictures() {}
  virtual void DrawMapAnimation() {}
  // A teleport to another map: the flash stops, the pictures go, the map animation ends.
  virtual void ClearMapEffects() {}

  // The battle scene's entry fields.
  virtual TBattleEntry &BattleEntry() { return DefaultEntry; }
  virtual void SetBattleScreenWasBlack(bool Value) { (void)Value; }

  // Member effects of one step (conditions that hurt while walking).
  virtual void MemberStepEffects() {}

private:
  TBattleEntry DefaultEntry;
};

// The installed links (never nullptr: the defaults when none is installed).
TVekgFieldLinks &FieldLinks();
// Installs (or, with nullptr, removes) the links; the caller keeps them alive.
void SetFieldLinks(TVekgFieldLinks *Links);

} // namespace fbw
