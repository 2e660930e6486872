#pragma once

#include <string>
#include <string_view>

namespace melvorin {

// Which alphabet a song book lists first.
enum class AlphabetOrder { LatinFirst, CyrillicFirst };

// A sort key for a Windows-1251 text as a Russian reader orders a book: letter case ignored by the
// program's folding, "Ё" with "Е", spaces, punctuation and digits before letters, then one alphabet and
// the other. Keys compare byte by byte; equal keys mean the texts are the same for a reader.
std::string collationKey(std::string_view textCp1251, AlphabetOrder order);

}  // namespace melvorin
