#include "scan/walk_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <compare>
#include <string_view>

namespace melvorin {
namespace {

constexpr int kFolderOpenFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

unsigned char foldedAscii(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte + ('a' - 'A')) : byte;
}

// Paths of deep trees outgrow PATH_MAX: such a path is opened a stretch of components at a time, each
// stretch relative to the folder before it.
int openLongFolderPath(const std::string& path) {
  constexpr std::size_t kStretch = PATH_MAX - 1;
  int current = ::open(path.starts_with('/') ? "/" : ".", kFolderOpenFlags);
  std::size_t begin = 0;
  while (current >= 0) {
    begin = path.find_first_not_of('/', begin);
    if (begin == std::string::npos) {
      return current;
    }
    std::size_t end = path.size();
    if (end - begin > kStretch) {
      end = path.rfind('/', begin + kStretch);
      if (end == std::string::npos || end <= begin) {
        end = path.size();  // a single name this long: the system refuses it
      }
    }
    const int next = ::openat(current, path.substr(begin, end - begin).c_str(), kFolderOpenFlags);
    ::close(current);
    current = next;
    begin = end;
  }
  return -1;
}

int openFolderPath(const std::string& path) {
  return path.size() < PATH_MAX ? ::open(path.c_str(), kFolderOpenFlags) : openLongFolderPath(path);
}

bool isFolderEntry(int folderFd, const dirent& entry) {
  if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) {
    return entry.d_type == DT_DIR;
  }
  struct stat status {};
  return ::fstatat(folderFd, entry.d_name, &status, 0) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace

bool precedesInNameOrder(const std::string& a, const std::string& b) {
  const auto folded = std::lexicographical_compare_three_way(
      a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) { return foldedAscii(x) <=> foldedAscii(y); });
  return folded != 0 ? folded < 0 : a < b;
}

OpenFolder::OpenFolder(const std::string& path) {
  const int fd = openFolderPath(path);
  if (fd < 0) {
    return;
  }
  struct stat status {};
  if (::fstat(fd, &status) != 0 || (dir_ = ::fdopendir(fd)) == nullptr) {
    ::close(fd);
    return;
  }
  identity_ = {status.st_dev, status.st_ino};
}

OpenFolder::~OpenFolder() {
  if (dir_ != nullptr) {
    ::closedir(dir_);
  }
}

std::vector<FolderEntry> OpenFolder::readEntries() {
  std::vector<FolderEntry> entries;
  while (const dirent* entry = ::readdir(dir_)) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") {
      continue;
    }
    entries.push_back({std::string(name), isFolderEntry(fd(), *entry)});
  }
  std::sort(entries.begin(), entries.end(),
            [](const FolderEntry& a, const FolderEntry& b) { return precedesInNameOrder(a.name, b.name); });
  return entries;
}

}  // namespace melvorin
