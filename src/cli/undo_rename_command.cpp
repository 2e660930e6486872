#include <CLI/CLI.hpp>
#include <ctime>
#include <memory>
#include <ostream>

#include "cli/cli.h"
#include "cli/commands.h"
#include "file_ops/rename_journal.h"
#include "file_ops/undo_rename.h"
#include "platform/clock.h"
#include "platform/cp1251.h"
#include "platform/file_system.h"

namespace melvorin::cli {

namespace {

struct UndoRenameArguments {
  bool list = false;
  std::string journal;
};

const char* kindText(RenameKind kind) {
  switch (kind) {
    case RenameKind::Pass:
      return "из колонки названия файла";
    case RenameKind::Complex:
      return "сложное переименование";
    case RenameKind::Smart:
      return "умное переименование";
  }
  return "";
}

std::string localTimeText(std::time_t time) {
  std::tm local{};
  localtime_r(&time, &local);
  char text[32];
  return std::string(text, std::strftime(text, sizeof text, "%d.%m.%Y %H:%M:%S", &local));
}

void tellProblems(const std::vector<std::string>& problems, std::ostream& err) {
  for (const std::string& problem : problems) err << terminalText(problem) << "\n";
}

// Newest first, as the undos take them: a line per batch, then a line per file, old and new path.
int listBatches(RenameJournal& journal, std::ostream& out, std::ostream& err) {
  const JournalContents contents = journal.read();
  tellProblems(contents.problems, err);
  int number = 0;
  for (auto batch = contents.batches.rbegin(); batch != contents.batches.rend(); ++batch) {
    out << ++number << "\t" << localTimeText(batch->time) << "\t" << kindText(batch->kind) << "\t"
        << batch->renames.size() << "\n";
    for (const JournalRename& rename : batch->renames)
      out << "\t" << terminalLine(rename.oldPath, false) << "\t" << terminalLine(rename.newPath, false) << "\n";
  }
  return kExitOk;
}

int undoLast(RenameJournal& journal, std::ostream& err) {
  const UndoneBatch undone = undoLastRenameBatch(journal, systemFileSystem());
  tellProblems(undone.problems, err);
  if (!undone.found) {
    err << errorLine(utf8ToCp1251("Нет переименований, которые можно отменить."));
    return kExitFailure;
  }
  err << terminalText(undoneRenamesLabel(static_cast<int>(undone.renamedBack.size()))) << "\n";
  if (undone.failed.empty()) return kExitOk;
  err << failedFilesLines(utf8ToCp1251("Не удалось вернуть прежнее имя ") + std::to_string(undone.failed.size()) +
                              utf8ToCp1251(" файла(ов):"),
                          undone.failed);
  return kExitFailure;
}

}  // namespace

CommandAction undoRenameCommand(CLI::App& command) {
  command.description("take back the last batch of renames made by the program");
  command.footer(
      "Every rename batch of the program (rename from the names, complex and smart rename) is kept in a "
      "journal of the last 100 batches. Each file of the last batch that still bears its new name gets its old "
      "name back when that is free; the others are named in the report. Run it again to take back the batch "
      "before. The journal is $XDG_STATE_HOME/melvorin/rename-journal (~/.local/state/melvorin/rename-journal "
      "by default).");
  auto arguments = std::make_shared<UndoRenameArguments>();
  command.add_flag("--list", arguments->list, "list the batches kept, newest first, and change nothing");
  command.add_option("--journal", arguments->journal, "the journal file to use instead");
  return [arguments](std::ostream& out, std::ostream& err) {
    const SystemClock clock;
    RenameJournal journal(arguments->journal.empty() ? RenameJournal::defaultPath() : arguments->journal,
                          systemFileSystem(), clock);
    return arguments->list ? listBatches(journal, out, err) : undoLast(journal, err);
  };
}

}  // namespace melvorin::cli
