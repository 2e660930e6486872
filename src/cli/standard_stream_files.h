#pragma once

#include <iosfwd>
#include <string>

namespace melvorin::cli {

// The files that stand for standard input and output while a command runs, in a private folder that
// goes when the command has run: the readers and writers of every format take paths, and the binary
// ones must seek.
class StandardStreamFiles {
 public:
  explicit StandardStreamFiles(std::istream& in) : in_(in) {}
  ~StandardStreamFiles();
  StandardStreamFiles(const StandardStreamFiles&) = delete;
  StandardStreamFiles& operator=(const StandardStreamFiles&) = delete;

  // A file holding all of standard input (read once, whoever asks again gets the same file).
  std::string inputPath();
  // A path for the command to write; its contents go to standard output in copyOutput().
  std::string outputPath();
  // Copies what the command wrote at outputPath(), if anything, to `out`.
  void copyOutput(std::ostream& out);

 private:
  std::string folder();

  std::istream& in_;
  std::string folder_;
  bool inputRead_ = false;
  bool outputGiven_ = false;
};

}  // namespace melvorin::cli
