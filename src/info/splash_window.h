#pragma once

#include <QWidget>

namespace melvorin {

// "Заставка": the program's picture and version, without a frame, centred on the desktop. A click on the
// picture or anywhere on the window hides it. Children: Image1 (the picture), Label1 (the version).
class TSplashForm : public QWidget {
  Q_OBJECT

 public:
  explicit TSplashForm(QWidget* parent = nullptr);

 protected:
  void showEvent(QShowEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
};

}  // namespace melvorin
