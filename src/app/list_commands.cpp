/*
 * Moves the table to and from list files, with the dialogs supplying paths and showing errors.
 * Opening reads the file completely before the table is replaced. Both ways of saving end in one
 * writer, and the path kept in the state decides whether a name is asked for.
 */
#include "app/list_commands.h"

#include <utility>

#include "store/list_file.h"

namespace melvorin {

namespace {

// The modified flag is cleared only once the file is written, so that a failed write still leads to
// the save question on closing.
bool writeTo(const std::string& path, const SongTable& table, TableState& state, UserDialogs& dialogs) {
  // A value here is the error text; an empty result means that the file was written.
  if (const auto error = writeListFile(path, table)) {
    dialogs.message(*error);
    return false;
  }
  state.modified = false;
  return true;
}

}  // namespace

bool openList(SongTable& table, TableState& state, UserDialogs& dialogs) {
  const auto path = dialogs.chooseFileToOpen(kOpenListFilter);
  // A cancelled dialog gives no path, and the result is false without any file being read.
  return path && openListFile(table, state, dialogs, *path);
}

bool openListFile(SongTable& table, TableState& state, UserDialogs& dialogs, const std::string& nativePath) {
  ListFileRead read = readListFile(nativePath);
  if (read.error) {
    dialogs.message(*read.error);
    return false;
  }
  table.fill(std::move(read.rows), FillMarks::FromNumberText);
  table.writeStandardHeaders(false);
  state.openedFromListFile = true;
  state.updateReport.clear();
  return true;
}

bool saveListAs(const SongTable& table, TableState& state, UserDialogs& dialogs) {
  const auto path = dialogs.chooseFileToSave(kSaveListFilter, kListFileSuffix);
  // The known path changes only after a successful write, so a failed attempt does not redirect
  // later saves.
  if (!path || !writeTo(*path, table, state, dialogs)) return false;
  state.knownListPath = *path;
  return true;
}

bool saveList(const SongTable& table, TableState& state, UserDialogs& dialogs) {
  if (state.knownListPath.empty()) return saveListAs(table, state, dialogs);
  return writeTo(state.knownListPath, table, state, dialogs);
}

}  // namespace melvorin
