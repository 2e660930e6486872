#include "platform/folder_listing.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <string_view>

namespace melvorin {
namespace {

constexpr int kFolderOpenFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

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

EntryKind kindOfMode(mode_t mode) {
  if (S_ISDIR(mode)) return EntryKind::Folder;
  return S_ISREG(mode) ? EntryKind::File : EntryKind::Other;
}

EntryKind kindOfEntry(int folderFd, const dirent& entry) {
  switch (entry.d_type) {
    case DT_DIR:
      return EntryKind::Folder;
    case DT_REG:
      return EntryKind::File;
    case DT_LNK:
    case DT_UNKNOWN: {
      struct stat status {};
      return ::fstatat(folderFd, entry.d_name, &status, 0) == 0 ? kindOfMode(status.st_mode) : EntryKind::Other;
    }
    default:
      return EntryKind::Other;
  }
}

}  // namespace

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
    entries.push_back({std::string(name), kindOfEntry(fd(), *entry)});
  }
  return entries;
}

}  // namespace melvorin
