#include "scan/catalogue_update.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "model/disk_path.h"
#include "platform/cp1251.h"

namespace melvorin {

namespace {

enum class Fate { Untouched, Seen, Renewed, Missing };

// A modification time in the table's forms.
struct ShownTime {
  std::uint64_t update = 0;  // the update that made them: another may use other forms
  std::time_t time = 0;
  std::string date;
  std::string clock;
};

// Files copied or written together share their second, so each reader keeps the texts of the last
// time it saw: most files of such a tree need no formatting.
const ShownTime& shownTime(std::uint64_t update, std::time_t time, const DateTimeTexts& texts) {
  thread_local ShownTime last;
  if (last.update != update || last.time != time) last = {update, time, texts.date(time), texts.time(time)};
  return last;
}

// Compared as the row shows them, in the forms the table uses now.
bool showsTime(const SongTable& table, int row, const ShownTime& shown) {
  return table.cell(kDateColumn, row) == shown.date && table.cell(kTimeColumn, row) == shown.clock;
}

// Files by key, open addressing in one array sized once for every row: no node to allocate and free
// per row, and a look-up touches one slot or a few.
class KeyTable {
 public:
  // For up to `keys` keys.
  void reserve(std::size_t keys) {
    std::size_t size = 16;
    while (size < 2 * keys) size *= 2;
    slots_.assign(size, {});
  }
  bool empty() const { return count_ == 0; }

  // The row first added with the key.
  int add(std::string_view key, int row) {
    Slot& slot = slotOf(key);
    if (slot.row == kUnknownFile) {
      slot = {key, row};
      ++count_;
    }
    return slot.row;
  }

  // The row added with the key, or kUnknownFile.
  int find(std::string_view key) const { return empty() ? kUnknownFile : slotOf(key).row; }

 private:
  struct Slot {
    std::string_view key;
    int row = kUnknownFile;
  };

  // The key's slot, or the free one where it would go.
  Slot& slotOf(std::string_view key) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = std::hash<std::string_view>()(key) & mask;; i = (i + 1) & mask) {
      Slot& slot = slots_[i];
      if (slot.row == kUnknownFile || slot.key == key) return slot;
    }
  }

  mutable std::vector<Slot> slots_;
  std::size_t count_ = 0;
};

}  // namespace

// The table's rows of the chosen folder, found by their files as the walk names them. A second row of
// the same file shares the first one's fate. The keys look into the table, which does not change while
// they are in use.
class CatalogueUpdater::FolderRows {
 public:
  FolderRows(const SongTable& table, const std::string& folder) {
    std::string prefix = folder;
    while (!prefix.empty() && prefix.back() == '/') prefix.pop_back();
    prefix += '/';
    const auto rows = static_cast<std::size_t>(table.rowCount());
    firstOf_.assign(rows + 1, kUnknownFile);
    byNativePath_.reserve(rows);
    std::string lastFolder;
    bool lastFolderInside = false;
    struct TextRow {
      int row;
      std::size_t offset;  // of its key in textKeys_
    };
    std::vector<TextRow> textRows;
    for (int row = 1; row <= table.rowCount(); ++row) {
      const std::string& nativePath = table.nativePath(row);
      if (!nativePath.empty()) {
        if (nativePath.starts_with(prefix))
          firstOf_[static_cast<std::size_t>(row)] = byNativePath_.add(nativePath, row);
        continue;
      }
      // From a list file: the folder and name texts name the file. Rows of one folder follow each other.
      const std::string& storedFolder = table.storedFolder(row);
      if (storedFolder != lastFolder) {
        lastFolder = storedFolder;
        // Its bytes where the folder's name on disk is Windows-1251, as a collection copied from Windows has.
        lastFolderInside = cp1251ToUtf8(storedFolder).starts_with(prefix) || storedFolder.starts_with(prefix);
      }
      if (!lastFolderInside) continue;
      textRows.push_back({row, textKeys_.size()});
      textKeys_ += storedFolder;
      textKeys_ += table.diskName(row);
    }
    // The views are taken once every key is in the buffer, which does not move after that.
    byTexts_.reserve(textRows.size());
    for (std::size_t i = 0; i < textRows.size(); ++i) {
      const std::size_t end = i + 1 < textRows.size() ? textRows[i + 1].offset : textKeys_.size();
      const TextRow& text = textRows[i];
      const std::string_view key = std::string_view(textKeys_).substr(text.offset, end - text.offset);
      firstOf_[static_cast<std::size_t>(text.row)] = byTexts_.add(key, text.row);
    }
  }

  // The first row of the folder whose file this is, or kUnknownFile. `texts()` gives the file's folder
  // text (with its "/") and name text, made only when rows from a list file need them.
  template <typename Texts>
  int rowOf(std::string_view nativePath, const Texts& texts) const {
    if (const int row = byNativePath_.find(nativePath); row != kUnknownFile) return row;
    return byTexts_.empty() ? kUnknownFile : byTexts_.find(texts());
  }

  // For each row: the first row of the folder with its file, or kUnknownFile for a row of no file there.
  int firstOf(int row) const { return firstOf_[static_cast<std::size_t>(row)]; }

