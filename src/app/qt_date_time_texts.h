#pragma once

#include "platform/date_time_texts.h"

namespace melvorin {

// The short date and long time forms of the user's locale, as the table shows them (Windows-1251).
class QtDateTimeTexts final : public DateTimeTexts {
 public:
  std::string date(std::time_t time) const override;
  std::string time(std::time_t time) const override;
};

}  // namespace melvorin
