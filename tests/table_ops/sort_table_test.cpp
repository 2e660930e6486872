/*
 * Holds sortTable against a slow reference sort and against cases worked out by hand. The
 * randomised suite fills a table from a seeded generator, lets selectionSort derive the expected
 * rows, sorts the table in place and compares cells, disk names and stored folders position by
 * position. The expected rows must be taken first, because sortTable reorders the very table they
 * are read from. The single cases cover byte order, marks, header indicators, the parsing of sizes
 * and the choice of key by column.
 */
#include "table_ops/sort_table.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/cp1251.h"
#include "platform/failure.h"

namespace melvorin {

// Test names and failure output show the key's name.
void PrintTo(SortKey key, std::ostream* out);

namespace {

std::string cp(std::string_view utf8) { return utf8ToCp1251(utf8); }

// Rows start unmarked, so marks come only from a test's own mark calls.
SongTable filledTable(std::vector<SongRow> rows) {
  SongTable table;
  table.fill(std::move(rows), FillMarks::None);
  return table;
}

// `text` is written last, so it wins when `column` is one of the cells with a default, such as the
// file name. The default size "1" is a valid integer.
SongRow rowWith(Column column, std::string_view text, std::string_view name = "song.kar") {
  SongRow row;
  row.cells[kFileNameColumn] = name;
  row.cells[kFolderColumn] = "/music/";
  row.cells[kSizeColumn] = "1";
  row.cells[column] = text;
  return row;
}

// Starts at row 1, leaving out the header, so the first element is the text at position 1.
std::vector<std::string> column(const SongTable& table, Column c) {
  std::vector<std::string> texts;
  for (int row = 1; row <= table.rowCount(); ++row) texts.emplace_back(table.cell(c, row));
  return texts;
}

// ----- The selection procedure, kept as plain as it is described, to hold the fast sort against -----

int compareBytes(const std::string& a, const std::string& b) {
  // Bytes are compared unsigned; with a signed char, Cyrillic letters (0xC0 and above) would come
  // before ASCII. When one text is a prefix of the other, the lengths decide: "Z" comes before
  // "Za".
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
    const auto x = static_cast<unsigned char>(a[i]);
    const auto y = static_cast<unsigned char>(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

// The DateTime key is the date text followed directly by the time text, so the order is that of
// bytes, not of the calendar: "02.01.2004" comes before "10.12.2003". The missing separator
// matters too: "02.01.200" with "9:59:58" gives "02.01.2009:59:58", which comes after every key
// that starts with "02.01.2004".
std::string textKeyOf(const SongTable& table, SortKey key, int row) {
  switch (key) {
    case SortKey::FileName:
      return std::string(table.cell(kFileNameColumn, row));
    case SortKey::Folder:
      return std::string(table.cell(kFolderColumn, row));
    case SortKey::Title:
      return std::string(table.cell(kTitleColumn, row));
    case SortKey::WordsAuthor:
      return std::string(table.cell(kWordsAuthorColumn, row));
    case SortKey::Composer:
      return std::string(table.cell(kComposerColumn, row));
    case SortKey::MadeBy:
      return std::string(table.cell(kMadeByColumn, row));
    case SortKey::DateTime:
      return std::string(table.cell(kDateColumn, row)) + std::string(table.cell(kTimeColumn, row));
    // Sizes have no text key; keyIsSmaller compares them as numbers before it would get here.
    case SortKey::Size:
      break;
  }
  return {};
}

bool keyIsSmaller(const SongTable& table, SortKey key, int row, const std::string& bestText, long long bestSize) {
  // std::stoll skips leading blanks and stops at the first character that is no digit, so " 20 "
  // counts as 20 and "+5" as 5.
  if (key == SortKey::Size) return std::stoll(std::string(table.cell(kSizeColumn, row))) < bestSize;
  return compareBytes(textKeyOf(table, key, row), bestText) < 0;
}

// What one position must show after the sort. The disk name and stored folder are kept beside the
// cells because an edited file name cell can differ from the disk name.
struct PlacedRow {
  RowCells cells;
  std::string diskName;
  std::string storedFolder;
};

// For each target position, the first row in the table's old order whose key is strictly smaller than
// every key seen so far in this pass and which is not placed yet; then marks and cells rewritten.
std::vector<PlacedRow> selectionSort(const SongTable& table, SortKey key) {
  const int n = table.rowCount();
  std::vector<int> placed;
  for (int p = 1; p <= n; ++p) {
    // Only a key strictly below these starting bounds can be chosen. The random texts stay below:
    // they have at most 19 bytes, and even "яяя", three bytes 0xFF, is a shorter prefix of the
    // bound. For sizes the largest usable value is 99999998.
    std::string bestText(45, '\xFF');
    long long bestSize = 99999999;
    // If no unplaced row has a key below the bounds, p itself is taken, even when that row already
    // has a place. The result is a true sort only while every key lies below the bounds.
    int chosen = p;
    for (int j = 1; j <= n; ++j) {
      bool isPlaced = false;
      for (const int done : placed) isPlaced = isPlaced || done == j;
      // The strict comparison, with j running upwards, keeps the earliest of several equal keys,
      // so equal rows stay in their old order.
      if (keyIsSmaller(table, key, j, bestText, bestSize) && !isPlaced) {
        if (key == SortKey::Size)
          bestSize = std::stoll(std::string(table.cell(kSizeColumn, j)));
        else
          bestText = textKeyOf(table, key, j);
        chosen = j;
      }
    }
    placed.push_back(chosen);
  }
  std::vector<PlacedRow> result;
  for (int p = 1; p <= n; ++p) {
    // `placed` counts from 0, rows and positions from 1.
    const int from = placed[static_cast<std::size_t>(p - 1)];
    PlacedRow row{table.rowCells(from), table.diskName(from), table.storedFolder(from)};
    // The number comes from position p, the mark from the row that moves there. A marked row
    // arriving at "1" makes it "V 1"; an unmarked row arriving at "V 3" has the two characters "V
    // " removed, leaving "3".
    std::string number(table.cell(kNumberColumn, p));
    const bool hasV = number.find('V') != std::string::npos;
    if (table.isMarked(from) && !hasV) number = "V " + number;
    if (!table.isMarked(from) && hasV) number.erase(0, 2);
    row.cells.set(kNumberColumn, number);
    result.push_back(std::move(row));
  }
  return result;
}

// ----- Random tables with few distinct short texts, so that equal keys and prefixes are frequent -----

std::string randomText(std::mt19937& random) {
  // Ё and ё lie outside the run from А to я in Windows-1251 (0xA8 and 0xB8), so byte order and
  // alphabetical order differ for these pieces.
  static const std::vector<std::string> pieces = {"a",     "A",     "Z",     " ",     "1",   cp("я"),
                                                  cp("Я"), cp("ё"), cp("Ё"), cp("а"), "\x01"};
  // Half the texts share a prefix longer than the packed head of a key, as performers' names do.
  std::string text = random() % 2 == 0 ? cp("Алла Пугачёва - ") : "";
  const int length = std::uniform_int_distribution<int>(0, 3)(random);
  for (int i = 0; i < length; ++i)
    text += pieces[std::uniform_int_distribution<std::size_t>(0, pieces.size() - 1)(random)];
  return text;
}

SongTable randomTable(std::mt19937& random) {
  // Zero rows is a possible outcome, so the empty table is sorted too.
  const int rows = std::uniform_int_distribution<int>(0, 300)(random);
  // "02.01.200" is a prefix of "02.01.2004", and a time may be empty, so joined keys can differ
  // where one date has already ended.
  static const std::vector<std::string> dates = {"02.01.2004", "10.12.2003", "1.1.2004", "02.01.200"};
  static const std::vector<std::string> times = {"10:00:00", "9:59:58", "", "10:00"};
  // Blanks, signs and zero are all valid sizes here; 3000000000 does not fit in 32 signed bits.
  static const std::vector<std::string> sizes = {"0", "7", " 20 ", "100", "-3", "3000000000", "+5"};
  std::vector<SongRow> table;
  for (int i = 0; i < rows; ++i) {
    SongRow row;
    for (const Column c :
         {kFileNameColumn, kFolderColumn, kTitleColumn, kWordsAuthorColumn, kComposerColumn, kMadeByColumn})
      row.cells[c] = randomText(random);
    auto pick = [&](const std::vector<std::string>& from) {
      return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
    };
    row.cells[kSizeColumn] = pick(sizes);
    row.cells[kDateColumn] = pick(dates);
    row.cells[kTimeColumn] = pick(times);
    table.push_back(std::move(row));
  }
  SongTable filled = filledTable(std::move(table));
  for (int row = 1; row <= filled.rowCount(); ++row) {
    // About a third of the rows are marked, so marked and unmarked rows trade places in both
    // directions.
    if (random() % 3 == 0) filled.mark(row);
    // Renamed cells: the disk names must travel with the rows, not be taken from the new cells.
    if (random() % 4 == 0) filled.setCell(kFileNameColumn, row, randomText(random));
  }
  return filled;
}

class SortAgainstSelection : public ::testing::TestWithParam<SortKey> {};

TEST_P(SortAgainstSelection, GivesTheSelectionProceduresTable) {
  // The seed depends only on the key: each key gets its own tables, and a failing round comes back
  // on the next run with the same standard library.
  std::mt19937 random(20240601u + static_cast<unsigned>(GetParam()));
  for (int round = 0; round < 60; ++round) {
    SongTable table = randomTable(random);
    // 3000000000 is above the selection's ceiling for sizes; the plain loops only know keys below it.
    if (GetParam() == SortKey::Size)
      for (int row = 1; row <= table.rowCount(); ++row)
        if (table.cell(kSizeColumn, row) == "3000000000") table.setCell(kSizeColumn, row, "99999998");
    const std::vector<PlacedRow> expected = selectionSort(table, GetParam());
    TableState state;
    sortTable(table, state, GetParam());
    ASSERT_EQ(table.rowCount(), static_cast<int>(expected.size()));
    // The sort must leave as many stored rows as there are rows in the grid.
    ASSERT_EQ(table.storedRowCount(), table.rowCount());
    for (int p = 1; p <= table.rowCount(); ++p) {
      const PlacedRow& want = expected[static_cast<std::size_t>(p - 1)];
      // ASSERT ends the test at the first wrong position; the round and position in the message
      // are enough to find it again.
      ASSERT_EQ(table.rowCells(p), want.cells) << "round " << round << ", position " << p;
      ASSERT_EQ(table.diskName(p), want.diskName) << "round " << round << ", position " << p;
      ASSERT_EQ(table.storedFolder(p), want.storedFolder);
    }
  }
}

// Indexed by the enumerator's value, so the names must stand in the order of SortKey, with Size
// before DateTime. A new key needs an entry here, or the lookup reads past the end.
const char* nameOf(SortKey key) {
  static const char* const names[] = {"FileName", "Folder", "Title", "WordsAuthor",
                                      "Composer", "MadeBy", "Size",  "DateTime"};
  return names[static_cast<int>(key)];
}

// Gives each instance a readable suffix, such as ".../Size" instead of ".../6". GoogleTest
// requires these names to be unique and free of spaces.
std::string sortKeyName(const ::testing::TestParamInfo<SortKey>& info) { return nameOf(info.param); }

// Keys are listed by hand, so a new SortKey is compared with the reference only once it is added
// here.
INSTANTIATE_TEST_SUITE_P(EveryKey, SortAgainstSelection,
                         ::testing::Values(SortKey::FileName, SortKey::Folder, SortKey::Title, SortKey::WordsAuthor,
                                           SortKey::Composer, SortKey::MadeBy, SortKey::Size, SortKey::DateTime),
                         sortKeyName);

// ----- Single behaviours -----

TEST(SortTable, TextOrderIsByteOrderWithEmptyAndPrefixesFirst) {
  SongTable table =
      filledTable({rowWith(kTitleColumn, cp("а")), rowWith(kTitleColumn, cp("Я")), rowWith(kTitleColumn, cp("А")),
                   rowWith(kTitleColumn, cp("Ё")), rowWith(kTitleColumn, "a"), rowWith(kTitleColumn, "Z"),
                   rowWith(kTitleColumn, "Za"), rowWith(kTitleColumn, ""), rowWith(kTitleColumn, " ")});
  TableState state;
  sortTable(table, state, SortKey::Title);
  // The order follows the Windows-1251 bytes: the empty text, space 0x20, Z 0x5A, a 0x61, Ё 0xA8,
  // А 0xC0, Я 0xDF, а 0xE0.
  EXPECT_EQ(column(table, kTitleColumn),
            (std::vector<std::string>{"", " ", "Z", "Za", "a", cp("Ё"), cp("А"), cp("Я"), cp("а")}));
}

TEST(SortTable, MarksTravelWithTheirRowsAndNumbersStayByPosition) {
  std::vector<SongRow> rows;
  // The names run backwards, so row r ends at position 8 - r.
  for (const char* name : {"g", "f", "e", "d", "c", "b", "a"}) rows.push_back(rowWith(kFileNameColumn, name, name));
  SongTable table = filledTable(std::move(rows));
  table.mark(7);  // "a", which goes to position 1
  table.mark(6);  // "b", which goes to position 2
  TableState state;
  sortTable(table, state, SortKey::FileName);
  // Positions 6 and 7 were marked before the sort and must lose their "V " as the unmarked "f" and
  // "g" arrive there.
  EXPECT_EQ(column(table, kNumberColumn), (std::vector<std::string>{"V 1", "V 2", "3", "4", "5", "6", "7"}));
  EXPECT_EQ(column(table, kFileNameColumn), (std::vector<std::string>{"a", "b", "c", "d", "e", "f", "g"}));
  EXPECT_EQ(table.diskName(1), "a");
}

TEST(SortTable, SetsTheIndicatorOnceAndEndsTheListFileState) {
  SongTable table = filledTable({rowWith(kFileNameColumn, "b"), rowWith(kFileNameColumn, "a")});
  TableState state;
  state.openedFromListFile = true;
  state.modified = false;
  sortTable(table, state, SortKey::FileName);
  // A second sort by the same key must not add a second asterisk.
  sortTable(table, state, SortKey::FileName);
  // DateTime marks both of its columns, and the asterisk set earlier on the file name stays.
  sortTable(table, state, SortKey::DateTime);
  EXPECT_EQ(table.cell(kFileNameColumn, 0), cp("Имя файла*"));
  EXPECT_EQ(table.cell(kDateColumn, 0), cp("Дата*"));
  EXPECT_EQ(table.cell(kTimeColumn, 0), cp("Время*"));
  EXPECT_EQ(table.cell(kFolderColumn, 0), cp("Расположение (путь)"));
  EXPECT_FALSE(state.openedFromListFile);
  EXPECT_TRUE(state.modified);
}

// 3000000000 cut to 32 bits would be -1294967296 and come first; compared as text, "100" would
// come before "3". The tab and carriage return around -1 are accepted, and the cells keep their
// text as it was.
TEST(SortTable, SizesCompareAsSixtyFourBitIntegers) {
  SongTable table =
      filledTable({rowWith(kSizeColumn, "100"), rowWith(kSizeColumn, " 20 "), rowWith(kSizeColumn, "3000000000"),
                   rowWith(kSizeColumn, "3"), rowWith(kSizeColumn, "\t-1\r")});
  TableState state;
  sortTable(table, state, SortKey::Size);
  EXPECT_EQ(column(table, kSizeColumn), (std::vector<std::string>{"\t-1\r", "3", " 20 ", "100", "3000000000"}));
}

TEST(SortTable, ASizeThatIsNoIntegerStopsTheSortWithNothingChanged) {
  // Covers trailing letters, no digits at all, a gap between digits, two signs, hexadecimal, and
  // twenty digits, which exceed the 64-bit maximum of 9223372036854775807.
  for (const char* bad : {" 12a ", "", "  ", "1 2", "+-1", "99999999999999999999", "0x10"}) {
    // Called twice to get two equal tables, one to sort and one to compare with. The mark makes a
    // lost or moved "V " show up in the comparison.
    const auto unsorted = [bad] {
      SongTable table = filledTable({rowWith(kSizeColumn, "9"), rowWith(kSizeColumn, bad), rowWith(kSizeColumn, "1")});
      table.mark(1);
      return table;
    };
    SongTable table = unsorted();
    const SongTable before = unsorted();
    TableState state;
    state.openedFromListFile = true;
    state.modified = false;
    try {
      sortTable(table, state, SortKey::Size);
      // Reached only when nothing was thrown. ADD_FAILURE does not throw, so the checks below
      // still run.
      ADD_FAILURE() << "sorted with the size '" << bad << "'";
    } catch (const Failure& failure) {
      // The message quotes the cell without its outer spaces: " 12a " gives '12a' and "  " gives
      // ''. For a text of spaces only, the first erase removes everything; the second then starts
      // at npos + 1, which is 0, and has nothing left to remove.
      std::string trimmed = bad;
      trimmed.erase(
          0, trimmed.find_first_not_of(' ') == std::string::npos ? trimmed.size() : trimmed.find_first_not_of(' '));
      trimmed.erase(trimmed.find_last_not_of(' ') + 1);
      EXPECT_EQ(failure.text(), "'" + trimmed + "' is not a valid integer value");
    }
    // Starts at row 0, so a header indicator set before the failure would be noticed too.
    for (int row = 0; row <= 3; ++row) EXPECT_EQ(table.rowCells(row), before.rowCells(row)) << bad;
    EXPECT_TRUE(state.openedFromListFile);
    EXPECT_FALSE(state.modified);
  }
}

// Uses keys at and above the reference sort's starting bounds, where that procedure cannot choose
// a row. The file names "1" to "4" give the old positions. "x" comes first, then the two equal
// keys in their old order (2, 4), then the one that is longer by "b".
TEST(SortTable, KeysAtTheCeilingTakeTheirPlacesByTheSameOrder) {
  const std::string ceiling(45, '\xFF');
  SongTable table = filledTable({rowWith(kTitleColumn, ceiling + "b", "1"), rowWith(kTitleColumn, ceiling, "2"),
                                 rowWith(kTitleColumn, "x", "3"), rowWith(kTitleColumn, ceiling, "4")});
  TableState state;
  sortTable(table, state, SortKey::Title);
  EXPECT_EQ(column(table, kFileNameColumn), (std::vector<std::string>{"3", "2", "4", "1"}));

  // The same for sizes: 5, then the two rows with 99999999 in their old order (1, 4), then
  // 100000000.
  SongTable sizes = filledTable({rowWith(kSizeColumn, "99999999", "1"), rowWith(kSizeColumn, "5", "2"),
                                 rowWith(kSizeColumn, "100000000", "3"), rowWith(kSizeColumn, "99999999", "4")});
  sortTable(sizes, state, SortKey::Size);
  EXPECT_EQ(column(sizes, kFileNameColumn), (std::vector<std::string>{"2", "1", "4", "3"}));
}

TEST(SortTable, RowsAddedSinceTheWriteBackAreSortedAndStored) {
  SongTable table = filledTable({rowWith(kFileNameColumn, "b"), rowWith(kFileNameColumn, "a")});
  // With two rows, inserting before row 3 appends one at the end. Its name "0" (0x30) is below "a"
  // (0x61), so the new row has to move to the top.
  table.insertRowBefore(3);
  table.setCell(kFileNameColumn, 3, "0");
  TableState state;
  sortTable(table, state, SortKey::FileName);
  EXPECT_EQ(table.storedRowCount(), 3);
  EXPECT_EQ(column(table, kFileNameColumn), (std::vector<std::string>{"0", "a", "b"}));
}

// Columns 8 and 9 give the same key because date and time are sorted as one joined text. Columns 0
// and 10 have no key.
TEST(SortTable, HeaderColumnsChooseTheirKeys) {
  EXPECT_EQ(sortKeyOfColumn(0), std::nullopt);
  EXPECT_EQ(sortKeyOfColumn(1), SortKey::FileName);
  EXPECT_EQ(sortKeyOfColumn(3), SortKey::Title);
  EXPECT_EQ(sortKeyOfColumn(4), SortKey::WordsAuthor);
  EXPECT_EQ(sortKeyOfColumn(7), SortKey::Size);
  EXPECT_EQ(sortKeyOfColumn(8), SortKey::DateTime);
  EXPECT_EQ(sortKeyOfColumn(9), SortKey::DateTime);
  EXPECT_EQ(sortKeyOfColumn(10), std::nullopt);
}

}  // namespace

// Stands outside the unnamed namespace so that GoogleTest finds it by argument-dependent lookup in
// the namespace of SortKey. The declaration above the tests makes it known before they use it.
void PrintTo(SortKey key, std::ostream* out) { *out << nameOf(key); }

}  // namespace melvorin
