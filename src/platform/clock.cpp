#include "platform/clock.h"

namespace melvorin {

namespace {
constexpr double kSecondsPerDay = 86400.0;
// Days from 30.12.1899 to 01.01.1970.
constexpr double kUnixEpochOleDate = 25569.0;

// Seconds east of UTC at that moment, so that the OLE date counts local time.
long utcOffset(std::time_t time) {
  std::tm local{};
  localtime_r(&time, &local);
  return local.tm_gmtoff;
}
}  // namespace

double toOleDate(std::time_t time) {
  return kUnixEpochOleDate + static_cast<double>(time + utcOffset(time)) / kSecondsPerDay;
}

}  // namespace melvorin
