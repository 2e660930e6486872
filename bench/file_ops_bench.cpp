#include <benchmark/benchmark.h>

#include "file_ops/complex_rename.h"
#include "file_ops/smart_rename.h"
#include "platform/cp1251.h"
#include "realistic_catalogue.h"

namespace melvorin {
namespace {

// The smart rename's matching over every row, without the disk work: the word is in no row, so all
// ten cells of every row are looked at (folded, or as they are with the case option); a short word, so
// that short cells are folded too.
void BM_SmartRenameMatching(benchmark::State& state) {
  SongTable table = bench::realisticCatalogue();
  const std::string word = utf8ToCp1251("Жжж");
  const bool matchCase = state.range(0) != 0;
  for (auto _ : state) benchmark::DoNotOptimize(prefixedNames(table, word, SmartRenameCondition::NotInName, matchCase));
  state.SetLabel(matchCase ? "case-sensitive" : "folded");
}
BENCHMARK(BM_SmartRenameMatching)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The complex rename's new names for every row, without the disk work: title, words author, the old
// name and the date and time, joined by " -- ".
void BM_ComplexRenameNames(benchmark::State& state) {
  const SongTable table = bench::realisticCatalogue();
  ComplexRenameRequest request;
  request.parts = {NamePart::Title, NamePart::WordsAuthor, NamePart::DiskName, NamePart::DateTime};
  request.separator = " -- ";
  for (auto _ : state) {
    for (int row = 1; row <= table.rowCount(); ++row)
      benchmark::DoNotOptimize(complexRenameName(table, row, request, "18.12.2026  14.05.09", false));
  }
}
BENCHMARK(BM_ComplexRenameNames)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace melvorin
