// The command table of the main window: menus, tool bar, context menus, and the controls around the grid.
#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QProgressBar>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/eliding_header_view.h"
#include "app/grid_key_watcher.h"
#include "app/main_window.h"
#include "table_ops/playback.h"
#include "text/text_view_window.h"

namespace melvorin {

namespace {

// The captions are UTF-8 literals, so each one passes through here before it reaches Qt. Object
// names and icon names are plain ASCII and take fromLatin1 or QStringLiteral instead.
QString utf8(const char* text) { return QString::fromUtf8(text); }

// A shortcut runs the first item that bears it; a later item only shows the same shortcut text.
QString withShownShortcut(const char* caption, const QKeySequence& shortcut) {
  // Qt draws whatever follows a tab in an action's text in the shortcut column of the menu. With
  // Ctrl+P, "Воспроизвести &файл" becomes "Воспроизвести &файл<tab>Ctrl+P", yet no key is
  // registered. Registering the key on a second action would make the press ambiguous, and Qt
  // would then trigger neither of them.
  return utf8(caption) + QLatin1Char('\t') + shortcut.toString(QKeySequence::NativeText);
}

// A printer in full colour: the style has no printer picture, and its blank page looks like a disabled
// button.
QIcon drawnPrinterIcon() {
  // The drawing is 40 units square, twice the tool bar's icon size of 20, so it is scaled down
  // rather than up there.
  QPixmap picture(40, 40);
  // A new QPixmap has undefined content; without this fill the area around the printer could show
  // garbage.
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(60, 60, 60), 2));
  painter.setBrush(Qt::white);
  // The painting order makes the overlaps. This sheet spans y 3 to 17, and the body, painted next
  // from y 15, covers its lower edge, so the paper seems to stand in the printer. The printed page
  // starts at y 25 and is painted over the body, which ends at y 30.
  painter.drawRect(QRectF(11, 3, 18, 14));
  painter.setBrush(QColor(90, 100, 120));
  painter.drawRoundedRect(QRectF(3, 15, 34, 15), 3, 3);
  painter.setBrush(Qt::white);
  painter.drawRect(QRectF(10, 25, 20, 12));
  painter.setPen(QPen(QColor(40, 90, 180), 2));
  painter.drawLine(QPointF(14, 30), QPointF(26, 30));
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(60, 200, 60));
  painter.drawEllipse(QPointF(31, 20), 2, 2);
  return QIcon(picture);
}

}  // namespace

// Binds an action to a handler that runs inside runCommand. The handler may be a member function
// of the window or of a base class, or a callable that takes a TForm4*; std::invoke accepts either
// form with the same argument. Each connection keeps its own copy of the handler, so lambdas
// passed in must capture by value whatever belongs to the calling function.
template <typename Handler>
void TForm4::connectCommand(QAction* action, Handler handler) {
  // The window is the context object, so Qt drops the connection when the window goes. The lambda
  // takes no parameter, which discards the checked flag that triggered carries.
  connect(action, &QAction::triggered, this,
          [this, handler] { runCommand([this, handler] { std::invoke(handler, this); }); });
}

// Creates the action inside the given menu, which owns it, and connects nothing: the caller
// attaches a handler, here or in a later step such as createFileOpWindows. With WithTable the
// action also joins tableCommands_, the shared list of commands that depend on a table.
QAction* TForm4::addMenuItem(QMenu& menu, const char* name, const char* caption, const QKeySequence& shortcut,
                             Availability availability) {
  QAction* action = menu.addAction(utf8(caption));
  action->setObjectName(QString::fromLatin1(name));
  // An empty key sequence, as passed by items without a shortcut, simply leaves the action without
  // a key.
  action->setShortcut(shortcut);
  if (availability == Availability::WithTable) tableCommands_.append(action);
  return action;
}

