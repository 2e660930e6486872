// The journal of rename batches and the undo that takes them back, on real files.
#include "file_ops/rename_journal.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>

#include "file_ops/complex_rename.h"
#include "file_ops/file_ops_fixture.h"
#include "file_ops/smart_rename.h"
#include "file_ops/undo_rename.h"
#include "support/fifo_watchdog.h"

namespace melvorin::test {
namespace {

namespace fs = std::filesystem;

// Fixture for journaled renames and their undo. The journal lies in a temp folder of its own, so
// writing it does not change the song tree that the tests compare through snapshot().
class RenameJournalTest : public FileOpsTest {
 protected:
  // On a new fixture neither of the two folders above the journal exists: an append has to create
  // them, and a test that puts its own bytes or a FIFO there must create them first.
  std::string journalPath() const { return (stateFolder.path() / "state" / "melvorin" / "rename-journal").string(); }
  // Lends the context a pointer to the fixture's journal, so the context must not outlive the
  // test.
  RenameContext journaled() {
    RenameContext context = renameContext();
    context.journal = &journal;
    return context;
  }
  // The whole undo in its required order: the files go back first, then only the rows of the
  // renames that succeeded follow, and then the outcome goes to the sink. The result is returned
  // so that a test can look at the failures as well.
  UndoneBatch undo() {
    UndoneBatch undone = undoLastRenameBatch(journal, files);
    takeUndoneRenames(table, state, files, undone.renamedBack);
    reportUndo(sink, undone);
    return undone;
  }
  // A small batch of its own, straight into the journal.
  static std::vector<JournalRename> renames(const std::string& tag) { return {{"/m/" + tag, "/m/" + tag + ".new"}}; }

