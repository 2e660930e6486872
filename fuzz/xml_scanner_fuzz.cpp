// The workbook parts' XML scanner on any bytes, read whole and in small pieces (the first byte picks
// their size): both reads must hand on the same and agree on whether the document is well-formed, so
// that no token is read differently where a piece happens to end.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "excel/xml_scanner.h"
#include "support/xml_piece_source.h"

namespace {

// Every call as text; neighbouring texts joined, since pieces may split them anywhere.
class Recorder : public melvorin::XmlHandler {
 public:
  void start(std::string_view name, std::span<const Attribute> attributes) override {
    inText_ = false;
    events += '\1';
    events += name;
    for (const auto& [key, value] : attributes) (((events += '\2') += key) += '\3') += value;
    events += '\4';
  }
  void end(std::string_view name) override {
    inText_ = false;
    (events += '\5') += name;
  }
  void text(std::string_view utf8) override {
    if (!inText_) events += '\6';
    inText_ = true;
    events += utf8;
  }
  std::string events;

 private:
  bool inText_ = false;
};

std::string scan(std::string_view document, std::size_t piece) {
  melvorin::PieceSource source(document, piece);
  Recorder recorder;
  return melvorin::scanXml(source, recorder) ? recorder.events : std::string("\7refused");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view document(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::size_t piece = data[0] % 16 + 1;
  if (scan(document, document.size() + 1) != scan(document, piece)) __builtin_trap();
  return 0;
}
