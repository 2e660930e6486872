// The Excel export with every formatting option on (plan, engine and .xlsx file, written as the
// command writes it), for each border kind, on the catalogue of 45 002 rows and on a million rows; the
// import of the 45 002-row workbook and of a sheet of very long markup; rows out of order in the block an
// import fills.
//
// Memory of one case: /usr/bin/time -v bench_excel --benchmark_filter='BM_ExportXlsx/2/45002$'
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <zip.h>

#include <map>
#include <string>

#include "excel/excel_export.h"
#include "excel/import_table.h"
#include "excel/workbook_reader.h"
#include "platform/date_time_texts.h"
#include "realistic_catalogue.h"
#include "store/program_settings.h"

namespace melvorin {
namespace {

const SongTable& catalogue(int rows) {
  static std::map<int, SongTable> tables;
  auto found = tables.find(rows);
  if (found == tables.end()) found = tables.emplace(rows, bench::realisticCatalogue(rows)).first;
  return found->second;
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

void exportFile(int borderKind, int rows, const std::string& path) {
  const ProgramSettings settings = everyOption(borderKind);
  exportXlsx({catalogue(rows), settings, {0, 30, 40, 40, 20, 20, 40, 6, 10, 8}, "a", "b", "c"}, path,
             systemFileSystem());
}

// Arguments: the border kind (0 "Вертикальные", 1 "Горизонтальные", 2 "Все") and the rows.
void BM_ExportXlsx(benchmark::State& state) {
  const std::string path = benchFile();
  const int rows = static_cast<int>(state.range(1));
  catalogue(rows);
  for (auto _ : state) exportFile(static_cast<int>(state.range(0)), rows, path);
  ::unlink(path.c_str());
}
BENCHMARK(BM_ExportXlsx)
    ->Args({0, bench::kCatalogueRows})
    ->Args({1, bench::kCatalogueRows})
    ->Args({2, bench::kCatalogueRows})
    ->Args({2, 1'000'000})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

void BM_ImportXlsx(benchmark::State& state) {
  const std::string path = benchFile();
  exportFile(2, bench::kCatalogueRows, path);
  const NumericDateTimeTexts texts;
  for (auto _ : state) {
    ImportedTable imported = importTable(readWorkbook(path), CellTextForms{texts});
    benchmark::DoNotOptimize(imported.rows.data());
  }
  ::unlink(path.c_str());
}
BENCHMARK(BM_ImportXlsx)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// A sheet whose first tag holds a value of 100 MB and whose comment is as long: the import reads a
// token as long as that in time linear in its length, not again from its start for each piece.
void BM_ImportXlsxWithLongMarkup(benchmark::State& state) {
  const std::string path = benchFile();
  {
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    const std::string workbook = "<workbook><sheets><sheet r:id=\"rId1\" xmlns:r=\"r\"/></sheets></workbook>";
    const std::string relations =
        "<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/></Relationships>";
    const std::string sheet = "<worksheet a=\"" + std::string(100 << 20, 'a') + "\"><!--" +
                              std::string(100 << 20, 'c') + "--><sheetData/></worksheet>";
    for (const auto& [name, part] :
         {std::pair{"xl/workbook.xml", &workbook}, std::pair{"xl/_rels/workbook.xml.rels", &relations},
          std::pair{"xl/worksheets/sheet1.xml", &sheet}})
      zip_file_add(archive, name, zip_source_buffer(archive, part->data(), part->size(), 0), ZIP_FL_OVERWRITE);
    zip_close(archive);
  }
  for (auto _ : state) benchmark::DoNotOptimize(readWorkbook(path).rowCount());
  ::unlink(path.c_str());
}
BENCHMARK(BM_ImportXlsxWithLongMarkup)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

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
