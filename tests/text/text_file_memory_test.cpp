// What the text file reader holds, measured by the heap it takes: in proportion to the file for inputs
// of many empty lines, one long line, Windows-1251 text that triples in UTF-8, and RTF that changes
// format every few bytes, nests groups or names fonts without end.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "text/packed_text.h"
#include "text/text_file.h"

namespace {

// Live and peak bytes of the test's heap: every operator new of the program counts.
std::atomic<std::size_t> liveBytes{0};
std::atomic<std::size_t> peakBytes{0};
constexpr std::size_t kHeader = alignof(std::max_align_t);

}  // namespace

void* operator new(std::size_t size) {
  auto* block = static_cast<unsigned char*>(std::malloc(size + kHeader));
  if (block == nullptr) throw std::bad_alloc();
  *reinterpret_cast<std::size_t*>(block) = size;
  const std::size_t live = liveBytes += size;
  for (std::size_t peak = peakBytes; live > peak && !peakBytes.compare_exchange_weak(peak, live);) {
  }
  return block + kHeader;
}

void operator delete(void* pointer) noexcept {
  if (pointer == nullptr) return;
  auto* block = static_cast<unsigned char*>(pointer) - kHeader;
  liveBytes -= *reinterpret_cast<std::size_t*>(block);
  std::free(block);
}

void operator delete(void* pointer, std::size_t) noexcept { operator delete(pointer); }

namespace melvorin {
namespace {

// The most the reader may take beyond three bytes per byte of the file: what any input costs.
constexpr std::size_t kConstantBytes = 256 * 1024;
constexpr std::size_t kInputBytes = 4 << 20;

std::string repeated(std::string_view piece, std::string_view head = {}, std::string_view tail = {}) {
  std::string bytes(head);
  while (bytes.size() < kInputBytes) bytes += piece;
  return bytes += tail;
}

std::string manyFonts() {
  std::string bytes = "{\\rtf1 {\\fonttbl";
  for (int font = 0; bytes.size() < kInputBytes; ++font) bytes += "\\f" + std::to_string(font) + "\\fcharset204;";
  return bytes + "}x}";
}

TEST(TextFileMemory, TheReaderTakesAtMostThreeBytesPerByteOfTheFile) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"line feeds", std::string(kInputBytes, '\n')},
      {"CR LF", repeated("\r\n")},
      {"one long line", std::string(kInputBytes, 'a')},
      {"Windows-1251 dashes, three bytes each in UTF-8", std::string(kInputBytes, '\x97')},
      {"Windows-1251 dashes on lines of their own", repeated("\x97\n")},
      {"RTF paragraphs", repeated("\\par ", "{\\rtf1 ", "}")},
      {"RTF bold on and off every 4 bytes", repeated("\\b1x\\b0x", "{\\rtf1 ", "}")},
      {"RTF paragraph formats every 8 bytes", repeated("\\qc\\li1\\par\\ql\\li2\\par", "{\\rtf1 ", "}")},
      {"RTF line breaks", repeated("\\line ", "{\\rtf1 ", "}")},
      {"RTF groups nested without end", repeated("{", "{\\rtf1 ")},
      {"RTF groups nested and closed", repeated("{{{{x}}}}", "{\\rtf1 ", "}")},
      {"RTF fonts without end", manyFonts()},
      {"RTF 8-bit text, three bytes each", repeated("\x97", "{\\rtf1\\ansicpg1251 ", "}")},
  };
  for (const Case& c : cases) {
    peakBytes = liveBytes.load();
    const std::size_t before = liveBytes;
    {
      const PackedText document = decodeTextFile(c.bytes);
      EXPECT_LE(document.bytesHeld(), 3 * c.bytes.size() + kConstantBytes) << c.name;
    }
    EXPECT_LE(peakBytes - before, 3 * c.bytes.size() + kConstantBytes) << c.name << ": at the reader's peak";
  }
}

TEST(TextFileMemory, PackedTextFindsParagraphsAndFormatsPastItsIndexSteps) {
  std::string rtf = "{\\rtf1 ";
  for (int i = 0; i < 300; ++i) rtf += (i % 3 == 0 ? "\\qc\\b " : "\\ql\\b0 ") + std::to_string(i) + "\\line x\\par ";
  const PackedText document = decodeTextFile(rtf + "}");
  ASSERT_EQ(document.paragraphCount(), 300u);
  for (const std::size_t index : {0u, 63u, 64u, 65u, 200u, 299u}) {
    const Paragraph paragraph = document.paragraph(index);
    EXPECT_EQ(paragraph.text(), std::to_string(index) + "\nx") << index;
    EXPECT_EQ(paragraph.format.alignment, index % 3 == 0 ? Alignment::Center : Alignment::Left) << index;
    ASSERT_EQ(paragraph.runs.size(), 1u) << index;
    EXPECT_EQ(paragraph.runs[0].format.bold, index % 3 == 0) << index;
    const std::size_t start = document.paragraphStart(index);
    EXPECT_EQ(document.paragraphAt(start), index);
    EXPECT_EQ(document.paragraphAt(document.paragraphEnd(index)), index) << "its \"\\n\" belongs to it";
  }
  EXPECT_EQ(document.plainText(document.paragraphStart(64), document.paragraphStart(66)), "64\nx\n65\nx\n");
}

}  // namespace
}  // namespace melvorin
