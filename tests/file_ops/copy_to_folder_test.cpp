/*
 * Checks copyToFolder, which picks rows by a word or by their marks and copies their files into a
 * destination folder. The tests add songs, put them into the table with fillTable, copy through
 * the disk that can be told to fail, and then look at the report, the target folder and the
 * messages in the sink. Failures of single files are gathered into one message while the other
 * files are still copied; a destination that cannot be created ends the operation with an
 * exception.
 */
#include "file_ops/copy_to_folder.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "file_ops/file_ops_fixture.h"

namespace melvorin::test {
namespace {

class CopyToFolderTest : public FileOpsTest {
 protected:
  std::filesystem::path target() const { return folder.path() / "target"; }

  // The destination is padded with spaces on purpose, so each copy made through this helper also
  // depends on the trimming.
  CopyResult copy(const std::string& word, bool matchCase = false) {
    CopyRequest request;
    request.word = word;
    request.matchCase = matchCase;
    request.destination = "  " + target().string() + " ";
    return copyToFolder(table, files, sink, request, {});
  }
  // The word stays unset, because a selection by marks does not need one.
  CopyResult copyMarked() {
    CopyRequest request;
    request.selection = CopyRequest::Selection::Marked;
    request.destination = target().string();
    return copyToFolder(table, files, sink, request, {});
  }
};

TEST_F(CopyToFolderTest, CopiesRowsThatMentionTheWordAndKeepsTheirTimes) {
  addSong("one.kar", {"The Beatles"});
  addSong("two.kar", {"", "BEATLES"});
  addSong("three.kar", {"Abba"});
  addRowFor(songs() / "beatles" / "four.kar");  // the word only in the folder column
  writeBytes(songs() / "beatles" / "four.kar", "four");
  fillTable();
  // A time well in the past, so that a copy stamped with the moment of copying could not pass for
  // one that kept its time.
  const auto time = std::filesystem::file_time_type::clock::now() - std::chrono::hours(100);
  std::filesystem::last_write_time(songs() / "one.kar", time);
  const auto before = snapshot();

  // one.kar matches by its title, two.kar by the words' author in capitals and four.kar by its
  // folder; three.kar mentions the word nowhere.
  const CopyResult result = copy("beatles");
  EXPECT_EQ(result.report.copied, 3);
  EXPECT_EQ(result.folder, target().string()) << "trimmed";
  EXPECT_EQ(readBytes(target() / "one.kar"), "song one.kar");
  EXPECT_EQ(readBytes(target() / "four.kar"), "four");
  EXPECT_FALSE(std::filesystem::exists(target() / "three.kar"));
  EXPECT_EQ(std::filesystem::last_write_time(target() / "one.kar"), time);
  EXPECT_TRUE(sink.messages.empty());

  const auto afterFirst = snapshot();
  // Changed between the two runs, so that an overwritten file would show by its contents.
  writeBytes(target() / "two.kar", "the user's own two");
  const CopyResult again = copy("beatles");
  EXPECT_EQ(again.report.copied, 0) << "every file is there already";
  EXPECT_EQ(readBytes(target() / "two.kar"), "the user's own two") << "never replaced";
  ASSERT_EQ(again.report.failed.size(), 3u) << "a copy that would replace a file fails, and is noted";
  // Failures follow the order of the rows: one.kar, two.kar, four.kar, so index 1 is two.kar.
  EXPECT_EQ(again.report.failed[1], (FailedFile{(songs() / "two.kar").string(),
                                                (target() / "two.kar").string() + ": " + systemErrorText(EEXIST)}));
  EXPECT_EQ(sink.messages, std::vector<std::string>{failedFilesText(utf8ToCp1251("Не удалось скопировать 3 файла(ов):"),
                                                                    again.report.failed)});
  // Looks up just the paths from before the copy, since the target folder has added new ones.
  for (const auto& [path, bytes] : before) EXPECT_EQ(snapshot().at(path), bytes) << path;
}

TEST_F(CopyToFolderTest, CaseOptionAndWordsThatFoldToNothing) {
  addSong("one.kar", {"Beatles 1967"});
  fillTable();
  EXPECT_EQ(copy("beatles", true).report.copied, 0);
  // Ignoring case, the word is folded first and its digits drop out, which leaves nothing to look
  // for and so no matches. With matchCase the digits are compared as they stand, and the same word
  // finds the row.
  EXPECT_EQ(copy("1967").report.copied, 0) << "digits fold to nothing";
  EXPECT_FALSE(std::filesystem::exists(target())) << "no folder made for nothing";
  EXPECT_EQ(copy("1967", true).report.copied, 1);
}

TEST_F(CopyToFolderTest, MarkedRowsOnly) {
  addSong("one.kar");
  addSong("two.kar");
  fillTable();
  EXPECT_EQ(copyMarked().report.copied, 0);
  EXPECT_FALSE(std::filesystem::exists(target()));
  table.mark(2);
  EXPECT_EQ(copyMarked().report.copied, 1);
  EXPECT_TRUE(std::filesystem::exists(target() / "two.kar"));
  EXPECT_FALSE(std::filesystem::exists(target() / "one.kar"));
}

TEST_F(CopyToFolderTest, AnEmptyWordIsTold) {
  addSong("one.kar");
  fillTable();
  EXPECT_TRUE(copy("").noWord);
  EXPECT_EQ(sink.messages, std::vector<std::string>{utf8ToCp1251("Введите искомое слово!")});
}

TEST_F(CopyToFolderTest, AFolderThatCannotBeCreatedStopsTheCopy) {
  addSong("one.kar", {"x"});
  fillTable();
  CopyRequest request;
  request.word = "x";
  // The parent "missing" does not exist either, and only the last level of a destination is
  // created.
  request.destination = (folder.path() / "missing" / "target").string();
  EXPECT_THROW(copyToFolder(table, files, sink, request, {}), Failure);
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "missing"));
}

