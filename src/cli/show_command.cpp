/*
 * Prints a list file as tab-separated UTF-8 lines. The setup function describes the command and
 * binds its one argument, then returns an action that runs later with the streams. That action
 * passes a row printer to the list reader, and an exception from the reader passes through
 * uncaught.
 */
#include <CLI/CLI.hpp>
#include <memory>
#include <ostream>

#include "cli/cli.h"
#include "cli/commands.h"
#include "cli/option_values.h"
#include "platform/file_system.h"
#include "store/list_file.h"

namespace melvorin::cli {

namespace {

// Rows go out as they are read, so that a big list is never held in memory.
int runShow(const std::string& listPath, const CommandStreams& streams) {
  // One buffer serves every row, so its capacity is reused; it must be cleared at the start of
  // each call, or the earlier rows would be printed again.
  std::string line;
  const auto printRow = [&streams, &line](const ListFileCells& cells) {
    line.clear();
    for (std::size_t column = 0; column < cells.size(); ++column) {
      if (column > 0) line += '\t';
      // terminalField turns tabs inside a cell into spaces, so a row of n cells has exactly n - 1
      // tabs: "1" and "a b" give "1\ta b\n".
      line += terminalField(cells[column]);
    }
    line += '\n';
    streams.out << line;
  };
  readListFile(listPath, printRow, systemFileSystem(), ListSource::AnyFile);
  return kExitOk;
}

}  // namespace

CommandAction showCommand(CLI::App& command) {
  command.description("печатает строки файла списка в UTF-8, поля через табуляцию");
  command.footer(
      "По строке на строку списка, десять полей через табуляцию: номер (с пометкой V, если строка "
      "помечена), имя файла, папка, название и исполнитель, автор слов, композитор, кем сделан, размер, "
      "дата и время. Табуляция внутри поля становится пробелом, любой другой управляющий символ — "
      "вопросительным знаком. Файл, который не является файлом списка или в котором не сходятся "
      "счётчики, отвергается с одним сообщением, и ничего не печатается.");
  auto listPath = std::make_shared<std::string>();
  inputFile(command.add_option("LIST.mlv", *listPath, "файл списка («-» — стандартный ввод)"))->required();
  return [listPath](const CommandStreams& streams) { return runShow(*listPath, streams); };
}

}  // namespace melvorin::cli
