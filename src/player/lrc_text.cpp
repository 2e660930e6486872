/*
 * Writes a song's timed syllables out as text, in two forms that share one time format.
 */
#include "player/lrc_text.h"

#include <cmath>
#include <cstdio>

namespace melvorin {

std::string lrcTime(double seconds) {
  // Rounding to hundredths before splitting carries into the minutes: 59.996 s becomes 6000 and
  // prints as 01:00.00, not 00:60.00.
  const long hundredths = std::lround(std::max(seconds, 0.0) * 100);
  char text[32];
  std::snprintf(text, sizeof text, "%02ld:%02ld.%02ld", hundredths / 6000, hundredths / 100 % 60, hundredths % 100);
  return text;
}

std::string lrcText(const SongTimeline& song) {
  std::string out;
  for (std::size_t i = 0; i < song.lyrics.size(); ++i) {
    const Syllable& syllable = song.lyrics[i];
    if (syllable.startsLine) {
      // The first syllable gets no break before it, even when it starts a paragraph.
      if (i > 0) out += syllable.startsParagraph ? "\n\n" : "\n";
      out += "[" + lrcTime(syllable.time) + "]";
    }
    out += "<" + lrcTime(syllable.time) + ">" + syllable.text;
  }
  if (!out.empty()) out += "\n";
  return out;
}

std::string timedSyllables(const SongTimeline& song) {
  std::string out;
  for (const Syllable& syllable : song.lyrics)
    out += lrcTime(syllable.time) + "\t" +
           (syllable.startsParagraph ? "\\"
            : syllable.startsLine    ? "/"
                                     : "") +
           syllable.text + "\n";
  return out;
}

}  // namespace melvorin
