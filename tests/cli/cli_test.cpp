/*
 * Runs the command line tool's commands in-process and checks their exit status, both output
 * streams and the files they leave. Most tests write songs or raw list bytes into a temporary
 * folder, run one command on them and often pass its list on to the next, as from scan to show.
 * List files hold CP1251 text while the streams carry UTF-8, so expected messages are plain
 * literals and list bytes are converted or escaped. The tests of terminal text, the manual page
 * and failure handling call their functions directly and need no folder.
 */
#include "cli/cli.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <sstream>

#include "cli/commands.h"
#include "cli/manual_page.h"
#include "platform/cp1251.h"
#include "platform/date_time_texts.h"
#include "platform/failure.h"
#include "platform/file_system.h"
#include "scan/extractor.h"
#include "scan/midi_head_builder.h"
#include "scan/walker.h"
#include "store/list_file.h"
#include "support/cli_run.h"
#include "support/generated_tree.h"
#include "support/temp_folder.h"
#include "support/unreadable_file.h"

namespace melvorin::cli {
namespace {

namespace fs = std::filesystem;

using test::CliRun;
using test::runCli;

class CliTest : public ::testing::Test {
 protected:
  test::TempFolder folder_;
  // Refers into folder_, so folder_ has to stay declared first: members are initialised in the
  // order of declaration.
  const fs::path& root_ = folder_.path();
};

TEST_F(CliTest, ScanWritesTheListAndShowPrintsItsRows) {
  // A track-name event: delta 00, FF 03, length, text.
  static constexpr char kHead[] = "MThd\0\0\0\6MTrk\0\xFF\x03\x05Title\0";
  // The head contains zero bytes, so its length comes from sizeof less the terminator: 4 + 4 + 4 +
  // 1 + 3 + 5 + 1 = 22 bytes, the size expected in the first row below.
  test::writeBytes(root_ / "songs" / "a.kar", std::string(kHead, sizeof kHead - 1));
  test::writeBytes(root_ / "songs" / "sub" / "b.KAR", "no head");
  test::writeBytes(root_ / "songs" / "notes.txt", "not karaoke");
  const fs::path list = root_ / "songs.mlv";

  const CliRun scan = runCli({"scan", (root_ / "songs").string(), "-o", list.string()});
  EXPECT_EQ(scan.status, kExitOk) << scan.err;
  EXPECT_EQ(scan.err, "Обработано и помещено в таблицу 2 файла(ов)\n");
  // The second line of a list is one more than its number of rows, here 3 for two songs, and the
  // third is the number of fields in a row. notes.txt is not counted.
  EXPECT_TRUE(test::readBytes(list).starts_with("Melvorin file..\r\n3\r\n10\r\n1\r\na.kar\r\n"));

  const CliRun show = runCli({"show", list.string()});
  EXPECT_EQ(show.status, kExitOk);
  std::istringstream lines(show.out);
  std::string first, second, third;
  std::getline(lines, first);
  std::getline(lines, second);
  EXPECT_FALSE(std::getline(lines, third));
  const std::string folder = (root_ / "songs").string() + "/";
  EXPECT_TRUE(first.starts_with("1\ta.kar\t" + folder + "\tTitle\t\t\t\t22\t")) << first;
  // The upper-case extension is accepted too. Without a readable head the four text fields stay
  // empty, and 7 is the length of "no head".
  EXPECT_TRUE(second.starts_with("2\tb.KAR\t" + folder + "sub/\t\t\t\t\t7\t")) << second;
  // Nine tabs part ten fields. The last two, date and time, are not compared here because they
  // depend on when the test wrote the file.
  EXPECT_EQ(std::count(first.begin(), first.end(), '\t'), 9);
}

TEST_F(CliTest, RewriteHeadersWritesTheListsTextsIntoDollarCopies) {
  const std::string song = test::MidiHeadBuilder().trackName("Old title").text("Old author").build();
  test::writeBytes(root_ / "songs" / "a.kar", song);
  test::writeBytes(root_ / "songs" / "b.kar", song);
  const std::string folder = (root_ / "songs").string() + "/";
  SongTable table;
  // With FromNumberText the "V" in the second row's number makes it a marked row; the first row
  // stays unmarked. The --marked run below relies on this difference.
  table.fill({SongRow{RowCells{"1", "a.kar", folder, "New title", "New author"}, {}},
              SongRow{RowCells{"V 2", "b.kar", folder, "Marked title", "Marked author"}, {}}},
             FillMarks::FromNumberText);
  const fs::path list = root_ / "songs.mlv";
  test::writeBytes(list, encodeListFile(table));

  const CliRun marked = runCli({"rewrite-headers", list.string(), "--marked"});
  EXPECT_EQ(marked.status, kExitOk) << marked.err;
  EXPECT_EQ(marked.err, "Записано копий с «$» в начале имени: 1\n");
  EXPECT_FALSE(fs::exists(root_ / "songs" / "$a.kar"));
  EXPECT_EQ(extractTexts(test::readBytes(root_ / "songs" / "$b.kar")).title, "Marked title");

  // Without --marked both rows are written. $b.kar is already there from the run before, and the
  // count of 2 shows that an existing copy does not stop the command.
  const CliRun all = runCli({"rewrite-headers", list.string()});
  EXPECT_EQ(all.err, "Записано копий с «$» в начале имени: 2\n");
  EXPECT_EQ(extractTexts(test::readBytes(root_ / "songs" / "$a.kar")),
            (ExtractedTexts{"New title", "New author", "", ""}));
  EXPECT_EQ(test::readBytes(root_ / "songs" / "a.kar"), song) << "the source stays as it was";
  EXPECT_EQ(runCli({"rewrite-headers", (root_ / "absent.mlv").string()}).status, kExitFailure);

  fs::remove(root_ / "songs" / "$a.kar");
  // A directory under the copy's name makes only a.kar fail, so the run has one success and one
  // failure to report.
  fs::create_directory(root_ / "songs" / "$a.kar");  // no copy can take its place
  const CliRun blocked = runCli({"rewrite-headers", list.string()});
  EXPECT_EQ(blocked.status, kExitFailure);
  EXPECT_TRUE(blocked.err.starts_with("Записано копий с «$» в начале имени: 1\nЗаголовки не изменены: 1 файла(ов).\n" +
                                      folder + "a.kar: "))
      << "the other file is still written\n"
      << blocked.err;
  // The three lines are the count of copies written, the heading for the failures and the one
  // failed file.
  EXPECT_EQ(std::count(blocked.err.begin(), blocked.err.end(), '\n'), 3) << "a line per failed file";
  // With -q the count and the heading go, but a failed file is still named.
  const CliRun quiet = runCli({"rewrite-headers", list.string(), "-q"});
  EXPECT_TRUE(quiet.err.starts_with(folder + "a.kar: ")) << quiet.err;
  EXPECT_EQ(std::count(quiet.err.begin(), quiet.err.end(), '\n'), 1) << "only the failed file";
}

TEST_F(CliTest, DatesAndTimesAreDayMonthYearAndHoursMinutesSeconds) {
  const char* savedZone = std::getenv("TZ");
  // The value is copied because a later setenv may invalidate the pointer that getenv returned.
  const std::string saved = savedZone ? savedZone : "";
  ::setenv("TZ", "UTC0", 1);
  ::tzset();
  // Worked out in UTC, which the test has just set: 946684799 is one second before the year 2000
  // began, and 1 February 2003 would show a swap of day and month.
  const struct {
    std::time_t time;
    const char* date;
    const char* clock;
  } cases[] = {
      {1044072306, "01.02.2003", "04:05:06"},
      {946684799, "31.12.1999", "23:59:59"},
      {1794229620, "09.11.2026", "13:07:00"},
  };
  for (const auto& c : cases) {
    const fs::path song = root_ / "songs" / "a.kar";
    test::writeBytes(song, "x");
    // The two entries are the access and the modification time; both get the same value.
    const timespec times[2] = {{c.time, 0}, {c.time, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, song.c_str(), times, 0), 0);
    const fs::path list = root_ / "songs.mlv";
    ASSERT_EQ(runCli({"scan", (root_ / "songs").string(), "-o", list.string()}).status, kExitOk);
    const std::string line = runCli({"show", list.string()}).out;
    EXPECT_TRUE(line.ends_with(std::string("\t") + c.date + "\t" + c.clock + "\n")) << line;
  }
  // The zone belongs to the whole process, so it is put back for the tests that follow. A variable
  // that was not set before is removed, since an empty TZ is not the same as none.
  if (savedZone)
    ::setenv("TZ", saved.c_str(), 1);
  else
    ::unsetenv("TZ");
  ::tzset();
}

TEST_F(CliTest, ScanStoppedByAnUnreadableFileKeepsTheRowsBeforeItAndFails) {
  test::writeBytes(root_ / "songs" / "a.kar", "first");
  // The link's name sorts between a.kar and c.kar, so the scan has one row when it meets the file
  // it cannot read.
  fs::create_symlink(test::kUnreadableFile, root_ / "songs" / "b.kar");
  test::writeBytes(root_ / "songs" / "c.kar", "never reached");
  const fs::path list = root_ / "songs.mlv";

  const CliRun scan = runCli({"scan", (root_ / "songs").string(), "-o", list.string()});
  EXPECT_EQ(scan.status, kExitFailure);
  EXPECT_NE(scan.err.find("Ошибка!!!!"), std::string::npos);
  EXPECT_NE(scan.err.find("b.kar"), std::string::npos);
  // The count is 1, not 2: c.kar was not taken after the failure. The list is still written, as
  // show proves below.
  EXPECT_NE(scan.err.find("Обработано и помещено в таблицу 1 файла(ов)"), std::string::npos);
  // Eight characters are exactly "1", a tab, "a.kar" and a tab; the rest of the row holds the
  // folder and varying times.
  EXPECT_EQ(runCli({"show", list.string()}).out.substr(0, 8), "1\ta.kar\t");
}

// Writes the files of a tree out and drops them from the page cache, so that reading them waits on the disk.
void evictFromPageCache(const fs::path& root) {
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    // POSIX_FADV_DONTNEED leaves dirty pages in the cache, so each file is synced before the
    // advice is given.
    const int fd = ::open(entry.path().c_str(), O_RDONLY | O_CLOEXEC);
    // A file that cannot be opened is passed over, as eviction only changes how long reads take
    // and not what a scan should give.
    if (fd < 0) continue;
    ::fdatasync(fd);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
  }
}

TEST_F(CliTest, PathsInMessagesReachTheTerminalCleaned) {
  // A name that would set the terminal's title and ring its bell.
  const std::string hostile =
      "\x1B]0;owned\x07"
      "b.kar";
  fs::create_directories(root_ / "songs");
  fs::create_symlink(test::kUnreadableFile, root_ / "songs" / hostile);
  const CliRun scan = runCli({"scan", (root_ / "songs").string(), "-o", (root_ / "songs.mlv").string()});
  EXPECT_EQ(scan.status, kExitFailure);
  EXPECT_EQ(scan.err.find('\x07'), std::string::npos);
  // Each control byte is replaced by one question mark, the escape before "]0;owned" and the bell
  // after it. The printable rest stays, so the file can still be recognised.
  EXPECT_NE(scan.err.find("Ошибка!!!! " + (root_ / "songs").string() + "/?]0;owned?b.kar: "), std::string::npos)
      << scan.err;

  // The escape sequence comes in by a different way each time: a folder to scan, a list to open, a
  // settings folder and an unknown option.
  const std::vector<std::vector<std::string>> commands = {
      {"scan", (root_ / "\x1B[2J").string(), "-o", (root_ / "out.mlv").string()},
      {"show", (root_ / "\x1B[2J.mlv").string()},
      {"export-xlsx", (root_ / "songs.mlv").string(), "--settings", (root_ / "\x1B[2J").string(), "-o",
       (root_ / "out.xlsx").string()},
      {"sort", "--bogus\x1B[2J"},
  };
  for (const std::vector<std::string>& command : commands) {
    const CliRun run = runCli(command);
    // The command has to fail and say something, or the missing escape byte below would prove
    // nothing.
    EXPECT_NE(run.status, kExitOk) << command[0];
    EXPECT_NE(run.err, "") << command[0];
    EXPECT_EQ(run.err.find('\x1B'), std::string::npos) << command[0] << ": " << run.err;
  }
}

TEST(TerminalText, ControlCharactersBecomeQuestionMarks) {
  struct Case {
    std::string text;
    std::string line;
  };
  // C2 80 to C2 9F is how UTF-8 writes the C1 controls, so two bytes become a single question
  // mark. C2 A0, the no-break space, comes right after that range and is kept. The first literal
  // is split because "c1" would otherwise be read as part of the hex escape.
  const Case cases[] = {
      {"\x1B[31mred", "?[31mred"},
      {"bell\x07", "bell?"},
      {"del\x7F", "del?"},
      {"\xC2\x80"
       "c1",
       "?c1"},
      {"\xC2\x9F", "?"},
      {"\xC2\xA0nbsp", "\xC2\xA0nbsp"},
      {"tab\there", "tab here"},
      {"Песня \xE2\x82\xAC", "Песня \xE2\x82\xAC"},
  };
  for (const Case& c : cases) EXPECT_EQ(cli::terminalLine(c.text, false), c.line) << c.line;
  // Both calls take CP1251 text. terminalText keeps the line feed and drops the carriage return,
  // while errorLine turns the pair into one space, so that a message stays on one line behind the
  // program's name.
  EXPECT_EQ(cli::terminalText(utf8ToCp1251("Ошибка!\n\rПапка \x1B[2J")), "Ошибка!\nПапка ?[2J");
  EXPECT_EQ(cli::errorLine(utf8ToCp1251("Ошибка!\n\rПапка \x1B[2J")), "melvorin-cli: Ошибка! Папка ?[2J\n");
}

TEST_F(CliTest, ScansWithManyReadersWriteTheListOfTheSequentialScanByteForByte) {
  struct Case {
    const char* title;
    test::TreeRecipe recipe;
    int status;
  };
  const Case cases[] = {
      {"a whole tree", {11, 60, 20, {}}, kExitOk},
      {"a tree with an unreadable file", {12, 60, 20, {90}}, kExitFailure},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    // The songs have a folder apart from root_, where the lists are written, so one run's list
    // never lies in the tree the next run scans.
    const test::TempFolder tree;
    test::makeGeneratedTree(tree.path().string(), c.recipe);
    // No number: the default readers, which grow while the reads wait on the disk.
    const auto scanned = [&](const std::string& jobs) {
      // Each value of jobs has its own list file, so a stale list from another setting cannot pass
      // for this one's.
      const fs::path list = root_ / ("jobs " + jobs + ".mlv");
      std::vector<std::string> arguments{"scan", tree.path().string(), "-o", list.string()};
      if (!jobs.empty()) arguments.insert(arguments.end(), {"--jobs", jobs});
      const CliRun scan = runCli(arguments);
      EXPECT_EQ(scan.status, c.status) << jobs << " " << scan.err;
      // Messages are compared along with the bytes, so the failing tree must also report the same
      // error whatever the number of readers.
      return std::pair{test::readBytes(list), scan.err};
    };
    const auto sequential = scanned("1");
    // Keeps the comparisons below from passing on lists that are all nearly empty.
    EXPECT_GT(sequential.first.size(), 1000u);
    // The shell writes its rows as it reads them; the window's table of the same walk holds the same.
    SongTable table;
    // The reference table is walked with one reader and with the numeric date and time texts, then
    // encoded, which ties the command's output to a path other than its own.
    table.fill(walk(tree.path().string(), {}, NumericDateTimeTexts(), {}, systemFileSystem(), 1).rows, FillMarks::None);
    EXPECT_EQ(sequential.first, encodeListFile(table));
    for (const char* jobs : {"2", "8", "32", ""}) {
      EXPECT_EQ(scanned(jobs), sequential) << jobs;
    }
    // With the files out of the page cache the reads wait on the disk, and the default readers grow.
    evictFromPageCache(tree.path());
    EXPECT_EQ(scanned(""), sequential) << "from the disk";
  }
}

TEST_F(CliTest, BadListFilesGiveTheMessageAndStatusOne) {
  // The signature has one dot here where a valid list has two, so the file is refused although the
  // numbers after it look right.
  test::writeBytes(root_ / "wrong.mlv", "Melvorin file.\r\n1\r\n10\r\n");
  const CliRun wrong = runCli({"show", (root_ / "wrong.mlv").string()});
  EXPECT_EQ(wrong.status, kExitFailure);
  EXPECT_EQ(wrong.err, "melvorin-cli: Данный файл не является файлом Melvorin. Либо файл поврежден.\n");
  EXPECT_EQ(wrong.out, "");

  // A list that is absent also ends with status one, but only the presence of a message is
  // checked, not its wording.
  const CliRun missing = runCli({"show", (root_ / "absent.mlv").string()});
  EXPECT_EQ(missing.status, kExitFailure);
  EXPECT_FALSE(missing.err.empty());
}

TEST_F(CliTest, ShowKeepsEveryRowOnOneLineOfTenFields) {
  // A carriage return with no line feed after it belongs to its field, so "lone" and "CR" stay
  // together and print as "lone?CR". A tab inside a field prints as a space, which keeps tabs as
  // separators only. C0 FF 88 B9 are the CP1251 bytes of "Ая€№".
  test::writeBytes(root_ / "odd.mlv",
                   "Melvorin file..\r\n2\r\n10\r\n1\r\ntab\there\r\nlone\rCR\r\n\x1B[31mred\r\nC1\x98x\r\n\x7F\r\n"
                   "\xC0\xFF\x88\xB9\r\n\r\n\r\n\r\n\r\n");
  const CliRun show = runCli({"show", (root_ / "odd.mlv").string()});
  EXPECT_EQ(show.status, kExitOk);
  // 0x98 is the one byte that becomes a C1 control; the other high bytes are letters and signs.
  EXPECT_EQ(show.out, "1\ttab here\tlone?CR\t?[31mred\tC1?x\t?\tАя€№\t\t\t\n");
}

TEST_F(CliTest, HostileListFilesNeverCrash) {
  const std::string signature = "Melvorin file..\r\n";
  // The counts are far larger than the bytes that follow, negative, not a number, or too long for
  // 64 bits. The last text is given a length because it starts with a zero byte; 8 takes in its
  // seven bytes and the terminator.
  const std::string files[] = {
      signature + "2000000000\r\n10\r\n1\r\nshort",
      signature + "3\r\n2000000000\r\nx\r\n",
      signature + "-5\r\n-7\r\n",
      signature + "abc\r\n10\r\n",
      signature + "99999999999999999999999\r\n10\r\n",
      signature + std::string("\x00\xFF\r\r\n\x01\x02", 8),
  };
  for (const std::string& bytes : files) {
    test::writeBytes(root_ / "hostile.mlv", bytes);
    const CliRun show = runCli({"show", (root_ / "hostile.mlv").string()});
    // Either outcome is accepted, since the test only demands that the command ends in an orderly
    // way; a failure must then be told in one line.
    EXPECT_TRUE(show.status == kExitOk || show.status == kExitFailure);
    if (show.status == kExitFailure) {
      EXPECT_EQ(std::count(show.err.begin(), show.err.end(), '\n'), 1) << show.err;
    }
  }
}

TEST_F(CliTest, BadArgumentsGiveOneUsageLineAndStatusTwo) {
  // The --jobs rows cover a missing value, zero, a number with a letter after it and 257, which is
  // too large. The rows also try missing, surplus and unknown words.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"frobnicate"},
      {"scan"},
      {"scan", root_.string()},
      {"scan", root_.string(), "-o"},
      {"scan", root_.string(), "-o", "x.mlv", "--fast"},
      {"scan", "a", "b", "-o", "x.mlv"},
      {"scan", root_.string(), "-o", "x.mlv", "--jobs"},
      {"scan", root_.string(), "-o", "x.mlv", "--jobs", "0"},
      {"scan", root_.string(), "-o", "x.mlv", "--jobs", "4x"},
      {"scan", root_.string(), "-o", "x.mlv", "--jobs", "257"},
      {"show"},
      {"show", "a.mlv", "b.mlv"},
      {"show", "--all", "a.mlv"},
      {"--frobnicate"},
  };
  for (const auto& arguments : cases) {
    const CliRun bad = runCli(arguments);
    EXPECT_EQ(bad.status, kExitUsage);
    EXPECT_EQ(std::count(bad.err.begin(), bad.err.end(), '\n'), 1) << bad.err;
  }
  // Well-formed arguments that name an absent folder are a failure, status one, and not a usage
  // error. No list may be left behind.
  EXPECT_EQ(runCli({"scan", (root_ / "absent").string(), "-o", (root_ / "x.mlv").string()}).status, kExitFailure);
  EXPECT_FALSE(fs::exists(root_ / "x.mlv"));
}

