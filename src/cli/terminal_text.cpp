/*
 * Makes messages, cells and paths fit to print on a terminal as UTF-8. The functions convert from
 * CP1251 where needed and pass the result through terminalLine(), which replaces control
 * characters; they differ in how they treat line breaks.
 */
#include <algorithm>
#include <cstdint>

#include "cli/commands.h"
#include "platform/cp1251.h"

namespace melvorin::cli {

namespace {

// The program's line break ("\n\r") made "\n", in UTF-8.
std::string utf8Lines(std::string_view messageCp1251) {
  std::string text = cp1251ToUtf8(messageCp1251);
  for (std::size_t at = text.find("\n\r"); at != std::string::npos; at = text.find("\n\r", at + 1))
    text.erase(at + 1, 1);
  return text;
}

}  // namespace

// Cleans each line separately so that the breaks survive; the text after the last break gets none
// added, so "a\n\rb" becomes "a\nb".
std::string terminalText(std::string_view message) {
  const std::string text = utf8Lines(message);
  std::string lines;
  std::size_t begin = 0;
  for (std::size_t end = text.find('\n'); end != std::string::npos; begin = end + 1, end = text.find('\n', begin))
    lines += terminalLine(std::string_view(text).substr(begin, end - begin), false) + '\n';
  return lines + terminalLine(std::string_view(text).substr(begin), false);
}

std::string errorLine(std::string_view messageCp1251) {
  std::string text = utf8Lines(messageCp1251);
  // Breaks become spaces before the cleaning, which would turn them into question marks; the
  // message thus stays on one line.
  std::replace_if(
      text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
  return "melvorin-cli: " + terminalLine(text, false) + "\n";
}

// Expects UTF-8. Bytes of multi-byte characters are 0x80 or above, so the tests below 0x20 can't
// hit them. C2 85 is a control character and becomes one "?", with the second byte skipped; C2 A0
// is kept.
std::string terminalLine(std::string_view text, bool keepTabs) {
  std::string line;
  line.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<std::uint8_t>(text[i]);
    if (byte == '\t') {
      line += keepTabs ? '\t' : ' ';
    } else if (byte < 0x20 || byte == 0x7F) {
      line += '?';
    } else if (byte == 0xC2 && i + 1 < text.size() && static_cast<std::uint8_t>(text[i + 1]) < 0xA0) {
      line += '?';  // U+0080 to U+009F, the C1 controls
      ++i;
    } else {
      line += text[i];
    }
  }
  return line;
}

// A tab would split the cell into two fields.
std::string terminalField(std::string_view textCp1251) { return terminalLine(cp1251ToUtf8(textCp1251), false); }

std::string terminalPath(std::string_view nativePath) { return terminalField(fileNameToCp1251(nativePath)); }

std::string failedFilesLines(const FailedFiles& files) {
  std::string lines;
  for (const FailedFile& file : files) lines += terminalPath(file.path) + ": " + terminalField(file.reason) + "\n";
  return lines;
}

}  // namespace melvorin::cli
