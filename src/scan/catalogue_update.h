#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "model/song_table.h"
#include "platform/date_time_texts.h"
#include "platform/file_system.h"
#include "scan/walker.h"
#include "store/list_file.h"

namespace melvorin {

struct UpdateOptions {
  WalkLimits limits;
  // Rows whose file is gone stay, marked, instead of going.
  bool keepMissing = false;
  int readers = kDefaultReaders;
};

struct UpdateCounts {
  int kept = 0;  // rows of the folder left as they were, the marked missing ones among them
  int renewed = 0;
  int added = 0;
  int removed = 0;
  int outside = 0;  // rows of other folders and rows that name no file, left as they were
  bool operator==(const UpdateCounts&) const = default;
};

struct CatalogueUpdate {
  UpdateCounts counts;
  // When the walk did not reach its end, the table is left as it was: a file not reached is not gone.
  std::optional<WalkStop> stop;
  bool applied() const { return !stop; }
};

// The update in two steps, so that the walk may run on another thread while the table's owner keeps
// it unchanged, and the table changes on the owner's thread.
class CatalogueUpdater {
 public:
  CatalogueUpdater(SongTable& table, std::string folder, const UpdateOptions& options);
  ~CatalogueUpdater();
  CatalogueUpdater(const CatalogueUpdater&) = delete;
  CatalogueUpdater& operator=(const CatalogueUpdater&) = delete;

  // Reads the table only.
  void walk(const DateTimeTexts& dateTimeTexts, const WalkProgress& progress, FileSystem& files);
  // Once, after walk().
  CatalogueUpdate apply(FileSystem& files);

 private:
  class FolderRows;

  SongTable& table_;
  std::string folder_;
  UpdateOptions options_;
  std::uint64_t serial_;  // tells this update's cached time texts from another's
  std::unique_ptr<FolderRows> folderRows_;
  WalkResult walked_;
};

// Brings the table's rows of `folder` (a native path) up to date with the disk, walking it as the new
// scan does. A row's file is its native path, or for a row without one (from a list file) its stored
// folder and disk name texts. A file with the same size, date and time as its row shows keeps the row
// untouched, and its head is not read; a changed file renews its row in place, mark kept; a new file
// gets a row after the last one, in walk order; a row whose file is gone goes, or stays marked with
// `keepMissing`. Rows of other files stay as they are, and so does the order. Renewed or added rows
// take the sort indicators off, since the order no longer follows them.
CatalogueUpdate updateCatalogue(SongTable& table, const std::string& folder, const UpdateOptions& options,
                                const DateTimeTexts& dateTimeTexts, const WalkProgress& progress, FileSystem& files);

// The rows of a list file as they stand, read from the file's bytes (which must outlive them) as their
// cells are asked for: the shell's update passes them on without a table. Rows from 1, as in a table.
class ListRows {
 public:
  explicit ListRows(std::string_view listBytes) : places_(listBytes) {}
  int rowCount() const { return static_cast<int>(places_.size()); }
  ListFileCells cells(int row, std::size_t count = kColumnCount) const { return places_.cells(at(row), count); }
  std::string_view cell(int column, int row) const { return places_.cell(at(row), static_cast<std::size_t>(column)); }
  // A row from a list file names its file by its folder and name texts only.
  std::string_view nativePath(int) const { return {}; }
  std::string_view storedFolder(int row) const { return cell(kFolderColumn, row); }
  std::string_view diskName(int row) const { return cell(kFileNameColumn, row); }
  // The lines of rows [first, end) when they are already as encoding them writes, else nothing.
  std::optional<std::string_view> encodedLines(int first, int end) const {
    if (!places_.encodedAlready(at(first), at(end))) return std::nullopt;
    return places_.linesOf(at(first), at(end));
  }

 private:
  static std::size_t at(int row) { return static_cast<std::size_t>(row - 1); }

  ListFileRowPlaces places_;
};

// The same update for the rows of a list file, handed to `out` instead of kept: the rows, byte for
// byte, that the update of a table filled from them (marks from their numbers) would write. Nothing is
// handed on when the walk stops early.
CatalogueUpdate updateListRows(const ListRows& rows, const std::string& folder, const UpdateOptions& options,
                               const DateTimeTexts& dateTimeTexts, const WalkProgress& progress, FileSystem& files,
                               ListFileRows& out);

// The deepest folder that holds the files of every row that names one (native path, without a trailing
// "/" unless it is the root); empty when no row names a file.
std::string commonFolder(const SongTable& table);
std::string commonFolder(const ListRows& rows);

// Where the update's folder chooser opens: the folder the rows share (what the update of a list file
// walks when given no folder), or the last scanned one (Windows-1251) while no row names a file.
std::string updateFolderOffer(const SongTable& table, const std::string& lastScanFolder);

// "Обновлено: оставлено N, обновлено N, добавлено N, удалено N." (Windows-1251), with ", вне папки: N"
// before the full stop when rows lie outside the folder.
std::string updateReport(const UpdateCounts& counts);

}  // namespace melvorin
