// What the map, its characters and the map scene ask of the units that sit
// beside them on the map and are built on their own. Each unit has its own
// seam: the event interpreter, the map events and common events, the
// message box, the vehicles, the screen effects, the pictures, the battle
// scene's entry and the members' step effects. A unit fills its seam by
// overriding the calls of its links class and installing an object with its
// Set...Links function; until one does, the defaults answer that nothing
// runs, nothing is shown, no vehicle exists and nothing scrolls, so the map
// works on its own. Seams are separate so that each unit installs its own
// without touching the others.
#pragma once
#include <cstdint>
#include <string>

#include "world/VGD_ScripterBranch.h"

namespace fbw {

class TVekgCharacter;

// One installed object of a links class, or that class's defaults.
template <class TLinks> class TVekgLinkSlot {
public:
  static TLinks &Get() { return Installed ? *Installed : Defaults(); }
  // The caller keeps the object alive while it is installed; nullptr removes it.
  static void Set(TLinks *Links) { Installed = Links; }

private:
  static TLinks &Defaults() {
    static TLinks D;
    return D;
  }
  static inline TLinks *Installed = nullptr;
};

// Calls the scroll of Target that a direction names (as TDirection: 0 up,
// 1 right, 2 down, 3 left; anything else scrolls nothing), for the units
// that scroll with the map's view.
template <class T> void ScrollByDirection(T &Target, int32_t Direction, int32_t N) {
  switch (Direction) {
  case 0:
    Target.ScrollUp(N);
    break;
  case 1:
    Target.ScrollRight(N);
    break;
  case 2:
    Target.ScrollDown(N);
    break;
  case 3:
    Target.ScrollLeft(N);
    break;
  default:
    break;
  }
}

// The event interpreter of the map.
class TVekgInterpreterLinks {
public:
  virtual ~TVekgInterpreterLinks() = default;
  // The map interpreter is running an event now.
  virtual bool InterpreterRunning() { return false; }
  // Runs the map interpreter for one frame.
  virtual void UpdateInterpreter() {}
};

// Map events and common events.
class TVekgEventLinks {
public:
  virtual ~TVekgEventLinks() = default;
  // Some map event was started and has not finished.
  virtual bool AnyEventStarted() { return false; }
  // Some common event wants to start by itself.
  virtual bool CommonEventWantsAutoStart() { return false; }
  // The parallel step of every common event.
  virtual void UpdateCommonEvents() {}
  // The map scene's frame has ended: what a map reload retired may go.
  virtual void FrameEnded() {}
};

// The message box.
class TVekgMessageLinks {
public:
  virtual ~TVekgMessageLinks() = default;
  virtual bool MessageVisible() { return false; }
  virtual bool MessageAtTop() { return false; }
  virtual int32_t MessageCloseStep() { return 0; }
  virtual void ClearMessageWasOpen() {}
  virtual void UpdateMessage() {}
  virtual void CloseMessage() {}
  virtual void DrawMessage() {}
};

// The three vehicles.
class TVekgVehicleLinks {
public:
  virtual ~TVekgVehicleLinks() = default;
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
  // The party's map was loaded: vehicles standing on it are held inside it.
  virtual void MapLoaded() {}
};

// Screen effects: tint, flash, shake, weather and map animations.
class TVekgScreenLinks {
public:
  virtual ~TVekgScreenLinks() = default;
  // The view scrolled by N map units (Direction as TDirection: 0 up, 1
  // right, 2 down, 3 left).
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
  virtual void DrawWeather() {}
  virtual void DrawMapAnimation() {}
  // A teleport to another map: the flash stops and the map animation ends.
  virtual void ClearMapEffects() {}
};

// The fifty pictures.
class TVekgPictureLinks {
public:
  virtual ~TVekgPictureLinks() = default;
  // The view scrolled by N map units, as for the screen effects.
  virtual void ScrollPictures(int32_t Direction, int32_t N) {
    (void)Direction;
    (void)N;
  }
  virtual void UpdatePictures() {}
  virtual void DrawPictures() {}
  // A teleport to another map erases every picture.
  virtual void ErasePictures() {}
};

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
  // The branch byte that receives the outcome, as a checked reference.
  TVekgBranchTarget ResultTarget;
};

// The battle scene as the map starts it.
class TVekgBattleLinks {
public:
  virtual ~TVekgBattleLinks() = default;
  virtual TBattleEntry &BattleEntry() { return DefaultEntry; }
  virtual void SetBattleScreenWasBlack(bool Value) { (void)Value; }

private:
  TBattleEntry DefaultEntry;
};

// The party's members as the party's steps touch them.
class TVekgMemberLinks {
public:
  virtual ~TVekgMemberLinks() = default;
  // Member effects of one step (conditions that hurt while walking).
  virtual void MemberStepEffects() {}
};

inline TVekgInterpreterLinks &InterpreterLinks() { return TVekgLinkSlot<TVekgInterpreterLinks>::Get(); }
inline TVekgEventLinks &EventLinks() { return TVekgLinkSlot<TVekgEventLinks>::Get(); }
inline TVekgMessageLinks &MessageLinks() { return TVekgLinkSlot<TVekgMessageLinks>::Get(); }
inline TVekgVehicleLinks &VehicleLinks() { return TVekgLinkSlot<TVekgVehicleLinks>::Get(); }
inline TVekgScreenLinks &ScreenLinks() { return TVekgLinkSlot<TVekgScreenLinks>::Get(); }
inline TVekgPictureLinks &PictureLinks() { return TVekgLinkSlot<TVekgPictureLinks>::Get(); }
inline TVekgBattleLinks &BattleLinks() { return TVekgLinkSlot<TVekgBattleLinks>::Get(); }
inline TVekgMemberLinks &MemberLinks() { return TVekgLinkSlot<TVekgMemberLinks>::Get(); }

inline void SetInterpreterLinks(TVekgInterpreterLinks *L) { TVekgLinkSlot<TVekgInterpreterLinks>::Set(L); }
inline void SetEventLinks(TVekgEventLinks *L) { TVekgLinkSlot<TVekgEventLinks>::Set(L); }
inline void SetMessageLinks(TVekgMessageLinks *L) { TVekgLinkSlot<TVekgMessageLinks>::Set(L); }
inline void SetVehicleLinks(TVekgVehicleLinks *L) { TVekgLinkSlot<TVekgVehicleLinks>::Set(L); }
inline void SetScreenLinks(TVekgScreenLinks *L) { TVekgLinkSlot<TVekgScreenLinks>::Set(L); }
inline void SetPictureLinks(TVekgPictureLinks *L) { TVekgLinkSlot<TVekgPictureLinks>::Set(L); }
inline void SetBattleLinks(TVekgBattleLinks *L) { TVekgLinkSlot<TVekgBattleLinks>::Set(L); }
inline void SetMemberLinks(TVekgMemberLinks *L) { TVekgLinkSlot<TVekgMemberLinks>::Set(L); }

// Removes every installed links object (tests between cases).
void ClearAllLinks();

} // namespace fbw
