/*
 * Stands in for standard input and output with two files in a temporary folder, made on first
 * need. Input is copied in full when its path is first asked for; output is copied back by
 * copyOutput(), which must run after the command and before the destructor removes the folder.
 */
#include "cli/standard_stream_files.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <istream>
#include <ostream>

#include "platform/failure.h"

namespace melvorin::cli {

namespace {

constexpr const char* kInputName = "/standard-input";
constexpr const char* kOutputName = "/standard-output";

}  // namespace

StandardStreamFiles::~StandardStreamFiles() {
  if (folder_.empty()) return;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

std::string StandardStreamFiles::folder() {
  if (folder_.empty()) {
    const char* temporary = std::getenv("TMPDIR");
    std::string pattern = std::string(temporary && *temporary ? temporary : "/tmp") + "/melvorin-cli-XXXXXX";
    // mkdtemp() replaces the X's in place, so the pattern holds the real folder name afterwards;
    // folder_ is set only on success.
    if (::mkdtemp(pattern.data()) == nullptr) throw Failure::system(errno, pattern);
    folder_ = pattern;
  }
  return folder_;
}

std::string StandardStreamFiles::inputPath() {
  const std::string path = folder() + kInputName;
  if (inputRead_) return path;
  inputRead_ = true;
  std::ofstream file(path, std::ios::binary);
  // Inserting a stream buffer that yields nothing sets failbit, so without the peek empty input
  // would be reported below as a failed write.
  if (in_.peek() != std::istream::traits_type::eof()) file << in_.rdbuf();
  if (in_.bad()) throw Failure::system(errno != 0 ? errno : EIO, "-");
  // Closing flushes the last bytes, so the check must follow it.
  file.close();
  if (!file) throw Failure::system(errno != 0 ? errno : EIO, path);
  return path;
}

std::string StandardStreamFiles::outputPath() {
  outputGiven_ = true;
  return folder() + kOutputName;
}

void StandardStreamFiles::copyOutput(std::ostream& out) {
  if (!outputGiven_) return;
  std::ifstream file(folder_ + kOutputName, std::ios::binary);
  if (file && file.peek() != std::ifstream::traits_type::eof()) out << file.rdbuf();
}

}  // namespace melvorin::cli
