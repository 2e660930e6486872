#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace melvorin {

// A small rich-text document: what the text view shows, what its files hold and what the printer gets.
// Texts are UTF-8, so that text typed into the view or read from a file keeps every character. Lengths
// are in twips (1/20 point), the unit of Rich Text Format.

enum class Alignment { Left, Center, Right, Justify };

struct ParagraphFormat {
  Alignment alignment = Alignment::Left;
  // Of every line, from the left margin.
  int leftIndent = 0;
  // Of the first line, from the left indent; negative for a hanging indent.
  int firstLineIndent = 0;
  int rightIndent = 0;

  bool operator==(const ParagraphFormat&) const = default;
};

// The view's own font, "MS Sans Serif" 13 pixels high, as Rich Text Format states it: 10 points.
inline constexpr int kViewHalfPoints = 20;

struct CharFormat {
  bool bold = false;
  bool italic = false;
  bool underline = false;
  int halfPoints = kViewHalfPoints;

  bool operator==(const CharFormat&) const = default;
};

// A piece of a paragraph in one format. "\n" inside the text is a line break within the paragraph.
struct TextRun {
  std::string text;
  CharFormat format;

  bool operator==(const TextRun&) const = default;
};

struct Paragraph {
  ParagraphFormat format;
  std::vector<TextRun> runs;

  std::string text() const;
  bool operator==(const Paragraph&) const = default;
};

struct TextDocument {
  std::vector<Paragraph> paragraphs;

  // The paragraphs' texts, each ending with "\n".
  std::string plainText() const;
  bool operator==(const TextDocument&) const = default;
};

inline constexpr int kTwipsPerPoint = 20;

// Pixel heights are taken at 96 dots per inch, as the screen fonts were designed.
constexpr int halfPointsOfPixels(int pixels) { return (pixels * 3 + 1) / 2; }

}  // namespace melvorin
