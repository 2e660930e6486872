#pragma once

#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string>
#include <vector>

#include "support/program_output.h"

namespace melvorin::test {

// What mido, a reader independent of ours, finds in a "$" copy compared with its source (see
// midi_copy_check.py): whether the copy only changed its header texts, and the events it replaced.
struct MidoVerdict {
  bool ok = false;
  std::string problems;
  std::vector<std::string> replaced;  // "track_name Old title", "text Old author" ...
};

inline std::string hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  for (const char c : bytes) {
    text += kDigits[static_cast<unsigned char>(c) >> 4];
    text += kDigits[static_cast<unsigned char>(c) & 0x0F];
  }
  return text;
}

// `texts` the four new texts (Windows-1251) as they should stand in the copy; `tagsMayGo` the kinds of
// "@" tag lines the copy may drop.
inline MidoVerdict checkWithMido(const std::string& source, const std::string& copy,
                                 const std::array<std::string, 4>& texts,
                                 const std::vector<std::string>& tagsMayGo = {}) {
  std::vector<std::string> arguments{MELVORIN_MIDI_COPY_CHECK, source, copy};
  for (const std::string& text : texts) arguments.push_back(hex(text));
  arguments.insert(arguments.end(), tagsMayGo.begin(), tagsMayGo.end());
  const ProgramOutput run = runProgram(MELVORIN_SYSTEM_PYTHON3, arguments);
  MidoVerdict verdict;
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);) {
    if (line == "ok") {
      verdict.ok = run.status == 0;
    } else if (line.starts_with("removed ")) {
      verdict.replaced.push_back(line.substr(8));
    } else {
      verdict.problems += line + "\n";
    }
  }
  if (run.status != 0) verdict.problems += "the check ended with status " + std::to_string(run.status) + "\n";
  return verdict;
}

}  // namespace melvorin::test
