// The time source of the program: milliseconds since an arbitrary start, a
// plain sleep and the local date and time. The real backend reads
// steady_clock and the wall clock; the headless backend keeps a virtual
// clock that only moves when the program waits, its date included.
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
  // The local date and time as days since 30 December 1899, the fraction
  // the time of day (a save's time stamp): the wall clock to the millisecond.
  virtual double LocalDays();
};

// The wall clock's local date and time, as Clock::LocalDays gives it.
double WallClockLocalDays();

} // namespace fbw
