#pragma once

#include <string>

#include "player/song_timeline.h"

namespace melvorin {

// "mm:ss.xx", minutes going past 99 for a long recording.
std::string lrcTime(double seconds);

// The words as enhanced LRC: a line per line of the song, "[mm:ss.xx]" for the line and "<mm:ss.xx>"
// before each syllable; a blank line between verses.
std::string lrcText(const SongTimeline& song);

// The words one syllable a line: its time, a tab and the syllable, "/" before a line's first and "\"
// before a verse's first, as karaoke files mark them.
std::string timedSyllables(const SongTimeline& song);

}  // namespace melvorin
