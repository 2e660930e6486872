// The window-independent steps of the main window: refresh, close query, save question, hint, commands.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/activation_refresh.h"
#include "app/close_query.h"
#include "app/fake_user_dialogs.h"
#include "app/grid_hint.h"
#include "app/list_commands.h"
#include "app/new_scan_command.h"
#include "app/save_question.h"
#include "platform/cp1251.h"
#include "support/scripted_random.h"
#include "support/temp_folder.h"

namespace melvorin {
namespace {

namespace fs = std::filesystem;

std::string cp(const char* utf8) { return utf8ToCp1251(utf8); }

SongTable tableOf(int rows) {
  std::vector<SongRow> filled(static_cast<std::size_t>(rows));
  for (int i = 0; i < rows; ++i)
    filled[static_cast<std::size_t>(i)].cells[kFileNameColumn] = "song" + std::to_string(i + 1);
  SongTable table;
  table.fill(std::move(filled), FillMarks::None);
  return table;
}

class OneWidthMeasure final : public TextWidthMeasure {
 public:
  int width(std::string_view text) const override { return static_cast<int>(text.size()); }
  int widestCharacter() const override { return 1; }
};

RefreshResult refresh(SongTable& table, TableState& state, ColumnWidthMode mode = ColumnWidthMode::Fixed) {
  static const OneWidthMeasure measure;
  return refreshTable(table, state, WidthInputs{mode, {}, {}, measure, 1});
}

TEST(ActivationRefresh, StatusTextsAndShownState) {
  struct Case {
    int rows;
    std::uint8_t scans;
    bool renameReport;
    const char* status;
    bool shown;
  };
  const Case cases[] = {
      {0, 0, false, "Выполните одно из действий, чтобы поместить Ваши караоке файлы в таблицу.", false},
      {0, 3, false, "В таблицу не помешено ни одного файла.", false},
      {0, 3, true, "В таблицу не помешено ни одного файла.", false},
      {4, 1, false, "Обработано и помещено в таблицу 4 файла(ов)", true},
      {4, 1, true, "Переименовано 2 файла(ов).", true},
  };
  for (const Case& c : cases) {
    SongTable table = tableOf(c.rows);
    TableState state;
    state.scanCounter = c.scans;
    state.renameReport = c.renameReport;
    state.renamedCount = 2;
    const RefreshResult result = refresh(table, state);
    EXPECT_EQ(result.statusText, cp(c.status)) << c.rows << " rows, " << int(c.scans) << " scans";
    EXPECT_EQ(state.tableShown, c.shown);
  }
}

TEST(ActivationRefresh, NumbersWithMarksKeepsSortedHeaderAndLaysOutColumns) {
  SongTable table = tableOf(3);
  table.mark(2);
  table.insertRowBefore(1);  // rows now unnumbered until the refresh
  table.setCell(kSizeColumn, 0, cp("Размер*"));
  table.setCell(kDateColumn, 0, "junk");
  table.writeBack();
  TableState state;
  const RefreshResult fixed = refresh(table, state);
  EXPECT_EQ(table.cell(0, 1), "1");
  EXPECT_EQ(table.cell(0, 3), "V 3");
  EXPECT_EQ(table.cell(0, 4), "4");
  EXPECT_EQ(table.cell(kSizeColumn, 0), cp("Размер*"));
  EXPECT_EQ(table.cell(kDateColumn, 0), cp("Дата"));
  EXPECT_EQ(fixed.layout.widths, kFixedColumnWidths);

  const RefreshResult widest = refresh(table, state, ColumnWidthMode::WidestText);
  EXPECT_EQ(widest.layout.widths[kFileNameColumn], 9 + 1 + 3);  // "Имя файла"
}

TEST(ActivationRefresh, KeepRowsRequestLeavesRowsAndShowsTableOnce) {
  SongTable table = tableOf(2);
  table.setCell(0, 1, "x");
  TableState state;
  state.keepRowsRequest = true;
  refresh(table, state);
  EXPECT_EQ(table.cell(0, 1), "x");
  EXPECT_TRUE(state.tableShown);
  EXPECT_FALSE(state.keepRowsRequest);
  refresh(table, state);
  EXPECT_EQ(table.cell(0, 1), "1");
}

TEST(CloseQuery, AllowsClosingUnmodifiedOrHiddenTables) {
  SongTable table = tableOf(2);
  TableState state;
  state.tableShown = true;
  EXPECT_FALSE(closeQueryAllowsClose(table, state));
  state.modified = false;
  EXPECT_TRUE(closeQueryAllowsClose(table, state));
  state.modified = true;
  state.tableShown = false;
  EXPECT_TRUE(closeQueryAllowsClose(table, state));
  EXPECT_FALSE(state.modified);
}

TEST(SaveQuestion, AnswersInBothModes) {
  struct Case {
    QuestionMode mode;
    QuestionAnswer answer;
    bool saveList, clearModified;
    FollowUp followUp;
  };
  const Case cases[] = {
      {QuestionMode::Close, QuestionAnswer::Yes, true, false, FollowUp::CloseProgram},
      {QuestionMode::Close, QuestionAnswer::No, false, false, FollowUp::CloseProgram},
      {QuestionMode::Close, QuestionAnswer::Cancel, false, false, FollowUp::None},
      {QuestionMode::BeforeScan, QuestionAnswer::Yes, true, false, FollowUp::NewScan},
      {QuestionMode::BeforeScan, QuestionAnswer::No, false, true, FollowUp::NewScan},
      {QuestionMode::BeforeScan, QuestionAnswer::Cancel, false, false, FollowUp::None},
      {QuestionMode::BeforeOpen, QuestionAnswer::Yes, true, false, FollowUp::OpenList},
      {QuestionMode::BeforeOpen, QuestionAnswer::No, false, false, FollowUp::OpenList},
      {QuestionMode::BeforeOpen, QuestionAnswer::Cancel, false, false, FollowUp::None},
  };
  for (const Case& c : cases) {
    const QuestionOutcome outcome = answerQuestion(c.mode, c.answer);
    EXPECT_EQ(outcome.saveList, c.saveList);
    EXPECT_EQ(outcome.clearModified, c.clearModified);
    EXPECT_EQ(outcome.followUp, c.followUp);
  }
}

TEST(SaveQuestion, ClosesOrOpensAfterYesOnlyWhenTheTableWasSaved) {
  const QuestionOutcome closeYes = answerQuestion(QuestionMode::Close, QuestionAnswer::Yes);
  EXPECT_EQ(followUpAfterSave(closeYes, true), FollowUp::CloseProgram);
  EXPECT_EQ(followUpAfterSave(closeYes, false), FollowUp::None);
  const QuestionOutcome scanYes = answerQuestion(QuestionMode::BeforeScan, QuestionAnswer::Yes);
  EXPECT_EQ(followUpAfterSave(scanYes, false), FollowUp::NewScan);  // the scan asks again
  const QuestionOutcome openYes = answerQuestion(QuestionMode::BeforeOpen, QuestionAnswer::Yes);
  EXPECT_EQ(followUpAfterSave(openYes, true), FollowUp::OpenList);
  EXPECT_EQ(followUpAfterSave(openYes, false), FollowUp::None);
  const QuestionOutcome closeNo = answerQuestion(QuestionMode::Close, QuestionAnswer::No);
  EXPECT_EQ(followUpAfterSave(closeNo, false), FollowUp::CloseProgram);
}

using test::ScriptedRandom;

TEST(GridHint, ThirdShowingSwitchesOffUnlessAGreetingIsDrawn) {
  GridHint hint("hint");
  std::int64_t count = 0;
  // Showings 1 and 2 draw only the "!!" coin; showing 3 draws 10 (no greeting), then the coin.
  ScriptedRandom random({1, 0, 10, 1});
  EXPECT_EQ(hint.nextShowing(random, count), "hint");
  EXPECT_EQ(hint.nextShowing(random, count), "hint!!");
  EXPECT_EQ(count, 0);
  EXPECT_TRUE(hint.enabled());
  EXPECT_EQ(hint.nextShowing(random, count), "hint!!");
  EXPECT_FALSE(hint.enabled());
  EXPECT_EQ(count, 1);
  EXPECT_EQ(hint.text(), "hint!!!!");
}

TEST(GridHint, GreetingKeepsTheHintOnAndSetsTheShowingCount) {
  GridHint hint("hint");
  std::int64_t count = 0;
  // Third showing: 65 draws a greeting, 2 chooses the third; the fourth draws none and switches off.
  ScriptedRandom random({0, 0, 65, 2, 0, 3, 0});
  hint.nextShowing(random, count);
  hint.nextShowing(random, count);
  EXPECT_EQ(hint.nextShowing(random, count), cp("Хелллоу!!!! Don't worry, be happy!"));
  EXPECT_TRUE(hint.enabled());
  EXPECT_EQ(count, 1);
  hint.nextShowing(random, count);
  EXPECT_FALSE(hint.enabled());
  EXPECT_EQ(count, 2);
}

TEST(ListCommands, SaveAsRemembersNameAndSaveWritesWithoutDialog) {
  test::TempFolder folder;
  SongTable table = tableOf(2);
  table.mark(2);
  TableState state;
  FakeUserDialogs dialogs;
  EXPECT_FALSE(saveList(table, state, dialogs));  // cancelled dialog
  EXPECT_TRUE(state.modified);
  const std::string path = (folder.path() / "list.mlv").string();
  dialogs.saveAnswers.push_back(path);
  EXPECT_TRUE(saveList(table, state, dialogs));
  EXPECT_EQ(state.knownListPath, path);
  EXPECT_FALSE(state.modified);
  EXPECT_EQ(dialogs.saveSuffixes.back(), "mlv");
  state.modified = true;
  EXPECT_TRUE(saveList(table, state, dialogs));
  EXPECT_EQ(dialogs.saveFilters.size(), 2u);  // no third dialog
  EXPECT_FALSE(state.modified);

  SongTable opened;
  TableState openedState;
  dialogs.openAnswers.push_back(path);
  ASSERT_TRUE(openList(opened, openedState, dialogs));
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
  test::writeBytes(folder.path() / "bad.mlv", "Melvorin file.\r\n2\r\n10\r\n");
  dialogs.openAnswers.push_back((folder.path() / "bad.mlv").string());
  EXPECT_FALSE(openList(table, state, dialogs));
  EXPECT_FALSE(state.openedFromListFile);
  EXPECT_EQ(table.rowCount(), 3);
  EXPECT_EQ(dialogs.messages.size(), 1u);

  dialogs.saveAnswers.push_back((folder.path() / "missing-folder" / "x.mlv").string());
  EXPECT_FALSE(saveListAs(table, state, dialogs));
  EXPECT_TRUE(state.modified);
  EXPECT_TRUE(state.knownListPath.empty());
  EXPECT_EQ(dialogs.messages.size(), 2u);
}

class RecordingProgress final : public ScanProgressView {
 public:
  int prepared = 0, shown = 0, finished = 0, readErrors = 0;
  void prepareProgress() override { ++prepared; }
  void showProgress() override { ++shown; }
  void stepProgress() override {}
  void runWalk(const std::function<void()>& walk) override { walk(); }
  void finishProgress() override { ++finished; }
  void showReadError() override { ++readErrors; }
};

struct ScanFixture {
  SongTable table = tableOf(2);
  TableState state;
  ProgramSettings settings;
  FakeUserDialogs dialogs;
  NumericDateTimeTexts texts;
  RecordingProgress progress;
  NewScanContext context() { return {table, state, settings, dialogs, texts, progress}; }
};

TEST(NewScanCommand, AsksFirstOnlyForAShownModifiedTableAfterAScan) {
  ScanFixture f;
  f.state.tableShown = true;
  f.state.scanCounter = 1;
  EXPECT_EQ(runNewScan(f.context()), NewScanOutcome::AskToSaveFirst);
  EXPECT_TRUE(f.dialogs.folderStarts.empty());
  f.state.modified = false;
  EXPECT_EQ(runNewScan(f.context()), NewScanOutcome::Finished);
  EXPECT_TRUE(f.state.modified);
}

TEST(NewScanCommand, CancelledChoiceKeepsRowsClearsMarksAndCounts) {
  ScanFixture f;
  f.table.mark(1);
  f.state.openedFromListFile = true;
  f.state.knownListPath = "/x.mlv";
  f.state.renameReport = true;
  f.settings.lastScanFolder = cp("/музыка/");
  EXPECT_EQ(runNewScan(f.context()), NewScanOutcome::Finished);
  EXPECT_EQ(f.dialogs.folderStarts.at(0), "/музыка/");
  EXPECT_EQ(f.table.rowCount(), 2);
  EXPECT_FALSE(f.table.isMarked(1));
  EXPECT_EQ(f.state.scanCounter, 1);
  EXPECT_FALSE(f.state.renameReport);
  EXPECT_FALSE(f.state.openedFromListFile);
  EXPECT_EQ(f.state.knownListPath, "/x.mlv");
  EXPECT_EQ(f.progress.prepared, 1);
  EXPECT_EQ(f.progress.shown, 0);
  EXPECT_EQ(f.progress.finished, 1);
}

TEST(NewScanCommand, ScansChosenFolderIntoTable) {
  test::TempFolder folder;
  test::writeBytes(folder.path() / "Song.kar", "MThd");
  test::writeBytes(folder.path() / "Song.Kar", "MThd");
  test::writeBytes(folder.path() / "A" / "a.kar", "MThd");
  ScanFixture f;
  f.state.knownListPath = "/x.mlv";
  f.dialogs.folderAnswers.push_back(folder.path().string());
  EXPECT_EQ(runNewScan(f.context()), NewScanOutcome::Finished);
  ASSERT_EQ(f.table.rowCount(), 2);
  EXPECT_EQ(f.table.cell(kFileNameColumn, 1), "Song.kar");
  EXPECT_EQ(f.table.cell(kFileNameColumn, 2), "a.kar");
  EXPECT_EQ(f.table.storedRowCount(), 2);
  EXPECT_EQ(f.settings.lastScanFolder, folder.path().string());
  EXPECT_TRUE(f.state.knownListPath.empty());
  EXPECT_EQ(f.progress.shown, 1);

  // A folder without karaoke files empties the table.
  test::TempFolder empty;
  f.state.modified = false;
  f.dialogs.folderAnswers.push_back(empty.path().string());
  runNewScan(f.context());
  EXPECT_EQ(f.table.rowCount(), 0);
  EXPECT_EQ(f.table.storedRowCount(), 0);
}

TEST(NewScanCommand, GivenFolderIsScannedWithoutTheChooser) {
  test::TempFolder folder;
  test::writeBytes(folder.path() / "a.kar", "MThd");
  ScanFixture f;
  NewScanContext context = f.context();
  context.folder = folder.path().string();
  EXPECT_EQ(runNewScan(context), NewScanOutcome::Finished);
  EXPECT_TRUE(f.dialogs.folderStarts.empty());
  EXPECT_EQ(f.table.rowCount(), 1);
  EXPECT_EQ(f.settings.lastScanFolder, folder.path().string());
}

TEST(NewScanCommand, ChosenPathThatIsNoFolderWalksNothing) {
  ScanFixture f;
  f.dialogs.folderAnswers.push_back("/no/such/folder");
  runNewScan(f.context());
  EXPECT_EQ(f.table.rowCount(), 2);
  EXPECT_EQ(f.progress.shown, 0);
}

}  // namespace
}  // namespace melvorin
