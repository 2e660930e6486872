/*
 * Builds and queries a document held as one text buffer with side lists of format runs and
 * paragraph starts. Text goes in through append, and endParagraph then closes the paragraph and
 * counts it. Lookups run a binary search over a side list, followed for paragraphs by a short scan
 * for newlines. The positions they take and return are byte offsets into the buffer.
 */
#include "text/packed_text.h"

#include <algorithm>
#include <cerrno>

#include "platform/failure.h"

namespace melvorin {

namespace {

// Three of the 32 bits hold the flags, which leaves 29 for the size.
constexpr std::uint32_t kMaxPackedHalfPoints = (1u << 29) - 1;

// The heap of a deque of `count` elements: whole blocks of 512 bytes and their map.
template <typename T>
std::size_t dequeBytes(std::size_t count) {
  // One block more than the elements fill is counted: 100 elements of 8 bytes are 800 bytes, which
  // take 2 blocks and count as 3.
  constexpr std::size_t kBlock = 512;
  const std::size_t blocks = (count * sizeof(T) + kBlock - 1) / kBlock + 1;
  return blocks * (kBlock + sizeof(void*));
}

std::string withLineBreaksAsNewLines(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t start = 0;
  for (std::size_t found; (found = text.find(PackedText::kLineBreak, start)) != std::string_view::npos;) {
    out.append(text.substr(start, found - start)).push_back('\n');
    start = found + PackedText::kLineBreak.size();
  }
  out.append(text.substr(start));
  return out;
}

}  // namespace

// Bold and underlined at 24 half-points gives 1 | 4 | 24 << 3 = 197; unpacking shifts 197 right by
// 3 to get 24 back. Negative sizes become 0.
std::uint32_t PackedText::packFormat(const CharFormat& format) {
  const auto halfPoints = static_cast<std::uint32_t>(std::clamp<int>(format.halfPoints, 0, kMaxPackedHalfPoints));
  return (format.bold ? 1u : 0u) | (format.italic ? 2u : 0u) | (format.underline ? 4u : 0u) | (halfPoints << 3);
}

CharFormat PackedText::unpackFormat(std::uint32_t packed) {
  return {(packed & 1u) != 0, (packed & 2u) != 0, (packed & 4u) != 0, static_cast<int>(packed >> 3)};
}

// Subtracting from the limit cannot wrap, since the text is kept within it, while adding the two
// sizes could on a 32-bit size type.
void PackedText::makeRoom(std::size_t bytes) const {
  if (bytes > kMaxTextBytes - text_.size()) throw Failure::system(EFBIG, {});
}

void PackedText::append(std::string_view utf8, const CharFormat& format) {
  if (utf8.empty()) return;
  const std::uint32_t packed = packFormat(format);
  // A run starts only where the format changes, so it may reach over many paragraphs. It is
  // recorded before the text goes in, while the buffer's size is still the run's first position.
  if (charRuns_.empty() || charRuns_.back().format != packed)
    charRuns_.push_back({static_cast<std::uint32_t>(text_.size()), packed});
  for (std::size_t newLine; (newLine = utf8.find('\n')) != std::string_view::npos;) {
    makeRoom(newLine + kLineBreak.size());
    text_.append(utf8.substr(0, newLine)).append(kLineBreak);
    utf8.remove_prefix(newLine + 1);
  }
  makeRoom(utf8.size());
  text_.append(utf8);
}

// The run and the index entry use the count and the start of the paragraph being closed, so both
// must be stored before the count and the open start move on.
void PackedText::endParagraph(const ParagraphFormat& format) {
  makeRoom(1);
  if (paragraphRuns_.empty() || !(paragraphRuns_.back().format == format))
    paragraphRuns_.push_back({static_cast<std::uint32_t>(paragraphCount_), format});
  if (paragraphCount_ % kIndexStep == 0) paragraphIndex_.push_back(openParagraphStart_);
  text_.push_back('\n');
  ++paragraphCount_;
  openParagraphStart_ = static_cast<std::uint32_t>(text_.size());
}

std::size_t PackedText::paragraphStart(std::size_t paragraph) const {
  std::size_t position = paragraphIndex_[paragraph / kIndexStep];
  // Paragraph 130 starts from the index entry of paragraph 128 and skips two newlines.
  for (std::size_t skip = paragraph % kIndexStep; skip > 0; --skip) position = text_.find('\n', position) + 1;
  return position;
}

std::size_t PackedText::paragraphEnd(std::size_t paragraph) const {
  return text_.find('\n', paragraphStart(paragraph));
}

// The index begins with position 0, so there is an entry at or before the position to step back
// to. In "ab\ncd\n" position 2, the newline, is still in paragraph 0 and position 3 is in
// paragraph 1.
std::size_t PackedText::paragraphAt(std::size_t position) const {
  const auto group = std::upper_bound(paragraphIndex_.begin(), paragraphIndex_.end(), position) - 1;
  std::size_t paragraph = static_cast<std::size_t>(group - paragraphIndex_.begin()) * kIndexStep;
  for (std::size_t end = text_.find('\n', *group); end < position && paragraph + 1 < paragraphCount_;
       end = text_.find('\n', end + 1))
    ++paragraph;
  return paragraph;
}

ParagraphFormat PackedText::paragraphFormat(std::size_t paragraph) const {
  const auto run = std::upper_bound(paragraphRuns_.begin(), paragraphRuns_.end(), paragraph,
                                    [](std::size_t index, const ParagraphRun& r) { return index < r.firstParagraph; });
  return run == paragraphRuns_.begin() ? ParagraphFormat{} : std::prev(run)->format;
}

// `run` is the next run to begin and `format` the one in force. With runs starting at 0 and 5, the
// range [3, 8) gives [3, 5) in the first format and [5, 8) in the second.
std::vector<PackedText::FormatSpan> PackedText::formatSpans(std::size_t start, std::size_t end) const {
  std::vector<FormatSpan> spans;
  auto run = std::upper_bound(charRuns_.begin(), charRuns_.end(), start,
                              [](std::size_t position, const CharRun& r) { return position < r.start; });
  std::size_t position = start;
  CharFormat format = run == charRuns_.begin() ? CharFormat{} : unpackFormat(std::prev(run)->format);
  while (position < end) {
    const std::size_t next = run == charRuns_.end() ? end : std::min<std::size_t>(end, run->start);
    if (next > position) spans.push_back({position, next, format});
    position = next;
    if (run != charRuns_.end()) format = unpackFormat((run++)->format);
  }
  return spans;
}

Paragraph PackedText::paragraph(std::size_t index) const {
  const std::size_t start = paragraphStart(index);
  Paragraph paragraph{paragraphFormat(index), {}};
  for (const FormatSpan& span : formatSpans(start, text_.find('\n', start)))
    paragraph.runs.push_back({withLineBreaksAsNewLines(text().substr(span.start, span.end - span.start)), span.format});
  return paragraph;
}

TextDocument PackedText::toDocument() const {
  TextDocument document;
  for (std::size_t index = 0; index < paragraphCount_; ++index) document.paragraphs.push_back(paragraph(index));
  return document;
}

// Paragraph ends are already "\n" in the buffer, so only the U+2028 line breaks need replacing.
std::string PackedText::plainText(std::size_t start, std::size_t end) const {
  return withLineBreaksAsNewLines(text().substr(start, end - start));
}

std::size_t PackedText::bytesHeld() const {
  return text_.capacity() + paragraphIndex_.capacity() * sizeof(std::uint32_t) + dequeBytes<CharRun>(charRuns_.size()) +
         dequeBytes<ParagraphRun>(paragraphRuns_.size());
}

}  // namespace melvorin
