// The wall clock's local date and time (see the header).
#include "platform/Clock.h"

#include <chrono>
#include <ctime>

namespace fbw {

double WallClockLocalDays() {
  const auto Now = std::chrono::system_clock::now().time_since_epoch();
  const int64_t Ms = std::chrono::duration_cast<std::chrono::milliseconds>(Now).count();
  const std::time_t Seconds = static_cast<std::time_t>(Ms / 1000);
  std::tm Local{};
  localtime_r(&Seconds, &Local);
  // Days from 30 December 1899 to 1 January 1970 are 25569; the local time
  // is the UTC one moved by the zone's offset.
  const double LocalMs = static_cast<double>(Ms) + static_cast<double>(Local.tm_gmtoff) * 1000.0;
  return 25569.0 + LocalMs / 86400000.0;
}

double Clock::LocalDays() { return WallClockLocalDays(); }

} // namespace fbw
