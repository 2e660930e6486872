#pragma once

#include <array>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "excel/excel_call.h"
#include "model/song_table.h"

namespace melvorin {

struct ProgramSettings;

// What the export reads besides the table: the settings, the texts the two list boxes show at the
// moment of the export (Windows-1251), the widest-text lengths of columns 1 to 9 as the grid last
// measured them, and the stamp of exportStamp().
struct ExportInputs {
  const SongTable& table;
  const ProgramSettings& settings;
  std::array<int, kColumnCount> widestTextLengths{};
  std::string list1Text;
  std::string list2Text;
  std::string stamp;
};

// The export as a list: the block of texts written to A1 and, in order, every call that formats the
// sheet. No call at all for a table without rows. The block is read from the table, which must outlive
// the plan.
struct ExportPlan {
  static constexpr int kBlockColumns = 10;
  // Rows of the block (the header row and the data rows): L.
  int blockRows = 0;
  std::vector<ExcelCall> calls;

  // The block's text at (row, column), both from 1.
  std::string_view blockText(int row, int column) const;

  const SongTable* table = nullptr;
  bool rowNumbers = false;
  bool columnTitles = false;
};

ExportPlan planExport(const ExportInputs& inputs);

// The same plan, each call handed to `sink` as it is made instead of kept: a million rows with every
// border make ten million calls.
using ExcelCallSink = std::function<void(const ExportPlan&, const ExcelCall&)>;
ExportPlan planExport(const ExportInputs& inputs, const ExcelCallSink& sink);

// The most data rows a sheet of 1 048 576 rows holds under the header and the additional information
// that these settings add below the table.
int exportRowLimit(const ProgramSettings& settings);

// The additional information's stamp of `now` (local time) by the kind of "Что будет добавлено":
// 0 "dd.mmm.yyyy", 1 "hh.mm.ss", 2 "dd.mm.yyyy  hh.mm.ss"; empty for any other kind.
// `monthAbbreviation` is the locale's short name of now's month (Windows-1251).
std::string exportStamp(int kind, const std::tm& now, std::string_view monthAbbreviation);

// The sheet's name and the heading of the additional information (Windows-1251).
const std::string& exportSheetName();
const std::string& additionalInformationHeading();

}  // namespace melvorin
