/*
 * Checks how new file names are put together from parts of a table row, and how a whole batch of
 * such renames treats the disk, the table and the user. The name cases call complexRenameName on a
 * one-row table and need no files. The ComplexRenameTest cases run runComplexRename over real
 * files in a temporary folder, then compare the folder, the cells, the recorded messages and the
 * state flags. Songs added there reach the table only through fillTable, so that call has to come
 * before a run.
 */
#include "file_ops/complex_rename.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "file_ops/file_ops_fixture.h"
#include "support/local_time.h"
#include "support/test_names.h"

namespace melvorin::test {
namespace {

std::string cp1251(std::string_view utf8) { return utf8ToCp1251(utf8); }

// One row's texts, the parts picked from them and the name they should give, in Windows-1251. The
// last two members have defaults so that most cases can leave them out; a case about an empty own
// text must pass "" explicitly, because the default is not empty.
struct NameCase {
  const char* name;
  SongTexts texts;
  std::vector<NamePart> parts;
  std::string separator;
  std::string expected;  // without ".kar"
  std::string ownText = cp1251("Своя");
  bool fromListFile = false;
};

// GoogleTest finds this by argument lookup and prints the case's name instead of the raw bytes of
// the struct.
void PrintTo(const NameCase& c, std::ostream* out) { *out << c.name; }

std::vector<NameCase> nameCases() {
  using enum NamePart;
  // Longer than a name may be: the expected 251 characters and the four of ".kar" make 255 bytes,
  // the usual limit of a file name on Linux.
  const std::string longTitle(300, 'x');
  std::string cyrillic;
  // The limit counts UTF-8 bytes: 125 of these letters take 250 of the 251 bytes, and a 126th
  // would need 252, so the cut falls after 125 whole characters.
  for (int i = 0; i < 200; ++i) cyrillic += '\xC6';  // Ж, two bytes in UTF-8
  // An empty cell still takes its place between separators ("T__C"), while an empty own text
  // vanishes together with its separator ("T-W"). The literals with byte 1 are split in two
  // because "\x01b" would be read as the single character 0x1B.
  return {
      {"title then disk name", {"Beatles - Help"}, {Title, DiskName}, " -- ", "Beatles - Help -- 01.kar"},
      {"empty cell keeps its separator", {"T", "", "C"}, {Title, WordsAuthor, Composer}, "_", "T__C"},
      {"every part in the built-in order",
       {"T", "W", "C", "M"},
       {DiskName, Title, WordsAuthor, Composer, MadeBy, OwnText, ListText, DateTime},
       "; ",
       "01.kar; T; W; C; M; " + cp1251("Своя; Избранное; ") + "18.12.2026  14.05.09"},
      {"empty own text adds no separator", {"T", "W"}, {Title, OwnText, WordsAuthor}, "-", "T-W", ""},
      {"characters a name cannot hold become spaces", {"AC/DC: Live"}, {Title}, " ", "AC DC  Live"},
      {"all nine of them", {"a\\b/c:d*e?f\"g<h>i|j"}, {Title}, " ", "a b c d e f g h i j"},
      {"byte 1 stays in a scanned table",
       {"a\x01"
        "b"},
       {Title},
       " ",
       "a\x01"
       "b"},
      {"byte 1 becomes a space in a table from a list file",
       {"a\x01"
        "b"},
       {Title},
       " ",
       "a b",
       "",
       true},
      {"long name cut so that it fits with .kar", {longTitle}, {Title}, " ", std::string(251, 'x')},
      {"cut between characters of their UTF-8 form", {cyrillic}, {Title}, " ", cyrillic.substr(0, 125)},
      {"only an empty own text gives an empty name", {"T"}, {OwnText}, " -- ", "", ""},
  };
}

class ComplexRenameNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(ComplexRenameNameTest, BuildsTheName) {
  const NameCase& c = GetParam();
  SongTable table;
  // The row's disk name is "01.kar", which the cases with DiskName expect with its extension. Rows
  // count from 1, so this one is row 1 below.
  table.fill(
      {SongRow{RowCells{"", "01.kar", "/m/", c.texts.title, c.texts.wordsAuthor, c.texts.composer, c.texts.madeBy},
               {}}},
      FillMarks::None);
  ComplexRenameRequest request;
  request.parts = c.parts;
  request.separator = c.separator;
  request.ownText = c.ownText;
  request.listText = cp1251("Избранное");
  // The date and time come in as ready text, which keeps the expected names independent of the
  // clock.
  EXPECT_EQ(complexRenameName(table, 1, request, "18.12.2026  14.05.09", c.fromListFile), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Names, ComplexRenameNameTest, ::testing::ValuesIn(nameCases()), CaseName());

TEST(ComplexRenameParts, DateAndTimeForms) {
  // Day, hour, minute and second are single digits here, so a missing leading zero would show in
  // all three forms.
  const std::time_t time = test::localTime(2026, 12, 8, 4, 5, 9);
  EXPECT_EQ(dateTimePartText(time, DateTimeChoice::Date), "08.12.2026");
  EXPECT_EQ(dateTimePartText(time, DateTimeChoice::Time), "04.05.09");
  EXPECT_EQ(dateTimePartText(time, DateTimeChoice::DateAndTime), "08.12.2026  04.05.09");
}

class ComplexRenameTest : public FileOpsTest {
 protected:
  ComplexRenameOutcome run(const ComplexRenameRequest& request) {
    return runComplexRename(renameContext(), request, clock);
  }
  // With a single part the separator never appears, so a file's new name is its title and ".kar".
  static ComplexRenameRequest titleOnly() {
    ComplexRenameRequest request;
    request.parts = {NamePart::Title};
    request.separator = " -- ";
    return request;
  }
  FakeClock clock;
};

TEST_F(ComplexRenameTest, RenamesWithKarAndWritesTheNamesIntoTheTable) {
  addSong("01.mid", {"Help"});
  addSong("02.kar", {"Yesterday"});
  addSong("03.kar", {"Help"});  // the name the first file takes
  addSong("gone.kar", {"Gone"});
  addSong("same.kar", {"same"});  // already has its name
  addSong("04.kar", {""});        // an empty name
  fillTable();
  // Removed only after the table was filled, so its row remains and names a file that no longer
  // exists.
  std::filesystem::remove(songs() / "gone.kar");
  writeBytes(songs() / "Yesterday.kar", "somebody else's file");
  // Taken after the removal and the foreign file, so that later differences come from the run
  // alone.
  auto before = snapshot();
  state.modified = false;

  EXPECT_EQ(run(titleOnly()), ComplexRenameOutcome::Finished);

  // Only the first file may move: 01.mid becomes Help.kar with the same bytes, its old extension
  // replaced. Every other path must still hold what it held.
  auto expected = before;
  expected["songs/Help.kar"] = expected["songs/01.mid"];
  expected.erase("songs/01.mid");
  EXPECT_EQ(snapshot(), expected) << "nothing overwritten, nothing lost";
  EXPECT_EQ(cell(kFileNameColumn, 1), "Help.kar");
  EXPECT_EQ(table.diskName(1), "Help.kar");
  EXPECT_EQ(cell(kFileNameColumn, 2), "02.kar") << "the rename failed";
  EXPECT_EQ(cell(kFileNameColumn, 3), "03.kar") << "Help.kar was taken by then";
  EXPECT_EQ(cell(kFileNameColumn, 5), "same.kar");
  const auto taken = [this](const char* name) { return (songs() / name).string() + ": " + systemErrorText(EEXIST); };
  // Row 3 fails only because row 1 took Help.kar earlier in the same run. The vanished gone.kar is
  // not listed among the failures, and same.kar is no failure, since it counts as renamed.
  const FailedFiles failed = {{(songs() / "02.kar").string(), taken("Yesterday.kar")},
                              {(songs() / "03.kar").string(), taken("Help.kar")},
                              {(songs() / "04.kar").string(), cp1251("Новое имя должно являться не пустой строкой.")}};
  EXPECT_EQ(sink.messages, std::vector<std::string>{failedFilesText(renameFailuresHeading(3), failed)})
      << "told once, each file with its reason";
  EXPECT_EQ(state.renamedCount, 2) << "Help.kar and same.kar";
  EXPECT_TRUE(state.renameReport);
  EXPECT_TRUE(state.keepRowsRequest);
  EXPECT_TRUE(state.modified);
}

TEST_F(ComplexRenameTest, OnlyMarkedRows) {
  addSong("a.kar", {"First"});
  addSong("b.kar", {"Second"});
  fillTable();
  table.mark(2);
  ComplexRenameRequest request = titleOnly();
  request.markedOnly = true;
  run(request);
  EXPECT_EQ(cell(kFileNameColumn, 1), "a.kar");
  EXPECT_EQ(cell(kFileNameColumn, 2), "Second.kar");
  EXPECT_TRUE(std::filesystem::exists(songs() / "Second.kar"));

  table.unmark(2);
  // A leftover count that the run has to reset even when it finds no row to work on.
  state.renamedCount = 7;
  run(request);
  EXPECT_EQ(state.renamedCount, 0) << "no marked row";
}

TEST_F(ComplexRenameTest, EmptyOwnTextNamesEveryFileEmptyAndFromAListFileSmiles) {
  addSong("a.kar");
  addSong("b.kar");
  fillTable();
  // A table opened from a list file gets the same message with a smile at its end.
  state.openedFromListFile = true;
  ComplexRenameRequest request;
  request.parts = {NamePart::OwnText};
  run(request);
  const std::string smile = cp1251("Новое имя должно являться не пустой строкой. :)");
  EXPECT_EQ(sink.messages, std::vector<std::string>{failedFilesText(
                               renameFailuresHeading(2),
                               {{(songs() / "a.kar").string(), smile}, {(songs() / "b.kar").string(), smile}})});
  EXPECT_EQ(state.renamedCount, 0);

  // The first run renamed nothing, so the same rows fail again and only the reporting setting
  // differs.
  sink.messages.clear();
  runComplexRename(renameContext(false), request, clock);
  EXPECT_TRUE(sink.messages.empty()) << "the rename-error setting silences them";
}

TEST_F(ComplexRenameTest, NoPartTickedIsToldAndNothingRuns) {
  addSong("a.kar", {"Title"});
  fillTable();
  state.renameReport = false;
  EXPECT_EQ(run(ComplexRenameRequest{}), ComplexRenameOutcome::NoPartTicked);
  EXPECT_EQ(sink.messages, std::vector<std::string>{utf8ToCp1251("Должен быть отмечен хотя бы один пункт из списка.")});
  EXPECT_FALSE(state.renameReport);
  EXPECT_TRUE(std::filesystem::exists(songs() / "a.kar"));
}

TEST_F(ComplexRenameTest, ALongNameFitsTheDiskWithKar) {
  // The 300 letters are cut to 251, which with ".kar" gives the 255 bytes the disk accepts.
  addSong("a.kar", {std::string(300, 'x')});
  fillTable();
  run(titleOnly());
  EXPECT_EQ(sink.messages, std::vector<std::string>{});
  EXPECT_TRUE(std::filesystem::exists(songs() / (std::string(251, 'x') + ".kar")));
}

}  // namespace
}  // namespace melvorin::test
