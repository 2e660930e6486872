#include "platform/folder_listing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <memory>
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

EntryKind kindOfEntry(int folderFd, const dirent64& entry) {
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

OpenFolder::OpenFolder(const std::string& path) : fd_(openFolderPath(path)) { learnIdentity(); }

OpenFolder::OpenFolder(const OpenFolder& parent, const std::string& name)
    : fd_(parent.isOpen() ? ::openat(parent.fd(), name.c_str(), kFolderOpenFlags) : -1) {
  learnIdentity();
}

void OpenFolder::learnIdentity() {
  struct stat status {};
  if (fd_ >= 0 && ::fstat(fd_, &status) != 0) {
    ::close(fd_);
    fd_ = -1;
  }
  identity_ = {status.st_dev, status.st_ino};
}

OpenFolder::~OpenFolder() {
  if (fd_ >= 0) {
    ::close(fd_);
  }
}

std::vector<FolderEntry> OpenFolder::readEntries() {
  constexpr std::size_t kBufferSize = 256 * 1024;
  // One buffer per thread, reused for every folder, so that a walk does not fault in fresh pages each time.
  thread_local const std::unique_ptr<char[]> buffer(new char[kBufferSize]);
  std::vector<FolderEntry> entries;
  for (;;) {
    const ssize_t got = ::getdents64(fd_, buffer.get(), kBufferSize);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;  // the end, or a folder that went away: what was listed stays
    for (ssize_t offset = 0; offset < got;) {
      const auto& entry = *reinterpret_cast<const dirent64*>(buffer.get() + offset);
      offset += entry.d_reclen;
      const std::string_view name = entry.d_name;
      if (name == "." || name == "..") {
        continue;
      }
      entries.push_back({std::string(name), kindOfEntry(fd_, entry)});
    }
  }
  return entries;
}

}  // namespace melvorin
