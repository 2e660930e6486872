#pragma once

#include <array>
#include <ctime>
#include <string>

namespace melvorin {

// How a file's modification time becomes the date and time texts of the table (local time).
class DateTimeTexts {
 public:
  virtual ~DateTimeTexts() = default;
  virtual std::string date(std::time_t time) const = 0;
  virtual std::string time(std::time_t time) const = 0;
};

// The local time of `time`. A row asks for the date and then the time of the same moment, and the
// conversion takes a lock that every reader of a scan shares: each thread keeps its last one.
const std::tm& localTimeOf(std::time_t time);

// dd.mm.yyyy and hh:mm:ss, the forms of the command-line program.
class NumericDateTimeTexts final : public DateTimeTexts {
 public:
  std::string date(std::time_t time) const override;
  std::string time(std::time_t time) const override;
};

// Abbreviated month names, January first (Windows-1251).
using MonthNames = std::array<std::string, 12>;

// "янв" to "дек": the months of melvorin-cli, which reads no locale, and of the export's date stamp.
const MonthNames& russianShortMonthNames();

}  // namespace melvorin
