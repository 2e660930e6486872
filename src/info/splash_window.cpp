/*
 * A frameless splash window of fixed size with a picture painted in code and a version line
 * beneath it. SplashPicture redraws the whole scene at each paint event and keeps no state of its
 * own. The window centres itself each time it is shown and hides on a mouse press; its children do
 * not handle presses, so a click on them reaches it as well. Hiding keeps the window, so its
 * holder can show it again.
 */
#include "info/splash_window.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <cmath>

namespace melvorin {

namespace {

// The program's picture: a microphone among notes under the program's name. Mouse presses go on to
// the window, which hides itself.
class SplashPicture : public QWidget {
 public:
  explicit SplashPicture(QWidget* parent) : QWidget(parent) {}

 protected:
  // Paints from back to front: the sky covers the whole area, and the notes, the microphone and
  // the title go over it in turn. Another order would hide the earlier parts.
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = rect();

    QLinearGradient sky(area.topLeft(), area.bottomLeft());
    sky.setColorAt(0, QColor(25, 35, 90));
    sky.setColorAt(1, QColor(90, 40, 120));
    painter.fillRect(area, sky);

    paintNotes(painter);
    // With its centre at 175 the microphone reaches from 91 to 280, which leaves it clear of the
    // title's band at 296.
    paintMicrophone(painter, QPointF(area.width() * 0.5, 175));

    QFont title("DejaVu Serif");
    title.setPixelSize(54);
    title.setBold(true);
    title.setItalic(true);
    painter.setFont(title);
    painter.setPen(QColor(255, 215, 90));
    // The title is centred in a band 70 high that ends at 366, inside the picture's 386.
    painter.drawText(QRectF(0, 296, area.width(), 70), Qt::AlignCenter, QStringLiteral("Melvorin"));
  }

 private:
  // `head` is the centre of the note's head and `size` half its length. The caller sets the brush,
  // which colours the head, the stem and the flag alike.
  static void paintNote(QPainter& painter, QPointF head, double size) {
    painter.save();
    painter.translate(head);
    // Tilts the head with its right end up. The surrounding save and restore keep the turn away
    // from the stem and the flag, which use unrotated coordinates.
    painter.rotate(-20);
    painter.drawEllipse(QPointF(0, 0), size, size * 0.7);
    painter.restore();
    const QPointF stemTop(head.x() + size * 0.9, head.y() - size * 3.5);
    // The stem's right edge meets the head's width at `size`. For the note of size 14 at x 70 it
    // runs from 80.5 to 84 and is 49 high.
    painter.drawRect(QRectF(head.x() + size * 0.75, stemTop.y(), size * 0.25, size * 3.5));
    QPainterPath flag(stemTop);
    flag.cubicTo(stemTop + QPointF(size * 1.2, size * 0.8), stemTop + QPointF(size * 1.6, size * 1.6),
                 stemTop + QPointF(size * 0.9, size * 2.6));
    // The flag is a stroked curve, not a filled shape, so the pen borrows the brush's colour.
    // Restoring brings back the empty pen and the brush for the next shape.
    painter.save();
    painter.setPen(QPen(painter.brush().color(), size * 0.25));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(flag);
    painter.restore();
  }

  static void paintNotes(QPainter& painter) {
    painter.setPen(Qt::NoPen);
    // Positions are pixels within the picture of 514 x 386; they do not follow a change of its
    // size.
    const struct {
      double x, y, size;
      QColor colour;
    } notes[] = {{70, 120, 14, QColor(120, 200, 255)},  {130, 220, 10, QColor(255, 160, 200)},
                 {380, 100, 12, QColor(160, 255, 170)}, {440, 210, 15, QColor(255, 230, 120)},
                 {60, 270, 9, QColor(255, 200, 120)},   {460, 60, 8, QColor(200, 170, 255)}};
    for (const auto& note : notes) {
      painter.setBrush(note.colour);
      paintNote(painter, QPointF(note.x, note.y), note.size);
    }
  }

  // Uses the same shapes and numbers as paintMicrophone in program_picture.cpp, so a change to the
  // microphone has to be made in both places for the splash and the icon to match. Inside this
  // class the plain name means this method.
  static void paintMicrophone(QPainter& painter, QPointF centre) {
    const double head = 42;
    painter.setPen(QPen(QColor(200, 200, 210), 6, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawArc(QRectF(centre.x() - 58, centre.y() - 40, 116, 110), 200 * 16, 140 * 16);
    painter.drawLine(centre + QPointF(0, 70), centre + QPointF(0, 100));
    painter.drawLine(centre + QPointF(-30, 102), centre + QPointF(30, 102));

    QLinearGradient body(centre.x() - 22, 0, centre.x() + 22, 0);
    body.setColorAt(0, QColor(90, 90, 100));
    body.setColorAt(0.5, QColor(220, 220, 230));
    body.setColorAt(1, QColor(90, 90, 100));
    painter.setPen(Qt::NoPen);
    painter.setBrush(body);
    painter.drawRoundedRect(QRectF(centre.x() - 20, centre.y() - 10, 40, 70), 12, 12);

    // The gradient's centre lies up and to the left of the head's, which puts the highlight there
    // and darkens the opposite side.
    QRadialGradient grille(centre + QPointF(-12, -60), head * 1.6);
    grille.setColorAt(0, QColor(250, 250, 255));
    grille.setColorAt(1, QColor(110, 110, 125));
    painter.setBrush(grille);
    painter.drawEllipse(centre + QPointF(0, -42), head, head);
    painter.setPen(QPen(QColor(80, 80, 95, 160), 1.5));
    for (int line = -3; line <= 3; ++line) {
      const double y = centre.y() - 42 + line * 10;
      // Shortened by 4 at both ends, so that the bars stop short of the head's outline.
      const double half = std::sqrt(head * head - (line * 10.0) * (line * 10.0)) - 4;
      painter.drawLine(QPointF(centre.x() - half, y), QPointF(centre.x() + half, y));
    }
  }
};

}  // namespace

TSplashForm::TSplashForm(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
  setObjectName("SplashForm");
  setWindowTitle(QString::fromUtf8("Заставка"));
  setFixedSize(520, 456);
  setAutoFillBackground(true);
  QPalette skyBlue = palette();
  skyBlue.setColor(QPalette::Window, QColor(166, 202, 240));
  setPalette(skyBlue);

  auto* picture = new SplashPicture(this);
  picture->setObjectName("Image1");
  // Leaves a border of 3 pixels at the left, top and right, where the window's sky blue shows. The
  // picture ends at 389, above the version line at 400.
  picture->setGeometry(3, 3, 514, 386);
  picture->setToolTip(QString::fromUtf8("Кликните, чтобы закрыть окно"));

  auto* version = new QLabel(QString::fromUtf8("Версия 2.1"), this);
  version->setObjectName("Label1");
  QFont bold = version->font();
  bold.setPixelSize(19);
  bold.setBold(true);
  version->setFont(bold);
  QPalette maroon = version->palette();
  maroon.setColor(QPalette::WindowText, QColor(128, 0, 0));
  version->setPalette(maroon);
  version->setAlignment(Qt::AlignCenter);
  // The label spans the full width of 520 and centres its own text, so the text need not be
  // measured.
  version->setGeometry(0, 400, 520, 40);
}

// Runs at each showing, so the window returns to the middle of the primary screen's available
// area. Without a primary screen it is not moved.
void TSplashForm::showEvent(QShowEvent* event) {
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
  QWidget::showEvent(event);
}

// Any mouse button hides the window.
void TSplashForm::mousePressEvent(QMouseEvent*) { hide(); }

}  // namespace melvorin
