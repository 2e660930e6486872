#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "file_ops/failing_file_system.h"
#include "file_ops/rename_pass.h"
#include "model/song_table.h"
#include "model/table_state.h"
#include "platform/cp1251.h"
#include "store/store_test_support.h"
#include "support/temp_folder.h"

namespace melvorin::test {

// The texts of columns 3 to 6 of a row.
struct SongTexts {
  std::string title = {};
  std::string wordsAuthor = {};
  std::string composer = {};
  std::string madeBy = {};
};

// A folder of real files, a table whose rows name them, and the disk and message sink the operations use.
class FileOpsTest : public ::testing::Test {
 protected:
  std::filesystem::path songs() const { return folder.path() / "songs"; }

  // Writes the file songs()/name (UTF-8 name) and adds a row for it as a scan would.
  void addSong(const std::string& name, const SongTexts& texts = {}, const std::string& bytes = "") {
    const std::filesystem::path file = songs() / name;
    writeBytes(file, bytes.empty() ? "song " + name : bytes);
    addRowFor(file, texts);
  }
  void addRowFor(const std::filesystem::path& file, const SongTexts& texts = {}) {
    rows.push_back(
        SongRow{RowCells{"", utf8ToCp1251(file.filename().string()), utf8ToCp1251(file.parent_path().string()) + "/",
                         texts.title, texts.wordsAuthor, texts.composer, texts.madeBy, "1", "01.01.2026", "10:00:00"},
                file.string()});
  }
  // Puts the rows added so far into the table.
  SongTable& fillTable() {
    table.fill(std::move(rows), FillMarks::None);
    rows.clear();
    return table;
  }

  RenameContext renameContext(bool reportFailures = true) {
    return RenameContext{table, state, files, sink, reportFailures, {}};
  }

  // Every file under the folder, by its path below it, with its contents.
  std::map<std::string, std::string> snapshot() const {
    std::map<std::string, std::string> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path())) {
      if (entry.is_regular_file())
        found[std::filesystem::relative(entry.path(), folder.path()).string()] = readBytes(entry.path());
    }
    return found;
  }

  std::string cell(int column, int row) const { return std::string(table.cell(column, row)); }

  TempFolder folder;
  FailingFileSystem files;
  RecordingSink sink;
  SongTable table;
  TableState state;
  std::vector<SongRow> rows;
};

}  // namespace melvorin::test