  // The order of these members matters: journalPath() reads stateFolder while journal is being
  // initialized, so the folder has to be declared before it, and so does the clock.
  TempFolder stateFolder;
  FakeClock clock;
  RenameJournal journal{journalPath(), files, clock};
};

// The three kinds run one after another on the same files. This works only because each undo
// brings the tree, the rows and the journal back to where the next kind expects them.
TEST_F(RenameJournalTest, EachKindOfRenameIsTakenBackAndTheRowsFollow) {
  addSong("Песня.kar", {"Beatles"});
  addSong("日本.kar", {"Beatles"});  // a name Windows-1251 cannot hold
  addSong("other.kar", {"Abba"});
  fillTable();
  const auto before = snapshot();
  const std::vector<std::pair<const char*, std::function<void()>>> kinds = {
      {"rename pass",
       [&] {
         // Two of the three rows are edited, hence the 2 that the pass returns.
         table.setCell(kFileNameColumn, 1, "first.kar");
         table.setCell(kFileNameColumn, 2, "second.kar");
         EXPECT_EQ(runRenamePass(journaled()), 2);
       }},
      {"complex rename",
       [&] {
         // The first two songs share the title Beatles, so the title alone would give both the
         // same name; the disk name keeps them apart.
         ComplexRenameRequest request;
         request.parts = {NamePart::Title, NamePart::DiskName};
         request.separator = "_";
         runComplexRename(journaled(), request, clock);
       }},
      {"smart rename", [&] { runSmartRename(journaled(), "Beatles", SmartRenameCondition::Always, false); }},
  };
  for (const auto& [kind, rename] : kinds) {
    SCOPED_TRACE(kind);
    rename();
    // A rename that did nothing would let the undo checks below pass for no reason, so the test
    // stops here.
    ASSERT_NE(snapshot(), before);
    const UndoneBatch undone = undo();
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(sink.messages.empty()) << sink.messages.front();
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(undone.failed.empty());
    for (const char* name : {"Песня.kar", "日本.kar", "other.kar"}) {
      // The first byte tells the row: 'o' is other.kar in row 3, 0xD0 starts the UTF-8 form of the
      // Cyrillic name in row 1, and what remains is the Japanese name in row 2.
      const int row = name[0] == 'o' ? 3 : name[0] == '\xD0' ? 1 : 2;
      EXPECT_EQ(table.filePath(row), (songs() / name).string());
      EXPECT_EQ(cell(kFileNameColumn, row), table.diskName(row)) << "the name cell takes the old name back";
    }
    EXPECT_TRUE(journal.read().batches.empty());
  }
}

TEST_F(RenameJournalTest, SeveralLevelsAcrossARestartNewestFirst) {
  addSong("a.kar");
  fillTable();
  for (const char* name : {"b.kar", "c.kar"}) {
    table.setCell(kFileNameColumn, 1, name);
    // A minute between the passes gives the batches different times, so the check of
    // batches[1].time can tell the newer from the older.
    clock.time += 60;
    runRenamePass(journaled());
  }
  // A second object on the same path shares no memory with the first, so all it knows must come
  // from the file. Batches stand oldest first: a to b at index 0, b to c at index 1.
  RenameJournal afterRestart(journalPath(), files, clock);
  const JournalContents contents = afterRestart.read();
  ASSERT_EQ(contents.batches.size(), 2u);
  EXPECT_EQ(contents.batches[1].time, clock.time);
  EXPECT_EQ(contents.batches[1].renames,
            (std::vector<JournalRename>{{(songs() / "b.kar").string(), (songs() / "c.kar").string()}}));

  SongTable fresh;  // as a new scan finds the files
  // The swap drops the row that lived through both passes. The new one has only ever been c.kar,
  // so it can follow the undo only by the paths the journal holds.
  std::swap(table, fresh);
  addRowFor(songs() / "c.kar");
  fillTable();
  // Newest first: the first undo takes c.kar back to b.kar, the second b.kar to a.kar.
  for (const char* back : {"b.kar", "a.kar"}) {
    const UndoneBatch undone = undoLastRenameBatch(afterRestart, files);
    EXPECT_EQ(takeUndoneRenames(table, state, files, undone.renamedBack), 1);
    EXPECT_EQ(cell(kFileNameColumn, 1), back);
    EXPECT_TRUE(fs::exists(songs() / back));
  }
  // This goes through the object that wrote both batches, after the other one has undone them. It
  // must find nothing, so a journal has to go by the file and not by what it remembers appending.
  undo();
  EXPECT_EQ(sink.messages, std::vector<std::string>{utf8ToCp1251("Нет переименований, которые можно отменить.")});
}

TEST_F(RenameJournalTest, AFileTheUserMovedOrAnOldNameTakenIsToldAndNothingIsReplaced) {
  for (const char* name : {"a.kar", "b.kar", "c.kar"}) addSong(name);
  fillTable();
  for (int row = 1; row <= 3; ++row) table.setCell(kFileNameColumn, row, "new-" + cell(kFileNameColumn, row));
  runRenamePass(journaled());
  fs::create_directory(songs() / "moved");
  // The undo of row 1 now has no file to start from, while the next line blocks row 2 by taking
  // its old name. Only row 3 can go back.
  fs::rename(songs() / "new-a.kar", songs() / "moved" / "a.kar");
  writeBytes(songs() / "b.kar", "a new file of the old name");

  const UndoneBatch undone = undo();
  EXPECT_EQ(undone.renamedBack.size(), 1u);
  EXPECT_TRUE(fs::exists(songs() / "c.kar"));
  EXPECT_EQ(readBytes(songs() / "b.kar"), "a new file of the old name");
  EXPECT_EQ(readBytes(songs() / "new-b.kar"), "song b.kar");
  ASSERT_EQ(undone.failed.size(), 2u);
  // Failures come in the reverse order of the renames, row 2 before row 1, because a batch is
  // undone from its last rename to its first. A chain such as g to h, then f to g, can only be
  // unwound that way.
  EXPECT_EQ(undone.failed[0].path, (songs() / "new-b.kar").string());
  EXPECT_EQ(undone.failed[0].reason, (songs() / "b.kar").string() + ": " + systemErrorText(EEXIST));
  EXPECT_EQ(undone.failed[1].path, (songs() / "new-a.kar").string());
  EXPECT_EQ(sink.messages.size(), 1u) << "the files that kept their names, told once";
  EXPECT_EQ(cell(kFileNameColumn, 2), "new-b.kar") << "its row stays with its file";
  // The batch leaves the journal even though two of its renames failed; otherwise it would stand
  // in the way of older batches.
  EXPECT_TRUE(journal.read().batches.empty()) << "the next undo takes the batch before";
}

TEST_F(RenameJournalTest, ACutOrDamagedJournalIsSetAsideKeptWholeAndNeverStopsARename) {
  for (const char* tag : {"one", "two", "three"}) journal.append(RenameKind::Pass, renames(tag));
  const std::string whole = readBytes(journalPath());
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> kept;  // the tags of the batches still there
  };
  std::string flipped = whole;
  // Overwrites one byte and keeps the length, so only the record of "two" is hurt and "three" must
  // still be found after it.
  flipped[whole.find("/m/two")] = 'X';
  // Cutting 10 bytes reaches only into the end of the last batch, so "three" is lost and the
  // others stay. The last literal is split in two because the E would otherwise be read as one
  // more hex digit of \x7F.
  const std::vector<Case> cases = {
      {"cut short, as by a kill", whole.substr(0, whole.size() - 10), {"one", "two"}},
      {"a record damaged in the middle", flipped, {"one", "three"}},
      {"not a journal at all",
       "\x7F"
       "ELF and more",
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from an empty folder, or the ".damaged-2" of the case before would still be
    // there.
    fs::remove_all(parentFolder(journalPath()));
    fs::create_directories(parentFolder(journalPath()));
    writeBytes(journalPath(), c.bytes);
    // With this name already taken, the journal has to pick the next free one instead of
    // overwriting it.
    writeBytes(journalPath() + ".damaged", "set aside before");

    EXPECT_EQ(journal.append(RenameKind::Smart, renames("four")).size(), 1u) << "told";
    EXPECT_EQ(readBytes(journalPath() + ".damaged-2"), c.bytes) << "set aside, whole";
    EXPECT_EQ(readBytes(journalPath() + ".damaged"), "set aside before");
    std::vector<std::string> tags;
    // Cuts the leading "/m/" that renames() put there: "/m/one" gives "one".
    for (const JournalBatch& batch : journal.read().batches) tags.push_back(batch.renames[0].oldPath.substr(3));
    std::vector<std::string> expected = c.kept;
    expected.push_back("four");
    EXPECT_EQ(tags, expected);
  }
}

TEST_F(RenameJournalTest, AJournalThatCannotBeWrittenIsToldAndTheRenameStillHappens) {
  addSong("a.kar");
  fillTable();
  // A plain file named "state" makes it impossible to create the journal's folder below it.
  writeBytes(stateFolder.path() / "state", "a file where the folder should be");
  table.setCell(kFileNameColumn, 1, "b.kar");
  EXPECT_EQ(runRenamePass(journaled()), 1);
  EXPECT_TRUE(fs::exists(songs() / "b.kar"));
  ASSERT_EQ(sink.messages.size(), 1u);
  EXPECT_TRUE(sink.messages[0].starts_with(utf8ToCp1251("Не удалось записать журнал переименований: ")));
}

// A journal that is a FIFO is never waited for nor replaced: it is told, and renames go on unjournaled.
TEST_F(RenameJournalTest, AJournalThatIsAFifoIsToldAndLeftStanding) {
  addSong("a.kar");
  fillTable();
  fs::create_directories(parentFolder(journalPath()));
  ASSERT_EQ(::mkfifo(journalPath().c_str(), 0644), 0);
  // Opening a FIFO for reading normally blocks until a writer comes, so a journal that opened it
  // plainly would hang here. The watchdog shows afterwards whether that happened.
  const FifoWatchdog watchdog({journalPath()}, std::chrono::seconds(5));
  table.setCell(kFileNameColumn, 1, "b.kar");
  EXPECT_EQ(runRenamePass(journaled()), 1);
  EXPECT_TRUE(fs::exists(songs() / "b.kar"));
  const UndoneBatch undone = undo();
  EXPECT_FALSE(watchdog.fired()) << "waited for the other end";
  EXPECT_FALSE(undone.found);
  const std::string told =
      utf8ToCp1251("Не удалось прочитать журнал переименований: ") + Failure::notRegularFile(journalPath()).text();
  EXPECT_EQ(undone.problems, std::vector<std::string>{told});
  ASSERT_FALSE(sink.messages.empty());
  // The sink is not cleared between the pass and the undo, so the first message is the one told by
  // the pass.
  EXPECT_EQ(sink.messages[0], told);
  EXPECT_TRUE(fs::is_fifo(journalPath()));
  // One entry means that the FIFO stands alone: nothing was set aside or written beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(parentFolder(journalPath())), fs::directory_iterator()), 1);
}

TEST_F(RenameJournalTest, KeepsTheLastHundredBatches) {
  // Batches 0 to 104 go in; the five oldest drop out, so 5 is the first left and 104 the last.
  for (int i = 0; i < 105; ++i) journal.append(RenameKind::Complex, renames(std::to_string(i)));
  const JournalContents contents = journal.read();
  ASSERT_EQ(contents.batches.size(), RenameJournal::kMaxBatches);
  EXPECT_EQ(contents.batches.front().renames[0].oldPath, "/m/5");
  EXPECT_EQ(contents.batches.back().renames[0].oldPath, "/m/104");
  // The folder that the append created is open to its owner only. The mask leaves out special bits
  // such as set-group-ID, which are no part of this rule.
  EXPECT_EQ(fs::status(parentFolder(journalPath())).permissions() & fs::perms::all, fs::perms::owner_all);
}

TEST(RenameJournalFormat, WritesThisTextAndReadsAnyPathBack) {
  const std::vector<JournalBatch> batches = {
      {1800000000, RenameKind::Smart, {{"/a\tb\nc\\d", "/\x01\xFF\x7F.kar"}}},
      {1800000060, RenameKind::Pass, {{"/x", "/y"}, {"/y0", "/z"}}},
  };
  const std::string text = encodeJournal(batches);
  const std::string expectedStart =
      "Melvorin rename journal 1\n"
      "batch 1800000000 smart 1\n"
      "/a\\x09b\\x0ac\\x5cd\t/\\x01\xFF\\x7f.kar\n"
      "end ";
  // Only the start is compared: what follows "end " is left to the round trip below.
  EXPECT_EQ(text.substr(0, expectedStart.size()), expectedStart);
  // Starts as true so that the check proves decodeJournal clears it for a sound text.
  bool damaged = true;
  EXPECT_EQ(decodeJournal(text, damaged), batches);
  EXPECT_FALSE(damaged);
}

}  // namespace
}  // namespace melvorin::test
