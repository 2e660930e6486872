/*
 * Folds Windows-1251 text to capitals through lookup tables indexed by byte value. The tables are
 * built once from the UTF-8 literals below and then only read. UpCaseRus and dialogFold share one
 * loop and differ in the set of non-Latin characters they keep: "Kar 12" becomes "KAR 12" with the
 * first and "KAR " with the second, whose set has no digits.
 */
#include "search/case_folding.h"

#include <array>

#include "platform/cp1251.h"

namespace melvorin {

namespace {

constexpr std::string_view kLatin = "qwertyuioplkjhgfdsazxcvbnmQWERTYUIOPLKJHGFDSAZXCVBNM";
// kSource and kTarget are parallel: the character at each position folds to the one at the same
// position in the other, so an edit to one needs the matching edit in the other.
constexpr std::string_view kSource =
    "айцукенгшщзхъэждлорпвыфячсмитьбюЙЦУКЕНГШЩЗХЪЭЖДЛОРПАВЫФЯЧСМИТЬБЮ `~!@#$%^&*()_-+=|\\?/><,.;:'\"[]{}1234567890";
constexpr std::string_view kTarget =
    "АЙЦУКЕНГШЩЗХЪЭЖДЛОРПВЫФЯЧСМИТЬБЮЙЦУКЕНГШЩЗХЪЭЖДЛОРПАВЫФЯЧСМИТЬБЮ `~!@#$%^&*()_-+=|\\?/><,.;:'\"[]{}1234567890";
constexpr std::string_view kDialogLetters =
    "ячсмитьбюэждлорпавыфйцукенгшщзхъёЯЧСМИТЬБЮЭЖДЛОРПАВЫФЙЦУКЕНГШЩЗХЪ `~!@#$%^&*()_-+=|\\?/><,.;:'\"[]{}";

// Where char is signed, a Cyrillic byte such as 0xE0 is -32 and would index before the start of a
// table; the cast makes it 224.
unsigned char byteOf(char c) { return static_cast<unsigned char>(c); }

struct FoldingTables {
  std::array<char, 256> characterForm{};  // 0 where the source table has no entry
  std::array<bool, 256> inSource{};
  std::array<bool, 256> latin{};
  std::array<bool, 256> dialogLetter{};

  FoldingTables() {
    const std::string source = utf8ToCp1251(kSource);
    const std::string target = utf8ToCp1251(kTarget);
    for (std::size_t i = 0; i < source.size(); ++i) {
      characterForm[byteOf(source[i])] = target[i];
      inSource[byteOf(source[i])] = true;
    }
    for (const char c : kLatin) latin[byteOf(c)] = true;
    for (const char c : utf8ToCp1251(kDialogLetters)) dialogLetter[byteOf(c)] = true;
  }
};

const FoldingTables& tables() {
  static const FoldingTables instance;
  return instance;
}

char latinUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Latin letters go to their capitals; characters of `secondClass` through the character form; all others
// are left out.
void foldInto(std::string_view text, const std::array<bool, 256>& secondClass, std::string& folded) {
  const FoldingTables& t = tables();
  // Each input byte gives at most one output byte, so this size suffices; the final resize cuts
  // off what the dropped characters left unused.
  folded.resize(text.size());
  char* out = folded.data();
  for (const char c : text) {
    if (t.latin[byteOf(c)])
      *out++ = latinUpper(c);
    else if (secondClass[byteOf(c)])
      *out++ = t.characterForm[byteOf(c)];
  }
  folded.resize(static_cast<std::size_t>(out - folded.data()));
}

std::string fold(std::string_view text, const std::array<bool, 256>& secondClass) {
  std::string folded;
  foldInto(text, secondClass, folded);
  return folded;
}

}  // namespace

// Looks only in the source table, so a Latin letter gives 0 here, unlike in the text forms, which
// capitalise it separately.
char UpCaseRus(char c) { return tables().characterForm[byteOf(c)]; }

std::string UpCaseRus(std::string_view text) { return fold(text, tables().inSource); }

void UpCaseRus(std::string_view text, std::string& folded) { foldInto(text, tables().inSource, folded); }

std::string dialogFold(std::string_view text) { return fold(text, tables().dialogLetter); }

void dialogFold(std::string_view text, std::string& folded) { foldInto(text, tables().dialogLetter, folded); }

}  // namespace melvorin
