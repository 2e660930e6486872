/*
 * Typesets a list file as a PDF songbook. The setup function binds each option straight to a field
 * of one shared argument block, so parsing fills the block and the returned action works on a copy
 * of it. The run reads the table, completes the book options with values that need conversion or
 * the clock, and hands both to the PDF writer with the fonts.
 */
#include <CLI/CLI.hpp>
#include <ctime>
#include <map>
#include <memory>

#include "cli/cli.h"
#include "cli/commands.h"
#include "cli/list_table.h"
#include "cli/option_values.h"
#include "platform/cp1251.h"
#include "platform/date_time_texts.h"
#include "platform/file_system.h"
#include "songbook/songbook.h"

namespace melvorin::cli {

namespace {

// Defaults for fields inside `book` come from SongbookOptions; the fields beside it hold values
// that runSongbook converts before they go into `book`.
struct SongbookArguments {
  std::string list;
  std::string output;
  SongbookOptions book;
  std::string caption;  // UTF-8
  std::string otherHeading = "Разное";
  bool cyrillicFirst = false;
};

// Takes the arguments by value because it writes the converted texts, the alphabet order and the
// date into `book`; the shared block that the options are bound to stays as parsed.
int runSongbook(SongbookArguments arguments) {
  SongTable table;
  readListTable(arguments.list, table);
  FileSystem& fileSystem = systemFileSystem();
  SongbookOptions& book = arguments.book;
  // Both texts arrive in UTF-8 from the command line and are turned into CP1251 here, before the
  // writer gets the options.
  book.caption = utf8ToCp1251(arguments.caption);
  book.content.otherHeading = utf8ToCp1251(arguments.otherHeading);
  book.content.alphabets = arguments.cyrillicFirst ? AlphabetOrder::CyrillicFirst : AlphabetOrder::LatinFirst;
  book.date = NumericDateTimeTexts().date(std::time(nullptr));
  writeSongbookPdf(table, book, loadBookFonts(fileSystem), fileSystem, arguments.output);
  return kExitOk;
}

// An option whose value is one of the names of `choices`: a wrong one is told in the tool's words, a
// right one sets `value`.
template <typename Value>
CLI::Option* addChoice(CLI::App& command, const std::string& name, Value& value, const std::string& description,
                       const std::map<std::string, Value>& choices, const std::string& typeName) {
  // The map gives its keys in sorted order, so the names reach the check as file, row even where
  // the caller wrote row first.
  std::vector<std::string> names;
  for (const auto& [choiceName, choice] : choices) names.push_back(choiceName);
  return command
      .add_option_function<std::string>(
          name, [&value, choices](const std::string& chosen) { value = choices.at(chosen); }, description)
      ->check(oneOf(names))
      ->type_name(typeName);
}

}  // namespace

CommandAction songbookCommand(CLI::App& command) {
  command.description("верстает файл списка песенником для исполнителей (PDF)");
  command.footer(
      "В песеннике все строки списка по исполнителям (или по названиям) с номером, который называет "
      "исполнитель, в столбцах, с титульной страницей, колонтитулами, номерами страниц и указателем "
      "исполнителей.");
  // The options keep references into this block after the function returns, and the returned
  // action is then what keeps it alive. The caller must hold on to the action until parsing is
  // over.
  auto arguments = std::make_shared<SongbookArguments>();
  inputFile(command.add_option("LIST.mlv", arguments->list, "файл списка («-» — стандартный ввод)"))->required();
  outputFile(command.add_option("-o,--output", arguments->output,
                                "файл PDF для записи (заменяется, если он есть; «-» — стандартный вывод)"))
      ->required()
      ->type_name("OUT.pdf");
  addChoice(command, "--order", arguments->book.content.order,
            "порядок: performer — по исполнителям (по умолчанию), title — по названиям",
            {{"performer", SongbookOrder::ByPerformer}, {"title", SongbookOrder::ByTitle}}, "performer|title");
  // An option left out doesn't touch its field, so the defaults named in the help are those of
  // SongbookOptions and must be changed in both places.
  command.add_option("--columns", arguments->book.columns, "столбцов на странице, от 1 до 3 (по умолчанию 2)")
      ->check(integerIn(1, 3))
      ->type_name("1..3");
  addChoice(command, "--numbers", arguments->book.content.numbers,
            "номер песни: row — номер строки в списке (по умолчанию), file — имя файла без .kar",
            {{"row", SongNumbers::RowNumber}, {"file", SongNumbers::FileName}}, "row|file");
  addChoice(command, "--paper", arguments->book.paper, "размер бумаги: A4 (по умолчанию), A5 или Letter",
            {{"A4", PaperSize::A4}, {"A5", PaperSize::A5}, {"Letter", PaperSize::Letter}}, "A4|A5|Letter");
  command
      .add_option("--font-size", arguments->book.fontSize,
                  "размер шрифта строк песен в пунктах, от 6 до 24 (по умолчанию 10)")
      ->check(numberIn(6, 24))
      ->type_name("6..24");
  command
      .add_option("--margin", arguments->book.marginMillimetres,
                  "поля страницы в миллиметрах, от 5 до 40 (по умолчанию 15)")
      ->check(numberIn(5, 40))
      ->type_name("5..40");
  command
      .add_option("--caption", arguments->caption, "подпись титульной страницы, любой текст (по умолчанию «Песенник»)")
      ->type_name("TEXT");
  command
      .add_option("--other", arguments->otherHeading,
                  "заголовок песен без исполнителя, любой текст (по умолчанию «Разное»)")
      ->type_name("TEXT");
  command.add_flag("--cyrillic-first", arguments->cyrillicFirst, "кириллица перед латиницей");
  return [arguments](const CommandStreams&) { return runSongbook(*arguments); };
}

}  // namespace melvorin::cli
