#include "file_ops/copy_row_files.h"

#include <gtest/gtest.h>

#include "app/song_table/song_table.h"
#include "platform/cp1251.h"
#include "support/memory_file_system.h"

namespace melvorin {
namespace {

SongRow songRow(std::string name, std::string folder, std::string nativePath = {}) {
  SongRow row;
  row.cells.set(kFileNameColumn, name);
  row.cells.set(kFolderColumn, folder);
  row.nativePath = std::move(nativePath);
  return row;
}

class CopyRowFilesTest : public ::testing::Test {
 protected:
  CopyRowFilesTest() {
    files.folders.insert({"/music", "/out"});
    files.files = {
        {"/music/a.kar", "A"}, {"/music/b.kar", "B"}, {"/music/\xE2\x82\xAC.kar", "euro"}, {"/out/b.kar", "older B"}};
    table.fill({songRow("a.kar", "/music/"), songRow("b.kar", "/music/"),
                songRow("?.kar", "/music/", "/music/\xE2\x82\xAC.kar"), songRow("gone.kar", "/music/")},
               FillMarks::None);
  }

  test::MemoryFileSystem files;
  SongTable table;
};

TEST_F(CopyRowFilesTest, CopiesUnderTheirNamesAndCountsWhatFails) {
  const CopyReport report = copyRowFiles(table, {1, 2, 3, 4}, "/out", files);
  EXPECT_EQ(report.copied, 2);
  EXPECT_EQ(report.failed, 2) << "b.kar is there already, gone.kar is missing";
  EXPECT_EQ(files.files["/out/a.kar"], "A");
  EXPECT_EQ(files.files["/out/b.kar"], "older B") << "never replaced";
  EXPECT_EQ(files.files["/out/\xE2\x82\xAC.kar"], "euro") << "the name on disk, not the table's '?'";
}

TEST_F(CopyRowFilesTest, EditedCellsNameTheFile) {
  table.setCell(kFileNameColumn, 1, "b.kar");
  table.setCell(kFolderColumn, 3, "/music/");  // unchanged text: still the file on disk
  table.setCell(kFileNameColumn, 4, "../a.kar");
  const CopyReport report = copyRowFiles(table, {1, 3, 4}, "/new", files);
  EXPECT_EQ(report.copied, 2);
  EXPECT_EQ(report.failed, 1) << "a name that leaves the folder is not copied";
  EXPECT_EQ(files.files["/new/b.kar"], "B");
  EXPECT_EQ(files.files["/new/\xE2\x82\xAC.kar"], "euro");
  EXPECT_FALSE(files.exists("/a.kar"));
}

TEST_F(CopyRowFilesTest, DestinationIsTrimmedAndCreatedOneLevel) {
  EXPECT_EQ(copyRowFiles(table, {1}, "  /out/new \t", files).copied, 1);
  EXPECT_TRUE(files.isFolder("/out/new"));
  EXPECT_EQ(files.files["/out/new/a.kar"], "A");

  EXPECT_THROW(copyRowFiles(table, {1}, "/none/new", files), Failure) << "the parent is missing";
  EXPECT_FALSE(files.isFolder("/none/new"));
  EXPECT_EQ(copyRowFiles(table, {}, "/none/new", files).copied, 0);
  EXPECT_FALSE(files.isFolder("/none/new")) << "no copy, no folder";
}

}  // namespace
}  // namespace melvorin
