/*
 * Builds the objects of the application, connects them and takes them down in a fixed order. The
 * main window comes first, because the later windows use it as parent and share its table;
 * attach() then gives it pointers to those it has to open. Long jobs started in the text view and
 * the duplicate search go back through the main window's runBatch. The destructor releases
 * everything by hand, windows before the objects they refer to.
 */
#include "app/program.h"

#include <QApplication>

#include "app/main_window.h"
#include "app/question_dialog.h"
#include "app/start_wizard.h"
#include "duplicates/duplicate_search_dialog.h"
#include "info/about_window.h"
#include "info/help_window.h"
#include "info/karaoke_popup.h"
#include "info/splash_window.h"
#include "platform/file_system.h"
#include "player/player_window.h"
#include "player/sound_engine.h"
#include "scan/scan_settings_dialog.h"
#include "search/find_dialog.h"
#include "songbook/songbook_dialog.h"
#include "store/settings_dialog.h"
#include "text/text_format_dialog.h"
#include "text/text_view_window.h"

namespace melvorin {

// Each null pointer in devices, and an empty journal path, selects the built-in counterpart, so a
// caller replaces only what it needs. A QApplication must already exist, since widgets are created
// here.
Program::Program(std::string settingsPath, UserDialogs& dialogs, const std::string& homeFolder,
                 const OutputDevices& devices)
    : files_(devices.files ? *devices.files : systemFileSystem()),
      settings_(defaultSettings(homeFolder)),
      settingsStore_(std::move(settingsPath), clock_, dialogs, files_),
      renameJournal_(devices.renameJournal.empty() ? RenameJournal::defaultPath() : devices.renameJournal, files_,
                     clock_) {
  PagePrinter& printer = devices.printer ? *devices.printer : printer_;
  toolTips_.install();
  windowsOnScreen_.install();
  mainWindow_ = std::make_unique<TForm4>(TForm4::Services{settings_, settingsStore_, dialogs, dateTimeTexts_,
                                                          devices.launcher ? *devices.launcher : desktopLauncher(),
                                                          files_, renameJournal_});
  wizard_ = std::make_unique<TForm1>(settingsStore_, settings_, mainWindow_.get());
  scanSettings_ = std::make_unique<TForm3>(settings_, mainWindow_.get());
  textFormat_ = std::make_unique<TForm9>(settings_, mainWindow_.get());
  // The lambdas below capture this reference. It stays valid because the window lives on the heap
  // and is released last.
  TForm4& main = *mainWindow_;
  textView_ = std::make_unique<TForm8>(
      TForm8::Services{main.table(), main.tableState(), settings_, *textFormat_, dialogs, printer,
                       devices.wordProcessor ? *devices.wordProcessor : wordProcessor_, clock_, files_,
                       [&main](const BatchWork& work) { main.runBatch(work); }},
      mainWindow_.get());
  generalSettings_ =
      std::make_unique<TForm10>(settings_, *textFormat_, *scanSettings_, dialogs, homeFolder, mainWindow_.get());
  question_ = std::make_unique<TForm12>(mainWindow_.get());
  splash_ = std::make_unique<TSplashForm>();
  about_ = std::make_unique<TForm5>(settings_, dateTimeTexts_, *splash_, mainWindow_.get());
  help_ = std::make_unique<THelp>(printer, dialogs, toolTips_, mainWindow_.get());
  karaokePopup_ = std::make_unique<TForm22>(mainWindow_.get());
  find_ = std::make_unique<TForm19>(
      TForm19::Services{mainWindow_->table(), mainWindow_->tableState(), dialogs, mainWindow_->findHost()},
      mainWindow_.get());
  duplicateSearch_ = std::make_unique<TForm16>(
      TForm16::Services{mainWindow_->table(), settings_, dialogs, files_, random_,
                        [&main](const std::function<void()>& command) { main.runCommand(command); },
                        [&main](const BatchWork& work, QProgressBar& bar) { main.runBatch(work, bar); }},
      mainWindow_.get());
  songbook_ = std::make_unique<SongbookDialog>(
      SongbookDialog::Services{main.table(), settings_, dialogs, files_, printer, clock_, dateTimeTexts_},
      mainWindow_.get());
  FileSystem& files = devices.files ? *devices.files : systemFileSystem();
  soundEngine_ = std::make_unique<SoundEngine>(files);
  // The sink is looked up when the player asks for it, not now, so a sound font changed in the
  // settings counts at the next request. A failure is reported through problem.
  player_ = std::make_unique<PlayerWindow>(
      PlayerWindow::Services{main.table(), settings_, files, dialogs,
                             devices.playbackClock ? *devices.playbackClock : playbackClock_,
                             [this, sound = devices.sound](std::string& problem) -> SoundSink& {
                               // sound is captured as a copy of the pointer because devices is
                               // only a reference to the caller's object and may be gone by then.
                               if (sound) return *sound;
                               return soundEngine_->sink(settings_.playerSoundFont, problem);
                             }},
      mainWindow_.get());
  // Until this call the main window's pointers are null, which is why its menu handlers test them.
  // All the windows named here must be built by now.
  mainWindow_->attach({.wizard = wizard_.get(),
                       .scanSettings = scanSettings_.get(),
                       .textView = textView_.get(),
                       .generalSettings = generalSettings_.get(),
                       .question = question_.get(),
                       .duplicateSearch = duplicateSearch_.get(),
                       .songbook = songbook_.get(),
                       .player = player_.get(),
                       .about = about_.get(),
                       .help = help_.get(),
                       .find = find_.get()});
  QObject::connect(wizard_.get(), &TForm1::introductionRequested, karaokePopup_.get(),
                   [this] { karaokePopup_->showOver(*wizard_, wizard_->introductionLink()); });

  // Runs after the wizard has loaded settings. The hint switch is brought in line each time, the
  // settings window only when a whole file was read.
  QObject::connect(wizard_.get(), &TForm1::settingsLoaded, mainWindow_.get(), [this](bool wholeFile) {
    toolTips_.setEnabled(settings_.showHints);
    // A stored "no item" empties the caption boxes; without a file they keep their built-in texts.
    if (wholeFile) generalSettings_->showLoadedSettings();
  });
  QObject::connect(wizard_.get(), &TForm1::closeBoxUsed, mainWindow_.get(), &TForm4::saveSettings);
  QObject::connect(generalSettings_.get(), &TForm10::showHintsChanged, &toolTips_, &ToolTipSwitch::setEnabled);
}

Program::~Program() {
  // The filters leave the application first, so events sent during the teardown no longer pass
  // through them.
  qApp->removeEventFilter(&toolTips_);
  qApp->removeEventFilter(&windowsOnScreen_);
  // The dialogs are children of the main window: they go first, so that it does not delete them again.
  find_.reset();
  songbook_.reset();
  player_.reset();
  // Goes after the player, which may be using a sink that this engine owns.
  soundEngine_.reset();
  duplicateSearch_.reset();
  karaokePopup_.reset();
  help_.reset();
  about_.reset();
  splash_.reset();
  question_.reset();
  generalSettings_.reset();
  // The text view and the general settings both hold a reference to textFormat_, so they are
  // released before it.
  textView_.reset();
  textFormat_.reset();
  scanSettings_.reset();
  wizard_.reset();
  mainWindow_.reset();
}

void Program::show() {
  // Shown first, because a window that is not visible cannot be activated.
  mainWindow_->show();
  mainWindow_->activateWindow();
}

}  // namespace melvorin
