/*
 * Lets the user tick and order the parts of a new file name, and starts the renaming. The controls
 * write each choice into the shared settings as it is made, and each activation of the window
 * reads the settings back into the controls. A list row carries its part number as item data, so
 * ticks and explanations follow the part when it moves, while the row order decides the order in
 * the name. Starting gathers the controls into a request, plans the renames, and hands the plan on
 * with a callback that carries it out.
 */
#include "file_ops/complex_rename_dialog.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include "widgets/dialog_widgets.h"
#include "widgets/qt_text.h"
#include "widgets/radio_group.h"

namespace melvorin {

namespace {

// The caption stands in the list; the explanation appears beside it while the item is selected.
// Entries are looked up by part number, not by the row the item has been moved to.
struct PartItem {
  const char* caption;
  const char* explanation;
};

// In the built-in order of NamePart.
constexpr PartItem kPartItems[kNamePartCount] = {
    {"Первоначальное название файла", "К новому названию файла добавляется имя, которым он обладает на данный момент"},
    {"3-я колонка Вашей таблицы",
     "К новому названию файла добавляется содержимое третьего столбца Вашей таблицы (для каждого файла свое). Обычно "
     "там располагается название композиции и/или имя исполнителя"},
    {"4-я колонка Вашей таблицы",
     "К новому названию файла добавляется содержимое четвертого столбца Вашей таблицы (для каждого файла свое). "
     "Обычно, но не всегда, там находится фамилия и имя автора слов песни"},
    {"5-я колонка Вашей таблицы",
     "К новому названию файла добавляется содержимое пятого столбца Вашей таблицы (для каждого файла свое). Обычно, "
     "но не всегда, там находится фамилия и имя композитора песни"},
    {"6-я колонка Вашей таблицы",
     "К новому названию файла добавляется содержимое шестого столбца Вашей таблицы (для каждого файла свое). Обычно "
     "там находится название программы, с помощью которой был создан данный файл.  Также здесь может содержаться "
     "всякая рекламная информация (сайт, e-mail и т. д.)"},
    {"Своя строка", "К именам всех новых файлов будет добавлена строка, которую Вы введете ниже!"},
    {"Выбор из списка", "К именам всех новых файлов будет добавлено то,что Вы выберите из списка"},
    {"Дата и время", "К именам всех новых файлов будет добавлена дата и/или время"},
};

// The settings keep the chosen entry by its index, so putting a word in anywhere but at the end
// changes what a stored choice means.
constexpr const char* kWords[] = {";-)",
                                  "Advanced music",
                                  "For me!",
                                  "For You!",
                                  "Rules",
                                  "Russia",
                                  "Super",
                                  "The Best of The Best",
                                  "В подарок",
                                  "Всё...",
                                  "Джаз",
                                  "Для души",
                                  "Для тела",
                                  "Женщинам",
                                  "Избранное",
                                  "Иностанные песни",
                                  "Коллекция",
                                  "Лучшее",
                                  "Лучшее из лчших",
                                  "Мазовая музыка",
                                  "Мужчинам",
                                  "Поп",
                                  "Прикольная музыка",
                                  "Продвинутая музыка",
                                  "Рок",
                                  "Россия",
                                  "Русские песни",
                                  "Сборник",
                                  "Супер сборник",
                                  "Танцуют все!"};

// In the order of complexRenameSeparators().
constexpr const char* kSeparatorEntries[] = {
    "Пробел \" \"", "2 пробела \"  \"",          "Точка с запятой + пробел  \"; \"", "Тире (один дефис) \"-\"",
    "Тире \"--\"",  "Тире с пробелами \" -- \"", "Знак подчеркивания \"_\"",         "Две точки + пробел \".. \""};

// Made from the same constant that blanks built names, so typing and building agree on what is
// forbidden. Latin-1 is enough, as the characters are plain ASCII.
const QString kCharactersNotInOwnText =
    QString::fromLatin1(kCharactersNotInNames.data(), static_cast<qsizetype>(kCharactersNotInNames.size()));
constexpr int kWarningMilliseconds = 2502;

// The part comes from the item's data because its row changes when the user moves it.
NamePart partOf(const QListWidgetItem* item) { return static_cast<NamePart>(item->data(Qt::UserRole).toInt()); }

QComboBox* pickList(const char* name, QWidget* parent) {
  auto* box = new QComboBox(parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setEditable(false);
  box->setMaxVisibleItems(10);
  return box;
}

// The parent matters: Qt makes radio buttons with the same parent exclude each other, which is how
// the three date and time choices form one group.
QRadioButton* radioButton(const char* name, const char* caption, QWidget* parent) {
  auto* button = new QRadioButton(QString::fromUtf8(caption), parent);
  button->setObjectName(QString::fromLatin1(name));
  return button;
}

}  // namespace

// Builds the controls, connects them to the settings and shows the stored values last, when every
// control that showSettings touches exists.
TForm6::TForm6(const FileOpServices& services, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      services_(services) {
  setWindowTitle(QString::fromUtf8("Сложное переименование всех файлов из таблицы"));

  parts_ = new QListWidget(this);
  parts_->setObjectName(QStringLiteral("viberi"));
  for (int part = 0; part < kNamePartCount; ++part) {
    auto* item = new QListWidgetItem(QString::fromUtf8(kPartItems[part].caption), parts_);
    item->setData(Qt::UserRole, part);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
  connect(parts_, &QListWidget::currentRowChanged, this, [this] { viberiClick(); });
  // Connected after the items are filled in; otherwise setting the first unticked states would
  // call storeTicks and wipe the stored ticks.
  connect(parts_, &QListWidget::itemChanged, this, [this] {
    storeTicks();
    viberiClick();
  });

  explanation_ = wrappedLabel("StaticText1", "", this);
  explanation_->setFrameShape(QFrame::StyledPanel);
  explanation_->setMinimumWidth(260);
  explanation_->setAlignment(Qt::AlignTop | Qt::AlignLeft);

  ownText_ = new QLineEdit(this);
  ownText_->setObjectName(QStringLiteral("Edit1"));
  connect(ownText_, &QLineEdit::textChanged, this, [this] { Edit1Change(); });

  words_ = pickList("ComboBox1", this);
  for (const char* word : kWords) words_->addItem(QString::fromUtf8(word));
  // Connected after the words are added, because the first entry put into an empty box becomes
  // current and would overwrite the stored index with 0. The separators below follow the same
  // order.
  connect(words_, &QComboBox::currentIndexChanged, this,
          [this](int index) { services_.settings.complexRenameListIndex = index; });

  dateTime_ = new QGroupBox(QString::fromUtf8("Что будет добавлено"), this);
  dateTime_->setObjectName(QStringLiteral("GroupBox1"));
  date_ = radioButton("r1", "Дата", dateTime_);
  time_ = radioButton("r2", "Время", dateTime_);
  dateAndTime_ = radioButton("r3", "Дата и время", dateTime_);
  auto* dateTimeLayout = new QVBoxLayout(dateTime_);
  for (QRadioButton* button : {date_, time_, dateAndTime_}) {
    dateTimeLayout->addWidget(button);
    // A change of choice toggles two buttons, one off and one on. Writing all three flags each
    // time leaves a consistent set whichever signal comes last.
    connect(button, &QRadioButton::toggled, this, [this] {
      services_.settings.complexRenameDate = date_->isChecked();
      services_.settings.complexRenameTime = time_->isChecked();
      services_.settings.complexRenameDateAndTime = dateAndTime_->isChecked();
    });
  }

  auto* moveButtons = new QHBoxLayout;
  up_ = addButton(*moveButtons, "Button1", "Наверх", this);
  up_->setToolTip(QString::fromUtf8("Переместить строку на один пункт вверх"));
  up_->setEnabled(false);
  down_ = addButton(*moveButtons, "Button2", "Вниз", this);
  down_->setToolTip(QString::fromUtf8("Переместить строку на один пункт вниз"));
  connect(up_, &QPushButton::clicked, this, [this] { move(-1); });
  connect(down_, &QPushButton::clicked, this, [this] { move(1); });

  separators_ = pickList("ComboBox2", this);
  for (const char* entry : kSeparatorEntries) separators_->addItem(QString::fromUtf8(entry));
  connect(separators_, &QComboBox::currentIndexChanged, this,
          [this](int index) { services_.settings.complexRenameSeparatorIndex = index; });

  whichFiles_ = new RadioGroup("RadioGroup1", "Какие файлы", {"Все", "Только отмеченные (галочкой)"}, this);
  connect(whichFiles_, &RadioGroup::chosen, this,
          [this](int index) { services_.settings.complexRenameWhichFiles = static_cast<std::uint8_t>(index); });

  QLabel* note = wrappedLabel("Label1",
                              "Замечание: если имя файла в итоге получится больше 255 символов, все лишние символы "
                              "будут отброшены. Так что не увлекайтесь уж очень сильно!!! :-)",
                              this);
  warning_ = wrappedLabel("Label2", "", this);
  warningTimer_ = new QTimer(this);
  warningTimer_->setSingleShot(true);
  warningTimer_->setInterval(kWarningMilliseconds);
  // Clears the text and the colours together, since an empty label with the style left on would
  // still show as a coloured strip.
  connect(warningTimer_, &QTimer::timeout, this, [this] {
    warning_->clear();
    warning_->setStyleSheet(QString());
  });

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  connect(addButton(*buttons, "Button3", "&Начать переименование", this), &QPushButton::clicked, this,
          [this] { services_.runCommand([this] { Button3Click(); }); });
  // The choices were stored as they were made, so cancelling does not take them back; it only
  // leaves the files alone. The dialog is hidden, not destroyed, and keeps its row order for the
  // next time.
  connect(addButton(*buttons, "Button4", "Отмена", this), &QPushButton::clicked, this, [this] {
    services_.showMainWindow();
    hide();
  });

  auto* grid = new QGridLayout;
  grid->addWidget(parts_, 0, 0, 2, 1);
  grid->addWidget(explanation_, 0, 1);
  auto* extras = new QVBoxLayout;
  extras->addWidget(ownText_);
  extras->addWidget(words_);
  extras->addWidget(dateTime_);
  grid->addLayout(extras, 1, 1);
  grid->addLayout(moveButtons, 2, 0);
  auto* separatorRow = new QHBoxLayout;
  separatorRow->addWidget(new QLabel(QString::fromUtf8("Разделители"), this));
  separatorRow->addWidget(separators_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(separatorRow);
  layout->addWidget(note);
  layout->addWidget(whichFiles_);
  layout->addWidget(warning_);
  layout->addLayout(buttons);
  showSettings();
}

// Activation also comes when the user returns from another window, so the selection then goes back
// to the first row as well.
bool TForm6::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate) FormActivate();
  return QDialog::event(event);
}

// The settings are loaded after the windows are made, so each activation shows them again. A part takes
// its own tick wherever it stands in the list.
void TForm6::showSettings() {
  const ProgramSettings& settings = services_.settings;
  {
    // Without the blocker the first changed tick would run storeTicks, which writes the ticks of
    // all rows. With parts 0 and 3 stored and all boxes clear, ticking row 0 would store part 3 as
    // unticked before the loop reads it.
    const QSignalBlocker blocker(parts_);
    for (int row = 0; row < parts_->count(); ++row) {
      QListWidgetItem* item = parts_->item(row);
      item->setCheckState(settings.complexRenameParts[static_cast<std::size_t>(partOf(item))] ? Qt::Checked
                                                                                              : Qt::Unchecked);
    }
  }
  // A text that differs from the one shown runs Edit1Change, so a stored text gets the same
  // removal of forbidden characters as a typed one.
  ownText_->setText(fromCp1251(settings.complexRenameOwnText));
  words_->setCurrentIndex(settings.complexRenameListIndex);
  // The date flag wins over the time flag, and with neither set the choice falls to both, so one
  // button is checked whatever the settings hold.
  QRadioButton* dateTime = settings.complexRenameDate ? date_ : settings.complexRenameTime ? time_ : dateAndTime_;
  dateTime->setChecked(true);
  separators_->setCurrentIndex(settings.complexRenameSeparatorIndex);
  whichFiles_->setIndex(settings.complexRenameWhichFiles);
}

void TForm6::FormActivate() {
  showSettings();
  parts_->setCurrentRow(0);
  // Needed even after setCurrentRow: if row 0 was already current no signal comes, and the ticks
  // were restored with signals blocked.
  viberiClick();
}

// The selected item's explanation and extra control; the control is usable while the item is ticked.
void TForm6::viberiClick() {
  const QListWidgetItem* item = parts_->currentItem();
  // Nothing is selected until the first activation, so there may be no item to describe.
  if (item == nullptr) return;
  const NamePart part = partOf(item);
  const bool ticked = item->checkState() == Qt::Checked;
  explanation_->setText(QString::fromUtf8(kPartItems[static_cast<int>(part)].explanation));
  // The selected part decides which extra control is seen; its tick decides whether that control
  // can be used. Parts without an extra control hide all three.
  ownText_->setVisible(part == NamePart::OwnText);
  words_->setVisible(part == NamePart::ListText);
  dateTime_->setVisible(part == NamePart::DateTime);
  ownText_->setEnabled(ticked);
  words_->setEnabled(ticked);
  dateTime_->setEnabled(ticked);
  if (part == NamePart::OwnText && ticked) ownText_->setFocus();
  const int row = parts_->currentRow();
  // The same limits that move checks: no step up from the first row and none down from the last.
  up_->setEnabled(row > 0);
  down_->setEnabled(row < parts_->count() - 1);
}

// Swaps the selected item with its neighbour, caption and tick together; the selection follows it.
void TForm6::move(int step) {
  const int row = parts_->currentRow();
  const int target = row + step;
  // The row is -1 when nothing is selected; a target outside the list would lose the item's place,
  // so both end the move before anything is taken out.
  if (row < 0 || target < 0 || target >= parts_->count()) return;
  // takeItem passes ownership to this function and insertItem gives it back, so nothing may return
  // between them. The target needs no correction after the removal: moving row 2 down takes it
  // out, the old row 3 becomes row 2, and inserting at 3 puts the item just behind it.
  QListWidgetItem* item = parts_->takeItem(row);
  parts_->insertItem(target, item);
  parts_->setCurrentRow(target);
  viberiClick();
}

// Ticks are filed by part number, so moving rows does not change what is stored. The row order
// itself is not kept in the settings, and a newly made dialog starts in the built-in order.
void TForm6::storeTicks() {
  for (int row = 0; row < parts_->count(); ++row) {
    const QListWidgetItem* item = parts_->item(row);
    services_.settings.complexRenameParts[static_cast<std::size_t>(partOf(item))] = item->checkState() == Qt::Checked;
  }
}

// Characters a file name cannot hold are taken out as they are typed, with a warning for a while.
void TForm6::Edit1Change() {
  QString text = ownText_->text();
  int caret = ownText_->cursorPosition();
  bool removed = false;
  // Goes from the end so that a removal does not shift the characters still to be looked at. The
  // caret steps back only for characters removed before it: "a:b*c" with the caret at 5 becomes
  // "abc" with the caret at 3.
  for (int i = text.size() - 1; i >= 0; --i) {
    if (!kCharactersNotInOwnText.contains(text[i])) continue;
    text.remove(i, 1);
    if (i < caret) --caret;
    removed = true;
  }
  if (removed) {
    // Keeps setText from calling this method again. It also moves the caret to the end, so the
    // computed position has to be set after it.
    const QSignalBlocker blocker(ownText_);
    ownText_->setText(text);
    ownText_->setCursorPosition(caret);
    warning_->setText(QString::fromUtf8("Символы ") + kCharactersNotInOwnText +
                      QString::fromUtf8(" не могут быть использованы при вводе имени папки!"));
    warning_->setStyleSheet(QStringLiteral("color: yellow; background-color: red;"));
    // Starting a running timer begins its interval anew, so the warning stays for the full time
    // after the latest removal.
    warningTimer_->start();
  }
  // Stored on every change, removed characters or not; the blocked setText above sends no signal
  // that would do it.
  services_.settings.complexRenameOwnText = toCp1251(text);
}

// Reads the controls from top to bottom, so the order of rows becomes the order of parts in the
// name. Texts are turned into Windows-1251, the encoding the request expects.
ComplexRenameRequest TForm6::request() const {
  ComplexRenameRequest request;
  for (int row = 0; row < parts_->count(); ++row) {
    const QListWidgetItem* item = parts_->item(row);
    if (item->checkState() == Qt::Checked) request.parts.push_back(partOf(item));
  }
  request.ownText = toCp1251(ownText_->text());
  request.listText = toCp1251(words_->currentText());
  request.dateTime = date_->isChecked()   ? DateTimeChoice::Date
                     : time_->isChecked() ? DateTimeChoice::Time
                                          : DateTimeChoice::DateAndTime;
  const int separator = separators_->currentIndex();
  // With no entry selected the index is -1; the separator then stays empty and the parts are
  // joined directly.
  if (separator >= 0) request.separator = complexRenameSeparators()[static_cast<std::size_t>(separator)];
  request.markedOnly = whichFiles_->index() == 1;
  return request;
}

// The plan is complete before confirmRenames is called, and the renaming itself happens in the
// callback. An empty choice returns early and leaves the dialog open for correction.
void TForm6::Button3Click() {
  const RenameContext context = services_.renameContext();
  const ComplexRenameRequest chosen = request();
  if (!complexRenameHasParts(context, chosen)) return;
  services_.confirmRenames(planInBatch(context.runBatch,
                                       [&](const WorkProgress& progress) {
                                         return planComplexRename(context.table, context.files, context.state, chosen,
                                                                  services_.clock, progress);
                                       }),
                           [this](const RenamePlan& plan) {
                             // Asks for the context again and captures only the dialog, so the
                             // callback does not depend on the locals of Button3Click.
                             runRenamePlan(services_.renameContext(), plan);
                             hide();
                             services_.showMainWindow();
                           });
}

}  // namespace melvorin
