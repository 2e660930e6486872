/*
 * Formats a file time as local date and time texts, both taken from the broken-down time that
 * localTimeOf keeps per thread, and builds the month names once.
 */
#include "platform/date_time_texts.h"

#include <cstdio>
#include <optional>

#include "platform/cp1251.h"

namespace melvorin {

const std::tm& localTimeOf(std::time_t time) {
  thread_local std::optional<std::time_t> lastTime;
  thread_local std::tm local{};
  // An empty optional equals no time, so a thread's first call converts even for time 0.
  if (time != lastTime) {
    ::localtime_r(&time, &local);
    lastTime = time;
  }
  return local;
}

std::string NumericDateTimeTexts::date(std::time_t time) const {
  const std::tm& parts = localTimeOf(time);
  char text[32];
  // tm_mon counts from 0 and tm_year from 1900: 0 and 124 print as 01 and 2024.
  std::snprintf(text, sizeof text, "%02d.%02d.%04d", parts.tm_mday, parts.tm_mon + 1, parts.tm_year + 1900);
  return text;
}

std::string NumericDateTimeTexts::time(std::time_t time) const {
  const std::tm& parts = localTimeOf(time);
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", parts.tm_hour, parts.tm_min, parts.tm_sec);
  return text;
}

const MonthNames& russianShortMonthNames() {
  static const MonthNames names = [] {
    MonthNames cp1251;
    const char* const utf8[] = {"янв", "фев", "мар", "апр", "май", "июн", "июл", "авг", "сен", "окт", "ноя", "дек"};
    for (std::size_t month = 0; month < cp1251.size(); ++month) cp1251[month] = utf8ToCp1251(utf8[month]);
    return cp1251;
  }();
  return names;
}

}  // namespace melvorin
