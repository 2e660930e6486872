/*
 * Filters out tool-tip events while tips are off; switching them off also hides a tip already on
 * screen.
 */
#include "app/tool_tip_switch.h"

#include <QEvent>
#include <QToolTip>

namespace melvorin {

void ToolTipSwitch::setEnabled(bool on) {
  enabled_ = on;
  if (!on) QToolTip::hideText();
}

bool ToolTipSwitch::eventFilter(QObject* watched, QEvent* event) {
  if (!enabled_ && event->type() == QEvent::ToolTip) return true;
  return QObject::eventFilter(watched, event);
}

}  // namespace melvorin
