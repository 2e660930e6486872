#include "scan/catalogue_update.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/cp1251.h"
#include "platform/file_system.h"
#include "store/list_file.h"
#include "support/delegating_file_system.h"
#include "support/generated_tree.h"
#include "support/temp_folder.h"
#include "support/test_names.h"

namespace melvorin {
namespace {

using ::testing::ElementsAre;

// Records the files whose heads are read, and fails the reads of one name.
class WatchedHeads final : public test::DelegatingFileSystem {
 public:
  FileHead readFileHead(int folderFd, const char* name, std::span<char> buffer) override {
    {
      const std::lock_guard lock(mutex_);
      read_.insert(name);
    }
    if (name == failing) {
      FileHead head;
      head.error = EIO;
      return head;
    }
    return DelegatingFileSystem::readFileHead(folderFd, name, buffer);
  }
  std::set<std::string> read() const { return read_; }

  std::string failing;

 private:
  std::mutex mutex_;
  std::set<std::string> read_;
};

void setModified(const std::string& path, std::time_t seconds) {
  const timespec times[2] = {{seconds, 0}, {seconds, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

std::vector<std::string> column(const SongTable& table, int column) {
  std::vector<std::string> texts;
  for (int row = 1; row <= table.rowCount(); ++row) texts.emplace_back(table.cell(column, row));
  return texts;
}

std::vector<bool> marks(const SongTable& table) {
  std::vector<bool> marked;
  for (int row = 1; row <= table.rowCount(); ++row) marked.push_back(table.isMarked(row));
  return marked;
}

int rowNamed(const SongTable& table, std::string_view name) {
  for (int row = 1; row <= table.rowCount(); ++row)
    if (table.cell(kFileNameColumn, row) == name) return row;
  return 0;
}

constexpr std::time_t kOldTime = 1'600'000'000;

class CatalogueUpdateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"a.kar", "b.kar", "sub/c.kar", "sub/d.kar"}) addFile(name, nextSong_++);
    test::writeBytes(path("notes.txt"), "notes");
  }

  std::string path(const std::string& relative) const { return folder_.file(relative); }
  std::string root() const { return folder_.path().string(); }

  void addFile(const std::string& relative, int song) {
    test::writeBytes(path(relative), test::karaokeHead(song));
    setModified(path(relative), kOldTime);
  }

  // The scan the list was made from.
  void scan() {
    WalkResult walked = walk(root(), {}, texts_, {}, systemFileSystem());
    table_.fill(std::move(walked.rows), FillMarks::None);
  }

  CatalogueUpdate update(bool keepMissing, int readers = kDefaultReaders) {
    return updateCatalogue(table_, root(), {WalkLimits{}, keepMissing, readers}, texts_, {}, files_);
  }

  // The shell's update goes from the old list's bytes to the new list without a table; it writes what
  // the update of a table filled from the list writes.
  void expectTheListOfTheTablesUpdate(const std::string& list, const std::string& folder, bool keepMissing) {
    const UpdateOptions options{WalkLimits{}, keepMissing, kDefaultReaders};
    SongTable table;
    table.fill(decodeListFile(list), FillMarks::FromNumberText);
    const ListRows rows(list);
    EXPECT_EQ(commonFolder(rows), commonFolder(table));
    const CatalogueUpdate expected = updateCatalogue(table, folder, options, texts_, {}, files_);
    ListFileRows out;
    const CatalogueUpdate streamed = updateListRows(rows, folder, options, texts_, {}, files_, out);

    ASSERT_TRUE(streamed.applied());
    EXPECT_EQ(streamed.counts, expected.counts);
    std::string written;
    out.encode([&written](std::string_view piece) { written += piece; });
    const std::string expectedList = encodeListFile(table);
    const std::size_t differ = static_cast<std::size_t>(
        std::mismatch(written.begin(), written.end(), expectedList.begin(), expectedList.end()).first -
        written.begin());
    EXPECT_TRUE(written == expectedList) << (keepMissing ? "gone rows kept" : "gone rows removed")
                                         << ", first difference at byte " << differ << ": \""
                                         << written.substr(differ, 40) << "\" instead of \""
                                         << expectedList.substr(differ, 40) << "\"";
  }