// Returns the action that stands for the submenu in its parent; callers reach the submenu itself
// through menu(). Registering this one action is enough for the whole submenu, because a disabled
// menu action keeps the submenu from opening.
QAction* TForm4::addSubmenu(QMenu& menu, const char* name, const char* caption, Availability availability) {
  QAction* action = menu.addMenu(utf8(caption))->menuAction();
  action->setObjectName(QString::fromLatin1(name));
  if (availability == Availability::WithTable) tableCommands_.append(action);
  return action;
}

// Makes a button with its own action, so its hint and icon can differ from those of the menu item.
// A given target receives the click and does the work. With a null target the caller must connect
// the returned action itself, as the play and mark-all buttons do.
QAction* TForm4::addToolButton(const char* name, const char* hint, const char* iconName, int fallbackIcon,
                               QAction* target, Availability availability) {
  // The desktop theme's icon comes first; the style's standard picture is used only when the theme
  // has none of that name.
  const QIcon icon =
      QIcon::fromTheme(QString::fromLatin1(iconName), style()->standardIcon(QStyle::StandardPixmap(fallbackIcon)));
  QAction* action = toolBar_->addAction(icon, utf8(hint));
  action->setObjectName(QString::fromLatin1(name));
  action->setToolTip(utf8(hint));
  // The tool bar creates the visible QToolButton itself. Naming it as well as the action lets a
  // lookup by object name find either, provided the lookup states the type it wants.
  toolBar_->widgetForAction(action)->setObjectName(QString::fromLatin1(name));
  // trigger() does nothing on a disabled action, so a button cannot run a command whose menu item
  // is switched off. The target's own connection already goes through runCommand, so the button
  // needs no wrapper of its own.
  if (target) connect(action, &QAction::triggered, target, &QAction::trigger);
  if (availability == Availability::WithTable) tableCommands_.append(action);
  return action;
}

