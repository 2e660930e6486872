#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "platform/file_descriptor.h"
#include "platform/file_system.h"
#include "platform/parallel_pieces.h"
#include "platform/replace_target.h"
#include "platform/save_temporary.h"

namespace melvorin {
namespace {

[[noreturn]] void fail(int error, const std::string& path) { throw Failure::system(error, path); }

void writeAll(int fd, std::string_view bytes, const std::string& path) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      fail(errno, path);
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

// A big file is read in pieces at once: most of such a read is the first touch of the memory it goes to and
// the copy, which spread over the cores.
constexpr std::size_t kReadInPiecesFrom = 2 << 20;
constexpr std::size_t kBytesPerReadPiece = 1 << 20;

// Reads the first `length` bytes of an open regular file into `into` without moving its offset; false when
// a piece came short (the file shrank, or a read failed), which a read from the start then tells.
bool readInPieces(int fd, char* into, std::size_t length) {
  std::atomic<bool> whole = true;
  runStretchesAtOnce(length, stretchCount(length, kBytesPerReadPiece),
                     [&](std::size_t, std::size_t begin, std::size_t end) {
                       while (begin < end && whole.load(std::memory_order_relaxed)) {
                         const ssize_t got = ::pread(fd, into + begin, end - begin, static_cast<off_t>(begin));
                         if (got < 0 && errno == EINTR) continue;
                         if (got <= 0) whole = false;
                         if (got > 0) begin += static_cast<std::size_t>(got);
                       }
                     });
  return whole;
}

// The permissions a file created with 0666 would get. The umask can only be read by setting it, so it is
// set back at once.
mode_t newFilePermissions() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// The umask as the process started, read once: reading it means setting it.
mode_t processUmask() {
  static const mode_t mask = [] {
    const mode_t old = ::umask(0);
    ::umask(old);
    return old;
  }();
  return mask;
}

void syncFolder(const std::string& folder) {
  const FileDescriptor fd(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.isOpen()) ::fsync(fd.get());
}

std::string nameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Beside `path`, hidden: "<folder>/.<name>.<suffix>".
std::string hiddenSibling(const std::string& path, std::string_view suffix) {
  const std::size_t slash = path.rfind('/');
  const std::string prefix = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  return prefix + "." + nameOf(path) + "." + std::string(suffix);
}

bool sameEntry(const std::string& a, const std::string& b) {
  struct stat first {
  }, second{};
  return ::lstat(a.c_str(), &first) == 0 && ::lstat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

// 0 or an errno. Where the file system cannot refuse to replace in a rename, a hard link does the same:
// it fails on an existing name.
int moveNoReplace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  if (::link(from.c_str(), to.c_str()) != 0) return errno;
  if (::unlink(from.c_str()) != 0) {
    const int error = errno;
    ::unlink(to.c_str());
    return error;
  }
  return 0;
}

class SystemFileSystem final : public FileSystem {
 public:
  bool exists(const std::string& path) override {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
  }

  bool isFolder(const std::string& path) override {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
  }

  bool isFile(const std::string& path) override {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
  }

  bool sameFile(const std::string& first, const std::string& second) override { return sameEntry(first, second); }

  FileBytes readFile(const std::string& path, std::size_t limit) override {
    const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.isOpen()) fail(errno, path);
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0) fail(errno, path);
    if (S_ISDIR(status.st_mode)) fail(EISDIR, path);
    return readOpened(fd.get(), status, path, limit);
  }

