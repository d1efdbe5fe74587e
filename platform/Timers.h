// Periodic timers. Thread timers stand for the multimedia timers (the input
// sampler, the MIDI sequencer): in the real backend their callbacks run on a
// thread of their own. Window timers run on the main thread while the host
// pumps its messages. In the headless backend both fire from the virtual
// clock on the main thread, so a run repeats exactly.
#pragma once
#include <cstdint>
#include <functional>

namespace fbw {

class Timers {
public:
  using Callback = std::function<void()>;
  virtual ~Timers() = default;
  // Starts a periodic timer; returns its id, or 0 when none can be started.
  virtual int StartPeriodic(uint32_t PeriodMs, Callback Fn) = 0;
  // Stops a periodic timer; when it returns, its callback no longer runs.
  virtual void StopPeriodic(int Id) = 0;
  // Starts a main-thread timer fired from Host pumping; 0 on failure.
  virtual int StartWindowTimer(uint32_t PeriodMs, Callback Fn) = 0;
  virtual void StopWindowTimer(int Id) = 0;
};

} // namespace fbw
