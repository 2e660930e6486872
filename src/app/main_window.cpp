#include "app/main_window.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QProgressBar>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QStylePainter>
#include <QTableView>
#include <utility>

#include "app/activation_refresh.h"
#include "app/cell_editor.h"
#include "app/close_query.h"
#include "app/grid_commands.h"
#include "app/grid_key_watcher.h"
#include "app/question_dialog.h"
#include "app/start_wizard.h"
#include "duplicates/duplicate_search_dialog.h"
#include "excel/excel_commands.h"
#include "file_ops/file_op_services.h"
#include "info/about_window.h"
#include "info/help_window.h"
#include "platform/cp1251.h"
#include "platform/failure.h"
#include "platform/private_temporary_folder.h"
#include "player/player_window.h"
#include "scan/scan_messages.h"
#include "scan/scan_settings_dialog.h"
#include "scan/update_list_command.h"
#include "songbook/songbook_dialog.h"
#include "store/list_commands.h"
#include "store/settings_dialog.h"
#include "store/settings_store.h"
#include "table_ops/playback.h"
#include "text/text_view_window.h"
#include "widgets/dialog_widgets.h"
#include "widgets/live_run.h"
#include "widgets/qt_text.h"
#include "widgets/tip_window.h"

namespace melvorin {

namespace {

constexpr int kProgressStep = 10;
// Often enough for the bar to move smoothly; a repaint per step would cost more than the walk itself.
constexpr std::chrono::milliseconds kProgressRepaintInterval{50};
constexpr int kGridLineWidth = 1;

// One advance per Windows-1251 character in `metrics`.
CharAdvanceMeasure advanceMeasure(const QFontMetrics& metrics) {
  std::array<int, 256> advances{};
  for (int byte = 0; byte < 256; ++byte)
    advances[byte] = metrics.horizontalAdvance(fromCp1251(std::string(1, static_cast<char>(byte))));
  return CharAdvanceMeasure(advances);
}

}  // namespace

TForm4::TForm4(const Services& services)
    : settings_(services.settings),
      settingsStore_(services.settingsStore),
      dialogs_(services.dialogs),
      dateTimeTexts_(services.dateTimeTexts),
      launcher_(services.launcher),
      files_(services.files),
      renameJournal_(services.renameJournal),
      model_(table_),
      gridHint_(utf8ToCp1251("Чтобы ометить какой-то файл (строку), кликните два раза на нужной строке")),
      keyWatcher_(new GridKeyWatcher(this)) {
  setObjectName(QStringLiteral("TForm4"));
  setWindowTitle(QStringLiteral("Melvorin"));
  setMinimumSize(261, 300);
  resize(723, 499);
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());

  createCommands();
  createGrid();
  createBottomControls();
  enableTableCommands(false);
  cellTip_ = new TipWindow(this);
  cellTip_->setObjectName(QStringLiteral("CellTip"));
  hintTip_ = new TipWindow(this);
  hintTip_->setObjectName(QStringLiteral("GridHintTip"));
  hintTip_->setBackground(QColor(0, 255, 255));
  hintTip_->setWordWrap(true);
  hintTip_->setMaximumWidth(120);
  measure_.emplace(advanceMeasure(grid_->fontMetrics()));

  connect(keyWatcher_, &GridKeyWatcher::keyTyped, this, [this] { state_.modified = true; });
  connect(keyWatcher_, &GridKeyWatcher::keyReleased, this, &TForm4::removeSortIndicators);
  connect(grid_, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
    const int row = SongTableModel::tableRow(index.row());
    // The user may choose that a double click plays the row with its words instead of marking it.
    if (settings_.playerOnDoubleClick && windows_.player) {
      runCommand([this, row] { windows_.player->playRow(row); });
      return;
    }
    runCommand([this, row] { toggleMarkOfRow(row); });
  });
  connect(grid_->verticalHeader(), &QHeaderView::sectionDoubleClicked, this,
          [this](int section) { runCommand([this, section] { toggleMarkOfRow(SongTableModel::tableRow(section)); }); });
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
    if (now == grid_ && old && old->window() == this && !grid_->isAncestorOf(old)) gridFocusedFromAnotherControl();
  });
  createFileOpWindows();
}

