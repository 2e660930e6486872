/*
 * Undoes the latest recorded batch of file renames, or lists the recorded batches. The action
 * opens the journal, from the path given or the default one, and then takes one of the two ways.
 * Both first tell the problems met with the journal on the error stream, and both return the exit
 * status.
 */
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
  // Reached for a value that none of the cases names; the list then shows an empty field.
  return "";
}

// strftime() returns the number of characters written, which becomes the length of the string.
// With a four-digit year the text has 19 characters, well within the 32 of the buffer; a result
// that didn't fit would give 0 and so an empty string.
std::string localTimeText(std::time_t time) {
  std::tm local{};
  localtime_r(&time, &local);
  char text[32];
  return std::string(text, std::strftime(text, sizeof text, "%d.%m.%Y %H:%M:%S", &local));
}

void tellProblems(const std::vector<std::string>& problems, const CommandStreams& streams) {
  for (const std::string& problem : problems) streams.err << terminalText(problem) << "\n";
}

// Newest first, as the undos take them: a line per batch, then a line per file, old and new path.
int listBatches(RenameJournal& journal, const CommandStreams& streams) {
  const JournalContents contents = journal.read();
  tellProblems(contents.problems, streams);
  std::ostream& out = streams.out;
  int number = 0;
  // The journal gives the batches oldest first, so they are walked backwards, and number 1 is the
  // newest.
  for (auto batch = contents.batches.rbegin(); batch != contents.batches.rend(); ++batch) {
    out << ++number << "\t" << localTimeText(batch->time) << "\t" << kindText(batch->kind) << "\t"
        << batch->renames.size() << "\n";
    // File lines start with a tab, which leaves the number field empty and tells them from batch
    // lines. Tabs inside a path become spaces, so the fields stay apart.
    for (const JournalRename& rename : batch->renames)
      out << "\t" << terminalLine(rename.oldPath, false) << "\t" << terminalLine(rename.newPath, false) << "\n";
  }
  return kExitOk;
}

// Succeeds only if a batch was found and none of its files failed. After a partial undo the count
// of files renamed back is still reported, followed by a heading and one line per failed file, and
// the status is kExitFailure.
int undoLast(RenameJournal& journal, const CommandStreams& streams) {
  const UndoneBatch undone = undoLastRenameBatch(journal, systemFileSystem());
  tellProblems(undone.problems, streams);
  // No batch to undo counts as a failure, so a script that repeats the command can tell when to
  // stop.
  if (!undone.found) {
    streams.err << errorLine(utf8ToCp1251("Нет переименований, которые можно отменить."));
    return kExitFailure;
  }
  streams.report << terminalText(undoneRenamesLabel(static_cast<int>(undone.renamedBack.size()))) << "\n";
  if (undone.failed.empty()) return kExitOk;
  streams.report << terminalText(undoFailuresHeading(undone.failed.size())) << "\n";
  // The headings go to the report stream and the file lines to the error stream, so the failed
  // files are still named if the two are separated.
  streams.err << failedFilesLines(undone.failed);
  return kExitFailure;
}

}  // namespace

CommandAction undoRenameCommand(CLI::App& command) {
  command.description("отменяет последнее переименование файлов, сделанное программой");
  command.footer(
      "Каждое переименование файлов в программе (из колонки названия файла, сложное и умное) записывается в "
      "журнал последних 100 переименований. Каждый файл последнего из них, который ещё носит новое имя, "
      "получает прежнее, если оно свободно; остальные названы в отчёте. Следующий запуск отменяет "
      "переименование перед ним. Журнал: $XDG_STATE_HOME/melvorin/rename-journal (по умолчанию "
      "~/.local/state/melvorin/rename-journal).");
  auto arguments = std::make_shared<UndoRenameArguments>();
  command.add_flag("--list", arguments->list, "показать записанные переименования, последнее первым, ничего не меняя");
  command.add_option("--journal", arguments->journal, "другой файл журнала")->type_name("FILE");
  // The journal is opened when the action runs, not during setup, because the path is known only
  // after parsing. The clock is declared first so that it outlives the journal it is passed to. An
  // empty --journal value selects the default path, as if the option were left out.
  return [arguments](const CommandStreams& streams) {
    const SystemClock clock;
    RenameJournal journal(arguments->journal.empty() ? RenameJournal::defaultPath() : arguments->journal,
                          systemFileSystem(), clock);
    return arguments->list ? listBatches(journal, streams) : undoLast(journal, streams);
  };
}

}  // namespace melvorin::cli
