#pragma once

#include <QObject>

namespace melvorin {

// How long the program's hints wait before they show and how long they stay, in milliseconds; 0
// leaves a pause as the system has it.
struct HintPauses {
  int show = 0;
  int hide = 0;
  bool operator==(const HintPauses&) const = default;
};

// The program-wide switch of tool tips and their pauses: installed on the application, it swallows
// every tool-tip event while tips are off.
class ToolTipSwitch : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  // Watches the application's tool-tip events and gives it a style that asks this switch for the
  // show pause.
  void install();

  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  const HintPauses& pauses() const { return pauses_; }
  void setPauses(const HintPauses& pauses) { pauses_ = pauses; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool enabled_ = true;
  HintPauses pauses_;
};

}  // namespace melvorin
