/*
 * Checks that UTF-8 decoding accepts sequences of one to four bytes and gives length 0 for
 * malformed ones, and that stepping through a text and appending the results replaces a bad byte.
 */
#include "platform/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace melvorin {
namespace {

TEST(Utf8, DecodesValidSequencesAndRefusesTheRest) {
  const struct {
    std::string_view bytes;
    std::size_t length;
    char32_t codePoint;
  } cases[] = {
      {"A", 1, U'A'},
      {"\xD0\x96", 2, U'Ж'},
      {"\xE2\x84\x96", 3, U'№'},
      {"\xF0\x9F\x8E\xB5", 4, U'🎵'},
      {"\xC0\xAF", 0, 0},          // overlong "/"
      {"\xED\xA0\x80", 0, 0},      // a surrogate
      {"\xF4\x90\x80\x80", 0, 0},  // above U+10FFFF
      {"\xE2\x84", 0, 0},          // cut short
      {"\xD0\x41", 0, 0},          // no continuation byte
      {"\x80", 0, 0},              // a lone continuation byte
      {"\xFF", 0, 0},
  };
  for (const auto& c : cases) {
    char32_t codePoint = 0;
    const std::size_t length = utf8::decode(c.bytes, 0, codePoint);
    EXPECT_EQ(length, c.length) << c.bytes;
    // After a refusal the code point is not looked at; the length alone tells.
    if (length != 0) {
      EXPECT_EQ(codePoint, c.codePoint) << c.bytes;
    }
  }
}

TEST(Utf8, NextStepsOverABadByteAndAppendWritesWhatItDecoded) {
  // These 8 bytes are read in four steps of 1, 1, 2 and 4. The written text has 10, because the
  // bad byte becomes the three bytes of the replacement character.
  const std::string_view text = "a\xFF\xD0\x96\xF0\x9F\x8E\xB5";
  std::string written;
  std::size_t pos = 0;
  std::vector<char32_t> read;
  while (pos < text.size()) {
    read.push_back(utf8::next(text, pos));
    utf8::append(written, read.back());
  }
  EXPECT_EQ(read, (std::vector<char32_t>{U'a', utf8::kReplacement, U'Ж', U'🎵'}));
  EXPECT_EQ(written, "a\xEF\xBF\xBD\xD0\x96\xF0\x9F\x8E\xB5");
}

}  // namespace
}  // namespace melvorin
