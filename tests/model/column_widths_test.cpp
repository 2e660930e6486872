#include "model/column_widths.h"

#include <gtest/gtest.h>

namespace melvorin {
namespace {

// One pixel per character, except 'W' which is wide.
class TestMeasure final : public TextWidthMeasure {
 public:
  int width(std::string_view text) const override {
    int total = 0;
    for (char c : text) total += c == 'W' ? 5 : 1;
    return total;
  }
  int widestCharacter() const override { return 5; }
};

SongTable tableWithTitles(std::initializer_list<const char*> titles) {
  std::vector<SongRow> rows;
  for (const char* title : titles) {
    SongRow row;
    row.cells[kTitleColumn] = title;
    rows.push_back(row);
  }
  SongTable table;
  table.fill(std::move(rows), FillMarks::None);
  return table;
}

TEST(ColumnWidths, FixedAndStoredModes) {
  const SongTable table = tableWithTitles({"abc"});
  const ColumnWidthArray stored = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  EXPECT_EQ(layoutColumns(table, ColumnWidthMode::Fixed, stored, {}, TestMeasure(), 1).widths,
            (ColumnWidthArray{40, 90, 140, 190, 155, 155, 200, 100, 101, 101}));
  EXPECT_EQ(layoutColumns(table, ColumnWidthMode::Stored, stored, {}, TestMeasure(), 1).widths, stored);
}

TEST(ColumnWidths, WidthsNeverStoredTakeTheFixedWidths) {
  // A fresh profile stores zeros; column 0 must not stay at 0 px in the next mode either.
  const SongTable table = tableWithTitles({"abc"});
  const ColumnWidthArray stored = {0, 2, 0, 4, 5, 6, 7, 8, 9, -1};
  EXPECT_EQ(layoutColumns(table, ColumnWidthMode::Stored, stored, {}, TestMeasure(), 1).widths,
            (ColumnWidthArray{40, 2, 140, 4, 5, 6, 7, 8, 9, 101}));
  EXPECT_EQ(layoutColumns(table, ColumnWidthMode::WidestText, {}, {}, TestMeasure(), 1).widths[0], 40);
}

TEST(ColumnWidths, StoredWidthsBeyondAnyScreenAreCut) {
  const SongTable table = tableWithTitles({"abc"});
  const ColumnWidthArray stored = {2147483647, 1000000, kMaxStoredColumnWidth, 4, 5, 6, 7, 8, 9, 10};
  EXPECT_EQ(
      layoutColumns(table, ColumnWidthMode::Stored, stored, {}, TestMeasure(), 1).widths,
      (ColumnWidthArray{kMaxStoredColumnWidth, kMaxStoredColumnWidth, kMaxStoredColumnWidth, 4, 5, 6, 7, 8, 9, 10}));
}

TEST(ColumnWidths, WidestTextModeUsesTheWidestCellHeaderIncluded) {
  SongTable table = tableWithTitles({"abc", "WW", "abcdefghij"});
  for (int c = 1; c < kColumnCount; ++c) table.setCell(c, 0, "");
  table.setCell(kFileNameColumn, 0, "header");
  const ColumnWidthArray current = {33, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  const ColumnLayout layout = layoutColumns(table, ColumnWidthMode::WidestText, {}, current, TestMeasure(), 1);
  EXPECT_EQ(layout.widths[0], 33);
  EXPECT_EQ(layout.widths[kFileNameColumn], 6 + 1 + 3);  // only the header
  EXPECT_EQ(layout.widths[kTitleColumn], 10 + 1 + 3);    // "WW" measures 10, as wide as the last
  EXPECT_EQ(layout.widths[kComposerColumn], 1 + 3);      // all empty
  // Equally wide: the upper one counts, so the length is that of "WW".
  EXPECT_EQ(layout.widestTextLengths[kTitleColumn], 2);
  EXPECT_EQ(layout.widestTextLengths[kFileNameColumn], 6);
}

TEST(ColumnWidths, ABigTableMeasuredInStretchesGivesTheWidestTextOfTheWhole) {
  // Enough rows to be measured by several threads, the widest texts far apart.
  std::vector<SongRow> rows(40'000);
  rows[10].cells[kTitleColumn] = "WW";              // 10, as wide as a later one: this one counts
  rows[30'000].cells[kTitleColumn] = "abcdefghij";  // 10
  rows[5].cells[kComposerColumn] = "WW";
  rows[39'999].cells[kComposerColumn] = "WWW";  // 15, wider: the last row counts
  SongTable table;
  table.fill(std::move(rows), FillMarks::None);
  for (int c = 1; c < kColumnCount; ++c) table.setCell(c, 0, "");
  const ColumnLayout layout = layoutColumns(table, ColumnWidthMode::WidestText, {}, {}, TestMeasure(), 1);
  EXPECT_EQ(layout.widths[kTitleColumn], 10 + 1 + 3);
  EXPECT_EQ(layout.widestTextLengths[kTitleColumn], 2);
  EXPECT_EQ(layout.widths[kComposerColumn], 15 + 1 + 3);
  EXPECT_EQ(layout.widestTextLengths[kComposerColumn], 3);
}

TEST(ColumnWidths, RowsMeasuredWhenTheyWereMadeCountOnlyForTheirOwnMeasure) {
  SongTable table = tableWithTitles({"abc", "WW"});
  const TestMeasure measure;
  MeasuredRows measured;
  measured.measureSerial = measure.serial();
  measured.widest.width[kTitleColumn] = 40;  // not the cells' own: shows where the widths came from
  measured.widest.length[kTitleColumn] = 4;
  table.fill({SongRow{table.rowCells(1), {}}, SongRow{table.rowCells(2), {}}}, FillMarks::None, RowFacts{{}, measured});
  for (int c = 1; c < kColumnCount; ++c) table.setCell(c, 0, "");
  table.setCell(kTitleColumn, 0, "WWWWWWWW");  // as wide: the header is the upper one
  ColumnLayout layout = layoutColumns(table, ColumnWidthMode::WidestText, {}, {}, measure, 1);
  EXPECT_EQ(layout.widths[kTitleColumn], 40 + 1 + 3);
  EXPECT_EQ(layout.widestTextLengths[kTitleColumn], 8);
  table.setCell(kTitleColumn, 0, "");
  layout = layoutColumns(table, ColumnWidthMode::WidestText, {}, {}, measure, 1);
  EXPECT_EQ(layout.widestTextLengths[kTitleColumn], 4);
  // Another measure of the same kind measures the cells themselves.
  layout = layoutColumns(table, ColumnWidthMode::WidestText, {}, {}, TestMeasure(), 1);
  EXPECT_EQ(layout.widths[kTitleColumn], 10 + 1 + 3);
  EXPECT_EQ(layout.widestTextLengths[kTitleColumn], 2);
}

TEST(ColumnWidths, CharAdvanceMeasureSumsBytes) {
  std::array<int, 256> advances{};
  advances['a'] = 7;
  advances[0xFF] = 9;
  EXPECT_EQ(CharAdvanceMeasure(advances).width("a\xFF"
                                               "a"),
            23);
}

}  // namespace
}  // namespace melvorin
