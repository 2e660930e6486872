/*
 * Turns a song table and the export settings into an ordered series of spreadsheet calls.
 * planExport() first fills in the plan's description of the text block, then passes the calls one
 * by one, with that plan, to a sink; the overload without a sink collects them. The order carries
 * meaning: sheet-wide values come first and narrower ranges write over them. Without row numbers,
 * column A is deleted after the block is formatted, so the later widths and additional texts use
 * the columns as they stand after the shift.
 */
#include "excel/export_plan.h"

#include <cstdio>

#include "platform/cp1251.h"
#include "store/program_settings.h"

namespace melvorin {

namespace {

constexpr int kA = 1, kB = 2, kG = 7, kH = 8, kJ = 10;

// Appends the calls of one export; each helper is one kind of call of the spreadsheet.
class PlanWriter {
 public:
  // Keeps references only, so the plan and the sink must outlive the writer.
  PlanWriter(const ExportPlan& plan, const ExcelCallSink& sink) : plan_(plan), sink_(sink) {}

  void call(ExcelCall::Kind kind, const CellRange& range, std::int64_t value = 0) {
    sink_(plan_, {kind, range, false, value, {}});
  }
  void onColumns(ExcelCall::Kind kind, std::int64_t value) { sink_(plan_, {kind, {}, true, value, {}}); }
  void text(ExcelCall::Kind kind, const CellRange& range, std::string text) {
    sink_(plan_, {kind, range, false, 0, std::move(text)});
  }
  void fill(const CellRange& range, int colorIndex) {
    call(ExcelCall::Kind::InteriorColorIndex, range, colorIndex);
    call(ExcelCall::Kind::InteriorPattern, range, xl::kSolid);
    call(ExcelCall::Kind::InteriorPatternColorIndex, range, xl::kAutomatic);
  }
  void box(const CellRange& range) { call(ExcelCall::Kind::BorderAround, range); }

