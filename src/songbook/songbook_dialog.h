#pragma once

#include <QDialog>
#include <QImage>
#include <functional>
#include <memory>
#include <optional>

#include "songbook/songbook.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace melvorin {

class Clock;
class DateTimeTexts;
class FileSystem;
class PagePrinter;
class RadioGroup;
class SongTable;
class SongbookPainter;
class UserDialogs;
struct ProgramSettings;

// «Песенник»: the song book's choices with a preview of its first page of songs, saved as a PDF file
// or printed on the default printer. Non-modal; the choices are kept in the settings as they change.
// Controls: OrderGroup, AlphabetGroup, NumbersGroup, ColumnsGroup, PaperGroup (radio groups),
// FontSizeBox, MarginBox, CaptionBox, OtherHeadingEdit, PreviewLabel, SavePdfButton, PrintButton, CloseButton.
class SongbookDialog : public QDialog {
  Q_OBJECT

 public:
  struct Services {
    const SongTable& table;
    ProgramSettings& settings;
    UserDialogs& dialogs;
    FileSystem& files;
    PagePrinter& printer;
    const Clock& clock;
    const DateTimeTexts& dateTimeTexts;
  };

  explicit SongbookDialog(const Services& services, QWidget* parent = nullptr);
  ~SongbookDialog() override;

  // The book as the choices and the table stand now.
  SongbookOptions options() const;
  // Lays out the preview again; the window does it when it is shown and when a choice changes.
  void refreshPreview();
  void savePdf();
  void print();

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The fonts, loaded once; a failure is told and gives false.
  bool fontsReady();
  void showSettings();
  // Runs `step`, telling its Failure in a message box.
  void run(const std::function<void()>& step);
  // The preview page scaled to the room the window gives it.
  void showPreviewImage();

  Services services_;
  std::optional<BookFonts> fonts_;
  std::unique_ptr<SongbookPainter> painter_;
  RadioGroup* order_ = nullptr;
  RadioGroup* alphabets_ = nullptr;
  RadioGroup* numbers_ = nullptr;
  RadioGroup* columns_ = nullptr;
  RadioGroup* paper_ = nullptr;
  QSpinBox* fontSize_ = nullptr;
  QSpinBox* margin_ = nullptr;
  QComboBox* caption_ = nullptr;
  QLineEdit* otherHeading_ = nullptr;
  QLabel* preview_ = nullptr;
  QImage previewPage_;
};

}  // namespace melvorin
