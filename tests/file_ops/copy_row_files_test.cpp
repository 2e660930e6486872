/*
 * Checks the copying of chosen table rows into a folder through copyRowFiles on the real disk. The
 * fixture lays out a source folder, a destination that already holds one of the names, and a table
 * of four rows; each test then copies rows by number and compares the report with what is on disk.
 * A file that cannot be copied is counted and the rest go on, whereas a destination that cannot be
 * created throws.
 */
#include "file_ops/copy_row_files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "model/song_table.h"
#include "platform/cp1251.h"
#include "platform/file_system.h"
#include "support/temp_folder.h"

namespace melvorin {
namespace {

namespace fs = std::filesystem;

class CopyRowFilesTest : public ::testing::Test {
 protected:
  CopyRowFilesTest() {
    test::writeBytes(music_ / "a.kar", "A");
    test::writeBytes(music_ / "b.kar", "B");
    test::writeBytes(music_ / "\xE2\x82\xAC.kar", "euro");  // "€": no Windows-1251 character
    test::writeBytes(out_ / "b.kar", "older B");
    const std::string folder = music_.string() + "/";
    // Only row 3 carries a native path, since its cell can show the euro sign only as "?". The
    // other rows are found by their folder and name cells.
    table_.fill({row("a.kar", folder), row("b.kar", folder), row("?.kar", folder, folder + "\xE2\x82\xAC.kar"),
                 row("gone.kar", folder)},
                FillMarks::None);
  }

  static SongRow row(const std::string& name, const std::string& folder, std::string nativePath = {}) {
    SongRow song;
    song.cells.set(kFileNameColumn, name);
    song.cells.set(kFolderColumn, folder);
    song.nativePath = std::move(nativePath);
    return song;
  }

  CopyReport copy(const std::vector<int>& rows, const fs::path& destination) {
    return copyRowFiles(table_, rows, destination.string(), systemFileSystem());
  }

  // Has to stay before the two paths below, which are initialised from it in declaration order.
  test::TempFolder folder_;
  const fs::path music_ = folder_.path() / "music";
  const fs::path out_ = folder_.path() / "out";
  SongTable table_;
};

TEST_F(CopyRowFilesTest, CopiesUnderTheirNamesAndCountsWhatFails) {
  const CopyReport report = copy({1, 2, 3, 4}, out_);
  EXPECT_EQ(report.copied, 2);
  EXPECT_EQ(report.failed.size(), 2u) << "b.kar is there already, gone.kar is missing";
  EXPECT_EQ(test::readBytes(out_ / "a.kar"), "A");
  EXPECT_EQ(test::readBytes(out_ / "b.kar"), "older B") << "never replaced";
  EXPECT_EQ(test::readBytes(out_ / "\xE2\x82\xAC.kar"), "euro") << "the name on disk, not the table's '?'";
}

TEST_F(CopyRowFilesTest, EditedCellsNameTheFile) {
  // Row 1 now names b.kar, so b.kar's bytes are expected in the new folder although the table was
  // filled with a.kar.
  table_.setCell(kFileNameColumn, 1, "b.kar");
  table_.setCell(kFolderColumn, 3, music_.string() + "/");  // the same text: still the file on disk
  table_.setCell(kFileNameColumn, 4, "../a.kar");
  // The length is given because a plain literal would end at the zero byte. Passed on as a C path,
  // the name would be cut to "a.kar" and copy a different file from the one in the cell.
  table_.setCell(kFileNameColumn, 2, std::string("a.kar\0x", 7));
  const fs::path destination = folder_.path() / "new";
  const CopyReport report = copy({1, 2, 3, 4}, destination);
  EXPECT_EQ(report.copied, 2);
  EXPECT_EQ(report.failed.size(), 2u) << "names that leave the folder or end early are not copied";
  EXPECT_EQ(test::readBytes(destination / "b.kar"), "B");
  EXPECT_EQ(test::readBytes(destination / "\xE2\x82\xAC.kar"), "euro");
  // "../a.kar" below the folder "new" would have landed here.
  EXPECT_FALSE(fs::exists(folder_.path() / "a.kar"));
}

TEST_F(CopyRowFilesTest, DestinationIsTrimmedAndCreatedOneLevel) {
  EXPECT_EQ(copyRowFiles(table_, {1}, "  " + (out_ / "new").string() + " \t", systemFileSystem()).copied, 1);
  EXPECT_EQ(test::readBytes(out_ / "new" / "a.kar"), "A");

  const fs::path deeper = folder_.path() / "none" / "new";
  EXPECT_THROW(copy({1}, deeper), Failure) << "the parent is missing";
  EXPECT_FALSE(fs::exists(deeper));
  // With no rows the destination is not touched, so the missing parent that threw above does not
  // matter.
  EXPECT_EQ(copy({}, deeper).copied, 0);
  EXPECT_FALSE(fs::exists(deeper)) << "no copy, no folder";
}

}  // namespace
}  // namespace melvorin
