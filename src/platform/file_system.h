#pragma once

#include <cstddef>
#include <functional>
#include <limits>
#include <string>
#include <string_view>

#include "platform/failure.h"

namespace melvorin {

// Takes the bytes of a file piece by piece; throws Failure when the piece cannot be written.
using PieceWriter = std::function<void(std::string_view piece)>;

// The file operations of every command that touches the user's files (saves, renames, copies, the header
// rewrite), behind one interface so that tests can fail any step on purpose. Paths are native bytes.
// Every failure throws Failure with the system's error and the path concerned.
class FileSystem {
 public:
  virtual ~FileSystem() = default;

  virtual bool exists(const std::string& path) = 0;
  // A folder, after following links.
  virtual bool isFolder(const std::string& path) = 0;
  // A regular file, after following links.
  virtual bool isFile(const std::string& path) = 0;

  // The file's first `limit` bytes (all of it by default).
  virtual std::string readFile(const std::string& path,
                               std::size_t limit = std::numeric_limits<std::size_t>::max()) = 0;
  // Replaces (or creates) the file through a temporary file in the same folder, flushed and renamed over
  // it: a failure at any point leaves the old file whole and no temporary behind. `produce` hands the new
  // contents to the writer in pieces.
  virtual void replaceFile(const std::string& path, const std::function<void(const PieceWriter&)>& produce) = 0;
  // Renames; never replaces an existing file (EEXIST), also when only letter case differs elsewhere.
  virtual void renameNoReplace(const std::string& from, const std::string& to) = 0;
  // Copies contents and modification time; never replaces an existing file (EEXIST). A copy that fails
  // part-way removes its partial target.
  virtual void copyNoReplace(const std::string& from, const std::string& to) = 0;
  // Creates one folder level; the parent must exist. An existing folder is not an error.
  virtual void createFolder(const std::string& path) = 0;
};

// The real file system of this machine.
FileSystem& systemFileSystem();

}  // namespace melvorin