TEST_F(CliTest, ExportXlsxAndImportExcelGiveTheListBack) {
  const fs::path list = root_ / "songs.mlv";
  // The second row is marked by its "V 2", and a country line follows the last row, so the trip
  // through the workbook starts with more than plain cells.
  test::writeBytes(list,
                   "Melvorin file..\r\n3\r\n10\r\n1\r\na.kar\r\n/m/\r\nT\r\n\r\n\r\n\r\n1\r\n\r\n\r\n\r\n"
                   "V 2\r\nb.kar\r\n/m/\r\n\r\n\r\n\r\n\r\n2\r\n\r\n\r\n\r\nRussia\r\n");
  const fs::path workbook = root_ / "songs.xlsx";
  const CliRun exported = runCli({"export-xlsx", list.string(), "-o", workbook.string()});
  // Stops here on failure, because the import needs the workbook.
  ASSERT_EQ(exported.status, kExitOk) << exported.err;
  const fs::path back = root_ / "back.mlv";
  const CliRun imported = runCli({"import-excel", workbook.string(), "-o", back.string()});
  ASSERT_EQ(imported.status, kExitOk) << imported.err;
  EXPECT_EQ(imported.err, "Импортировано в таблицу 2 запись(и)\n");
  const std::string shown = runCli({"show", back.string()}).out;
  // The numbers are given anew on import, so "V 2" comes back as a plain 2; the other cells return
  // unchanged.
  EXPECT_EQ(shown, "1\ta.kar\t/m/\tT\t\t\t\t1\t\t\n2\tb.kar\t/m/\t\t\t\t\t2\t\t\n") << "renumbered, no mark";

  // A list file handed in as a workbook has to be refused with a one-line message.
  const CliRun foreign = runCli({"import-excel", list.string(), "-o", back.string()});
  EXPECT_EQ(foreign.status, kExitFailure);
  EXPECT_EQ(std::count(foreign.err.begin(), foreign.err.end(), '\n'), 1) << foreign.err;
}

