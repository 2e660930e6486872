#pragma once

#include <ctime>

namespace melvorin::test {

// A local date and time as the C library holds it (month 1 to 12), daylight saving left to mktime.
inline std::tm localParts(int year, int month, int day, int hour, int minute, int second) {
  std::tm parts{};
  parts.tm_year = year - 1900;
  parts.tm_mon = month - 1;
  parts.tm_mday = day;
  parts.tm_hour = hour;
  parts.tm_min = minute;
  parts.tm_sec = second;
  parts.tm_isdst = -1;
  return parts;
}

// The same as a time, for the code that takes one.
inline std::time_t localTime(int year, int month, int day, int hour, int minute, int second) {
  std::tm parts = localParts(year, month, day, hour, minute, second);
  return std::mktime(&parts);
}

}  // namespace melvorin::test
