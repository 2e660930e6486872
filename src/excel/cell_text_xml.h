#pragma once

#include <string>
#include <string_view>

namespace melvorin {

// A cell text (Windows-1251) as the character data of an .xlsx text element, in UTF-8. Every byte
// comes back from readCellTextXml(): characters that XML cannot carry (control characters, NUL, the
// carriage return that XML turns into a line feed) are written as the workbook escape _xHHHH_, and a
// text that itself reads like such an escape has its underscore escaped.
void appendCellTextXml(std::string& xml, std::string_view cp1251);

// The workbook escapes _xHHHH_ of an .xlsx text element (UTF-8) decoded in place.
void decodeCellTextEscapes(std::string& utf8);

}  // namespace melvorin
