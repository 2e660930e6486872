/*
 * Asks for a word and a condition, plans the smart rename from them and passes the plan on for
 * confirmation. The case option and the condition are kept in the settings: the controls write
 * them on each change, and showSettings reads them back on activation. The word lives only in its
 * edit field. The rename button reaches Button1Click through runCommand, and the files are renamed
 * only when the callback given to confirmRenames is called.
 */
#include "file_ops/smart_rename_dialog.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "file_ops/smart_rename.h"
#include "widgets/dialog_widgets.h"
#include "widgets/qt_text.h"
#include "widgets/radio_group.h"

namespace melvorin {

TForm14::TForm14(const FileOpServices& services, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      services_(services) {
  setWindowTitle(QString::fromUtf8("Умное переименование"));
  setMinimumWidth(520);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(wrappedLabel("Label1",
                                 "Вы можете использовать данное переименование, если Вы хотите ко всем названиям своих "
                                 "караоке файлов добавить название группы, которая исполняла эту песню.",
                                 this));
  layout->addWidget(wrappedLabel(
      "Label2",
      "Работает она так: сначала Вы вводите слово или словосочетание и программа начинает искать его по всем столбцам "
      "таблицы. Если она находит его, то сканирует текущее название песни. И в зависимости от вашего выбора (смотрите "
      "ниже) добавляет или нет его в начало названия файла. Поиск происходит по всем файлам из таблице. Хотелось бы "
      "заметить, что если икомого слова не найдено в текущей строке (даже если эта песня на самом деле я вляется "
      "делом рук искомого исполнителя, но его имя не занесено в файл караоке), то переименовываться этот файл не "
      "будет.",
      this));
  layout->addWidget(wrappedLabel(
      "Label3",
      "Да и еще: если искомое слово или словосочетание не найдено в описании файла, то переименовываться он не будет.",
      this));
  layout->addWidget(wrappedLabel("Label4",
                                 "Ниже введите слово или словосочетание (название группы, например), которое вы "
                                 "будите искать в описаниях всех файлов:",
                                 this));
  word_ = new QLineEdit(this);
  word_->setObjectName(QStringLiteral("Edit1"));
  layout->addWidget(word_);
  matchCase_ = new QCheckBox(QString::fromUtf8("С учетом регистра"), this);
  matchCase_->setObjectName(QStringLiteral("CheckBox1"));
  // toggled also fires when showSettings changes the box; the handler then stores the value that
  // was just read from the same setting.
  connect(matchCase_, &QCheckBox::toggled, this, [this](bool on) { services_.settings.smartRenameMatchCase = on; });
  layout->addWidget(matchCase_);
  layout->addWidget(wrappedLabel("Label5",
                                 "Далее выберите условие, при котором это слово будет добавляться к названию песни "
                                 "(если оно найдено в любом из столбцов)",
                                 this));
  // The texts must stay in the order of SmartRenameCondition's values 0, 1 and 2, because
  // Button1Click casts the chosen index to that enum. The index is also what the settings hold, so
  // a new order would change the meaning of a stored choice.
  condition_ = new RadioGroup("RadioGroup1", "Слово добавится к названию песни",
                              {"Есои оно вообще не встречается в названии песни",
                               "Если оно не встречается в первой половине названия песни", "В любом случае"},
                              this);
  connect(condition_, &RadioGroup::chosen, this,
          [this](int index) { services_.settings.smartRenameCondition = index; });
  layout->addWidget(condition_);
  // The batch can be taken back, so the warning tells how.
  QLabel* warning = wrappedLabel(
      "Label6", "Будьте внимательны! Отменить переименование можно командой «Отменить переименование» (Ctrl+Z).", this);
  warning->setStyleSheet(QStringLiteral("color: #800000;"));
  layout->addWidget(warning);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  connect(addButton(*buttons, "Button1", "Переименовать", this), &QPushButton::clicked, this,
          [this] { services_.runCommand([this] { Button1Click(); }); });
  // Cancelling only hides the window: the word stays in its field, and changes to the options are
  // already in the settings.
  connect(addButton(*buttons, "Button2", "Отмена", this), &QPushButton::clicked, this, [this] { hide(); });
  layout->addLayout(buttons);
  // Gives the controls their first values, before any activation.
  showSettings();
}

bool TForm14::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate) showSettings();
  // The base class still has to see the event, activation included; showSettings is an addition to
  // its handling, not a replacement.
  return QDialog::event(event);
}

// The settings are loaded after the windows are made, so each activation shows them again.
void TForm14::showSettings() {
  matchCase_->setChecked(services_.settings.smartRenameMatchCase);
  condition_->setIndex(services_.settings.smartRenameCondition);
}

void TForm14::Button1Click() {
  const RenameContext context = services_.renameContext();
  // An empty word matches no row, so it adds no prefix. The rename pass still plans the rows whose
  // name cells already differ from their disk names.
  const std::string word = toCp1251(word_->text());
  const auto condition = static_cast<SmartRenameCondition>(condition_->index());
  const bool matchCase = matchCase_->isChecked();
  // The planning lambda may capture the locals by reference, since its finished plan is an
  // argument of this call. The second lambda captures only `this`, because the preview can keep it
  // until the user confirms, when context and word are gone; for the same reason it asks for a new
  // context.
  services_.confirmRenames(
      planInBatch(context.runBatch,
                  [&](const WorkProgress& progress) {
                    return planSmartRename(context.table, context.files, word, condition, matchCase, progress);
                  }),
      [this](const RenamePlan& plan) {
        // The count is shown first, then this window gives way to the main one. If the callback is
        // never called, none of this happens and the dialog stays open with its word.
        services_.showInformation(renamedFilesLabel(runRenamePlan(services_.renameContext(), plan)));
        hide();
        services_.showMainWindow();
      });
}

}  // namespace melvorin
