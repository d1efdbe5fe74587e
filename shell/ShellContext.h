// What the engine shell reads of the game in progress: the scene number
// and the message style of the system state, the party's place on the
// screen, the two battle settings that change window layout, the system
// graphic the system state owns, and its cursor sound. The system state
// installs itself here when it exists; until then (and in tests) another
// implementation may stand in. Without one, a stand-in over the main loop answers.
#pragma once
#include <cstdint>

#include "media/Rects.h"

namespace fbw {

class TVekSystemGraphic;

class TShellContext {
public:
  virtual ~TShellContext() = default;
  // The scene byte (0 map, 2 battle, ...).
  virtual uint8_t SceneNumber() const = 0;
  // The party's screen position on the map (the centre of the zoom transition).
  virtual TPoint PartyScreenPosition() const = 0;
  // The system state's message style (0 normal: windows draw their back
  // under the surface; 1 transparent: they never do).
  virtual int32_t MessageStyle() const = 0;
  // Battle settings: compact battle windows (field 20 equal to 1) and
  // translucent windows (field 24 set).
  virtual bool CompactBattleWindows() const = 0;
  virtual bool TranslucentWindows() const = 0;
  // The one system graphic; nullptr while none exists.
  virtual TVekSystemGraphic* SystemGraphic() const = 0;
  // Plays the system state's cursor sound.
  virtual void PlayCursorSound() = 0;
};

// The installed context, or the stand-in over the main loop (never nullptr).
TShellContext* ShellContext();
// Installs (or, with nullptr, removes) the context; the caller keeps it alive.
void SetShellContext(TShellContext* Context);

} // namespace fbw