TForm4::~TForm4() {
  // Deleting the children moves the focus; this window is no longer whole enough to hear of it.
  disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

void TForm4::attach(const LaterWindows& windows) {
  windows_ = windows;
  if (windows_.question)
    connect(windows_.question, &TForm12::answered, this,
            [this](QuestionAnswer answer) { runCommand([this, answer] { questionAnswered(answer); }); });
  if (windows_.find) {
    connect(windows_.find, &TForm19::searchTextPresent, this, [this](bool present) {
      actions_.findNext->setEnabled(present);
      actions_.findAndMarkNext->setEnabled(present);
    });
    // The find dialog keeps folded texts of the cells; it must hear of every change of them.
    connect(&model_, &QAbstractItemModel::dataChanged, windows_.find, &TForm19::tableChanged);
    connect(&model_, &QAbstractItemModel::modelReset, windows_.find, &TForm19::tableChanged);
  }
  if (windows_.duplicateSearch) {
    connect(actions_.duplicateSearch, &QAction::triggered, this,
            [this] { runCommand([this] { bringToFront(*windows_.duplicateSearch); }); });
    connect(windows_.duplicateSearch, &TForm16::scanRequested, this,
            [this](const std::string& folder) { runCommand([this, folder] { scanFolder(folder); }); });
  }
  if (windows_.player)
    connect(actions_.playWithWords, &QAction::triggered, this, [this] {
      runCommand([this] {
        const QModelIndex current = grid_->currentIndex();
        if (state_.tableShown && current.isValid()) windows_.player->playRow(SongTableModel::tableRow(current.row()));
      });
    });
  if (windows_.songbook)
    connect(actions_.songbook, &QAction::triggered, this,
            [this] { runCommand([this] { bringToFront(*windows_.songbook); }); });
  if (windows_.wizard)
    connect(windows_.wizard, &TForm1::commandChosen, this, [this](int choice) {
      QAction* const commands[] = {actions_.newScan, actions_.openList, actions_.importExcel};
      if (choice >= 0 && choice < 3) commands[choice]->trigger();
    });
}

QString TForm4::statusText() const { return statusPanel_->text(); }

void TForm4::setStatusText(const std::string& cp1251Text) { statusPanel_->setText(fromCp1251(cp1251Text)); }

// ----- Activation refresh and write-back -----

bool TForm4::event(QEvent* event) {
  // A command's own dialogs switch the activation while it changes the table; it refreshes at its end.
  if (event->type() == QEvent::WindowActivate) {
    if (commandRunning_) {
      activationSkipped_ = true;
    } else {
      activationRefresh();
    }
  }
  if (!commandRunning_ && event->type() == QEvent::WindowDeactivate) table_.writeBack();
  return QMainWindow::event(event);
}

void TForm4::runCommand(const std::function<void()>& command) {
  // The error label tells of the last command only.
  errorLabel_->clear();
  commitOpenEditor(*grid_);
  runTellingFailure(command, dialogs_);
}

void TForm4::runBatch(const BatchWork& work) {
  prepareProgress();
  showProgress();
  const auto restoreStatusBar = qScopeGuard([this] { finishProgress(); });
  runBatch(work, *progressBar_);
}

void TForm4::runBatch(const BatchWork& work, QProgressBar& bar) {
  {
    // The work reads the table on its thread: no refresh may change the table meanwhile.
    const QScopedValueRollback running(commandRunning_, true);
    runWithProgressBar(bar, work);
  }
  if (activationSkipped_ && isActiveWindow()) activationRefresh();
}

void TForm4::activationRefresh() {
  activationSkipped_ = false;
  if (windows_.wizard && !windows_.wizard->activationStep()) return;
  gridHint_.followPersistentCount(settings_.gridHintCount);
  if (!firstActivationDone_) {
    firstActivationDone_ = true;
    // The opened list has been refreshed and shown already.
    if (!startListPath_.empty() && showOpenedList([this] { return openListFile(listContext(), startListPath_); }))
      return;
    if (windows_.wizard) {
      windows_.wizard->move(screen()->availableGeometry().center() - windows_.wizard->rect().center());
      windows_.wizard->show();
    }
  }

  const QModelIndex current = grid_->currentIndex();
  const int verticalScroll = grid_->verticalScrollBar()->value();
  const int horizontalScroll = grid_->horizontalScrollBar()->value();
  const RefreshResult result = refreshTable(table_, state_, widthInputs());
  applyColumnWidths(result.layout.widths);
  widestTextLengths_ = result.layout.widestTextLengths;
  setStatusText(result.statusText);
  grid_->setVisible(state_.tableShown);
  if (current.isValid())
    grid_->setCurrentIndex(model_.index(std::min(current.row(), model_.rowCount() - 1), current.column()));
  grid_->verticalScrollBar()->setValue(verticalScroll);
  grid_->horizontalScrollBar()->setValue(horizontalScroll);
  enableTableCommands(state_.tableShown);
}

WidthInputs TForm4::widthInputs() const {
  return {static_cast<ColumnWidthMode>(std::min<int>(settings_.columnWidthMode, 2)), settings_.storedColumnWidths,
          currentColumnWidths(), *measure_, kGridLineWidth + textMargins()};
}

// Qt draws the texts of cells and headers inside margins, which a width must leave room for.
int TForm4::textMargins() const {
  const int cell = 2 * (grid_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid_) + 1);
  const int header = 2 * grid_->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, grid_->horizontalHeader());
  return std::max(cell, header);
}

