/*
 * Decodes arbitrary bytes into fresh settings; nothing is caught, so an escaping exception ends
 * the run.
 */
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "store/settings_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  melvorin::ProgramSettings settings;
  melvorin::decodeSettings(std::string_view(reinterpret_cast<const char*>(data), size), settings);
  return 0;
}
