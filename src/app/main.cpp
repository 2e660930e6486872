#include <QApplication>
#include <QDir>
#include <QIcon>
#include <cstdio>
#include <cstring>

#include "app/main_window.h"
#include "app/program.h"
#include "app/qt_user_dialogs.h"
#include "app/russian_translations.h"
#include "info/splash_window.h"
#include "platform/cp1251.h"
#include "store/settings_store.h"

namespace {

// Answered before any window exists, so that they work without a display and never open a list file
// named "--help".
bool answeredAnOption(const char* argument) {
  if (std::strcmp(argument, "--version") == 0) {
    std::puts("melvorin " MELVORIN_VERSION);
    return true;
  }
  if (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0) {
    std::puts(
        "Usage: melvorin [LIST.mlv]\n\nThe karaoke catalogue. LIST.mlv: a list file to open in place of the start "
        "wizard.\nThe command-line tool is melvorin-cli (see melvorin-cli --help).");
    return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && answeredAnOption(argv[1])) return 0;
  QApplication application(argc, argv);
  melvorin::installRussianTranslations(application);

  auto splash = std::make_unique<melvorin::TSplashForm>();
  splash->show();
  splash->repaint();
  QApplication::processEvents();

  QApplication::setApplicationName(QStringLiteral("Melvorin"));
  // The installed menu entry and icon, so that docks and task bars show them for the window.
  QGuiApplication::setDesktopFileName(QStringLiteral("melvorin"));
  QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("melvorin")));
  melvorin::QtUserDialogs dialogs;
  melvorin::Program program(melvorin::SettingsStore::defaultSettingsPath(), dialogs,
                            melvorin::fileNameToCp1251(QDir::homePath().toStdString()));
  dialogs.setParent(&program.mainWindow());
  // The one argument the program reads: a list file to open, as the desktop passes it. QApplication
  // has taken its own options out of argv already.
  if (argc > 1) program.mainWindow().openAtFirstActivation(argv[1]);

  splash.reset();

  QObject::connect(&program.mainWindow(), &melvorin::TForm4::programEnded, &application, &QApplication::quit,
                   Qt::QueuedConnection);
  program.show();
  return QApplication::exec();
}
