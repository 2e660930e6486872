#include "store/settings_store.h"

#include <cerrno>

#include "platform/cp1251.h"
#include "platform/replace_target.h"
#include "platform/user_folders.h"
#include "store/settings_file.h"

namespace melvorin {

namespace {

constexpr double kSecondsPerDay = 86400.0;
// Far more than any settings file holds; a huge file of another kind is not read whole.
constexpr std::size_t kSettingsReadLimit = 1 << 16;

// The configuration folder and, when that is missing too, its parent (~/.config); private to the user, as
// configuration folders are.
void makeConfigurationFolder(FileSystem& files, const std::string& folder) {
  if (folder.empty() || files.isFolder(folder)) return;
  const std::string parent = parentFolder(folder);
  if (!parent.empty() && !files.isFolder(parent)) files.createFolder(parent, 0700);
  files.createFolder(folder, 0700);
}

}  // namespace

SettingsStore::SettingsStore(std::string path, const Clock& clock, MessageSink& messages, FileSystem& files)
    : path_(std::move(path)), clock_(clock), messages_(messages), files_(files), runStartTime_(clock.now()) {}

SettingsLoadOutcome SettingsStore::load(ProgramSettings& settings) {
  if (loaded_) return SettingsLoadOutcome::AlreadyLoaded;
  loaded_ = true;
  runStartTime_ = clock_.now();

  FileBytes bytes;
  try {
    bytes = files_.readRegularFile(path_, kSettingsReadLimit);
  } catch (const Failure& refused) {
    if (refused.error() == ENOENT) return SettingsLoadOutcome::NoFile;
    messages_.message(utf8ToCp1251("Ошибка чтения файла настроек prop.dat: ") + refused.text());
    return SettingsLoadOutcome::ReadError;
  }
  switch (decodeSettings(bytes.view(), settings)) {
    case SettingsDecodeResult::Ok:
      return SettingsLoadOutcome::Loaded;
    case SettingsDecodeResult::WrongSignature:
      messages_.message(utf8ToCp1251("Ошибка загрузки настроек"));
      return SettingsLoadOutcome::WrongSignature;
    case SettingsDecodeResult::EndedEarly:
    case SettingsDecodeResult::Damaged:
      break;
  }
  messages_.message(utf8ToCp1251("Ошибка чтения файла настроек prop.dat: файл поврежден или неполон."));
  return SettingsLoadOutcome::ReadError;
}

bool SettingsStore::save(ProgramSettings& settings, const std::optional<ColumnWidthArray>& gridWidths) {
  const std::time_t now = clock_.now();
  settings.lastShutdownTime = toOleDate(now);
  // Counted in seconds, not as a difference of local dates, so that a clock change for summer time
  // does not add or lose an hour.
  settings.runTimeTotal += static_cast<double>(now - runStartTime_) / kSecondsPerDay;
  runStartTime_ = now;

  ProgramSettings written = settings;
  if (gridWidths && settings.columnWidthMode == static_cast<int>(ColumnWidthMode::Stored))
    written.storedColumnWidths = *gridWidths;
  try {
    makeConfigurationFolder(files_, parentFolder(path_));
    // A FIFO, a device or a socket at the settings path is left alone: it is not where settings are
    // kept, and writing into it would wait for a reader for ever.
    if (replaceTargetOf(path_).kind != ReplaceTarget::Kind::File) {
      messages_.message(utf8ToCp1251("Не удается записать файлы настроек: ") +
                        failureMessage(Failure::notRegularFile(path_)));
      return false;
    }
    const std::string bytes = encodeSettings(written);
    files_.replaceFile(path_, [&bytes](const PieceWriter& write) { write(bytes); });
  } catch (const Failure&) {
    messages_.message(utf8ToCp1251("Не удается записать файлы настроек. Диск переполнен или защищен от записи."));
    return false;
  }
  return true;
}

std::string SettingsStore::defaultSettingsPath() {
  return xdgBaseFolder("XDG_CONFIG_HOME", ".config") + "/melvorin/prop.dat";
}

}  // namespace melvorin
