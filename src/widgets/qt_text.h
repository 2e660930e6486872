#pragma once

#include <QString>
#include <string>
#include <string_view>

#include "platform/cp1251.h"

// Windows-1251 model texts on screen and back.
namespace melvorin {

inline QString fromCp1251(std::string_view text) { return QString::fromStdString(cp1251ToUtf8(text)); }
inline std::string toCp1251(const QString& text) { return utf8ToCp1251(text.toStdString()); }

}  // namespace melvorin
