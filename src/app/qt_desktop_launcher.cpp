/*
 * Opens a file with the desktop's default application, or throws a conversion Failure naming the
 * file when none is found or xdg-open cannot be started.
 */
#include "app/qt_desktop_launcher.h"

#include <QMimeDatabase>
#include <QProcess>
#include <QString>

#include "platform/cp1251.h"
#include "platform/failure.h"

namespace melvorin {

namespace {

// xdg-open itself succeeds whether or not an application takes the file: the desktop is asked first.
bool desktopHasApplicationFor(const QString& path) {
  QProcess query;
  query.start(QStringLiteral("xdg-mime"),
              {QStringLiteral("query"), QStringLiteral("default"), QMimeDatabase().mimeTypeForFile(path).name()});
  // Waits up to five seconds, blocking the caller. A missing xdg-mime, a timeout, a crash and a
  // non-zero exit all count as no application.
  if (!query.waitForFinished(5000) || query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0) return false;
  // The query prints the default application's name, so blank output means there is none.
  return !query.readAllStandardOutput().trimmed().isEmpty();
}

}  // namespace

void QtDesktopLauncher::open(const std::string& nativePath) {
  const QString path = QString::fromLocal8Bit(nativePath.c_str());
  if (!desktopHasApplicationFor(path) || !QProcess::startDetached(QStringLiteral("xdg-open"), {path}))
    throw Failure::conversion(utf8ToCp1251("Нет программы, которая открывает этот файл:\n\r") +
                              fileNameToCp1251(nativePath));
}

}  // namespace melvorin
