/*
 * Writes a list as a Word document: the action renders it in the form of the text view and passes
 * on only the plain text. The captured pointer keeps the arguments alive from parsing to the run.
 */
#include <CLI/CLI.hpp>
#include <memory>

#include "cli/cli.h"
#include "cli/commands.h"
#include "cli/text_rendering.h"
#include "platform/file_system.h"
#include "text/text_files.h"

namespace melvorin::cli {

CommandAction exportDocxCommand(CLI::App& command) {
  command.description("записывает файл списка документом Word (.docx) из строк текстового вида");
  auto arguments = std::make_shared<ExportArguments>();
  addExportArguments(command, *arguments, "OUT.docx");
  return [arguments](const CommandStreams&) {
    writeDocxFile(arguments->output, renderList(arguments->text, TextForm::View).plainText(), systemFileSystem());
    return kExitOk;
  };
}

}  // namespace melvorin::cli
