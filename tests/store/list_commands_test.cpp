// The list commands: open and save of the table as a list file, with their dialogs and failures.
#include "store/list_commands.h"

#include <gtest/gtest.h>

#include "app/fake_user_dialogs.h"
#include "platform/cp1251.h"
#include "support/numbered_songs.h"
#include "support/temp_folder.h"

namespace melvorin {
namespace {

std::string cp(const char* utf8) { return utf8ToCp1251(utf8); }

using test::tableOf;

TEST(ListCommands, SaveAsRemembersNameAndSaveWritesWithoutDialog) {
  test::TempFolder folder;
  SongTable table = tableOf(2);
  table.mark(2);
  TableState state;
  FakeUserDialogs dialogs;
  // With no answer queued, the fake save dialog counts as cancelled: saveList returns false, and
  // the modified flag, which a fresh TableState starts with, stays set.
  EXPECT_FALSE(saveList({table, state, dialogs, systemFileSystem()}));  // cancelled dialog
  EXPECT_TRUE(state.modified);
  const std::string path = (folder.path() / "list.mlv").string();
  dialogs.saveAnswers.push_back(path);
  EXPECT_TRUE(saveList({table, state, dialogs, systemFileSystem()}));
  EXPECT_EQ(state.knownListPath, path);
  EXPECT_FALSE(state.modified);
  EXPECT_EQ(dialogs.saveSuffixes.back(), "mlv");
  // The table was not edited, so the flag is raised by hand to see this save clear it. The path
  // comes from knownListPath; the filter count stays at two, one from the cancelled dialog and one
  // from the answered one.
  state.modified = true;
  EXPECT_TRUE(saveList({table, state, dialogs, systemFileSystem()}));
  EXPECT_EQ(dialogs.saveFilters.size(), 2u);  // no third dialog
  EXPECT_FALSE(state.modified);

  SongTable opened;
  TableState openedState;
  dialogs.openAnswers.push_back(path);
  ASSERT_TRUE(openList({opened, openedState, dialogs, systemFileSystem()}));
  EXPECT_TRUE(openedState.openedFromListFile);
  ASSERT_EQ(opened.rowCount(), 2);
  EXPECT_TRUE(opened.isMarked(2));
  EXPECT_EQ(opened.cell(kFileNameColumn, 2), "song2");
  EXPECT_EQ(opened.diskName(2), "song2");
}

TEST(ListCommands, FailuresKeepTableAndFlags) {
  test::TempFolder folder;
  SongTable table = tableOf(3);
  table.setCell(kFileNameColumn, 0, cp("Имя файла*"));
  TableState state;
  FakeUserDialogs dialogs;
  // The signature has one dot where a list file has two, so the open is refused with one message
  // and the three rows stay.
  test::writeBytes(folder.path() / "bad.mlv", "Melvorin file.\r\n2\r\n10\r\n");
  dialogs.openAnswers.push_back((folder.path() / "bad.mlv").string());
  EXPECT_FALSE(openList({table, state, dialogs, systemFileSystem()}));
  EXPECT_FALSE(state.openedFromListFile);
  EXPECT_EQ(table.rowCount(), 3);
  EXPECT_EQ(dialogs.messages.size(), 1u);

  // The dialog is answered, but the folder in the path does not exist, so it is the write that
  // fails. The path must not be remembered, or the next plain save would go straight to it.
  dialogs.saveAnswers.push_back((folder.path() / "missing-folder" / "x.mlv").string());
  EXPECT_FALSE(saveListAs({table, state, dialogs, systemFileSystem()}));
  EXPECT_TRUE(state.modified);
  EXPECT_TRUE(state.knownListPath.empty());
  EXPECT_EQ(dialogs.messages.size(), 2u);
}

}  // namespace
}  // namespace melvorin
