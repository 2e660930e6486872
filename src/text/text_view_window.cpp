/*
 * Shows text in one of two stacked views, an editable rich-text editor or a view for large files,
 * and runs the menu commands that open, save, print or hand that text to the word processor. A
 * caller sets a mode and brings the window forward; the activation then queues FormActivate, which
 * fills the view according to that mode. Which view is current decides where text is read, added
 * or copied from. Menu commands that can fail go through run, which reports a Failure to the user.
 * Printing builds its text on the window's thread and leaves the slow part to the batch runner.
 */
#include "text/text_view_window.h"

#include <QAction>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLocale>
#include <QMenuBar>
#include <QStackedWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>

#include "model/song_table.h"
#include "model/table_state.h"
#include "platform/clock.h"
#include "platform/failure.h"
#include "platform/user_dialogs.h"
#include "store/program_settings.h"
#include "text/packed_text_view.h"
#include "text/qt_rich_text.h"
#include "text/text_files.h"
#include "text/text_format_dialog.h"
#include "text/word_processor.h"
#include "widgets/dialog_widgets.h"
#include "widgets/page_printer.h"
#include "widgets/qt_text.h"

namespace melvorin {

namespace {

constexpr const char* kOpenFilter = "Текстовые файлы (*.txt);;Все файлы (*)";
constexpr const char* kSaveFilter = "Текстовые файлы (*.txt)";
constexpr const char* kWordFilter = "Документ Word (*.docx)";
constexpr int kHideDelayMs = 200;
// Files up to these sizes open in the editor, whose document costs some hundred bytes a line (up to
// about 20 MB more here); bigger ones open in the large-file view, which lays out only what it shows.
constexpr std::size_t kEditorMaxTextBytes = 1 << 20;
// Exceeding either limit is enough for the large-file view: a 300,000-byte file with 25,000 short
// lines goes there, because the cost grows with the lines as well as the bytes.
constexpr std::size_t kEditorMaxParagraphs = 20'000;

// Row numbers as the window's font draws them: "MS Sans Serif" 11 pixels high.
class NumberWidth final : public TextWidthMeasure {
 public:
  NumberWidth() : metrics_(font()) {}
  int width(std::string_view text) const override { return metrics_.horizontalAdvance(fromCp1251(text)); }
  int widestCharacter() const override { return metrics_.maxWidth(); }

 private:
  static QFont font() {
    QFont small = viewFont();
    small.setPixelSize(11);
    return small;
  }
  QFontMetrics metrics_;
};

// Month 1 lands at index 0. The names are converted to Windows-1251 like the other model texts.
MonthNames localeShortMonthNames() {
  MonthNames names;
  for (int month = 1; month <= 12; ++month)
    names[static_cast<std::size_t>(month - 1)] = toCp1251(QLocale::system().monthName(month, QLocale::ShortFormat));
  return names;
}

}  // namespace

// Only references to the services are kept, apart from the batch runner, so the objects behind
// them must outlive the window. The month names are read once here; a later change of the system
// locale does not reach them.
TForm8::TForm8(const Services& services, QWidget* parent)
    : QMainWindow(parent, Qt::Window),
      table_(services.table),
      tableState_(services.tableState),
      settings_(services.settings),
      textFormat_(services.textFormat),
      dialogs_(services.dialogs),
      printer_(services.printer),
      wordProcessor_(services.wordProcessor),
      clock_(services.clock),
      files_(services.files),
      runBatch_(services.runBatch),
      shortMonthNames_(localeShortMonthNames()),
      numberWidth_(std::make_unique<NumberWidth>()) {
  setObjectName(QStringLiteral("TForm8"));
  setWindowTitle(QString::fromUtf8("Информация в текстовом виде"));
  resize(640, 440);
  views_ = new QStackedWidget(this);
  view_ = new QTextEdit(views_);
  view_->setObjectName(QStringLiteral("RichEdit1"));
  view_->setAcceptRichText(true);
  view_->setFont(viewFont());
  view_->document()->setDefaultFont(viewFont());
  view_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  largeView_ = new PackedTextView(views_);
  largeView_->setObjectName(QStringLiteral("LargeFileView"));
  largeView_->setFont(viewFont());
  // The first page added to a stacked widget becomes the current one, so the window starts with
  // the editor.
  views_->addWidget(view_);
  views_->addWidget(largeView_);
  setCentralWidget(views_);
  // The menus connect to both views, so the views must exist by now.
  createMenus();
  connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &TForm8::rememberFocusWindow);
}

