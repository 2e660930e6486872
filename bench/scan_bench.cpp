// The walk and whole melvorin-cli scan runs against the system-call floors, on trees of 20 000, 45 002
// and 200 000 files in 200-file folders, with a warm page cache and (as root) a cold one; and the list update of an
// unchanged tree against a new scan. Compare runs measured in one
// program run: --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench_tree.h"
#include "cli/cli.h"
#include "scan/catalogue_update.h"
#include "scan/walker.h"

namespace {

using melvorin::bench::TreeShape;

const TreeShape& treeOf(std::int64_t index) {
  return index == 0 ? melvorin::bench::kSmallTree : index == 1 ? melvorin::bench::kBigTree : melvorin::bench::kHugeTree;
}

enum Cache : std::int64_t { kWarm = 0, kCold = 1 };

// Empties the page cache, so that every read goes to the disk; false where that is not allowed.
bool dropPageCache() {
  ::sync();
  std::ofstream control("/proc/sys/vm/drop_caches");
  control << "3\n";
  control.flush();
  return static_cast<bool>(control);
}

// Before each iteration of a cold run, outside the timing.
bool prepareCache(benchmark::State& state, std::int64_t cache) {
  if (cache != kCold) return true;
  state.PauseTiming();
  const bool dropped = dropPageCache();
  state.ResumeTiming();
  if (!dropped) state.SkipWithError("the page cache cannot be dropped here (root only)");
  return dropped;
}

void label(benchmark::State& state, const TreeShape& tree, std::int64_t cache) {
  state.SetLabel(std::to_string(tree.files) + " files, " + (cache == kCold ? "cold" : "warm"));
}

// The walk alone. Arguments: tree, readers.
void BM_Walk(benchmark::State& state) {
  const std::string root = melvorin::bench::ensureTree(treeOf(state.range(0)));
  const melvorin::NumericDateTimeTexts texts;
  std::size_t rows = 0;
  for (auto _ : state) {
    const melvorin::WalkResult result =
        melvorin::walk(root, {}, texts, {}, melvorin::systemFileSystem(), static_cast<int>(state.range(1)));
    rows = result.rows.size();
    benchmark::DoNotOptimize(result.rows.data());
  }
  label(state, treeOf(state.range(0)), kWarm);
  state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_Walk)
    ->ArgsProduct({{1}, {1, 2, 4, 8, 16, 32}})
    ->ArgNames({"tree", "readers"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A new scan into the table, as the window's scan makes it: the measure for the update below.
void BM_ScanIntoTable(benchmark::State& state) {
  const std::string root = melvorin::bench::ensureTree(melvorin::bench::kBigTree);
  const melvorin::NumericDateTimeTexts texts;
  for (auto _ : state) {
    melvorin::SongTable table;
    table.fill(melvorin::walk(root, {}, texts, {}, melvorin::systemFileSystem()).rows, melvorin::FillMarks::None);
    benchmark::DoNotOptimize(table.rowCount());
  }
  label(state, melvorin::bench::kBigTree, kWarm);
}
BENCHMARK(BM_ScanIntoTable)->Unit(benchmark::kMillisecond)->UseRealTime();

// The update of a table from the unchanged tree it was scanned from: every file is known, no head is
// read. Argument: the rows carry their native paths (0), or only their folder and name texts, as
// rows from a list file do (1).
void BM_UpdateUnchanged(benchmark::State& state) {
  const std::string root = melvorin::bench::ensureTree(melvorin::bench::kBigTree);
  const melvorin::NumericDateTimeTexts texts;
  std::vector<melvorin::SongRow> rows = melvorin::walk(root, {}, texts, {}, melvorin::systemFileSystem()).rows;
  if (state.range(0) == 1)
    for (melvorin::SongRow& row : rows) row.nativePath.clear();
  melvorin::SongTable table;
  table.fill(std::move(rows), melvorin::FillMarks::None);
  for (auto _ : state) {
    const melvorin::CatalogueUpdate update =
        melvorin::updateCatalogue(table, root, {}, texts, {}, melvorin::systemFileSystem());
    if (update.counts.kept != table.rowCount()) state.SkipWithError("a file was not known");
  }
  state.SetLabel(std::string(state.range(0) == 1 ? "list-file rows" : "scanned rows") + ", 45002 files, warm");
}
BENCHMARK(BM_UpdateUnchanged)->Arg(0)->Arg(1)->ArgName("listRows")->Unit(benchmark::kMillisecond)->UseRealTime();

// A whole melvorin-cli scan, the list file written. Arguments: tree, readers (0: the default), cache.
void BM_CliScan(benchmark::State& state) {
  const std::string root = melvorin::bench::ensureTree(treeOf(state.range(0)));
  const std::string list = (std::filesystem::temp_directory_path() / "melvorin-bench-scan.mlv").string();
  std::vector<std::string> arguments{"scan", root, "-o", list};
  if (state.range(1) > 0) arguments.insert(arguments.end(), {"--jobs", std::to_string(state.range(1))});
  for (auto _ : state) {
    if (!prepareCache(state, state.range(2))) break;
    std::istringstream in;
    std::ostringstream out, err;
    if (melvorin::cli::run(arguments, in, out, err) != melvorin::cli::kExitOk) state.SkipWithError(err.str().c_str());
  }
  label(state, treeOf(state.range(0)), state.range(2));
  std::filesystem::remove(list);
}
BENCHMARK(BM_CliScan)
    ->ArgsProduct({{0, 1, 2}, {0, 1, 2, 4, 8, 16, 32}, {kWarm, kCold}})
    ->ArgNames({"tree", "readers", "cold"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A whole melvorin-cli update of a list scanned from the unchanged tree, the list file read and the new
// one written: against BM_CliScan with the default readers. Arguments: tree, cache.
void BM_CliUpdateUnchanged(benchmark::State& state) {
  const TreeShape& tree = treeOf(state.range(0));
  const std::string root = melvorin::bench::ensureTree(tree);
  const std::string old = (std::filesystem::temp_directory_path() / "melvorin-bench-old.mlv").string();
  const std::string list = (std::filesystem::temp_directory_path() / "melvorin-bench-updated.mlv").string();
  std::istringstream noInput;
  std::ostringstream scanOut, scanErr;
  if (melvorin::cli::run({"scan", root, "-o", old}, noInput, scanOut, scanErr) != melvorin::cli::kExitOk)
    state.SkipWithError(scanErr.str().c_str());
  for (auto _ : state) {
    if (!prepareCache(state, state.range(1))) break;
    std::ostringstream out, err;
    if (melvorin::cli::run({"update", old, "-o", list}, noInput, out, err) != melvorin::cli::kExitOk)
      state.SkipWithError(err.str().c_str());
  }
  label(state, tree, state.range(1));
  std::filesystem::remove(old);
  std::filesystem::remove(list);
}
BENCHMARK(BM_CliUpdateUnchanged)
    ->ArgsProduct({{1, 2}, {kWarm, kCold}})
    ->ArgNames({"tree", "cold"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Lists the tree breadth first, one folder open at a time; `visit(dir, folder, entry)` is called for every
// entry but "." and ".." and says whether the entry is a folder to enter. What the floors share.
template <class Visit>
void walkTree(const std::string& root, Visit visit) {
  std::deque<std::string> pending{root};
  while (!pending.empty()) {
    const std::string folder = std::move(pending.front());
    pending.pop_front();
    DIR* dir = ::opendir(folder.c_str());
    while (const dirent* entry = ::readdir(dir)) {
      const std::string_view name = entry->d_name;
      if (name == "." || name == "..") continue;
      if (visit(dir, folder, *entry)) pending.push_back(folder + "/" + std::string(name));
    }
    ::closedir(dir);
  }
}

// What the system calls of a scan cost when made one after the other: list every folder, stat every
// entry, and open, read the head of and close every karaoke file. Arguments: tree, cache.
void BM_SystemCallFloor(benchmark::State& state) {
  const std::string root = melvorin::bench::ensureTree(treeOf(state.range(0)));
  std::array<char, 8192> head{};
  std::size_t files = 0;
  for (auto _ : state) {
    if (!prepareCache(state, state.range(1))) break;
    files = 0;
    walkTree(root, [&](DIR* dir, const std::string&, const dirent& entry) {
      struct stat status {};
      ::fstatat(::dirfd(dir), entry.d_name, &status, 0);
      if (S_ISDIR(status.st_mode)) return true;
      if (melvorin::isKaraokeName(entry.d_name)) {
        const int fd = ::openat(::dirfd(dir), entry.d_name, O_RDONLY | O_CLOEXEC);
        benchmark::DoNotOptimize(::read(fd, head.data(), head.size()));
        ::close(fd);
        ++files;
      }
      return false;
    });
  }
  label(state, treeOf(state.range(0)), state.range(1));
  state.counters["rows"] = static_cast<double>(files);
}
BENCHMARK(BM_SystemCallFloor)
    ->ArgsProduct({{0, 1}, {kWarm, kCold}})
    ->ArgNames({"tree", "cold"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A chain of folders with 200-letter names and one karaoke file at the bottom, its path far beyond
// PATH_MAX; made once under /tmp with calls relative to each folder. Argument: levels.
std::string deepTree(int levels) {
  const std::string root = "/tmp/melvorin-bench-deep-" + std::to_string(levels);
  const std::string complete = root + ".complete";
  if (std::filesystem::exists(complete)) return root;
  std::filesystem::create_directories(root);
  int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  for (int level = 0; level < levels; ++level) {
    const std::string name = std::to_string(level) + std::string(195, 'd');
    ::mkdirat(fd, name.c_str(), 0755);
    const int next = ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ::close(fd);
    fd = next;
  }
  ::close(::openat(fd, "bottom.kar", O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
  ::close(fd);
  std::ofstream(complete) << "complete\n";
  return root;
}

void BM_DeepTreeWalk(benchmark::State& state) {
  const std::string root = deepTree(static_cast<int>(state.range(0)));
  const melvorin::NumericDateTimeTexts texts;
  for (auto _ : state) {
    const melvorin::WalkResult result = melvorin::walk(root, {}, texts, {}, melvorin::systemFileSystem());
    if (result.rows.size() != 1) state.SkipWithError("the bottom file was not found");
  }
}
BENCHMARK(BM_DeepTreeWalk)->Arg(1000)->Arg(5000)->ArgName("levels")->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor a parallel scan can reach: the tree listed first, then N threads, each taking the next
// karaoke file to open, fstat, read 8 KB of and close. Arguments: tree, threads, cache.
void BM_ParallelFloor(benchmark::State& state) {
  const std::string root = melvorin::bench::ensureTree(treeOf(state.range(0)));
  const int threads = static_cast<int>(state.range(1));
  for (auto _ : state) {
    if (!prepareCache(state, state.range(2))) break;
    std::vector<std::string> files;
    walkTree(root, [&](DIR*, const std::string& folder, const dirent& entry) {
      if (entry.d_type == DT_DIR) return true;
      if (melvorin::isKaraokeName(entry.d_name)) files.push_back(folder + "/" + entry.d_name);
      return false;
    });
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < threads; ++t)
      readers.emplace_back([&] {
        std::array<char, 8192> head{};
        for (std::size_t i; (i = next++) < files.size();) {
          const int fd = ::open(files[i].c_str(), O_RDONLY | O_CLOEXEC);
          struct stat status {};
          ::fstat(fd, &status);
          benchmark::DoNotOptimize(::read(fd, head.data(), head.size()));
          ::close(fd);
        }
      });
    for (std::thread& reader : readers) reader.join();
  }
  label(state, treeOf(state.range(0)), state.range(2));
}
BENCHMARK(BM_ParallelFloor)
    ->ArgsProduct({{0, 1, 2}, {8, 16, 32}, {kWarm, kCold}})
    ->ArgNames({"tree", "threads", "cold"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
