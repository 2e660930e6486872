/*
 * Checks the splash window's fixed size, missing frame and picture tooltip, then that a left press
 * on either the picture or the form itself hides it.
 */
#include "info/splash_window.h"

#include <gtest/gtest.h>

#include <QMouseEvent>

#include "dialogs/dialog_test_helpers.h"

namespace melvorin {
namespace {

TEST(SplashWindow, ShowsThePictureWithItsHintAndHidesOnAClick) {
  TSplashForm splash;
  EXPECT_EQ(splash.size(), QSize(520, 456));
  EXPECT_TRUE(splash.windowFlags() & Qt::FramelessWindowHint);
  auto* picture = splash.findChild<QWidget*>("Image1");
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->size(), QSize(514, 386));
  EXPECT_EQ(picture->toolTip(), QString::fromUtf8("Кликните, чтобы закрыть окно"));

  for (QWidget* target : {picture, static_cast<QWidget*>(&splash)}) {
    // The first pass leaves the window hidden, so without showing it again the second check would
    // pass whatever the press did.
    splash.show();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), QPointF(10, 10), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    EXPECT_FALSE(splash.isVisible()) << target->objectName().toStdString();
  }
}

}  // namespace
}  // namespace melvorin