TForm8::~TForm8() = default;

QAction* TForm8::addItem(QMenu& menu, const char* name, const char* caption) {
  QAction* action = menu.addAction(QString::fromUtf8(caption));
  action->setObjectName(QString::fromLatin1(name));
  return action;
}

void TForm8::createMenus() {
  // The command is captured by copy because the connection outlives this function. Going through
  // run keeps a Failure from escaping a Qt slot.
  const auto connectItem = [this](QAction* action, const std::function<void()>& command) {
    connect(action, &QAction::triggered, this, [this, command] { run(command); });
  };
  QMenu* file = menuBar()->addMenu(QString::fromUtf8("&Файл"));
  connectItem(addItem(*file, "FileOpen", "&Открыть"), [this] { openFile(); });
  connectItem(addItem(*file, "FileSave", "&Сохранить"), [this] { saveFile(); });
  connectItem(addItem(*file, "FileSaveInWord", "Со&хранить в Word"), [this] { saveInWord(viewText()); });
  connectItem(addItem(*file, "FilePrint", "&Печать"), [this] { printTable(); });
  connectItem(addItem(*file, "FilePrintFromWord", "Печать &из Word"), [this] { printFromWord(viewText()); });
  file->addSeparator();
  connect(addItem(*file, "FileBack", "&Вернуться назад к таблице"), &QAction::triggered, this, &QWidget::hide);

  QMenu* edit = menuBar()->addMenu(QString::fromUtf8("&Правка"));
  undo_ = addItem(*edit, "EditUndo", "&Назад");
  QAction* copy = addItem(*edit, "EditCopy", "&Копировать");
  paste_ = addItem(*edit, "EditPaste", "&Всавить");
  cut_ = addItem(*edit, "EditCut", "Вы&резать");
  QAction* selectAll = addItem(*edit, "EditSelectAll", "Выделить вс&е");
  connect(undo_, &QAction::triggered, view_, &QTextEdit::undo);
  // Copy and "select all" choose the view when clicked. Undo, paste and cut are tied to the editor
  // and are disabled while a large file is shown.
  connect(copy, &QAction::triggered, this, [this] { showsLargeFile() ? largeView_->copy() : view_->copy(); });
  connect(paste_, &QAction::triggered, view_, &QTextEdit::paste);
  connect(cut_, &QAction::triggered, view_, &QTextEdit::cut);
  connect(selectAll, &QAction::triggered, this,
          [this] { showsLargeFile() ? largeView_->selectAll() : view_->selectAll(); });
  // The availability signals report changes only, so the state for an empty editor is set by hand.
  undo_->setEnabled(false);
  copy->setEnabled(false);
  cut_->setEnabled(false);
  connect(view_, &QTextEdit::undoAvailable, undo_, &QAction::setEnabled);
  connect(view_, &QTextEdit::copyAvailable, copy, &QAction::setEnabled);
  connect(view_, &QTextEdit::copyAvailable, cut_, &QAction::setEnabled);
  connect(largeView_, &PackedTextView::copyAvailable, copy, &QAction::setEnabled);

  QMenu* options = menuBar()->addMenu(QString::fromUtf8("&Настройки"));
  connectItem(addItem(*options, "SettingsTextFormat", "Вывода информации в &текстовом виде"),
              [this] { showSettings(); });
}

void TForm8::run(const std::function<void()>& command) { runTellingFailure(command, dialogs_); }

// The mode is stored first because the activation that follows acts on it.
void TForm8::showInMode(TextViewMode mode) {
  mode_ = mode;
  bringToFront(*this);
}

