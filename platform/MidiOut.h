// The MIDI output device: short messages, system-exclusive messages, reset.
#pragma once

namespace fbw {

class MidiOut {
public:
  virtual ~MidiOut() = default;
};

} // namespace fbw
