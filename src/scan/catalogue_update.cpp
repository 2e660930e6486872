#include "scan/catalogue_update.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <latch>
#include <optional>
#include <string_view>
#include <thread>
#include <unordered_map>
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

bool showsSize(const SongTable& table, int row, std::uint64_t size) {
  std::array<char, 24> digits{};
  const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), size).ptr;
  return table.cell(kSizeColumn, row) == std::string_view(digits.data(), static_cast<std::size_t>(end - digits.data()));
}

// Compared as the row shows them, in the forms the table uses now.
bool showsTime(const SongTable& table, int row, const ShownTime& shown) {
  return table.cell(kDateColumn, row) == shown.date && table.cell(kTimeColumn, row) == shown.clock;
}

// A file named by its folder (the number of the folder's text without its last "/") and its name text.
struct TextKey {
  int folder = kUnknownFile;
  std::string_view name;
  bool operator==(const TextKey&) const = default;
};

std::size_t hashOf(std::string_view key) { return std::hash<std::string_view>()(key); }
std::size_t hashOf(const TextKey& key) {
  return hashOf(key.name) ^ (static_cast<std::size_t>(key.folder) * 0x9e3779b97f4a7c15ULL);
}

// Files by key, open addressing in one array sized once for every row: no node to allocate and free
// per row, and a look-up touches one slot or a few.
template <typename Key>
class KeyTable {
 public:
  // For up to `keys` keys.
  void reserve(std::size_t keys) {
    std::size_t size = 16;
    while (size < 2 * keys) size *= 2;
    slots_.assign(size, {});
  }
  bool empty() const { return count_ == 0; }
  bool reserved() const { return !slots_.empty(); }

  // The row first added with the key.
  int add(const Key& key, int row) {
    Slot& slot = slotOf(key);
    if (slot.row == kUnknownFile) {
      slot = {key, row};
      ++count_;
    }
    return slot.row;
  }

  // The row added with the key, or kUnknownFile.
  int find(const Key& key) const { return empty() ? kUnknownFile : slotOf(key).row; }

  // Asks the memory for the key's first slot, so that it is at hand when the key comes.
  void prefetch(const Key& key) const { __builtin_prefetch(&slots_[hashOf(key) & (slots_.size() - 1)]); }

 private:
  struct Slot {
    Key key;
    int row = kUnknownFile;
  };

  // The key's slot, or the free one where it would go.
  Slot& slotOf(const Key& key) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hashOf(key) & mask;; i = (i + 1) & mask) {
      Slot& slot = slots_[i];
      if (slot.row == kUnknownFile || slot.key == key) return slot;
    }
  }

  mutable std::vector<Slot> slots_;
  std::size_t count_ = 0;
};

bool isAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Whether the last "/" of a folder and a name text together is the folder's own last character.
bool dividesPlainly(std::string_view folder, std::string_view name) {
  return folder.ends_with('/') && name.find('/') == std::string_view::npos;
}

