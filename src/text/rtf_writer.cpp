/*
 * Turns paragraphs of UTF-8 text into one RTF group whose bytes are Windows-1251. The piecewise
 * writeRtf drives the work: for each paragraph it states the paragraph format afresh, then for
 * each run the character attributes that differ from those in force, then the escaped text. The
 * character format in force carries over from one paragraph to the next. The version that returns
 * a string runs the same code and joins the pieces.
 */
#include "text/rtf_writer.h"

#include <array>
#include <memory>

#include "platform/cp1251.h"
#include "platform/utf8.h"

namespace melvorin {

namespace {

constexpr std::string_view kHeader =
    "{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049"
    "{\\fonttbl{\\f0\\fswiss\\fcharset204 MS Sans Serif;}}\r\n"
    "\\viewkind4\\uc1";

void appendNumber(std::string& out, const char* word, int value) {
  out += word;
  out += std::to_string(value);
}

void appendHex(std::string& out, unsigned char byte) {
  static constexpr char kDigits[] = "0123456789abcdef";
  out += "\\'";
  out += kDigits[byte >> 4];
  out += kDigits[byte & 0xF];
}

// RTF's \u takes a signed 16-bit number; characters beyond it go as a surrogate pair.
void appendUnicode(std::string& out, char32_t codePoint) {
  const auto unit = [&](char32_t value) {
    appendNumber(out, "\\u", value > 0x7FFF ? static_cast<int>(value) - 0x10000 : static_cast<int>(value));
    out += '?';
  };
  if (codePoint >= 0x10000) {
    codePoint -= 0x10000;
    unit(0xD800 + (codePoint >> 10));
    unit(0xDC00 + (codePoint & 0x3FF));
  } else {
    unit(codePoint);
  }
}

// Code point → Windows-1251 byte for the upper half, 0 where the code page has none.
const std::array<unsigned char, 0x10000>& windows1251Bytes() {
  // Built once, on first use, and kept on the heap because 64 KB is much for a stack frame.
  static const auto table = [] {
    auto bytes = std::make_unique<std::array<unsigned char, 0x10000>>();
    bytes->fill(0);
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
      const std::string utf8 = cp1251ToUtf8(std::string(1, static_cast<char>(byte)));
      std::size_t pos = 0;
      (*bytes)[utf8::next(utf8, pos)] = static_cast<unsigned char>(byte);
    }
    return bytes;
  }();
  return *table;
}

void appendText(std::string& out, std::string_view text) {
  const auto& bytes = windows1251Bytes();
  for (std::size_t pos = 0; pos < text.size();) {
    const char32_t codePoint = utf8::next(text, pos);
    if (codePoint == '\\' || codePoint == '{' || codePoint == '}') {
      out += '\\';
      out += static_cast<char>(codePoint);
    } else if (codePoint == '\t') {
      // The space ends the control word and is not text; without it a following letter would be
      // read as part of the word.
      out += "\\tab ";
    } else if (codePoint == '\n') {
      out += "\\line ";
    } else if (codePoint < 0x20) {
      appendHex(out, static_cast<unsigned char>(codePoint));
    } else if (codePoint < 0x80) {
      out += static_cast<char>(codePoint);
    } else if (codePoint < 0x10000 && bytes[codePoint] != 0) {
      // U+0439 has the byte 0xE9 and becomes \'e9.
      appendHex(out, bytes[codePoint]);
    } else {
      appendUnicode(out, codePoint);
    }
  }
}

void appendParagraphFormat(std::string& out, const ParagraphFormat& format) {
  // \pard resets the paragraph attributes, so nothing is inherited from the paragraph before and
  // zero indents can be left out.
  out += "\\pard";
  switch (format.alignment) {
    case Alignment::Left:
      out += "\\ql";
      break;
    case Alignment::Center:
      out += "\\qc";
      break;
    case Alignment::Right:
      out += "\\qr";
      break;
    case Alignment::Justify:
      out += "\\qj";
      break;
  }
  if (format.leftIndent != 0) appendNumber(out, "\\li", format.leftIndent);
  if (format.firstLineIndent != 0) appendNumber(out, "\\fi", format.firstLineIndent);
  if (format.rightIndent != 0) appendNumber(out, "\\ri", format.rightIndent);
}

// Only what changes from the format in force is written.
void appendCharFormat(std::string& out, const CharFormat& format, const CharFormat& current) {
  if (format.bold != current.bold) out += format.bold ? "\\b" : "\\b0";
  if (format.italic != current.italic) out += format.italic ? "\\i" : "\\i0";
  if (format.underline != current.underline) out += format.underline ? "\\ul" : "\\ulnone";
  if (format.halfPoints != current.halfPoints) appendNumber(out, "\\fs", format.halfPoints);
}

}  // namespace

void writeRtf(std::size_t paragraphCount, const std::function<Paragraph(std::size_t)>& paragraphAt,
              const std::function<void(std::string_view)>& write) {
  constexpr std::size_t kPiece = 1 << 16;
  std::string out(kHeader);
  // Must match what a reader assumes after the header: plain text of the stated size. The size is
  // written out because RTF's own default is 24 half-points, not 20.
  CharFormat current;
  out += "\\f0";
  appendNumber(out, "\\fs", current.halfPoints);
  for (std::size_t index = 0; index < paragraphCount; ++index) {
    const Paragraph paragraph = paragraphAt(index);
    appendParagraphFormat(out, paragraph.format);
    // True while the last thing written is a control word. A run in the same format as the one
    // before it follows directly, where a space would show up as text.
    bool afterControlWord = true;
    for (const TextRun& run : paragraph.runs) {
      if (run.format != current) {
        appendCharFormat(out, run.format, current);
        current = run.format;
        afterControlWord = true;
      }
      if (afterControlWord) out += ' ';  // ends the control word; RTF takes it as no text
      afterControlWord = false;
      appendText(out, run.text);
    }
    out += "\\par\r\n";
    // Checked only between paragraphs, so a piece can be larger than kPiece but does not split a
    // paragraph.
    if (out.size() >= kPiece) {
      write(out);
      out.clear();
    }
  }
  out += "}\r\n";
  // Runs even with no paragraphs, so the output is a complete group.
  write(out);
}

std::string writeRtf(const TextDocument& document) {
  std::string rtf;
  writeRtf(
      document.paragraphs.size(), [&document](std::size_t index) { return document.paragraphs[index]; },
      [&rtf](std::string_view piece) { rtf += piece; });
  return rtf;
}

}  // namespace melvorin
