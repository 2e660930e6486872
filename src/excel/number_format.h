#pragma once

#include <string_view>

namespace melvorin {

// The built-in number formats (by their number in a workbook) that show dates or times.
bool isBuiltInDateFormat(int id);

// A format code shows a date or time when it uses a date or time letter outside quotes and brackets.
bool isDateFormatCode(std::string_view code);

// Days from 30 December 1899, the 1900 date system's day 0, to a civil date (proleptic Gregorian).
long long serialDayOfDate(int year, int month, int day);

// An ISO 8601 date, date and time, or time ("2004-01-05", "2004-01-05T14:07:09.5", "14:07:09") as a
// serial day number of the 1900 date system; false when the text is none of these.
bool isoDateToSerial(std::string_view text, double& serial);

// Days from the 1904 date system's day 0 (1 January 1904) to the 1900 system's (30 December 1899).
inline constexpr double kDays1904To1900 = 1462;

}  // namespace melvorin
