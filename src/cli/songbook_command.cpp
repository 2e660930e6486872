#include <CLI/CLI.hpp>
#include <ctime>
#include <map>
#include <memory>

#include "cli/cli.h"
#include "cli/commands.h"
#include "cli/list_table.h"
#include "platform/cp1251.h"
#include "platform/date_time_texts.h"
#include "platform/file_system.h"
#include "songbook/songbook.h"

namespace melvorin::cli {

namespace {

struct SongbookArguments {
  std::string list;
  std::string output;
  SongbookOptions book;
  std::string caption;  // UTF-8
  std::string otherHeading = "Разное";
  bool cyrillicFirst = false;
};

int runSongbook(SongbookArguments arguments) {
  SongTable table;
  readListTable(arguments.list, table);
  FileSystem& fileSystem = systemFileSystem();
  SongbookOptions& book = arguments.book;
  book.caption = utf8ToCp1251(arguments.caption);
  book.content.otherHeading = utf8ToCp1251(arguments.otherHeading);
  book.content.alphabets = arguments.cyrillicFirst ? AlphabetOrder::CyrillicFirst : AlphabetOrder::LatinFirst;
  book.date = NumericDateTimeTexts().date(std::time(nullptr));
  writeSongbookPdf(table, book, loadBookFonts(fileSystem), fileSystem, arguments.output);
  return kExitOk;
}

}  // namespace

CommandAction songbookCommand(CLI::App& command) {
  command.description("lay a list file out as a song book for the singers (PDF)");
  command.footer(
      "The book lists every row by performer (or by title) with the number a singer calls out, in columns, "
      "with a title page, running heads, page numbers and an index of the performers.");
  auto arguments = std::make_shared<SongbookArguments>();
  command.add_option("LIST.mlv", arguments->list, "the list file to read")->required();
  command.add_option("-o,--output", arguments->output, "the PDF file to write (replaced when it exists)")
      ->required()
      ->type_name("OUT.pdf");
  const std::map<std::string, SongbookOrder> orders{{"performer", SongbookOrder::ByPerformer},
                                                    {"title", SongbookOrder::ByTitle}};
  command.add_option("--order", arguments->book.content.order, "performer (the default) or title")
      ->transform(CLI::CheckedTransformer(orders, CLI::ignore_case).description(""))
      ->type_name("performer|title");
  command.add_option("--columns", arguments->book.columns, "columns on a page, 1 to 3 (2 by default)")
      ->check(CLI::Range(1, 3).description(""))
      ->type_name("1..3");
  const std::map<std::string, SongNumbers> numbers{{"row", SongNumbers::RowNumber}, {"file", SongNumbers::FileName}};
  command
      .add_option("--numbers", arguments->book.content.numbers,
                  "row: the row's number in the list (the default); file: the file name without .kar")
      ->transform(CLI::CheckedTransformer(numbers, CLI::ignore_case).description(""))
      ->type_name("row|file");
  const std::map<std::string, PaperSize> papers{
      {"A4", PaperSize::A4}, {"A5", PaperSize::A5}, {"Letter", PaperSize::Letter}};
  command.add_option("--paper", arguments->book.paper, "A4 (the default), A5 or Letter")
      ->transform(CLI::CheckedTransformer(papers, CLI::ignore_case).description(""))
      ->type_name("A4|A5|Letter");
  command.add_option("--font-size", arguments->book.fontSize, "the size of the songs' lines in points, 6 to 24 (10)")
      ->check(CLI::Range(6.0, 24.0).description(""))
      ->type_name("6..24");
  command.add_option("--margin", arguments->book.marginMillimetres, "the page's margins in millimetres, 5 to 40 (15)")
      ->check(CLI::Range(5.0, 40.0).description(""))
      ->type_name("5..40");
  command.add_option("--caption", arguments->caption, "the title page's caption (\"song book\" in Russian by default)")
      ->type_name("TEXT");
  command
      .add_option("--other", arguments->otherHeading,
                  "the heading of the songs without a performer (\"miscellany\" in Russian by default)")
      ->type_name("TEXT");
  command.add_flag("--cyrillic-first", arguments->cyrillicFirst, "list Cyrillic letters before Latin ones");
  return [arguments](std::ostream&, std::ostream&) { return runSongbook(*arguments); };
}

}  // namespace melvorin::cli
