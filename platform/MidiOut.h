// The MIDI output device: short messages, system-exclusive messages, reset.
// Callable from any thread (the MIDI sequencer's timer sends from its own).
#pragma once
#include <cstddef>
#include <cstdint>

namespace fbw {

class MidiOut {
public:
  virtual ~MidiOut() = default;
  // A channel message packed as status (low byte), data 1, data 2.
  virtual void SendShort(uint32_t Message) = 0;
  // A whole system-exclusive message, F0 to F7.
  virtual void SendSysEx(const uint8_t* Data, size_t Size) = 0;
  // Silences every note and resets the output to its power-on state.
  virtual void Reset() = 0;
};

} // namespace fbw