TEST_F(CliTest, HelpListsEveryCommandAndEachCommandHasItsOwn) {
  const CliRun help = runCli({"--help"});
  EXPECT_EQ(help.status, kExitOk);
  // The two spaces after the name look for it as a padded entry, not just as a word in running
  // text.
  EXPECT_NE(help.out.find("scan  "), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("show  "), std::string::npos) << help.out;

  const CliRun scanHelp = runCli({"scan", "--help"});
  EXPECT_EQ(scanHelp.status, kExitOk);
  EXPECT_NE(scanHelp.out.find("Использование: melvorin-cli scan"), std::string::npos) << scanHelp.out;
  EXPECT_NE(scanHelp.out.find("--many-files"), std::string::npos) << scanHelp.out;
  EXPECT_NE(runCli({"show", "-h"}).out.find("LIST.mlv"), std::string::npos);

  const CliRun version = runCli({"--version"});
  EXPECT_EQ(version.status, kExitOk);
  // MELVORIN_VERSION has to be a string literal, since it is joined to its neighbours at compile
  // time.
  EXPECT_EQ(version.out, "melvorin-cli " MELVORIN_VERSION "\n");
}

TEST(CliManual, EveryCommandOfTheTableHasItsSectionWithItsArgumentsAndOptions) {
  // The placeholder line is replaced by the sections, and the text before and after it must come
  // through untouched.
  const std::string page = manualPage(".TH X 1\n.SH COMMANDS\n@COMMANDS@\n.SH END\n");
  EXPECT_TRUE(page.starts_with(".TH X 1\n.SH COMMANDS\n.SS ")) << page;
  EXPECT_TRUE(page.ends_with("\n.SH END\n")) << page;
  EXPECT_EQ(page.find("@COMMANDS@"), std::string::npos);
  const auto sectionOf = [&page](std::string name) {
    // Puts a backslash before each hyphen, so "import-excel" becomes "import\-excel". The hyphen
    // at 6 moves to 7, and the search goes on from 8; starting any earlier would find the same
    // hyphen again without end.
    for (std::size_t at = name.find('-'); at != std::string::npos; at = name.find('-', at + 2)) name.insert(at, "\\");
    return page.find(".SS \"" + name + " ");
  };
// MELVORIN_CLI_COMMANDS applies this macro to each entry of its table, so a command added there is
// checked without a change here. The second argument is part of the entry's form and is not used.
#define MELVORIN_CLI_EXPECT_SECTION(name, function) EXPECT_NE(sectionOf(name), std::string::npos) << name;
  MELVORIN_CLI_COMMANDS(MELVORIN_CLI_EXPECT_SECTION)
#undef MELVORIN_CLI_EXPECT_SECTION
  // Hyphens escaped, as roff wants them; required options bare, the others in brackets.
  EXPECT_NE(
      page.find(".SS \"scan \\fIDIR\\fP \\-o \\fILIST.mlv\\fP [\\-\\-many\\-files] [\\-\\-jobs \\fIN\\fP] [\\-q]\"\n"),
      std::string::npos)
      << page;
  EXPECT_NE(page.find(".SS \"update \\fILIST.mlv\\fP [\\fIDIR\\fP] \\-o"), std::string::npos) << page;
  EXPECT_NE(page.find(".TP\n\\fB\\-o\\fP, \\fB\\-\\-output\\fP \\fILIST.mlv\\fP\nФайл списка для записи"),
            std::string::npos)
      << page;
  // The exit codes are the same for the whole tool, so the text about them must not appear in this
  // page, whose template does not contain it.
  EXPECT_EQ(page.find("Коды выхода"), std::string::npos) << "the tool's footer repeated in a command's section";
}

TEST(CliDispatch, AFailureOfACommandIsOneLineAndStatusOne) {
  const struct {
    Failure failure;
    std::string line;
  } cases[] = {
      {Failure::system(ENOENT, "/music/a.kar"), "melvorin-cli: /music/a.kar: No such file or directory\n"},
      {Failure::conversion(utf8ToCp1251("Не число\n\rстрока 2")), "melvorin-cli: Не число строка 2\n"},
  };
  for (const auto& c : cases) {
    std::ostringstream out, err;
    // The return type is spelled out because a body that only throws would be deduced as void.
    // runAction has to catch the failure and turn it into a status and one line.
    const int status = runAction([&c](const CommandStreams&) -> int { throw c.failure; }, {out, err, err});
    EXPECT_EQ(status, kExitFailure);
    EXPECT_EQ(err.str(), c.line);
    // Nothing may reach the ordinary output, so a script that reads it does not take an error for
    // data.
    EXPECT_EQ(out.str(), "");
  }
}

}  // namespace
}  // namespace melvorin::cli
