/*
 * Checks how the rows of a song table turn into the content of a book: the split into performer
 * and title, the keys that order names, and the grouping of songs with their numbers. Expected
 * texts are written in UTF-8 while the table holds CP1251, so texts are converted on the way in
 * and back on the way out. The two grouping tests share one set of rows and flatten the built book
 * into strings, which lets one expectation compare headings, entries, numbers and their order
 * together.
 */
#include "songbook/songbook_content.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "songbook/songbook_collation.h"
#include "songbook_test_table.h"

namespace melvorin {
namespace {

using test::BookRow;
using test::bookTable;

std::string utf8(std::string_view cp1251) { return cp1251ToUtf8(cp1251); }

TEST(SongbookContent, PerformerAndTitleOfARow) {
  struct Case {
    BookRow row;
    const char* performer;
    const char* title;
  };
  const std::vector<Case> cases = {
      {{"a.kar", "Кино - Группа крови", "", ""}, "Кино", "Группа крови"},
      {{"a.kar", "  ДДТ  -  Осень ", "", ""}, "ДДТ", "Осень"},
      // Split at the first separator only; a hyphen inside a word is no separator.
      {{"a.kar", "a-ha - Take On Me - Remix", "", ""}, "a-ha", "Take On Me - Remix"},
      // A title alone takes the performer of a title-and-performer layout from column 4 ...
      {{"a.kar", "Yesterday", "The Beatles", ""}, "The Beatles", "Yesterday"},
      // ... but not when column 5 holds a composer: then column 4 is the words' author.
      {{"a.kar", "Подмосковные вечера", "М. Матусовский", "В. Соловьёв-Седой"}, "", "Подмосковные вечера"},
      {{"a.kar", "Untitled", "", ""}, "", "Untitled"},
      // No title at all: the file names the song.
      {{"Мой трек.KAR", "", "", ""}, "", "Мой трек"},
      {{"x.kar", " - Только название", "", ""}, "", "Только название"},
  };
  for (const Case& c : cases) {
    // Rows are counted from 1, so the only row of this table is row 1.
    const SongTable table = bookTable({c.row});
    const PerformerAndTitle split = performerAndTitle(table, 1);
    EXPECT_EQ(utf8(split.performer), c.performer) << c.row.title;
    EXPECT_EQ(utf8(split.title), c.title) << c.row.title;
  }
}

TEST(SongbookContent, CollationOrdersAsARussianReaderExpects) {
  // Each list is in the order a book lists it.
  const std::vector<std::vector<const char*>> latinFirst = {
      {"1000 ночей", "ABBA", "abba", "Zz Top", "Агата", "Ёж", "ёлка", "Ель", "Юла", "Яблоко"},
      {"AB C", "ABC"},
      {"A-ha", "Abba"},
      {"ёлка", "Ёлки", "Ель"},
  };
  // Only neighbours are compared, and with less-or-equal, because spellings that differ just in
  // case or in ё and е may share a key.
  for (const auto& order : latinFirst) {
    for (std::size_t i = 0; i + 1 < order.size(); ++i) {
      EXPECT_LE(collationKey(utf8ToCp1251(order[i]), AlphabetOrder::LatinFirst),
                collationKey(utf8ToCp1251(order[i + 1]), AlphabetOrder::LatinFirst))
          << order[i] << " / " << order[i + 1];
    }
  }
  // Case and the dots of ё must leave no trace in the key: both spellings give the same one, not
  // merely adjacent ones.
  EXPECT_EQ(collationKey(utf8ToCp1251("ёлка"), AlphabetOrder::LatinFirst),
            collationKey(utf8ToCp1251("ЕЛКА"), AlphabetOrder::LatinFirst));
  EXPECT_LT(collationKey(utf8ToCp1251("Яблоко"), AlphabetOrder::CyrillicFirst),
            collationKey(utf8ToCp1251("ABBA"), AlphabetOrder::CyrillicFirst));
  // Turning the alphabets round moves only the letters; digits stay ahead of both.
  EXPECT_LT(collationKey(utf8ToCp1251("9"), AlphabetOrder::CyrillicFirst),
            collationKey(utf8ToCp1251("Я"), AlphabetOrder::CyrillicFirst));
}

// The book as headings, each followed by its entries with their numbers: "Heading|title 1,2|title 3".
std::vector<std::string> outline(const SongbookContent& content) {
  std::vector<std::string> lines;
  for (const SongbookGroup& group : content.groups) {
    std::string line = utf8(group.heading);
    for (const SongbookEntry& entry : group.entries) {
      line += "|" + utf8(entry.title);
      if (!entry.performer.empty()) line += " (" + utf8(entry.performer) + ")";
      std::string numbers;
      // The first number follows a space and later ones a comma, so numbers 1 and 6 come out as "
      // 1,6".
      for (const std::string& number : entry.numbers) numbers += (numbers.empty() ? " " : ",") + utf8(number);
      line += numbers;
    }
    lines.push_back(line);
  }
  return lines;
}

// A row's place is its number in the expected outlines, so inserting or moving a row changes them.
// Row 4 writes the performer in capitals and must still fall under the heading Кино.
const std::vector<BookRow> kRows = {
    {"kino1.kar", "Кино - Звезда по имени Солнце", "", ""},  // 1
    {"abba.kar", "ABBA - Mamma Mia", "", ""},                // 2
    {"anon.kar", "Калинка", "", ""},                         // 3
    {"kino2.kar", "КИНО - Группа крови", "", ""},            // 4
    {"elka.kar", "Ёлка - Прованс", "", ""},                  // 5
    {"kino3.kar", "Кино - звезда по имени солнце", "", ""},  // 6: the same song as row 1, the usual spelling
    {"abba2.kar", "ABBA - Dancing Queen", "", ""},           // 7
};

TEST(SongbookContent, GroupsByPerformerWithDuplicatesOnceAndTheOthersLast) {
  SongbookContentOptions options;
  options.otherHeading = utf8ToCp1251("Разное");
  EXPECT_EQ(outline(buildSongbook(bookTable(kRows), options)),
            (std::vector<std::string>{"ABBA|Dancing Queen 7|Mamma Mia 2", "Ёлка|Прованс 5",
                                      "Кино|Группа крови 4|Звезда по имени Солнце 1,6", "Разное|Калинка 3"}));

  // Collated as an ordinary heading, Разное would now come before ABBA; it has to stay last.
  // Numbers taken from file names lose the extension, so rows 1 and 6 print as kino1,kino3.
  options.alphabets = AlphabetOrder::CyrillicFirst;
  options.numbers = SongNumbers::FileName;
  EXPECT_EQ(outline(buildSongbook(bookTable(kRows), options)),
            (std::vector<std::string>{"Ёлка|Прованс elka", "Кино|Группа крови kino2|Звезда по имени Солнце kino1,kino3",
                                      "ABBA|Dancing Queen abba2|Mamma Mia abba", "Разное|Калинка anon"}));
}

TEST(SongbookContent, ByTitleUnderTheirFirstLetters) {
  SongbookContentOptions options;
  options.order = SongbookOrder::ByTitle;
  const SongbookContent content = buildSongbook(bookTable(kRows), options);
  // Rows are counted, not entries: rows 1 and 6 merge into one entry, which leaves six entries for
  // seven songs.
  EXPECT_EQ(content.songCount, 7);
  EXPECT_EQ(outline(content),
            (std::vector<std::string>{"D|Dancing Queen (ABBA) 7", "M|Mamma Mia (ABBA) 2", "Г|Группа крови (КИНО) 4",
                                      "З|Звезда по имени Солнце (Кино) 1,6", "К|Калинка 3", "П|Прованс (Ёлка) 5"}));
}

}  // namespace
}  // namespace melvorin
