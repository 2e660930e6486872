#include "cli/commands.h"
#include "platform/cp1251.h"

namespace melvorin::cli {

std::string terminalText(std::string_view message) {
  std::string text = cp1251ToUtf8(message);
  for (std::size_t at = text.find("\n\r"); at != std::string::npos; at = text.find("\n\r", at + 1))
    text.erase(at + 1, 1);
  return text;
}

std::string terminalLine(std::string_view text, bool keepTabs) {
  std::string line(text);
  for (char& c : line) {
    if (c == '\t' && !keepTabs)
      c = ' ';
    else if (c != '\t' && ((c >= 0 && c < ' ') || c == '\x7F'))
      c = '?';
  }
  return line;
}

}  // namespace melvorin::cli