void TForm4::applyColumnWidths(const ColumnWidthArray& widths) {
  columnZeroWidth_ = widths[0];
  // Drawn at least as wide as the last row's number with its mark, so that no row count cuts it.
  QHeaderView* rows = grid_->verticalHeader();
  const int widestNumber =
      rows->fontMetrics().horizontalAdvance(QStringLiteral("V ") + QString::number(model_.rowCount())) + textMargins() +
      kGridLineWidth;
  rows->setFixedWidth(std::max(widths[0], widestNumber));
  QHeaderView* header = grid_->horizontalHeader();
  for (int column = 1; column < kColumnCount; ++column) header->resizeSection(column - 1, widths[column]);
}

ColumnWidthArray TForm4::currentColumnWidths() const {
  ColumnWidthArray widths{};
  widths[0] = columnZeroWidth_;
  for (int column = 1; column < kColumnCount; ++column)
    widths[column] = grid_->horizontalHeader()->sectionSize(column - 1);
  return widths;
}

void TForm4::enableTableCommands(bool enabled) {
  for (QAction* action : tableCommands_) action->setEnabled(enabled);
}

// ----- Closing -----

void TForm4::closeEvent(QCloseEvent* event) {
  event->ignore();
  if (commandRunning_) return;
  runCommand([this, event] {
    if (!closeConfirmed_ && !closeQueryAllowsClose(table_, state_)) {
      if (windows_.question) windows_.question->ask(QuestionMode::Close);
      return;
    }
    saveSettings();
    event->accept();
    emit programEnded();
  });
}

void TForm4::closeProgram() {
  closeConfirmed_ = true;
  close();
}

void TForm4::saveSettings() {
  std::optional<ColumnWidthArray> widths;
  if (isVisible()) widths = currentColumnWidths();
  settingsStore_.save(settings_, widths);
}

void TForm4::questionAnswered(QuestionAnswer answer) {
  TForm12& question = *windows_.question;
  const QuestionOutcome outcome = answerQuestion(question.mode(), answer);
  const bool saved = outcome.saveList && saveList();
  if (outcome.clearModified) state_.modified = false;
  question.setMode(QuestionMode::Close);
  question.hide();
  switch (followUpAfterSave(outcome, saved)) {
    case FollowUp::CloseProgram:
      closeProgram();
      break;
    case FollowUp::NewScan:
      scanFolder(std::exchange(pendingScanFolder_, std::nullopt));
      break;
    case FollowUp::OpenList:
      openListWithoutQuestion();
      break;
    case FollowUp::None:
      pendingScanFolder_.reset();
      break;
  }
}

// ----- Scan and list commands -----

void TForm4::newScan() { scanFolder(std::nullopt); }

void TForm4::scanFolder(std::optional<std::string> folder) {
  NewScanOutcome outcome = NewScanOutcome::Finished;
  {
    // The command's own dialogs switch the activation; it refreshes at its end.
    const QScopedValueRollback running(commandRunning_, true);
    outcome = runNewScan({table_, state_, settings_, dialogs_, dateTimeTexts_, files_, *this, folder, &*measure_});
  }
  if (outcome == NewScanOutcome::AskToSaveFirst) {
    pendingScanFolder_ = std::move(folder);
    if (windows_.question) windows_.question->ask(QuestionMode::BeforeScan);
    return;
  }
  actions_.renameFromNames->setEnabled(true);
  // What the label told of the table before is no longer so.
  showInformation({});
  activationRefresh();
}

void TForm4::updateList() {
  {
    const QScopedValueRollback running(commandRunning_, true);
    runListUpdate({table_, state_, settings_, dialogs_, dateTimeTexts_, files_, *this});
  }
  activationRefresh();
}

