/*
 * A frameless window whose text and size are settled once in the constructor. showOver places it
 * at a link with the functions of popup_placement and then activates it, because losing activation
 * is one of the two things that hide it; the other is a press on the text. The limits for placing
 * it are worked out at the first showing and kept for later ones.
 */
#include "info/karaoke_popup.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QtMath>
#include <algorithm>

#include "info/project_addresses.h"

namespace melvorin {

namespace {

constexpr int kWidth = 493;
constexpr int kHeight = 144;
constexpr int kBorder = 1;

QString popupText() {
  return QString::fromUtf8(
             "Если Вы никогда раньше не слышали о караоке на компьютере, значит пришло время познакомиться. Итак, с "
             "помощью Вашего компьютера и микрофона Вы можете доставить себе и своим близким множество приятных "
             "минут. А любые караоке файлы (песни) и программы для их воспроизведеия Вы сможете найти в интернете, "
             "набрав в любом поисковике запрос \"караоке\", \"karaoke\". Я не привожу здесь никаких конкретных "
             "ссылок только потому, что они очень часто меняются. Но гарантирую Вам, что в руснете (и во всем "
             "остальном интернете) есть такое большое количество караоке файлов, что ВЫ без труда их найдете. А эта "
             "программа поможет Вам сформировать красивую и удобную коллекцию. Если у Вас появятся вопросы или "
             "предложения, пишите мне на ") +
         QString::fromLatin1(kProjectMail) + QString::fromUtf8(". Удачи Вам. :)");
}

}  // namespace

TForm22::TForm22(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), text_(new QTextEdit(this)) {
  setObjectName(QStringLiteral("TForm22"));
  setAutoFillBackground(true);
  QPalette paleYellow = palette();
  paleYellow.setColor(QPalette::Window, QColor(239, 247, 102));
  setPalette(paleYellow);

  text_->setObjectName(QStringLiteral("Memo1"));
  text_->setReadOnly(true);
  text_->setFrameShape(QFrame::NoFrame);
  text_->setPlainText(popupText());
  QFont small = text_->font();
  small.setPixelSize(11);
  text_->setFont(small);
  text_->document()->setDocumentMargin(2);
  text_->setStyleSheet(QStringLiteral("QTextEdit { background: rgb(251, 238, 125); }"));
  // Presses on a text field go to its viewport, so that is the object to watch.
  text_->viewport()->installEventFilter(this);
  auto* layout = new QVBoxLayout(this);
  // The window's own colour shows through this margin as a thin edge around the text.
  layout->setContentsMargins(kBorder, kBorder, kBorder, kBorder);
  layout->addWidget(text_);

  // The whole text shows, without a scroll bar: the window grows as high as the font that the system
  // gives for the original's needs.
  text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  text_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QTextDocument& document = *text_->document();
  // Wraps the text at the width the field will get, 493 - 2 = 491, so that the document's height
  // is the real one. The font and the document margin have to be set before this.
  document.setTextWidth(kWidth - 2 * kBorder);
  // A document 150.2 high makes the window 151 + 2 = 153 high; one of 120 leaves it at 144.
  setFixedSize(kWidth, std::max(kHeight, qCeil(document.size().height()) + 2 * kBorder));
}

void TForm22::showOver(const QWidget& window, const QWidget& link) {
  // An available area of 1920 x 1040 at the origin puts a 493 x 144 window at (713, 448), and
  // doubling its centre gives limits of 1918 and 1040.
  if (!limits_) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QPoint centred = screen.center() - rect().center();
    limits_ = doubledCentre({centred.x(), centred.y()}, width(), height());
  }
  // geometry() leaves out the window's frame, and link.pos() counts from the link's parent, so the
  // sum is right only for a direct child of the window.
  const QPoint linkTopLeft = window.geometry().topLeft() + link.pos();
  const ScreenPoint position = popupOverLink(*limits_, {linkTopLeft.x(), linkTopLeft.y()}, width(), height());
  move(position.x, position.y);
  show();
  raise();
  // A window that never became active would get no WindowDeactivate and would stay open.
  activateWindow();
}

bool TForm22::event(QEvent* event) {
  if (event->type() == QEvent::WindowDeactivate) hide();
  return QWidget::event(event);
}

bool TForm22::eventFilter(QObject* watched, QEvent* event) {
  // The press hides the window at once, without waiting for the release, and still goes on to the
  // text field.
  if (watched == text_->viewport() && event->type() == QEvent::MouseButtonPress) hide();
  return QWidget::eventFilter(watched, event);
}

}  // namespace melvorin
