#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/song_table.h"
#include "platform/desktop_launcher.h"
#include "platform/file_system.h"
#include "platform/message_sink.h"

namespace melvorin {

struct PlaybackContext {
  const SongTable& table;
  DesktopLauncher& launcher;
  MessageSink& messages;
  FileSystem& files;
  // Where play all writes its playlist (native path); the folder exists.
  std::string playlistPath;
};

// Plays the file of a data row with the desktop's application; a failure gives its message and changes
// nothing else.
void playFile(const PlaybackContext& context, int row);

// Plays the files of all rows in table order. Each missing file gives its message first (each waiting for
// its OK); the files that exist then go to the desktop's application at once as one playlist, since a
// player per row would start thousands of them. Where no application takes the playlist, the first
// file plays and a message says so. Throws Failure when the playlist cannot be written.
void playAllFiles(const PlaybackContext& context);

// The table's context menu as it opens.
struct PlayMenu {
  bool playFileEnabled = false;
  bool playAllEnabled = false;
  std::string playFileCaption;  // Windows-1251
};
// `underPointer`: the table's cell under the pointer (row 0 the headers, column 0 the numbers), nullopt
// when there is none. A data cell there becomes the current cell (the caller's part).
PlayMenu preparePlayMenu(const SongTable& table, std::optional<TableCell> underPointer);

// The playlist of play all: a header line, then one file URI per line.
std::string playlistText(const std::vector<std::string>& nativePaths);

}  // namespace melvorin
