#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "scan/extractor.h"

namespace melvorin {

// The texts of columns 3 to 6 (Windows-1251) that go into a file.
using HeaderTexts = std::array<std::string_view, 4>;

// How much of a source the rewrite reads to plan its copy: the scan's head, the events the new texts
// replace, and the head the copy will have.
inline constexpr std::size_t kRewriteHeadSize = 3 * kHeadSize;

// A text is written up to this many bytes, so that its length takes one byte, as the scan needs.
inline constexpr std::size_t kMaxHeaderTextSize = 127;

// The copy of a file with new texts: `prefix`, then the source's bytes from `resumeAt` to its end.
struct HeaderRewritePlan {
  bool rewritten = false;  // false: the copy is the source byte for byte, and `reason` says why (Windows-1251)
  std::string reason;
  std::string prefix;
  std::uint64_t resumeAt = 0;
  int cutTexts = 0;  // texts that a scan of the copy gives shorter than the table holds them
};

// Plans the copy of a file from its first bytes (kRewriteHeadSize, or all of a shorter file) and its size.
// The track-name event at the first FF 03 that the scan finds, and the text events at its tick that the
// scan's runs read wholly, give way to four meta events with the texts; "@" tags, lyrics and every other
// event stay, byte for byte at their ticks, and what the plan does not understand is kept as it is. The
// copy is planned only when a scan of it gives the texts; "@T" and "@I" lines in the head that would
// change what the scan reads are dropped for that.
HeaderRewritePlan planHeaderRewrite(std::string_view head, std::uint64_t fileSize, const HeaderTexts& texts);

}  // namespace melvorin
