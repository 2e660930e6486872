#pragma once

#include <string>

#include "model/song_table.h"
#include "model/table_state.h"
#include "platform/user_dialogs.h"

namespace melvorin {

// File dialog filters of the list commands (Qt's form, UTF-8).
inline constexpr const char* kOpenListFilter = "Файлы списка (Melvorin) (*.mlv);;Все файлы (*)";
inline constexpr const char* kSaveListFilter = "Файлы списка (Melvorin) (*.mlv)";
inline constexpr const char* kListFileSuffix = "mlv";

// Asks for a list file and replaces the table by its rows, marks included. A file that is not a whole,
// well-formed list leaves the table as it was. True when the table was replaced; the state then records
// that it comes from a list file.
bool openList(SongTable& table, TableState& state, UserDialogs& dialogs);
// The same for a file already chosen (the one the program was started with).
bool openListFile(SongTable& table, TableState& state, UserDialogs& dialogs, const std::string& nativePath);

// Asks for a name and writes the table; on success the name becomes the known list name and the
// modified flag is cleared. True when the file was written.
bool saveListAs(const SongTable& table, TableState& state, UserDialogs& dialogs);

// Writes to the known list name without a dialog, or acts as saveListAs when none is known.
bool saveList(const SongTable& table, TableState& state, UserDialogs& dialogs);

}  // namespace melvorin
