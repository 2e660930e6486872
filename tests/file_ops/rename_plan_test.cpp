// The plan of a rename batch against what the renames one by one really do on a twin of the tree.
#include "file_ops/rename_plan.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdio.h>

#include <cerrno>

#include "file_ops/complex_rename.h"
#include "file_ops/file_ops_fixture.h"

namespace melvorin::test {
namespace {

namespace fs = std::filesystem;

class RenamePlanTest : public FileOpsTest {
 protected:
  // The batch done without planning, on a copy of the tree: each rename straight through the system, in
  // row order, never replacing. True for the renames that went through.
  std::vector<bool> renameOneByOneOnATwin(const RenamePlan& plan) {
    fs::copy(songs(), twin.path() / "songs", fs::copy_options::recursive);
    std::vector<bool> done;
    for (const PlannedRename& planned : plan.renames) {
      const fs::path from = twin.path() / "songs" / fs::path(table.filePath(planned.row)).filename();
      const fs::path to = twin.path() / "songs" / cp1251ToUtf8(planned.newName);
      done.push_back(planned.newName.find('/') == std::string::npos &&
                     ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0);
    }
    return done;
  }
  std::map<std::string, std::string> twinSnapshot() const {
    std::map<std::string, std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(twin.path()))
      if (entry.is_regular_file()) found[fs::relative(entry.path(), twin.path()).string()] = readBytes(entry.path());
    return found;
  }
  static std::vector<RenameOutcome> outcomes(const RenamePlan& plan) {
    std::vector<RenameOutcome> found;
    for (const PlannedRename& planned : plan.renames) found.push_back(planned.outcome);
    return found;
  }
  // The plan's outcomes agree with the twin's renames, and carrying it out leaves the tree as the twin.
  void expectThePlanIsWhatHappens(const RenamePlan& plan) {
    const std::vector<bool> oneByOne = renameOneByOneOnATwin(plan);
    for (std::size_t i = 0; i < plan.renames.size(); ++i) {
      if (plan.renames[i].outcome == RenameOutcome::Unchanged) continue;
      EXPECT_EQ(plan.renames[i].outcome == RenameOutcome::Renamed, oneByOne[i]) << "row " << plan.renames[i].row;
    }
    runRenamePlan(renameContext(), plan);
    EXPECT_EQ(snapshot(), twinSnapshot());
  }

  TempFolder twin;
};

TEST_F(RenamePlanTest, ThePassPlansCollisionsChainsSwapsCaseAndBadNamesAsTheRenamesFallOut) {
  const std::vector<std::pair<const char*, std::string>> edits = {
      {"a.kar", "b.kar"},                // b.kar stays: taken
      {"b.kar", "b.kar"},                // no edit: not in the batch
      {"c.kar", "C.kar"},                // letter case only
      {"d.kar", "x/d.kar"},              // leaves the folder
      {"e.kar", std::string(256, 'e')},  // longer than a name can be
      {"g.kar", "h.kar"},                // frees g.kar ...
      {"f.kar", "g.kar"},                // ... for the next row
      {"i.kar", "j.kar"},                // j.kar moves away only later: taken
      {"j.kar", "k.kar"},                //
      {"s.kar", "t.kar"},                // a swap: both taken
      {"t.kar", "s.kar"},                //
      {"u.kar", "same.kar"},             // two rows, one new name: the first gets it
      {"v.kar", "same.kar"},             //
      {"gone.kar", "there.kar"},         // the file vanished: not in the batch
  };
  for (const auto& [name, edit] : edits) addSong(name);
  fillTable();
  for (int row = 1; row <= table.rowCount(); ++row)
    table.setCell(kFileNameColumn, row, edits[static_cast<std::size_t>(row - 1)].second);
  fs::remove(songs() / "gone.kar");

  const RenamePlan plan = planRenamePass(RenameKind::Pass, table, files);
  using enum RenameOutcome;
  EXPECT_EQ(outcomes(plan),
            (std::vector<RenameOutcome>{NameTaken, Renamed, NameNotAllowed, NameNotAllowed, Renamed, Renamed, NameTaken,
                                        Renamed, NameTaken, NameTaken, Renamed, NameTaken}));
  EXPECT_EQ(plan.count(Renamed), 5);
  EXPECT_EQ(plan.count(NameTaken), 5);
  EXPECT_EQ(plan.count(NameNotAllowed), 2);
  EXPECT_EQ(plan.renames[0].reason, (songs() / "b.kar").string() + ": " + systemErrorText(EEXIST));
  EXPECT_EQ(snapshot().size(), edits.size() - 1) << "planning touches nothing";
  const std::vector<int> order = previewOrder(plan);
  EXPECT_EQ(plan.renames[static_cast<std::size_t>(order.front())].row, 1) << "conflicts first, in row order";
  EXPECT_EQ(plan.renames[static_cast<std::size_t>(order.back())].outcome, Renamed);

  expectThePlanIsWhatHappens(plan);
  EXPECT_EQ(table.diskName(3), "C.kar");
  EXPECT_EQ(table.diskName(1), "a.kar");
}

TEST_F(RenamePlanTest, TheComplexRenamePlansEmptyAndUnchangedNamesAndRunsJustThat) {
  addSong("01.mid", {"Help"});
  addSong("02.kar", {"Yesterday"});
  addSong("same.kar", {"same"});
  addSong("04.kar", {""});
  fillTable();
  writeBytes(songs() / "Yesterday.kar", "somebody else's file");
  ComplexRenameRequest request;
  request.parts = {NamePart::Title};
  FakeClock clock;
  const RenamePlan plan = planComplexRename(table, files, state, request, clock);
  using enum RenameOutcome;
  EXPECT_EQ(outcomes(plan), (std::vector<RenameOutcome>{Renamed, NameTaken, Unchanged, NameNotAllowed}));
  EXPECT_EQ(plan.renames[3].reason, utf8ToCp1251("Новое имя должно являться не пустой строкой."));
  EXPECT_EQ(cell(kFileNameColumn, 1), "01.mid") << "the cells change only when the batch runs";

  expectThePlanIsWhatHappens(plan);
  EXPECT_EQ(cell(kFileNameColumn, 1), "Help.kar");
  EXPECT_EQ(state.renamedCount, 2) << "the unchanged name counts, as a rename to itself always did";
}

TEST_F(RenamePlanTest, AFileTakenAfterThePreviewIsNeverReplacedAndIsTold) {
  addSong("a.kar");
  fillTable();
  table.setCell(kFileNameColumn, 1, "b.kar");
  const RenamePlan plan = planRenamePass(RenameKind::Pass, table, files);
  ASSERT_EQ(plan.count(RenameOutcome::Renamed), 1);
  writeBytes(songs() / "b.kar", "came meanwhile");
  EXPECT_EQ(runRenamePlan(renameContext(), plan), 0);
  EXPECT_EQ(readBytes(songs() / "b.kar"), "came meanwhile");
  EXPECT_EQ(readBytes(songs() / "a.kar"), "song a.kar");
  EXPECT_EQ(sink.messages.size(), 1u);
}

}  // namespace
}  // namespace melvorin::test
