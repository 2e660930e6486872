#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "text/text_document.h"

namespace melvorin {

// A document as read from a file, in a few bytes per byte of text however many paragraphs and formats
// it has: the paragraphs' UTF-8 texts in one buffer, each ending with "\n" (a line break inside a
// paragraph is U+2028), the character and paragraph formats as runs where they change, and the start
// of every 64th paragraph. Runs live in deques, so that growing never holds two copies of them.
class PackedText {
 public:
  // Positions are 32-bit.
  static constexpr std::size_t kMaxTextBytes = 0xFFFF'FFF0u;
  static constexpr std::string_view kLineBreak = "\u2028";

  // Reserves room for the text, so that the buffer is never copied while it grows.
  void reserve(std::size_t textBytes) { text_.reserve(textBytes); }
  // Adds text in `format` to the paragraph being built; "\n" in it is a line break.
  void append(std::string_view utf8, const CharFormat& format);
  void endParagraph(const ParagraphFormat& format);

  bool empty() const { return paragraphCount_ == 0; }
  std::size_t paragraphCount() const { return paragraphCount_; }
  // Every paragraph's text followed by "\n".
  std::string_view text() const { return text_; }
  // The next three need a document with paragraphs, and `paragraph` one of them.
  std::size_t paragraphStart(std::size_t paragraph) const;
  // Where the paragraph's "\n" is.
  std::size_t paragraphEnd(std::size_t paragraph) const;
  // The paragraph that holds `position` (its "\n" included).
  std::size_t paragraphAt(std::size_t position) const;
  ParagraphFormat paragraphFormat(std::size_t paragraph) const;

  struct FormatSpan {
    std::size_t start;
    std::size_t end;
    CharFormat format;
  };
  // The formats over [start, end), in order, cut to it.
  std::vector<FormatSpan> formatSpans(std::size_t start, std::size_t end) const;

  Paragraph paragraph(std::size_t index) const;
  TextDocument toDocument() const;
  // The text of [start, end) with line breaks and paragraph ends as "\n".
  std::string plainText(std::size_t start, std::size_t end) const;
  std::string plainText() const { return plainText(0, text_.size()); }

  // The heap this document holds, for the memory it costs per byte read.
  std::size_t bytesHeld() const;

 private:
  static constexpr std::size_t kIndexStep = 64;
  struct CharRun {
    std::uint32_t start;
    std::uint32_t format;  // packed, see packFormat
  };
  struct ParagraphRun {
    std::uint32_t firstParagraph;
    ParagraphFormat format;
  };
  static std::uint32_t packFormat(const CharFormat& format);
  static CharFormat unpackFormat(std::uint32_t packed);
  void makeRoom(std::size_t bytes) const;

  std::string text_;
  std::size_t paragraphCount_ = 0;
  std::uint32_t openParagraphStart_ = 0;
  std::vector<std::uint32_t> paragraphIndex_;  // the start of paragraphs 0, 64, 128...
  std::deque<CharRun> charRuns_;
  std::deque<ParagraphRun> paragraphRuns_;
};

}  // namespace melvorin
