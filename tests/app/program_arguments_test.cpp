/*
 * Checks how the program's start arguments are sorted into a request, a list file or an error, and
 * when a missing display is reported. Both tests walk a table of cases; the second swaps a
 * file-level map in for the real environment, so its result does not depend on the machine it runs
 * on.
 */
#include "app/program_arguments.h"

#include <gtest/gtest.h>

#include <map>

namespace melvorin {
namespace {

using Request = ProgramArguments::Request;

TEST(ProgramArguments, OptionsAreAnsweredOrRefusedAndNeverTakenForAListFile) {
  const struct {
    std::vector<std::string> arguments;
    Request request;
    std::string listFile;
    std::string error;
  } cases[] = {
      {{}, Request::Run, "", ""},
      {{"/music/songs.mlv"}, Request::Run, "/music/songs.mlv", ""},
      {{"--help"}, Request::Help, "", ""},
      {{"-h", "--bogus"}, Request::Help, "", ""},
      {{"--version"}, Request::Version, "", ""},
      {{"--bogus"}, Request::Bad, "", "неизвестный параметр --bogus"},
      {{"songs.mlv", "-x"}, Request::Bad, "", "неизвестный параметр -x"},
      {{"a.mlv", "b.mlv"}, Request::Bad, "", "лишний аргумент «b.mlv»: открывается один файл списка"},
      {{"-platform", "offscreen", "a.mlv"}, Request::Run, "a.mlv", ""},
      {{"--style", "fusion", "-reverse"}, Request::Run, "", ""},
      {{"-style"}, Request::Bad, "", "у параметра -style нет значения"},
      {{"--", "-odd name.mlv"}, Request::Run, "-odd name.mlv", ""},
      {{"-"}, Request::Run, "-", ""},
  };
  // A refused case is compared by its error text and the others by their list file, so a Bad row's
  // empty listFile is not checked.
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    const ProgramArguments read = readProgramArguments(c.arguments);
    EXPECT_EQ(read.request, c.request);
    if (c.request == Request::Bad) {
      EXPECT_EQ(read.error, c.error);
    } else {
      EXPECT_EQ(read.listFile, c.listFile);
    }
  }
}

std::map<std::string, std::string> environment;
// Looks before indexing because operator[] would add the missing name to the map. An unset
// variable reads as an empty text, the same as DISPLAY set to nothing.
std::string fromEnvironment(const char* name) { return environment.count(name) ? environment[name] : ""; }

TEST(ProgramArguments, NoDisplayIsToldUnlessAPlatformIsAskedFor) {
  const struct {
    std::map<std::string, std::string> variables;
    std::vector<std::string> arguments;
    bool missing;
  } cases[] = {
      {{}, {}, true},
      {{{"DISPLAY", ":0"}}, {}, false},
      {{{"WAYLAND_DISPLAY", "wayland-0"}}, {}, false},
      {{{"QT_QPA_PLATFORM", "offscreen"}}, {}, false},
      {{}, {"-platform", "offscreen"}, false},
      {{{"DISPLAY", ""}}, {"songs.mlv"}, true},
  };
  for (const auto& c : cases) {
    // The map is replaced whole, so no variable of the previous case lingers.
    environment = c.variables;
    EXPECT_EQ(missingDisplayReason(c.arguments, fromEnvironment).empty(), !c.missing);
  }
}

}  // namespace
}  // namespace melvorin
