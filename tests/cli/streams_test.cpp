/*
 * Checks the rules that the commands share for their streams: data on standard output, reports and
 * errors on standard error, and "-" for either standard stream in place of a file. The fixture
 * uses the tool itself to scan two tiny songs into a list and to export that list as a workbook,
 * and these feed the other commands. Two tables of command lines are run both with and without the
 * quiet option. The last test compares the printed help with the declarations in CommandLine, so a
 * new command is covered as soon as it is declared there.
 */
#include <gtest/gtest.h>

#include <CLI/CLI.hpp>
#include <filesystem>

#include "cli/cli.h"
#include "cli/command_forms.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/help_text.h"
#include "support/cli_run.h"
#include "support/temp_folder.h"

namespace melvorin::cli {
namespace {

namespace fs = std::filesystem;
using test::CliRun;
using test::runCli;

// A line of the tool's own words: after "melvorin-cli: ", the command's name and an option's name,
// the text starts with a Cyrillic letter.
bool startsInRussian(std::string line) {
  for (const std::string prefix : {"melvorin-cli: "})
    if (line.starts_with(prefix)) line.erase(0, prefix.size());
  // Drops at most two leading parts that end in ": " and hold no blank. From "text: --form: нужно
  // одно из: view" the first pass removes "text: ", the second "--form: ", and "нужно" is left in
  // front. A colon further on in a sentence is kept, because a blank comes before it.
  for (int part = 0; part < 2; ++part) {
    const std::size_t colon = line.find(": ");
    if (colon != std::string::npos && line.find(' ') > colon) line.erase(0, colon + 2);
  }
  // The Russian letters in UTF-8 begin with byte 0xD0 or 0xD1; "н", for one, is D0 BD. The cast
  // matters where char is signed, since a negative value would equal neither number. An empty line
  // gives 0 and so fails the check.
  const auto lead = static_cast<unsigned char>(line.empty() ? 0 : line[0]);
  return lead == 0xD0 || lead == 0xD1;
}

class StreamsTest : public ::testing::Test {
 protected:
  // Each song holds just the four letters that open a MIDI file, which is enough for scan to
  // succeed. The order is fixed: the workbook is exported from the list that scan writes. A failed
  // ASSERT here keeps the test body from running on absent inputs.
  void SetUp() override {
    test::writeBytes(root_ / "songs" / "a.kar", "MThd");
    test::writeBytes(root_ / "songs" / "b.kar", "MThd");
    ASSERT_EQ(runCli({"scan", songs_, "-o", list_}).status, kExitOk);
    ASSERT_EQ(runCli({"export-xlsx", list_, "-o", workbook_}).status, kExitOk);
  }