  // Opened without waiting for a FIFO's writer, and refused before any read but for a regular file.
  FileBytes readRegularFile(const std::string& path, std::size_t limit) override {
    const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!fd.isOpen()) fail(errno, path);
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0) fail(errno, path);
    if (!S_ISREG(status.st_mode)) throw Failure::notRegularFile(path);
    return readOpened(fd.get(), status, path, limit);
  }

  static FileBytes readOpened(int fd, const struct stat& status, const std::string& path, std::size_t limit) {
    // One byte more than the size says, so that the end shows without growing; files can still grow.
    const auto expected = static_cast<std::size_t>(std::max<off_t>(status.st_size, 0));
    FileBytes bytes;
    if (!bytes.reserve(std::max<std::size_t>(std::min(limit, expected) + 1, 1 << 16))) fail(ENOMEM, path);
    std::size_t size = 0;
    const std::size_t known = std::min(limit, expected);
    if (S_ISREG(status.st_mode) && known >= kReadInPiecesFrom && readInPieces(fd, bytes.data(), known)) {
      // The rest, if the file grew, is read as any file is.
      if (::lseek(fd, static_cast<off_t>(known), SEEK_SET) < 0) fail(errno, path);
      size = known;
    }
    while (size < limit) {
      if (size == bytes.capacity() && !bytes.reserve(bytes.capacity() * 2)) fail(ENOMEM, path);
      const ssize_t got = ::read(fd, bytes.data() + size, std::min(bytes.capacity(), limit) - size);
      if (got < 0) {
        if (errno == EINTR) continue;
        fail(errno, path);
      }
      if (got == 0) break;
      size += static_cast<std::size_t>(got);
    }
    bytes.setSize(size);
    return bytes;
  }

  FileHead readFileHead(int folderFd, const char* name, std::span<char> buffer) override {
    FileHead head;
    const FileDescriptor fd(::openat(folderFd, name, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!fd.isOpen()) {
      head.error = errno;
      return head;
    }
    struct stat status {};
    const ssize_t count = ::fstat(fd.get(), &status) == 0 ? ::read(fd.get(), buffer.data(), buffer.size()) : -1;
    if (count < 0) {
      head.error = errno;
    } else {
      head.bytes = {buffer.data(), static_cast<std::size_t>(count)};
      head.size = static_cast<std::uint64_t>(status.st_size);
      head.modified = status.st_mtim.tv_sec;
    }
    return head;
  }

  FileStatus fileStatus(int folderFd, const char* name) override {
    FileStatus file;
    struct stat status {};
    if (::fstatat(folderFd, name, &status, 0) != 0) {
      file.error = errno;
    } else {
      file.size = static_cast<std::uint64_t>(status.st_size);
      file.modified = status.st_mtim.tv_sec;
    }
    return file;
  }

  void replaceFile(const std::string& path, const std::function<void(const PieceWriter&)>& produce) override {
    const ReplaceTarget target = replaceTargetOf(path);
    if (target.kind == ReplaceTarget::Kind::File) {
      replaceThroughTemporary(target.path, path, produce);
    } else {
      writeDirectly(target, produce);
    }
  }

  ReadOnlyFile openRegular(const std::string& path, LinkHandling links) override {
    return openRegularFile(path, links);
  }

  void replaceFileJoining(const std::string& path, mode_t permissions, std::string_view prefix,
                          const ReadOnlyFile& rest, std::uint64_t restFrom) override {
    const auto write = [&](int fd) { writeJoined(fd, path, prefix, rest, restFrom); };
    // A new file is made in place, which costs a rename less; an old one is replaced whole or not at all.
    FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, permissions));
    if (!fd.isOpen() && errno == EEXIST) return replaceThrough(path, permissions, write);
    if (!fd.isOpen()) fail(errno, path);
    try {
      // The umask may have narrowed them.
      if ((permissions & processUmask()) != 0 || (permissions & 07000) != 0) {
        if (::fchmod(fd.get(), permissions) != 0) fail(errno, path);
      }
      write(fd.get());
      if (const int error = fd.close()) fail(error, path);
    } catch (...) {
      ::unlink(path.c_str());
      throw;
    }
  }

  void renameNoReplace(const std::string& from, const std::string& to) override {
    const int error = moveNoReplace(from, to);
    if (error == 0) return;
    // Where names differ only in letter case and the file system ignores case, the new name already
    // "exists" as the old file itself; a plain rename would do nothing there, so the file goes through a
    // free name in between.
    if (error != EEXIST || from == to || !sameEntry(from, to)) fail(error, to);
    const std::string between = freeSiblingName(from);
    if (const int first = moveNoReplace(from, between)) fail(first, from);
    if (const int second = moveNoReplace(between, to)) {
      moveNoReplace(between, from);  // a true second link of the same file: put the name back
      fail(second, to);
    }
  }

  void copyNoReplace(const std::string& from, const std::string& to) override {
    // Without waiting: a FIFO with no writer, or a device, must not hold the copy up.
    const FileDescriptor source(::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!source.isOpen()) fail(errno, from);
    struct stat status {};
    if (::fstat(source.get(), &status) != 0) fail(errno, from);
    if (!S_ISREG(status.st_mode)) throw Failure::notRegularFile(from);
    FileDescriptor target(::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, status.st_mode & 0777));
    if (!target.isOpen()) fail(errno, to);
    try {
      copyContents(source.get(), from, target.get(), to);
      const timespec times[2] = {{0, UTIME_OMIT}, status.st_mtim};
      if (::futimens(target.get(), times) != 0) fail(errno, to);
      if (const int error = target.close()) fail(error, to);
    } catch (...) {
      ::unlink(to.c_str());
      throw;
    }
  }

  void createFolder(const std::string& path, mode_t permissions) override {
    if (::mkdir(path.c_str(), permissions) == 0) return;
    const int error = errno;
    if (error != EEXIST || !isFolder(path)) fail(error, path);
  }

 private:
  // Writes a temporary file in the same folder and renames it over `path`, so that a failure at any point
  // leaves the old file whole and no temporary behind. Not flushed: the "$" copies that use it are
  // copies whose sources stay beside them.
  static void replaceThrough(const std::string& path, mode_t permissions, const std::function<void(int fd)>& write) {
    std::string temporary = hiddenSibling(path, "XXXXXX");
    FileDescriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));
    if (!fd.isOpen()) fail(errno, path);
    try {
      if (::fchmod(fd.get(), permissions) != 0) fail(errno, path);
      write(fd.get());
      if (const int error = fd.close()) fail(error, path);
      if (::rename(temporary.c_str(), path.c_str()) != 0) fail(errno, path);
    } catch (...) {
      ::unlink(temporary.c_str());
      throw;
    }
  }

  static void copyContents(int source, const std::string& from, int target, const std::string& to) {
    std::array<char, 1 << 16> buffer{};
    for (;;) {
      const ssize_t got = ::read(source, buffer.data(), buffer.size());
      if (got < 0) {
        if (errno == EINTR) continue;
        fail(errno, from);
      }
      if (got == 0) return;
      writeAll(target, {buffer.data(), static_cast<std::size_t>(got)}, to);
    }
  }

  // `reported` is the path as the caller gave it, which failures name.
  static void replaceThroughTemporary(const std::string& path, const std::string& reported,
                                      const std::function<void(const PieceWriter&)>& produce) {
    std::string temporary = saveTemporaryPattern(path);
    FileDescriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));
    if (!fd.isOpen()) fail(errno, reported);
    try {
      // A private list stays private; a new file gets what any new file would.
      struct stat old {};
      const mode_t permissions = ::stat(path.c_str(), &old) == 0 ? old.st_mode & 07777 : newFilePermissions();
      if (::fchmod(fd.get(), permissions) != 0) fail(errno, reported);
      produce([&](std::string_view piece) { writeAll(fd.get(), piece, reported); });
      if (::fdatasync(fd.get()) != 0) fail(errno, reported);
      if (const int error = fd.close()) fail(error, reported);
      if (::rename(temporary.c_str(), path.c_str()) != 0) fail(errno, reported);
    } catch (...) {
      ::unlink(temporary.c_str());
      throw;
    }
    syncFolder(parentFolder(path));
    removeStaleSaveTemporaries(path);
  }

  // A FIFO, a device or a socket takes the contents as they come; there is nothing to replace.
  static void writeDirectly(const ReplaceTarget& target, const std::function<void(const PieceWriter&)>& produce) {
    FileDescriptor fd(target.kind == ReplaceTarget::Kind::Socket
                          ? connectedSocket(target.path)
                          : ::open(target.path.c_str(), O_WRONLY | O_TRUNC | O_NOCTTY | O_CLOEXEC));
    if (!fd.isOpen()) fail(errno, target.path);
    produce([&](std::string_view piece) { writeAll(fd.get(), piece, target.path); });
    if (const int error = fd.close()) fail(error, target.path);
  }

  // A stream connection to the local socket at `path`; -1 with errno set when there is none.
  static int connectedSocket(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) {
      errno = ENAMETOOLONG;
      return -1;
    }
    std::copy(path.begin(), path.end(), address.sun_path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
      const int error = errno;
      ::close(fd);
      errno = error;
      return -1;
    }
    return fd;
  }

  std::string freeSiblingName(const std::string& path) {
    for (int attempt = 0;; ++attempt) {
      std::string name = hiddenSibling(path, "rename" + std::to_string(::getpid()) + "_" + std::to_string(attempt));
      if (!exists(name) || attempt == 1000) return name;
    }
  }
};

}  // namespace

FileSystem& systemFileSystem() {
  static SystemFileSystem files;
  return files;
}

FileBytes readFileFrom(FileSystem& files, const std::string& path, FileSource source, std::size_t limit) {
  return source == FileSource::RegularFile ? files.readRegularFile(path, limit) : files.readFile(path, limit);
}

std::string absolutePath(const std::string& path) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  return error ? path : absolute.lexically_normal().string();
}

std::string parentFolder(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {};
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace melvorin
