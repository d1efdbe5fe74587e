// Real time and timers. A periodic timer is a thread of its own that wakes
// on a steady schedule; stopping it joins the thread, so its callback never
// runs after StopPeriodic returns. Window timers run on the main thread
// while the host pumps messages.
#include <algorithm>

#include "platform/sdl/SdlTimeAndKeys.h"

namespace fbw {

uint64_t SdlClock::NowMs() {
  return static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - Start)
          .count());
}

void SdlClock::SleepMs(uint32_t Ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(Ms));
}

SdlTimers::~SdlTimers() {
  std::vector<int> Ids;
  {
    std::lock_guard<std::mutex> G(Lock);
    for (auto &T : Threads)
      Ids.push_back(T->Id);
  }
  for (int Id : Ids)
    StopPeriodic(Id);
  for (auto &P : Finished)
    if (P->Thread.joinable())
      P->Thread.join();
}

int SdlTimers::StartPeriodic(uint32_t PeriodMs, Callback Fn) {
  if (PeriodMs == 0)
    PeriodMs = 1;
  auto P = std::make_unique<Periodic>();
  Periodic *Raw = P.get();
  {
    std::lock_guard<std::mutex> G(Lock);
    P->Id = NextId++;
  }
  try {
    P->Thread = std::thread([Raw, PeriodMs, Fn = std::move(Fn)] {
      using namespace std::chrono;
      auto Next = steady_clock::now() + milliseconds(PeriodMs);
      std::unique_lock<std::mutex> L(Raw->M);
      for (;;) {
        if (Raw->Cv.wait_until(L, Next, [Raw] { return Raw->Stop; }))
          return;
        L.unlock();
        try {
          Fn();
        } catch (...) {
          // No exception crosses a timer callback.
        }
        L.lock();
        Next += milliseconds(PeriodMs);
        auto Now = steady_clock::now();
        if (Next < Now)
          Next = Now + milliseconds(PeriodMs); // after a stall, no burst of catch-up calls
      }
    });
  } catch (...) {
    return 0;
  }
  std::lock_guard<std::mutex> G(Lock);
  int Id = P->Id;
  Threads.push_back(std::move(P));
  return Id;
}

int SdlTimers::StartScheduled(uint32_t PeriodMs, Scheduled Fn) {
  if (PeriodMs == 0)
    PeriodMs = 1;
  auto P = std::make_unique<Periodic>();
  {
    std::lock_guard<std::mutex> G(Lock);
    P->Id = NextId++;
  }
  Periodic *Raw = P.get();
  try {
    P->Thread = std::thread([Raw, PeriodMs, Fn = std::move(Fn)] {
      using namespace std::chrono;
      const auto Period = milliseconds(PeriodMs);
      auto Next = steady_clock::now() + Period;
      bool Asleep = false; // until woken
      std::unique_lock<std::mutex> L(Raw->M);
      const auto Called = [Raw] { return Raw->Stop || Raw->Woken; };
      for (;;) {
        if (Asleep)
          Raw->Cv.wait(L, Called);
        else if (Raw->Cv.wait_until(L, Next, Called) == false) {
          L.unlock();
          uint32_t Wait = 0;
          try {
            Wait = Fn();
          } catch (...) {
            // No exception crosses a timer callback.
          }
          L.lock();
          Asleep = Wait == 0;
          // Late (a stall): the next call comes at once and takes up the
          // periods missed, instead of a burst of calls.
          Next = std::max(Next + Period * Wait, steady_clock::now());
          continue;
        }
        if (Raw->Stop)
          return;
        Raw->Woken = false;
        const auto Soon = steady_clock::now() + Period;
        if (Asleep || Soon < Next)
          Next = Soon;
        Asleep = false;
      }
    });
  } catch (...) {
    return 0;
  }
  std::lock_guard<std::mutex> G(Lock);
  int Id = P->Id;
  Threads.push_back(std::move(P));
  return Id;
}

void SdlTimers::Wake(int Id) {
  std::lock_guard<std::mutex> G(Lock);
  for (auto &T : Threads)
    if (T->Id == Id) {
      {
        std::lock_guard<std::mutex> W(T->M);
        T->Woken = true;
      }
      T->Cv.notify_all();
    }
}

void SdlTimers::StopPeriodic(int Id) {
  std::unique_ptr<Periodic> P;
  {
    std::lock_guard<std::mutex> G(Lock);
    auto It = std::find_if(Threads.begin(), Threads.end(), [Id](const auto &T) { return T->Id == Id; });
    if (It == Threads.end())
      return;
    P = std::move(*It);
    Threads.erase(It);
  }
  {
    std::lock_guard<std::mutex> G(P->M);
    P->Stop = true;
  }
  P->Cv.notify_all();
  if (P->Thread.get_id() == std::this_thread::get_id()) {
    // Stopped from its own callback: the thread ends after the callback
    // returns and is joined when the timers go.
    std::lock_guard<std::mutex> G(Lock);
    Finished.push_back(std::move(P));
    return;
  }
  P->Thread.join();
}

int SdlTimers::StartWindowTimer(uint32_t PeriodMs, Callback Fn) {
  if (PeriodMs == 0)
    PeriodMs = 1;
  std::lock_guard<std::mutex> G(Lock);
  int Id = NextId++;
  WindowTimers.push_back(Window{Id, PeriodMs, Time.NowMs() + PeriodMs, std::move(Fn)});
  return Id;
}

void SdlTimers::StopWindowTimer(int Id) {
  std::lock_guard<std::mutex> G(Lock);
  WindowTimers.erase(
      std::remove_if(WindowTimers.begin(), WindowTimers.end(), [Id](const Window &W) { return W.Id == Id; }),
      WindowTimers.end());
}

void SdlTimers::RunDue() {
  uint64_t Now = Time.NowMs();
  for (;;) {
    Callback Fn;
    {
      std::lock_guard<std::mutex> G(Lock);
      auto It = std::find_if(WindowTimers.begin(), WindowTimers.end(),
                             [Now](const Window &W) { return W.Due <= Now; });
      if (It == WindowTimers.end())
        return;
      It->Due += It->Period;
      if (It->Due <= Now)
        It->Due = Now + It->Period; // one call per pump after a stall
      Fn = It->Fn;
    }
    Fn(); // outside the lock: the callback may start or stop timers
  }
}

uint32_t SdlTimers::UntilNextDue(uint32_t Limit) {
  std::lock_guard<std::mutex> G(Lock);
  uint64_t Now = Time.NowMs();
  uint64_t Best = Limit;
  for (const Window &W : WindowTimers)
    Best = std::min<uint64_t>(Best, W.Due > Now ? W.Due - Now : 0);
  return static_cast<uint32_t>(Best);
}

} // namespace fbw
