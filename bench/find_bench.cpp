#include <benchmark/benchmark.h>

#include "platform/cp1251.h"
#include "realistic_catalogue.h"
#include "search/table_search.h"

namespace melvorin {
namespace {

// Find-next from the first cell over the whole table, with the folded texts already built: the text is
// nowhere, so the walk reaches the last cell.
void BM_FindNextWithoutMatch(benchmark::State& state) {
  SongTable table = bench::realisticCatalogue();
  TableState tableState;
  TableSearch search;
  search.setCaseSensitive(state.range(0) != 0);
  search.setText(utf8ToCp1251("Нет такой песни"));
  search.step(table, tableState, {1, 1});
  for (auto _ : state) benchmark::DoNotOptimize(search.step(table, tableState, {1, 1}));
  state.SetLabel(state.range(0) ? "case-sensitive" : "folded");
}
BENCHMARK(BM_FindNextWithoutMatch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same backward from the last cell.
void BM_FindPreviousWithoutMatch(benchmark::State& state) {
  SongTable table = bench::realisticCatalogue();
  TableState tableState;
  TableSearch search;
  search.setDirection(FindDirection::Backward);
  search.setText(utf8ToCp1251("Нет такой песни"));
  const TableCell last{table.rowCount(), 9};
  search.step(table, tableState, last);
  for (auto _ : state) benchmark::DoNotOptimize(search.step(table, tableState, last));
}
BENCHMARK(BM_FindPreviousWithoutMatch)->Unit(benchmark::kMillisecond);

// The first search after the table changed: the folded texts are built, then the walk.
void BM_FindNextAfterTableChange(benchmark::State& state) {
  SongTable table = bench::realisticCatalogue();
  TableState tableState;
  TableSearch search;
  search.setText(utf8ToCp1251("Нет такой песни"));
  for (auto _ : state) {
    search.tableChanged();
    benchmark::DoNotOptimize(search.step(table, tableState, {1, 1}));
  }
}
BENCHMARK(BM_FindNextAfterTableChange)->Unit(benchmark::kMillisecond);

// Mark all of a performer found in about one row in twenty, on a table without marks each time.
void BM_MarkAll(benchmark::State& state) {
  TableSearch search;
  search.setMode(FindMode::FindAndMark);
  search.setText(utf8ToCp1251("пугачёва"));
  SongTable table = bench::realisticCatalogue();
  TableState tableState;
  search.markAll(table, tableState);
  int count = 0;
  for (auto _ : state) {
    state.PauseTiming();
    table.setAllMarks(false);
    state.ResumeTiming();
    count = search.markAll(table, tableState);
  }
  state.counters["rows"] = count;
}
BENCHMARK(BM_MarkAll)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace melvorin
