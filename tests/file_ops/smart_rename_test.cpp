/*
 * Checks smart renaming in two steps: which rows get the searched word put before their name, and
 * what happens when those names are carried out on files. The first part feeds a table of one row
 * to prefixedNames and needs no files, because that function only proposes new name texts and
 * leaves the table as it was. The second part runs runSmartRename on the fixture's songs and looks
 * at the disk, the count and the state.
 */
#include "file_ops/smart_rename.h"

#include <gtest/gtest.h>

#include "file_ops/file_ops_fixture.h"
#include "support/test_names.h"

namespace melvorin::test {
namespace {

// One row and one search, with `prefixed` telling whether the row should get the word before its
// name.
struct PrefixCase {
  const char* name;
  std::string word;
  SmartRenameCondition condition;
  bool matchCase;
  RowCells row;
  bool prefixed;
};

// Lets gtest print a case by its name instead of its raw bytes. It is found through its argument's
// type, so it must stay in the same namespace as PrefixCase.
void PrintTo(const PrefixCase& c, std::ostream* out) { *out << c.name; }

// Fills the columns in table order; only the name, folder and title differ between cases, and the
// rest must not contain a searched word.
RowCells songRow(const char* fileName, const char* folder, const char* title) {
  return RowCells{"", fileName, folder, title, "", "", "", "1000", "01.01.2026", "10:00:00"};
}

// In the half-name case "help - beatles.kar" the word takes positions 7 to 13. It does not fit
// into the first half, whether that is 7 of 14 characters without the extension or 9 of 18 with
// it. Without the case option digits fold away, so "2026" becomes empty and matches nothing. The
// escaped title is the Cyrillic word in Windows-1251 capitals.
std::vector<PrefixCase> prefixCases() {
  using enum SmartRenameCondition;
  return {
      {"word in the title, not in the name", "Beatles", NotInName, false,
       songRow("help.kar", "/m/", "The BEATLES - Help"), true},
      {"word already in the name", "Beatles", NotInName, false, songRow("beatles_help.kar", "/m/", "Beatles"), false},
      {"word only in the second half of the name", "Beatles", NotInFirstHalfOfName, false,
       songRow("help - beatles.kar", "/m/", ""), true},
      {"word in the first half of the name", "Beatles", NotInFirstHalfOfName, false,
       songRow("beatles - help.kar", "/m/", ""), false},
      {"always, even when the name starts with it", "Beatles", Always, false, songRow("Beatles.kar", "/m/", ""), true},
      {"word only in the folder column", "Beatles", NotInName, false, songRow("help.kar", "/m/Beatles/", ""), true},
      {"row that does not mention the word", "Beatles", Always, false, songRow("help.kar", "/m/", "Abba"), false},
      {"case option: beatles is not Beatles", "beatles", Always, true, songRow("x.kar", "/m/", "Beatles"), false},
      {"case option: the same case matches", "Beatles", Always, true, songRow("x.kar", "/m/", "Beatles"), true},
      {"empty word matches no row", "", Always, false, songRow("x.kar", "/m/", "Beatles"), false},
      {"word that folds to nothing matches no row", "2026", Always, false, songRow("x.kar", "/m/", "2026"), false},
      {"digits match with the case option", "2026", Always, true, songRow("x.kar", "/m/", "2026"), true},
      {"Cyrillic folded", utf8ToCp1251("битлз"), NotInName, false, songRow("x.kar", "/m/", "\xC1\xC8\xD2\xCB\xC7"),
       true},
  };
}

class SmartRenamePrefixTest : public ::testing::TestWithParam<PrefixCase> {};

TEST_P(SmartRenamePrefixTest, PrefixesMatchingRows) {
  const PrefixCase& c = GetParam();
  SongTable table;
  table.fill({SongRow{c.row, {}}}, FillMarks::None);
  const std::string oldName(c.row[kFileNameColumn]);
  const std::vector<NameCellText> names = prefixedNames(table, c.word, c.condition, c.matchCase);
  // Stops the test on a wrong size, since names[0] is read next. A row that does not match is left
  // out of the result rather than returned unchanged.
  ASSERT_EQ(names.size(), c.prefixed ? 1u : 0u);
  if (c.prefixed) {
    EXPECT_EQ(names[0].text, c.word + " -- " + oldName);
  }
  EXPECT_EQ(table.cell(kFileNameColumn, 1), oldName) << "the table changes only when the batch runs";
}

INSTANTIATE_TEST_SUITE_P(Conditions, SmartRenamePrefixTest, ::testing::ValuesIn(prefixCases()), CaseName());

using SmartRenameTest = FileOpsTest;

TEST_F(SmartRenameTest, RenamesTheFilesAndReportsTheCount) {
  addSong("help.kar", {"The BEATLES - Help"});
  addSong("abba.kar", {"Abba"});
  addSong("other.kar", {"Abba"});
  fillTable();
  // Row 3 does not mention the word, yet its edit is carried out and counted: one prefixed name
  // and one edit give the 2 below.
  table.setCell(kFileNameColumn, 3, "edited.kar");  // a pending edit goes through the same pass
  EXPECT_EQ(runSmartRename(renameContext(), "Beatles", SmartRenameCondition::NotInName, false), 2);
  EXPECT_TRUE(std::filesystem::exists(songs() / "Beatles -- help.kar"));
  EXPECT_TRUE(std::filesystem::exists(songs() / "abba.kar"));
  EXPECT_TRUE(std::filesystem::exists(songs() / "edited.kar"));
  EXPECT_TRUE(state.renameReport);
  EXPECT_EQ(state.renamedCount, 2);
  EXPECT_TRUE(state.modified);
}

}  // namespace
}  // namespace melvorin::test
