/*
 * Lets the user pick a kind of renaming and runs the matching command when OK is pressed.
 */
#include "file_ops/rename_chooser_dialog.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "widgets/dialog_widgets.h"
#include "widgets/radio_group.h"

namespace melvorin {

TForm18::TForm18(std::function<void()> renamePass, std::function<void()> complexRename,
                 std::function<void()> smartRename, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      commands_{std::move(renamePass), std::move(complexRename), std::move(smartRename)} {
  setWindowTitle(QString::fromUtf8("Переименовать"));
  kind_ = new RadioGroup("RadioGroup1", "Вид переименования",
                         {"Из колонки названия файла", "Сложное переименование", "Умное переименование"}, this);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  addOkAndCancel(
      *buttons, this, "Button1", "Button2", [this] { Button1Click(); }, [this] { hide(); });
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(kind_);
  layout->addLayout(buttons);
  // Ties the window to its layout's size, so the user cannot resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TForm18::Button1Click() {
  // Hidden first, so that the dialog is not on screen while the command runs.
  hide();
  commands_[kind_->index()]();
}

}  // namespace melvorin
