#include "info/about_texts.h"

#include <cmath>
#include <ctime>

#include "platform/cp1251.h"

namespace melvorin {

namespace {

constexpr double kUnixEpochOleDate = 25569;  // 01.01.1970
constexpr long long kSecondsPerDay = 86400;

// The local wall-clock time `oleDate` names, as seconds since 01.01.1970 on that clock.
long long wallClockSeconds(double oleDate) {
  // Rounded, not cut, because a day's fraction is seldom exact in binary: 25569.5 gives 43200,
  // noon on 01.01.1970.
  return std::llround((oleDate - kUnixEpochOleDate) * static_cast<double>(kSecondsPerDay));
}

// The moment that shows `wallSeconds` on the local clock.
std::time_t localMoment(long long wallSeconds) {
  const auto asUtc = static_cast<std::time_t>(wallSeconds);
  std::tm fields{};
  gmtime_r(&asUtc, &fields);
  // -1 makes mktime find out itself whether daylight saving applied on that date.
  fields.tm_isdst = -1;
  return std::mktime(&fields);
}

}  // namespace

std::string lastShutdownLine(double oleDate, const DateTimeTexts& texts) {
  const long long wallSeconds = wallClockSeconds(oleDate);
  const std::time_t moment = localMoment(wallSeconds);
  std::string line = utf8ToCp1251("Время последнего выключения программы: ") + texts.date(moment);
  // % keeps the sign of a date before 1970, so a day is added back: -1 becomes 86399, one second
  // before midnight.
  const long long secondOfDay = ((wallSeconds % kSecondsPerDay) + kSecondsPerDay) % kSecondsPerDay;
  if (secondOfDay != 0) line += " " + texts.time(moment);
  return line;
}

std::string copyrightText() {
  return utf8ToCp1251(
      "© 2026 Разработчики Melvorin. Программа свободная: её можно распространять и изменять на условиях "
      "GNU General Public License версии 3 или (по Вашему выбору) любой более поздней версии.");
}

}  // namespace melvorin
