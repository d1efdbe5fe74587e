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
  // A periodic timer that sleeps while it has nothing to do: Fn returns how
  // many periods to wait before its next call (0: none until Wake). Its
  // calls fall on the periods of a plain periodic timer started at the same
  // moment; StopPeriodic stops it. A backend without sleeping timers calls
  // it every period, which Fn must take as well. 0 when none can be started.
  using Scheduled = std::function<uint32_t()>;
  virtual int StartScheduled(uint32_t PeriodMs, Scheduled Fn) {
    return StartPeriodic(PeriodMs, [Fn = std::move(Fn)] { Fn(); });
  }
  // Makes a scheduled timer call its callback at its next period, whatever
  // it asked for last; any thread may call it.
  virtual void Wake(int Id) { (void)Id; }
  // Starts a main-thread timer fired from Host pumping; 0 on failure.
  virtual int StartWindowTimer(uint32_t PeriodMs, Callback Fn) = 0;
  virtual void StopWindowTimer(int Id) = 0;
};

} // namespace fbw
