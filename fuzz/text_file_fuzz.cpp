// Any file the text view opens: RTF from anywhere, or plain text; what is read must write back as RTF.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "text/rtf_writer.h"
#include "text/text_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const melvorin::TextDocument document =
      melvorin::decodeTextFile(std::string_view(reinterpret_cast<const char*>(data), size));
  melvorin::writeRtf(document);
  return 0;
}
