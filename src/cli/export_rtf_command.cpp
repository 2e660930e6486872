/*
 * Writes a list as an RTF file: the action renders it in the form of the text view and hands the
 * whole rendering, not just its plain text, to the writer.
 */
#include <CLI/CLI.hpp>
#include <memory>

#include "cli/cli.h"
#include "cli/commands.h"
#include "cli/text_rendering.h"
#include "platform/file_system.h"
#include "text/text_files.h"

namespace melvorin::cli {

CommandAction exportRtfCommand(CLI::App& command) {
  command.description("записывает файл списка так, как его сохраняет текстовый вид (RTF)");
  auto arguments = std::make_shared<ExportArguments>();
  addExportArguments(command, *arguments, "OUT.rtf");
  return [arguments](const CommandStreams&) {
    writeRtfFile(arguments->output, renderList(arguments->text, TextForm::View), systemFileSystem());
    return kExitOk;
  };
}

}  // namespace melvorin::cli
