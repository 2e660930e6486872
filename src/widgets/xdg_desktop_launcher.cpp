#include "widgets/xdg_desktop_launcher.h"

#include <QFileInfo>
#include <QProcess>
#include <optional>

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

}  // namespace

LaunchResult XdgDesktopLauncher::open(const std::string& nativePath) {
  const QFileInfo file(QString::fromStdString(nativePath));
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
