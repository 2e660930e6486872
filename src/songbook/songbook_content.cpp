/*
 * Turns the table's rows into the headings and entries of a song book. Each row is split into
 * performer and title and given two collation keys, one for its group and one for its entry. After
 * a stable sort, a single pass opens a group wherever the group key changes and merges neighbours
 * with equal keys into one entry with several numbers. The merging compares a row just with the
 * one before it, so it depends on the sort.
 */
#include "songbook/songbook_content.h"

#include <algorithm>
#include <map>
#include <string_view>

#include "model/song_table.h"

namespace melvorin {

namespace {

constexpr std::string_view kSeparator = " - ";
constexpr std::string_view kKaraokeExtension = ".kar";

std::string_view trimmed(std::string_view text) {
  const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return text;
}

// Only the text is folded, and only its ASCII letters, so the suffix must be given in lower case.
bool endsWithFolded(std::string_view text, std::string_view lowerSuffix) {
  if (text.size() < lowerSuffix.size()) return false;
  const std::string_view tail = text.substr(text.size() - lowerSuffix.size());
  return std::equal(tail.begin(), tail.end(), lowerSuffix.begin(),
                    [](char a, char b) { return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b; });
}

std::string withoutKaraokeExtension(std::string_view fileName) {
  if (endsWithFolded(fileName, kKaraokeExtension)) fileName.remove_suffix(kKaraokeExtension.size());
  return std::string(fileName);
}

std::string songNumber(const SongTable& table, int row, SongNumbers numbers) {
  if (numbers == SongNumbers::FileName) return withoutKaraokeExtension(table.cell(kFileNameColumn, row));
  return std::to_string(row);
}

// The first letter of a title as the heading of a book by title; digits and signs share one heading.
std::string letterHeading(std::string_view title, AlphabetOrder alphabets) {
  if (title.empty()) return "#";
  // One character makes a key of two bytes, the rank and then the folded code, so key[1] is the
  // capital to show: "ёлка" goes under "Е" and "7 дней" under "#".
  const std::string key = collationKey(title.substr(0, 1), alphabets);
  const auto c = static_cast<unsigned char>(key[1]);
  const bool letter = (c >= 'A' && c <= 'Z') || c >= 0xC0;
  return letter ? std::string(1, static_cast<char>(c)) : std::string("#");
}

struct KeyedRow {
  std::string groupKey;
  std::string entryKey;
  int row = 0;
  PerformerAndTitle texts;
};

}  // namespace

PerformerAndTitle performerAndTitle(const SongTable& table, int row) {
  PerformerAndTitle result;
  const std::string_view title = table.cell(kTitleColumn, row);
  // The first separator decides: "Кино - Группа крови - live" has the title "Группа крови - live".
  // The spaces are part of it, so "AC-DC" is not split.
  if (const std::size_t at = title.find(kSeparator); at != std::string_view::npos) {
    result.performer = trimmed(title.substr(0, at));
    result.title = trimmed(title.substr(at + kSeparator.size()));
  } else {
    result.title = trimmed(title);
    if (trimmed(table.cell(kComposerColumn, row)).empty())
      result.performer = trimmed(table.cell(kWordsAuthorColumn, row));
  }
  // This also covers a cell such as "Кино - ", where nothing follows the separator; the performer
  // is kept.
  if (result.title.empty()) result.title = withoutKaraokeExtension(table.cell(kFileNameColumn, row));
  return result;
}

SongbookContent buildSongbook(const SongTable& table, const SongbookContentOptions& options) {
  const bool byPerformer = options.order == SongbookOrder::ByPerformer;
  std::vector<KeyedRow> rows;
  rows.reserve(static_cast<std::size_t>(table.rowCount()));
  for (int row = 1; row <= table.rowCount(); ++row) {
    KeyedRow keyed;
    keyed.row = row;
    keyed.texts = performerAndTitle(table, row);
    // The songs without a performer close a book by performer, under their own heading.
    const bool other = byPerformer && keyed.texts.performer.empty();
    if (other) keyed.texts.performer = options.otherHeading;
    const std::string performerKey = collationKey(keyed.texts.performer, options.alphabets);
    const std::string titleKey = collationKey(keyed.texts.title, options.alphabets);
    // The byte 0x7F is above every rank, so this group sorts after all performers. It also keeps
    // these rows apart from a performer whose name equals the heading.
    keyed.groupKey = byPerformer ? std::string(other ? "\x7f" : "") + performerKey
                                 : collationKey(letterHeading(keyed.texts.title, options.alphabets), options.alphabets);
    // Ranks start at 1, so the zero byte ends the title key below any further character, and a
    // title sorts before longer ones that begin with it. With the performer in the key, the same
    // title by two performers makes two entries.
    keyed.entryKey = byPerformer ? titleKey : titleKey + '\0' + performerKey;
    rows.push_back(std::move(keyed));
  }
  // Ties keep the table's order, so that the numbers of one song stand in the table's order.
  std::stable_sort(rows.begin(), rows.end(), [](const KeyedRow& a, const KeyedRow& b) {
    // std::string compares bytes as unsigned, which keeps Cyrillic codes above the ASCII ones.
    if (a.groupKey != b.groupKey) return a.groupKey < b.groupKey;
    return a.entryKey < b.entryKey;
  });

  // A heading takes the spelling most of its rows have ("Кино" over one "КИНО"), the first one on a tie.
  const auto commonSpelling = [&](std::size_t first, std::size_t last) {
    // The map's keys are views into rows, which therefore must not change while it is in use.
    std::map<std::string_view, std::pair<int, int>> seen;  // spelling → (rows, first row)
    for (std::size_t i = first; i < last; ++i) {
      auto [at, fresh] = seen.try_emplace(rows[i].texts.performer, 0, rows[i].row);
      ++at->second.first;
      // Within a group the rows stand in title order, so the first one met need not have the
      // lowest number.
      at->second.second = std::min(at->second.second, rows[i].row);
    }
    // "Кино" in rows 3 and 8 wins over "КИНО" in row 2. With one row each, the spelling with the
    // lower row number wins, which is why the second comparison is reversed.
    const auto best = std::max_element(seen.begin(), seen.end(), [](const auto& a, const auto& b) {
      return a.second.first != b.second.first ? a.second.first < b.second.first : a.second.second > b.second.second;
    });
    return std::string(best->first);
  };

  SongbookContent content;
  content.order = options.order;
  content.alphabets = options.alphabets;
  content.songCount = static_cast<int>(rows.size());
  const KeyedRow* previous = nullptr;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const KeyedRow& keyed = rows[i];
    if (previous == nullptr || previous->groupKey != keyed.groupKey) {
      // The end of the group is sought before its entries are added, as the heading's spelling
      // depends on all its rows.
      std::size_t end = i + 1;
      while (end < rows.size() && rows[end].groupKey == keyed.groupKey) ++end;
      SongbookGroup group;
      group.heading = byPerformer ? commonSpelling(i, end) : letterHeading(keyed.texts.title, options.alphabets);
      content.groups.push_back(std::move(group));
    }
    SongbookGroup& group = content.groups.back();
    const std::string number = songNumber(table, keyed.row, options.numbers);
    // The entry keeps the spelling of its first row, which is the earliest in the table because
    // the sort is stable.
    if (previous != nullptr && previous->groupKey == keyed.groupKey && previous->entryKey == keyed.entryKey) {
      group.entries.back().numbers.push_back(number);
    } else {
      SongbookEntry entry;
      entry.title = keyed.texts.title;
      if (!byPerformer) entry.performer = keyed.texts.performer;
      entry.numbers.push_back(number);
      group.entries.push_back(std::move(entry));
    }
    // The pointer stays valid because rows is not changed after the sort.
    previous = &keyed;
  }
  return content;
}

}  // namespace melvorin
