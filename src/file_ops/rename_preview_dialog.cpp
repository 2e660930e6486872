/*
 * Shows a rename plan in a grid with the counts above it, and hands the plan to a callback only
 * when the user confirms. showPlan takes over both the plan and the callback, and lends the plan
 * to the model by pointer. Confirming and cancelling both hide the window and leave the model
 * without a plan, so a later batch starts with a fresh showPlan.
 */
#include "file_ops/rename_preview_dialog.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

#include "file_ops/rename_preview_model.h"
#include "widgets/dialog_widgets.h"

namespace melvorin {

namespace {

// Zero counts are listed too. Three files, two to be renamed and one with a taken name, give
// "Файлов: 3.   Будет переименован: 2   Имя занято: 1   Имя недопустимо: 0   Имя не меняется: 0".
QString countsText(const RenamePlan& plan) {
  QStringList parts;
  for (const RenameOutcome outcome :
       {RenameOutcome::Renamed, RenameOutcome::NameTaken, RenameOutcome::NameNotAllowed, RenameOutcome::Unchanged}) {
    QString text = renameOutcomeText(outcome);
    text[0] = text[0].toUpper();
    parts << text + QStringLiteral(": ") + QString::number(plan.count(outcome));
  }
  return QString::fromUtf8("Файлов: %1.   ").arg(plan.renames.size()) + parts.join(QStringLiteral("   "));
}

}  // namespace

RenamePreviewDialog::RenamePreviewDialog(const SongTable& table, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      model_(new RenamePreviewModel(table, this)) {
  setObjectName(QStringLiteral("RenamePreview"));
  setWindowTitle(QString::fromUtf8("Предварительный просмотр переименования"));
  setWindowModality(Qt::ApplicationModal);
  resize(820, 520);
  auto* layout = new QVBoxLayout(this);
  counts_ = new QLabel(this);
  counts_->setObjectName(QStringLiteral("Label1"));
  layout->addWidget(counts_);
  grid_ = new QTableView(this);
  grid_->setObjectName(QStringLiteral("StringGrid1"));
  grid_->setModel(model_);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setWordWrap(false);
  // Fixed heights and widths: nothing is measured over the rows, whatever their number.
  grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 6);
  grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  grid_->horizontalHeader()->setStretchLastSection(true);
  grid_->setColumnWidth(0, 320);
  grid_->setColumnWidth(1, 320);
  layout->addWidget(grid_);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  QPushButton* rename = addButton(*buttons, "Button1", "Переименовать", this);
  rename->setDefault(true);
  connect(rename, &QPushButton::clicked, this, &RenamePreviewDialog::confirm);
  connect(addButton(*buttons, "Button2", "Отмена", this), &QPushButton::clicked, this, &RenamePreviewDialog::cancel);
  layout->addLayout(buttons);
}

RenamePreviewDialog::~RenamePreviewDialog() = default;

void RenamePreviewDialog::showPlan(RenamePlan plan, std::function<void(const RenamePlan&)> run) {
  plan_ = std::move(plan);
  run_ = std::move(run);
  // The model keeps only the address of plan_ and works out its row order during this call, so the
  // plan must already be in place.
  model_->showPlan(&plan_);
  counts_->setText(countsText(plan_));
  grid_->scrollToTop();
  bringToFront(*this);
}

void RenamePreviewDialog::confirm() {
  hide();
  // Callback and plan move into locals first, so that the callback may show another plan in this
  // dialog without overwriting the one it is running.
  const auto run = std::move(run_);
  const RenamePlan plan = std::move(plan_);
  model_->showPlan(nullptr);
  if (run) run(plan);
}

void RenamePreviewDialog::cancel() {
  hide();
  run_ = nullptr;
  // The model lets go before plan_ is emptied, because its row order holds indexes into
  // plan_.renames.
  model_->showPlan(nullptr);
  plan_ = {};
}

void RenamePreviewDialog::closeEvent(QCloseEvent* event) {
  cancel();
  event->accept();
}

}  // namespace melvorin
