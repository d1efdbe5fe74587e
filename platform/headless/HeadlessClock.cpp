// The virtual clock and the timers it fires. Time moves only when the
// program sleeps or waits for a message; every timer that falls due on the
// way runs then, on the main thread, in order of due time (ties by id).
#include "platform/headless/HeadlessPlatform.h"

#include <algorithm>

namespace fbw {

void HeadlessClock::AdvanceTo(uint64_t Ms) {
  for (;;) {
    // Found afresh each time: a callback may start or stop timers.
    size_t Best = Active.size();
    for (size_t I = 0; I < Active.size(); ++I)
      if (Active[I].Due <= Ms && (Best == Active.size() || Active[I].Due < Active[Best].Due))
        Best = I;
    if (Best == Active.size())
      break;
    if (Active[Best].Due > Now)
      Now = Active[Best].Due;
    ++TimerCalls;
    if (Active[Best].Sched) {
      // Its next call is the one it asks for, counted from this period.
      const int Id = Active[Best].Id;
      const uint64_t At = Active[Best].Due, Period = Active[Best].Period;
      Active[Best].Due = Never; // a wake inside the call still counts
      Timers::Scheduled Fn = Active[Best].Sched;
      const uint32_t Wait = Fn();
      for (Timer &T : Active)
        if (T.Id == Id && Wait != 0)
          T.Due = std::min(T.Due, At + Wait * Period);
      continue;
    }
    Active[Best].Due += Active[Best].Period;
    Timers::Callback Fn = Active[Best].Fn; // the timer may stop itself inside
    Fn();
  }
  if (Ms > Now)
    Now = Ms;
}

int HeadlessClock::AddTimer(uint32_t PeriodMs, Timers::Callback Fn, bool Window) {
  if (PeriodMs == 0)
    PeriodMs = 1;
  int Id = NextId++;
  Active.push_back(Timer{Id, PeriodMs, Now + PeriodMs, std::move(Fn), Window, nullptr, 0});
  return Id;
}

int HeadlessClock::AddScheduled(uint32_t PeriodMs, Timers::Scheduled Fn) {
  if (PeriodMs == 0)
    PeriodMs = 1;
  int Id = NextId++;
  Timer T{Id, PeriodMs, Now + PeriodMs, nullptr, false, std::move(Fn), Now + PeriodMs};
  Active.push_back(std::move(T));
  return Id;
}

void HeadlessClock::WakeTimer(int Id) {
  for (Timer &T : Active)
    if (T.Id == Id && T.Sched) {
      // The first of its periods after now: the clock stands at Now once
      // every timer due by then has run.
      const uint64_t Next = Now < T.First ? T.First : T.First + ((Now - T.First) / T.Period + 1) * T.Period;
      T.Due = std::min(T.Due, Next);
    }
}

void HeadlessClock::RemoveTimer(int Id) {
  for (size_t I = 0; I < Active.size(); ++I)
    if (Active[I].Id == Id) {
      Active.erase(Active.begin() + static_cast<std::ptrdiff_t>(I));
      return;
    }
}

int HeadlessTimers::StartPeriodic(uint32_t PeriodMs, Callback Fn) {
  return Refuse ? 0 : Time.AddTimer(PeriodMs, std::move(Fn), false);
}

int HeadlessTimers::StartScheduled(uint32_t PeriodMs, Scheduled Fn) {
  return Refuse ? 0 : Time.AddScheduled(PeriodMs, std::move(Fn));
}

int HeadlessTimers::StartWindowTimer(uint32_t PeriodMs, Callback Fn) {
  return Refuse ? 0 : Time.AddTimer(PeriodMs, std::move(Fn), true);
}

} // namespace fbw
