#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "file_ops/header_rewrite.h"
#include "file_ops/midi_track_events.h"

// Any file: the rewrite reads it without fault, and what it changes is a well-formed MIDI file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view file(reinterpret_cast<const char*>(data), size);
  const std::string rewritten = melvorin::rewriteHeader(file, {"Title", "Words", "Music", "Maker"});
  if (rewritten != file && !melvorin::readMidiTracks(rewritten)) __builtin_trap();
  return 0;
}
