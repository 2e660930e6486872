/*
 * Reads the start of a file named relative to an open folder, with its size and modification time,
 * and returns a failure as an errno value.
 */
#include "scan/walk_file_head.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace melvorin {

FileHead readFileHead(int folderFd, const char* name, std::span<char> buffer) {
  FileHead head;
  const int fd = ::openat(folderFd, name, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    head.error = errno;
    return head;
  }
  struct stat status {};
  // A failed fstat takes the same error path as a failed read; an empty file gives 0, which is a
  // success with empty bytes.
  const ssize_t count = ::fstat(fd, &status) == 0 ? ::read(fd, buffer.data(), buffer.size()) : -1;
  if (count < 0) {
    head.error = errno;
  } else {
    head.bytes = {buffer.data(), static_cast<std::size_t>(count)};
    head.size = static_cast<std::uint64_t>(status.st_size);
    head.modified = status.st_mtim.tv_sec;
  }
  ::close(fd);
  return head;
}

}  // namespace melvorin
