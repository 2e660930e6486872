#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <deque>
#include <string>

#include "bench_tree.h"
#include "scan/walker.h"

namespace {

void BM_Walk(benchmark::State& state) {
  const std::string root = melvorin::bench::ensureTree(melvorin::bench::kBigTree);
  const melvorin::NumericDateTimeTexts texts;
  std::size_t rows = 0;
  for (auto _ : state) {
    const melvorin::WalkResult result = melvorin::walk(root, {}, texts);
    rows = result.rows.size();
    benchmark::DoNotOptimize(result.rows.data());
  }
  state.counters["rows"] = static_cast<double>(rows);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * rows));
}
BENCHMARK(BM_Walk)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the system calls alone cost: list every folder, stat every entry, and open, read the head of and
// close every karaoke file.
void BM_SystemCallFloor(benchmark::State& state) {
  const std::string root = melvorin::bench::ensureTree(melvorin::bench::kBigTree);
  std::array<char, 8192> head{};
  std::size_t files = 0;
  for (auto _ : state) {
    files = 0;
    std::deque<std::string> pending{root};
    while (!pending.empty()) {
      const std::string folder = std::move(pending.front());
      pending.pop_front();
      DIR* dir = ::opendir(folder.c_str());
      while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") {
          continue;
        }
        struct stat status {};
        ::fstatat(::dirfd(dir), entry->d_name, &status, 0);
        if (S_ISDIR(status.st_mode)) {
          pending.push_back(folder + "/" + name);
        } else if (melvorin::isKaraokeName(name)) {
          const int fd = ::openat(::dirfd(dir), entry->d_name, O_RDONLY | O_CLOEXEC);
          benchmark::DoNotOptimize(::read(fd, head.data(), head.size()));
          ::close(fd);
          ++files;
        }
      }
      ::closedir(dir);
    }
  }
  state.counters["rows"] = static_cast<double>(files);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * files));
}
BENCHMARK(BM_SystemCallFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
