#pragma once

#include <string>

#include "player/song_timeline.h"

namespace melvorin {

class FileSystem;
class Synthesizer;

// How long the last notes ring on after the song's last event.
inline constexpr double kReleaseTail = 2.0;

// Renders the song through `synthesizer` (not playing on a device) into a WAV file of 16-bit stereo at
// the synthesizer's rate, as fast as it computes; replaces `path` atomically. Throws Failure.
void recordSong(const SongTimeline& song, Synthesizer& synthesizer, FileSystem& files, const std::string& path);

}  // namespace melvorin
