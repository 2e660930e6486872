/*
 * Turns the window program's arguments into one request, and decides whether a display is there to
 * show windows on. The parser walks the list once and ends early at a help or version request or
 * at the first error; otherwise the request stays Run, with or without a list file. Both it and
 * the display check compare option names through the same one-dash form, so they agree on what
 * counts as Qt's platform option.
 */
#include "app/program_arguments.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace melvorin {

namespace {

// The options QGuiApplication and QApplication take out of the command line themselves.
constexpr std::array<std::string_view, 14> kQtOptionsWithValue = {"-platform",
                                                                  "-platformpluginpath",
                                                                  "-platformtheme",
                                                                  "-plugin",
                                                                  "-qmljsdebugger",
                                                                  "-display",
                                                                  "-geometry",
                                                                  "-title",
                                                                  "-name",
                                                                  "-style",
                                                                  "-stylesheet",
                                                                  "-session",
                                                                  "-qwindowgeometry",
                                                                  "-qwindowtitle"};
constexpr std::array<std::string_view, 4> kQtFlags = {"-reverse", "-widgetcount", "-nograb", "-dograb"};

// Qt reads its options with one dash or two.
std::string_view qtForm(std::string_view option) { return option.starts_with("--") ? option.substr(1) : option; }

// The names in `names` are written with one dash, so "--platform" is cut to "-platform" before the
// comparison. The whole name has to match.
bool among(std::string_view option, const auto& names) {
  return std::find(names.begin(), names.end(), qtForm(option)) != names.end();
}

}  // namespace

// The order of the branches matters: Qt's options are recognised before the test for a leading
// dash, which would otherwise refuse them as unknown.
ProgramArguments readProgramArguments(const std::vector<std::string>& arguments) {
  ProgramArguments read;
  // Fills `read` in place and returns a copy of it, so a caller has to return that result at once.
  // A list file found earlier stays in it beside the error.
  const auto bad = [&read](std::string error) {
    read.request = ProgramArguments::Request::Bad;
    read.error = std::move(error);
    return read;
  };
  bool optionsEnded = false;
  for (std::size_t at = 0; at < arguments.size(); ++at) {
    const std::string& argument = arguments[at];
    // Only the first "--" is a separator. Once `optionsEnded` is set, a second one falls through
    // to the last branches and counts as a file name.
    if (!optionsEnded && argument == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && (argument == "--help" || argument == "-h")) {
      // Returns at once, so arguments after the help option are not checked, while an error before
      // it has already won.
      read.request = ProgramArguments::Request::Help;
      return read;
    } else if (!optionsEnded && argument == "--version") {
      read.request = ProgramArguments::Request::Version;
      return read;
    } else if (!optionsEnded && among(argument, kQtOptionsWithValue)) {
      // Steps over the value so that it is not taken for the list file: with "-style", "fusion",
      // "a.mlv", `at` goes from 0 to 1 here and the loop goes on at "a.mlv". `argument` still
      // refers to the option, which the error text names.
      if (++at == arguments.size()) return bad("у параметра " + argument + " нет значения");
    } else if (!optionsEnded && among(argument, kQtFlags)) {
      continue;  // Qt's
    } else if (!optionsEnded && argument.starts_with('-') && argument.size() > 1) {
      // A lone "-" has size 1, so it is not refused here and goes on as a file name.
      return bad("неизвестный параметр " + argument);
    } else if (!read.listFile.empty()) {
      return bad("лишний аргумент «" + argument + "»: открывается один файл списка");
    } else {
      read.listFile = argument;
    }
  }
  return read;
}

std::string programHelp() {
  return "Использование: melvorin [LIST.mlv]\n\n"
         "Каталог караоке-файлов. LIST.mlv — файл списка, который открывается вместо мастера начала работы.\n\n"
         "Параметры:\n"
         "  -h, --help  показать эту справку\n"
         "  --version   показать версию\n"
         "  --          дальше идёт имя файла, даже если оно начинается с «-»\n\n"
         "Параметры Qt (-platform, -style, -reverse ...) передаются Qt. Программа для командной строки — "
         "melvorin-cli (melvorin-cli --help).\n";
}

std::string missingDisplayReason(const std::vector<std::string>& arguments,
                                 std::string (*environment)(const char* name)) {
  const bool platformAsked = std::any_of(arguments.begin(), arguments.end(),
                                         [](const std::string& argument) { return qtForm(argument) == "-platform"; });
  // A variable that is set but empty counts as unset. One non-empty variable, or a platform
  // option, is enough for an empty reason.
  if (platformAsked || !environment("QT_QPA_PLATFORM").empty() || !environment("DISPLAY").empty() ||
      !environment("WAYLAND_DISPLAY").empty())
    return "";
  return "нет дисплея: не заданы ни DISPLAY, ни WAYLAND_DISPLAY; программе нужны окна (без них работает "
         "melvorin-cli)";
}

}  // namespace melvorin
