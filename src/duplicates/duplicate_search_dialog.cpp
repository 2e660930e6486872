/*
 * Builds the search window in code and turns its controls into the options of one search. The
 * start button goes through services_.runCommand to Button2Click, which takes the options once,
 * shows the progress bar during the search and then may ask for a rescan before hiding the window.
 * The destination field only mirrors the program setting: the folder button writes the setting
 * first, activation reads it again, and options() takes the folder from the setting. The widgets
 * belong to their Qt parents, so the member pointers are never deleted here.
 */
#include "duplicates/duplicate_search_dialog.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QSlider>
#include <QVBoxLayout>

#include "duplicates/duplicate_search_explanation.h"
#include "platform/user_dialogs.h"
#include "store/program_settings.h"
#include "widgets/dialog_widgets.h"
#include "widgets/qt_text.h"

namespace melvorin {

namespace {

constexpr int kProgressUnits = 798;

QString ui(const char* text) { return QString::fromUtf8(text); }

QLabel* label(const char* name, const char* text, QWidget* parent) {
  auto* created = new QLabel(ui(text), parent);
  if (*name) created->setObjectName(name);
  created->setWordWrap(true);
  return created;
}

QCheckBox* checkBox(const char* name, const char* caption, bool ticked, QWidget* parent) {
  auto* box = new QCheckBox(ui(caption), parent);
  box->setObjectName(name);
  box->setChecked(ticked);
  return box;
}

}  // namespace

TForm16::TForm16(const Services& services, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      services_(services) {
  setObjectName("TForm16");
  setWindowTitle(ui("Поиск одинаковых песен"));

  auto* columnGroup = new QGroupBox(ui("Какие солбцы проверяются"), this);
  auto* columnLayout = new QGridLayout(columnGroup);
  // Names, captions and defaults.compared are matched by index alone, so all three must keep the
  // order of kDuplicateColumns.
  const char* const names[] = {"CheckBox3", "CheckBox4", "CheckBox5", "CheckBox6", "CheckBox7", "CheckBox8"};
  const char* const captions[] = {"Имя", "Исполнитель", "Автор слов", "Композитор", "Сделана...", "Размер"};
  const DuplicateTextOptions defaults;
  for (std::size_t k = 0; k < kDuplicateColumnCount; ++k) {
    columns_[k] = checkBox(names[k], captions[k], defaults.compared[k], columnGroup);
    // Fills the grid downwards, three boxes to a column: k = 4 goes to row 1, column 1.
    columnLayout->addWidget(columns_[k], static_cast<int>(k % 3), static_cast<int>(k / 3));
  }

  level_ = new QSlider(Qt::Horizontal, this);
  level_->setObjectName("TrackBar1");
  level_->setRange(0, 100);
  level_->setSingleStep(5);
  level_->setPageStep(5);
  // The same starting level as the default in DuplicateSearchOptions; it is set after the range,
  // because a slider clamps its value to the range in force.
  level_->setValue(50);
  level_->setTickPosition(QSlider::TicksBelow);
  level_->setTickInterval(5);
  auto* marks = new QGridLayout;
  // Equal stretch keeps the middle mark under the middle of the slider, however long the notes in
  // the outer columns are.
  for (int column = 0; column < 3; ++column) marks->setColumnStretch(column, 1);
  marks->addWidget(label("Label3", "0%", this), 0, 0, Qt::AlignLeft);
  marks->addWidget(label("Label4", "50%", this), 0, 1, Qt::AlignHCenter);
  marks->addWidget(label("Label5", "100%", this), 0, 2, Qt::AlignRight);
  marks->addWidget(label("Label6", "(перепишутся все файлы)", this), 1, 0, Qt::AlignLeft);
  QLabel* allDifferent = label("Label7", "(перепишутся разные по всем столлбцам файлы)", this);
  // This aligns the wrapped lines inside the label, whereas the alignment given to the grid places
  // the label within its cell.
  allDifferent->setAlignment(Qt::AlignRight);
  marks->addWidget(allDifferent, 1, 2, Qt::AlignRight);

  auto* extraGroup = new QGroupBox(ui("Дополнительные параметры"), this);
  auto* extraLayout = new QVBoxLayout(extraGroup);
  matchCase_ = checkBox("CheckBox2", "С учетом регистра", defaults.matchCase, extraGroup);
  ignoreQuotes_ = checkBox("CheckBox1", "Не учитывать кавычки (\")", defaults.ignoreQuotes, extraGroup);
  extraLayout->addWidget(matchCase_);
  extraLayout->addWidget(ignoreQuotes_);

  auto* folderGroup = new QGroupBox(ui("Выберите папку для копирования"), this);
  auto* folderLayout = new QHBoxLayout(folderGroup);
  destination_ = new QLineEdit(folderGroup);
  destination_->setObjectName("Edit2");
  destination_->setReadOnly(true);
  folderLayout->addWidget(destination_, 1);
  connect(addButton(*folderLayout, "Button1", "Обзор...", folderGroup), &QPushButton::clicked, this,
          &TForm16::Button1Click);
  rescan_ = checkBox("CheckBox9", "Просканировать эту папку", true, this);

  // The href leads nowhere; it is there because a QLabel emits linkActivated only for an anchor.
  link_ = new QLabel(
      QStringLiteral("<a href=\"#\" style=\"color:blue\">") + ui("Узнать подробнее...") + QStringLiteral("</a>"), this);
  link_->setObjectName("Label1");
  // explanation_ is still null here and is set at the end of the constructor; the lambda reads it
  // through this only when the link is clicked.
  connect(link_, &QLabel::linkActivated, this, [this] { bringToFront(*explanation_); });

  progress_ = new QProgressBar(this);
  progress_->setObjectName("ProgressBar1");
  progress_->setRange(0, kProgressUnits);
  progress_->setTextVisible(false);
  progress_->hide();

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(link_);
  buttons->addStretch();
  // Button2Click runs inside runCommand because a Failure from the search is not caught in this
  // class.
  connect(addButton(*buttons, "Button2", "Начать", this), &QPushButton::clicked, this,
          [this] { services_.runCommand([this] { Button2Click(); }); });
  // Hiding keeps the window and its controls alive, so the next showing finds the same choices.
  connect(addButton(*buttons, "Button3", "Отмена", this), &QPushButton::clicked, this, &QWidget::hide);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label("Label2", "Здесь Вы можете просканировать ваши файлы и отсеять повторяющиеся файлы. ", this));
  layout->addWidget(
      label("Label8", "Здесь отметьте столбцы таблицы, которые будут учитываться при сканировании", this));
  layout->addWidget(columnGroup);
  layout->addWidget(label("Label9", "Здесь выберите уровень значимости, с которым будут сверяться файлы.", this));
  layout->addWidget(level_);
  layout->addLayout(marks);
  layout->addWidget(extraGroup);
  layout->addWidget(folderGroup);
  layout->addWidget(rescan_);
  layout->addWidget(progress_);
  layout->addLayout(buttons);
  setMinimumWidth(440);

  // Comes after link_ has been created, since the explanation keeps references to the dialog and
  // the link and later places itself by them.
  explanation_ = new TForm17(*this, *link_, this);
}

TForm16::~TForm16() = default;

bool TForm16::event(QEvent* event) {
  // The destination is a setting, which may have been loaded since the last showing.
  if (event->type() == QEvent::WindowActivate)
    destination_->setText(fromCp1251(services_.settings.duplicatesTargetFolder));
  return QDialog::event(event);
}

// Reads the controls at the moment of the call. The folder comes from the setting, not from the
// read-only field, and is converted from Windows-1251 to UTF-8 and trimmed on the way.
DuplicateSearchOptions TForm16::options() const {
  DuplicateSearchOptions options;
  for (std::size_t k = 0; k < kDuplicateColumnCount; ++k) options.texts.compared[k] = columns_[k]->isChecked();
  options.texts.matchCase = matchCase_->isChecked();
  options.texts.ignoreQuotes = ignoreQuotes_->isChecked();
  options.level = level_->value();
  options.destination = trimmedFolderText(cp1251ToUtf8(services_.settings.duplicatesTargetFolder));
  return options;
}

void TForm16::Button1Click() {
  const auto chosen = services_.dialogs.chooseFolder(cp1251ToUtf8(services_.settings.duplicatesTargetFolder), true);
  // An empty result leaves both the setting and the field as they were.
  if (!chosen) return;
  services_.settings.duplicatesTargetFolder = fileNameToCp1251(*chosen);
  // Shows the stored Windows-1251 text rather than the chosen path itself, so the field displays
  // what options() will read.
  destination_->setText(fromCp1251(services_.settings.duplicatesTargetFolder));
}

void TForm16::Button2Click() {
  // Taken once, so that the search and the rescan use the same folder even if the setting changes
  // while the work runs.
  const DuplicateSearchOptions chosen = options();
  {
    // Reset before showing, or the bar would appear with the position left by the previous search.
    progress_->setValue(0);
    progress_->show();
    // Also when the destination folder could not be made: the search stops there, copies made before stay.
    const auto hideBar = qScopeGuard([this] { progress_->hide(); });
    BatchRunner runBatch;
    // Adapts the service, which also wants a bar, to the runner's single argument. Without the
    // service the runner stays empty and is passed on like that.
    if (services_.runBatch) runBatch = [this](const BatchWork& work) { services_.runBatch(work, *progress_); };
    runDuplicateSearch({services_.table, services_.random, services_.files, services_.dialogs, runBatch}, chosen);
  }
  // Reached only if the search did not throw: after a Failure no scan is requested and the window
  // stays open. The signal does not depend on the copy report, so it is also sent when no row was
  // different.
  if (rescan_->isChecked()) emit scanRequested(chosen.destination);
  hide();
}

}  // namespace melvorin
