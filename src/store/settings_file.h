#pragma once

#include <string>
#include <string_view>

#include "store/program_settings.h"

namespace melvorin {

// The binary layout of prop.dat: signature 0xFA, a fixed part up to offset 106, then texts (int32
// length + bytes) and the remaining fields; little-endian, no version, no check sum. Fields added
// later follow at the end; a file that ends before them (written by an older version) loads whole.
inline constexpr unsigned char kSettingsSignature = 0xFA;
inline constexpr std::size_t kMaxSettingsTextLength = 500;

// Texts longer than the format allows are cut to kMaxSettingsTextLength bytes.
std::string encodeSettings(const ProgramSettings& settings);

enum class SettingsDecodeResult {
  Ok,
  WrongSignature,  // nothing applied
  EndedEarly,      // the fields before the end stay applied
  Damaged,         // a text length outside 0..500; the fields before it stay applied
};

// Applies the fields in file order, each as soon as it is read, and stops at the first failure.
// Out-of-range indexes: a radio group takes its last item, a combo box takes no item (-1).
SettingsDecodeResult decodeSettings(std::string_view bytes, ProgramSettings& settings);

}  // namespace melvorin
