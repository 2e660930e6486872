#include "search/case_folding.h"

#include <array>

#include "platform/cp1251.h"

namespace melvorin {

namespace {

constexpr std::string_view kLatin = "qwertyuioplkjhgfdsazxcvbnmQWERTYUIOPLKJHGFDSAZXCVBNM";
constexpr std::string_view kSource =
    "айцукенгшщзхъэждлорпвыфячсмитьбюЙЦУКЕНГШЩЗХЪЭЖДЛОРПАВЫФЯЧСМИТЬБЮ `~!@#$%^&*()_-+=|\\?/><,.;:'\"[]{}1234567890";
constexpr std::string_view kTarget =
    "АЙЦУКЕНГШЩЗХЪЭЖДЛОРПВЫФЯЧСМИТЬБЮЙЦУКЕНГШЩЗХЪЭЖДЛОРПАВЫФЯЧСМИТЬБЮ `~!@#$%^&*()_-+=|\\?/><,.;:'\"[]{}1234567890";
constexpr std::string_view kDialogLetters =
    "ячсмитьбюэждлорпавыфйцукенгшщзхъёЯЧСМИТЬБЮЭЖДЛОРПАВЫФЙЦУКЕНГШЩЗХЪ `~!@#$%^&*()_-+=|\\?/><,.;:'\"[]{}";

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
std::string fold(std::string_view text, const std::array<bool, 256>& secondClass) {
  const FoldingTables& t = tables();
  std::string folded;
  folded.reserve(text.size());
  for (const char c : text) {
    if (t.latin[byteOf(c)])
      folded += latinUpper(c);
    else if (secondClass[byteOf(c)])
      folded += t.characterForm[byteOf(c)];
  }
  return folded;
}

}  // namespace

char UpCaseRus(char c) { return tables().characterForm[byteOf(c)]; }

std::string UpCaseRus(std::string_view text) { return fold(text, tables().inSource); }

std::string dialogFold(std::string_view text) { return fold(text, tables().dialogLetter); }

}  // namespace melvorin
