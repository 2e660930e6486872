#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace melvorin {

// The bytes of the stream `name` (ASCII, letter case ignored) of a compound file, the container of
// .xls workbooks; nothing when the file is no sound compound file or holds no such stream.
std::optional<std::string> compoundFileStream(std::string_view file, std::string_view name);

}  // namespace melvorin
