// The header rewrite of 45 002 karaoke files (their "$" copies with new texts) against copying the same
// files with cp, in one program run: --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true.
// The copies of a run are removed before the next one, outside the timing; the second rewrite finds the
// copies of the first and checks that they came from the same sources before it replaces them.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>

#include "bench_tree.h"
#include "file_ops/header_rewrite.h"

extern char** environ;

namespace {

using melvorin::bench::TreeShape;

// Its own tree: the "$" copies must not reach the scan benchmarks' trees.
constexpr TreeShape kRewriteTree{"/tmp/melvorin-bench-rewrite-tree", 15, 14, 45002};

// The tree's karaoke files with new texts, as a scan and some edits leave them.
melvorin::SongTable treeTable(const TreeShape& tree) {
  std::vector<melvorin::SongRow> rows;
  for (int number = 0; number < tree.files; ++number) {
    const std::string folder = melvorin::bench::folderOf(tree, number) + "/";
    const std::string name = "song " + std::to_string(number) + ".kar";
    rows.push_back(melvorin::SongRow{melvorin::RowCells{"", name, folder, "New title " + std::to_string(number),
                                                        "Words author", "Composer", "Made by", "1", "", ""},
                                     folder + name});
  }
  melvorin::SongTable table;
  table.fill(std::move(rows), melvorin::FillMarks::None);
  return table;
}

void removeCopies(const TreeShape& tree) {
  for (const auto& entry : std::filesystem::recursive_directory_iterator(tree.root)) {
    if (entry.path().filename().string().starts_with("$")) std::filesystem::remove(entry.path());
  }
}

void BM_RewriteHeaders(benchmark::State& state) {
  melvorin::bench::ensureTree(kRewriteTree, melvorin::bench::wholeKaraokeFile);
  const melvorin::SongTable table = treeTable(kRewriteTree);
  const bool replacing = state.range(0) != 0;
  removeCopies(kRewriteTree);
  if (replacing) melvorin::rewriteHeaders(table, melvorin::systemFileSystem(), false, {});
  for (auto _ : state) {
    if (!replacing) {
      state.PauseTiming();
      removeCopies(kRewriteTree);
      state.ResumeTiming();
    }
    const melvorin::HeaderRewriteResult result =
        melvorin::rewriteHeaders(table, melvorin::systemFileSystem(), false, {});
    if (result.rewritten != kRewriteTree.files) state.SkipWithError("not every file was rewritten");
  }
  removeCopies(kRewriteTree);
  state.SetLabel(replacing ? "replacing the earlier copies" : "new copies");
}
BENCHMARK(BM_RewriteHeaders)->Arg(0)->Arg(1)->ArgName("replacing")->Unit(benchmark::kMillisecond)->UseRealTime();

// cp -r of the same tree into a fresh folder.
void BM_CopyWithCp(benchmark::State& state) {
  melvorin::bench::ensureTree(kRewriteTree, melvorin::bench::wholeKaraokeFile);
  const std::string target = std::string(kRewriteTree.root) + "-cp";
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(target);
    state.ResumeTiming();
    const char* const arguments[] = {"cp", "-r", kRewriteTree.root, target.c_str(), nullptr};
    pid_t pid = 0;
    int status = 0;
    if (::posix_spawn(&pid, "/bin/cp", nullptr, nullptr, const_cast<char* const*>(arguments), environ) != 0 ||
        ::waitpid(pid, &status, 0) != pid || status != 0) {
      state.SkipWithError("cp failed");
    }
  }
  std::filesystem::remove_all(target);
}
BENCHMARK(BM_CopyWithCp)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
