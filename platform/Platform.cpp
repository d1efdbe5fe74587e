// Holder of the installed platform services.
#include "platform/Platform.h"

#include <stdexcept>

#include "platform/AudioDevice.h"
#include "platform/Clipboard.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Folders.h"
#include "platform/GlyphRaster.h"
#include "platform/Host.h"
#include "platform/KeyState.h"
#include "platform/MidiOut.h"
#include "platform/MovieStream.h"
#include "platform/Mp3Stream.h"
#include "platform/Settings.h"
#include "platform/Timers.h"

namespace fbw {

namespace {
Platform* Installed = nullptr;
}

Platform::Platform() = default;

Platform::~Platform() {
  // Timers and devices call back into each other's state: stop them first.
  movies.reset();
  mp3.reset();
  midi.reset();
  audio.reset();
  timers.reset();
  glyphs.reset();
  clipboard.reset();
  host.reset();
  keys.reset();
  if (Installed == this) Installed = nullptr;
}

Platform& Platform::Current() {
  if (!Installed) throw std::logic_error("no platform installed");
  return *Installed;
}

void Platform::Install(Platform* P) { Installed = P; }

} // namespace fbw
