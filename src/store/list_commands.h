#pragma once

#include <string>

#include "model/song_table.h"
#include "model/table_state.h"
#include "platform/file_system.h"
#include "platform/user_dialogs.h"

namespace melvorin {

// File dialog filters of the list commands (Qt's form, UTF-8).
inline constexpr const char* kOpenListFilter = "Файлы списка (Melvorin) (*.mlv);;Все файлы (*)";
inline constexpr const char* kSaveListFilter = "Файлы списка (Melvorin) (*.mlv)";
inline constexpr const char* kListFileSuffix = "mlv";

// What the list commands work on. They show their own failures and say whether they succeeded, since
// what follows them depends on it (the start wizard after a failed open, the close after the save
// question).
struct ListCommandContext {
  SongTable& table;
  TableState& state;
  UserDialogs& dialogs;
  FileSystem& files;
};

// Asks for a list file and replaces the table by its rows, marks included. A file that is not a whole,
// well-formed list leaves the table as it was. True when the table was replaced; the state then records
// that it comes from a list file.
bool openList(const ListCommandContext& context);
// The same for a file already chosen (the one the program was started with).
bool openListFile(const ListCommandContext& context, const std::string& nativePath);

// Asks for a name and writes the table; on success the name becomes the known list name and the
// modified flag is cleared. True when the file was written.
bool saveListAs(const ListCommandContext& context);

// Writes to the known list name without a dialog, or acts as saveListAs when none is known.
bool saveList(const ListCommandContext& context);

}  // namespace melvorin
