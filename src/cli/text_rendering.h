#pragma once

#include <string>

#include "text/table_text.h"

namespace CLI {
class App;
}

namespace melvorin::cli {

// The arguments of the commands that render a list file as text: the list and the closing lines.
struct TextArguments {
  std::string list;
  bool dateTime = false;
  std::string caption;  // UTF-8; a caption given turns the caption line on
  bool captionGiven = false;
};

// LIST.mlv, --date-time and --caption TEXT.
void addTextArguments(CLI::App& command, TextArguments& arguments);

// The export commands': the text arguments and the file to write.
struct ExportArguments {
  TextArguments text;
  std::string output;
};

// The text arguments and -o OUT (`outputType` names it in --help, as "OUT.rtf").
void addExportArguments(CLI::App& command, ExportArguments& arguments, const char* outputType);

// Reads the list and renders it; throws Failure when the list cannot be read. Dates are in the local
// time with Russian month names; row numbers are measured as digits 6 pixels wide.
TextDocument renderList(const TextArguments& arguments, TextForm form);

}  // namespace melvorin::cli
