/*
 * Keeps two check boxes and the caller's settings record in step, in both directions. A toggle
 * writes its field of the record at once, and showSettings sets the boxes from the record. Each
 * window activation takes a snapshot of the record. OK merely hides the dialog, while cancelling
 * sets the boxes back to the snapshot, which writes the old values through the same toggle
 * handlers.
 */
#include "scan/scan_settings_dialog.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "store/program_settings.h"
#include "widgets/dialog_widgets.h"

namespace melvorin {

TForm3::TForm3(ProgramSettings& settings, QWidget* parent)
    : SettingsSubDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      settings_(settings) {
  setWindowTitle(QString::fromUtf8("Настройки сканирования"));

  manyFiles_ = new QCheckBox(QString::fromUtf8("Обработка большого количества файлов"), this);
  manyFiles_->setObjectName("CheckBox1");
  connect(manyFiles_, &QCheckBox::toggled, this, [this](bool on) { settings_.manyFilesScan = on; });

  auto* note = new QLabel(QString::fromUtf8("Установка данного флажка увеличит время работы программы"), this);
  note->setObjectName("Label1");
  keepMissing_ = new QCheckBox(QString::fromUtf8("Оставить отсутствующие файлы"), this);
  keepMissing_->setObjectName("CheckBox2");
  connect(keepMissing_, &QCheckBox::toggled, this, [this](bool on) { settings_.updateKeepMissing = on; });
  auto* help =
      new QLabel(QString::fromUtf8("Подробнее об использовании данной настройки Вы можете прочитать в Помощи"), this);
  help->setObjectName("Label2");
  help->setWordWrap(true);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  // OK has nothing to save, as the toggle handlers have already written the record.
  addOkAndCancel(
      *buttons, this, "Button1", "Button2", [this] { hide(); }, [this] { reject(); });
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(manyFiles_);
  layout->addWidget(note);
  layout->addSpacing(8);
  layout->addWidget(keepMissing_);
  layout->addSpacing(8);
  layout->addWidget(help);
  layout->addSpacing(8);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  showSettings();
}

void TForm3::showSettings() {
  manyFiles_->setChecked(settings_.manyFilesScan);
  keepMissing_->setChecked(settings_.updateKeepMissing);
}

bool TForm3::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate) FormActivate();
  return QDialog::event(event);
}

void TForm3::FormActivate() {
  showSettings();
  // Taken anew on each activation: tick a box, switch to another window and back, and cancelling
  // then keeps the tick.
  rememberedManyFiles_ = settings_.manyFilesScan;
  rememberedKeepMissing_ = settings_.updateKeepMissing;
}

void TForm3::reject() {
  // setChecked emits toggled only when the state changes, and that signal is what restores the
  // record; with signals blocked here the edited values would stay in it.
  manyFiles_->setChecked(rememberedManyFiles_);
  keepMissing_->setChecked(rememberedKeepMissing_);
  hide();
}

}  // namespace melvorin
