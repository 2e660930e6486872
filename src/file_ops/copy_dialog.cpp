/*
 * Collects the choices for copying songs to a folder, either those that match a word or the marked
 * ones, and starts the copying. Check boxes and the destination are written to the settings as
 * they change and shown again on each activation; the word and the choice between the two ways
 * live only in the controls. While mirroring is on, typing a word rewrites the destination, whose
 * handler in turn keeps the base folder that the next rewrite starts from.
 */
#include "file_ops/copy_dialog.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "file_ops/copy_to_folder.h"
#include "platform/cp1251.h"
#include "widgets/dialog_widgets.h"
#include "widgets/qt_text.h"

namespace melvorin {

namespace {

// The connection keeps a reference to the field, which must outlive the box; each toggle writes
// straight into it.
QCheckBox* checkBox(const char* name, const char* caption, bool& field, QWidget* parent) {
  auto* box = new QCheckBox(QString::fromUtf8(caption), parent);
  box->setObjectName(QString::fromLatin1(name));
  QObject::connect(box, &QCheckBox::toggled, parent, [&field](bool on) { field = on; });
  return box;
}

}  // namespace

TForm15::TForm15(const FileOpServices& services, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      services_(services) {
  ProgramSettings& settings = services_.settings;
  setWindowTitle(QString::fromUtf8("Копирование выбранных по шаблону файлов в отдельную папку"));
  setMinimumWidth(520);
  byWord_ = new QRadioButton(QString::fromUtf8("Копирование выбраанных по шаблону файлов в отдельную папку"), this);
  byWord_->setObjectName(QStringLiteral("RadioButton1"));
  byWord_->setChecked(true);
  marked_ = new QRadioButton(QString::fromUtf8("Копирование отмеченных файлов в отдельную папку"), this);
  marked_->setObjectName(QStringLiteral("RadioButton2"));
  // One connection serves both buttons: they share a parent and exclude each other, so choosing
  // either one toggles this one.
  connect(byWord_, &QRadioButton::toggled, this, [this] { RadioButtonClick(); });
  explanation_ = wrappedLabel(
      "Label1",
      "Здесь Вы вводите какое-то слово или словосочетание и указываете папку, в которую будет произведено копирование "
      "файлов. Программа сканирует все файлы на предмет наличия искомого слова или словосочетания. Если оно найдено, "
      "то происходит копирование файла в папку, если нет, то файл не копируется.",
      this);

  wordGroup_ = new QGroupBox(QString::fromUtf8("Введите искомое слово или словосочетание"), this);
  wordGroup_->setObjectName(QStringLiteral("GroupBox1"));
  word_ = new QLineEdit(wordGroup_);
  word_->setObjectName(QStringLiteral("Edit1"));
  connect(word_, &QLineEdit::textChanged, this, [this](const QString& word) { Edit1Change(word); });
  matchCase_ = checkBox("CheckBox1", "С учетом регистра", settings.copyMatchCase, wordGroup_);
  mirror_ = checkBox("CheckBox2", "Повторять при вводе в имени папки", settings.copyRepeatInFolderName, wordGroup_);
  auto* wordLayout = new QVBoxLayout(wordGroup_);
  wordLayout->addWidget(word_);
  wordLayout->addWidget(matchCase_);
  wordLayout->addWidget(mirror_);

  auto* folderGroup = new QGroupBox(QString::fromUtf8("Выберите папку для копирования"), this);
  folderGroup->setObjectName(QStringLiteral("GroupBox2"));
  destination_ = new QLineEdit(folderGroup);
  destination_->setObjectName(QStringLiteral("Edit2"));
  connect(destination_, &QLineEdit::textChanged, this, [this](const QString& text) {
    services_.settings.copyTargetFolder = fileNameToCp1251(text.toStdString());
    // The base follows the destination only while the word is empty, so mirrored text does not
    // pile up. From "/music", typing "ja" gives "/music/j" and then "/music/ja", not
    // "/music/j/ja". Clearing the word gives "/music/", which becomes the new base.
    if (word_->text().isEmpty()) mirrorBase_ = text;
  });
  auto* folderLayout = new QHBoxLayout(folderGroup);
  folderLayout->addWidget(destination_);
  connect(addButton(*folderLayout, "Button1", "Обзор...", folderGroup), &QPushButton::clicked, this,
          [this] { Button1Click(); });

  rescan_ = checkBox("CheckBox3", "Просканировать папку после завершения (если хотя бы один файл был скопирован)",
                     settings.copyRescanAfter, this);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  connect(addButton(*buttons, "Button2", "Начать", this), &QPushButton::clicked, this,
          [this] { services_.runCommand([this] { Button2Click(); }); });
  connect(addButton(*buttons, "Button3", "Отмена", this), &QPushButton::clicked, this, [this] { hide(); });

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(byWord_);
  layout->addWidget(marked_);
  layout->addWidget(explanation_);
  layout->addWidget(wordGroup_);
  layout->addWidget(folderGroup);
  layout->addWidget(rescan_);
  layout->addLayout(buttons);
  // The word is still empty here, so showing a stored destination also sets the base for
  // mirroring.
  showSettings();
}

bool TForm15::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate) showSettings();
  return QDialog::event(event);
}

