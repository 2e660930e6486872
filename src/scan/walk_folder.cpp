#include "scan/walk_folder.h"

#include <algorithm>
#include <compare>

namespace melvorin {
namespace {

unsigned char foldedAscii(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte + ('a' - 'A')) : byte;
}

}  // namespace

bool precedesInNameOrder(const std::string& a, const std::string& b) {
  const auto folded = std::lexicographical_compare_three_way(
      a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) { return foldedAscii(x) <=> foldedAscii(y); });
  return folded != 0 ? folded < 0 : a < b;
}

std::vector<FolderEntry> entriesInNameOrder(OpenFolder& folder) {
  std::vector<FolderEntry> entries = folder.readEntries();
  std::sort(entries.begin(), entries.end(),
            [](const FolderEntry& a, const FolderEntry& b) { return precedesInNameOrder(a.name, b.name); });
  return entries;
}

}  // namespace melvorin
