/*
 * Runs the open and save commands: ask for a path, read or write the list, and update the table
 * state only after that worked. A Failure is shown as a message and becomes a false result, while
 * a cancelled dialog gives false without a message.
 */
#include "store/list_commands.h"

#include <utility>

#include "platform/failure.h"
#include "store/list_file.h"

namespace melvorin {

namespace {

template <typename Step>
bool succeeded(const ListCommandContext& context, Step&& step) {
  try {
    step();
    return true;
  } catch (const Failure& failure) {
    context.dialogs.message(failure.text());
    return false;
  }
}

// The modified flag is cleared only once the file is written, so that a failed write still leads to
// the save question on closing.
bool writeTo(const std::string& path, const ListCommandContext& context) {
  if (!succeeded(context, [&] { writeListFile(path, context.table, context.files); })) return false;
  context.state.modified = false;
  return true;
}

}  // namespace

bool openList(const ListCommandContext& context) {
  const auto path = context.dialogs.chooseFileToOpen(kOpenListFilter);
  return path && openListFile(context, *path);
}

bool openListFile(const ListCommandContext& context, const std::string& nativePath) {
  std::vector<SongRow> rows;
  // Read into a local list first, so the table is not touched until the whole file has been
  // accepted.
  if (!succeeded(context, [&] { rows = readListFile(nativePath, context.files); })) return false;
  context.table.fill(std::move(rows), FillMarks::FromNumberText);
  context.table.writeStandardHeaders(false);
  context.state.openedFromListFile = true;
  context.state.updateReport.clear();
  return true;
}

bool saveListAs(const ListCommandContext& context) {
  const auto path = context.dialogs.chooseFileToSave(kSaveListFilter, kListFileSuffix);
  if (!path || !writeTo(*path, context)) return false;
  // Remembered only after a successful write, so a failed save does not change where saveList()
  // writes next.
  context.state.knownListPath = *path;
  return true;
}

bool saveList(const ListCommandContext& context) {
  if (context.state.knownListPath.empty()) return saveListAs(context);
  return writeTo(context.state.knownListPath, context);
}

}  // namespace melvorin
