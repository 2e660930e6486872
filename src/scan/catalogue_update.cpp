#include "scan/catalogue_update.h"

#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/cp1251.h"

namespace melvorin {

namespace {

// The table's rows of the chosen folder, found by their files as the walk names them. A second row of
// the same file shares the first one's fate.
class FolderRows {
 public:
  FolderRows(const SongTable& table, const std::string& folder) {
    std::string prefix = folder;
    while (!prefix.empty() && prefix.back() == '/') prefix.pop_back();
    prefix += '/';
    firstOf_.assign(static_cast<std::size_t>(table.rowCount()) + 1, kUnknownFile);
    for (int row = 1; row <= table.rowCount(); ++row) {
      if (!table.filePath(row).starts_with(prefix)) continue;
      const std::string& nativePath = table.nativePath(row);
      auto& byKey = nativePath.empty() ? byTexts_ : byNativePath_;
      firstOf_[static_cast<std::size_t>(row)] =
          byKey.try_emplace(nativePath.empty() ? table.storedFolder(row) + table.diskName(row) : nativePath, row)
              .first->second;
    }
  }

  // The first row of the folder whose file this is, or kUnknownFile.
  int rowOf(const std::string& nativePath, std::string_view folderText, std::string_view nameText) const {
    if (const auto found = byNativePath_.find(nativePath); found != byNativePath_.end()) return found->second;
    if (byTexts_.empty()) return kUnknownFile;
    std::string texts(folderText);
    texts += nameText;
    const auto found = byTexts_.find(texts);
    return found == byTexts_.end() ? kUnknownFile : found->second;
  }

  // For each row: the first row of the folder with its file, or kUnknownFile for a row of no file there.
  int firstOf(int row) const { return firstOf_[static_cast<std::size_t>(row)]; }

 private:
  std::unordered_map<std::string, int> byNativePath_;
  std::unordered_map<std::string, int> byTexts_;  // stored folder and disk name
  std::vector<int> firstOf_;
};

// Compared as the row shows them, in the forms the table uses now.
bool showsSizeAndTime(const SongTable& table, int row, const ListedFile& file, const DateTimeTexts& texts) {
  return table.cell(kSizeColumn, row) == std::to_string(file.size) &&
         table.cell(kDateColumn, row) == texts.date(file.modified) &&
         table.cell(kTimeColumn, row) == texts.time(file.modified);
}

enum class Fate { Untouched, Seen, Renewed, Missing };

}  // namespace

CatalogueUpdate updateCatalogue(SongTable& table, const std::string& folder, const UpdateOptions& options,
                                const DateTimeTexts& dateTimeTexts, const WalkProgress& progress, FileSystem& files) {
  table.writeBack();
  const FolderRows folderRows(table, folder);
  const KnownFileLookup known = [&](const ListedFile& file) {
    std::string nativePath(file.folderPath);
    nativePath += '/';
    nativePath += file.name;
    std::string folderText(file.folderText);
    folderText += '/';
    const int row = folderRows.rowOf(nativePath, folderText, fileNameToCp1251(file.name));
    return row != kUnknownFile && showsSizeAndTime(table, row, file, dateTimeTexts) ? row : kUnknownFile;
  };
  WalkResult walked = walk(folder, options.limits, dateTimeTexts, progress, files, options.readers, known);

  CatalogueUpdate update;
  update.tooManyFolders = walked.tooManyFolders;
  update.dotDotLimitReached = walked.dotDotLimitReached;
  update.readFailed = walked.readFailed;
  update.failedPath = std::move(walked.failedPath);
  update.failureText = std::move(walked.failureText);
  if (!update.applied()) return update;

  // What became of each first row of a file; fresh[row] is the walk's row that renews it.
  std::vector<Fate> fates(static_cast<std::size_t>(table.rowCount()) + 1, Fate::Missing);
  std::vector<std::size_t> fresh(fates.size());
  std::vector<SongRow> added;
  for (std::size_t i = 0; i < walked.rows.size(); ++i) {
    if (walked.knownFiles[i] != kUnknownFile) {
      fates[static_cast<std::size_t>(walked.knownFiles[i])] = Fate::Seen;
      continue;
    }
    SongRow& row = walked.rows[i];
    const int old = folderRows.rowOf(row.nativePath, row.cells[kFolderColumn], row.cells[kFileNameColumn]);
    if (old == kUnknownFile) {
      added.push_back(std::move(row));
    } else {
      fates[static_cast<std::size_t>(old)] = Fate::Renewed;
      fresh[static_cast<std::size_t>(old)] = i;
    }
  }

  const SongTable::ChangeBatch batch(table);
  std::vector<bool> removed(static_cast<std::size_t>(table.rowCount()));
  for (int row = 1; row <= table.rowCount(); ++row) {
    const int first = folderRows.firstOf(row);
    const Fate fate = first == kUnknownFile ? Fate::Untouched : fates[static_cast<std::size_t>(first)];
    if (fate == Fate::Untouched) continue;
    if (fate == Fate::Renewed) {
      table.renewRow(row, walked.rows[fresh[static_cast<std::size_t>(first)]]);
      ++update.counts.renewed;
    } else if (fate == Fate::Missing && !files.isFile(table.filePath(row))) {
      // Only a file that is not there is gone; one the walk passes over (a name it does not take) stays.
      if (options.keepMissing) {
        table.mark(row);
        ++update.counts.kept;
      } else {
        removed[static_cast<std::size_t>(row - 1)] = true;
        ++update.counts.removed;
      }
    } else {
      ++update.counts.kept;
    }
  }
  if (update.counts.removed > 0) table.removeRows(removed);
  update.counts.added = static_cast<int>(added.size());
  if (!added.empty()) table.appendRows(std::move(added));
  if (update.counts.renewed > 0 || update.counts.added > 0) table.removeSortIndicators();
  table.writeBack();
  return update;
}

std::string updateReport(const UpdateCounts& counts) {
  return utf8ToCp1251("Обновлено: оставлено " + std::to_string(counts.kept) + ", обновлено " +
                      std::to_string(counts.renewed) + ", добавлено " + std::to_string(counts.added) + ", удалено " +
                      std::to_string(counts.removed) + ".");
}

}  // namespace melvorin
