/*
 * Hands the files of table rows to the desktop's launcher, singly or as a playlist, and works out
 * what the table's context menu offers. Both ways of playing find a row's path through rowFile and
 * report a failure with a message built from the row's cells. Play all first drops the rows
 * without a file, then goes by how many are left: nothing to do, a direct launch, or a playlist
 * with the first file as fallback.
 */
#include "table_ops/playback.h"

#include <cstdio>

#include "file_ops/row_file.h"
#include "platform/cp1251.h"

namespace melvorin {

namespace {

enum class MessageForm { OneFile, AllFiles };

// The file as the table shows it: folder and name cells.
std::string shownFile(const SongTable& table, int row) {
  // Nothing is put between the cells, so a separator shows only if the folder cell ends with one.
  return std::string(table.cell(kFolderColumn, row)) + std::string(table.cell(kFileNameColumn, row));
}

std::string cannotOpenMessage(const SongTable& table, int row, MessageForm form) {
  // The play-all form has a blank before the colon.
  return utf8ToCp1251("Невозможно открыть файл ") + shownFile(table, row) +
         utf8ToCp1251(form == MessageForm::AllFiles ? " : " : ": ") +
         utf8ToCp1251("проверьте существование файла в указанном каталоге или проведите повторное сканирование");
}

std::string onlyFirstFileMessage() {
  return utf8ToCp1251(
      "Для списков воспроизведения (*.m3u) не назначено ни одной программы, поэтому воспроизводится только "
      "первый файл.");
}

// Explicit ASCII ranges do not depend on the locale, as isalnum would. The slash is let through to
// keep the path's separators.
bool isUnreservedInUri(unsigned char byte) {
  return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') || byte == '-' ||
         byte == '.' || byte == '_' || byte == '~' || byte == '/';
}

// Every other byte is percent-encoded, so that no name can break a line of the playlist.
std::string fileUri(const std::string& nativePath) {
  std::string uri = "file://";
  for (const char c : nativePath) {
    // Where char is signed, a byte above 127 would otherwise reach %02X as a negative int and
    // print as more than two digits.
    const auto byte = static_cast<unsigned char>(c);
    if (isUnreservedInUri(byte)) {
      uri += c;
    } else {
      // Holds the percent sign, two digits and the terminating zero.
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
      uri += escaped;
    }
  }
  return uri;
}

}  // namespace

void playFile(const PlaybackContext& context, int row) {
  if (context.launcher.open(rowFile(context.table, row, context.files).path) != LaunchResult::Started)
    context.messages.message(cannotOpenMessage(context.table, row, MessageForm::OneFile));
}

std::string playlistText(const std::vector<std::string>& nativePaths) {
  std::string text = "#EXTM3U\n";
  for (const std::string& path : nativePaths) text += fileUri(path) + "\n";
  return text;
}

void playAllFiles(const PlaybackContext& context) {
  const SongTable& table = context.table;
  std::vector<std::string> existing;
  // Missing rows are skipped, so a position in `existing` is not a row number. This keeps the row
  // of existing.front() for the messages: with row 1 missing and row 2 present it is 2.
  int firstExistingRow = 0;
  for (int row = 1; row <= table.rowCount(); ++row) {
    std::string path = rowFile(table, row, context.files).path;
    if (!context.files.isFile(path)) {
      context.messages.message(cannotOpenMessage(table, row, MessageForm::AllFiles));
      continue;
    }
    // Has to precede the push_back, while the list is still empty.
    if (existing.empty()) firstExistingRow = row;
    existing.push_back(std::move(path));
  }
  if (existing.empty()) return;
  // A single file needs no playlist, so it plays even where no application takes one.
  if (existing.size() == 1) {
    if (context.launcher.open(existing.front()) != LaunchResult::Started)
      context.messages.message(cannotOpenMessage(table, firstExistingRow, MessageForm::AllFiles));
    return;
  }
  const std::string playlist = playlistText(existing);
  // A Failure thrown here leaves the function before anything is launched.
  context.files.replaceFile(context.playlistPath, [&playlist](const PieceWriter& write) { write(playlist); });
  if (context.launcher.open(context.playlistPath) == LaunchResult::Started) return;
  context.messages.message(onlyFirstFileMessage());
  // The fallback can fail as well; the user then gets a second message, naming that file.
  if (context.launcher.open(existing.front()) != LaunchResult::Started)
    context.messages.message(cannotOpenMessage(table, firstExistingRow, MessageForm::AllFiles));
}

PlayMenu preparePlayMenu(const SongTable& table, std::optional<TableCell> underPointer) {
  PlayMenu menu;
  menu.playAllEnabled = table.rowCount() > 0;
  menu.playFileCaption = utf8ToCp1251("Воспроизвести файл");
  // Row 0 and column 0 are not data: a pointer at row 0, column 2 leaves the item disabled with
  // the general caption.
  if (underPointer && underPointer->row >= 1 && underPointer->column >= 1 && table.rowCount() > 0) {
    menu.playFileEnabled = true;
    menu.playFileCaption =
        utf8ToCp1251("Воспроизвести \"") + std::string(table.cell(kFileNameColumn, underPointer->row)) + "\"";
  }
  return menu;
}

}  // namespace melvorin
