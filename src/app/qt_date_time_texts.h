#pragma once

#include <QString>

#include "platform/date_time_texts.h"

namespace melvorin {

// The short date and long time forms of the user's locale, as the table shows them (Windows-1251).
// The long time form goes without its time zone: the table's times are local, and a zone name would
// travel into list files and spreadsheets with them.
class QtDateTimeTexts final : public DateTimeTexts {
 public:
  std::string date(std::time_t time) const override;
  std::string time(std::time_t time) const override;
};

// `format` (a QLocale time format) without its time-zone fields and the blanks that set them apart.
QString withoutTimeZone(const QString& format);

}  // namespace melvorin
