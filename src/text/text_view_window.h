#pragma once

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>
#include <string>

#include "platform/batch_runner.h"
#include "text/table_text.h"

class QAction;
class QStackedWidget;
class QTextEdit;
class QWindow;

namespace melvorin {

class Clock;
class FileSystem;
class PackedText;
class PackedTextView;
class PagePrinter;
class SongTable;
class TForm9;
class UserDialogs;
class WordProcessor;
struct ProgramSettings;
struct TableState;

// What the text view does each time it becomes active.
enum class TextViewMode {
  None = 0,
  ShowTable = 1,   // render the table for viewing
  OpenFile = 2,    // run "Открыть"
  SaveTable = 3,   // render the table for saving and run "Сохранить"
  KeepContent = 4  // keep what the view holds, once
};

// "Информация в текстовом виде": the table as text in a rich-text editor, which also opens, saves and
// prints text files and hands its text to the word processor. Controls: RichEdit1 (the view) and the
// menu items named after their roles (FileOpen, FileSave, ..., EditUndo, EditCopy, ...).
// A file too big for the editor to hold in proportion to its size is shown read-only in a view that
// lays out only what it shows (LargeFileView): Qt's document costs some hundred bytes per line and
// minutes to lay out a file of millions of lines.
class TForm8 : public QMainWindow {
  Q_OBJECT

 public:
  struct Services {
    const SongTable& table;
    const TableState& tableState;
    const ProgramSettings& settings;
    TForm9& textFormat;
    UserDialogs& dialogs;
    PagePrinter& printer;
    WordProcessor& wordProcessor;
    const Clock& clock;
    FileSystem& files;
    // Runs the layout and printing of a print with the main window's progress bar.
    BatchRunner runBatch;
  };

  explicit TForm8(const Services& services, QWidget* parent = nullptr);
  ~TForm8() override;

  TextViewMode mode() const { return mode_; }
  // Sets the mode and shows the window, which acts on the mode as it becomes active.
  void showInMode(TextViewMode mode);
  QTextEdit& view() { return *view_; }
  PackedTextView& largeFileView() { return *largeView_; }
  bool showsLargeFile() const;

  // The table rendered afresh in `form`, with the text format dialog's closing lines.
  TextDocument renderTable(TextForm form) const;

  // The commands of the main window that render the table directly (the activation may come later).
  void printTable();
  void showTableInWord();
  void saveTableInWord();
  void printTableFromWord();

 protected:
  bool event(QEvent* event) override;

 private:
  void createMenus();
  QAction* addItem(QMenu& menu, const char* name, const char* caption);
  // Runs a command; a Failure it does not handle itself is shown, and the command stops.
  void run(const std::function<void()>& command);
  void FormActivate();
  void rememberFocusWindow(QWindow* window);

  void openFile();
  void saveFile();
  void saveInWord(const std::string& plainText);
  void printFromWord(const std::string& plainText);
  void showSettings();
  void addLine(const char* utf8Text);
  void showEditor();
  void showFile(PackedText document);
  bool viewIsEmpty() const;
  std::string viewText() const;

  const SongTable& table_;
  const TableState& tableState_;
  const ProgramSettings& settings_;
  TForm9& textFormat_;
  UserDialogs& dialogs_;
  PagePrinter& printer_;
  WordProcessor& wordProcessor_;
  const Clock& clock_;
  FileSystem& files_;
  BatchRunner runBatch_;
  MonthNames shortMonthNames_;
  std::unique_ptr<TextWidthMeasure> numberWidth_;

  TextViewMode mode_ = TextViewMode::None;
  QStackedWidget* views_ = nullptr;
  QTextEdit* view_ = nullptr;
  PackedTextView* largeView_ = nullptr;
  QAction* undo_ = nullptr;
  QAction* paste_ = nullptr;
  QAction* cut_ = nullptr;
  // The window of the program that had the focus last (its own dialogs and menus do not count).
  QPointer<QWindow> lastProgramWindow_;
};

}  // namespace melvorin
