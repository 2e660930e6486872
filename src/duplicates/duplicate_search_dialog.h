#pragma once

#include <QDialog>
#include <array>
#include <functional>
#include <string>

#include "duplicates/duplicate_search.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QSlider;

namespace melvorin {

class FileSystem;
class RandomSource;
class SongTable;
class TForm17;
class UserDialogs;
struct ProgramSettings;

// "Поиск одинаковых песен": the duplicate search's choices, its progress, and the copy of the different
// files. Non-modal. Controls: CheckBox3..CheckBox8 (the columns), TrackBar1 (the level), CheckBox2 (case),
// CheckBox1 (quotes), Edit2 (destination, read-only) with Button1 ("Обзор..."), CheckBox9 (rescan),
// Button2 ("Начать"), Button3 ("Отмена"), Label1 (the link to the explanation), ProgressBar1.
class TForm16 : public QDialog {
  Q_OBJECT

 public:
  struct Services {
    const SongTable& table;
    ProgramSettings& settings;
    UserDialogs& dialogs;
    FileSystem& files;
    RandomSource& random;
    // Runs the search the way the main window runs its own commands: a destination folder that cannot
    // be made stops it with a Failure, whose text is shown there.
    std::function<void(const std::function<void()>&)> runCommand;
    // Runs the search's work with the given bar moving while the windows stay drawn.
    std::function<void(const BatchWork&, QProgressBar&)> runBatch;
  };

  explicit TForm16(const Services& services, QWidget* parent = nullptr);
  ~TForm16() override;

  DuplicateSearchOptions options() const;
  TForm17& explanation() { return *explanation_; }

 signals:
  // The rescan option asks for a new scan of the destination folder (native path).
  void scanRequested(const std::string& folder);

 protected:
  bool event(QEvent* event) override;

 private:
  void Button1Click();
  void Button2Click();

  Services services_;
  std::array<QCheckBox*, kDuplicateColumnCount> columns_{};
  QSlider* level_ = nullptr;
  QCheckBox* matchCase_ = nullptr;
  QCheckBox* ignoreQuotes_ = nullptr;
  QLineEdit* destination_ = nullptr;
  QCheckBox* rescan_ = nullptr;
  QLabel* link_ = nullptr;
  QProgressBar* progress_ = nullptr;
  TForm17* explanation_ = nullptr;
};

}  // namespace melvorin
