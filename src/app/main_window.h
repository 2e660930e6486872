#pragma once

#include <QMainWindow>
#include <QModelIndex>
#include <QPoint>
#include <QVector>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/grid_hint.h"
#include "app/save_question.h"
#include "app/song_table_model.h"
#include "model/column_widths.h"
#include "model/song_table.h"
#include "model/table_state.h"
#include "platform/batch_runner.h"
#include "platform/clock.h"
#include "scan/new_scan_command.h"
#include "search/find_dialog.h"
#include "store/list_commands.h"
#include "table_ops/sort_table.h"

class QAbstractButton;
class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QProgressBar;
class QStatusBar;
class QTableView;
class QToolBar;

namespace melvorin {

class DateTimeTexts;
class DesktopLauncher;
class FileSystem;
struct FileOpServices;
class RenameJournal;
class RenamePreviewDialog;
class GridKeyWatcher;
class SettingsStore;
class TForm1;
class TForm10;
class TForm12;
class TForm14;
class TForm15;
class TForm16;
class SongbookDialog;
class PlayerWindow;
class TForm18;
class TForm19;
class TForm3;
class TForm5;
class TForm6;
class TForm7;
class TForm8;
class THelp;
enum class TextViewMode;
class TipWindow;
class UserDialogs;
struct PlaybackContext;
struct ProgramSettings;
struct TableCell;

// "Melvorin": the song table in StringGrid1 and every command of the program. Each activation rebuilds
// the grid from the store; each deactivation writes it back.
class TForm4 : public QMainWindow, private ScanProgressView, private FindHost {
  Q_OBJECT

 public:
  struct Services {
    ProgramSettings& settings;
    SettingsStore& settingsStore;
    UserDialogs& dialogs;
    const DateTimeTexts& dateTimeTexts;
    DesktopLauncher& launcher;
    // Every file the window's commands read, replace, rename or copy.
    FileSystem& files;
    RenameJournal& renameJournal;
  };
  // The windows created after this one, which its commands show.
  struct LaterWindows {
    TForm1* wizard = nullptr;
    TForm3* scanSettings = nullptr;
    TForm8* textView = nullptr;
    TForm10* generalSettings = nullptr;
    TForm12* question = nullptr;
    TForm16* duplicateSearch = nullptr;
    SongbookDialog* songbook = nullptr;
    PlayerWindow* player = nullptr;
    TForm5* about = nullptr;
    THelp* help = nullptr;
    TForm19* find = nullptr;
  };

  explicit TForm4(const Services& services);
  ~TForm4() override;
  void attach(const LaterWindows& windows);
  // What the find dialog reads and moves: the grid's current cell.
  FindHost& findHost() { return *this; }

  SongTable& table() { return table_; }
  TableState& tableState() { return state_; }
  // A menu item or tool button by its objectName (N4, ToolButton25, ...), for tests; the window's own
  // code holds the ones it reaches in actions_.
  QAction* command(const QString& name) const { return findChild<QAction*>(name); }
  QString statusText() const;
  GridHint& gridHint() { return gridHint_; }

  // The list file the program was started with: the first activation opens it in place of the start
  // wizard (which still comes when the file cannot be opened).
  void openAtFirstActivation(std::string nativeListPath) { startListPath_ = std::move(nativeListPath); }

  // The one way in of every command: an open cell editor is committed first, so that the command sees
  // what was typed; a Failure that the command does not handle itself stops it, and its text is shown.
  void runCommand(const std::function<void()>& command);
  // Runs a batch's long part on a thread of its own with the progress bar in place of the status bar;
  // the windows stay drawn and movable, and no command starts before it ends.
  void runBatch(const BatchWork& work);
  // The same with another window's bar (the duplicate search's own).
  void runBatch(const BatchWork& work, QProgressBar& bar);
  void activationRefresh();
  // Writes prop.dat, with the grid's widths while they are the user's own.
  void saveSettings();
  // Ends the program without a further question (the question's "Нет", and after its "Да" has saved).
  void closeProgram();

 signals:
  // The close handler has run: the settings are written and the program ends.
  void programEnded();

 protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Building (main_window_commands.cpp).
  // WithTable: enabled only while a table is shown.
  enum class Availability { Always, WithTable };
  void createCommands();
  QAction* addMenuItem(QMenu& menu, const char* name, const char* caption, const QKeySequence& shortcut = {},
                       Availability availability = Availability::Always);
  QAction* addSubmenu(QMenu& menu, const char* name, const char* caption, Availability availability);
  QAction* addToolButton(const char* name, const char* hint, const char* iconName, int fallbackIcon, QAction* target,
                         Availability availability = Availability::Always);
  void createGrid();
  void createBottomControls();

  // Commands. Each is a core operation given a context (as runNewScan); the window only wires it, and
  // the table's notices bring the grid up to date.
  // Runs `handler` (a member of this window) through runCommand when `action` is triggered.
  template <typename Handler>
  void connectCommand(QAction* action, Handler handler);
  void newScan();
  void updateList();
  // The new scan of `folder` without the chooser, or with it when there is none.
  void scanFolder(std::optional<std::string> folder);
  // Asks the save question first when the table holds changes.
  void openList();
  void openListWithoutQuestion();
  // Replaces the table by the rows `open` reads and shows them; false when it read none.
  template <typename Open>
  bool showOpenedList(Open&& open);
  ListCommandContext listContext();
  bool saveList();
  bool saveListAs();
  void toggleMarkAll();
  void invertMarks();
  void addRow();
  void showScanSettings();
  void showGeneralSettings();
  void exportToExcel();
  void importExcel();
  void showTextView(TextViewMode mode);
  void showAbout();
  void showHelp();
  void playCurrentFile();
  // ToolButton17 (and N58 through it).
  void playFromToolButton();
  void playAll();
  PlaybackContext playbackContext();
  // The table's context menu, made ready for the cell under the pointer.
  void openPlayMenu(std::optional<TableCell> underPointer, const QPoint& globalPosition);
  // The file operations (main_window_file_ops.cpp).
  void createFileOpWindows();
  void renameFromNames();
  // Takes back the last rename batch of the journal; the rows follow.
  void undoRename();
  void showInformation(const std::string& cp1251Text);

