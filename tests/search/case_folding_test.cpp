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

// Every byte value against the folding tables, built here by ranges rather than from the code's strings:
// Latin letters to capitals; Cyrillic letters (0xC0 to 0xFF) to capitals; space, these punctuation
// marks and the digits to themselves; nothing else. The dialog form leaves the digits out and folds
// the small ё (0xB8) to code 0, so that its letter class holds all 33 small letters.
TEST(CaseFolding, EveryByteValueInBothTextForms) {
  const std::string_view punctuation = " `~!@#$%^&*()_-+=|\\?/><,.;:'\"[]{}";
  int dialogSmallLetters = 0;
  for (int value = 0; value < 256; ++value) {
    const char c = static_cast<char>(value);
    const bool digit = c >= '0' && c <= '9';
    const bool kept = digit || punctuation.find(c) != std::string_view::npos;
    std::string text;
    if (c >= 'a' && c <= 'z')
      text = std::string(1, static_cast<char>(c - 'a' + 'A'));
    else if ((c >= 'A' && c <= 'Z') || kept || (value >= 0xC0 && value <= 0xDF))
      text = std::string(1, c);
    else if (value >= 0xE0)
      text = std::string(1, static_cast<char>(value - 0x20));
    std::string dialog = digit ? std::string() : text;
    if (value == 0xB8) dialog = std::string(1, '\0');
    EXPECT_EQ(UpCaseRus(std::string_view(&c, 1)), text) << "byte " << value;
    EXPECT_EQ(dialogFold(std::string_view(&c, 1)), dialog) << "byte " << value;
    // The character form: the Cyrillic and the kept characters only.
    const char character = (value >= 0xC0 || kept) ? text[0] : '\0';
    EXPECT_EQ(UpCaseRus(c), character) << "byte " << value;
    dialogSmallLetters += (value >= 0xE0 || value == 0xB8) && !dialog.empty();
  }
  EXPECT_EQ(dialogSmallLetters, 33);
  EXPECT_EQ(dialogFold(cp("ъЪ")), cp("ЪЪ"));
}

}  // namespace
}  // namespace melvorin
