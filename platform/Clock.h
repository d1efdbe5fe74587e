// The time source of the program: milliseconds since an arbitrary start and
// a plain sleep. The real backend reads steady_clock; the headless backend
// keeps a virtual clock that only moves when the program waits.
#pragma once
#include <cstdint>

namespace fbw {

class Clock {
public:
  virtual ~Clock() = default;
  // Milliseconds since the backend started; 64-bit, never wraps.
  virtual uint64_t NowMs() = 0;
  // Blocks the calling thread for at least Ms milliseconds.
  virtual void SleepMs(uint32_t Ms) = 0;
};

} // namespace fbw