// Builds the menus before the tool bar because the buttons take menu actions as their targets.
// Actions stored in actions_ outlive this call as handles for other methods: createFileOpWindows
// connects the rename, copy and header items through them, so it has to run after this one.
void TForm4::createCommands() {
  constexpr Availability withTable = Availability::WithTable;
  QMenuBar* bar = menuBar();
  QMenu* file = bar->addMenu(utf8("&Файл"));
  actions_.newScan = addMenuItem(*file, "N4", "&Новое сканирование...", QKeySequence(Qt::CTRL | Qt::Key_N));
  connectCommand(actions_.newScan, &TForm4::newScan);
  QAction* updateList = addMenuItem(*file, "N59", "Об&новить список...", QKeySequence(Qt::CTRL | Qt::Key_U), withTable);
  connectCommand(updateList, &TForm4::updateList);
  actions_.openList = addMenuItem(*file, "N8", "&Открыть файл списка...", QKeySequence(Qt::CTRL | Qt::Key_O));
  connectCommand(actions_.openList, &TForm4::openList);
  connectCommand(addMenuItem(*file, "N21", "О&ткрыть список в текстовом формате..."),
                 [](TForm4* window) { window->showTextView(TextViewMode::OpenFile); });
  file->addSeparator();
  QAction* saveList = addMenuItem(*file, "N29", "&Сохранить список", QKeySequence(Qt::CTRL | Qt::Key_S), withTable);
  connectCommand(saveList, &TForm4::saveList);
  connectCommand(addMenuItem(*file, "N9", "Сохранить список &как...", {}, withTable), &TForm4::saveListAs);
  connectCommand(addMenuItem(*file, "N22", "Сохранить в текстовом &формате...", {}, withTable),
                 [](TForm4* window) { window->showTextView(TextViewMode::SaveTable); });
  // The text view is null until attach() hands over the windows, and that happens after the main
  // window is built. The check turns an earlier call into a no-op, and the other handlers that use
  // windows_ directly do the same.
  connectCommand(addMenuItem(*file, "Word2", "Со&хранить в Ms Word...", {}, withTable), [](TForm4* window) {
    if (TForm8* view = window->windows_.textView) view->saveTableInWord();
  });
  file->addSeparator();
  QAction* print = addMenuItem(*file, "N51", "&Печать (только текст)", QKeySequence(Qt::CTRL | Qt::Key_P), withTable);
  // Two steps in a fixed order: the text view is first opened on the table, then asked to print.
  // The view pointer is read after the first step. The Word variant below makes no such
  // showTextView call.
  connectCommand(print, [](TForm4* window) {
    window->showTextView(TextViewMode::ShowTable);
    if (TForm8* view = window->windows_.textView) view->printTable();
  });
  connectCommand(addMenuItem(*file, "N28", "П&ечать из Ms Word (текст)", {}, withTable), [](TForm4* window) {
    if (TForm8* view = window->windows_.textView) view->printTableFromWord();
  });
  actions_.songbook = addMenuItem(*file, "Songbook", "Пе&сенник...", QKeySequence(Qt::CTRL | Qt::Key_B));
  file->addSeparator();
  // The submenu is registered as a table command as a whole, so its three items are added without
  // WithTable. Their tool buttons are separate actions and have to be registered on their own
  // further down.
  QMenu* exportMenu = addSubmenu(*file, "Excel1", "&Экспорт в", withTable)->menu();
  QAction* exportExcel = addMenuItem(*exportMenu, "Excel3", "Ms &Excel", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_E));
  connectCommand(exportExcel, &TForm4::exportToExcel);
  QAction* exportWord = addMenuItem(*exportMenu, "Word1", "Ms &Word", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_W));
  connectCommand(exportWord, [](TForm4* window) {
    if (TForm8* view = window->windows_.textView) view->showTableInWord();
  });
  QAction* exportText =
      addMenuItem(*exportMenu, "N26", "Текстовый &файл", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_T));
  connectCommand(exportText, [](TForm4* window) { window->showTextView(TextViewMode::ShowTable); });
  actions_.importExcel = addMenuItem(*file, "Excel2", "&Импорт из файла MS Excel", QKeySequence(Qt::CTRL | Qt::Key_E));
  connectCommand(actions_.importExcel, &TForm4::importExcel);
  file->addSeparator();
  // The three items get no handler here. createFileOpWindows connects them, and the chooser behind
  // the rename button triggers these same actions, so a rename takes one path whichever way it was
  // started.
  QMenu* rename = addSubmenu(*file, "N11", "&Переименовать файлы", withTable)->menu();
  actions_.renameFromNames = addMenuItem(*rename, "N12", "Из колонки &названия файла");
  actions_.complexRename = addMenuItem(*rename, "N13", "&Сложное переименование...");
  actions_.smartRename = addMenuItem(*rename, "N46", "&Умное переименование...");
  actions_.undoRename =
      addMenuItem(*file, "UndoRename", "Отменить пере&именование", QKeySequence(Qt::CTRL | Qt::Key_Z));
  actions_.copyFiles =
      addMenuItem(*file, "N47", "Перенести файлы в отдельную папку...", QKeySequence(Qt::Key_F5), withTable);
  // Shown: the header rewrite works and writes valid files.
  actions_.headerRewrite = addMenuItem(*file, "N14", "Изменить заголовки...", {}, withTable);
  file->addSeparator();
  // close belongs to QWidget, but std::invoke can call it on a TForm4*, so leaving the program
  // also passes through runCommand. Its bool result is dropped.
  connectCommand(addMenuItem(*file, "N16", "&Выход"), &QWidget::close);

  QMenu* search = bar->addMenu(utf8("Поиск"));
  // One entry for the menu's own action covers the whole menu; the same is done for the table and
  // sort menus below.
  tableCommands_.append(search->menuAction());
  // Creates one search item. The mode says what a hit leads to, and next chooses between repeating
  // the search and opening the find window. For example, N55 has FindAndMark with next true, so it
  // calls findNextFor(FindAndMark) and starts disabled, while N54 calls showFor(FindAndMark) and
  // starts enabled.
  const auto addFindItem = [&](const char* name, const char* caption, const QKeySequence& shortcut, FindMode mode,
                               bool next) {
    QAction* item = addMenuItem(*search, name, caption, shortcut);
    // mode and next are captured by value because they are parameters of addFindItem and are gone
    // by the time the item is chosen.
    connectCommand(item, [mode, next](TForm4* window) {
      if (!window->windows_.find) return;
      if (next)
        window->windows_.find->findNextFor(mode);
      else
        window->windows_.find->showFor(mode);
    });
    // The find-next items wait for a search text.
    item->setEnabled(!next);
    return item;
  };
  QAction* find = addFindItem("N52", "Найти...", QKeySequence(Qt::CTRL | Qt::Key_F), FindMode::Find, false);
  actions_.findNext = addFindItem("N53", "Найти далее", QKeySequence(Qt::Key_F3), FindMode::Find, true);
  // Ctrl+C belongs to this command. A copy action with the same key in this window would make the
  // press ambiguous.
  QAction* findAndMark =
      addFindItem("N54", "Найти и отметить...", QKeySequence(Qt::CTRL | Qt::Key_C), FindMode::FindAndMark, false);
  actions_.findAndMarkNext =
      addFindItem("N55", "Найти и отметить далее", QKeySequence(Qt::CTRL | Qt::Key_F3), FindMode::FindAndMark, true);
  search->addSeparator();
  actions_.duplicateSearch = addMenuItem(*search, "N49", "Поиск разных файлов...", QKeySequence(Qt::CTRL | Qt::Key_R));

  QMenu* options = bar->addMenu(utf8("&Настройки"));
  connectCommand(addMenuItem(*options, "N17", "Параметры &сканирования"), &TForm4::showScanSettings);
  connectCommand(addMenuItem(*options, "N18", "&Общие настройки", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F11)),
                 &TForm4::showGeneralSettings);

  QMenu* tableMenu = bar->addMenu(utf8("&Таблица"));
  tableCommands_.append(tableMenu->menuAction());
  connectCommand(addMenuItem(*tableMenu, "N25", "Выделить &все", QKeySequence(Qt::CTRL | Qt::Key_A)),
                 &TForm4::toggleMarkAll);
  connectCommand(addMenuItem(*tableMenu, "N56", "&Обратить выделение", QKeySequence(Qt::CTRL | Qt::Key_I)),
                 &TForm4::invertMarks);
  connectCommand(addMenuItem(*tableMenu, "N19", "&Добавить строку"), &TForm4::addRow);
  tableMenu->addSeparator();
  // Created with an empty caption because the text, with its shown shortcut, is set on the next
  // line. Ctrl+Alt+T itself belongs to N26 in the export submenu, which opens the same view in the
  // same mode.
  QAction* toText = addMenuItem(*tableMenu, "N20", "");
  toText->setText(withShownShortcut("&Перевести в текстовый формат", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_T)));
  connectCommand(toText, [](TForm4* window) { window->showTextView(TextViewMode::ShowTable); });
  // The handler comes later: this item triggers the play button, which does not exist until the
  // tool bar is filled. Ctrl+P itself belongs to N51, the print item, so here it is only
  // displayed.
  QAction* playItem = addMenuItem(*tableMenu, "N58", "");
  playItem->setText(withShownShortcut("Воспроизвести &файл", QKeySequence(Qt::CTRL | Qt::Key_P)));
  actions_.playWithWords =
      addMenuItem(*tableMenu, "PlayWithWords", "Прослушать с &текстом", QKeySequence(Qt::CTRL | Qt::Key_L), withTable);

  QMenu* order = bar->addMenu(utf8("Упорядочить"));
  tableCommands_.append(order->menuAction());
  // Each item carries its sort key by value and hands it to sortBy, so a new sort order needs one
  // more line here and a SortKey. The returned action matters only for sorting by name, which has
  // a tool button.
  const auto addSortItem = [&](const char* name, const char* caption, SortKey key, const QKeySequence& shortcut = {}) {
    QAction* item = addMenuItem(*order, name, caption, shortcut);
    connectCommand(item, [key](TForm4* window) { window->sortBy(key); });
    return item;
  };
  QAction* sortByName = addSortItem("N38", "По имени", SortKey::FileName);
  addSortItem("N39", "По расположению (пути)", SortKey::Folder);
  addSortItem("N45", "По имени испонителя и/или названию песни", SortKey::Title);
  addSortItem("N40", "По столбцу \"Автор слов\"", SortKey::WordsAuthor);
  addSortItem("N41", "По столбцу \"Композитор\"", SortKey::Composer);
  addSortItem("N42", "По столбцу \"Сделана...\"", SortKey::MadeBy);
  addSortItem("N43", "По размеру", SortKey::Size);
  addSortItem("N44", "По дате и времени изменения", SortKey::DateTime, QKeySequence(Qt::Key_F12));

  QMenu* help = bar->addMenu(utf8("&Помощь"));
  connectCommand(addMenuItem(*help, "N5", "&О программе"), &TForm4::showAbout);
  QAction* showHelp = addMenuItem(*help, "N6", "Melvorin &Помощь", QKeySequence(Qt::Key_F1));
  connectCommand(showHelp, &TForm4::showHelp);

  toolBar_ = addToolBar(QStringLiteral("ToolBar1"));
  toolBar_->setObjectName(QStringLiteral("ToolBar1"));
  toolBar_->setMovable(false);
  // The fixed height of 29 leaves 9 pixels around the 20-pixel icons for the button frames and
  // margins.
  toolBar_->setFixedHeight(29);
  toolBar_->setIconSize(QSize(20, 20));
  addToolButton("ToolButton1", "Новое сканирование", "document-new", QStyle::SP_FileDialogNewFolder, actions_.newScan);
  addToolButton("ToolButton27", "Обновить список", "view-refresh", QStyle::SP_BrowserReload, updateList, withTable);
  addToolButton("ToolButton2", "Открыть файл списка", "document-open", QStyle::SP_DialogOpenButton, actions_.openList);
  addToolButton("ToolButton3", "Сохранить файл списка", "document-save", QStyle::SP_DialogSaveButton, saveList,
                withTable);
  addToolButton("ToolButton4", "Импорт информации из файла Ms Excel", "document-import", QStyle::SP_ArrowDown,
                actions_.importExcel);
  toolBar_->addSeparator();
  QAction* printButton =
      addToolButton("ToolButton6", "Печать", "document-print", QStyle::SP_FileIcon, print, withTable);
  // With no theme icon, addToolButton has just fallen back to the blank page of SP_FileIcon, so
  // the drawn printer replaces it. A theme that has a printer icon keeps its own.
  if (!QIcon::hasThemeIcon(QStringLiteral("document-print"))) printButton->setIcon(drawnPrinterIcon());
  toolBar_->addSeparator();
  addToolButton("ToolButton8", "Экспорт в Ms Excel", "x-office-spreadsheet", QStyle::SP_FileDialogListView, exportExcel,
                withTable);
  addToolButton("ToolButton9", "Экспорт в Ms Word", "x-office-document", QStyle::SP_FileDialogContentsView, exportWord,
                withTable);
  addToolButton("ToolButton12", "Перевести в текст", "text-x-generic", QStyle::SP_FileDialogDetailedView, exportText,
                withTable);
  toolBar_->addSeparator();
  // Has no target: createFileOpWindows connects this button to the chooser window, which offers
  // the three kinds of rename.
  actions_.renameButton =
      addToolButton("ToolButton10", "Переименовать...", "edit-rename", QStyle::SP_FileLinkIcon, nullptr, withTable);
  addToolButton("ToolButton14", "Перенести в отдельную папку", "folder-copy", QStyle::SP_DirIcon, actions_.copyFiles,
                withTable);
  toolBar_->addSeparator();
  addToolButton("ToolButton15", "Найти", "edit-find", QStyle::SP_FileDialogContentsView, find, withTable);
  addToolButton("ToolButton16", "Найти и отметить", "edit-find-replace", QStyle::SP_DialogApplyButton, findAndMark,
                withTable);
  addToolButton("ToolButton20", "Поиск разных файлов (по многим критериям)", "system-search",
                QStyle::SP_FileDialogInfoView, actions_.duplicateSearch, withTable);
  toolBar_->addSeparator();
  // Here the direction is reversed: the button holds the handler and the menu item N58 triggers
  // it. Whatever disables the button therefore also stops the menu item from playing.
  QAction* playButton = addToolButton("ToolButton17", "Воспроизвести выделенный файл", "media-playback-start",
                                      QStyle::SP_MediaPlay, nullptr, withTable);
  connectCommand(playButton, &TForm4::playFromToolButton);
  // A plain connection is enough, since the button's own handler already runs inside runCommand;
  // connectCommand here would nest one command in another.
  connect(playItem, &QAction::triggered, playButton, &QAction::trigger);
  addToolButton("ToolButtonPlayWithWords", "Прослушать с текстом", "media-playlist-play", QStyle::SP_MediaSeekForward,
                actions_.playWithWords, withTable);
  actions_.markAllButton =
      addToolButton("ToolButton25", "Отметить все", "edit-select-all", QStyle::SP_DialogYesButton, nullptr, withTable);
  // Qt flips the state of a checkable action before it sends triggered, so toggleMarkAll runs
  // after the button's look has changed. Menu item N25 calls the same method without touching this
  // button, so the method cannot take a fresh flip for granted.
  actions_.markAllButton->setCheckable(true);
  connectCommand(actions_.markAllButton, &TForm4::toggleMarkAll);
  addToolButton("ToolButton26", "Упорядочить по имени", "view-sort-ascending", QStyle::SP_ArrowUp, sortByName,
                withTable);
  toolBar_->addSeparator();
  addToolButton("ToolButton19", "Помощь", "help-contents", QStyle::SP_MessageBoxQuestion, showHelp);

  // The context menu of the window itself. Its entries only trigger the existing actions, so
  // handlers and the enabled state stay in one place. The window owns the menu.
  auto* windowMenu = new QMenu(this);
  windowMenu->setObjectName(QStringLiteral("PopupMenu1"));
  connect(windowMenu->addAction(utf8("&Новое сканирование")), &QAction::triggered, actions_.newScan, &QAction::trigger);
  windowMenu->addSeparator();
  connect(windowMenu->addAction(utf8("&Помощь")), &QAction::triggered, showHelp, &QAction::trigger);
  setContextMenuPolicy(Qt::CustomContextMenu);
  // The signal gives the position in window coordinates, while popup() wants screen coordinates.
  // popup() returns at once, so the event loop is not held up while the menu is open.
  connect(this, &QWidget::customContextMenuRequested, windowMenu,
          [this, windowMenu](const QPoint& position) { windowMenu->popup(mapToGlobal(position)); });
}