// The folder and name texts of a file divided at the last "/" of the two together (a name may hold one):
// the views look into `folder` and `name` when it divides plainly, else into `joined`. Nothing when
// neither holds a "/".
std::optional<std::pair<std::string_view, std::string_view>> dividedTexts(std::string_view folder,
                                                                          std::string_view name, std::string& joined) {
  if (dividesPlainly(folder, name)) return std::pair{folder.substr(0, folder.size() - 1), name};
  joined.assign(folder);
  joined += name;
  const std::size_t slash = joined.rfind('/');
  if (slash == std::string::npos) return std::nullopt;
  const std::string_view all = joined;
  return std::pair{all.substr(0, slash), all.substr(slash + 1)};
}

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
    const std::string* lastFolder = nullptr;
    bool lastFolderInside = false;
    int lastFolderNumber = kUnknownFile;  // of the last folder text without its "/", when it ends with one
    for (int row = 1; row <= table.rowCount(); ++row) {
      const std::string& nativePath = table.nativePath(row);
      if (!nativePath.empty()) {
        if (!nativePath.starts_with(prefix)) continue;
        if (!byNativePath_.reserved()) byNativePath_.reserve(rows);
        firstOf_[static_cast<std::size_t>(row)] = byNativePath_.add(nativePath, row);
        continue;
      }
      // From a list file: the folder and name texts name the file. Rows of one folder follow each other.
      const std::string& storedFolder = table.storedFolder(row);
      if (!lastFolder || *lastFolder != storedFolder) {
        lastFolder = &storedFolder;
        // Its bytes where the folder's name on disk is Windows-1251, as a collection copied from Windows has.
        lastFolderInside = cp1251ToUtf8(storedFolder).starts_with(prefix) || storedFolder.starts_with(prefix);
        lastFolderNumber = lastFolderInside && storedFolder.ends_with('/')
                               ? folderNumber(std::string_view(storedFolder).substr(0, storedFolder.size() - 1))
                               : kUnknownFile;
      }
      if (!lastFolderInside) continue;
      if (!byTexts_.reserved()) byTexts_.reserve(rows);
      const std::string& diskName = table.diskName(row);
      // What a row a little further on needs is fetched meanwhile: waiting for the memory was most of a row's cost.
      constexpr int kAhead = 8;
      if (row + kAhead <= table.rowCount()) {
        __builtin_prefetch(table.storedFolder(row + kAhead).data());
        if (lastFolderNumber != kUnknownFile) byTexts_.prefetch({lastFolderNumber, table.diskName(row + kAhead)});
      }
      if (lastFolderNumber != kUnknownFile && dividesPlainly(storedFolder, diskName)) {
        firstOf_[static_cast<std::size_t>(row)] = byTexts_.add({lastFolderNumber, diskName}, row);
        continue;
      }
      // Texts joined apart from the table's are kept, in a deque that does not move them.
      const auto divided = dividedTexts(storedFolder, diskName, keptTexts_.emplace_back());
      if (!divided) continue;
      firstOf_[static_cast<std::size_t>(row)] = byTexts_.add({folderNumber(divided->first), divided->second}, row);
    }
  }

  // The first row of the folder with the walk's file, or kUnknownFile.
  int rowOf(const ListedFile& file) const {
    if (!byNativePath_.empty()) {
      // Kept per reader, so that a look-up allocates nothing.
      thread_local std::string nativePath;
      nativePath.assign(file.folderPath);
      nativePath += '/';
      nativePath += file.name;
      if (const int row = byNativePath_.find(nativePath); row != kUnknownFile) return row;
    }
    if (byTexts_.empty()) return kUnknownFile;
    // A reader takes the files of one folder one after the other: the folder's number is looked up once.
    // The serial tells this index from an earlier one that a thread may have looked into.
    thread_local std::uint64_t lastSerial = 0;
    thread_local std::string lastFolder;
    thread_local int lastNumber = kUnknownFile;
    if (lastSerial != serial_ || lastFolder != file.folderText) {
      lastSerial = serial_;
      lastFolder.assign(file.folderText);
      lastNumber = folderNumberOf(file.folderText);
    }
    if (lastNumber == kUnknownFile) return kUnknownFile;
    // An ASCII name is its own Windows-1251 text.
    if (isAscii(file.name)) return byTexts_.find({lastNumber, file.name});
    thread_local std::string name;
    name = fileNameToCp1251(file.name);
    return byTexts_.find({lastNumber, name});
  }

  // The same for a row the walk made.
  int rowOf(const SongRow& row) const {
    if (const int found = byNativePath_.find(row.nativePath); found != kUnknownFile) return found;
    if (byTexts_.empty()) return kUnknownFile;
    std::string joined;
    const auto divided = dividedTexts(row.cells[kFolderColumn], row.cells[kFileNameColumn], joined);
    if (!divided) return kUnknownFile;
    const int number = folderNumberOf(divided->first);
    return number == kUnknownFile ? kUnknownFile : byTexts_.find({number, divided->second});
  }

  // For each row: the first row of the folder with its file, or kUnknownFile for a row of no file there.
  int firstOf(int row) const { return firstOf_[static_cast<std::size_t>(row)]; }

 private:
  // The number of a folder text, a new one for a text not numbered yet.
  int folderNumber(std::string_view folderText) {
    return folderNumbers_.try_emplace(folderText, static_cast<int>(folderNumbers_.size())).first->second;
  }
  int folderNumberOf(std::string_view folderText) const {
    const auto found = folderNumbers_.find(folderText);
    return found == folderNumbers_.end() ? kUnknownFile : found->second;
  }

  static std::uint64_t nextSerial() {
    static std::atomic<std::uint64_t> serials{0};
    return ++serials;
  }

  const std::uint64_t serial_ = nextSerial();
  KeyTable<std::string_view> byNativePath_;
  KeyTable<TextKey> byTexts_;
  std::unordered_map<std::string_view, int> folderNumbers_;  // of the rows' folder texts, without the last "/"
  std::deque<std::string> keptTexts_;
  std::vector<int> firstOf_;
};

CatalogueUpdater::CatalogueUpdater(SongTable& table, std::string folder, const UpdateOptions& options)
    : table_(table), folder_(std::move(folder)), options_(options) {
  static std::atomic<std::uint64_t> updates{0};
  serial_ = ++updates;
  table_.writeBack();
}

CatalogueUpdater::~CatalogueUpdater() = default;

void CatalogueUpdater::walk(const DateTimeTexts& dateTimeTexts, const WalkProgress& progress, FileSystem& files) {
  const SongTable& table = table_;
  // The rows are gathered by their files while the walk lists its first folders; the look-ups wait for them.
  std::latch gathered(1);
  std::exception_ptr failed;
  std::jthread gatherer([&] {
    try {
      folderRows_ = std::make_unique<FolderRows>(table, folder_);
    } catch (...) {
      failed = std::current_exception();
    }
    gathered.count_down();
  });
  const KnownFileLookup known = [&](const ListedFile& file) {
    gathered.wait();
    if (failed) std::rethrow_exception(failed);
    const int row = folderRows_->rowOf(file);
    if (row == kUnknownFile || !showsSize(table, row, file.size)) return kUnknownFile;
    return showsTime(table, row, shownTime(serial_, file.modified, dateTimeTexts)) ? row : kUnknownFile;
  };
  walked_ = melvorin::walk(folder_, options_.limits, dateTimeTexts, progress, files, options_.readers, known);
  gatherer.join();
  if (failed) std::rethrow_exception(failed);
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
    const int old = folderRows.rowOf(row);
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
