#include "text/text_file.h"

#include "platform/cp1251.h"
#include "text/rtf_reader.h"

namespace melvorin {

namespace {

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";
// Windows-1251 text is decoded in pieces of this size, so that no second copy of a long line is made.
constexpr std::size_t kDecodePiece = 4096;

template <typename AppendLine>
void forEachLine(std::string_view text, const AppendLine& appendLine) {
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find_first_of("\r\n", start);
    const std::size_t lineEnd = end == std::string_view::npos ? text.size() : end;
    appendLine(text.substr(start, lineEnd - start));
    if (end == std::string_view::npos) break;
    start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
}

template <typename Piece>
void forEachDecodedPiece(std::string_view cp1251, const Piece& piece) {
  for (std::size_t start = 0; start < cp1251.size(); start += kDecodePiece)
    piece(cp1251ToUtf8(cp1251.substr(start, kDecodePiece)));
}

PackedText plainTextDocument(std::string_view text, bool utf8) {
  PackedText document;
  // The text is at most the file's bytes, decoded, and one line end: reserved at once, never copied.
  std::size_t size = text.size() + 1;
  if (!utf8) {
    size = 1;
    forEachDecodedPiece(text, [&size](const std::string& piece) { size += piece.size(); });
  }
  document.reserve(size);
  forEachLine(text, [&](std::string_view line) {
    if (utf8)
      document.append(line, CharFormat{});
    else
      forEachDecodedPiece(line, [&document](const std::string& piece) { document.append(piece, CharFormat{}); });
    document.endParagraph({});
  });
  return document;
}

}  // namespace

PackedText decodeTextFile(std::string_view bytes) {
  if (holdsRtf(bytes)) return readRtf(bytes);
  if (bytes.starts_with(kUtf8ByteOrderMark)) bytes.remove_prefix(kUtf8ByteOrderMark.size());
  return plainTextDocument(bytes, isValidUtf8(bytes));
}

}  // namespace melvorin