// Only a switch from another window of the program counts: coming back from another application or
// from the view's own file dialogs and message boxes does not.
void TForm8::rememberFocusWindow(QWindow* window) {
  // Null means that the focus left the program. Modal windows are its dialogs and message boxes,
  // and the type check below drops popups such as menus.
  if (window == nullptr || window->modality() != Qt::NonModal) return;
  const Qt::WindowType type = window->type();
  if (type != Qt::Window && type != Qt::Dialog) return;
  lastProgramWindow_ = window;
}

bool TForm8::event(QEvent* event) {
  // Coming from the main window, the last recorded window is that one, so the mode is acted on.
  // Coming back from another application, it is still this window, and the text stays untouched.
  if (event->type() == QEvent::WindowActivate && lastProgramWindow_ != windowHandle()) {
    // After the event, so that the file dialogs of modes 2 and 3 do not open inside it.
    QTimer::singleShot(0, this, [this] { run([this] { FormActivate(); }); });
  }
  return QMainWindow::event(event);
}

void TForm8::FormActivate() {
  view_->setReadOnly(false);
  // The mode is left as it is, so it still takes effect at a later activation once a table is
  // shown.
  if (!tableState_.tableShown) {
    addLine("Нет данных для отображения.");
    return;
  }
  // Clearing comes before the mode's action. In OpenFile mode a cancelled choice therefore leaves
  // an empty view, which makes the timer in openFile hide the window.
  if (mode_ != TextViewMode::KeepContent) {
    showEditor();
    view_->clear();
  }
  switch (mode_) {
    case TextViewMode::ShowTable:
      loadDocument(*view_->document(), renderTable(TextForm::View));
      break;
    case TextViewMode::OpenFile:
      openFile();
      break;
    case TextViewMode::SaveTable:
      loadDocument(*view_->document(), renderTable(TextForm::Save));
      // saveFile writes what the view holds, so the rendering meant for saving has to be loaded
      // first.
      saveFile();
      break;
    case TextViewMode::KeepContent:
      // Content is kept for one activation; the next one renders the table again.
      mode_ = TextViewMode::ShowTable;
      break;
    case TextViewMode::None:
      break;
  }
}

TextDocument TForm8::renderTable(TextForm form) const {
  const TextRenderOptions options{settings_.textAddDateTime, settings_.textAddCaption, textFormat_.captionText()};
  // The qualified name reaches the free function, which this method would otherwise hide. Options,
  // closing text and time are read at each call, so a rendering reflects the current settings.
  return melvorin::renderTable(table_, form, {options, clock_.now(), shortMonthNames_, *numberWidth_});
}

bool TForm8::showsLargeFile() const { return views_->currentWidget() == largeView_; }

bool TForm8::viewIsEmpty() const {
  return showsLargeFile() ? largeView_->document().empty() : view_->document()->isEmpty();
}

// Returns at once when the editor is already current. Otherwise it releases the large text and
// recomputes the actions that showFile disabled, since changing pages makes the editor send no
// availability signals.
void TForm8::showEditor() {
  if (!showsLargeFile()) return;
  largeView_->setDocument({});
  views_->setCurrentWidget(view_);
  undo_->setEnabled(view_->document()->isUndoAvailable());
  paste_->setEnabled(true);
  cut_->setEnabled(view_->textCursor().hasSelection());
}

// The editor's content goes, so that only one copy of a text is held.
void TForm8::showFile(PackedText document) {
  // Both limits are inclusive: 20,000 paragraphs still open in the editor, 20,001 do not.
  if (document.text().size() <= kEditorMaxTextBytes && document.paragraphCount() <= kEditorMaxParagraphs) {
    showEditor();
    loadDocument(*view_->document(), document.toDocument());
    return;
  }
  view_->clear();
  views_->setCurrentWidget(largeView_);
  largeView_->setDocument(std::move(document));
  largeView_->setFocus();
  // These actions would change the hidden editor, not the text on screen.
  undo_->setEnabled(false);
  paste_->setEnabled(false);
  cut_->setEnabled(false);
}

