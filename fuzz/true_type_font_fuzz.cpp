#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/failure.h"
#include "songbook/pdf_writer.h"

// A font file as the song book reads one: parsed, measured and embedded in a page.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    melvorin::BookFonts fonts{melvorin::TrueTypeFont::parse(bytes, "fuzz"),
                              melvorin::TrueTypeFont::parse(bytes, "fuzz")};
    melvorin::SongbookPage page;
    page.texts.push_back({10, 20, "ABC Ёж \xF0\x9F\x8E\xA4", false, 10});
    page.texts.push_back({10, 40, std::to_string(fonts.regular.width("AZ", 10)), true, 12});
    melvorin::writePdf({page}, {}, fonts, "fuzz");
  } catch (const melvorin::Failure&) {
  }
  return 0;
}
