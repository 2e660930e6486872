#include "scan/walk_folder.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

namespace melvorin {
namespace {

char foldedAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }

struct SortKey {
  std::uint32_t offset;
  std::uint32_t length;
  std::uint32_t entry;
};

// Byte order of two keys, eight bytes at a time and inline: the keys are short, and a call to memcmp
// for each comparison cost more than the comparison itself.
bool keyPrecedes(const char* a, std::size_t aSize, const char* b, std::size_t bSize) {
  const std::size_t common = std::min(aSize, bSize);
  std::size_t i = 0;
  for (; i + 8 <= common; i += 8) {
    std::uint64_t x = 0;
    std::uint64_t y = 0;
    std::memcpy(&x, a + i, 8);
    std::memcpy(&y, b + i, 8);
    if (x != y) {
      if constexpr (std::endian::native == std::endian::little) {
        x = __builtin_bswap64(x);
        y = __builtin_bswap64(y);
      }
      return x < y;
    }
  }
  for (; i < common; ++i) {
    if (a[i] != b[i]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]);
  }
  return aSize < bSize;
}

}  // namespace

void sortInNameOrder(std::vector<FolderEntry>& entries) {
  // A name's key is its folded form, a NUL and the name itself. No name holds a NUL, so the keys' byte
  // order is the name order (a folded prefix first, the bytes as the tie-break), and a comparison is a
  // plain byte comparison instead of folding both names again each time. The buffers are kept for the next folder.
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
    return keyPrecedes(all + a.offset, a.length, all + b.offset, b.length);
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
