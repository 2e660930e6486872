/*
 * Joins the commands' tables to list files on the system's file system, and turns a path that is
 * no folder into a Failure.
 */
#include "cli/list_table.h"

#include <sys/stat.h>

#include <cerrno>

#include "platform/failure.h"
#include "platform/file_system.h"
#include "store/list_file.h"

namespace melvorin::cli {

void readListTable(const std::string& path, SongTable& table) {
  table.fill(readListFile(path, systemFileSystem(), ListSource::AnyFile), FillMarks::FromNumberText);
}

void requireFolder(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) throw Failure::system(errno, path);
  // stat succeeded, so errno holds no reason here and ENOTDIR is given instead.
  if (!S_ISDIR(status.st_mode)) throw Failure::system(ENOTDIR, path);
}

void writeListTable(const std::string& path, const SongTable& table) { writeListFile(path, table, systemFileSystem()); }

}  // namespace melvorin::cli
