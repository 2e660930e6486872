#include "file_ops/header_rewrite_dialog.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "file_ops/header_rewrite.h"
#include "widgets/dialog_widgets.h"
#include "widgets/radio_group.h"

namespace melvorin {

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

bool TForm7::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate) whichFiles_->setIndex(0);
  return QDialog::event(event);
}

void TForm7::Button1Click() {
  if (services_.state.openedFromListFile) {
    services_.dialogs.message(headerRewriteListTableMessage());
    return;
  }
  const HeaderRewriteResult result = rewriteHeaders(services_.table, services_.files, whichFiles_->index() == 1, {});
  hide();
  services_.showMainWindow();
  if (const std::string report = headerRewriteReport(result); !report.empty()) services_.dialogs.message(report);
}

}  // namespace melvorin
