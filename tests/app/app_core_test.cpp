// The window-independent steps of the main window: refresh, close query, save question, hint, commands.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/activation_refresh.h"
#include "app/close_query.h"
#include "app/fake_user_dialogs.h"
#include "app/grid_commands.h"
#include "app/grid_hint.h"
#include "app/save_question.h"
#include "platform/cp1251.h"
#include "support/numbered_songs.h"
#include "support/scripted_random.h"
#include "support/temp_folder.h"

namespace melvorin {
namespace {

namespace fs = std::filesystem;

std::string cp(const char* utf8) { return utf8ToCp1251(utf8); }

using test::tableOf;

// One unit for each byte, so expected widths can be counted by hand: in Windows-1251 a Cyrillic
// letter is a single byte.
class OneWidthMeasure final : public TextWidthMeasure {
 public:
  int width(std::string_view text) const override { return static_cast<int>(text.size()); }
  int widestCharacter() const override { return 1; }
};

RefreshResult refresh(SongTable& table, TableState& state, ColumnWidthMode mode = ColumnWidthMode::Fixed) {
  static const OneWidthMeasure measure;
  return refreshTable(table, state, WidthInputs{mode, {}, {}, measure, 1});
}

// The rows decide first. Without rows the scan counter chooses between the invitation (0) and the
// text for an empty result (3), and a rename report changes nothing. With rows the report replaces
// the row count: renamedCount is 2 in every case, so the last one says 2 although the table has 4
// rows.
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
  // The marked row 2 moves to row 3, so the refresh must number it "V 3": the mark travels with
  // the row, not with the number.
  table.insertRowBefore(1);  // rows now unnumbered until the refresh
  table.setCell(kSizeColumn, 0, cp("Размер*"));
  // Only a header that is its own title with a star survives a refresh; any other text, such as
  // this one, is replaced by the title.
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
  // The header is the widest text here: its nine bytes outrun names such as "song1".
  EXPECT_EQ(widest.layout.widths[kFileNameColumn], 9 + 1 + 3);  // "Имя файла"
}

TEST(ActivationRefresh, KeepRowsRequestLeavesRowsAndShowsTableOnce) {
  SongTable table = tableOf(2);
  table.setCell(0, 1, "x");
  TableState state;
  // The request holds for one refresh: the first leaves "x" in place and clears the request, the
  // second numbers the row "1" again.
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
  // Nothing has set the modified flag yet: a new TableState already counts as modified, so a shown
  // table refuses the close.
  EXPECT_FALSE(closeQueryAllowsClose(table, state));
  state.modified = false;
  EXPECT_TRUE(closeQueryAllowsClose(table, state));
  state.modified = true;
  state.tableShown = false;
  EXPECT_TRUE(closeQueryAllowsClose(table, state));
  // Letting a hidden table close also clears the flag, a side effect of the query itself.
  EXPECT_FALSE(state.modified);
}

// The one answer that clears the modified flag is "no" before a scan. After "no" to a close or an
// open the flag stays as it was.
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

// A yes that did not end in a saved table stops a close or an open, which would lose the rows. A
// no needs no save, so its follow-up holds even when the second argument is false.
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

TEST(GridHint, StaysOffOnceThePersistentCountPassesFive) {
  for (const std::int64_t count : {0, 5}) {
    GridHint hint("hint");
    hint.followPersistentCount(count);
    EXPECT_TRUE(hint.enabled()) << count;
  }
  GridHint hint("hint");
  hint.followPersistentCount(6);
  EXPECT_FALSE(hint.enabled());
}

TEST(GridCommands, MarksRowsAndAddsThemOnlyWhereTheTableHasRoom) {
  SongTable table = tableOf(2);
  toggleRowMark(table, 2);
  EXPECT_TRUE(table.isMarked(2));
  toggleRowMark(table, 0);  // the header row
  toggleRowMark(table, 3);  // beyond the rows
  EXPECT_FALSE(table.isMarked(1));
  EXPECT_EQ(table.rowCount(), 2);

  // The rows become "", "song1", "song2"; the call with 9 then adds an empty row 4. Row numbers
  // out of range are ignored for marks but mean "at the end" for new rows.
  addRowBefore(table, 1);
  EXPECT_EQ(table.cell(kFileNameColumn, 2), "song1");
  addRowBefore(table, 9);  // beyond the rows: after the last
  ASSERT_EQ(table.rowCount(), 4);
  EXPECT_EQ(table.cell(kFileNameColumn, 3), "song2");
  EXPECT_EQ(table.cell(kFileNameColumn, 4), "");
}

TEST(GridCommands, TheRefocusedGridCountsAsAChangeAndDropsTheSortIndicators) {
  SongTable table = tableOf(2);
  // A plain refresh would keep this star; the refocused grid must take it off.
  table.setCell(kSizeColumn, 0, cp("Размер*"));
  table.insertRowBefore(3);
  TableState state;
  state.modified = false;
  gridRefocused(table, state);
  EXPECT_TRUE(state.modified);
  EXPECT_EQ(table.storedRowCount(), 3) << "the added row is written back before the refresh";
  EXPECT_EQ(table.cell(kSizeColumn, 0), cp("Размер"));
}

TEST(GridCommands, ThePlayButtonPlaysInAShownTableWithRows) {
  TableState state;
  EXPECT_FALSE(toolButtonPlays(tableOf(2), state));
  state.tableShown = true;
  EXPECT_TRUE(toolButtonPlays(tableOf(2), state));
  // A shown table is not enough: without rows there is nothing to play.
  EXPECT_FALSE(toolButtonPlays(tableOf(0), state));
}

}  // namespace
}  // namespace melvorin
