#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

#include "model/song_table.h"
#include "platform/date_time_texts.h"

namespace melvorin {

// Only this many bytes from the start of a karaoke file are ever read.
inline constexpr std::size_t kHeadSize = 8192;

// The four descriptive texts of a karaoke file: columns 3 to 6 of its row (Windows-1251).
struct ExtractedTexts {
  std::string title;  // performer and/or song title
  std::string wordsAuthor;
  std::string composer;
  std::string madeBy;

  bool operator==(const ExtractedTexts&) const = default;
};

// A file as its folder listing gives it.
struct DirectoryEntry {
  std::string name;  // Windows-1251
  std::uint64_t size = 0;
  std::time_t modified = 0;
};

// The texts found in the first bytes of a file (at most kHeadSize; bytes past that are ignored).
ExtractedTexts extractTexts(std::string_view head);

// Where the eight text runs that the extractor cuts after a track-name event end, for an event whose FF
// byte is at `trackNameAt` (0-based) in `bytes`: the bytes from trackNameAt up to the result are the
// ones the runs looked at. Not limited to the head.
std::size_t textRunsEnd(std::string_view bytes, std::size_t trackNameAt);

// Whether a byte may stand inside a text run: a run ends at the first byte that may not.
bool isTextCharacter(char c);

// One table row for a file: name, folder (given without its trailing "/"), the four texts, size, date
// and time. Column 0 is left to the table's numbering.
SongRow buildRow(std::string_view folder, const DirectoryEntry& entry, std::string_view head,
                 const DateTimeTexts& dateTimeTexts);

}  // namespace melvorin
