#include "platform/cp1251.h"

#include <gtest/gtest.h>

namespace melvorin {
namespace {

TEST(Cp1251, EveryByteSurvivesTheRoundTripThroughUtf8) {
  std::string all;
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  const std::string utf8 = cp1251ToUtf8(all);
  EXPECT_TRUE(isValidUtf8(utf8));
  EXPECT_EQ(utf8ToCp1251(utf8), all);
}

TEST(Cp1251, ConvertsCyrillicAndTypographicCharacters) {
  EXPECT_EQ(cp1251ToUtf8("\xC0\xFF\xA8\xB8\xB9\x97"), "АяЁё№—");
  EXPECT_EQ(utf8ToCp1251("Привет, ёж №5"),
            "\xCF\xF0\xE8\xE2\xE5\xF2, \xB8\xE6 \xB9"
            "5");
}

TEST(Cp1251, MarksWhatItCannotHold) {
  EXPECT_EQ(utf8ToCp1251("日本 Ωx😀"), "?? ?x?");
  EXPECT_EQ(utf8ToCp1251("a\xFF"
                         "b\xC3"),
            "a?b?");                          // invalid UTF-8 bytes
  EXPECT_EQ(utf8ToCp1251("\xC0\xAF"), "??");  // overlong form
}

TEST(Cp1251, FileNamesThatAreNotUtf8AreTakenAsWindows1251) {
  EXPECT_EQ(fileNameToCp1251("Песня.kar"), "\xCF\xE5\xF1\xED\xFF.kar");
  EXPECT_EQ(fileNameToCp1251("\xCF\xE5\xF1\xED\xFF.kar"), "\xCF\xE5\xF1\xED\xFF.kar");
}

}  // namespace
}  // namespace melvorin
