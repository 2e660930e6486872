#pragma once

#include <cstddef>
#include <string_view>

namespace melvorin {

// The grid shows, measures and tips at most this many characters of a cell: laying out a text of
// millions of characters would hold the window for minutes. The table and every command keep the whole
// text.
inline constexpr std::size_t kShownCellLength = 4096;

inline std::string_view shownCellText(std::string_view text) { return text.substr(0, kShownCellLength); }

}  // namespace melvorin