// Builds the central area with the grid and its play menu. It must run before
// createBottomControls, which adds its parts to the layout made here, and after keyWatcher_
// exists, because the delegate takes it by reference.
void TForm4::createGrid() {
  auto* area = new QWidget(this);
  auto* areaLayout = new QVBoxLayout(area);
  areaLayout->setContentsMargins(0, 0, 0, 0);
  areaLayout->setSpacing(0);

  grid_ = new QTableView(area);
  grid_->setObjectName(QStringLiteral("StringGrid1"));
  // Set before any header option: the grid deletes its former header on replacement, and settings
  // made on that one would be lost. The horizontalHeader() call further down returns this new
  // header.
  grid_->setHorizontalHeader(new ElidingHeaderView(Qt::Horizontal, grid_));
  // The model is a member of the window; a view never takes ownership of its model.
  grid_->setModel(&model_);
  // The view does not own its delegate either, so the grid is given as its parent and deletes it.
  grid_->setItemDelegate(new WatchedEditorDelegate(*keyWatcher_, grid_));
  grid_->installEventFilter(keyWatcher_);
  grid_->setSelectionMode(QAbstractItemView::ContiguousSelection);
  grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
  // A double click marks the row; typing or F2 edits the cell.
  grid_->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);
  grid_->setWordWrap(false);
  // Without tracking, Qt reports mouse moves only while a button is held. The setting passes on to
  // the viewport, where the event filter below is installed.
  grid_->setMouseTracking(true);
  grid_->setToolTip(utf8("Чтобы ометить какой-то файл (строку), кликните два раза на нужной строке"));
  QHeaderView* rows = grid_->verticalHeader();
  // Fixed means the user cannot drag row heights; code can still set them. The minimum of 1 below
  // lets a row be lower than the style's own limit.
  rows->setSectionResizeMode(QHeaderView::Fixed);
  rows->setDefaultSectionSize(18);
  rows->setMinimumSectionSize(1);
  rows->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // The vertical header serves as the number column, column 0 of the table, so its width comes
  // from the window's own value and not from the row captions.
  rows->setFixedWidth(columnZeroWidth_);
  QHeaderView* columns = grid_->horizontalHeader();
  columns->setSectionResizeMode(QHeaderView::Interactive);
  // A minimum of 0 allows a column to be narrowed until it disappears.
  columns->setMinimumSectionSize(0);
  columns->setHighlightSections(false);
  // A press on a header sorts (see eventFilter); it does not select the column.
  columns->setSectionsClickable(false);
  // Mouse events of a header go to its viewport, not to the header widget, so the filter has to
  // sit there. The same holds for the grid's cells two lines below.
  columns->viewport()->installEventFilter(this);
  rows->setHighlightSections(false);
  grid_->viewport()->installEventFilter(this);
  // The grid now has two filters. Qt calls the one installed last first, so this window sees an
  // event before keyWatcher_ does, and an event it consumes never reaches the watcher.
  grid_->installEventFilter(this);
  // The corner over the number column shows the header of column 0.
  cornerButton_ = grid_->findChild<QAbstractButton*>();
  // QTableView has no accessor for its corner button, so it is looked up by type among the grid's
  // children. If none is found the pointer stays null, and other users of cornerButton_ must check
  // it too.
  if (cornerButton_) cornerButton_->installEventFilter(this);
  // Starts hidden; until it is shown, the stretch added in createBottomControls fills its place.
  grid_->hide();
  areaLayout->addWidget(grid_, 1);

  playMenu_ = new QMenu(grid_);
  playMenu_->setObjectName(QStringLiteral("PopupMenu2"));
  actions_.playFile = addMenuItem(*playMenu_, "N35", "Воспроизвести файл");
  connectCommand(actions_.playFile, &TForm4::playCurrentFile);
  actions_.playAll = addMenuItem(*playMenu_, "N36", "Воспроизвести все");
  connectCommand(actions_.playAll, &TForm4::playAll);
  // The cells, the header row and the number column each tell which cell the pointer is on.
  grid_->setContextMenuPolicy(Qt::CustomContextMenu);
  // A scroll area gives the position in its viewport.
  connect(grid_, &QWidget::customContextMenuRequested, this, [this](const QPoint& position) {
    // Past the last row or column indexAt gives an invalid index. The menu still opens then, with
    // an empty underPointer to say that no cell is meant.
    const QModelIndex cell = grid_->indexAt(position);
    std::optional<TableCell> underPointer;
    // Model rows and columns do not count the header row and the number column, so they are
    // converted to table coordinates, which do. Row 0 and kNumberColumn are left to the two header
    // handlers below.
    if (cell.isValid())
      underPointer = TableCell{SongTableModel::tableRow(cell.row()), SongTableModel::tableColumn(cell.column())};
    openPlayMenu(underPointer, grid_->viewport()->mapToGlobal(position));
  });
  columns->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(columns, &QWidget::customContextMenuRequested, this, [this, columns](const QPoint& position) {
    const int section = columns->logicalIndexAt(position);
    std::optional<TableCell> underPointer;
    // logicalIndexAt returns -1 past the last section, which leaves the cell empty. Otherwise the
    // pointer is on the header row, row 0 of the table.
    if (section >= 0) underPointer = TableCell{0, SongTableModel::tableColumn(section)};
    openPlayMenu(underPointer, columns->mapToGlobal(position));
  });
  rows->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(rows, &QWidget::customContextMenuRequested, this, [this, rows](const QPoint& position) {
    const int section = rows->logicalIndexAt(position);
    std::optional<TableCell> underPointer;
    // The mirror case of the column header: the row comes from the section and the column is the
    // fixed number column.
    if (section >= 0) underPointer = TableCell{SongTableModel::tableRow(section), kNumberColumn};
    openPlayMenu(underPointer, rows->mapToGlobal(position));
  });

  auto* hiddenGrid = new QTableView(area);
  hiddenGrid->setObjectName(QStringLiteral("StringGrid2"));
  hiddenGrid->hide();

  setCentralWidget(area);
}

