#pragma once

#include <string>

#include "platform/date_time_texts.h"

namespace melvorin {

// The About window's last line: "Время последнего выключения программы: " and the time of the last
// shutdown (an OLE date, local time) in the table's date and time forms; the time is left out when it
// is exactly midnight, so that the 0 of a first start reads 30.12.1899 alone. Windows-1251.
std::string lastShutdownLine(double oleDate, const DateTimeTexts& texts);

// The program's copyright and licence, the last paragraph of About's text. Windows-1251.
std::string copyrightText();

}  // namespace melvorin
