/*
 * Draws a microphone from plain shapes and renders it on a round badge at seven sizes for the
 * icon. The shapes use fixed units around the body's centre; iconPixmap moves and scales the
 * painter, so one drawing serves each size.
 */
#include "info/program_picture.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QRadialGradient>
#include <cmath>

namespace melvorin {

namespace {

// The microphone's extent around its body's centre.
constexpr double kMicrophoneTop = -84;
// Both ends follow from paintMicrophone: the head's top is -42 - 42 = -84, and the base line at
// 102 plus half its pen of 6 gives 105. They have to change with the drawing.
constexpr double kMicrophoneBottom = 105;

QPixmap iconPixmap(int size) {
  QPixmap pixmap(size, size);
  // A new pixmap's contents are undefined, and the corners outside the badge must stay clear.
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  QLinearGradient night(0, 0, 0, size);
  night.setColorAt(0, QColor(25, 35, 90));
  night.setColorAt(1, QColor(90, 40, 120));
  painter.setPen(Qt::NoPen);
  painter.setBrush(night);
  painter.drawEllipse(QRectF(0, 0, size, size));

  // The microphone's 189 units fill 72% of the badge: at size 256 the scale is about 0.975.
  const double scale = size * 0.72 / (kMicrophoneBottom - kMicrophoneTop);
  // The extent's middle lies 10.5 units below the body's centre, so the drawing is shifted up by
  // that much, scaled, to sit centred.
  painter.translate(size / 2.0, size / 2.0 - (kMicrophoneTop + kMicrophoneBottom) / 2 * scale);
  painter.scale(scale, scale);
  paintMicrophone(painter, QPointF(0, 0));
  return pixmap;
}

}  // namespace

// Changes the painter's pen and brush and does not restore them.
void paintMicrophone(QPainter& painter, QPointF centre) {
  const double head = 42;
  painter.setPen(QPen(QColor(200, 200, 210), 6, Qt::SolidLine, Qt::RoundCap));
  painter.setBrush(Qt::NoBrush);
  // Angles are in sixteenths of a degree, counterclockwise from three o'clock: 200 to 340 degrees
  // is the lower part of the ellipse, the holder's curve.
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

  QRadialGradient grille(centre + QPointF(-12, -60), head * 1.6);
  grille.setColorAt(0, QColor(250, 250, 255));
  grille.setColorAt(1, QColor(110, 110, 125));
  painter.setBrush(grille);
  painter.drawEllipse(centre + QPointF(0, -42), head, head);
  painter.setPen(QPen(QColor(80, 80, 95, 160), 1.5));
  for (int line = -3; line <= 3; ++line) {
    const double y = centre.y() - 42 + line * 10;
    // Each bar is a chord of the head shortened by 4 at both ends: half-length 38 in the middle
    // and about 25.4 at the outermost bars. Offsets up to 30 stay below the radius of 42, so the
    // root is real.
    const double half = std::sqrt(head * head - (line * 10.0) * (line * 10.0)) - 4;
    painter.drawLine(QPointF(centre.x() - half, y), QPointF(centre.x() + half, y));
  }
}

// Pixmaps need a running QGuiApplication, so this cannot be called before one exists.
QIcon programIcon() {
  QIcon icon;
  for (const int size : {16, 24, 32, 48, 64, 128, 256}) icon.addPixmap(iconPixmap(size));
  return icon;
}

}  // namespace melvorin
