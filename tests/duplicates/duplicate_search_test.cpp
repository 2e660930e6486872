#include "duplicates/duplicate_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "duplicates/different_rows.h"
#include "duplicates/duplicate_scores.h"
#include "duplicates/duplicate_texts.h"
#include "duplicates/plain_duplicate_scores.h"
#include "model/song_table.h"
#include "platform/cp1251.h"
#include "platform/file_system.h"
#include "platform/message_sink.h"
#include "platform/random_source.h"
#include "support/scripted_random.h"
#include "support/temp_folder.h"

namespace melvorin {
namespace {

using test::ScriptedRandom;

// Rows of texts for columns 1 to 7 (UTF-8); the folder column is filled in.
SongTable tableOf(const std::vector<std::array<const char*, 6>>& rows) {
  std::vector<SongRow> songRows;
  for (const auto& texts : rows) {
    SongRow row;
    row.cells.set(kFolderColumn, "/music/");
    for (std::size_t k = 0; k < kDuplicateColumnCount; ++k) row.cells.set(kDuplicateColumns[k], utf8ToCp1251(texts[k]));
    songRows.push_back(std::move(row));
  }
  SongTable table;
  table.fill(std::move(songRows), FillMarks::None);
  return table;
}

DuplicateTextOptions allColumns() {
  DuplicateTextOptions options;
  options.compared.fill(true);
  return options;
}

std::vector<std::int64_t> scoresOf(const SongTable& table, const DuplicateTextOptions& options) {
  SeededRandomSource random(1);
  return duplicateScores(prepareDuplicateTexts(table, options, random));
}

// Short texts from a small alphabet, so that matches are frequent: Latin and Cyrillic in both cases,
// quotes, the padding characters, digits that random numbers can meet.
const std::vector<std::string> kMixedAlphabet = {"a", "A", "b", "я", "Я", "ё", "\"", "*", "y", "f", "1", "0", " "};
// Longer texts of two characters overlap themselves in every way.
const std::vector<std::string> kOverlappingAlphabet = {"a", "-"};

SongTable randomTable(std::mt19937& engine, int rows, const std::vector<std::string>& alphabet, int longest) {
  std::uniform_int_distribution<int> length(0, longest), letter(0, static_cast<int>(alphabet.size()) - 1);
  std::vector<SongRow> songRows(static_cast<std::size_t>(rows));
  for (SongRow& row : songRows)
    for (const int column : kDuplicateColumns) {
      std::string text;
      for (int n = length(engine); n > 0; --n) text += alphabet[static_cast<std::size_t>(letter(engine))];
      row.cells.set(static_cast<std::size_t>(column), utf8ToCp1251(text));
    }
  SongTable table;
  table.fill(std::move(songRows), FillMarks::None);
  return table;
}

TEST(DuplicateScores, EqualThePlainComparisonLoopsOnRandomTables) {
  std::mt19937 engine(20261219);
  for (int round = 0; round < 150; ++round) {
    const bool overlapping = round >= 120;
    const int rows = round < 110   ? std::uniform_int_distribution<int>(1, 60)(engine)
                     : overlapping ? std::uniform_int_distribution<int>(1, 40)(engine)
                                   : std::uniform_int_distribution<int>(150, 300)(engine);
    const SongTable table = overlapping ? randomTable(engine, rows, kOverlappingAlphabet, 30)
                                        : randomTable(engine, rows, kMixedAlphabet, 7);
    DuplicateTextOptions options;
    for (bool& compared : options.compared) compared = engine() % 4 != 0;
    options.matchCase = engine() % 2 == 0;
    options.ignoreQuotes = engine() % 2 == 0;
    SeededRandomSource random(static_cast<unsigned>(round));
    const std::vector<DuplicateRowTexts> texts = prepareDuplicateTexts(table, options, random);
    ASSERT_EQ(duplicateScores(texts), test::plainDuplicateScores(texts))
        << "round " << round << ", " << rows << " rows";
  }
}

// Runs of one letter and texts repeating a short piece contain each other in every way: the texts that
// end at a place are many, and each must still count once per text.
TEST(DuplicateScores, EqualThePlainComparisonLoopsOnLongRuns) {
  std::mt19937 engine(424242);
  const std::vector<std::string> pieces = {"A", "AB", "ABA", "B"};
  for (int round = 0; round < 12; ++round) {
    std::vector<SongRow> songRows(static_cast<std::size_t>(std::uniform_int_distribution<int>(2, 40)(engine)));
    for (SongRow& row : songRows)
      for (const int column : kDuplicateColumns) {
        const std::string& piece = pieces[engine() % pieces.size()];
        std::string text = engine() % 3 == 0 ? "B" : "";
        for (int n = std::uniform_int_distribution<int>(0, round < 6 ? 400 : 60)(engine); n > 0; --n) text += piece;
        row.cells.set(static_cast<std::size_t>(column), text);
      }
    SongTable table;
    table.fill(std::move(songRows), FillMarks::None);
    SeededRandomSource random(static_cast<unsigned>(round));
    const std::vector<DuplicateRowTexts> texts = prepareDuplicateTexts(table, allColumns(), random);
    ASSERT_EQ(duplicateScores(texts), test::plainDuplicateScores(texts)) << "round " << round;
  }
}

// Tables made to meet the ways the search is cut short: texts long enough to be told apart by their
// pieces, cut from one shared text (they contain each other in every way), differing only after a long
// shared run, nearly equal in small and large groups, repeating a piece inside themselves only, a row's
// cells cut from one text of the row's own, texts that differ from one text in a letter each and pieces
// of them, and many short words inside long texts of the same two letters. Short and empty cells are mixed in, so that
// the padding still counts.
TEST(DuplicateScores, EqualThePlainComparisonLoopsOnTablesOfLongTexts) {
  using Engine = std::mt19937;
  const auto letters = [](Engine& engine, std::size_t length, int alphabet) {
    std::string text;
    for (std::size_t n = 0; n < length; ++n)
      text += static_cast<char>('a' + engine() % static_cast<unsigned>(alphabet));
    return text;
  };
  const auto length = [](Engine& engine, std::size_t most) { return static_cast<std::size_t>(engine() % (most + 1)); };
  // Where a text would start in another is known from where a shared piece lies in both: texts with
  // one letter changed, shortened by a few letters, pieces of them from the first letter to the last,
  // some with a changed letter too.
  const auto groupCell = [&](Engine& engine, const std::string& text, std::size_t row) {
    std::string cell;
    const std::size_t size = 40 + length(engine, 120);
    switch (engine() % 4) {
      case 0:
        cell = text.substr(0, text.size() - row % 20);
        break;
      case 1:
        cell = text.substr(0, size);
        break;
      case 2:
        cell = text.substr(text.size() - size);
        break;
      default:
        cell = text.substr(engine() % (text.size() - size), size);
    }
    if (engine() % 2) cell[engine() % cell.size()] = 'z';
    return cell;
  };
  struct Case {
    const char* name;
    std::size_t mostRows;
    std::function<std::string(Engine&, const std::string& shared, std::size_t row)> cell;
  };
  const std::vector<Case> cases = {
      {"cut from one text", 40,
       [&](Engine& engine, const std::string& shared, std::size_t) {
         const std::size_t size = length(engine, 200);
         return shared.substr(engine() % (shared.size() - size), size);
       }},
      {"a shared run, then text of its own", 40,
       [&](Engine& engine, const std::string&, std::size_t) {
         return std::string(length(engine, 120), 'a') + letters(engine, length(engine, 80), 26);
       }},
      {"nearly equal in groups of two, three and seventy", 80,
       [&](Engine& engine, const std::string& shared, std::size_t row) {
         const std::size_t group = engine() % 2 ? 70 : 2 + row / 16 % 2;
         const std::string base = shared.substr(row / group * 13 % 150, 150 + row / group % 3 * 40);
         return engine() % 2 ? base + std::string(row % group, 'b') : std::string(row % group, 'b') + base;
       }},
      {"a piece repeated inside one text", 40,
       [&](Engine& engine, const std::string&, std::size_t) {
         const std::string piece = letters(engine, 40, 26);
         return piece + letters(engine, length(engine, 10), 3) + piece;
       }},
      {"a row's cells inside each other", 40,
       [&](Engine& engine, const std::string& shared, std::size_t row) {
         const std::string own = shared.substr(row * 11 % 300, 60);
         return engine() % 2 ? own : own.substr(engine() % 20, 40);
       }},
      {"a text changed in one letter of its own in every row, and pieces of it", 60,
       [&](Engine& engine, const std::string& shared, std::size_t row) {
         return groupCell(engine, shared.substr(0, 300), row);
       }},
      {"the same, of a text that repeats one piece", 60,
       [&](Engine& engine, const std::string& shared, std::size_t row) {
         std::string repeated;
         while (repeated.size() < 300) repeated += shared.substr(0, 33 + row % 3 * 20);
         return groupCell(engine, repeated, row);
       }},
      {"short words inside long texts of two letters", 40,
       [&](Engine& engine, const std::string&, std::size_t) {
         return letters(engine, engine() % 2 ? length(engine, 6) : 100 + length(engine, 200), 2);
       }},
  };
  Engine engine(77123);
  for (const Case& test : cases)
    for (int round = 0; round < 6; ++round) {
      const std::string shared = letters(engine, 400, round % 2 ? 2 : 4);
      std::vector<SongRow> songRows(2 + engine() % (test.mostRows - 1));
      for (std::size_t row = 0; row < songRows.size(); ++row)
        for (const int column : kDuplicateColumns)
          songRows[row].cells.set(static_cast<std::size_t>(column), engine() % 5 == 0
                                                                        ? letters(engine, length(engine, 3), 2)
                                                                        : test.cell(engine, shared, row));
      SongTable table;
      table.fill(std::move(songRows), FillMarks::None);
      DuplicateTextOptions options = allColumns();
      options.matchCase = round % 3 == 0;
      SeededRandomSource random(static_cast<unsigned>(round));
      const std::vector<DuplicateRowTexts> texts = prepareDuplicateTexts(table, options, random);
      ASSERT_EQ(duplicateScores(texts), test::plainDuplicateScores(texts)) << test.name << ", round " << round;
    }
}

TEST(DuplicateScores, CasesOfTheSearch) {
  // One row: nothing to compare with.
  EXPECT_EQ(scoresOf(tableOf({{"song.kar", "Help", "", "", "", "100"}}), allColumns()), (std::vector<std::int64_t>{0}));

  // The same title in another case: one match from each side, unless the case counts. Nothing else
  // of the two rows matches.
  const SongTable help =
      tableOf({{"aaaa.kar", "Help", "xxx", "qqq", "www", "100"}, {"bbbb.kar", "help", "zzz", "ppp", "vvv", "200"}});
  EXPECT_EQ(scoresOf(help, allColumns()), (std::vector<std::int64_t>{2, 2}));
  DuplicateTextOptions matchCase = allColumns();
  matchCase.matchCase = true;
  EXPECT_EQ(scoresOf(help, matchCase), (std::vector<std::int64_t>{0, 0}));

  // An empty inner text compares as "yf", found in "playful" when the case counts.
  const SongTable playful =
      tableOf({{"aaaa.kar", "playful", "xxx", "qqq", "www", "100"}, {"bbbb.kar", "", "zzz", "ppp", "vvv", "200"}});
  EXPECT_EQ(scoresOf(playful, matchCase), (std::vector<std::int64_t>{1, 1}));

  // An empty outer text compares as "**" with the other row's name first, as "****" after that.
  const SongTable stars =
      tableOf({{"aaaa.kar", "", "xxx", "qqq", "www", "100"}, {"**.kar", "***", "zzz", "ppp", "vvv", "200"}});
  // Row 1's empty title meets row 2's name ("**yf") as "**", then row 2's "***" title as "****": 2
  // matches, each adding 1 to both rows. Row 2's name pads to "****" and its title "***" does not contain row 1's empty
  // title, "yf".
  EXPECT_EQ(scoresOf(stars, allColumns()), (std::vector<std::int64_t>{2, 2}));

  // File names compare without their last 4 characters: "song.kar" as "SONG", like "song.mp3".
  const SongTable names =
      tableOf({{"song.kar", "aaa", "bbb", "ccc", "ddd", "111"}, {"song.mp3", "eee", "ggg", "hhh", "iii", "222"}});
  EXPECT_EQ(scoresOf(names, allColumns()), (std::vector<std::int64_t>{2, 2}));
}

TEST(DuplicateTexts, PreparedAsTheSearchSays) {
  const SongTable table =
      tableOf({{"\"Ёлка\".kar", "Help \"me\"", "abc", "x", "y", "123"}, {"b.kar", "Где", "", "", "", "45"}});
  DuplicateTextOptions options;  // made-by column unticked
  ScriptedRandom random({7, 99999}, 99999);
  const std::vector<DuplicateRowTexts> texts = prepareDuplicateTexts(table, options, random);
  const auto cp = [](const char* utf8) { return utf8ToCp1251(utf8); };
  EXPECT_EQ(texts[0], (DuplicateRowTexts{cp("ЛКА.KAR"), "HELP ME", "ABC", "X", "7", "123"}));
  EXPECT_EQ(texts[1], (DuplicateRowTexts{"B.KAR", cp("ГДЕ"), "", "", "99999", "45"}));

  options.matchCase = true;
  options.ignoreQuotes = false;
  options.compared.fill(true);
  ScriptedRandom none({}, 99999);
  EXPECT_EQ(prepareDuplicateTexts(table, options, none)[0],
            (DuplicateRowTexts{cp("\"Ёлка\".kar"), "Help \"me\"", "abc", "x", "y", "123"}));
}

TEST(DifferentRows, IntegerLimit) {
  EXPECT_EQ(differentRows({}, 50), std::vector<int>{});
  EXPECT_EQ(differentRows({0, 0, 0}, 100), (std::vector<int>{1, 2, 3})) << "no match at all: every row";
  EXPECT_EQ(differentRows({4, 0, 9}, 0), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(differentRows({14, 7, 8}, 50), (std::vector<int>{2})) << "7 is exactly at 14 - 14 x 50%";
  // Level 100 keeps exactly the rows that scored 0, for every highest score (M x 0.01 x 100 in floating
  // point overshoots M for 7, 14, 28, ...).
  for (std::int64_t highest = 1; highest <= 2000; ++highest)
    ASSERT_EQ(differentRows({highest, 0, 1}, 100), std::vector<int>{2}) << highest;
}

class RecordingSink final : public MessageSink {
 public:
  void message(std::string_view text) override { messages.push_back(cp1251ToUtf8(text)); }
  std::vector<std::string> messages;
};

TEST(DuplicateSearch, CopiesTheDifferentRowsAndCountsTheCopiesThatFail) {
  const test::TempFolder folder;
  for (const char* name : {"a.kar", "b.kar", "c.kar"}) test::writeBytes(folder.path() / "music" / name, name);
  test::writeBytes(folder.path() / "out" / "c.kar", "old C");
  std::vector<SongRow> rows;
  for (const auto& [name, title, size] :
       {std::tuple{"a.kar", "Help", "100"}, {"b.kar", "help", "200"}, {"c.kar", "Other", "300"}})
    rows.push_back({RowCells({"", name, (folder.path() / "music").string() + "/", title, "", "", "", size}), {}});
  SongTable table;
  table.fill(std::move(rows), FillMarks::None);
  SeededRandomSource random(3);
  RecordingSink sink;
  std::vector<double> progress;
  const DuplicateSearchContext context{table, random, systemFileSystem(), sink, [&](const BatchWork& work) {
                                         work([&](int done, int total) { progress.push_back(double(done) / total); });
                                       }};
  DuplicateSearchOptions options;
  options.destination = (folder.path() / "out").string();

  options.level = 100;  // only rows that match nothing: c.kar, whose name is taken
  CopyReport report = runDuplicateSearch(context, options);
  EXPECT_EQ(report.copied, 0);
  ASSERT_EQ(report.failed.size(), 1u);
  EXPECT_EQ(report.failed[0].path, (folder.path() / "music" / "c.kar").string());
  EXPECT_EQ(sink.messages, std::vector<std::string>{cp1251ToUtf8(failedFilesText(notCopiedMessage(1), report.failed))});
  EXPECT_EQ(test::readBytes(folder.path() / "out" / "c.kar"), "old C");
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_EQ(progress.back(), 1.0) << "the progress ends full";

  options.level = 0;  // every row
  report = runDuplicateSearch(context, options);
  EXPECT_EQ(report.copied, 2);
  EXPECT_EQ(test::readBytes(folder.path() / "out" / "a.kar"), "a.kar");
  EXPECT_EQ(test::readBytes(folder.path() / "out" / "b.kar"), "b.kar");

  table.removeRows({false, false, true});  // every row left matches another
  sink.messages.clear();
  options.level = 100;
  options.destination = (folder.path() / "none").string();
  report = runDuplicateSearch(context, options);
  EXPECT_EQ(report.copied, 0);
  EXPECT_TRUE(report.failed.empty());
  EXPECT_EQ(sink.messages, std::vector<std::string>{"Различающихся файлов не найдено."});
  EXPECT_FALSE(std::filesystem::exists(options.destination));
}

}  // namespace
}  // namespace melvorin