void TForm4::prepareProgress() {
  progressBar_->setValue(0);
  progressBar_->setMaximumWidth(std::max(0, statusBar_->width() - 17));
  statusBar_->hide();
}

// The run that follows keeps the window painted, and paints the bar while the work has begun.
void TForm4::showProgress() { progressBar_->show(); }

void TForm4::stepProgress() { progressSteps_.fetch_add(1, std::memory_order_relaxed); }

void TForm4::runWalk(const std::function<void()>& walk) {
  runWithLiveWindows(
      walk, [this] { showProgressSteps(); }, kProgressRepaintInterval);
}

// The bar moves by the steps the walk made since the last time, as it would step by step.
void TForm4::showProgressSteps() {
  int value = progressBar_->value();
  for (int steps = progressSteps_.exchange(0, std::memory_order_relaxed); steps > 0; --steps) {
    value += kProgressStep;
    if (value > progressBar_->maximum()) value = 0;
  }
  progressBar_->setValue(value);
}

void TForm4::finishProgress() {
  // Hidden first: a shown bar would paint its last value at once, only to be hidden.
  progressBar_->hide();
  statusBar_->show();
  progressBar_->setValue(progressBar_->maximum());
}

void TForm4::showReadError() {
  errorLabel_->setText(fromCp1251(scanReadFailureLabel()));
  errorLabel_->adjustSize();
}

void TForm4::openList() {
  // The close's rule: a shown, modified table is not given up without the question.
  if (!closeQueryAllowsClose(table_, state_) && windows_.question) {
    windows_.question->ask(QuestionMode::BeforeOpen);
    return;
  }
  openListWithoutQuestion();
}

void TForm4::openListWithoutQuestion() {
  showOpenedList([this] { return melvorin::openList(listContext()); });
}

template <typename Open>
bool TForm4::showOpenedList(Open&& open) {
  bool replaced = false;
  {
    const QScopedValueRollback running(commandRunning_, true);
    replaced = open();
  }
  if (!replaced) return false;
  showInformation({});
  activationRefresh();
  grid_->setCurrentIndex(model_.index(0, 0));
  return true;
}

ListCommandContext TForm4::listContext() { return {table_, state_, dialogs_, files_}; }

bool TForm4::saveList() { return melvorin::saveList(listContext()); }

bool TForm4::saveListAs() { return melvorin::saveListAs(listContext()); }

void TForm4::exportToExcel() {
  TForm10* general = windows_.generalSettings;
  const ExportInputs inputs{table_,
                            settings_,
                            widestTextLengths_,
                            general ? general->list1Text() : std::string(),
                            general ? general->list2Text() : std::string(),
                            exportStampOfNow(settings_.excelDateTimeKind, clock_)};
  exportToSpreadsheet(inputs, launcher_, files_);
}

void TForm4::importExcel() {
  const auto path = dialogs_.chooseFileToOpen(kExcelFilesFilter);
  if (!path) return;
  // The waiting cursor and text go when the import ends, also when it fails.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  waitingLabel_->setText(QString::fromUtf8("Подождите..."));
  waitingLabel_->adjustSize();
  const auto stopWaiting = qScopeGuard([this] {
    waitingLabel_->clear();
    QApplication::restoreOverrideCursor();
  });
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

  const CellTextForms forms{dateTimeTexts_, importDecimalSeparator(QLocale::system().decimalPoint().toStdString())};
  ImportOutcome outcome;
  {
    const QScopedValueRollback running(commandRunning_, true);
    outcome = importWorkbook({table_, state_, forms, widthInputs()}, *path);
  }
  if (outcome.layout) {
    applyColumnWidths(outcome.layout->widths);
    widestTextLengths_ = outcome.layout->widestTextLengths;
  }
  if (state_.tableShown) {
    grid_->show();
    enableTableCommands(true);
  }
  showInformation(importedRowsText(outcome.rows));
}

// ----- Playback -----

// One playlist file per run, in the program's temporary folder, which the next run clears.
PlaybackContext TForm4::playbackContext() {
  if (playlistPath_.empty()) playlistPath_ = PrivateTemporaryFolder::ofThisRun().createFile("play-all", ".m3u");
  return {table_, launcher_, dialogs_, files_, playlistPath_};
}

void TForm4::playCurrentFile() {
  const QModelIndex current = grid_->currentIndex();
  if (current.isValid()) playFile(playbackContext(), SongTableModel::tableRow(current.row()));
}

void TForm4::playFromToolButton() {
  if (toolButtonPlays(table_, state_)) playCurrentFile();
}

