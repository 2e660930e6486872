// The Excel export of 45 002 rows with every formatting option on (plan, engine, .xlsx file), for each
// border kind, and the import of that file; rows out of order in the block an import fills.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <string>

#include "excel/export_plan.h"
#include "excel/import_table.h"
#include "excel/workbook_reader.h"
#include "excel/worksheet.h"
#include "excel/xlsx_writer.h"
#include "platform/date_time_texts.h"
#include "realistic_catalogue.h"
#include "store/program_settings.h"

namespace melvorin {
namespace {

const SongTable& catalogue() {
  static const SongTable table = bench::realisticCatalogue();
  return table;
}

ProgramSettings everyOption(int borderKind) {
  ProgramSettings settings;
  settings.excelUseList1 = true;
  settings.excelAddLine = true;
  settings.excelExtraLine = "line";
  settings.excelBorderKind = static_cast<std::uint8_t>(borderKind);
  return settings;
}

std::string benchFile() { return "/tmp/melvorin-bench-" + std::to_string(::getpid()) + ".xlsx"; }

void exportFile(int borderKind, const std::string& path) {
  const ProgramSettings settings = everyOption(borderKind);
  const ExportPlan plan = planExport({catalogue(), settings, {0, 30, 40, 40, 20, 20, 40, 6, 10, 8}, "a", "b", "c"});
  Worksheet sheet;
  sheet.applyAll(plan);
  writeXlsx(sheet, path);
}

// Argument: the border kind, 0 "Вертикальные", 1 "Горизонтальные", 2 "Все".
void BM_ExportXlsx(benchmark::State& state) {
  const std::string path = benchFile();
  catalogue();
  for (auto _ : state) exportFile(static_cast<int>(state.range(0)), path);
  ::unlink(path.c_str());
}
BENCHMARK(BM_ExportXlsx)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_ImportXlsx(benchmark::State& state) {
  const std::string path = benchFile();
  exportFile(2, path);
  const NumericDateTimeTexts texts;
  for (auto _ : state) {
    ImportedTable imported = importTable(readWorkbook(path), CellTextForms{texts});
    benchmark::DoNotOptimize(imported.rows.data());
  }
  ::unlink(path.c_str());
}
BENCHMARK(BM_ImportXlsx)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// A hand-made or hostile sheet may hold its rows in any order; 45 002 of them in descending order.
void BM_ImportBlockRowsInDescendingOrder(benchmark::State& state) {
  constexpr int kRows = 45002;
  for (auto _ : state) {
    ImportBlock block;
    for (int row = kRows; row >= 1; --row) {
      block.extendTo(row, 1);
      block.addRow(row)[0].kind = CellValue::Kind::Number;
    }
    benchmark::DoNotOptimize(block.at(1, 1));
  }
}
BENCHMARK(BM_ImportBlockRowsInDescendingOrder)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace melvorin