 private:
  const ExportPlan& plan_;
  const ExcelCallSink& sink_;
};

// `last` is the last row of the block, header row included. A kind other than 0, 1 or 2 draws
// nothing.
void planBorders(PlanWriter& plan, int kind, int last) {
  for (int k = 1; k < last; ++k) {
    switch (kind) {
      case 2:
        // The boxes span two rows and overlap. With last = 3 they cover rows 1 to 2 and 2 to 3, so
        // the top edge of the second draws the line between rows 1 and 2.
        for (int column = kA; column <= kJ; ++column) plan.box({k, column, k + 1, column});
        break;
      case 1:
        plan.box({k, kA, k + 1, kG});
        break;
      case 0:
        for (int column = kA; column <= kG; ++column) plan.box(CellRange::column(column, 1, last));
        // These boxes start one row lower on each turn and all end at the last row, so their top
        // edges form the lines between rows.
        for (int column = kH; column <= kJ; ++column) plan.box(CellRange::column(column, k, last));
        break;
      default:
        return;
    }
  }
}

// Writes the texts three rows below the block and the heading two rows below it, which leaves one
// row empty. `column` counts the cells already used from B on, so the texts close up: with the
// stamp, the second list and the extra line they stand in B, C and D; without the stamp the first
// one moves to B. The heading comes only with the stamp.
void planAdditionalInformation(PlanWriter& plan, const ExportInputs& inputs, int last) {
  const ProgramSettings& s = inputs.settings;
  int column = 0;
  const int stampRow = last + 3;
  if (s.excelAddDateTime) {
    plan.text(ExcelCall::Kind::SetCell, CellRange::cell(stampRow, column + 2), inputs.stamp);
    column = 1;
    plan.text(ExcelCall::Kind::SetCell, CellRange::cell(last + 2, 2), additionalInformationHeading());
    if (s.excelTableFill) plan.fill(CellRange::cell(last + 2, kB), 27);
    plan.call(ExcelCall::Kind::HorizontalAlignment, CellRange::cell(last + 2, 2), xl::kLeft);
    if (s.excelTableTextColour) plan.call(ExcelCall::Kind::FontColor, CellRange::cell(stampRow, kB), 8388608);
  }
  if (s.excelUseList1) plan.text(ExcelCall::Kind::SetCell, CellRange::cell(stampRow, 2 + column++), inputs.list1Text);
  if (s.excelUseList2) plan.text(ExcelCall::Kind::SetCell, CellRange::cell(stampRow, 2 + column++), inputs.list2Text);
  if (s.excelAddLine) plan.text(ExcelCall::Kind::SetCell, CellRange::cell(stampRow, 2 + column), s.excelExtraLine);
}

}  // namespace

const std::string& exportSheetName() {
  static const std::string name = utf8ToCp1251("Список караоке файлов");
  return name;
}

const std::string& additionalInformationHeading() {
  static const std::string heading = utf8ToCp1251("Дополнительная информация:");
  return heading;
}

std::string exportStamp(int kind, const std::tm& now, std::string_view monthAbbreviation) {
  char date[48], time[48];
  std::snprintf(date, sizeof date, "%02d.%02d.%04d", now.tm_mday, now.tm_mon + 1, now.tm_year + 1900);
  std::snprintf(time, sizeof time, "%02d.%02d.%02d", now.tm_hour, now.tm_min, now.tm_sec);
  switch (kind) {
    case 0: {
      char year[16];
      std::snprintf(year, sizeof year, "%04d", now.tm_year + 1900);
      // The first three characters of the date are the day and its point, "19." of "19.12.2026";
      // the month's short name replaces the number.
      return std::string(date, 3) + std::string(monthAbbreviation) + "." + year;
    }
    case 1:
      return time;
    case 2:
      return std::string(date) + "  " + time;
    default:
      return {};
  }
}

// Block cells count from 1 and table cells from 0, with the headers in table row 0: block cell (2,
// 2) is column 1 of table row 1. Switched-off titles or numbers leave their row or column of the
// block empty rather than moving the rest.
std::string_view ExportPlan::blockText(int row, int column) const {
  const int tableRow = row - 1;
  const int tableColumn = column - 1;
  if (table == nullptr || tableRow < (columnTitles ? 0 : 1) || tableRow > table->rowCount() ||
      tableColumn < (rowNumbers ? 0 : 1) || tableColumn >= kColumnCount)
    return {};
  return table->cell(tableColumn, tableRow);
}

// With texts below the table the limit is 1048576 - 1 - 3 = 1048572 rows. The block then ends at
// row 1048573, and the texts, three rows further down, land on the sheet's last row.
int exportRowLimit(const ProgramSettings& s) {
  constexpr int kSheetRows = 1048576;
  const bool belowTable = s.excelAddDateTime || s.excelUseList1 || s.excelUseList2 || s.excelAddLine;
  // The header row, and the empty row, the heading row and the row of the texts.
  return kSheetRows - 1 - (belowTable ? 3 : 0);
}

ExportPlan planExport(const ExportInputs& inputs) {
  std::vector<ExcelCall> calls;
  ExportPlan result = planExport(inputs, [&calls](const ExportPlan&, const ExcelCall& call) { calls.push_back(call); });
  result.calls = std::move(calls);
  return result;
}

ExportPlan planExport(const ExportInputs& inputs, const ExcelCallSink& sink) {
  ExportPlan result;
  const SongTable& table = inputs.table;
  // The returned plan has no block and the sink is never called; exportXlsx() relies on blockRows
  // being 0 here.
  if (table.rowCount() == 0 || table.cell(kNumberColumn, 1).empty()) return result;
  const ProgramSettings& s = inputs.settings;
  const bool numbers = s.excelRowNumbers;
  const int last = table.rowCount() + 1;

  // These fields must be set before the first call, because the sink receives this plan and
  // blockText() answers from them.
  result.blockRows = last;
  // The plan points to the caller's table and does not copy it, so the table must outlive the
  // plan.
  result.table = &table;
  result.rowNumbers = numbers;
  result.columnTitles = s.excelColumnTitles;

  PlanWriter plan(result, sink);
  using Kind = ExcelCall::Kind;
  plan.call(Kind::AddWorkbook, {}, xl::kWorkbookWithOneWorksheet);
  plan.call(Kind::SetBlock, {1, kA, last, kJ});
  plan.text(Kind::SetName, {}, exportSheetName());
  // Defaults for the whole sheet. They have to come before the calls on single ranges, which would
  // otherwise be overwritten.
  plan.onColumns(Kind::HorizontalAlignment, xl::kRight);
  plan.onColumns(Kind::ColumnWidth, 14);

  if (s.excelHeaderFill) {
    // A1 lies in both ranges, so the later header fill decides its colour.
    if (numbers) plan.fill(CellRange::column(kA, 1, last), 8);
    plan.fill({1, kA, 1, kG}, 6);
  }
  if (s.excelTableFill) {
    static constexpr std::array<int, 10> withNumbers = {0, 24, 4, 19, 22, 20, 15, 8, 8, 8};
    static constexpr std::array<int, 10> withoutNumbers = {24, 4, 19, 22, 20, 15, 8, 8, 8, 0};
    const auto& fills = numbers ? withNumbers : withoutNumbers;
    // A zero means no fill call, so with numbers column A keeps the fill that the header setting
    // may have given it. The fills start at row 2 and leave the header row alone.
    for (int column = kA; column <= kJ; ++column)
      if (const int colour = fills[static_cast<std::size_t>(column - 1)]; colour != 0)
        plan.fill(CellRange::column(column, 2, last), colour);
    if (!numbers) plan.fill(CellRange::cell(1, kJ), 2);
  }
  if (s.excelTableTextColour) {
    if (!s.excelHeaderTextColour) plan.call(Kind::FontColor, CellRange::column(kA, 1, last), 128);
    static constexpr std::array<int, 9> colours = {255, 8388608, 32768, 8388736, 8421376, 16711680, 0, 0, 0};
    // These ranges include the header row; its own colour, when set, is written over them further
    // down.
    for (int column = kB; column <= kJ; ++column)
      plan.call(Kind::FontColor, CellRange::column(column, 1, last), colours[static_cast<std::size_t>(column - kB)]);
  }
  if (s.excelTableBorders) planBorders(plan, s.excelBorderKind, last);
  if (numbers) {
    const CellRange numberColumn = CellRange::column(kA, 1, last);
    // Takes the place of the 128 above, which is written only when this setting is off. The value
    // is 255 * 65536, full blue.
    if (s.excelHeaderTextColour) plan.call(Kind::FontColor, numberColumn, 16711680);
    if (s.excelHeaderBorderColour)
      for (int k = 1; k < last; ++k) plan.box({k, kA, k + 1, kA});
    plan.call(Kind::HorizontalAlignment, numberColumn, xl::kCenter);
    if (s.excelItalicNumbers) plan.call(Kind::FontItalic, numberColumn, 1);
    plan.call(Kind::FontBold, numberColumn, 1);
  }
  if (s.excelColumnTitles) {
    const CellRange headerRow{1, kA, 1, kJ};
    // Comes after the calls on columns, so that centring, bold and colour win in the header row.
    plan.call(Kind::HorizontalAlignment, headerRow, xl::kCenter);
    plan.call(Kind::FontBold, headerRow, 1);
    if (s.excelHeaderTextColour) plan.call(Kind::FontColor, headerRow, 16711680);
    if (s.excelHeaderBorderColour) {
      plan.box(headerRow);
      for (int column = kA; column < kJ; ++column) plan.box({1, column, 1, column + 1});
    }
  }
  const CellRange numberColumn = CellRange::column(kA, 1, last);
  // Up to here column A is present whether numbers are shown or not, so the formatting above can
  // use the same letters in both cases. Deleting it any earlier would shift the texts away from
  // their formats.
  if (!numbers) {
    plan.call(Kind::ColumnWidth, numberColumn, 31);
    plan.call(Kind::Delete, numberColumn, xl::kShiftToLeft);
  } else {
    plan.call(Kind::ColumnWidth, numberColumn, 8);
  }
  // Overrides the widths set before. Without numbers the texts have moved left, so A takes the
  // length at index 1 and J, with nothing moved into it, gets 0. With numbers A is fixed at 9, B
  // takes index 1, and G gets one character more than its length.
  if (s.excelWidestLineWidths) {
    const auto& w = inputs.widestTextLengths;
    for (int column = kA; column <= kJ; ++column) {
      int width = 0;
      if (!numbers)
        width = column < kJ ? w[static_cast<std::size_t>(column)] : 0;
      else
        width = column == kA ? 9 : w[static_cast<std::size_t>(column - 1)] + (column == kG ? 1 : 0);
      plan.call(Kind::ColumnWidth, CellRange::column(column, 1, last), width);
    }
  }
  // Planned after the deletion, so B here is column B of the finished sheet in both cases.
  planAdditionalInformation(plan, inputs, last);
  plan.call(Kind::Visible, {});
  return result;
}

}  // namespace melvorin
