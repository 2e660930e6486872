#pragma once

#include <QIcon>
#include <QPointF>

class QPainter;

namespace melvorin {

// The microphone of the program's pictures (the splash and the icon), its body's centre at `centre`: a
// head 84 pixels across above it, the stand 102 pixels below.
void paintMicrophone(QPainter& painter, QPointF centre);

// The program's icon: the microphone on a round badge in the splash's night colours, at the usual sizes.
QIcon programIcon();

}  // namespace melvorin