void TForm8::addLine(const char* utf8Text) {
  if (showsLargeFile()) {
    largeView_->appendParagraph(utf8Text);
    return;
  }
  // A separate cursor leaves the user's own cursor and selection alone.
  QTextCursor cursor(view_->document());
  cursor.movePosition(QTextCursor::End);
  // An empty document already has one block, which takes the first line. Later lines each need a
  // new block, or they would run on from the previous one.
  if (!view_->document()->isEmpty()) cursor.insertBlock();
  cursor.insertText(QString::fromUtf8(utf8Text));
}

std::string TForm8::viewText() const {
  return showsLargeFile() ? largeView_->document().plainText() : documentOf(*view_->document()).plainText();
}

void TForm8::openFile() {
  const auto path = dialogs_.chooseFileToOpen(kOpenFilter);
  // Whatever comes of the choice, a view left empty goes away.
  QTimer::singleShot(kHideDelayMs, this, [this] {
    if (viewIsEmpty()) hide();
  });
  if (!path) return;
  showFile(readTextFile(*path, files_));
}

void TForm8::saveFile() {
  const auto path = dialogs_.chooseFileToSave(kSaveFilter, "txt");
  if (!path) return;
  if (showsLargeFile())
    writeRtfFile(*path, largeView_->document(), files_);
  else
    writeRtfFile(*path, documentOf(*view_->document()), files_);
}

// Prints a fresh rendering of the table, so edits made in the view are not printed.
void TForm8::printTable() {
  if (!tableState_.tableShown) {
    addLine("Нет данных.");
    return;
  }
  // The text is rendered here because it reads the settings dialog, which belongs to the window's
  // thread. The work captures text and font by reference, so they must stay alive until it has
  // ended.
  const TextDocument text = renderTable(TextForm::Print);
  const QFont font = viewFont();
  // The document is made on the work's thread, which lays it out and prints it.
  runBatchWorkWithoutSteps(runBatch_, [&] {
    QTextDocument document;
    document.setDefaultFont(font);
    loadDocument(document, text);
    printer_.print(document);
  });
}

void TForm8::saveInWord(const std::string& plainText) {
  const auto path = dialogs_.chooseFileToSave(kWordFilter, "docx");
  if (path) writeDocxFile(*path, plainText, files_);
}

// The document stays in the temporary folder: a LibreOffice that is already running takes the print
// request over and may read the file after soffice has returned. With no printer no document is written.
void TForm8::printFromWord(const std::string& plainText) {
  printer_.checkReady();
  const std::string document = writeTemporaryDocx(plainText, files_);
  runBatchWorkWithoutSteps(runBatch_, [&] { wordProcessor_.print(document, plainText); });
}

void TForm8::showTableInWord() {
  // A leftover OpenFile or SaveTable mode would bring up its file dialog at the next activation.
  mode_ = TextViewMode::ShowTable;
  const std::string text = renderTable(TextForm::View).plainText();
  hide();
  wordProcessor_.show(writeTemporaryDocx(text, files_));
}

void TForm8::saveTableInWord() {
  const auto path = dialogs_.chooseFileToSave(kWordFilter, "docx");
  // Cancelling changes neither the mode nor the window's visibility.
  if (!path) return;
  mode_ = TextViewMode::ShowTable;
  hide();
  writeDocxFile(*path, renderTable(TextForm::View).plainText(), files_);
}

void TForm8::printTableFromWord() {
  mode_ = TextViewMode::ShowTable;
  hide();
  printFromWord(renderTable(TextForm::View).plainText());
}

void TForm8::showSettings() {
  // Coming back from the settings window can count as a switch within the program, which would
  // clear an opened file; KeepContent prevents that. ShowTable stays, so the table is rendered
  // again with the changed settings.
  if (mode_ != TextViewMode::ShowTable) mode_ = TextViewMode::KeepContent;
  bringToFront(textFormat_);
}

}  // namespace melvorin
