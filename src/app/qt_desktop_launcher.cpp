#include "app/qt_desktop_launcher.h"

#include <QProcess>
#include <QString>

#include "platform/cp1251.h"
#include "platform/failure.h"

namespace melvorin {

void QtDesktopLauncher::open(const std::string& nativePath) {
  if (!QProcess::startDetached(QStringLiteral("xdg-open"), {QString::fromLocal8Bit(nativePath.c_str())}))
    throw Failure::conversion(utf8ToCp1251("Не удалось открыть файл программой рабочего стола (xdg-open):\n\r") +
                              fileNameToCp1251(nativePath));
}

}  // namespace melvorin
