#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>

#include "scan/walker.h"

namespace {

// 45 002 karaoke files and one text file per folder, in 225 folders below the root (15 folders of 14
// subfolders each); built once and reused.
constexpr int kTopFolders = 15;
constexpr int kSubfoldersEach = 14;
constexpr int kFileCount = 45002;
constexpr int kFolderCount = kTopFolders * (1 + kSubfoldersEach);
const std::string kTreeRoot = "/tmp/melvorin-bench-tree";
const std::string kCompleteMarker = kTreeRoot + "/.complete-v2";

void appendText(std::string& bytes, char type, const std::string& text) {
  bytes += '\0';
  bytes += '\xff';
  bytes += type;
  bytes += static_cast<char>(text.size());
  bytes += text;
}

// A karaoke MIDI file of a few KB: header, a track name, the tagged text lines, then note events.
std::string karaokeFile(int number) {
  std::string bytes("MThd\0\0\0\6\0\1\0\2\1\xe0MTrk\0\0\0\0", 22);
  appendText(bytes, '\x03', "Song " + std::to_string(number));
  appendText(bytes, '\x01', "@KMIDI KARAOKE FILE");
  appendText(bytes, '\x01', "@LENGL");
  appendText(bytes, '\x01', "@TPerformer " + std::to_string(number % 700));
  appendText(bytes, '\x01', "@TTitle of song " + std::to_string(number));
  appendText(bytes, '\x01', "@IWords by someone");
  const std::size_t size = 2048 + static_cast<std::size_t>(number % 7) * 512;
  while (bytes.size() < size) {
    bytes += std::string("\x60\x90\x3c\x64\x60\x80\x3c\x00", 8);
  }
  return bytes;
}

std::string folderOf(int number) {
  const int folder = number % kFolderCount;
  const int top = folder / (1 + kSubfoldersEach);
  const int sub = folder % (1 + kSubfoldersEach);
  const std::string topPath = kTreeRoot + "/artist " + std::to_string(top);
  return sub == 0 ? topPath : topPath + "/album " + std::to_string(sub);
}

void ensureTree() {
  if (std::filesystem::exists(kCompleteMarker)) {
    return;
  }
  std::filesystem::remove_all(kTreeRoot);
  for (int number = 0; number < kFileCount; ++number) {
    const std::string folder = folderOf(number);
    if (std::filesystem::create_directories(folder)) {
      std::ofstream(folder + "/notes.txt") << "Scanned from the old collection.\n";
    }
    std::ofstream(folder + "/song " + std::to_string(number) + ".kar", std::ios::binary) << karaokeFile(number);
  }
  std::ofstream(kCompleteMarker) << "complete\n";
}

void BM_Walk(benchmark::State& state) {
  ensureTree();
  const melvorin::NumericDateTimeTexts texts;
  std::size_t rows = 0;
  for (auto _ : state) {
    const melvorin::WalkResult result = melvorin::walk(kTreeRoot, {}, texts);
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
  ensureTree();
  std::array<char, 8192> head{};
  std::size_t files = 0;
  for (auto _ : state) {
    files = 0;
    std::deque<std::string> pending{kTreeRoot};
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
