/*
 * Edits the settings for the closing lines of the text directly in the settings record. Toggling a
 * check box writes to the record at once, so OK only hides the window. Each activation shows the
 * record and remembers its values; Cancel puts the caption back and then goes through reject,
 * which restores the check boxes. Restoring a box fires its toggled handler, and that is what
 * brings the record back.
 */
#include "text/text_format_dialog.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/cp1251.h"
#include "store/program_settings.h"
#include "store/settings_combo_box.h"
#include "widgets/dialog_widgets.h"
#include "widgets/qt_text.h"

namespace melvorin {

namespace {

QStringList captionList() {
  QStringList items;
  for (const char* item : {"Made in Earth", "Made in Russia", "Made in USSR", "That's all!!!", "Всем привет!",
                           "Сделанно в СССР", "Сделано в России", "Список караоке файлов"})
    items << QString::fromUtf8(item);
  return items;
}

}  // namespace

TForm9::TForm9(ProgramSettings& settings, QWidget* parent)
    : SettingsSubDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      settings_(settings) {
  setWindowTitle(QString::fromUtf8("Настройки"));

  addDateTime_ = new QCheckBox(QString::fromUtf8("Добавить дату и время"), this);
  addDateTime_->setObjectName("CheckBox1");
  connect(addDateTime_, &QCheckBox::toggled, this, [this](bool on) { settings_.textAddDateTime = on; });

  caption_ = new SettingsComboBox("ComboBox1", captionList(), settings_.textCaptionIndex, this);
  // Stands as the caption until an item is chosen or a text typed.
  caption_->setEditText(QString::fromUtf8("Made in Earth"));
  caption_->setMinimumContentsLength(24);

  addCaption_ = new QCheckBox(QString::fromUtf8("Добавить следующую надпись"), this);
  addCaption_->setObjectName("CheckBox2");
  connect(addCaption_, &QCheckBox::toggled, this, [this](bool on) {
    settings_.textAddCaption = on;
    caption_->setEnabled(on);
  });

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  addOkAndCancel(
      *buttons, this, "Button1", "Button2", [this] { hide(); }, [this] { Button2Click(); });
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(addDateTime_);
  layout->addWidget(addCaption_);
  layout->addWidget(caption_);
  layout->addSpacing(8);
  layout->addLayout(buttons);
  // Ties the window to the layout's size hint, so the user cannot resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  // Comes last because it uses all three controls.
  showSettings();
}

std::string TForm9::captionText() const { return toCp1251(caption_->currentText()); }

void TForm9::showChecks() {
  addDateTime_->setChecked(settings_.textAddDateTime);
  addCaption_->setChecked(settings_.textAddCaption);
  // Needed besides the toggled handler, because setChecked emits nothing when the state stays the
  // same.
  caption_->setEnabled(settings_.textAddCaption);
}

void TForm9::showSettings() {
  showChecks();
  caption_->showIndex(false);
}

void TForm9::showLoadedSettings() {
  showChecks();
  caption_->showIndex(true);
}

bool TForm9::event(QEvent* event) {
  // Also happens on return from another window, so Cancel goes back to the latest activation, not
  // to the first opening.
  if (event->type() == QEvent::WindowActivate) FormActivate();
  return QDialog::event(event);
}

void TForm9::FormActivate() {
  // Comes before the values are remembered, so that the caption text kept is the one that belongs
  // to the record.
  showSettings();
  rememberedDateTime_ = settings_.textAddDateTime;
  rememberedCaption_ = settings_.textAddCaption;
  rememberedCaptionIndex_ = settings_.textCaptionIndex;
  rememberedCaptionText_ = caption_->currentText();
}

void TForm9::Button2Click() {
  // Done here and not in reject, which the close box and Escape share and which must leave the
  // caption alone.
  caption_->putBack(rememberedCaptionIndex_, rememberedCaptionText_);
  reject();
}

// The caption keeps what was typed or chosen: only "Отмена" puts it back.
void TForm9::reject() {
  // A changed state fires toggled, which writes the old value to the record; the second box also
  // enables or disables the caption.
  addDateTime_->setChecked(rememberedDateTime_);
  addCaption_->setChecked(rememberedCaption_);
  // Hides without calling QDialog::reject, so the rejected and finished signals are not emitted.
  hide();
}

}  // namespace melvorin