// The settings are loaded after the windows are made, so each activation shows them again.
void TForm15::showSettings() {
  // The handlers write the same values back as the controls change, and a destination equal to the
  // one shown sends no signal. A word already typed is left as it is.
  const ProgramSettings& settings = services_.settings;
  matchCase_->setChecked(settings.copyMatchCase);
  rescan_->setChecked(settings.copyRescanAfter);
  mirror_->setChecked(settings.copyRepeatInFolderName);
  destination_->setText(QString::fromStdString(cp1251ToUtf8(settings.copyTargetFolder)));
}

// Copying the marked files needs no word, so the whole word group, with its case and mirror boxes,
// is switched off along with the explanation.
void TForm15::RadioButtonClick() {
  const bool byWord = byWord_->isChecked();
  explanation_->setEnabled(byWord);
  wordGroup_->setEnabled(byWord);
}

// The mirrored destination is the base folder with the word as the last level.
void TForm15::Edit1Change(const QString& word) {
  if (!mirror_->isChecked()) return;
  QString folder = mirrorBase_;
  // A base that already ends in a slash, such as the root or one left by a cleared word, gets no
  // second one.
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  destination_->setText(folder + word);
}

void TForm15::Button1Click() {
  // Mirroring goes off first, so that later typing does not replace the folder picked here. It
  // stays off, in the settings too, even if the choice is cancelled.
  mirror_->setChecked(false);
  const auto chosen =
      services_.dialogs.chooseFolder(cp1251ToUtf8(services_.settings.lastScanFolder), /*canCreate=*/true);
  if (chosen) destination_->setText(QString::fromStdString(*chosen));
}

void TForm15::Button2Click() {
  CopyRequest request;
  request.selection = byWord_->isChecked() ? CopyRequest::Selection::ByWord : CopyRequest::Selection::Marked;
  request.word = toCp1251(word_->text());
  request.matchCase = matchCase_->isChecked();
  // Taken from the field as UTF-8, not from the Windows-1251 copy in the settings.
  request.destination = destination_->text().toStdString();
  const CopyResult result =
      copyToFolder(services_.table, services_.files, services_.dialogs, request, services_.runBatch);
  // Leaves the dialog open, without a count, so that a word can be entered.
  if (result.noWord) return;
  services_.showInformation(copiedFilesLabel(result.report.copied));
  // Scans the folder named in the result, not the text of the field, and does so only when at
  // least one file was copied.
  if (rescan_->isChecked() && result.report.copied > 0) services_.scanFolder(result.folder);
  hide();
}

}  // namespace melvorin
