#pragma once

#include <array>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "file_ops/rename_pass.h"
#include "platform/clock.h"

namespace melvorin {

// The parts a new name is built from, in the built-in order of the dialog's list.
enum class NamePart { DiskName, Title, WordsAuthor, Composer, MadeBy, OwnText, ListText, DateTime };
inline constexpr int kNamePartCount = 8;

enum class DateTimeChoice { Date, Time, DateAndTime };

// The dialog's choices, texts in Windows-1251.
struct ComplexRenameRequest {
  std::vector<NamePart> parts;  // the ticked parts, top to bottom
  std::string ownText;
  std::string listText;
  DateTimeChoice dateTime = DateTimeChoice::DateAndTime;
  std::string separator;
  bool markedOnly = false;
};

// The characters a file name may not hold, taken out of the dialog's own text as it is typed and
// blanked in a built name.
inline constexpr std::string_view kCharactersNotInNames = "\\/:*?\"<>|";

// The eight separators of the dialog's list, in its order.
const std::array<std::string_view, 8>& complexRenameSeparators();

// "dd.mm.yyyy", "hh.mm.ss" or both with two spaces between, in local time.
std::string dateTimePartText(std::time_t time, DateTimeChoice choice);

// The new name of a row without ".kar": the parts joined by the separator, cut so that the name with
// ".kar" fits the 255 bytes of a name on disk (UTF-8, cut between characters), and every character
// that a file name cannot hold replaced by a space (also the byte 1 in a table from a list file).
std::string complexRenameName(const SongTable& table, int row, const ComplexRenameRequest& request,
                              std::string_view dateTimeText, bool fromListFile);

// Every file of the table that is there (or every marked one) and its built name + ".kar"; the new names
// go into the file-name column of the rows renamed.
RenamePlan planComplexRename(const SongTable& table, FileSystem& files, const TableState& state,
                             const ComplexRenameRequest& request, const Clock& clock,
                             const WorkProgress& progress = {});

enum class ComplexRenameOutcome { NoPartTicked, Finished };

// "Должен быть отмечен хотя бы один пункт из списка." when no part is ticked: then there is no batch.
bool complexRenameHasParts(const RenameContext& context, const ComplexRenameRequest& request);

// Renames every file of the table (or every marked one) to its built name + ".kar" and writes the new
// names into the file-name column; failures are told per file and the run goes on.
ComplexRenameOutcome runComplexRename(const RenameContext& context, const ComplexRenameRequest& request,
                                      const Clock& clock);

}  // namespace melvorin
