#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <functional>
#include <limits>
#include <span>
#include <string>
#include <string_view>

#include "platform/failure.h"
#include "platform/file_bytes.h"
#include "platform/read_only_file.h"

namespace melvorin {

// Takes the bytes of a file piece by piece; throws Failure when the piece cannot be written.
using PieceWriter = std::function<void(std::string_view piece)>;

// The first bytes of a file in a folder being listed, with its size and time.
struct FileHead {
  std::string_view bytes;  // points into the caller's buffer
  std::uint64_t size = 0;
  std::time_t modified = 0;
  int error = 0;  // errno of a failed open or read; 0 on success
};

// The size and time of a file in a folder being listed, without opening it.
struct FileStatus {
  std::uint64_t size = 0;
  std::time_t modified = 0;
  int error = 0;  // errno of a failed look-up; 0 on success
};

// The file operations of every command that touches the user's files (saves, renames, copies, the header
// rewrite), behind one interface so that tests can fail any step on purpose. Paths are native bytes.
// Every failure throws Failure with the system's error and the path concerned.
class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // Any entry, also a dangling link.
  virtual bool exists(const std::string& path) = 0;
  // A folder, after following links.
  virtual bool isFolder(const std::string& path) = 0;
  // A regular file, after following links.
  virtual bool isFile(const std::string& path) = 0;
  // Both paths name one entry (a name that differs only in letter case, where the file system ignores
  // case; a second hard link).
  virtual bool sameFile(const std::string& first, const std::string& second) = 0;

  // The file's first `limit` bytes (all of it by default).
  virtual FileBytes readFile(const std::string& path, std::size_t limit = std::numeric_limits<std::size_t>::max()) = 0;
  // The whole file, which must be a regular one (after following links): a FIFO, a device or a socket
  // fails with Failure::notRegularFile at once, without waiting on it. For what the user picks in a
  // window; the shell reads pipes with readFile.
  virtual FileBytes readRegularFile(const std::string& path) = 0;
  // Opens `name` in the open folder `folderFd` and reads its first bytes with one read into `buffer`;
  // a FIFO or a device cannot hang it. The walk decides what a failure means, so this one does not
  // throw: it gives the errno in the result.
  virtual FileHead readFileHead(int folderFd, const char* name, std::span<char> buffer) = 0;
  // The size and time of `name` in the open folder `folderFd` (after following links), as readFileHead
  // gives them; does not throw either.
  virtual FileStatus fileStatus(int folderFd, const char* name) = 0;

  // Replaces (or creates) the file through a temporary file in the same folder, flushed and renamed over
  // it: a failure at any point leaves the old file whole and no temporary behind. The new file keeps
  // the permissions of the old one. A link is followed and its final target replaced in that target's
  // folder (the link stays); a FIFO, a character device or a socket is written directly, never
  // replaced; a folder or another kind fails. Temporaries that earlier saves of the file left when they
  // were killed are removed. `produce` hands the new contents to the writer in pieces.
  virtual void replaceFile(const std::string& path, const std::function<void(const PieceWriter&)>& produce) = 0;
  // Opens a regular file for reading as openRegularFile does.
  virtual ReadOnlyFile openRegular(const std::string& path, LinkHandling links) = 0;
  // Replaces (or creates) the file as replaceFile does, with the permission bits given, holding `prefix`
  // and then the bytes of `rest` from `restFrom` to its end, which are copied without being held. It is
  // not flushed to the disk: it is a copy whose source stays.
  virtual void replaceFileJoining(const std::string& path, mode_t permissions, std::string_view prefix,
                                  const ReadOnlyFile& rest, std::uint64_t restFrom) = 0;
  // Renames; never replaces an existing file (EEXIST). A rename that changes only the letter case of the
  // name works also where the file system ignores case.
  virtual void renameNoReplace(const std::string& from, const std::string& to) = 0;
  // Copies contents and modification time; never replaces an existing file (EEXIST). A copy that fails
  // part-way removes its partial target. A source that is not a regular file (a FIFO, a device) fails
  // with EINVAL without waiting for it.
  virtual void copyNoReplace(const std::string& from, const std::string& to) = 0;
  // Creates one folder level with `permissions` (less the umask); the parent must exist. An existing
  // folder is not an error.
  virtual void createFolder(const std::string& path, mode_t permissions = 0777) = 0;
};

// The real file system of this machine.
FileSystem& systemFileSystem();

// `path` made absolute against the working folder and lexically normal ("a/./b/../c" is "a/c");
// unchanged when the working folder is unknown.
std::string absolutePath(const std::string& path);

// The folder part of a path ("" for a bare name, "/" for a name in the root).
std::string parentFolder(const std::string& path);

}  // namespace melvorin
