#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

// Window tests share one application object, on the offscreen platform; the program's state (the rename
// journal) goes to a folder of the run, never to the user's.
int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  const QTemporaryDir state;
  qputenv("XDG_STATE_HOME", state.path().toLocal8Bit());
  QApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
