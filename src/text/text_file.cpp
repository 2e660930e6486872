#include "text/text_file.h"

#include "platform/cp1251.h"
#include "text/rtf_reader.h"

namespace melvorin {

namespace {

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

TextDocument plainTextDocument(std::string_view text) {
  TextDocument document;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find_first_of("\r\n", start);
    const std::size_t lineEnd = end == std::string_view::npos ? text.size() : end;
    Paragraph& paragraph = document.paragraphs.emplace_back();
    if (lineEnd > start) paragraph.runs.push_back({std::string(text.substr(start, lineEnd - start)), CharFormat{}});
    if (end == std::string_view::npos) break;
    start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  return document;
}

}  // namespace

TextDocument decodeTextFile(std::string_view bytes) {
  if (holdsRtf(bytes)) return readRtf(bytes);
  if (bytes.starts_with(kUtf8ByteOrderMark)) bytes.remove_prefix(kUtf8ByteOrderMark.size());
  return isValidUtf8(bytes) ? plainTextDocument(bytes) : plainTextDocument(cp1251ToUtf8(bytes));
}

}  // namespace melvorin
