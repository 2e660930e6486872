#include "scan/walk_folder.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace melvorin {
namespace {

char foldedAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }

struct SortKey {
  std::uint32_t offset;
  std::uint32_t length;
  std::uint32_t entry;
};

}  // namespace

void sortInNameOrder(std::vector<FolderEntry>& entries) {
  // A name's key is its folded form, a NUL and the name itself. No name holds a NUL, so the keys' byte
  // order is the name order (a folded prefix first, the bytes as the tie-break), and a comparison is a
  // memcmp instead of folding both names again each time. The buffers are kept for the next folder.
  thread_local std::string keys;
  thread_local std::vector<SortKey> order;
  order.clear();
  order.reserve(entries.size());
  std::size_t size = 0;
  for (const FolderEntry& entry : entries) size += 2 * entry.name.size() + 1;
  keys.resize(size);
  char* out = keys.data();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::string& name = entries[i].name;
    order.push_back({static_cast<std::uint32_t>(out - keys.data()), static_cast<std::uint32_t>(2 * name.size() + 1),
                     static_cast<std::uint32_t>(i)});
    out = std::transform(name.begin(), name.end(), out, foldedAscii);
    *out++ = '\0';
    out = std::copy(name.begin(), name.end(), out);
  }
  const char* const all = keys.data();
  std::sort(order.begin(), order.end(), [all](const SortKey& a, const SortKey& b) {
    return std::string_view(all + a.offset, a.length) < std::string_view(all + b.offset, b.length);
  });
  std::vector<FolderEntry> sorted;
  sorted.reserve(entries.size());
  for (const SortKey& key : order) sorted.push_back(std::move(entries[key.entry]));
  entries = std::move(sorted);
}

std::vector<FolderEntry> entriesInNameOrder(OpenFolder& folder) {
  std::vector<FolderEntry> entries = folder.readEntries();
  sortInNameOrder(entries);
  return entries;
}

}  // namespace melvorin
