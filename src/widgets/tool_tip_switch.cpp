#include "widgets/tool_tip_switch.h"

#include <QApplication>
#include <QHelpEvent>
#include <QPointer>
#include <QProxyStyle>
#include <QToolTip>
#include <QWidget>

namespace melvorin {

namespace {

// Qt reads the wait before a tip from the style of the widget under the mouse; the application's
// style reaches every widget that has none of its own.
class PauseStyle final : public QProxyStyle {
 public:
  explicit PauseStyle(const ToolTipSwitch& tips) : tips_(&tips) {}

  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* data) const override {
    if (hint == SH_ToolTip_WakeUpDelay && tips_ && tips_->pauses().show > 0) return tips_->pauses().show;
    return QProxyStyle::styleHint(hint, option, widget, data);
  }

 private:
  QPointer<const ToolTipSwitch> tips_;
};

}  // namespace

void ToolTipSwitch::install() {
  qApp->installEventFilter(this);
  QApplication::setStyle(new PauseStyle(*this));
}

void ToolTipSwitch::setEnabled(bool on) {
  enabled_ = on;
  if (!on) QToolTip::hideText();
}

bool ToolTipSwitch::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::ToolTip) return QObject::eventFilter(watched, event);
  if (!enabled_) return true;
  // A widget's own hint text stays as long as the hide pause says; hints drawn by handlers of their
  // own keep their timing.
  auto* widget = qobject_cast<QWidget*>(watched);
  if (pauses_.hide > 0 && widget && !widget->toolTip().isEmpty()) {
    QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), widget->toolTip(), widget, {}, pauses_.hide);
    return true;
  }
  return false;
}

}  // namespace melvorin
