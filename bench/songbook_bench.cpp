// The song book of a whole catalogue: written as a PDF file, and the preview of its first page of songs.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "platform/file_system.h"
#include "realistic_catalogue.h"
#include "songbook/songbook.h"
#include "songbook/songbook_painter.h"
#include "window_bench.h"

namespace melvorin {
namespace {

const BookFonts& fonts() {
  static const BookFonts loaded = loadBookFonts(systemFileSystem());
  return loaded;
}

SongbookOptions bookOptions() {
  SongbookOptions options;
  options.date = "19.12.2026";
  options.content.otherHeading = "Other";
  return options;
}

// Content, layout, PDF and the atomic write of the file.
void BM_SongbookPdf(benchmark::State& state) {
  const SongTable table = bench::realisticCatalogue(static_cast<int>(state.range(0)));
  const std::string path = (std::filesystem::temp_directory_path() / "melvorin-bench-songbook.pdf").string();
  for (auto _ : state) writeSongbookPdf(table, bookOptions(), fonts(), systemFileSystem(), path);
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
  std::filesystem::remove(path);
}
BENCHMARK(BM_SongbookPdf)->Arg(bench::kCatalogueRows)->Unit(benchmark::kMillisecond);

// What the window does when a choice changes: the first pages laid out and the page of songs drawn.
void BM_SongbookPreview(benchmark::State& state) {
  const SongTable table = bench::realisticCatalogue();
  const SongbookPainter painter(fonts());
  for (auto _ : state) {
    const SongbookOptions options = bookOptions();
    const std::vector<SongbookPage> pages = songbookPages(table, options, BookFontMeasure(fonts()), 2);
    benchmark::DoNotOptimize(painter.image(pages[1], pageGeometry(options.paper), 110));
  }
}
BENCHMARK(BM_SongbookPreview)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace melvorin

int main(int argc, char** argv) {
  return melvorin::bench::runWindowBenchmarks(argc, argv, [] {});
}
