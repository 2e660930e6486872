/*
 * Runs the rename pass over real files and checks the tree, the table, the messages and the
 * modified flag together. A test adds songs, fills the table, edits name cells and then calls
 * runRenamePass, which returns how many files it renamed. Rows are numbered from 1 in the order
 * the songs were added. Expected trees are built by moving entries in a snapshot taken before the
 * pass, so a lost or overwritten file shows up as a difference.
 */
#include "file_ops/rename_pass.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "file_ops/file_ops_fixture.h"

namespace melvorin::test {
namespace {

using RenamePassTest = FileOpsTest;

// The one message of a pass whose renames of `failed` failed.
std::string failedMessage(const FailedFiles& failed) {
  // Builds the expected text with the program's own functions, so these tests fix which files are
  // listed and why, not the wording.
  return failedFilesText(renameFailuresHeading(failed.size()), failed);
}

TEST_F(RenamePassTest, RenamesEditedNamesAndNeverLosesAFile) {
  for (const char* name : {"a.kar", "b.kar", "c.kar", "d.kar", "f.kar", "g.kar", "Песня.kar"}) addSong(name);
  fillTable();
  table.setCell(kFileNameColumn, 1, "A.kar");     // letter case only
  table.setCell(kFileNameColumn, 2, "c.kar");     // an existing file
  table.setCell(kFileNameColumn, 4, "e.kar");     // its file is gone
  table.setCell(kFileNameColumn, 5, "../f.kar");  // would leave the folder
  table.setCell(kFileNameColumn, 6, "h.kar");     // a plain rename
  // Cells hold Windows-1251 while names on disk are UTF-8, so the pass has to convert this one.
  table.setCell(kFileNameColumn, 7, utf8ToCp1251("Новая.kar"));
  // Removed before the snapshot, so d.kar is missing from the expected tree too.
  std::filesystem::remove(songs() / "d.kar");
  auto before = snapshot();

  state.modified = false;
  EXPECT_EQ(runRenamePass(renameContext()), 3);

  auto expected = before;
  // Each pair of lines moves an entry with its contents to the new name, as a rename would.
  expected["songs/A.kar"] = expected["songs/a.kar"];
  expected.erase("songs/a.kar");
  expected["songs/h.kar"] = expected["songs/g.kar"];
  expected.erase("songs/g.kar");
  expected["songs/Новая.kar"] = expected["songs/Песня.kar"];
  expected.erase("songs/Песня.kar");
  EXPECT_EQ(snapshot(), expected);
  // Both failures share one message. The vanished d.kar is not among them: its row is passed over
  // silently.
  EXPECT_EQ(sink.messages,
            std::vector<std::string>{failedMessage(
                {{(songs() / "b.kar").string(), (songs() / "c.kar").string() + ": " + systemErrorText(EEXIST)},
                 {(songs() / "f.kar").string(), utf8ToCp1251("Недопустимое имя файла: \"../f.kar\"")}})});
  EXPECT_EQ(table.diskName(1), "A.kar");
  EXPECT_EQ(table.diskName(2), "b.kar") << "a failed rename keeps the disk name";
  EXPECT_EQ(cell(kFileNameColumn, 2), "c.kar") << "and the cell shows the name that failed";
  EXPECT_EQ(table.diskName(4), "d.kar");
  EXPECT_EQ(table.filePath(7), (songs() / "Новая.kar").string());
  EXPECT_TRUE(state.modified);

  sink.messages.clear();
  // Puts back the two names that failed. Row 4 still asks for e.kar, and with its file gone that
  // must give neither a rename nor a message.
  table.setCell(kFileNameColumn, 2, "b.kar");
  table.setCell(kFileNameColumn, 5, "f.kar");
  EXPECT_EQ(runRenamePass(renameContext()), 0) << "a second pass has nothing to do";
  EXPECT_TRUE(sink.messages.empty());
  EXPECT_EQ(snapshot(), expected);
}

// One name is taken and the other is not allowed, so both sorts of failure must stay silent.
TEST_F(RenamePassTest, FailuresAreSilentWithTheSettingOff) {
  addSong("a.kar");
  addSong("b.kar");
  fillTable();
  table.setCell(kFileNameColumn, 1, "b.kar");
  table.setCell(kFileNameColumn, 2, ".");
  state.modified = false;
  EXPECT_EQ(runRenamePass(renameContext(false)), 0);
  EXPECT_TRUE(sink.messages.empty());
  EXPECT_FALSE(state.modified) << "nothing was renamed";
  EXPECT_EQ(readBytes(songs() / "b.kar"), "song b.kar");
}

TEST_F(RenamePassTest, ASystemFailureIsToldAndThePassGoesOn) {
  addSong("a.kar");
  addSong("b.kar");
  fillTable();
  table.setCell(kFileNameColumn, 1, "x.kar");
  table.setCell(kFileNameColumn, 2, "y.kar");
  // Makes the rename to x.kar fail with EIO, an error that real files would not give on demand.
  files.failing.insert((songs() / "x.kar").string());
  EXPECT_EQ(runRenamePass(renameContext()), 1);
  EXPECT_EQ(sink.messages,
            std::vector<std::string>{failedMessage(
                {{(songs() / "a.kar").string(), (songs() / "x.kar").string() + ": " + systemErrorText(EIO)}})});
  EXPECT_TRUE(std::filesystem::exists(songs() / "y.kar"));
}

}  // namespace
}  // namespace melvorin::test
