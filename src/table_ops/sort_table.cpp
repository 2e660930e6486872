#include "table_ops/sort_table.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <string>
#include <utility>

#include "platform/failure.h"

namespace melvorin {

namespace {

// Spaces and control characters off both ends.
std::string_view trimBlanks(std::string_view text) {
  const auto isBlank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

Column keyColumnOf(SortKey key) {
  switch (key) {
    case SortKey::FileName:
      return kFileNameColumn;
    case SortKey::Folder:
      return kFolderColumn;
    case SortKey::Title:
      return kTitleColumn;
    case SortKey::WordsAuthor:
      return kWordsAuthorColumn;
    case SortKey::Composer:
      return kComposerColumn;
    case SortKey::MadeBy:
      return kMadeByColumn;
    case SortKey::Size:
      return kSizeColumn;
    case SortKey::DateTime:
      return kDateColumn;
  }
  return kFileNameColumn;
}

// Stable sort of the row numbers 1..n by the keys, keys[i] belonging to row i + 1.
template <typename Key>
std::vector<int> orderByKeys(std::vector<Key> keys) {
  std::vector<std::pair<Key, int>> keyed;
  keyed.reserve(keys.size());
  for (std::size_t i = 0; i < keys.size(); ++i) keyed.emplace_back(std::move(keys[i]), static_cast<int>(i + 1));
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<int> order;
  order.reserve(keyed.size());
  for (const auto& keyAndRow : keyed) order.push_back(keyAndRow.second);
  return order;
}

// A text key with its first eight bytes packed big-endian, so that most comparisons need not reach the
// row's cells; the packed bytes order as the text's bytes do, unsigned.
struct TextKey {
  std::uint64_t head = 0;
  std::string_view text;

  explicit TextKey(std::string_view of) : text(of) {
    for (std::size_t i = 0; i < 8; ++i) head = (head << 8) | (i < of.size() ? static_cast<unsigned char>(of[i]) : 0u);
  }
  // std::string_view compares through char_traits<char>, which orders bytes as unsigned: the byte order
  // of Windows-1251 that the sort wants, a proper prefix first.
  friend bool operator<(const TextKey& a, const TextKey& b) {
    return a.head != b.head ? a.head < b.head : a.text < b.text;
  }
};

// The keys' texts are copied side by side into `arena`, so that the comparisons that get past the
// packed heads read one compact block instead of every row's cells.
template <typename TextOfRow>
std::vector<int> orderByTexts(int rowCount, TextOfRow textOfRow) {
  std::string arena;
  std::vector<std::size_t> ends;
  ends.reserve(static_cast<std::size_t>(rowCount));
  for (int row = 1; row <= rowCount; ++row) {
    textOfRow(row, arena);
    ends.push_back(arena.size());
  }
  std::vector<TextKey> keys;
  keys.reserve(ends.size());
  std::size_t begin = 0;
  for (const std::size_t end : ends) {
    keys.emplace_back(std::string_view(arena).substr(begin, end - begin));
    begin = end;
  }
  return orderByKeys(std::move(keys));
}

std::vector<std::int64_t> sizeKeys(const SongTable& table) {
  std::vector<std::int64_t> keys;
  keys.reserve(static_cast<std::size_t>(table.rowCount()));
  for (int row = 1; row <= table.rowCount(); ++row) {
    const std::string_view text = table.cell(kSizeColumn, row);
    const std::optional<std::int64_t> size = readSizeKey(text);
    if (!size) throw Failure::conversion("'" + std::string(trimBlanks(text)) + "' is not a valid integer value");
    keys.push_back(*size);
  }
  return keys;
}

void addSortIndicator(SongTable& table, Column column) {
  const std::string_view header = table.cell(column, 0);
  if (header.find('*') == std::string_view::npos) table.setCell(column, 0, std::string(header) + "*");
}

}  // namespace

std::optional<SortKey> sortKeyOfColumn(int column) {
  static constexpr SortKey keys[] = {SortKey::FileName,    SortKey::Folder,   SortKey::Title,
                                     SortKey::WordsAuthor, SortKey::Composer, SortKey::MadeBy,
                                     SortKey::Size,        SortKey::DateTime, SortKey::DateTime};
  if (column < 1 || column >= kColumnCount) return std::nullopt;
  return keys[column - 1];
}

std::optional<std::int64_t> readSizeKey(std::string_view text) {
  text = trimBlanks(text);
  // from_chars takes a minus sign but no plus sign.
  if (text.starts_with('+')) {
    text.remove_prefix(1);
    if (text.starts_with('-')) return std::nullopt;
  }
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::vector<int> sortedRowOrder(const SongTable& table, SortKey key) {
  if (key == SortKey::Size) return orderByKeys(sizeKeys(table));
  if (key == SortKey::DateTime)
    // The date and time as one text, so that rows order as the joined text does.
    return orderByTexts(table.rowCount(), [&](int row, std::string& arena) {
      arena += table.cell(kDateColumn, row);
      arena += table.cell(kTimeColumn, row);
    });
  const Column column = keyColumnOf(key);
  return orderByTexts(table.rowCount(), [&](int row, std::string& arena) { arena += table.cell(column, row); });
}

void sortTable(SongTable& table, TableState& state, SortKey key) {
  table.reorder(sortedRowOrder(table, key));
  // The stored copy holds exactly the rows in their new order, rows added since the last write-back
  // included.
  table.writeBack();
  addSortIndicator(table, keyColumnOf(key));
  if (key == SortKey::DateTime) addSortIndicator(table, kTimeColumn);
  state.openedFromListFile = false;
  state.modified = true;
}

}  // namespace melvorin
