/*
 * Lets the user choose between all and marked rows, then runs the header rewrite over the table
 * and reports the outcome. Opening the dialog resets the choice to the first entry, and the start
 * button reads it from the radio group at the moment of the click. The button's work goes through
 * runCommand, which shows the text of a Failure.
 */
#include "file_ops/header_rewrite_dialog.h"

#include <QHBoxLayout>
#include <QShowEvent>
#include <QVBoxLayout>

#include "file_ops/header_rewrite.h"
#include "widgets/dialog_widgets.h"
#include "widgets/radio_group.h"

namespace melvorin {

// The services are copied, but most of their members are references, so the table, state, settings
// and dialogs must outlive this window.
TForm7::TForm7(const FileOpServices& services, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      services_(services) {
  setWindowTitle(QString::fromUtf8("Изменение заголовков"));
  setMinimumWidth(460);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(wrappedLabel(
      "Label1",
      "Будет произведено изменение информации внутри файлов караоке. Туда будет записано то, что записано в таблице на "
      "данный момент. То есть, если Вы ничего не меняли для некоторого файла, то он не изменится, а если Вы произвели "
      "что-то изменили, то файл будет перезаписан. ",
      this));
  QLabel* warning = wrappedLabel("Label2",
                                 "Внимание: после того, как Вы кликните Начать, вся описательная информация в файле "
                                 "будет обновлена!! Отменить это действие будет невозможно.",
                                 this);
  warning->setStyleSheet(QStringLiteral("color: #000080; font-weight: bold;"));
  layout->addWidget(warning);
  whichFiles_ = new RadioGroup("RadioGroup1", "Какие файлы", {"Все", "Только омеченные (галочкой)"}, this);
  // The choice is stored in the settings as soon as the group reports it, whether or not a rewrite
  // follows.
  connect(whichFiles_, &RadioGroup::chosen, this,
          [this](int index) { services_.settings.headerRewriteWhichFiles = static_cast<std::uint8_t>(index); });
  layout->addWidget(whichFiles_);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  connect(addButton(*buttons, "Button1", "Начать", this), &QPushButton::clicked, this,
          [this] { services_.runCommand([this] { Button1Click(); }); });
  connect(addButton(*buttons, "Button2", "Отмена", this), &QPushButton::clicked, this, [this] { hide(); });
  layout->addLayout(buttons);
}

// On opening, not on every activation: the click on "Начать" that also activates the dialog must act
// on the choice the user sees.
void TForm7::showEvent(QShowEvent* event) {
  // A spontaneous show event comes from the window system, for example when a minimized window is
  // restored; the user's choice is kept then.
  if (!event->spontaneous()) whichFiles_->setIndex(0);
  QDialog::showEvent(event);
}

void TForm7::Button1Click() {
  // Checked before the batch, so no file is touched, and the dialog stays open after the message.
  if (services_.state.openedFromListFile) {
    services_.dialogs.message(headerRewriteListTableMessage());
    return;
  }
  // Index 1 is the second entry given to the radio group in the constructor; reordering the
  // entries would change which rows are written.
  const bool markedOnly = whichFiles_->index() == 1;
  HeaderRewriteResult result;
  runBatchWork(services_.runBatch, [&](const WorkProgress& progress) {
    result = rewriteHeaders(services_.table, services_.files, markedOnly, progress);
  });
  // The count is shown even when some files failed; the failures follow in a list of their own. A
  // Failure thrown before this point skips the hiding below, so the dialog stays open.
  services_.showInformation(headerRewriteDoneLabel(result.rewritten));
  if (!result.failed.empty())
    services_.dialogs.failedFiles(headerRewriteFailuresHeading(result.failed.size()), result.failed);
  hide();
  services_.showMainWindow();
}

}  // namespace melvorin