void TForm4::playAll() { playAllFiles(playbackContext()); }

void TForm4::openPlayMenu(std::optional<TableCell> underPointer, const QPoint& globalPosition) {
  const PlayMenu menu = preparePlayMenu(table_, underPointer);
  if (menu.playFileEnabled) grid_->setCurrentIndex(model_.index(underPointer->row - 1, underPointer->column - 1));
  actions_.playFile->setEnabled(menu.playFileEnabled);
  // A "&" in a file name is shown, not taken for a shortcut letter.
  actions_.playFile->setText(fromCp1251(menu.playFileCaption).replace(QLatin1Char('&'), QStringLiteral("&&")));
  actions_.playAll->setEnabled(menu.playAllEnabled);
  playMenu_->popup(globalPosition);
}

void TForm4::showAbout() {
  if (windows_.about) bringToFront(*windows_.about);
}

void TForm4::showHelp() {
  if (windows_.help) windows_.help->showOver(*this);
}

void TForm4::showScanSettings() {
  if (windows_.scanSettings) bringToFront(*windows_.scanSettings);
}

void TForm4::showGeneralSettings() {
  if (windows_.generalSettings) bringToFront(*windows_.generalSettings);
}

void TForm4::showTextView(TextViewMode mode) {
  if (windows_.textView) windows_.textView->showInMode(mode);
}

// ----- Marks and rows -----

int TForm4::currentTableRow() const {
  const QModelIndex current = grid_->currentIndex();
  return current.isValid() ? SongTableModel::tableRow(current.row()) : 1;
}

void TForm4::toggleMarkOfRow(int tableRow) {
  hideCellTip();
  if (!markAllEnabled_) {
    markAll_->setChecked(false);
    markAllEnabled_ = true;
  }
  toggleRowMark(table_, tableRow);
}

void TForm4::toggleMarkAll() { markAll_->setChecked(!markAll_->isChecked()); }

void TForm4::markAllChanged(bool ticked) {
  if (markAllEnabled_) table_.setAllMarks(ticked);
  actions_.markAllButton->setChecked(ticked);
}

void TForm4::invertMarks() {
  actions_.markAllButton->setChecked(false);
  table_.invertMarks();
}

void TForm4::addRow() {
  const QModelIndex current = grid_->currentIndex();
  addRowBefore(table_, currentTableRow());
  // The grid is reset around the new row; the current cell keeps its place, now on the new row.
  if (current.isValid()) grid_->setCurrentIndex(model_.index(current.row(), current.column()));
}

void TForm4::removeSortIndicators() { table_.removeSortIndicators(); }

void TForm4::headerPressed(const QPoint& position) {
  const QHeaderView& header = *grid_->horizontalHeader();
  const int section = header.logicalIndexAt(position);
  // A press on the border between two headers starts resizing a column, not a sort.
  const int grip = header.style()->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, &header);
  if (section < 0) return;
  const int left = header.sectionViewportPosition(section);
  const bool onLeftBorder = header.visualIndex(section) > 0 && position.x() - left < grip;
  if (onLeftBorder || left + header.sectionSize(section) - position.x() <= grip) return;
  removeSortIndicators();
  if (const std::optional<SortKey> key = sortKeyOfColumn(SongTableModel::tableColumn(section))) sortBy(*key);
}

void TForm4::sortBy(SortKey key) {
  sortTable(table_, state_, key);
  activationRefresh();
}

void TForm4::gridFocusedFromAnotherControl() {
  gridRefocused(table_, state_);
  activationRefresh();
}

// ----- The find dialog's view of the grid -----

TableCell TForm4::currentCell() const {
  const QModelIndex current = grid_->currentIndex();
  if (!current.isValid()) return {};
  return {SongTableModel::tableRow(current.row()), SongTableModel::tableColumn(current.column())};
}

void TForm4::setCurrentCell(TableCell cell) {
  const QModelIndex index = model_.index(cell.row - 1, cell.column - 1);
  grid_->setCurrentIndex(index);
  grid_->scrollTo(index);
}

ScreenRect TForm4::currentCellOnScreen() const {
  const QRect cell = grid_->visualRect(grid_->currentIndex());
  const QPoint topLeft = grid_->viewport()->mapToGlobal(cell.topLeft());
  return {topLeft.x(), topLeft.y(), topLeft.x() + cell.width(), topLeft.y() + cell.height()};
}

void TForm4::refreshAfterFind() {
  // The refresh takes its row count from the store; F3 in the grid comes without a write-back first.
  table_.writeBack();
  activationRefresh();
}

