/*
 * Checks that a folder walk with several reader threads gives the same rows, stop and progress as
 * one with a single reader, which serves as the reference. Generated trees with low limits or
 * unreadable files cover the ways a walk ends, and two file systems layered over the real one
 * delay or throw in a chosen read. The last test follows the column widths measured during the
 * walk into a SongTable and compares that table with one filled from the bare rows.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "model/column_widths.h"
#include "scan/walker.h"
#include "support/delegating_file_system.h"
#include "support/generated_tree.h"
#include "support/temp_folder.h"
#include "support/unreadable_file.h"

namespace melvorin {
namespace {

using ::testing::ElementsAre;

struct WalkRecord {
  WalkResult result;
  int progressSteps = 0;
};

// The callback writes to the local record through a reference and counts in a plain int, so its
// calls must not overlap and must end before walk() returns.
WalkRecord walkWith(const std::string& root, const WalkLimits& limits, int readers,
                    FileSystem& files = systemFileSystem()) {
  const NumericDateTimeTexts texts;
  WalkRecord record;
  record.result = walk(
      root, limits, texts, [&record] { ++record.progressSteps; }, files, readers);
  return record;
}

// What stops the walk of a case, so that each case shows the rule it is there for.
enum class Stop { None, ReadFailure, DotDotFiles, TooManyFolders };

// The two limits default to the walk's own, so a case lowers just the one it is about.
// Initialization goes by position, which is why the "DotDotLimit" case has to spell out
// kMaxListings before its 2.
struct ParallelCase {
  const char* name;
  test::TreeRecipe recipe;
  Stop stop;
  int maxListings = WalkLimits::kMaxListings;
  int dotDotLimit = WalkLimits::kDotDotLimit;
};

void PrintTo(const ParallelCase& c, std::ostream* out) { *out << c.name; }

class ParallelWalkTest : public ::testing::TestWithParam<ParallelCase> {};

TEST_P(ParallelWalkTest, GivesWhatTheSequentialWalkGives) {
  const ParallelCase& c = GetParam();
  const test::TempFolder folder;
  test::makeGeneratedTree(folder.path().string(), c.recipe);
  WalkLimits limits;
  limits.maxListings = c.maxListings;
  limits.dotDotLimit = c.dotDotLimit;
  const WalkRecord sequential = walkWith(folder.path().string(), limits, 1);
  ASSERT_FALSE(sequential.result.rows.empty());
  // These checks make sure that the tree stops the reference walk in the intended way; otherwise a
  // case could pass without reaching its rule. Comparing two bools also catches a stop that the
  // case does not expect.
  ASSERT_EQ(stoppedBy(sequential.result.stop, WalkStop::Reason::ReadFailed), c.stop == Stop::ReadFailure);
  ASSERT_EQ(stoppedBy(sequential.result.stop, WalkStop::Reason::TooManyFolders), c.stop == Stop::TooManyFolders);
  // This stop is recognized by its effect: the lowered limit must give fewer rows than the default
  // limits do on the same tree.
  if (c.stop == Stop::DotDotFiles) {
    ASSERT_LT(sequential.result.rows.size(), walkWith(folder.path().string(), {}, 1).result.rows.size());
  }

  for (const int readers : {2, 4, 8, 32}) {
    SCOPED_TRACE(std::to_string(readers) + " readers");
    const WalkRecord parallel = walkWith(folder.path().string(), limits, readers);
    // Must be an ASSERT, as the loop below indexes both vectors by the same row. Comparing by
    // index also requires the same order, whichever reader finished first.
    ASSERT_EQ(parallel.result.rows.size(), sequential.result.rows.size());
    for (std::size_t row = 0; row < sequential.result.rows.size(); ++row) {
      EXPECT_EQ(parallel.result.rows[row].cells, sequential.result.rows[row].cells) << row;
      EXPECT_EQ(parallel.result.rows[row].nativePath, sequential.result.rows[row].nativePath) << row;
    }
    EXPECT_EQ(parallel.result.stop, sequential.result.stop);
    EXPECT_EQ(parallel.progressSteps, sequential.progressSteps);
  }
}

// Big enough that the listing runs a full read window ahead of the results.
const test::TreeRecipe kBigRecipe{7, 120, 40, {}};

// The last list of a recipe is filled in just the cases that expect a read failure. With two
// unreadable files in a row, the earlier one must be reported whichever read ends first. Recipe 6
// with limit 12 appears twice: alone it stops at the listing limit, with an unreadable file it
// must stop at that file. The names become test names unchanged, so they need to be unique and
// free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Trees, ParallelWalkTest,
    ::testing::Values(ParallelCase{"NestedFolders", {1, 40, 12, {}}, Stop::None},
                      ParallelCase{"UnreadableEarly", {2, 40, 12, {1}}, Stop::ReadFailure},
                      ParallelCase{"UnreadableLate", {3, 40, 12, {150}}, Stop::ReadFailure},
                      ParallelCase{"TwoUnreadableInARow", {4, 40, 12, {60, 61}}, Stop::ReadFailure},
                      ParallelCase{"DotDotLimit", {5, 40, 12, {}}, Stop::DotDotFiles, WalkLimits::kMaxListings, 2},
                      ParallelCase{"ListingLimit", {6, 40, 12, {}}, Stop::TooManyFolders, 12},
                      ParallelCase{"UnreadableFileBeforeTheListingLimit", {6, 40, 12, {5}}, Stop::ReadFailure, 12},
                      ParallelCase{"ManyFiles", kBigRecipe, Stop::None},
                      ParallelCase{"ManyFilesUnreadableLate", {7, 120, 40, {1500}}, Stop::ReadFailure}),
    [](const ::testing::TestParamInfo<ParallelCase>& testInfo) { return std::string(testInfo.param.name); });

// Fails the read of one file with EIO after the others had time to be read, and counts those.
class SlowFailure final : public test::DelegatingFileSystem {
 public:
  explicit SlowFailure(std::string name) : name_(std::move(name)) {}
  // Readers call this at the same time, so the shared counter is atomic. The snapshot can be a
  // plain int: it is written only in the read of the failing file, and the test looks at it after
  // the walk has returned.
  FileHead readFileHead(int folderFd, const char* name, std::span<char> buffer) override {
    if (name != name_) {
      ++readsDone;
      return DelegatingFileSystem::readFileHead(folderFd, name, buffer);
    }
    // Holds the failure back so that reads of files later in the order can overtake it.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    readsDoneBeforeTheFailure = readsDone;
    FileHead head;
    head.error = EIO;
    return head;
  }

  std::atomic<int> readsDone = 0;
  int readsDoneBeforeTheFailure = 0;

 private:
  std::string name_;
};

TEST(ParallelWalk, AFailingReadEarlyStopsTheWalkThereThoughLaterReadsEndedFirst) {
  const test::TempFolder folder;
  // Spreads the files over five subfolders of 20 each. The files directly in the root come first
  // in the rows, so all 100 stand behind "b.kar".
  for (int i = 0; i < 100; ++i) {
    test::writeBytes(folder.file("sub" + std::to_string(i % 5) + "/song " + std::to_string(i) + ".kar"),
                     test::karaokeHead(i));
  }
  test::writeBytes(folder.file("a.kar"), test::karaokeHead(1000));
  test::writeBytes(folder.file("b.kar"), test::karaokeHead(1001));
  SlowFailure files("b.kar");

  const WalkRecord record = walkWith(folder.path().string(), {}, 8, files);

  // "a.kar" alone would account for one read, so more than one proves that a file behind "b.kar"
  // was read before the failure.
  EXPECT_GT(files.readsDoneBeforeTheFailure, 1);
  ASSERT_EQ(record.result.rows.size(), 1u);
  EXPECT_EQ(record.result.rows[0].cells[kFileNameColumn], "a.kar");
  ASSERT_TRUE(stoppedBy(record.result.stop, WalkStop::Reason::ReadFailed));
  EXPECT_EQ(record.result.stop->failedPath, folder.file("b.kar"));
  EXPECT_EQ(record.result.stop->error, EIO);
}

// Throws from the read of one file, as a broken step of the file system would.
class ThrowingHeads final : public test::DelegatingFileSystem {
 public:
  FileHead readFileHead(int folderFd, const char* name, std::span<char> buffer) override {
    // The string_view makes this compare characters, not pointers. Unlike an error returned in
    // FileHead, which ends the walk with a stop, an exception must reach the caller; one that left
    // a std::thread's function would end the program.
    if (std::string_view(name) == "b.kar") throw Failure::system(ENOMEM, name);
    return DelegatingFileSystem::readFileHead(folderFd, name, buffer);
  }
};

TEST(ParallelWalk, WhatAReaderThrowsIsThrownByTheWalk) {
  const test::TempFolder folder;
  for (const char* name : {"a.kar", "b.kar", "c.kar"}) test::writeBytes(folder.file(name), test::karaokeHead(1));
  ThrowingHeads files;
  for (const int readers : {1, 8}) {
    EXPECT_THROW(walkWith(folder.path().string(), {}, readers, files), Failure) << readers;
  }
}

// One pixel per character, 'W' five.
CharAdvanceMeasure narrowWithWideW() {
  std::array<int, 256> advances{};
  advances.fill(1);
  advances['W'] = 5;
  return CharAdvanceMeasure(advances);
}

TEST(ParallelWalk, RowsMadeForATableOnTheReadersAreWhatTheTableMakesOfTheRows) {
  // Batches hold up to 64 files of one folder, in the order of their folded names. "aaWW.kar" and
  // "azzzzzzzzzzz.kar" are equally wide, 65 rows apart: the upper one counts. A file that cannot be read
  // ends the rows; the wide names after it do not count.
  std::vector<std::string> fillers;
  // The names run from "ab100.kar" to "ab163.kar" and sort between the two wide ones, which puts
  // those in rows 1 and 66 and so in different batches.
  for (int i = 0; i < 64; ++i) fillers.push_back("ab" + std::to_string(100 + i) + ".kar");
  struct Case {
    const char* name;
    std::vector<std::string> files;
    std::string unreadable;
  };
  std::vector<std::string> tie{"aaWW.kar", "azzzzzzzzzzz.kar"};
  tie.insert(tie.end(), fillers.begin(), fillers.end());
  std::vector<std::string> lastWidest = tie;
  lastWidest.push_back("sub/s1.kar");
  lastWidest.push_back("sub/zWWW.kar");
  // "aaWW.kar" is 2 + 10 + 4 = 16 pixels wide, and "sub/zWWW.kar" beats it with a file name of 1 +
  // 15 + 4 = 20 in the last row. In the third case folding sorts "WW.kar" behind "b.kar", so only
  // "a1.kar" and "a2.kar" become rows.
  const std::vector<Case> cases{
      {"a tie across batches", tie, ""},
      {"the widest in the last row", lastWidest, ""},
      {"an unreadable file", {"WW.kar", "a1.kar", "a2.kar", "b.kar", "bWWWWWW.kar", "sub/sWWWWWWWW.kar"}, "b.kar"},
  };
  const CharAdvanceMeasure measure = narrowWithWideW();
  const NumericDateTimeTexts texts;
  for (const Case& c : cases) {
    const test::TempFolder folder;
    for (const std::string& name : c.files) {
      if (name == c.unreadable)
        std::filesystem::create_symlink(test::kUnreadableFile, folder.file(name));
      else
        test::writeBytes(folder.file(name), test::karaokeHead(static_cast<int>(name.size())));
    }
    for (const int readers : {1, 8}) {
      SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(readers) + " readers");
      WalkResult walked = walk(folder.path().string(), {}, texts, {}, systemFileSystem(), readers, {}, {}, &measure);
      ASSERT_EQ(stoppedBy(walked.stop, WalkStop::Reason::ReadFailed), !c.unreadable.empty());
      ASSERT_TRUE(walked.facts.measured);
      // A copy, because the facts are moved into the table further down while these widths are
      // still needed for the last comparison.
      const WidestTexts measured = walked.facts.measured->widest;
      EXPECT_EQ(walked.facts.measured->measureSerial, measure.serial());
      // The table makes its numbers, files and widths itself from rows without them.
      std::vector<SongRow> bare = walked.rows;
      for (SongRow& row : bare) row.cells[kNumberColumn] = "";
      SongTable whole;
      whole.fill(std::move(bare), FillMarks::None);
      SongTable madeOnReaders;
      madeOnReaders.fill(std::move(walked.rows), FillMarks::NumberedInOrder, std::move(walked.facts));
      ASSERT_EQ(madeOnReaders.rowCount(), whole.rowCount());
      for (int row = 1; row <= whole.rowCount(); ++row) {
        EXPECT_EQ(madeOnReaders.rowCells(row), whole.rowCells(row)) << row;
        EXPECT_EQ(madeOnReaders.diskName(row), whole.diskName(row)) << row;
        EXPECT_EQ(madeOnReaders.storedFolder(row), whole.storedFolder(row)) << row;
        EXPECT_EQ(madeOnReaders.nativePath(row), whole.nativePath(row)) << row;
      }
      // Row 0 is emptied in both tables so that its texts cannot be the widest of a column; the
      // songs start at row 1.
      for (SongTable* table : {&whole, &madeOnReaders})
        for (int column = 1; column < kColumnCount; ++column) table->setCell(column, 0, "");
      // The measured widths must have survived the change to row 0, or the comparison below would
      // say nothing about them.
      ASSERT_TRUE(madeOnReaders.measuredRows());
      const ColumnLayout expected = layoutColumns(whole, ColumnWidthMode::WidestText, {}, {}, measure, 1);
      const ColumnLayout got = layoutColumns(madeOnReaders, ColumnWidthMode::WidestText, {}, {}, measure, 1);
      EXPECT_EQ(got.widths, expected.widths);
      EXPECT_EQ(got.widestTextLengths, expected.widestTextLengths);
      for (int column = 1; column < kColumnCount; ++column) {
        EXPECT_EQ(measured.width[column] + 1 + 3, expected.widths[column]) << column;
        EXPECT_EQ(measured.length[column], expected.widestTextLengths[column]) << column;
      }
      // Both names of the tie give the same width, so only the length shows which one was taken: 8
      // for "aaWW.kar", 16 for the lower one.
      if (c.files == tie) {
        EXPECT_EQ(got.widestTextLengths[kFileNameColumn], 8);
      }
    }
  }
}

}  // namespace
}  // namespace melvorin
