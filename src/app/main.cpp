/*
 * Starts the program in stages: arguments that need no window are answered first, then the display
 * is checked, then the application, splash window and main window are built and the event loop
 * runs. The early exits return 2 for bad arguments and 1 for failed output or a missing display.
 */
#include <QApplication>
#include <QDir>
#include <QIcon>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "app/main_window.h"
#include "app/program.h"
#include "app/program_arguments.h"
#include "app/qt_user_dialogs.h"
#include "app/russian_translations.h"
#include "info/splash_window.h"
#include "platform/cp1251.h"
#include "store/settings_store.h"

namespace {

// An unset variable reads the same as an empty one.
std::string environmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// The handler that was installed before ours: it receives the messages that are not fatal and is
// put back once the application object exists.
QtMessageHandler qtMessageHandler = nullptr;

// Qt ends the program with abort() when it cannot open a window (no display it can reach, no platform
// plug-in): end it with one line and status 1 instead.
void endOnFatalMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type != QtFatalMsg) {
    if (qtMessageHandler) qtMessageHandler(type, context, message);
    return;
  }
  // Only the first line of Qt's message is kept, so the user sees one line.
  std::cerr << "melvorin: окно не открыть: " << message.section(QLatin1Char('\n'), 0, 0).toStdString() << "\n";
  // Ends at once, without destructors or exit handlers, since the application object is still
  // under construction.
  std::_Exit(1);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const melvorin::ProgramArguments read = melvorin::readProgramArguments(arguments);
  switch (read.request) {
    case melvorin::ProgramArguments::Request::Help:
      std::cout << melvorin::programHelp();
      // Flushed here so that a failed write, for example to a full disk, shows in the exit status.
      return std::cout.flush() ? 0 : 1;
    case melvorin::ProgramArguments::Request::Version:
      std::cout << "melvorin " MELVORIN_VERSION "\n";
      return std::cout.flush() ? 0 : 1;
    case melvorin::ProgramArguments::Request::Bad:
      std::cerr << "melvorin: " << read.error << " (справка: melvorin --help)\n";
      return 2;
    case melvorin::ProgramArguments::Request::Run:
      break;
  }
  // Checked before the application object is built, because Qt would end the program there.
  if (const std::string reason = melvorin::missingDisplayReason(arguments, environmentValue); !reason.empty()) {
    std::cerr << "melvorin: " << reason << "\n";
    return 1;
  }

  qtMessageHandler = qInstallMessageHandler(endOnFatalMessage);
  QApplication application(argc, argv);
  qInstallMessageHandler(qtMessageHandler);
  melvorin::installRussianTranslations(application);

  auto splash = std::make_unique<melvorin::TSplashForm>();
  splash->show();
  splash->repaint();
  // The event loop does not run yet, so pending events are handled once here to let the splash
  // window appear while the program is built.
  QApplication::processEvents();

  QApplication::setApplicationName(QStringLiteral("Melvorin"));
  // The installed menu entry and icon, so that docks and task bars show them for the window.
  QGuiApplication::setDesktopFileName(QStringLiteral("melvorin"));
  QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("melvorin")));
  melvorin::QtUserDialogs dialogs;
  // Declared after the dialogs it refers to, so it is destroyed before them.
  melvorin::Program program(melvorin::SettingsStore::defaultSettingsPath(), dialogs,
                            melvorin::fileNameToCp1251(QDir::homePath().toStdString()));
  dialogs.setParent(&program.mainWindow());
  // A list file to open, as the desktop passes it.
  if (!read.listFile.empty()) program.mainWindow().openAtFirstActivation(read.listFile);

  splash.reset();

  // Queued, because the signal is sent from within the window's close handler: that handler
  // finishes before the loop is told to quit.
  QObject::connect(&program.mainWindow(), &melvorin::TForm4::programEnded, &application, &QApplication::quit,
                   Qt::QueuedConnection);
  program.show();
  return QApplication::exec();
}
