#pragma once

#include <cstddef>
#include <functional>
#include <limits>
#include <string>
#include <string_view>

#include "platform/failure.h"

namespace melvorin {

// Takes the bytes of a file piece by piece; returns 0 or an errno.
using PieceWriter = std::function<int(std::string_view piece)>;

// Replaces the file through a temporary file in the same folder, flushed to disk and then renamed over
// it, so that a failure at any point leaves the old file whole. `produce` hands the new contents to the
// writer it is given, in pieces, and returns 0 or the first errno. Returns 0 or an errno.
int writeFileAtomically(const std::string& nativePath, const std::function<int(const PieceWriter&)>& produce);
int writeFileAtomically(const std::string& nativePath, std::string_view bytes);

// A file's bytes in memory. They are read into memory that is mapped and filled in one go, which costs
// far less than touching fresh heap pages one by one when a big catalogue is opened; read() rather
// than a mapping of the file itself, so that a failing disk or share gives an error, not a crash.
class FileBytes {
 public:
  FileBytes() = default;
  FileBytes(const FileBytes&) = delete;
  FileBytes& operator=(const FileBytes&) = delete;
  ~FileBytes();

  // Reads the file's first `limit` bytes (all of it by default). Returns 0 or an errno.
  int read(const std::string& nativePath, std::size_t limit = std::numeric_limits<std::size_t>::max());
  std::string_view view() const { return {data_, size_}; }

 private:
  bool reserve(std::size_t capacity);
  void release();

  char* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

}  // namespace melvorin
