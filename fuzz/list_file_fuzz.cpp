#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/failure.h"
#include "store/list_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    melvorin::decodeListFile(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const melvorin::Failure&) {
    // A file that is not a list is refused with its message: the expected way out.
  }
  return 0;
}
