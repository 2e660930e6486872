/*
 * Tells whether a number format shows dates or times, and turns ISO texts into serial day numbers.
 * The format checks go by a built-in id or by the letters of the format code. The ISO conversion
 * gets its whole days from the calendar arithmetic here and adds the time as a fraction of a day.
 */
#include "excel/number_format.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace melvorin {

bool isBuiltInDateFormat(int id) { return (id >= 14 && id <= 22) || (id >= 45 && id <= 47); }

bool isDateFormatCode(std::string_view code) {
  bool quoted = false;
  int bracket = 0;
  for (std::size_t i = 0; i < code.size(); ++i) {
    const char c = code[i];
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    // A backslash makes the next character literal, so that one is skipped too.
    if (c == '\\') {
      ++i;
      continue;
    }
    // Text in brackets is passed over, so the d of [Red] does not count as a day.
    if (c == '[') ++bracket;
    if (c == ']') bracket = std::max(0, bracket - 1);
    if (bracket > 0) continue;
    if (c != '\0' && std::strchr("dDyYmMhHsS", c)) return true;
  }
  return false;
}

long long serialDayOfDate(int year, int month, int day) {
  auto daysFromCivil = [](long long y, long long m, long long d) {
    // Years are counted from March, which puts the leap day last: 29 February is day 365, counted
    // from 0.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yearOfEra = y - era * 400;
    const long long dayOfYear = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    return era * 146097 + yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  };
  return daysFromCivil(year, month, day) - daysFromCivil(1899, 12, 30);
}

bool isoDateToSerial(std::string_view text, double& serial) {
  const std::string copy(text.substr(0, 64));
  // A time alone keeps this date, which is day 0: "14:07:09" gives 50829 / 86400.
  int year = 1899, month = 12, day = 30, hour = 0, minute = 0, consumed = 0;
  double second = 0;
  const char* p = copy.c_str();
  int y = 0, m = 0, d = 0;
  if (std::sscanf(p, "%4d-%2d-%2d%n", &y, &m, &d, &consumed) == 3) {
    year = y, month = m, day = d;
    p += consumed;
    if (*p == 'T' || *p == ' ') ++p;
  }
  if (*p != '\0') {
    if (std::sscanf(p, "%2d:%2d:%lf%n", &hour, &minute, &second, &consumed) != 3) return false;
    p += consumed;
    if (*p == 'Z') ++p;
  }
  if (*p != '\0' || month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second >= 61)
    return false;
  serial = static_cast<double>(serialDayOfDate(year, month, day)) + (hour * 3600 + minute * 60 + second) / 86400.0;
  return true;
}

}  // namespace melvorin
