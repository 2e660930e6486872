#pragma once

#include <QDialog>
#include <QString>
#include <optional>

#include "widgets/tool_tip_switch.h"

class QLabel;
class QListWidget;
class QPushButton;
class QTextEdit;

namespace melvorin {

class MessageSink;
class PagePrinter;
class TipWindow;

// "Помощь": topics on the left, the sub-topics of the chosen one on the right, the answer below.
// Non-modal; created once, it keeps the last choice while hidden. Children: Label1, ListBox1, Label2
// ("Уточните свой выбор:"), ListBox2, Label3 (the question line), Label4 (the answer caption),
// RichEdit1 (the answer), Button1 ("OK"), Button2 ("Печать").
class THelp : public QDialog {
  Q_OBJECT

 public:
  // `printer` takes the printed answers; `messages` shows why printing failed; `toolTips` has the
  // help's hint pauses while the window is active and the ones before it again after.
  THelp(PagePrinter& printer, MessageSink& messages, ToolTipSwitch& toolTips, QWidget* parent = nullptr);

  // Shows the window centred on `opener`.
  void showOver(const QWidget& opener);

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ListBox1Click(int topic);
  void ListBox2Click(int subTopic);
  void showAnswer(const QString& question, const QString& caption, const QString& answer);
  // The print document: the program's heading, the question line and the answer.
  void Button2Click();
  // The full text of a cut-off list item, over the item; false when it fits.
  bool showCutOffItem(QListWidget& list, const QPoint& position);

  PagePrinter& printer_;
  MessageSink& messages_;
  ToolTipSwitch& toolTips_;
  // The program's pauses while the window is active, to be put back when it stops being.
  std::optional<HintPauses> pausesBefore_;
  QListWidget* topics_;
  QLabel* subTopicsCaption_;
  QListWidget* subTopics_;
  QLabel* question_;
  QLabel* answerCaption_;
  QTextEdit* answer_;
  QPushButton* print_;
  TipWindow* itemTip_;
  int topic_ = -1;
  int tipItem_ = -1;
};

}  // namespace melvorin
