#include "platform/replace_target.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/failure.h"
#include "platform/file_system.h"

namespace melvorin {
namespace {

// As many links as the kernel itself follows in one path.
constexpr int kMaxLinks = 40;

[[noreturn]] void fail(int error, const std::string& path) { throw Failure::system(error, path); }

// The path that the link at `link` points to; a relative target counts from the link's folder.
std::string linkTarget(const std::string& link, const std::string& reported) {
  std::vector<char> buffer(256);
  for (;;) {
    const ssize_t length = ::readlink(link.c_str(), buffer.data(), buffer.size());
    if (length < 0) fail(errno, reported);
    if (static_cast<std::size_t>(length) < buffer.size()) {
      const std::string target(buffer.data(), static_cast<std::size_t>(length));
      if (target.starts_with('/')) return target;
      const std::string folder = parentFolder(link);
      if (folder.empty()) return target;
      return folder == "/" ? "/" + target : folder + "/" + target;
    }
    buffer.resize(buffer.size() * 2);
  }
}

bool sameEntry(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

}  // namespace

ReplaceTarget replaceTargetOf(const std::string& path) {
  struct stat followed {};
  const bool present = ::stat(path.c_str(), &followed) == 0;
  if (!present && errno != ENOENT) fail(errno, path);
  if (present) {
    if (S_ISFIFO(followed.st_mode) || S_ISCHR(followed.st_mode)) return {ReplaceTarget::Kind::Stream, path};
    if (S_ISSOCK(followed.st_mode)) return {ReplaceTarget::Kind::Socket, path};
    if (S_ISDIR(followed.st_mode)) fail(EISDIR, path);
    if (!S_ISREG(followed.st_mode)) fail(ENOTSUP, path);
  }
  std::string target = path;
  for (int links = 0;; ++links) {
    struct stat entry {};
    const bool found = ::lstat(target.c_str(), &entry) == 0;
    if (!found && errno != ENOENT) fail(errno, path);
    if (!found || !S_ISLNK(entry.st_mode)) {
      // A file that is there although its chain of names ends elsewhere was reached through a link
      // that only the kernel follows (/proc/self/fd/N of a deleted file): it has no name to replace.
      if (present && !(found && sameEntry(entry, followed))) return {ReplaceTarget::Kind::Stream, path};
      break;  // the file itself, a new file, or a dangling link's target, created there
    }
    if (links == kMaxLinks) fail(ELOOP, path);
    target = linkTarget(target, path);
  }
  return {ReplaceTarget::Kind::File, target};
}

}  // namespace melvorin