  // Grid events.
  void markAllChanged(bool ticked);
  void toggleMarkOfRow(int tableRow);
  void gridFocusedFromAnotherControl();
  void removeSortIndicators();
  // A press on the header row: the indicators off, then the sort of the pressed column.
  void headerPressed(const QPoint& position);
  void sortBy(SortKey key);
  bool showGridHint(const QPoint& globalPosition);
  void updateCellTip(const QPoint& position);
  void hideCellTip();
  void placeInformationLabel();
  void paintCorner();
  void questionAnswered(QuestionAnswer answer);

  WidthInputs widthInputs() const;
  void applyColumnWidths(const ColumnWidthArray& widths);
  int textMargins() const;
  ColumnWidthArray currentColumnWidths() const;
  void enableTableCommands(bool enabled);
  void setStatusText(const std::string& cp1251Text);
  int currentTableRow() const;

  // FindHost.
  TableCell currentCell() const override;
  void setCurrentCell(TableCell cell) override;
  ScreenRect currentCellOnScreen() const override;
  void refreshAfterFind() override;

  // ScanProgressView.
  void prepareProgress() override;
  void showProgress() override;
  void stepProgress() override;
  void runWalk(const std::function<void()>& walk) override;
  void finishProgress() override;
  void showProgressSteps();
  void showReadError() override;

  ProgramSettings& settings_;
  SettingsStore& settingsStore_;
  UserDialogs& dialogs_;
  const DateTimeTexts& dateTimeTexts_;
  DesktopLauncher& launcher_;
  FileSystem& files_;
  RenameJournal& renameJournal_;
  LaterWindows windows_;

  SongTable table_;
  TableState state_;
  SongTableModel model_;
  GridHint gridHint_;
  SystemRandomSource random_;
  SystemClock clock_;
  std::optional<CharAdvanceMeasure> measure_;
  // The grid's width of a column before any width mode was applied.
  int columnZeroWidth_ = 64;

  // The commands reached after they are built (their controls' names in the comments).
  struct Actions {
    QAction* newScan = nullptr;          // N4
    QAction* openList = nullptr;         // N8
    QAction* importExcel = nullptr;      // Excel2
    QAction* renameFromNames = nullptr;  // N12
    QAction* complexRename = nullptr;    // N13
    QAction* smartRename = nullptr;      // N46
    QAction* copyFiles = nullptr;        // N47
    QAction* headerRewrite = nullptr;    // N14
    QAction* undoRename = nullptr;       // UndoRename
    QAction* findNext = nullptr;         // N53
    QAction* findAndMarkNext = nullptr;  // N55
    QAction* duplicateSearch = nullptr;  // N49
    QAction* songbook = nullptr;         // Songbook
    QAction* playWithWords = nullptr;    // PlayWithWords
    QAction* renameButton = nullptr;     // ToolButton10
    QAction* markAllButton = nullptr;    // ToolButton25
    QAction* playFile = nullptr;         // N35
    QAction* playAll = nullptr;          // N36
  } actions_;
  QVector<QAction*> tableCommands_;
  QToolBar* toolBar_ = nullptr;
  QMenu* playMenu_ = nullptr;
  // Holds the playlist of play all while the program runs: the player reads it after we return.
  std::string playlistPath_;
  QTableView* grid_ = nullptr;
  QAbstractButton* cornerButton_ = nullptr;
  QStatusBar* statusBar_ = nullptr;
  QLabel* statusPanel_ = nullptr;
  QProgressBar* progressBar_ = nullptr;
  QWidget* bottomStrip_ = nullptr;
  QLabel* errorLabel_ = nullptr;
  QLabel* waitingLabel_ = nullptr;
  QLabel* informationLabel_ = nullptr;
  QCheckBox* markAll_ = nullptr;
  GridKeyWatcher* keyWatcher_ = nullptr;
  TipWindow* cellTip_ = nullptr;
  TipWindow* hintTip_ = nullptr;
  TForm18* renameChooser_ = nullptr;
  TForm6* complexRename_ = nullptr;
  TForm14* smartRename_ = nullptr;
  TForm15* copyFiles_ = nullptr;
  TForm7* headerRewrite_ = nullptr;
  RenamePreviewDialog* renamePreview_ = nullptr;
  // What the file-operation windows and the rename commands work on.
  std::unique_ptr<FileOpServices> fileOpServices_;

  std::string startListPath_;
  // As the last refresh (or import) measured them; the Excel export reads them.
  std::array<int, kColumnCount> widestTextLengths_{};
  // The folder of a scan that waits for the answer to the save question.
  std::optional<std::string> pendingScanFolder_;
  bool firstActivationDone_ = false;
  bool markAllEnabled_ = true;
  bool closeConfirmed_ = false;
  bool commandRunning_ = false;
  // The window became active while a command ran: the refresh it skipped comes when the command ends.
  bool activationSkipped_ = false;
  // Progress steps of the walk not yet shown; the walk counts them on its own thread.
  std::atomic<int> progressSteps_ = 0;
  QPoint lastMousePosition_{-1, -1};
  QModelIndex lastHintCell_;
};

}  // namespace melvorin
