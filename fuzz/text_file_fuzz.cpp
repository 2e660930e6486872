// Any file the text view opens: RTF from anywhere, or plain text; what is read must write back as RTF,
// and every paragraph must be found again from its start.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "text/rtf_writer.h"
#include "text/text_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const melvorin::PackedText document =
      melvorin::decodeTextFile(std::string_view(reinterpret_cast<const char*>(data), size));
  for (std::size_t index = 0; index < document.paragraphCount(); ++index)
    if (document.paragraphAt(document.paragraphStart(index)) != index) std::abort();
  melvorin::writeRtf(document.toDocument());
  return 0;
}
