#pragma once

#include <array>
#include <iosfwd>
#include <streambuf>

namespace melvorin::cli {

// Standard output as melvorin-cli writes it: a buffer over a descriptor that keeps the reason of the
// first write that failed, so that a full disk or a closed descriptor is told, not lost.
class DescriptorOutput final : public std::streambuf {
 public:
  explicit DescriptorOutput(int descriptor);
  // The errno of the first failed write, 0 while every write went through.
  int error() const { return error_; }

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* text, std::streamsize count) override;
  int sync() override;

 private:
  bool drain();
  bool writeAll(const char* text, std::size_t count);

  int descriptor_;
  int error_ = 0;
  std::array<char, 65536> buffer_{};
};

// Keeps descriptors 0, 1 and 2 taken, so that no file the program opens gets one of their numbers and
// receives its output: a closed one gets /dev/null opened the other way round, so that using it still
// fails (EBADF) as with the closed descriptor.
void holdStandardDescriptors();

// The exit status once `out` (over `buffer`) is flushed: a write that failed makes a command that
// succeeded end with one line on `err` and status 1. A closed pipe says nothing (a reader that has
// seen enough is no error to report).
int finishOutput(std::ostream& out, const DescriptorOutput& buffer, std::ostream& err, int status);

}  // namespace melvorin::cli