TEST_F(CopyToFolderTest, FailedCopiesAreToldOnceWithTheirFilesAndReasons) {
  addSong("one.kar", {"x"});
  addSong("two.kar", {"x"});
  addSong("three.kar", {"x"});
  fillTable();
  // Two different failures: a write to the target that breaks with EIO, and below it a source that
  // is gone. three.kar comes after both and must still be copied.
  files.failing.insert((target() / "one.kar").string());
  std::filesystem::remove(songs() / "two.kar");
  const CopyResult result = copy("x");
  EXPECT_EQ(result.report.copied, 1);
  // A failure at the target names the target's path before the reason, while a missing source
  // gives the reason alone, its path being in the first field already.
  const FailedFiles failed = {
      {(songs() / "one.kar").string(), (target() / "one.kar").string() + ": " + systemErrorText(EIO)},
      {(songs() / "two.kar").string(), systemErrorText(ENOENT)}};
  EXPECT_EQ(result.report.failed, failed);
  EXPECT_EQ(sink.messages,
            std::vector<std::string>{failedFilesText(utf8ToCp1251("Не удалось скопировать 2 файла(ов):"), failed)});
  EXPECT_TRUE(std::filesystem::exists(target() / "three.kar"));
}

TEST_F(CopyToFolderTest, EditedCellsNameTheFileAndItsCopy) {
  addSong("one.kar", {"x"});
  writeBytes(songs() / "other.kar", "the other file");
  fillTable();
  table.setCell(kFileNameColumn, 1, "other.kar");
  EXPECT_EQ(copy("x").report.copied, 1);
  EXPECT_EQ(readBytes(target() / "other.kar"), "the other file");

  // Below the target folder this name would resolve to escape.kar beside it, outside the chosen
  // destination.
  table.setCell(kFileNameColumn, 1, "../escape.kar");
  EXPECT_EQ(copy("x").report.failed.size(), 1u) << "a name that would leave the folder";
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "escape.kar"));
}

}  // namespace
}  // namespace melvorin::test