 private:
  KeyTable byNativePath_;
  KeyTable byTexts_;      // stored folder and disk name
  std::string textKeys_;  // one after the other, so that a row's key costs no allocation of its own
  std::vector<int> firstOf_;
};

CatalogueUpdater::CatalogueUpdater(SongTable& table, std::string folder, const UpdateOptions& options)
    : table_(table), folder_(std::move(folder)), options_(options) {
  static std::atomic<std::uint64_t> updates{0};
  serial_ = ++updates;
  table_.writeBack();
  folderRows_ = std::make_unique<FolderRows>(table_, folder_);
}

CatalogueUpdater::~CatalogueUpdater() = default;

void CatalogueUpdater::walk(const DateTimeTexts& dateTimeTexts, const WalkProgress& progress, FileSystem& files) {
  const SongTable& table = table_;
  const FolderRows& folderRows = *folderRows_;
  const KnownFileLookup known = [&](const ListedFile& file) {
    // Kept per reader, so that a look-up allocates nothing.
    thread_local std::string nativePath;
    nativePath.assign(file.folderPath);
    nativePath += '/';
    nativePath += file.name;
    const int row = folderRows.rowOf(nativePath, [&file] {
      thread_local std::string texts;
      texts.assign(file.folderText);
      texts += '/';
      texts += fileNameToCp1251(file.name);
      return std::string_view(texts);
    });
    if (row == kUnknownFile || table.cell(kSizeColumn, row) != std::to_string(file.size)) return kUnknownFile;
    return showsTime(table, row, shownTime(serial_, file.modified, dateTimeTexts)) ? row : kUnknownFile;
  };
  walked_ = melvorin::walk(folder_, options_.limits, dateTimeTexts, progress, files, options_.readers, known);
}

CatalogueUpdate CatalogueUpdater::apply(FileSystem& files) {
  SongTable& table = table_;
  const FolderRows& folderRows = *folderRows_;
  const UpdateOptions& options = options_;
  WalkResult& walked = walked_;
  CatalogueUpdate update;
  update.stop = std::move(walked.stop);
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
    const int old = folderRows.rowOf(row.nativePath, [&row] {
      return std::string(row.cells[kFolderColumn]) + std::string(row.cells[kFileNameColumn]);
    });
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
    if (fate == Fate::Untouched) {
      ++update.counts.outside;
      continue;
    }
    if (fate == Fate::Renewed) {
      table.renewRow(row, walked.rows[fresh[static_cast<std::size_t>(first)]]);
      ++update.counts.renewed;
    } else if (fate == Fate::Missing && !files.isFile(diskPathOf(table, row, files))) {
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

CatalogueUpdate updateCatalogue(SongTable& table, const std::string& folder, const UpdateOptions& options,
                                const DateTimeTexts& dateTimeTexts, const WalkProgress& progress, FileSystem& files) {
  CatalogueUpdater updater(table, folder, options);
  updater.walk(dateTimeTexts, progress, files);
  return updater.apply(files);
}

std::string commonFolder(const SongTable& table) {
  std::optional<std::string> common;
  const auto share = [&common](std::string_view folder) {
    if (!common) {
      common = std::string(folder);
      return;
    }
    const auto differ = std::mismatch(common->begin(), common->end(), folder.begin(), folder.end()).first;
    common->erase(differ, common->end());
    // Only whole folder names are shared: "/m/ab/" and "/m/ac/" have "/m/" in common.
    common->erase(common->rfind('/') + 1);
  };
  // Rows from a list file name their file by texts; rows of one folder follow each other, so its text is
  // converted once for them. After a row whose name holds no "/", a row of the same folder text lies in
  // that folder or below it, which the shared folder holds already.
  const std::string* lastFolderText = nullptr;
  std::string path;
  for (int row = 1; row <= table.rowCount(); ++row) {
    std::string_view rowPath = table.nativePath(row);
    if (rowPath.empty()) {
      const std::string& folderText = table.storedFolder(row);
      const std::string& name = table.diskName(row);
      if (lastFolderText && *lastFolderText == folderText) continue;
      lastFolderText = name.find('/') == std::string::npos ? &folderText : nullptr;
      path = cp1251ToUtf8(folderText);
      path += cp1251ToUtf8(name);
      rowPath = path;
    }
    const std::size_t slash = rowPath.rfind('/');
    if (slash == std::string_view::npos) continue;  // a row by hand names no file
    share(rowPath.substr(0, slash + 1));
  }
  if (!common || common->empty()) return {};
  if (common->size() > 1) common->pop_back();
  return *common;
}

std::string updateFolderOffer(const SongTable& table, const std::string& lastScanFolder) {
  std::string common = commonFolder(table);
  return common.empty() ? cp1251ToUtf8(lastScanFolder) : common;
}

std::string updateReport(const UpdateCounts& counts) {
  std::string report = "Обновлено: оставлено " + std::to_string(counts.kept) + ", обновлено " +
                       std::to_string(counts.renewed) + ", добавлено " + std::to_string(counts.added) + ", удалено " +
                       std::to_string(counts.removed);
  if (counts.outside > 0) report += ", вне папки: " + std::to_string(counts.outside);
  return utf8ToCp1251(report + ".");
}

}  // namespace melvorin