  test::TempFolder folder_;
  NumericDateTimeTexts texts_;
  WatchedHeads files_;
  SongTable table_;
  int nextSong_ = 0;
};

struct EditCase {
  std::string name;
  bool keepMissing;
  int readers;
};

class CatalogueUpdateEditsTest : public CatalogueUpdateTest, public ::testing::WithParamInterface<EditCase> {};

// Edits in the table, a user's order, rows by hand and of another folder; then the disk changes under it.
TEST_P(CatalogueUpdateEditsTest, KeepsEditsRenewsChangedFilesAddsNewOnesAndDealsWithTheGone) {
  scan();
  const std::string root = this->root();
  table_.appendRows({SongRow{RowCells{{}, "x.kar", "/elsewhere/", "Other"}, {}}});
  table_.insertRowBefore(1);
  table_.setCell(kTitleColumn, 1, "by hand");
  // Sorted by name, descending: x, sub/d, sub/c, b, a, the hand row.
  table_.reorder({6, 5, 4, 3, 2, 1});
  table_.setCell(kFileNameColumn, 0, std::string(table_.cell(kFileNameColumn, 0)) + "*");
  table_.setCell(kTitleColumn, rowNamed(table_, "a.kar"), "Edited title");
  table_.mark(rowNamed(table_, "b.kar"));
  table_.mark(rowNamed(table_, "c.kar"));
  const std::string oldCTitle(table_.cell(kTitleColumn, rowNamed(table_, "c.kar")));

  setModified(path("b.kar"), kOldTime + 60);   // touched
  addFile("sub/c.kar", 100);                   // rewritten: a new size, the same time
  std::filesystem::remove(path("sub/d.kar"));  // deleted
  addFile("sub/e.kar", nextSong_++);           // new, in a subfolder
  addFile("new.kar", nextSong_++);             // new, in the chosen folder
  ASSERT_NE(table_.cell(kSizeColumn, rowNamed(table_, "c.kar")),
            std::to_string(test::readBytes(path("sub/c.kar")).size()));

  const CatalogueUpdate result = update(GetParam().keepMissing, GetParam().readers);

  ASSERT_TRUE(result.applied());
  const bool keep = GetParam().keepMissing;
  EXPECT_EQ(result.counts, (UpdateCounts{keep ? 2 : 1, 2, 2, keep ? 0 : 1, 2})) << "the hand row and x.kar are outside";
  if (keep) {
    EXPECT_THAT(column(table_, kFileNameColumn),
                ElementsAre("x.kar", "d.kar", "c.kar", "b.kar", "a.kar", "", "new.kar", "e.kar"));
    EXPECT_THAT(marks(table_), ElementsAre(false, true, true, true, false, false, false, false));
  } else {
    EXPECT_THAT(column(table_, kFileNameColumn),
                ElementsAre("x.kar", "c.kar", "b.kar", "a.kar", "", "new.kar", "e.kar"));
    EXPECT_THAT(marks(table_), ElementsAre(false, true, true, false, false, false, false));
  }
  EXPECT_EQ(table_.cell(kTitleColumn, rowNamed(table_, "a.kar")), "Edited title");
  EXPECT_EQ(table_.cell(kTitleColumn, rowNamed(table_, "x.kar")), "Other");
  EXPECT_EQ(table_.cell(kTitleColumn, rowNamed(table_, "")), "by hand");
  EXPECT_EQ(table_.cell(kTimeColumn, rowNamed(table_, "b.kar")), texts_.time(kOldTime + 60));
  EXPECT_NE(table_.cell(kTitleColumn, rowNamed(table_, "c.kar")), oldCTitle) << "read again";
  EXPECT_EQ(table_.cell(kSizeColumn, rowNamed(table_, "c.kar")),
            std::to_string(test::readBytes(path("sub/c.kar")).size()));
  EXPECT_EQ(table_.cell(kFolderColumn, rowNamed(table_, "e.kar")), root + "/sub/");
  EXPECT_EQ(table_.filePath(rowNamed(table_, "e.kar")), path("sub/e.kar"));
  EXPECT_EQ(table_.cell(kFileNameColumn, 0), SongTable::standardHeadersCp1251()[kFileNameColumn])
      << "the order no longer follows the indicator";
  EXPECT_EQ(table_.storedRowCount(), table_.rowCount());
  EXPECT_EQ(files_.read(), (std::set<std::string>{"b.kar", "c.kar", "e.kar", "new.kar"}));
}

INSTANTIATE_TEST_SUITE_P(Options, CatalogueUpdateEditsTest,
                         ::testing::Values(EditCase{"missing rows removed", false, kDefaultReaders},
                                           EditCase{"missing rows kept and marked", true, kDefaultReaders},
                                           EditCase{"one reader", false, 1}),
                         test::CaseName());

struct ListUpdateCase {
  std::string name;
  std::string lineEnd;  // of the old list
  bool keepMissing;
  std::string folder;  // below the root, "" for the root
  int columns = 10;    // cells per row in the old list; beyond ten they read "extra"
  // What is odd in the lines of rows that stay as they were.
  enum class Oddity { None, CrInCell, LfAlone, TextOnSeparatorLine, EndInsideTheLastRow } oddity = Oddity::None;
};

// Where the line `line` (from 0) of a list with CR LF line ends begins.
std::size_t lineStart(const std::string& list, int line) {
  std::size_t at = 0;
  for (int skipped = 0; skipped < line; ++skipped) at = list.find("\r\n", at) + 2;
  return at;
}

// The list's rows written anew with `columns` cells each.
std::string withColumns(const std::string& list, int columns) {
  const std::vector<SongRow> rows = decodeListFile(list);
  std::string out = std::string(kListFileSignature) + "\r\n" + std::to_string(rows.size() + 1) + "\r\n" +
                    std::to_string(columns) + "\r\n";
  for (const SongRow& row : rows) {
    for (int column = 0; column < columns; ++column)
      out += std::string(column < kColumnCount ? row.cells[static_cast<std::size_t>(column)] : "extra") + "\r\n";
    out += "\r\n";
  }
  return out + std::string(kListFileTrailer) + "\r\n";
}

class ListUpdateTest : public CatalogueUpdateTest, public ::testing::WithParamInterface<ListUpdateCase> {};

TEST_P(ListUpdateTest, WritesWhatTheUpdateOfATableFilledFromTheListWrites) {
  scan();
  const std::string root = this->root();
  table_.appendRows({SongRow{RowCells{{}, "x.kar", "/elsewhere/", "Other"}, {}},
                     SongRow{RowCells{{}, "sub/d.kar", root + "/", "second row of d"}, {}}});
  table_.insertRowBefore(1);
  table_.setCell(kTitleColumn, 1, "by hand");
  table_.setCell(kTitleColumn, rowNamed(table_, "a.kar"), "Edited title");
  table_.mark(rowNamed(table_, "b.kar"));
  table_.setCell(kNumberColumn, rowNamed(table_, "c.kar"), "7 V");  // a mark behind a number typed in
  table_.setCell(kNumberColumn, rowNamed(table_, "x.kar"), "x");
  using Oddity = ListUpdateCase::Oddity;
  const Oddity oddity = GetParam().oddity;
  if (oddity == Oddity::EndInsideTheLastRow) table_.appendRows({SongRow{RowCells{{}, "", "", "cut short"}, {}}});
  std::string list = encodeListFile(table_);
  if (GetParam().columns != 10) list = withColumns(list, GetParam().columns);
  // Three lines of the head, then eleven a row.
  const auto rowLine = [&](int row, int line) { return lineStart(list, 3 + (row - 1) * 11 + line); };
  // The CR of a line end moved into the cell: as many CRs as line ends.
  if (oddity == Oddity::CrInCell) list.replace(list.find("by hand\r\n"), 9, "by\rhand\n");
  if (oddity == Oddity::TextOnSeparatorLine) list.insert(rowLine(1, 10), "text");
  if (oddity == Oddity::LfAlone) list.erase(rowLine(1, 3) - 2, 1);
  // After the row's empty folder line, so that the lines left end as a row ends.
  if (oddity == Oddity::EndInsideTheLastRow) list.resize(rowLine(table_.rowCount(), 3));
  if (GetParam().lineEnd == "\n") {
    for (std::size_t at = 0; (at = list.find("\r\n", at)) != std::string::npos;) list.erase(at, 1);
  }

  setModified(path("b.kar"), kOldTime + 60);                        // touched
  addFile("sub/c.kar", 100);                                        // rewritten
  std::filesystem::rename(path("a.kar"), path("sub/renamed.kar"));  // renamed
  std::filesystem::remove(path("sub/d.kar"));                       // deleted
  addFile("new.kar", nextSong_++);                                  // new

  expectTheListOfTheTablesUpdate(list, root + GetParam().folder, GetParam().keepMissing);
}

// More rows than one thread encodes, rows gone among them in each thread's stretch.
TEST_F(CatalogueUpdateTest, ABigListEncodedInStretchesNumbersItsRowsInOrder) {
  std::vector<SongRow> rows;
  for (int i = 0; i < 40'000; ++i) {
    const bool gone = i % 3 == 0;
    rows.push_back({RowCells{i % 7 == 0 ? "V 1" : "1", "f" + std::to_string(i) + ".kar",
                             gone ? root() + "/" : "/elsewhere/", "title"},
                    {}});
  }
  SongTable table;
  table.fill(std::move(rows), FillMarks::FromNumberText);
  for (const bool keepMissing : {false, true})
    expectTheListOfTheTablesUpdate(encodeListFile(table), root(), keepMissing);
}

// A list big enough that stretches of its rows number their folders each on its own: the last stretch
// meets the folders of the files first after folders that only the earlier stretches hold.
TEST_F(CatalogueUpdateTest, ABigListKnowsItsFilesWhicheverStretchMeetsTheirFolders) {
  scan();
  std::vector<SongRow> rows;
  for (int i = 0; i < 20'000; ++i) {
    const std::string folder = root() + (i < 15'000 ? "/early" + std::to_string(i % 5) : std::string("/late")) + "/";
    rows.push_back({RowCells{{}, "f" + std::to_string(i) + ".kar", folder, "gone"}, {}});
  }
  for (SongRow& row : decodeListFile(encodeListFile(table_))) rows.push_back(std::move(row));
  SongTable table;
  table.fill(std::move(rows), FillMarks::FromNumberText);
  for (const bool keepMissing : {false, true})
    expectTheListOfTheTablesUpdate(encodeListFile(table), root(), keepMissing);
  EXPECT_TRUE(files_.read().empty()) << "every file on the disk is known by its row";
}

INSTANTIATE_TEST_SUITE_P(
    Lists, ListUpdateTest,
    ::testing::Values(
        ListUpdateCase{"gone rows removed", "\r\n", false, ""},
        ListUpdateCase{"gone rows marked, LF line ends", "\n", true, ""},
        ListUpdateCase{"a subfolder", "\r\n", false, "/sub"},
        ListUpdateCase{"eleven cells a row", "\r\n", true, "", 11},
        ListUpdateCase{"nine cells a row", "\r\n", true, "", 9}, ListUpdateCase{"gone rows marked", "\r\n", true, ""},
        ListUpdateCase{"a CR inside a cell", "\r\n", true, "", 10, ListUpdateCase::Oddity::CrInCell},
        ListUpdateCase{"a line ending with LF alone", "\r\n", true, "", 10, ListUpdateCase::Oddity::LfAlone},
        ListUpdateCase{"text on a separator line", "\r\n", true, "", 10, ListUpdateCase::Oddity::TextOnSeparatorLine},
        ListUpdateCase{"the end inside the last row", "\r\n", true, "", 10,
                       ListUpdateCase::Oddity::EndInsideTheLastRow}),
    test::CaseName());

TEST_F(CatalogueUpdateTest, AnUnchangedTreeReadsNoHeadAndKeepsTheSortIndicator) {
  scan();
  table_.setCell(kSizeColumn, 0, std::string(table_.cell(kSizeColumn, 0)) + "*");
  const std::vector<std::string> titles = column(table_, kTitleColumn);

  const CatalogueUpdate result = update(false);

  EXPECT_EQ(result.counts, (UpdateCounts{4, 0, 0, 0}));
  EXPECT_TRUE(files_.read().empty());
  EXPECT_EQ(column(table_, kTitleColumn), titles);
  EXPECT_EQ(table_.cell(kSizeColumn, 0).back(), '*');
}

TEST_F(CatalogueUpdateTest, RowsFromAListFileAreFoundByTheirFolderAndNameTexts) {
  scan();
  table_.setCell(kWordsAuthorColumn, 1, "typed");
  table_.mark(2);
  const std::string list = folder_.file("list.mlv");
  writeListFile(list, table_, systemFileSystem());
  table_.fill(readListFile(list, systemFileSystem()), FillMarks::FromNumberText);
  ASSERT_TRUE(table_.nativePath(1).empty());
  // A second row of d.kar, its name holding the subfolder: it shares the first row's fate.
  table_.appendRows({SongRow{RowCells{{}, "sub/d.kar", root() + "/", "second"}, {}}});
  std::filesystem::remove(path("a.kar"));
  setModified(path("b.kar"), kOldTime + 60);

  const CatalogueUpdate result = update(false);

  EXPECT_EQ(result.counts, (UpdateCounts{3, 1, 0, 1}));
  EXPECT_EQ(files_.read(), (std::set<std::string>{"b.kar"}));
  EXPECT_THAT(column(table_, kFileNameColumn), ElementsAre("b.kar", "c.kar", "d.kar", "sub/d.kar"));
  EXPECT_THAT(marks(table_), ElementsAre(true, false, false, false));
  EXPECT_EQ(table_.cell(kTimeColumn, 1), texts_.time(kOldTime + 60));
}

// A file without a row, just before the row of a file of the same size and time in its folder: it is new.
TEST_F(CatalogueUpdateTest, ANewFileIsNotTakenForTheFileOfTheNextRow) {
  addFile("sub/d.kar", 2);  // the bytes of sub/c.kar
  scan();
  const std::string list = folder_.file("list.mlv");
  writeListFile(list, table_, systemFileSystem());
  table_.fill(readListFile(list, systemFileSystem()), FillMarks::FromNumberText);
  table_.removeRows({false, false, true, false});

  const CatalogueUpdate result = update(false, 1);

  EXPECT_EQ(result.counts, (UpdateCounts{3, 0, 1, 0}));
  EXPECT_EQ(files_.read(), (std::set<std::string>{"c.kar"}));
}

// Two updates one after the other on the same thread, whose lists number the same folder differently.
TEST_F(CatalogueUpdateTest, AnUpdateAfterAnotherOnTheSameThreadFindsItsOwnRows) {
  addFile("sub/deeper/e.kar", nextSong_++);
  const std::string deeper = root() + "/sub/deeper";
  scan();
  const std::string list = folder_.file("list.mlv");
  writeListFile(list, table_, systemFileSystem());
  const SongRow e = readListFile(list, systemFileSystem()).back();
  ASSERT_EQ(e.cells[kFileNameColumn], "e.kar");
  // The second list names a folder inside before e.kar's, so that e.kar's folder has another number.
  const SongRow gone{RowCells{{}, "z.kar", deeper + "/more/"}, {}};
  for (const std::vector<SongRow>& rows : {std::vector<SongRow>{e}, std::vector<SongRow>{gone, e}}) {
    SongTable table;
    table.fill(rows, FillMarks::None);
    const CatalogueUpdate result = updateCatalogue(table, deeper, {WalkLimits{}, false, 1}, texts_, {}, files_);
    EXPECT_EQ(result.counts, (UpdateCounts{1, 0, 0, rows.size() == 2 ? 1 : 0})) << rows.size() << " rows";
    EXPECT_TRUE(files_.read().empty()) << rows.size() << " rows";
  }
}

// A folder and files named in Windows-1251 bytes ("Рус", "Песня"), as copied from Windows.
TEST_F(CatalogueUpdateTest, RowsFromAListFileFindTheirFilesByWindows1251Bytes) {
  const std::string russian = "\xD0\xF3\xF1";
  addFile(russian + "/\xCF\xE5\xF1\xED\xFF.kar", nextSong_++);
  test::writeBytes(path(russian + "/\xCF\xE5\xF1\xED\xFF.txt"), "notes");
  scan();
  const std::string list = folder_.file("list.mlv");
  writeListFile(list, table_, systemFileSystem());
  table_.fill(readListFile(list, systemFileSystem()), FillMarks::None);
  // A row by hand for a file that the walk passes over: it is there, so it stays.
  SongRow notes;
  notes.cells = RowCells{"", "\xCF\xE5\xF1\xED\xFF.txt", utf8ToCp1251(root()) + "/" + russian + "/"};
  table_.appendRows({notes});

  const CatalogueUpdate result =
      updateCatalogue(table_, path(russian), {WalkLimits{}, false, kDefaultReaders}, texts_, {}, files_);

  EXPECT_EQ(result.counts, (UpdateCounts{2, 0, 0, 0, 4})) << "the four rows of the folder above stay outside";
  EXPECT_TRUE(files_.read().empty()) << "the song is known by its texts";
  EXPECT_EQ(table_.rowCount(), 6);
}

TEST_F(CatalogueUpdateTest, AFileThatCannotBeReadStopsTheUpdateWithTheTableAsItWas) {
  scan();
  table_.setCell(kTitleColumn, 1, "Edited");
  std::filesystem::remove(path("sub/d.kar"));
  addFile("new.kar", nextSong_++);
  addFile("sub/later.kar", nextSong_++);
  setModified(path("b.kar"), kOldTime + 60);
  files_.failing = "new.kar";
  std::vector<RowCells> before;
  for (int row = 1; row <= table_.rowCount(); ++row) before.push_back(table_.rowCells(row));

  const CatalogueUpdate result = update(false);

  ASSERT_TRUE(stoppedBy(result.stop, WalkStop::Reason::ReadFailed));
  EXPECT_FALSE(result.applied());
  EXPECT_EQ(result.stop->failedPath, path("new.kar"));
  EXPECT_EQ(result.counts, UpdateCounts{});
  std::vector<RowCells> after;
  for (int row = 1; row <= table_.rowCount(); ++row) after.push_back(table_.rowCells(row));
  EXPECT_EQ(after, before);
}

TEST_F(CatalogueUpdateTest, ADateInAnotherFormRenewsTheRow) {
  scan();
  table_.setCell(kDateColumn, 1, "2020-09-13");

  const CatalogueUpdate result = update(false);

  EXPECT_EQ(result.counts, (UpdateCounts{3, 1, 0, 0}));
  EXPECT_EQ(table_.cell(kDateColumn, 1), texts_.date(kOldTime));
}

TEST(CommonFolder, IsTheDeepestWholeFolderOfEveryRowThatNamesAFile) {
  struct Case {
    std::vector<std::string> folders;  // "" for a row by hand
    std::string common;
  };
  const std::vector<Case> cases = {
      {{"/m/a/", "/m/a/"}, "/m/a"},
      {{"/m/a/", "/m/a/deep/", ""}, "/m/a"},
      {{"/m/ab/", "/m/ac/"}, "/m"},
      {{"/m/", "/n/"}, "/"},
      {{""}, ""},
      {{}, ""},
  };
  for (const Case& c : cases) {
    std::vector<SongRow> rows;
    for (const std::string& folder : c.folders)
      rows.push_back({RowCells{{}, folder.empty() ? "" : "x.kar", folder}, {}});
    SongTable table;
    table.fill(std::move(rows), FillMarks::None);
    EXPECT_EQ(commonFolder(table), c.common) << ::testing::PrintToString(c.folders);
    const std::string list = encodeListFile(table);
    EXPECT_EQ(commonFolder(ListRows(list)), c.common) << ::testing::PrintToString(c.folders);
    // The update offers it, or while it is none the last scanned folder.
    EXPECT_EQ(updateFolderOffer(table, utf8ToCp1251("/дом")), c.common.empty() ? "/дом" : c.common);
  }
  // A name that holds a folder of its own lies deeper than the other rows of its folder text.
  std::vector<SongRow> rows;
  for (const char* name : {"b/x.kar", "x.kar"}) rows.push_back({RowCells{{}, name, "/m/a/"}, {}});
  SongTable named;
  named.fill(std::move(rows), FillMarks::None);
  EXPECT_EQ(commonFolder(named), "/m/a");

  // A big table, gone through in stretches: a stretch of rows by hand names no file, and the one row that
  // lies higher is the last.
  std::vector<SongRow> many;
  for (int i = 0; i < 50'000; ++i)
    many.push_back({RowCells{{}, i < 20'000 || i >= 40'000 ? "x.kar" : "", "/m/a/deep/"}, {}});
  many.back().cells.set(kFolderColumn, "/m/a/other/");
  SongTable big;
  big.fill(std::move(many), FillMarks::None);
  EXPECT_EQ(commonFolder(big), "/m/a");
  const std::string list = encodeListFile(big);
  EXPECT_EQ(commonFolder(ListRows(list)), "/m/a");
}

TEST(UpdateReport, SaysWhatBecameOfTheRows) {
  EXPECT_EQ(cp1251ToUtf8(updateReport({5, 1, 2, 3})), "Обновлено: оставлено 5, обновлено 1, добавлено 2, удалено 3.");
  EXPECT_EQ(cp1251ToUtf8(updateReport({5, 1, 2, 3, 4})),
            "Обновлено: оставлено 5, обновлено 1, добавлено 2, удалено 3, вне папки: 4.");
}

}  // namespace
}  // namespace melvorin
