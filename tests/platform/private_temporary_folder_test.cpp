/*
 * Prepares a folder named "melvorin" with leftovers in it, then checks that PrivateTemporaryFolder
 * takes it over: rights narrowed to the owner, files of ended processes removed, all else kept. A
 * link in that place must be refused.
 */
#include "platform/private_temporary_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/failure.h"
#include "support/temp_folder.h"

namespace melvorin {
namespace {

namespace fs = std::filesystem;

TEST(PrivateTemporaryFolder, IsTheUsersOwnAndLosesWhatEndedRunsLeft) {
  const test::TempFolder base;
  const std::string folder = base.file("melvorin");
  // Files of a run that ended (no process 2^22 + 1 runs), of one still going (the parent), and a
  // name of another form.
  const std::string running = std::to_string(::getppid()) + "-table-abc123.docx";
  for (const std::string& name : {std::string("4194305-table-abc123.xlsx"), running, std::string("notes.txt")})
    test::writeBytes(fs::path(folder) / name, "left");
  // Opened to others on purpose, so that the constructor has something to narrow down to 0700.
  ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);

  const PrivateTemporaryFolder temporary(base.path().string());
  EXPECT_EQ(temporary.path(), folder);
  EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
  const std::string made = temporary.createFile("table", ".xlsx");
  EXPECT_EQ(fs::path(made).parent_path(), folder);
  EXPECT_TRUE(fs::path(made).filename().string().starts_with(std::to_string(::getpid()) + "-table-"));
  EXPECT_TRUE(made.ends_with(".xlsx"));
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  // The file of process 4194305 is missing here, while "notes.txt" has no process number and
  // stays. The order depends on the process numbers, so both lists are sorted.
  std::vector<std::string> expected = {running, fs::path(made).filename(), "notes.txt"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names, expected);
}

TEST(PrivateTemporaryFolder, ALinkInItsPlaceIsRefused) {
  const test::TempFolder base;
  const test::TempFolder elsewhere;
  // The link leads to a folder that exists, so the refusal cannot come from a missing target.
  ASSERT_EQ(::symlink(elsewhere.path().c_str(), base.file("melvorin").c_str()), 0);
  EXPECT_THROW(PrivateTemporaryFolder(base.path().string()), Failure);
}

}  // namespace
}  // namespace melvorin
