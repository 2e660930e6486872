/*
 * Makes a folder that only the effective user may enter and hands out uniquely named files and
 * links in it. The constructor creates or adopts the folder, checks it, then clears leftovers. The
 * pid that createFile() puts first in a name is what makerOf() reads back in a later run to decide
 * whether the entry may go.
 */
#include "platform/private_temporary_folder.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>

#include "platform/failure.h"
#include "platform/folder_listing.h"
#include "platform/process_gone.h"

namespace melvorin {
namespace {

[[noreturn]] void fail(int error, const std::string& path) { throw Failure::system(error, path); }

std::string baseFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  struct stat status {};
  if (runtime != nullptr && *runtime == '/' && ::stat(runtime, &status) == 0 && S_ISDIR(status.st_mode)) return runtime;
  return "/tmp";
}

// The process that made a file of the folder, from its name "<pid>-..."; 0 for a name of another form.
pid_t makerOf(const std::string& name) {
  // "812-list-a1B2c3" gives 812; "812" and "list-1" give 0, which processIsGone() does not count
  // as gone, so such entries stay.
  pid_t pid = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), pid);
  return error == std::errc() && end != name.data() + name.size() && *end == '-' ? pid : 0;
}

}  // namespace

PrivateTemporaryFolder::PrivateTemporaryFolder(const std::string& base)
    : path_(base + (base == "/tmp" ? "/melvorin-" + std::to_string(::geteuid()) : "/melvorin")) {
  if (::mkdir(path_.c_str(), 0700) != 0 && errno != EEXIST) fail(errno, path_);
  struct stat status {};
  // lstat() sees a link under this name as a link, so it is refused with EACCES whatever folder it
  // leads to.
  if (::lstat(path_.c_str(), &status) != 0) fail(errno, path_);
  if (!S_ISDIR(status.st_mode) || status.st_uid != ::geteuid()) fail(EACCES, path_);
  // A mode of 0755 leaves 055 under the mask and is narrowed to 0700; 0700 leaves 0 and needs no
  // call.
  if ((status.st_mode & 077) != 0 && ::chmod(path_.c_str(), 0700) != 0) fail(errno, path_);
  removeFilesOfEndedRuns();
}

PrivateTemporaryFolder& PrivateTemporaryFolder::ofThisRun() {
  // Built on the first call, so the clearing happens once per run; if the constructor throws, the
  // next call tries again.
  static PrivateTemporaryFolder folder(baseFolder());
  return folder;
}

std::string PrivateTemporaryFolder::createFile(std::string_view stem, std::string_view suffix) const {
  std::string path =
      path_ + "/" + std::to_string(::getpid()) + "-" + std::string(stem) + "-XXXXXX" + std::string(suffix);
  // The six X stand before the suffix, so its length must be given; the chosen name is written
  // into `path` in place.
  const int fd = ::mkostemps(path.data(), static_cast<int>(suffix.size()), O_CLOEXEC);
  if (fd < 0) fail(errno, path);
  ::close(fd);
  return path;
}

// Nobody else may enter the folder, so the free name that the new file took stays free for the link.
std::string PrivateTemporaryFolder::createLink(const std::string& target, std::string_view stem,
                                               std::string_view suffix) const {
  const std::string path = createFile(stem, suffix);
  if (::unlink(path.c_str()) != 0 || ::symlink(target.c_str(), path.c_str()) != 0) fail(errno, path);
  return path;
}

void PrivateTemporaryFolder::removeFilesOfEndedRuns() const {
  OpenFolder folder(path_);
  if (!folder.isOpen()) return;
  for (const FolderEntry& entry : folder.readEntries()) {
    if (processIsGone(makerOf(entry.name))) ::unlinkat(folder.fd(), entry.name.c_str(), 0);
  }
}

}  // namespace melvorin
