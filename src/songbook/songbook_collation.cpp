/*
 * Builds sort keys with two bytes for each character, its class rank and then its folded code, so
 * that a plain comparison of bytes orders by class first and by code within a class. The alphabet
 * order merely swaps the ranks of Latin and Cyrillic letters.
 */
#include "songbook/songbook_collation.h"

#include <cstdint>

#include "search/case_folding.h"

namespace melvorin {

namespace {

constexpr unsigned char kCapitalYo = 0xA8;
constexpr unsigned char kSmallYo = 0xB8;
constexpr unsigned char kCapitalYe = 0xC5;

// Ranks of the character classes, lowest first: a space sorts before everything, so "AB C" comes
// before "ABC", as words do in a book.
enum Rank : char { kSpace = 1, kPunctuation = 2, kDigit = 3, kFirstAlphabet = 4, kSecondAlphabet = 5 };

bool isLatinCapital(unsigned char c) { return c >= 'A' && c <= 'Z'; }
bool isCyrillicCapital(unsigned char c) { return c >= 0xC0 && c <= 0xDF; }

}  // namespace

std::string collationKey(std::string_view textCp1251, AlphabetOrder order) {
  const Rank latin = order == AlphabetOrder::LatinFirst ? kFirstAlphabet : kSecondAlphabet;
  const Rank cyrillic = order == AlphabetOrder::LatinFirst ? kSecondAlphabet : kFirstAlphabet;
  std::string key;
  key.reserve(textCp1251.size() * 2);
  for (const char original : textCp1251) {
    auto c = static_cast<unsigned char>(original);
    // "Ё" lies outside the range 0xC0 to 0xDF and would rank as punctuation if it were not turned
    // into "Е" first.
    if (c == kCapitalYo || c == kSmallYo) c = kCapitalYe;
    // A zero from the folding leaves the character as it is.
    if (const auto folded = static_cast<unsigned char>(UpCaseRus(static_cast<char>(c))); folded != 0) c = folded;
    if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 'a' + 'A');
    Rank rank = kPunctuation;
    if (c == ' ' || c == '\t') {
      rank = kSpace;
      c = ' ';
    } else if (c >= '0' && c <= '9') {
      rank = kDigit;
    } else if (isLatinCapital(c)) {
      rank = latin;
    } else if (isCyrillicCapital(c)) {
      rank = cyrillic;
    }
    // With Latin first, "a 1" gives 4 'A', 1 ' ', 3 '1'.
    key.push_back(rank);
    key.push_back(static_cast<char>(c));
  }
  return key;
}

}  // namespace melvorin
