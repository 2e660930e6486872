#include "platform/save_temporary.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <string_view>

#include "platform/file_system.h"
#include "platform/folder_listing.h"
#include "platform/process_gone.h"

namespace melvorin {
namespace {

// Room for the rest of the temporary's name within the 255 bytes of a name.
constexpr std::size_t kNameBytesKept = 200;
constexpr std::string_view kRandomPart = "XXXXXX";

std::string nameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// ".<name>.melvorin-save-": what every temporary of saves of `path` starts with.
std::string temporaryPrefix(const std::string& path) {
  const std::string name = nameOf(path);
  return "." + name.substr(0, std::min(name.size(), kNameBytesKept)) + ".melvorin-save-";
}

std::string folderOf(const std::string& path) {
  const std::string folder = parentFolder(path);
  return folder.empty() ? "." : folder;
}

// The saving process of a temporary's name after the prefix ("<pid>-XXXXXX"); 0 when it is no such name.
pid_t saverOf(std::string_view rest) {
  const std::size_t dash = rest.find('-');
  if (dash == std::string_view::npos || rest.size() - dash - 1 != kRandomPart.size()) return 0;
  pid_t pid = 0;
  const auto [end, error] = std::from_chars(rest.data(), rest.data() + dash, pid);
  if (error != std::errc() || end != rest.data() + dash || pid <= 0) return 0;
  const bool randomPart = std::all_of(rest.begin() + static_cast<std::ptrdiff_t>(dash) + 1, rest.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  });
  return randomPart ? pid : 0;
}

}  // namespace

std::string saveTemporaryPattern(const std::string& path) {
  const std::string folder = parentFolder(path);
  const std::string inFolder = folder.empty() ? "" : (folder == "/" ? "/" : folder + "/");
  return inFolder + temporaryPrefix(path) + std::to_string(::getpid()) + "-" + std::string(kRandomPart);
}

void removeStaleSaveTemporaries(const std::string& path) {
  OpenFolder folder(folderOf(path));
  if (!folder.isOpen()) return;
  const std::string prefix = temporaryPrefix(path);
  for (const FolderEntry& entry : folder.readEntries()) {
    if (entry.kind != EntryKind::File || !entry.name.starts_with(prefix)) continue;
    const pid_t saver = saverOf(std::string_view(entry.name).substr(prefix.size()));
    struct stat status {};
    // Only a plain file, not a link that happens to bear such a name.
    if (saver == 0 || !processIsGone(saver) ||
        ::fstatat(folder.fd(), entry.name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(status.st_mode))
      continue;
    ::unlinkat(folder.fd(), entry.name.c_str(), 0);
  }
}

}  // namespace melvorin
