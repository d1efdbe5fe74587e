// The virtual clock and the timers it fires. Time moves only when the
// program sleeps or waits for a message; every timer that falls due on the
// way runs then, on the main thread, in order of due time (ties by id).
#include "platform/headless/HeadlessPlatform.h"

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
  Active.push_back(Timer{Id, PeriodMs, Now + PeriodMs, std::move(Fn), Window});
  return Id;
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

int HeadlessTimers::StartWindowTimer(uint32_t PeriodMs, Callback Fn) {
  return Refuse ? 0 : Time.AddTimer(PeriodMs, std::move(Fn), true);
}

} // namespace fbw
