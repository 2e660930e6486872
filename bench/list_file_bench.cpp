#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "model/song_table.h"
#include "store/list_file.h"

namespace melvorin {
namespace {

constexpr int kRows = 45'002;

// Texts of a typical size: long enough that most cells live on the heap, as real catalogues do.
SongTable catalogue() {
  SongTable table;
  table.setRowCount(kRows);
  for (int row = 1; row <= kRows; ++row) {
    const std::string n = std::to_string(row);
    const RowCells cells = {n,
                            "Performer " + n + " - Song title number " + n + ".kar",
                            "/home/user/Karaoke/Collection " + std::to_string(row % 97) + "/",
                            "Performer " + n + " - Song title number " + n,
                            "Words author " + n,
                            "Composer " + n,
                            "Made with a karaoke tool, www.example.com",
                            std::to_string(30'000 + row),
                            "12.03.2003",
                            "14:05:09"};
    for (int column = 0; column < kColumnCount; ++column)
      table.setCell(column, row, cells[static_cast<std::size_t>(column)]);
  }
  return table;
}

std::string benchFile() { return "/tmp/melvorin_list_bench_" + std::to_string(::getpid()) + ".mlv"; }

double residentMegabytes() {
  long pages = 0, resident = 0;
  std::ifstream("/proc/self/statm") >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The resident size of a process that has opened the list, measured once, before any other benchmark
// has grown the heap: the first start of the program opening a big catalogue.
void BM_ResidentSizeAfterOpen(benchmark::State& state) {
  static const auto sizes = [] {
    writeListFile(benchFile(), catalogue(), systemFileSystem());
    ::malloc_trim(0);
    const double before = residentMegabytes();
    static SongTable table;  // kept, as the program keeps its table
    table.fill(readListFile(benchFile(), systemFileSystem()), FillMarks::FromNumberText);
    std::remove(benchFile().c_str());
    return std::pair{before, residentMegabytes()};
  }();
  for (auto _ : state) benchmark::DoNotOptimize(sizes);
  state.counters["rss_mb"] = sizes.second;
  state.counters["rss_growth_mb"] = sizes.second - sizes.first;
}
// Registered first, so that it measures a fresh heap.
BENCHMARK(BM_ResidentSizeAfterOpen)->Iterations(1);

void BM_EncodeListFile(benchmark::State& state) {
  const SongTable table = catalogue();
  // Into a writer that only counts, as the save does into its file, piece by piece.
  std::size_t bytes = 0;
  const PieceWriter count = [&bytes](std::string_view piece) { bytes += piece.size(); };
  for (auto _ : state) encodeListFile(table, count);
  benchmark::DoNotOptimize(bytes);
}
BENCHMARK(BM_EncodeListFile)->Unit(benchmark::kMillisecond);

void BM_WriteListFile(benchmark::State& state) {
  const SongTable table = catalogue();
  for (auto _ : state) {
    writeListFile(benchFile(), table, systemFileSystem());
  }
  std::remove(benchFile().c_str());
}
BENCHMARK(BM_WriteListFile)->Unit(benchmark::kMillisecond);

void BM_DecodeListFile(benchmark::State& state) {
  const std::string bytes = encodeListFile(catalogue());
  for (auto _ : state) benchmark::DoNotOptimize(decodeListFile(bytes));
}
BENCHMARK(BM_DecodeListFile)->Unit(benchmark::kMillisecond);

void BM_ReadListFile(benchmark::State& state) {
  writeListFile(benchFile(), catalogue(), systemFileSystem());
  for (auto _ : state) benchmark::DoNotOptimize(readListFile(benchFile(), systemFileSystem()));
  std::remove(benchFile().c_str());
}
BENCHMARK(BM_ReadListFile)->Unit(benchmark::kMillisecond);

// Opening a list, as the open command does: read, then fill the table.
void BM_OpenListFile(benchmark::State& state) {
  writeListFile(benchFile(), catalogue(), systemFileSystem());
  for (auto _ : state) {
    SongTable table;
    table.fill(readListFile(benchFile(), systemFileSystem()), FillMarks::FromNumberText);
    benchmark::DoNotOptimize(table.rowCount());
  }
  std::remove(benchFile().c_str());
}
BENCHMARK(BM_OpenListFile)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace melvorin
