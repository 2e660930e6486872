#pragma once

#include <memory>
#include <string>

#include "app/qt_date_time_texts.h"
#include "file_ops/rename_journal.h"
#include "platform/clock.h"
#include "platform/random_source.h"
#include "player/song_player.h"
#include "store/program_settings.h"
#include "store/settings_store.h"
#include "text/desktop_word_processor.h"
#include "widgets/page_printer.h"
#include "widgets/tool_tip_switch.h"
#include "widgets/windows_on_screen.h"
#include "widgets/xdg_desktop_launcher.h"

namespace melvorin {

class TForm1;
class TForm10;
class TForm12;
class TForm16;
class TForm22;
class TForm19;
class TForm3;
class TForm4;
class TForm5;
class TForm8;
class TForm9;
class THelp;
class FileSystem;
class SoundEngine;
class PagePrinter;
class WordProcessor;
class TSplashForm;
class SongbookDialog;
class PlayerWindow;
class UserDialogs;

// Where printed pages, Word documents and played files go, and the file system every command reads and
// writes through: the system's where none is given, fakes in tests.
struct OutputDevices {
  PagePrinter* printer = nullptr;
  WordProcessor* wordProcessor = nullptr;
  DesktopLauncher* launcher = nullptr;
  FileSystem* files = nullptr;
  // The rename journal's file; empty: the one in the user's state folder.
  std::string renameJournal = {};
  // The player's sound and clock: a synthesizer on the sound device and the steady clock where none is
  // given.
  SoundSink* sound = nullptr;
  const PlaybackClock* playbackClock = nullptr;
};

// The program's windows, created once in their fixed order and kept until the program ends, with the
// settings they share.
class Program {
 public:
  // `settingsPath` is prop.dat; `homeFolder` is Windows-1251, without a trailing "/".
  Program(std::string settingsPath, UserDialogs& dialogs, const std::string& homeFolder,
          const OutputDevices& devices = {});
  ~Program();

  // Shows the main window; its first activation loads the settings and shows the start wizard.
  void show();

  TForm4& mainWindow() { return *mainWindow_; }
  TForm1& wizard() { return *wizard_; }
  TForm12& question() { return *question_; }
  TForm8& textView() { return *textView_; }
  TForm9& textFormat() { return *textFormat_; }
  TForm5& about() { return *about_; }
  THelp& help() { return *help_; }
  TForm22& karaokePopup() { return *karaokePopup_; }
  TSplashForm& splash() { return *splash_; }
  TForm19& find() { return *find_; }
  TForm16& duplicateSearch() { return *duplicateSearch_; }
  SongbookDialog& songbook() { return *songbook_; }
  PlayerWindow& player() { return *player_; }
  ProgramSettings& settings() { return settings_; }
  ToolTipSwitch& toolTips() { return toolTips_; }

 private:
  FileSystem& files_;
  SystemClock clock_;
  QtDateTimeTexts dateTimeTexts_;
  ProgramSettings settings_;
  SettingsStore settingsStore_;
  RenameJournal renameJournal_;
  ToolTipSwitch toolTips_;
  WindowsOnScreen windowsOnScreen_;
  DefaultPrinter printer_;
  DesktopWordProcessor wordProcessor_{printer_, desktopLauncher()};
  std::unique_ptr<TForm4> mainWindow_;
  std::unique_ptr<TForm1> wizard_;
  std::unique_ptr<TForm3> scanSettings_;
  std::unique_ptr<TForm9> textFormat_;
  std::unique_ptr<TForm8> textView_;
  std::unique_ptr<TForm10> generalSettings_;
  std::unique_ptr<TForm12> question_;
  SystemRandomSource random_;
  std::unique_ptr<TForm16> duplicateSearch_;
  // Shown again from About; the one of the start is the caller's.
  std::unique_ptr<TSplashForm> splash_;
  std::unique_ptr<TForm5> about_;
  std::unique_ptr<THelp> help_;
  std::unique_ptr<TForm22> karaokePopup_;
  std::unique_ptr<TForm19> find_;
  std::unique_ptr<SongbookDialog> songbook_;
  SteadyPlaybackClock playbackClock_;
  std::unique_ptr<SoundEngine> soundEngine_;
  std::unique_ptr<PlayerWindow> player_;
};

}  // namespace melvorin
