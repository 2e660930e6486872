/*
 * Shows the help popup of the duplicate search and places it by the link that opened it. The
 * constructor centres the popup on the primary screen, and the first activation records that
 * centre as a measure of the screen's size. Every activation then moves the popup to the link's
 * current position.
 */
#include "duplicates/duplicate_search_explanation.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

#include "info/popup_placement.h"

namespace melvorin {

// Doubling the centre gives the screen size to within a pixel or two if the screen starts at 0,0:
// a 1920 by 1080 screen has its centre at (959, 539), which gives 1918 by 1078.
QPoint explanationPosition(QSize popup, QPoint dialogTopLeft, QPoint linkInDialog, QPoint firstCentre) {
  const QPoint link = dialogTopLeft + linkInDialog;
  const ScreenPoint at =
      popupOverLink({2 * firstCentre.x(), 2 * firstCentre.y()}, {link.x(), link.y()}, popup.width(), popup.height());
  return {at.x, at.y};
}

TForm17::TForm17(const QWidget& dialog, const QWidget& link, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint), dialog_(dialog), link_(link) {
  setObjectName("TForm17");
  setAutoFillBackground(true);
  QPalette colours = palette();
  colours.setColor(QPalette::Window, QColor(255, 255, 128));
  colours.setColor(QPalette::WindowText, Qt::black);
  setPalette(colours);

  auto* text = new QLabel(
      QString::fromUtf8(
          "Функция \"Поиск одинаковых файлов\" позволяет найти похожие друг на друга файлы, даже если у них "
          "совпадают не все столбцы из описания. В форме Вы выбираете: по каким столбцам полученной таблицы "
          "производится сравнение (отмечаете галочками); с каким уровнем значимости будет проводится сравнение "
          "(передвигаете ползунок). Далее Вы выбираете \"Дополнительные параметры сравнения\": С учетом "
          "регистра - при сравнении будет учитываться регистр, Не учитывать кавычки (\"\") - при сравнении будут "
          "опускаться кавычки (рекомендуется использовать, так как некоторые названия заключают в кавычки, а "
          "некоторые нет). Более подробно об этой функции читайте в Помощи."),
      this);
  text->setObjectName("StaticText1");
  text->setWordWrap(true);
  text->setFixedWidth(360);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 8);
  layout->addWidget(text);
  // The size must be final before the move, which subtracts half of it to centre the popup.
  adjustSize();
  if (const QScreen* screen = QGuiApplication::primaryScreen()) move(screen->geometry().center() - rect().center());
}

bool TForm17::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate) FormActivate();
  if (event->type() == QEvent::WindowDeactivate) hide();
  return QWidget::event(event);
}

void TForm17::FormActivate() {
  // Recorded once only: later activations find the popup already moved to the link, where its
  // centre says nothing about the screen.
  if (!firstCentre_) firstCentre_ = frameGeometry().center();
  move(explanationPosition(frameGeometry().size(), dialog_.frameGeometry().topLeft(), link_.mapTo(&dialog_, QPoint()),
                           *firstCentre_));
}

}  // namespace melvorin
