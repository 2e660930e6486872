#pragma once

#include <cstddef>
#include <functional>
#include <limits>
#include <string>
#include <string_view>

namespace melvorin {

// Takes the bytes of a file piece by piece; returns 0 or an errno.
using PieceWriter = std::function<int(std::string_view piece)>;

// Replaces the file through a temporary file in the same folder, flushed to disk and then renamed over
// it, so that a failure at any point leaves the old file whole. `produce` hands the new contents to the
// writer it is given, in pieces, and returns 0 or the first errno. Returns 0 or an errno.
int writeFileAtomically(const std::string& nativePath, const std::function<int(const PieceWriter&)>& produce);
int writeFileAtomically(const std::string& nativePath, std::string_view bytes);

// The file's first `limit` bytes (all of it by default). Returns 0 or an errno.
int readFileBytes(const std::string& nativePath, std::string& bytes,
                  std::size_t limit = std::numeric_limits<std::size_t>::max());

// The system's text for an errno, Windows-1251.
std::string systemErrorText(int error);

}  // namespace melvorin
