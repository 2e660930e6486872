/*
 * Converts cell texts between Windows-1251 and the character data of a worksheet, one byte or one
 * escape at a time. Writing and reading share escapeAt(), so an underscore is escaped exactly
 * where the reader would otherwise take it for the start of an escape.
 */
#include "excel/cell_text_xml.h"

#include <array>
#include <cstdio>

#include "platform/cp1251.h"
#include "platform/utf8.h"

namespace melvorin {

namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "_xHHHH_" at `pos`: the code it names, or -1.
long escapeAt(std::string_view text, std::size_t pos) {
  // An escape is seven characters long. The length test comes first so that the reads up to pos +
  // 6 stay inside the text.
  if (pos + 7 > text.size() || text[pos] != '_' || text[pos + 1] != 'x' || text[pos + 6] != '_') return -1;
  long code = 0;
  for (std::size_t i = pos + 2; i < pos + 6; ++i) {
    const int digit = hexValue(text[i]);
    if (digit < 0) return -1;
    code = code * 16 + digit;
  }
  return code;
}

void appendEscape(std::string& xml, unsigned code) {
  char escape[8];
  std::snprintf(escape, sizeof escape, "_x%04X_", code);
  xml += escape;
}

// UTF-8 of the bytes 0x80 to 0xFF.
const std::array<std::string, 128>& upperHalf() {
  // Built on the first call and kept, so later texts cost one lookup for each upper byte.
  static const std::array<std::string, 128> table = [] {
    std::array<std::string, 128> utf8;
    for (int byte = 0x80; byte <= 0xFF; ++byte)
      utf8[static_cast<std::size_t>(byte - 0x80)] = cp1251ToUtf8(std::string(1, static_cast<char>(byte)));
    return utf8;
  }();
  return table;
}

}  // namespace

void appendCellTextXml(std::string& xml, std::string_view cp1251) {
  const auto& upper = upperHalf();
  for (std::size_t i = 0; i < cp1251.size(); ++i) {
    const auto byte = static_cast<unsigned char>(cp1251[i]);
    if (byte >= 0x80) {
      xml += upper[byte - 0x80];
      continue;
    }
    switch (byte) {
      case '&':
        xml += "&amp;";
        break;
      case '<':
        xml += "&lt;";
        break;
      case '>':
        xml += "&gt;";
        break;
      case '\t':
      case '\n':
        xml += static_cast<char>(byte);
        break;
      case '_':
        // The text "_x0041_" is written as "_x005F_x0041_". The reader turns the first seven
        // characters into "_" and goes on behind them, where "x0041_" is no escape and stays as it
        // is.
        if (escapeAt(cp1251, i) >= 0)
          appendEscape(xml, '_');
        else
          xml += '_';
        break;
      default:
        if (byte < 0x20)
          appendEscape(xml, byte);
        else
          xml += static_cast<char>(byte);
    }
  }
}

void decodeCellTextEscapes(std::string& utf8) {
  // Without "_x" there can be no escape, so the text is left alone and not copied.
  if (utf8.find("_x") == std::string::npos) return;
  std::string text;
  text.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const long code = utf8[i] == '_' ? escapeAt(utf8, i) : -1;
    if (code < 0) {
      text += utf8[i++];
      continue;
    }
    utf8::append(text, static_cast<char32_t>(code));
    i += 7;
  }
  utf8 = std::move(text);
}

}  // namespace melvorin
