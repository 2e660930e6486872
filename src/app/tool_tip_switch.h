#pragma once

#include <QObject>

namespace melvorin {

// The program-wide switch of tool tips: installed on the application, it swallows every tool-tip
// event while tips are off.
class ToolTipSwitch : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  bool enabled() const { return enabled_; }
  void setEnabled(bool on);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool enabled_ = true;
};

}  // namespace melvorin