// ----- Hints, tips, layout -----

bool TForm4::eventFilter(QObject* watched, QEvent* event) {
  if (watched == cornerButton_ && event->type() == QEvent::Paint) {
    paintCorner();
    return true;
  }
  const bool leftPress =
      event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
  if (leftPress && watched == grid_->horizontalHeader()->viewport()) {
    const QPoint position = static_cast<QMouseEvent*>(event)->position().toPoint();
    runCommand([this, position] { headerPressed(position); });
  }
  if (leftPress && watched == cornerButton_) {
    // The header of column 0 only takes the indicators off; it selects nothing.
    runCommand([this] { removeSortIndicators(); });
    return true;
  }
  const bool onGrid = watched == grid_ || watched == grid_->viewport();
  if (onGrid && event->type() == QEvent::ToolTip) return showGridHint(static_cast<QHelpEvent*>(event)->globalPos());
  if (watched == grid_->viewport() && event->type() == QEvent::MouseMove)
    updateCellTip(static_cast<QMouseEvent*>(event)->position().toPoint());
  if (onGrid && event->type() == QEvent::Leave) {
    hideCellTip();
    hintTip_->hide();
  }
  // The rows a fill replaced are freed once the new ones are painted, by a call queued behind this paint.
  if (watched == grid_->viewport() && event->type() == QEvent::Paint && table_.holdsReplacedRows())
    QMetaObject::invokeMethod(
        this, [this] { table_.letGoOfReplacedRows(); }, Qt::QueuedConnection);
  return QMainWindow::eventFilter(watched, event);
}

bool TForm4::showGridHint(const QPoint& globalPosition) {
  if (!gridHint_.enabled()) return true;
  const std::string text = gridHint_.nextShowing(random_, settings_.gridHintCount);
  hintTip_->showAt(fromCp1251(text), globalPosition + QPoint(grid_->width() / 2, 0), GridHint::kShowMilliseconds,
                   QRect(mapToGlobal(QPoint(0, 0)), size()));
  return true;
}

void TForm4::updateCellTip(const QPoint& position) {
  if (position == lastMousePosition_) return;
  lastMousePosition_ = position;
  const QModelIndex cell = grid_->indexAt(position);
  if (cell == lastHintCell_) return;
  lastHintCell_ = cell;
  cellTip_->hide();
  if (!cell.isValid()) return;
  const QString text = model_.data(cell, Qt::DisplayRole).toString();
  const QRect area = grid_->visualRect(cell);
  if (text.isEmpty() || area.height() <= 0) return;
  const QRect needed =
      fontMetrics().boundingRect(QRect(0, 0, std::max(1, area.width() - 4), 100000), Qt::TextWordWrap, text);
  if (area.height() >= needed.height() - 2 && area.width() >= needed.width() - 2) return;
  // The cell's corner in the grid's own coordinates, taken as coordinates of the client area under the
  // menu bar: the tip stands the tool bar's height above its cell, clear of the pointer.
  const QPoint clientOrigin = mapToGlobal(QPoint(0, menuWidget() ? menuWidget()->geometry().bottom() + 1 : 0));
  const QPoint cornerInGrid = grid_->viewport()->mapTo(grid_, area.topLeft());
  cellTip_->showAt(text, clientOrigin + cornerInGrid + QPoint(2, 2));
  // A tip of several lines could still reach down to the pointer: then it goes up above it.
  const QPoint pointer = grid_->viewport()->mapToGlobal(position);
  if (cellTip_->geometry().contains(pointer)) cellTip_->move(cellTip_->x(), pointer.y() - cellTip_->height() - 2);
}

void TForm4::paintCorner() {
  QStyleOptionHeader option;
  option.initFrom(cornerButton_);
  option.rect = cornerButton_->rect();
  option.position = QStyleOptionHeader::OnlyOneSection;
  option.text = model_.cellText(kNumberColumn, 0);
  option.textAlignment = Qt::AlignCenter;
  QStylePainter painter(cornerButton_);
  painter.drawControl(QStyle::CE_Header, option);
}

void TForm4::hideCellTip() {
  cellTip_->hide();
  lastMousePosition_ = QPoint(-1, -1);
  lastHintCell_ = QModelIndex();
}

void TForm4::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  placeInformationLabel();
}

void TForm4::placeInformationLabel() {
  informationLabel_->adjustSize();
  informationLabel_->move(width() - informationLabel_->width() - 10, 1);
}

}  // namespace melvorin
