#pragma once

#include <memory>
#include <string>

#include "app/qt_date_time_texts.h"
#include "app/qt_desktop_launcher.h"
#include "app/tool_tip_switch.h"
#include "platform/clock.h"
#include "store/program_settings.h"
#include "store/settings_store.h"

namespace melvorin {

class TForm1;
class TForm10;
class TForm12;
class TForm3;
class TForm4;
class TForm9;
class TSplashForm;
class UserDialogs;

// The program's windows, created once in their fixed order and kept until the program ends, with the
// settings they share.
class Program {
 public:
  // `settingsPath` is prop.dat; `homeFolder` is Windows-1251, without a trailing "/".
  // `launcher` opens what the program shows in other applications; by default the desktop's own.
  Program(std::string settingsPath, UserDialogs& dialogs, const std::string& homeFolder,
          DesktopLauncher* launcher = nullptr);
  ~Program();

  // Shows the main window; its first activation loads the settings and shows the start wizard.
  void show();

  TForm4& mainWindow() { return *mainWindow_; }
  TForm1& wizard() { return *wizard_; }
  TForm12& question() { return *question_; }
  ProgramSettings& settings() { return settings_; }
  ToolTipSwitch& toolTips() { return toolTips_; }

 private:
  SystemClock clock_;
  QtDateTimeTexts dateTimeTexts_;
  QtDesktopLauncher desktopLauncher_;
  ProgramSettings settings_;
  SettingsStore settingsStore_;
  ToolTipSwitch toolTips_;
  std::unique_ptr<TForm4> mainWindow_;
  std::unique_ptr<TForm1> wizard_;
  std::unique_ptr<TForm3> scanSettings_;
  std::unique_ptr<TForm9> textFormat_;
  std::unique_ptr<TForm10> generalSettings_;
  std::unique_ptr<TForm12> question_;
};

}  // namespace melvorin
