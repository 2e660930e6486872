#include "widgets/xdg_desktop_launcher.h"

#include <sys/stat.h>

#include <QFileInfo>
#include <QProcess>
#include <optional>

#include "platform/cp1251.h"
#include "platform/failure.h"
#include "platform/private_temporary_folder.h"

namespace melvorin {

namespace {

constexpr int kQueryMilliseconds = 10000;

// The first line that `xdg-mime query ...` prints; nullopt when it cannot run or fails.
std::optional<QString> queryMimeDatabase(const QStringList& arguments) {
  QProcess query;
  query.setProgram(QStringLiteral("xdg-mime"));
  query.setArguments(QStringList{QStringLiteral("query")} + arguments);
  query.setStandardInputFile(QProcess::nullDevice());
  query.start();
  if (!query.waitForFinished(kQueryMilliseconds) || query.exitStatus() != QProcess::NormalExit ||
      query.exitCode() != 0) {
    query.kill();
    return std::nullopt;
  }
  return QString::fromLocal8Bit(query.readAllStandardOutput()).section(QLatin1Char('\n'), 0, 0).trimmed();
}

// Qt hands paths to programs as UTF-8 text, which a name of other bytes (Windows-1251, copied from
// Windows) is not: such a file is reached through a link of the program's own with a UTF-8 name that
// keeps the file's extension, by which the desktop knows its type.
std::string pathQtCanName(const std::string& nativePath) {
  if (isValidUtf8(nativePath)) return nativePath;
  struct stat status {};
  if (::stat(nativePath.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return nativePath;
  const std::size_t dot = nativePath.rfind('.');
  const std::string extension =
      dot != std::string::npos && nativePath.find('/', dot) == std::string::npos ? nativePath.substr(dot) : "";
  try {
    return PrivateTemporaryFolder::ofThisRun().createLink(nativePath, "song", isValidUtf8(extension) ? extension : "");
  } catch (const Failure&) {
    return nativePath;
  }
}

}  // namespace

LaunchResult XdgDesktopLauncher::open(const std::string& nativePath) {
  const QFileInfo file(QString::fromStdString(pathQtCanName(nativePath)));
  if (!file.isFile()) return LaunchResult::MissingFile;
  // An absolute path cannot be taken for an option, whatever the file's name.
  const QString path = file.absoluteFilePath();
  const auto type = queryMimeDatabase({QStringLiteral("filetype"), path});
  if (!type) return LaunchResult::LauncherFailed;
  const auto application = queryMimeDatabase({QStringLiteral("default"), *type});
  if (!application) return LaunchResult::LauncherFailed;
  if (application->isEmpty()) return LaunchResult::NoApplication;
  const bool started = QProcess::startDetached(QStringLiteral("xdg-open"), {path});
  return started ? LaunchResult::Started : LaunchResult::LauncherFailed;
}

DesktopLauncher& desktopLauncher() {
  static XdgDesktopLauncher launcher;
  return launcher;
}

}  // namespace melvorin
