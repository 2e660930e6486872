/*
 * Checks the conversion between Windows-1251 and UTF-8 in both directions. Single bytes are
 * compared with glibc's iconv as an independent reference, and fixed texts cover what the code
 * page cannot hold. The plain conversion puts a "?" there, while the exact one gives no result.
 */
#include "platform/cp1251.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cerrno>
#include <cstring>

namespace melvorin {
namespace {

TEST(Cp1251, EveryByteSurvivesTheRoundTripThroughUtf8) {
  std::string all;
  // Zero is left out here; the comparison with glibc covers it.
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  const std::string utf8 = cp1251ToUtf8(all);
  EXPECT_TRUE(isValidUtf8(utf8));
  EXPECT_EQ(utf8ToCp1251(utf8), all);
}

// glibc's own Windows-1251 converter, one character at a time.
class GlibcCp1251 {
 public:
  GlibcCp1251() : converter_(iconv_open("UTF-8", "CP1251")) {}
  ~GlibcCp1251() {
    // A failed iconv_open leaves no descriptor to close.
    if (isOpen()) iconv_close(converter_);
  }
  // A copy would close the same descriptor twice.
  GlibcCp1251(const GlibcCp1251&) = delete;
  GlibcCp1251& operator=(const GlibcCp1251&) = delete;

  bool isOpen() const { return converter_ != reinterpret_cast<iconv_t>(-1); }

  std::string toUtf8(char byte) {
    char out[8];
    char* in = &byte;
    std::size_t inLeft = 1;
    char* outAt = out;
    std::size_t outLeft = sizeof out;
    // iconv moves outAt past what it wrote, so the result runs from out to outAt.
    if (iconv(converter_, &in, &inLeft, &outAt, &outLeft) == static_cast<std::size_t>(-1)) {
      ADD_FAILURE() << "iconv: " << std::strerror(errno);
      return {};
    }
    return std::string(out, outAt);
  }

 private:
  iconv_t converter_;
};

// 0x98 has no character in Windows-1251 (glibc refuses it); ours keeps it as U+0098.
TEST(Cp1251, EveryByteConvertsAsGlibcConvertsIt) {
  GlibcCp1251 glibc;
  ASSERT_TRUE(glibc.isOpen()) << std::strerror(errno);
  for (int b = 0; b < 256; ++b) {
    if (b == 0x98) continue;
    // Built with a length, so byte 0 also gives a text of one byte.
    const std::string byte(1, static_cast<char>(b));
    const std::string expected = glibc.toUtf8(byte[0]);
    EXPECT_EQ(cp1251ToUtf8(byte), expected) << "byte " << b;
    EXPECT_EQ(utf8ToCp1251(expected), byte) << "byte " << b;
  }
  EXPECT_EQ(cp1251ToUtf8("\x98"), "\xC2\x98");
}

TEST(Cp1251, ConvertsCyrillicAndTypographicCharacters) {
  EXPECT_EQ(cp1251ToUtf8("\xC0\xFF\xA8\xB8\xB9\x97"), "АяЁё№—");
  // The expected literal is split because "\xB9" directly followed by 5 would be read as one
  // longer escape.
  EXPECT_EQ(utf8ToCp1251("Привет, ёж №5"),
            "\xCF\xF0\xE8\xE2\xE5\xF2, \xB8\xE6 \xB9"
            "5");
}

TEST(Cp1251, MarksWhatItCannotHold) {
  // One "?" per character, not per byte: the four bytes of the emoji give a single one.
  EXPECT_EQ(utf8ToCp1251("日本 Ωx😀"), "?? ?x?");
  EXPECT_EQ(utf8ToCp1251("a\xFF"
                         "b\xC3"),
            "a?b?");                          // invalid UTF-8 bytes
  EXPECT_EQ(utf8ToCp1251("\xC0\xAF"), "??");  // overlong form
}

TEST(Cp1251, AnExactConversionFailsOnWhatItCannotHold) {
  EXPECT_EQ(utf8ToCp1251Exactly("Привет, ёж №5"), utf8ToCp1251("Привет, ёж №5"));
  // The length is given so that the zero byte inside is part of the text.
  EXPECT_EQ(utf8ToCp1251Exactly(std::string_view("a\0b", 3)), std::string("a\0b", 3));
  EXPECT_EQ(utf8ToCp1251Exactly(""), "");
  // The "?" in "a?b✓" is a real one and converts; the check mark after it causes the failure.
  for (const char* text : {"✓", "café", "a?b✓", "\xFF", "x\xC3"})
    EXPECT_EQ(utf8ToCp1251Exactly(text), std::nullopt) << text;
}

TEST(Cp1251, FileNamesThatAreNotUtf8AreTakenAsWindows1251) {
  EXPECT_EQ(fileNameToCp1251("Песня.kar"), "\xCF\xE5\xF1\xED\xFF.kar");
  // These bytes are not valid UTF-8, so they are kept unchanged.
  EXPECT_EQ(fileNameToCp1251("\xCF\xE5\xF1\xED\xFF.kar"), "\xCF\xE5\xF1\xED\xFF.kar");
}

}  // namespace
}  // namespace melvorin
