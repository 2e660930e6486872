/*
 * Checks the finished PDF file, written once through the library call and once through the shell
 * command, by reading it back with poppler's pdfinfo, pdffonts and pdftotext. Page texts are
 * searched from top to bottom, so the order of headings, songs and numbers is tested along with
 * the fonts and their Unicode maps. One test puts a FIFO in place of the font files to see that
 * loading refuses it without blocking. The poppler tools must be installed, since a tool that
 * gives no output makes the searches fail.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <iterator>
#include <sstream>

#include "platform/failure.h"
#include "platform/file_system.h"
#include "songbook/songbook.h"
#include "songbook_test_table.h"
#include "support/cli_run.h"
#include "support/delegating_file_system.h"
#include "support/fifo_watchdog.h"
#include "support/program_output.h"
#include "support/temp_folder.h"

namespace melvorin {
namespace {

// The first and last rows are the same song, so the book merges them into one entry numbered "1,
// 6".
const std::vector<test::BookRow> kRows = {
    {"kino1.kar", "Кино - Звезда по имени Солнце", "", ""},
    {"abba.kar", "ABBA - Mamma Mia", "", ""},
    {"anon.kar", "Калинка", "", ""},
    {"kino2.kar", "Кино - Группа крови", "", ""},
    {"elka.kar", "Ёлка - Прованс", "", ""},
    {"kino3.kar", "Кино - Звезда по имени Солнце", "", ""},
};

// Giving the same first and last page limits the output to one page, counted from 1. The -layout
// switch keeps the arrangement on paper, so a number at the right of a column follows its title,
// as the ordered searches expect.
std::string pageText(const std::string& pdf, int page) {
  const std::string number = std::to_string(page);
  return test::programOutput({"pdftotext", "-layout", "-f", number, "-l", number, pdf, "-"}).value_or("");
}

// The book read back by poppler: its fonts embedded with their Unicode maps, the Cyrillic text found
// where the layout put it.
TEST(SongbookPdf, PopplerReadsTheBookBack) {
  const test::TempFolder folder;
  const std::string pdf = folder.file("book.pdf");
  SongbookOptions options;
  options.caption = utf8ToCp1251("Песни нашего клуба");
  options.date = "19.12.2026";
  options.content.otherHeading = utf8ToCp1251("Разное");
  FileSystem& files = systemFileSystem();
  writeSongbookPdf(test::bookTable(kRows), options, loadBookFonts(files), files, pdf);

  const std::optional<std::string> info = test::programOutput({"pdfinfo", pdf});
  ASSERT_TRUE(info) << "pdfinfo could not read the file";
  EXPECT_NE(info->find("Pages:           3"), std::string::npos) << *info;
  // pdfinfo shows the document's properties, not its pages, so the caption must be stored there as
  // well as drawn.
  EXPECT_NE(info->find("Песни нашего клуба"), std::string::npos) << *info;
  // name, type (two words), encoding, embedded, subset, Unicode map, object, generation
  const std::string fonts = test::programOutput({"pdffonts", pdf}).value_or("");
  std::istringstream lines(fonts);
  std::vector<std::string> names;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::vector<std::string> field{std::istream_iterator<std::string>(fields), {}};
    // Heading lines and fonts of another encoding drop out here. A line such as "DejaVuSans CID
    // TrueType Identity-H yes no yes 8 0" splits into nine fields, with the encoding at 3,
    // embedding at 4 and the Unicode map at 6.
    if (field.size() != 9 || field[3] != "Identity-H") continue;
    names.push_back(field[0]);
    EXPECT_EQ(field[4], "yes") << "embedded: " << line;
    EXPECT_EQ(field[6], "yes") << "with its Unicode map: " << line;
  }
  // The names carry no subset tag of six letters and a plus sign, and the regular face must be
  // listed before the bold one.
  EXPECT_EQ(names, (std::vector<std::string>{"DejaVuSans", "DejaVuSans-Bold"})) << fonts;

  const std::string title = pageText(pdf, 1);
  EXPECT_NE(title.find("Песни нашего клуба"), std::string::npos) << title;
  // The title page counts rows: six songs, although the merged pair leaves five entries.
  EXPECT_NE(title.find("Песен: 6"), std::string::npos) << title;

  const std::string songs = pageText(pdf, 2);
  std::size_t at = 0;
  for (const char* line : {"ABBA — Разное", "ABBA", "Mamma Mia", "2", "Ёлка", "Прованс", "5", "Кино", "Группа крови",
                           "4", "Звезда по имени Солнце", "1, 6", "Разное", "Калинка", "3"}) {
    // A search starts where the last match began, so the position never moves back and a text that
    // comes too early on the page is not found.
    at = songs.find(line, at);
    ASSERT_NE(at, std::string::npos) << line << " in order on\n" << songs;
  }
  EXPECT_NE(songs.rfind("2"), std::string::npos);

  const std::string index = pageText(pdf, 3);
  at = 0;
  // All performers stand on page 2, and so do the songs without one, under Разное. The closing 3
  // is the index page's own number.
  for (const char* line : {"Указатель исполнителей", "ABBA", "2", "Ёлка", "2", "Кино", "2", "Разное", "2", "3"}) {
    at = index.find(line, at);
    ASSERT_NE(at, std::string::npos) << line << " in order on\n" << index;
  }
}

// A font that has become a FIFO since it was looked for is refused at once, not waited for.
TEST(SongbookPdf, AFontFileThatIsAFifoIsRefusedAtOnce) {
  // Only the two reading calls are diverted; other calls are left to the base class. Whichever of
  // the two the loader uses, it meets the FIFO.
  struct FontsTurnedFifo final : test::DelegatingFileSystem {
    std::string fifo;
    FileBytes readFile(const std::string&, std::size_t limit) override {
      return DelegatingFileSystem::readFile(fifo, limit);
    }
    FileBytes readRegularFile(const std::string&, std::size_t limit) override {
      return DelegatingFileSystem::readRegularFile(fifo, limit);
    }
  } files;
  const test::TempFolder folder;
  files.fifo = folder.file("font.ttf");
  ASSERT_EQ(::mkfifo(files.fifo.c_str(), 0644), 0);
  // Set up before the load, because opening a FIFO for reading normally blocks until a writer
  // appears, and the test would hang.
  const test::FifoWatchdog watchdog({files.fifo}, std::chrono::seconds(5));
  try {
    loadBookFonts(files);
    ADD_FAILURE() << "loaded";
  } catch (const Failure& refused) {
    // The message must be the one for a file that is not regular, naming this path, not some
    // general font error.
    EXPECT_EQ(refused.text(), Failure::notRegularFile(files.fifo).text());
  }
  EXPECT_FALSE(watchdog.fired()) << "waited for a writer";
}

TEST(SongbookPdf, TheShellCommandWritesTheBookAndRefusesWhatItCannotLayOut) {
  const test::TempFolder folder;
  const std::string list = folder.file("list.mlv");
  // A list file of the rows, as the program writes one.
  std::string bytes = "Melvorin file..\r\n" + std::to_string(kRows.size() + 1) + "\r\n10\r\n";
  int number = 0;
  for (const test::BookRow& row : kRows)
    bytes += std::to_string(++number) + "\r\n" + row.fileName + "\r\n/k/\r\n" + utf8ToCp1251(row.title) +
             "\r\n\r\n\r\n\r\n1\r\n19.12.2026\r\n10:00:00\r\n\r\n";
  bytes += "Russia";
  test::writeBytes(list, bytes);

  const std::string pdf = folder.file("book.pdf");
  const test::CliRun run = test::runCli(
      {"songbook", list, "-o", pdf, "--order", "title", "--numbers", "file", "--columns", "2", "--paper", "A5"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string songs = pageText(pdf, 2);
  // In title order the performer follows the title after a dash instead of standing above it as a
  // heading.
  EXPECT_NE(songs.find("Группа крови — Кино"), std::string::npos) << songs;
  EXPECT_NE(songs.find("kino1, kino3"), std::string::npos) << songs;
  const std::string info = test::programOutput({"pdfinfo", pdf}).value_or("");
  // A5 is 148 x 210 mm, and 148 / 25.4 * 72 gives 419.53 points.
  EXPECT_NE(info.find("419.53 x 595.28 pts"), std::string::npos) << info;

  // Arguments the command cannot use end with status 2: four columns, paper A3, or no output file.
  // A well-formed command whose list cannot be read ends with 1.
  for (const std::vector<std::string>& bad : {std::vector<std::string>{"songbook", list, "-o", pdf, "--columns", "4"},
                                              std::vector<std::string>{"songbook", list, "-o", pdf, "--paper", "A3"},
                                              std::vector<std::string>{"songbook", list}}) {
    EXPECT_EQ(test::runCli(bad).status, 2) << bad.back();
  }
  EXPECT_EQ(test::runCli({"songbook", folder.file("missing.mlv"), "-o", pdf}).status, 1);
}

}  // namespace
}  // namespace melvorin
