#pragma once

#include <string>
#include <string_view>

// Folding to capitals for the comparisons that ignore letter case (Windows-1251 texts). Both sides of a
// comparison are always folded with the same form.
namespace melvorin {

// One character: small Cyrillic letters to capitals; capitals, space, punctuation and digits to
// themselves; every other character (Latin letters, ё and Ё included) to the character with code 0.
char UpCaseRus(char c);

// A text for find and the duplicate search: Latin and Cyrillic letters to capitals, space,
// punctuation and digits kept, every other character (ё, Ё, №, tabs, line breaks ...) left out.
std::string UpCaseRus(std::string_view text);
// The same into `folded`, whose room is kept for the next text: loops over whole tables use it.
void UpCaseRus(std::string_view text, std::string& folded);

// A text for the smart-rename and copy dialogs: like the text form, but digits are left out and ё
// becomes the character with code 0.
std::string dialogFold(std::string_view text);
// The same into `folded`, whose room is kept for the next text: loops over whole tables use it.
void dialogFold(std::string_view text, std::string& folded);

}  // namespace melvorin
