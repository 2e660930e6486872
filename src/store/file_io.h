#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>

namespace melvorin {

// Replaces the file by `bytes` through a temporary file in the same folder, flushed to disk and then
// renamed over it, so that a failure at any point leaves the old file whole. Returns 0 or an errno.
int writeFileAtomically(const std::string& nativePath, std::string_view bytes);

// The file's first `limit` bytes (all of it by default). Returns 0 or an errno.
int readFileBytes(const std::string& nativePath, std::string& bytes,
                  std::size_t limit = std::numeric_limits<std::size_t>::max());

// The system's text for an errno, Windows-1251.
std::string systemErrorText(int error);

}  // namespace melvorin