// Adds the label strip and the progress bar below the grid, in the order in which they appear on
// screen. The static_cast relies on createGrid having given the central widget a QVBoxLayout;
// another layout type there would break it without a compile error.
void TForm4::createBottomControls() {
  bottomStrip_ = new QWidget(centralWidget());
  bottomStrip_->setFixedHeight(18);
  // Keeps the labels at the bottom while the grid is hidden.
  static_cast<QVBoxLayout*>(centralWidget()->layout())->addStretch(0);
  centralWidget()->layout()->addWidget(bottomStrip_);

  errorLabel_ = new QLabel(bottomStrip_);
  errorLabel_->setObjectName(QStringLiteral("Label1"));
  errorLabel_->move(8, 1);
  waitingLabel_ = new QLabel(bottomStrip_);
  waitingLabel_->setObjectName(QStringLiteral("Label2"));
  waitingLabel_->move(160, 1);
  // Gets no position here: showInformation calls placeInformationLabel after each new text. The
  // strip has no layout, so its labels stay where they are moved.
  informationLabel_ = new QLabel(bottomStrip_);
  informationLabel_->setObjectName(QStringLiteral("Label3"));
  markAll_ = new QCheckBox(utf8("Отметить все"), bottomStrip_);
  markAll_->setObjectName(QStringLiteral("CheckBox1"));
  markAll_->hide();
  // toggled is also sent when code changes the box, not just on a click, so a setChecked call
  // elsewhere reaches markAllChanged unless signals are blocked.
  connect(markAll_, &QCheckBox::toggled, this, &TForm4::markAllChanged);

  progressBar_ = new QProgressBar(centralWidget());
  progressBar_->setObjectName(QStringLiteral("ProgressBar1"));
  progressBar_->setRange(0, 100);
  progressBar_->setTextVisible(false);
  progressBar_->hide();
  centralWidget()->layout()->addWidget(progressBar_);

  statusBar_ = statusBar();
  statusBar_->setObjectName(QStringLiteral("StatusBar1"));
  statusPanel_ = new QLabel(statusBar_);
  statusPanel_->setObjectName(QStringLiteral("StatusBar1Panel"));
  // The stretch factor of 1 gives the panel all the free width of the status bar.
  statusBar_->addWidget(statusPanel_, 1);
}

}  // namespace melvorin
