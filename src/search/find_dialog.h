#pragma once

#include <QDialog>
#include <optional>

#include "search/find_dialog_placement.h"
#include "search/table_search.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace melvorin {

class MessageSink;
class TForm20;
class TForm21;

// What the find dialog needs of the window that shows the table.
class FindHost {
 public:
  virtual ~FindHost() = default;
  // The grid's current cell; row 1, column 1 when there is none.
  virtual TableCell currentCell() const = 0;
  // Makes `cell` current and scrolls the grid to it.
  virtual void setCurrentCell(TableCell cell) = 0;
  virtual ScreenRect currentCellOnScreen() const = 0;
  // The activation refresh after a find-next, so that a new mark shows; rows added since the last
  // write-back stay.
  virtual void refreshAfterFind() = 0;
};

// "Найти" / "Найти и отметить": the find dialog of both modes, non-modal. Controls: Label1, Edit1,
// RadioGroup1 with RadioButton1..3, CheckBox1 (case), CheckBox3 (unmark, find-and-mark only),
// Button1 ("OK"), Button2 ("Найти далее"), Button4 ("Отметить все", find-and-mark only), Button3
// ("Отмена"). Its prompts are TForm20 and TForm21.
class TForm19 : public QDialog {
  Q_OBJECT

 public:
  struct Services {
    SongTable& table;
    TableState& tableState;
    MessageSink& messages;
    FindHost& host;
  };
  TForm19(const Services& services, QWidget* parent);

  // "Найти..." and "Найти и отметить...": the dialog in the mode's layout.
  void showFor(FindMode mode);
  // "Найти далее" and "Найти и отметить далее": a find-next in the mode, the dialog left as it is.
  void findNextFor(FindMode mode);
  // The table's rows or texts changed since the last search.
  void tableChanged() { search_.tableChanged(); }

  TForm20& endOfTablePrompt() { return *endPrompt_; }
  TForm21& startOfTablePrompt() { return *startPrompt_; }

 signals:
  // The search text became empty or not: "Найти далее" and "Найти и отметить далее" follow it.
  void searchTextPresent(bool present);

 protected:
  bool event(QEvent* event) override;

 private:
  void applyLayout(FindMode mode);
  void textChanged(const QString& text);
  void Button1Click();
  void Button2Click();
  void Button4Click();
  // What follows a search step: the found cell current, a prompt or a message, the dialog placed.
  void showOutcome(const FindStepResult& result, bool findNext);
  void promptAnswered(bool goOn, bool fromFirstCell);
  void placeOffTheFoundCell();

  SongTable& table_;
  TableState& tableState_;
  MessageSink& messages_;
  FindHost& host_;
  TableSearch search_;
  std::optional<ScreenPoint> home_;
  bool shownBefore_ = false;

  QLabel* label_;
  QLineEdit* text_;
  QWidget* directions_;
  QRadioButton* direction_[3];
  QCheckBox* caseSensitive_;
  QCheckBox* unmark_;
  QPushButton* ok_;
  QPushButton* findNext_;
  QPushButton* markAll_;
  QPushButton* cancel_;
  TForm20* endPrompt_;
  TForm21* startPrompt_;
};

}  // namespace melvorin
