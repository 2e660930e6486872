/*
 * Builds new song file names out of chosen parts and turns them into a rename plan. A row's name
 * is made by joining the part texts, cutting the result to the disk limit and blanking characters
 * a name cannot hold. Planning goes through the table, passes over rows that do not qualify and
 * records either a full name or the reason why an empty one is refused. Running checks that a part
 * was chosen, then plans and carries the plan out; a caller that needs a step between those two
 * uses the planning function directly.
 */
#include "file_ops/complex_rename.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <ctime>

#include "model/disk_path.h"
#include "platform/cp1251.h"

namespace melvorin {

namespace {

// A name on disk holds at most 255 bytes; ".kar" takes four of them.
constexpr std::size_t kMaxNameBytes = 255 - 4;
// Added after the cut, so its length must stay equal to the four bytes that kMaxNameBytes sets
// aside.
constexpr std::string_view kExtension = ".kar";

std::string_view partText(const SongTable& table, int row, NamePart part, const ComplexRenameRequest& request,
                          std::string_view dateTimeText) {
  switch (part) {
    case NamePart::DiskName:
      return table.diskName(row);
    case NamePart::Title:
      return table.cell(kTitleColumn, row);
    case NamePart::WordsAuthor:
      return table.cell(kWordsAuthorColumn, row);
    case NamePart::Composer:
      return table.cell(kComposerColumn, row);
    case NamePart::MadeBy:
      return table.cell(kMadeByColumn, row);
    case NamePart::OwnText:
      return request.ownText;
    case NamePart::ListText:
      return request.listText;
    case NamePart::DateTime:
      return dateTimeText;
  }
  return {};
}

// The UTF-8 length of every Windows-1251 character.
const std::array<std::uint8_t, 256>& utf8Lengths() {
  static const std::array<std::uint8_t, 256> lengths = [] {
    std::array<std::uint8_t, 256> table{};
    for (int byte = 0; byte < 256; ++byte) {
      const char c = static_cast<char>(byte);
      table[static_cast<std::size_t>(byte)] = static_cast<std::uint8_t>(cp1251ToUtf8(std::string_view(&c, 1)).size());
    }
    return table;
  }();
  return lengths;
}

// Drops characters from the end until the name's UTF-8 form fits.
void cutToFit(std::string& name) {
  // Up to 83 characters fit whatever they are (83 * 3 = 249); from 84 on the real length has to be
  // counted.
  if (name.size() * 3 <= kMaxNameBytes) return;  // no character takes more than three bytes
  const auto& lengths = utf8Lengths();
  std::size_t bytes = 0;
  // With 126 Cyrillic letters of two bytes each, 125 make 250 and fit; the next would make 252, so
  // the name is cut to 125.
  for (std::size_t i = 0; i < name.size(); ++i) {
    bytes += lengths[static_cast<unsigned char>(name[i])];
    if (bytes > kMaxNameBytes) {
      name.resize(i);
      return;
    }
  }
}

// The characters a file name cannot hold; the byte 1 too in a table from a list file.
std::array<bool, 256> blankedCharacters(bool fromListFile) {
  std::array<bool, 256> blanked{};
  for (const char c : kCharactersNotInNames) blanked[static_cast<unsigned char>(c)] = true;
  blanked[1] = fromListFile;
  return blanked;
}

std::string emptyNameReason(bool fromListFile) {
  return utf8ToCp1251(fromListFile ? "Новое имя должно являться не пустой строкой. :)"
                                   : "Новое имя должно являться не пустой строкой.");
}

}  // namespace

const std::array<std::string_view, 8>& complexRenameSeparators() {
  static const std::array<std::string_view, 8> separators = {" ", "  ", "; ", "-", "--", " -- ", "_", ".. "};
  return separators;
}

std::string dateTimePartText(std::time_t time, DateTimeChoice choice) {
  std::tm local{};
  localtime_r(&time, &local);
  // The times use dots because a colon is among the characters blanked in names. The longest form
  // has 20 characters, so it fits the buffer with its terminator.
  const char* const format = choice == DateTimeChoice::Date   ? "%d.%m.%Y"
                             : choice == DateTimeChoice::Time ? "%H.%M.%S"
                                                              : "%d.%m.%Y  %H.%M.%S";
  char text[32];
  return std::string(text, std::strftime(text, sizeof text, format, &local));
}

std::string complexRenameName(const SongTable& table, int row, const ComplexRenameRequest& request,
                              std::string_view dateTimeText, bool fromListFile) {
  std::string name;
  for (const NamePart part : request.parts) {
    // An empty own text is left out with its separator. Other empty parts keep theirs: "A", an
    // empty cell and "B" joined by "-" give "A--B".
    if (part == NamePart::OwnText && request.ownText.empty()) continue;
    name += partText(table, row, part, request, dateTimeText);
    name += request.separator;
  }
  // Takes off the separator after the last part. The minimum covers a name to which nothing was
  // added, such as own text alone when it is empty; the subtraction would wrap around otherwise.
  name.resize(name.size() - std::min(name.size(), request.separator.size()));
  cutToFit(name);
  // Both tables are built once, on the first call, since this function runs for each planned row.
  static const std::array<bool, 256> blanked[2] = {blankedCharacters(false), blankedCharacters(true)};
  const std::array<bool, 256>& blank = blanked[fromListFile ? 1 : 0];
  for (char& c : name) {
    if (blank[static_cast<unsigned char>(c)]) c = ' ';
  }
  return name;
}

RenamePlan planComplexRename(const SongTable& table, FileSystem& files, const TableState& state,
                             const ComplexRenameRequest& request, const Clock& clock, const WorkProgress& progress) {
  const bool fromListFile = state.openedFromListFile;
  const bool withDateTime =
      std::find(request.parts.begin(), request.parts.end(), NamePart::DateTime) != request.parts.end();
  FolderNames names(files);
  std::vector<RenameRequest> requests;
  for (int row = 1; row <= table.rowCount(); ++row) {
    if (!names.exists(diskPathOf(table, row, files))) continue;
    if (request.markedOnly && !table.isMarked(row)) continue;
    // The clock is read anew for each row, so rows of one long plan can carry different times.
    const std::string name =
        complexRenameName(table, row, request,
                          withDateTime ? dateTimePartText(clock.now(), request.dateTime) : std::string(), fromListFile);
    // The extension is held back here, because with it an empty name would look like the valid
    // name ".kar".
    if (name.empty()) {
      requests.push_back({row, name, emptyNameReason(fromListFile)});
    } else {
      requests.push_back({row, name + std::string(kExtension)});
    }
  }
  RenamePlan plan = planRenames(RenameKind::Complex, table, names, requests, progress);
  plan.writeNameCells = true;
  return plan;
}

bool complexRenameHasParts(const RenameContext& context, const ComplexRenameRequest& request) {
  if (!request.parts.empty()) return true;
  context.messages.message(utf8ToCp1251("Должен быть отмечен хотя бы один пункт из списка."));
  return false;
}

ComplexRenameOutcome runComplexRename(const RenameContext& context, const ComplexRenameRequest& request,
                                      const Clock& clock) {
  // Checked before planInBatch, so a request without parts starts no batch and leaves the table
  // and files as they are.
  if (!complexRenameHasParts(context, request)) return ComplexRenameOutcome::NoPartTicked;
  runRenamePlan(context, planInBatch(context.runBatch, [&](const WorkProgress& progress) {
                  return planComplexRename(context.table, context.files, context.state, request, clock, progress);
                }));
  return ComplexRenameOutcome::Finished;
}

}  // namespace melvorin
