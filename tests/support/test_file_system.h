#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <set>
#include <string>

#include "platform/file_system.h"
#include "support/temp_folder.h"

namespace melvorin::test {

// The file-system layer over the real disk for the tests of the file operations, with steps that a test
// can make fail; reads go to systemFileSystem(). The semantics are the interface's: a rename or copy
// never replaces a file.
class TestFileSystem final : public FileSystem {
 public:
  // Paths whose rename, copy target, replace or folder creation fails with EIO.
  std::set<std::string> failing;
  int replaced = 0;  // finished replaceFile calls

  bool exists(const std::string& path) override {
    struct stat status;
    return ::lstat(path.c_str(), &status) == 0;
  }
  bool isFolder(const std::string& path) override {
    struct stat status;
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
  }
  bool isFile(const std::string& path) override {
    struct stat status;
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
  }
  FileBytes readFile(const std::string& path, std::size_t limit) override {
    return systemFileSystem().readFile(path, limit);
  }
  FileHead readFileHead(int folderFd, const char* name, std::span<char> buffer) override {
    return systemFileSystem().readFileHead(folderFd, name, buffer);
  }
  void replaceFile(const std::string& path, const std::function<void(const PieceWriter&)>& produce) override {
    failIfChosen(path);
    std::string contents;
    produce([&contents](std::string_view piece) { contents += piece; });
    writeBytes(path, contents);
    ++replaced;
  }
  void renameNoReplace(const std::string& from, const std::string& to) override {
    failIfChosen(to);
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0)
      throw Failure::system(errno, from);
  }
  void copyNoReplace(const std::string& from, const std::string& to) override {
    failIfChosen(to);
    if (!isFile(from)) throw Failure::system(ENOENT, from);
    const int fd = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0) throw Failure::system(errno, to);
    const std::string bytes = readBytes(from);
    const bool written = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    ::close(fd);
    if (!written) throw Failure::system(EIO, to);
    std::filesystem::last_write_time(to, std::filesystem::last_write_time(from));
  }
  void createFolder(const std::string& path, mode_t permissions) override {
    failIfChosen(path);
    if (::mkdir(path.c_str(), permissions) != 0 && !(errno == EEXIST && isFolder(path)))
      throw Failure::system(errno, path);
  }

 private:
  void failIfChosen(const std::string& path) {
    if (failing.count(path) != 0) throw Failure::system(EIO, path);
  }
};

}  // namespace melvorin::test
