#include "app/program.h"

#include <QApplication>

#include "app/main_window.h"
#include "app/question_dialog.h"
#include "app/start_wizard.h"
#include "scan/scan_settings_dialog.h"
#include "store/settings_dialog.h"
#include "text/text_format_dialog.h"
#include "text/text_view_window.h"

namespace melvorin {

Program::Program(std::string settingsPath, UserDialogs& dialogs, const std::string& homeFolder,
                 const OutputDevices& devices)
    : settings_(defaultSettings(homeFolder)), settingsStore_(std::move(settingsPath), clock_, dialogs) {
  qApp->installEventFilter(&toolTips_);
  mainWindow_ = std::make_unique<TForm4>(TForm4::Services{settings_, settingsStore_, dialogs, dateTimeTexts_});
  wizard_ = std::make_unique<TForm1>(settingsStore_, settings_, mainWindow_.get());
  scanSettings_ = std::make_unique<TForm3>(settings_, mainWindow_.get());
  textFormat_ = std::make_unique<TForm9>(settings_, mainWindow_.get());
  TForm4& main = *mainWindow_;
  textView_ = std::make_unique<TForm8>(
      TForm8::Services{main.table(), main.tableState(), settings_, *textFormat_, dialogs,
                       devices.printer ? *devices.printer : printer_,
                       devices.wordProcessor ? *devices.wordProcessor : wordProcessor_, clock_},
      mainWindow_.get());
  generalSettings_ =
      std::make_unique<TForm10>(settings_, *textFormat_, *scanSettings_, dialogs, homeFolder, mainWindow_.get());
  question_ = std::make_unique<TForm12>(mainWindow_.get());
  mainWindow_->attach({wizard_.get(), scanSettings_.get(), textView_.get(), generalSettings_.get(), question_.get()});

  QObject::connect(wizard_.get(), &TForm1::settingsLoaded, mainWindow_.get(), [this] {
    toolTips_.setEnabled(settings_.showHints);
    generalSettings_->showLoadedSettings();
  });
  QObject::connect(wizard_.get(), &TForm1::closeBoxUsed, mainWindow_.get(), &TForm4::saveSettings);
  QObject::connect(generalSettings_.get(), &TForm10::showHintsChanged, &toolTips_, &ToolTipSwitch::setEnabled);
}

Program::~Program() {
  qApp->removeEventFilter(&toolTips_);
  // The dialogs are children of the main window: they go first, so that it does not delete them again.
  question_.reset();
  generalSettings_.reset();
  textView_.reset();
  textFormat_.reset();
  scanSettings_.reset();
  wizard_.reset();
  mainWindow_.reset();
}

void Program::show() {
  mainWindow_->show();
  mainWindow_->activateWindow();
}

}  // namespace melvorin
