#include <cstddef>
#include <cstdint>
#include <string_view>

#include "store/list_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  melvorin::decodeListFile(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