  test::TempFolder folder_;
  const fs::path& root_ = folder_.path();
  const std::string songs_ = (root_ / "songs").string();
  const std::string list_ = folder_.file("songs.mlv");
  const std::string workbook_ = folder_.file("songs.xlsx");
  const std::string out_ = folder_.file("out");
};

TEST_F(StreamsTest, DataGoesToStandardOutputAndReportsToStandardErrorUnlessQuiet) {
  enum Where { Nothing, Data };
  // For each command line, out says whether standard output must be empty, and report whether
  // standard error must carry exactly one line. All of them must succeed.
  const struct {
    std::vector<std::string> arguments;
    Where out;
    bool report;
  } cases[] = {
      {{"scan", songs_, "-o", out_}, Nothing, true},
      {{"update", list_, "-o", out_}, Nothing, true},
      {{"show", list_}, Data, false},
      {{"text", list_}, Data, false},
      {{"export-rtf", list_, "-o", out_}, Nothing, false},
      {{"export-docx", list_, "-o", out_}, Nothing, false},
      {{"export-xlsx", list_, "-o", out_}, Nothing, false},
      {{"import-excel", workbook_, "-o", out_}, Nothing, true},
      {{"rewrite-headers", list_}, Nothing, true},
      {{"sort", list_, "--by", "size", "-o", out_}, Nothing, false},
      {{"find", list_, "a", "-o", out_}, Nothing, true},
      {{"duplicates", list_, "--level", "0"}, Data, false},
      {{"duplicates", list_, "--scores"}, Data, false},
      {{"duplicates", list_, "--level", "0", "--copy-to", folder_.file("copies")}, Nothing, false},
      {{"songbook", list_, "-o", out_}, Nothing, false},
      {{"--help"}, Data, false},
      {{"help", "scan"}, Data, false},
      {{"--version"}, Data, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.front() + " " + c.arguments.back());
    fs::remove_all(folder_.file("copies"));
    const CliRun run = runCli(c.arguments);
    EXPECT_EQ(run.status, kExitOk) << run.err;
    EXPECT_EQ(run.out.empty(), c.out == Nothing) << run.out;
    EXPECT_EQ(!run.err.empty(), c.report) << run.err;
    if (c.report) {
      EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
      EXPECT_TRUE(startsInRussian(run.err)) << run.err;
    }
    // The help and version forms are not run with --quiet, which is added only to real commands.
    if (c.arguments.front().starts_with('-') || c.arguments.front() == "help") continue;
    // The run above may have filled this folder, and duplicates does not overwrite existing files,
    // so without the removal the quiet run would fail.
    fs::remove_all(folder_.file("copies"));
    std::vector<std::string> quietly = c.arguments;
    quietly.push_back("--quiet");
    const CliRun quiet = runCli(quietly);
    EXPECT_EQ(quiet.status, kExitOk);
    EXPECT_EQ(quiet.err, "");
    // Without a seed duplicates compares random numbers in the unticked column, so two runs may
    // print different scores. The other commands must print the same data with and without
    // --quiet.
    if (c.arguments.front() != "duplicates") {
      EXPECT_EQ(quiet.out, run.out);
    }
  }
}

TEST_F(StreamsTest, ErrorsAreOneLineInRussianOnStandardErrorEvenWhenQuiet) {
  const std::string absent = folder_.file("absent.mlv");
  // The usage errors are wrong command lines; the failures are well-formed ones whose input is
  // absent or of the wrong kind.
  const struct {
    std::vector<std::string> arguments;
    int status;
  } cases[] = {
      {{}, kExitUsage},
      {{"frobnicate"}, kExitUsage},
      {{"--frobnicate"}, kExitUsage},
      {{"help", "frobnicate"}, kExitUsage},
      {{"scan", songs_}, kExitUsage},
      {{"scan", songs_, "-o"}, kExitUsage},
      {{"scan", songs_, "-o", out_, "--fast"}, kExitUsage},
      {{"scan", songs_, songs_, "-o", out_}, kExitUsage},
      {{"scan", songs_, "-o", out_, "--jobs", "0"}, kExitUsage},
      {{"scan", songs_, "-o", out_, "--jobs", "4x"}, kExitUsage},
      {{"scan", folder_.file("absent"), "-o", out_}, kExitFailure},
      {{"update", absent, "-o", out_}, kExitFailure},
      {{"update", list_, folder_.file("absent"), "-o", out_}, kExitFailure},
      {{"show"}, kExitUsage},
      {{"show", absent}, kExitFailure},
      {{"text", list_, "--form", "bogus"}, kExitUsage},
      {{"export-rtf", list_}, kExitUsage},
      {{"export-docx", absent, "-o", out_}, kExitFailure},
      {{"export-xlsx", list_, "-o", out_, "--settings", absent}, kExitFailure},
      {{"import-excel", list_, "-o", out_}, kExitFailure},
      {{"rewrite-headers", absent}, kExitFailure},
      {{"sort", list_, "--by", "colour", "-o", out_}, kExitUsage},
      {{"find", list_, "-o", out_}, kExitUsage},
      {{"duplicates", list_, "--level", "101"}, kExitUsage},
      {{"duplicates", list_, "--columns", "name,colour"}, kExitUsage},
      {{"duplicates", list_, "--seed", "-1"}, kExitUsage},
      {{"songbook", list_, "-o", out_, "--paper", "A3"}, kExitUsage},
      {{"songbook", list_, "-o", out_, "--font-size", "5.5"}, kExitUsage},
      {{"songbook", absent, "-o", out_}, kExitFailure},
  };
  for (const auto& c : cases) {
    for (const bool quiet : {false, true}) {
      std::vector<std::string> arguments = c.arguments;
      // The option goes right after the command's name, so {"show", absent} becomes {"show", "-q",
      // absent}. At the end it would follow the "-o" that must stay without a value. Lines with no
      // command to attach it to are simply run twice unchanged.
      if (quiet && !arguments.empty() && !arguments.front().starts_with('-') && arguments.front() != "help")
        arguments.insert(arguments.begin() + 1, "-q");
      SCOPED_TRACE(::testing::PrintToString(arguments));
      const CliRun run = runCli(arguments);
      EXPECT_EQ(run.status, c.status);
      EXPECT_EQ(run.out, "");
      EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
      EXPECT_TRUE(run.err.starts_with("melvorin-cli: ")) << run.err;
      // The system's reasons are the system's; everything else is the tool's own.
      if (run.err.find("No such file") == std::string::npos) {
        // An absent file is exempt because its reason is the system's English text.
        EXPECT_TRUE(startsInRussian(run.err)) << run.err;
      }
    }
  }
}

TEST_F(StreamsTest, ValueErrorsSayWhatIsAllowedAndAMissingFolderGivesTheSystemsReason) {
  // The message names the command and the option, lists the allowed words, repeats the wrong one
  // and points to the command's help.
  EXPECT_EQ(runCli({"text", list_, "--form", "bogus"}).err,
            "melvorin-cli: text: --form: нужно одно из: view, save, print; а не «bogus» (справка: melvorin-cli "
            "text --help)\n");
  // 257 is the first number above the range.
  EXPECT_EQ(runCli({"scan", songs_, "-o", out_, "--jobs", "257"}).err,
            "melvorin-cli: scan: --jobs: нужно целое число от 1 до 256, а не «257» (справка: melvorin-cli scan "
            "--help)\n");
  // A failure, unlike a usage error, names only the path and the reason, with no command name and
  // no pointer to the help.
  EXPECT_EQ(runCli({"scan", folder_.file("absent"), "-o", out_}).err,
            "melvorin-cli: " + folder_.file("absent") + ": No such file or directory\n");
  EXPECT_EQ(runCli({"scan", list_, "-o", out_}).err, "melvorin-cli: " + list_ + ": Not a directory\n");
  // None of the three failed scans above may leave an output file.
  EXPECT_FALSE(fs::exists(out_));
}

TEST_F(StreamsTest, DashIsStandardInputAndOutputForEveryFormat) {
  const std::string listBytes = test::readBytes(list_);
  const std::string rows = runCli({"show", list_}).out;
  EXPECT_EQ(runCli({"show", "-"}, listBytes).out, rows);

  // The same sort is run through the streams and through files, and the bytes must agree.
  const CliRun sorted = runCli({"sort", "-", "--by", "name", "-o", "-"}, listBytes);
  ASSERT_EQ(sorted.status, kExitOk) << sorted.err;
  ASSERT_EQ(runCli({"sort", list_, "--by", "name", "-o", out_}).status, kExitOk);
  EXPECT_EQ(sorted.out, test::readBytes(out_));

  const CliRun scanned = runCli({"scan", songs_, "-o", "-"});
  // Scanning the same folder again must give exactly the bytes that SetUp stored in list_.
  EXPECT_EQ(scanned.out, listBytes);
  EXPECT_TRUE(startsInRussian(scanned.err)) << "the report stays on standard error";

  const CliRun workbook = runCli({"export-xlsx", "-", "-o", "-"}, listBytes);
  ASSERT_EQ(workbook.status, kExitOk) << workbook.err;
  // A workbook is a ZIP archive, and these four bytes open its first entry; the same holds for the
  // docx below.
  EXPECT_TRUE(workbook.out.starts_with("PK\x03\x04"));
  // The workbook goes straight from one command's output to the next one's input. The imported
  // list is compared through show, so the rows must survive the round trip, not the bytes of the
  // list file.
  const CliRun imported = runCli({"import-excel", "-", "-o", "-", "-q"}, workbook.out);
  ASSERT_EQ(imported.status, kExitOk) << imported.err;
  EXPECT_EQ(runCli({"show", "-"}, imported.out).out, rows);

  EXPECT_TRUE(runCli({"export-docx", "-", "-o", "-"}, listBytes).out.starts_with("PK\x03\x04"));
  EXPECT_TRUE(runCli({"export-rtf", list_, "-o", "-"}).out.starts_with("{\\rtf1"));
  EXPECT_TRUE(runCli({"songbook", "-", "-o", "-"}, listBytes).out.starts_with("%PDF-"));
  // Input from the stream is checked like a file: bytes that are no list end in failure.
  EXPECT_EQ(runCli({"show", "-"}, "not a list").status, kExitFailure);
  EXPECT_FALSE(fs::exists(root_ / "-")) << "no file named -";
}

TEST(CliHelp, EveryCommandsHelpShowsWhatTheTableDeclares) {
  // Only the declarations are read from this object; the help texts come from separate runs of the
  // tool.
  const CommandLine commandLine;
  const std::string tool = runCli({"--help"}).out;
  EXPECT_EQ(runCli({"help"}).out, tool);
  for (const auto& [command, action] : commandLine.commands) {
    const std::string name = command->get_name();
    SCOPED_TRACE(name);
    // The line break and two blanks require the name at the start of an indented line, so a
    // mention inside a description does not count.
    EXPECT_NE(tool.find("\n  " + name + " "), std::string::npos) << tool;
    const std::string help = runCli({name, "--help"}).out;
    EXPECT_EQ(runCli({"help", name}).out, help);
    EXPECT_EQ(help, commandHelp(*command));
    EXPECT_TRUE(help.starts_with("Использование: melvorin-cli " + name + " ")) << help;
    for (const CLI::Option* argument : argumentsOf(*command)) {
      // A required argument is shown bare and an optional one in square brackets, both set off by
      // blanks.
      const std::string shown =
          argument->get_required() ? " " + argument->get_name(true) + " " : " [" + argument->get_name(true) + "] ";
      EXPECT_NE(help.find(shown), std::string::npos) << shown << "\n" << help;
    }
    for (const CLI::Option* option : optionsOf(*command)) {
      EXPECT_NE(help.find("  " + allNames(*option)), std::string::npos) << allNames(*option);
      // A flag takes no value, so the checks on value names and words below do not apply to it.
      if (isFlag(*option)) continue;
      EXPECT_FALSE(valueName(*option).empty()) << allNames(*option);
      EXPECT_NE(help.find(allNames(*option) + " " + valueName(*option)), std::string::npos) << help;
      // Where an option accepts fixed words, its description has to mention each one, or the user
      // could not learn them from the help.
      for (const std::string& word : valueWords(*option))
        EXPECT_NE(option->get_description().find(word), std::string::npos)
            << allNames(*option) << " does not name its value " << word;
    }
    // These are pieces of CLI11's own English help, type names and range checks. Finding one means
    // that the library's default text got into the tool's Russian help.
    for (const char* leak : {"TEXT REQUIRED", "REQUIRED", " INT", "UINT", ":{", "[0 - 100]",
                             "Usage:", "Options:", "Positionals:", "Excludes", "Needs"})
      EXPECT_EQ(help.find(leak), std::string::npos) << leak << "\n" << help;
  }
}

}  // namespace
}  // namespace melvorin::cli
