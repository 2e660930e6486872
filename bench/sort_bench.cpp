#include <benchmark/benchmark.h>

#include "realistic_catalogue.h"
#include "table_ops/sort_table.h"

namespace melvorin {
namespace {

// One sort of the whole catalogue in its scan order, as the menu command runs it (keys, reorder of
// rows, marks and files, indicator).
void BM_SortTable(benchmark::State& state) {
  static const std::vector<SongRow> rows = bench::realisticRows();
  const auto key = static_cast<SortKey>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    SongTable table;
    table.fill(rows, FillMarks::None);
    TableState tableState;
    state.ResumeTiming();
    sortTable(table, tableState, key);
    benchmark::DoNotOptimize(table);
    state.PauseTiming();
    table = SongTable();  // freed outside the timing
    state.ResumeTiming();
  }
  static const char* const names[] = {"name", "path", "title", "words", "composer", "maker", "size", "date"};
  state.SetLabel(names[state.range(0)]);
}
BENCHMARK(BM_SortTable)->DenseRange(0, 7)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace melvorin
