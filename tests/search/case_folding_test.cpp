#include "search/case_folding.h"

#include <gtest/gtest.h>

#include "platform/cp1251.h"

namespace melvorin {
namespace {

std::string cp(std::string_view utf8) { return utf8ToCp1251(utf8); }

struct FoldCase {
  const char* input;
  std::string expected;  // Windows-1251
};

TEST(CaseFolding, TextForm) {
  const FoldCase cases[] = {
      {"abc Где", cp("ABC ГДЕ")},        {"ёлка", cp("ЛКА")}, {"№5", "5"}, {"\t\r\n\t", ""}, {"", ""},
      {"Ёж Яя [x]{}", cp("Ж ЯЯ [X]{}")},
  };
  // The buffer form gives the same, whatever the buffer held before.
  std::string folded = "left over from a longer text";
  for (const FoldCase& c : cases) {
    EXPECT_EQ(UpCaseRus(std::string_view(cp(c.input))), c.expected) << c.input;
    UpCaseRus(cp(c.input), folded);
    EXPECT_EQ(folded, c.expected) << c.input;
  }
}

TEST(CaseFolding, DialogForm) {
  const FoldCase cases[] = {
      {"2Pac", "PAC"}, {"ёлка", std::string(1, '\0') + cp("ЛКА")}, {"Ёж", cp("Ж")}, {"", ""}, {"123", ""},
  };
  for (const FoldCase& c : cases) EXPECT_EQ(dialogFold(cp(c.input)), c.expected) << c.input;
}

TEST(CaseFolding, CharacterForm) {
  EXPECT_EQ(UpCaseRus(cp("я")[0]), cp("Я")[0]);
  EXPECT_EQ(UpCaseRus(cp("Я")[0]), cp("Я")[0]);
  EXPECT_EQ(UpCaseRus('7'), '7');
  EXPECT_EQ(UpCaseRus('\\'), '\\');
  EXPECT_EQ(UpCaseRus(cp("ё")[0]), '\0');
  EXPECT_EQ(UpCaseRus(cp("Ё")[0]), '\0');
  EXPECT_EQ(UpCaseRus('q'), '\0');
}

TEST(CaseFolding, EveryCyrillicSmallLetterFoldsToItsCapital) {
  for (int small = 0xE0; small <= 0xFF; ++small)
    EXPECT_EQ(static_cast<unsigned char>(UpCaseRus(static_cast<char>(small))), small - 0x20);
  int kept = 0;
  for (int b = 1; b < 256; ++b) kept += UpCaseRus(static_cast<char>(b)) != '\0';
  EXPECT_EQ(kept, 107);  // the size of the source table: no character is in it twice
}

}  // namespace
}  // namespace melvorin
