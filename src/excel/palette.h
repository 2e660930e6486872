#pragma once

#include <cstdint>

namespace melvorin {

// The spreadsheet's standard 56-colour palette: ColorIndex 1 to 56 as 0xRRGGBB; 0 for any other index.
std::uint32_t paletteRgb(int colorIndex);

// A colour value of the automation objects (red + 256 green + 65536 blue) as 0xRRGGBB.
inline std::uint32_t colorValueRgb(std::int32_t value) {
  const auto v = static_cast<std::uint32_t>(value);
  return ((v & 0xFFu) << 16) | (v & 0xFF00u) | ((v >> 16) & 0xFFu);
}

}  // namespace melvorin
