/*
 * Builds the song book window, keeps its choices in the program settings and turns them into a
 * preview, a PDF file or a print job. A changed choice is written to the settings first and then
 * redrawn by refreshPreview(), which reads the book back through options(), so the settings and
 * not the widgets decide what the book looks like. Preview, saving and printing all pass through
 * fontsReady() before they touch the fonts or the painter.
 */
#include "songbook/songbook_dialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPageSize>
#include <QPixmap>
#include <QSpinBox>
#include <QVBoxLayout>

#include "platform/clock.h"
#include "platform/cp1251.h"
#include "platform/date_time_texts.h"
#include "platform/failure.h"
#include "platform/user_dialogs.h"
#include "songbook/songbook_painter.h"
#include "songbook/songbook_settings.h"
#include "store/export_lists.h"
#include "store/program_settings.h"
#include "widgets/dialog_widgets.h"
#include "widgets/page_printer.h"
#include "widgets/qt_text.h"
#include "widgets/radio_group.h"

namespace melvorin {

namespace {

// The preview is drawn at this many pixels per inch and scaled down to the room it has, so that its
// small print stays readable.
constexpr double kPreviewDotsPerInch = 110;

// A4 leaves the switch by its break, so a value outside the enumeration gives A4 as well.
QPageSize qtPageSize(PaperSize paper) {
  switch (paper) {
    case PaperSize::A5:
      return QPageSize(QPageSize::A5);
    case PaperSize::Letter:
      return QPageSize(QPageSize::Letter);
    case PaperSize::A4:
      break;
  }
  return QPageSize(QPageSize::A4);
}

}  // namespace

SongbookDialog::SongbookDialog(const Services& services, QWidget* parent) : QDialog(parent), services_(services) {
  setObjectName(QStringLiteral("SongbookDialog"));
  setWindowTitle(QString::fromUtf8("Песенник"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

  order_ = new RadioGroup("OrderGroup", "Порядок", {"По исполнителям", "По названиям песен"}, this);
  alphabets_ = new RadioGroup("AlphabetGroup", "Алфавиты", {"Сначала латиница", "Сначала кириллица"}, this);
  numbers_ = new RadioGroup("NumbersGroup", "Номер песни", {"Номер строки таблицы", "Имя файла без \".kar\""}, this);
  // The stored setting is the chosen button's index, so the order of the labels matters: "Две" is
  // index 1, and songbookOptions() adds one to get 2 columns.
  columns_ = new RadioGroup("ColumnsGroup", "Колонки на странице", {"Одна", "Две", "Три"}, this);
  paper_ = new RadioGroup("PaperGroup", "Бумага", {"A4", "A5", "Letter"}, this);
  fontSize_ = new QSpinBox(this);
  fontSize_->setObjectName(QStringLiteral("FontSizeBox"));
  fontSize_->setRange(kSmallestBookFont, kLargestBookFont);
  fontSize_->setSuffix(QString::fromUtf8(" пт"));
  margin_ = new QSpinBox(this);
  margin_->setObjectName(QStringLiteral("MarginBox"));
  margin_->setRange(kNarrowestBookMargin, kWidestBookMargin);
  margin_->setSuffix(QString::fromUtf8(" мм"));
  caption_ = new QComboBox(this);
  caption_->setObjectName(QStringLiteral("CaptionBox"));
  caption_->setEditable(true);
  // Filling an editable box can change its text. The handlers are connected further down, so this
  // does not overwrite the stored caption.
  caption_->addItem(QString::fromUtf8("Песенник"));
  for (const std::string& item : exportList2Items()) caption_->addItem(QString::fromStdString(item));
  otherHeading_ = new QLineEdit(this);
  otherHeading_->setObjectName(QStringLiteral("OtherHeadingEdit"));
  preview_ = new QLabel(this);
  preview_->setObjectName(QStringLiteral("PreviewLabel"));
  preview_->setFrameShape(QFrame::Box);
  preview_->setAlignment(Qt::AlignCenter);
  preview_->setMinimumSize(420, 594);

  auto* form = new QFormLayout;
  form->addRow(QString::fromUtf8("Размер шрифта:"), fontSize_);
  form->addRow(QString::fromUtf8("Поля страницы:"), margin_);
  form->addRow(QString::fromUtf8("Заголовок книги:"), caption_);
  form->addRow(QString::fromUtf8("Песни без исполнителя:"), otherHeading_);
  auto* choices = new QVBoxLayout;
  choices->setSizeConstraint(QLayout::SetMinimumSize);
  for (QWidget* group : std::initializer_list<QWidget*>{order_, alphabets_, numbers_, columns_, paper_})
    choices->addWidget(group);
  choices->addLayout(form);
  choices->addStretch();
  auto* buttons = new QHBoxLayout;
  addButton(*buttons, "SavePdfButton", "Сохранить PDF...", this)->setDefault(true);
  addButton(*buttons, "PrintButton", "Печать", this);
  buttons->addStretch();
  addButton(*buttons, "CloseButton", "Закрыть", this);
  auto* top = new QHBoxLayout;
  top->addLayout(choices);
  top->addWidget(preview_, 1);
  top->setStretch(0, 0);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(buttons);

  connect(findChild<QPushButton*>(QStringLiteral("SavePdfButton")), &QPushButton::clicked, this,
          &SongbookDialog::savePdf);
  connect(findChild<QPushButton*>(QStringLiteral("PrintButton")), &QPushButton::clicked, this, &SongbookDialog::print);
  // Closing hides the window without destroying it, so loaded fonts stay for the next showing.
  connect(findChild<QPushButton*>(QStringLiteral("CloseButton")), &QPushButton::clicked, this, &QWidget::hide);

  ProgramSettings& settings = services_.settings;
  // `field` refers into the settings object itself, which must therefore outlive these
  // connections.
  const auto keep = [this](RadioGroup* group, std::uint8_t& field) {
    connect(group, &RadioGroup::chosen, this, [this, &field](int index) {
      field = static_cast<std::uint8_t>(index);
      refreshPreview();
    });
  };
  keep(order_, settings.songbookOrder);
  keep(alphabets_, settings.songbookAlphabets);
  keep(numbers_, settings.songbookNumbers);
  keep(columns_, settings.songbookColumns);
  keep(paper_, settings.songbookPaper);
  connect(fontSize_, &QSpinBox::valueChanged, this, [this](int size) {
    services_.settings.songbookFontSize = size;
    refreshPreview();
  });
  connect(margin_, &QSpinBox::valueChanged, this, [this](int millimetres) {
    services_.settings.songbookMargin = millimetres;
    refreshPreview();
  });
  // This signal also comes when code sets the text, which is why showSettings() blocks it;
  // textEdited below comes only from the user's editing.
  connect(caption_, &QComboBox::editTextChanged, this, [this](const QString& text) {
    services_.settings.songbookCaption = toCp1251(text);
    refreshPreview();
  });
  connect(otherHeading_, &QLineEdit::textEdited, this, [this](const QString& text) {
    services_.settings.songbookOtherHeading = toCp1251(text);
    refreshPreview();
  });
}

// Defined here, where SongbookPainter is a complete type: the header only declares it, and
// unique_ptr needs the whole type to delete it.
SongbookDialog::~SongbookDialog() = default;

// The blockers hold until the function returns, so filling the fields does not send the values
// back through the handlers. Without them a stored font size outside the box's range could be
// replaced in the settings by the nearest limit, just by showing the window.
void SongbookDialog::showSettings() {
  const ProgramSettings& settings = services_.settings;
  const QSignalBlocker blockFont(fontSize_);
  const QSignalBlocker blockMargin(margin_);
  const QSignalBlocker blockCaption(caption_);
  const QSignalBlocker blockOther(otherHeading_);
  order_->setIndex(settings.songbookOrder);
  alphabets_->setIndex(settings.songbookAlphabets);
  numbers_->setIndex(settings.songbookNumbers);
  columns_->setIndex(settings.songbookColumns);
  paper_->setIndex(settings.songbookPaper);
  fontSize_->setValue(settings.songbookFontSize);
  margin_->setValue(settings.songbookMargin);
  caption_->setEditText(fromCp1251(settings.songbookCaption));
  otherHeading_->setText(fromCp1251(settings.songbookOtherHeading));
}

void SongbookDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The table may have changed while the window was hidden.
  showSettings();
  // The blocked fields ask for no redraw of their own. The window already counts as visible here,
  // so refreshPreview() does not turn back.
  refreshPreview();
}

SongbookOptions SongbookDialog::options() const {
  SongbookOptions options = songbookOptions(services_.settings);
  // songbookOptions() leaves the date unset. It is read anew on each call, so a window left open
  // overnight gives the new day.
  options.date = services_.dateTimeTexts.date(services_.clock.now());
  return options;
}

// A failed load leaves fonts_ empty, so the next call tries again, and tells the failure again if
// it persists.
bool SongbookDialog::fontsReady() {
  if (fonts_) return true;
  try {
    fonts_ = loadBookFonts(services_.files);
    // The painter keeps a reference to the fonts inside fonts_, so they must stay in place while
    // it lives. fonts_ is declared before painter_ and is therefore destroyed after it.
    painter_ = std::make_unique<SongbookPainter>(*fonts_);
  } catch (const Failure& failure) {
    services_.dialogs.message(failure.text());
    return false;
  }
  return true;
}

void SongbookDialog::refreshPreview() {
  // A hidden window neither loads fonts nor lays out pages; showEvent() catches up when it
  // appears.
  if (!isVisible() || !fontsReady()) return;
  SongbookOptions book = options();
  const std::vector<SongbookPage> pages = songbookPages(services_.table, book, BookFontMeasure(*fonts_), 2);
  // The layout puts the title page first, so pages[1] is the first one with songs, and a limit of
  // 2 reaches it without laying out the whole book.
  const SongbookPage& first = pages.size() > 1 ? pages[1] : pages.front();
  // Kept at full size, so that a resize scales from this image again instead of laying out the
  // book or blurring an already scaled copy.
  previewPage_ = painter_->image(first, bookPage(book), kPreviewDotsPerInch);
  showPreviewImage();
}

void SongbookDialog::showPreviewImage() {
  if (previewPage_.isNull()) return;
  const QSize room = preview_->contentsRect().size();
  preview_->setPixmap(QPixmap::fromImage(previewPage_.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void SongbookDialog::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  showPreviewImage();
}

void SongbookDialog::run(const std::function<void()>& step) { runTellingFailure(step, services_.dialogs); }

void SongbookDialog::savePdf() {
  // Checked before the file dialog, so that nobody picks a name for a book that cannot be made.
  if (!fontsReady()) return;
  const std::optional<std::string> path =
      services_.dialogs.chooseFileToSave("Документ PDF (*.pdf);;Все файлы (*)", "pdf");
  if (!path) return;
  run([&] { writeSongbookPdf(services_.table, options(), *fonts_, services_.files, *path); });
}

void SongbookDialog::print() {
  if (!fontsReady()) return;
  run([&] {
    const SongbookOptions book = options();
    // Unlike the preview, this passes no page limit. The layout runs inside the step, so a Failure
    // from it is told just as one from printing is.
    const std::vector<SongbookPage> pages = songbookPages(services_.table, book, BookFontMeasure(*fonts_));
    services_.printer.print(qtPageSize(book.paper),
                            [&](QPagedPaintDevice& device) { return painter_->print(device, pages); });
  });
}

}  // namespace melvorin
