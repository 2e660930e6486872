/*
 * Drives the caption dialog through its widgets and watches two results: the settings record it
 * was built on, and the caption text it reports. Edits reach the record while the dialog is still
 * open, so the ways of leaving differ in what they put back. Each leaving test starts from the
 * same changes and then takes one way out: Cancel, the close box or OK.
 */
#include "text/text_format_dialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "dialogs/dialog_test_helpers.h"
#include "platform/cp1251.h"
#include "store/program_settings.h"

namespace melvorin {
namespace {

class TextFormatDialogTest : public ::testing::Test {
 protected:
  QCheckBox* dateTime() { return dialog.findChild<QCheckBox*>("CheckBox1"); }
  QCheckBox* addCaption() { return dialog.findChild<QCheckBox*>("CheckBox2"); }
  QComboBox* caption() { return dialog.findChild<QComboBox*>("ComboBox1"); }

  // Checks both boxes and types a caption of one's own.
  void changeEverything() {
    becomeActive(dialog);
    dateTime()->click();
    addCaption()->click();
    // With the old caption selected, the typed text replaces it instead of being added to it.
    caption()->lineEdit()->selectAll();
    typeText(caption()->lineEdit(), QString::fromUtf8("Моя коллекция"));
  }

  // Must stay declared before the dialog: members are initialized in order of declaration, and the
  // dialog is built from this record.
  ProgramSettings settings = defaultSettings("/home/u");
  TForm9 dialog{settings};
};

TEST_F(TextFormatDialogTest, StartsWithTheBuiltInCaptionAndFollowsTheCheckBoxAtOnce) {
  EXPECT_EQ(dialog.captionText(), "Made in Earth");
  EXPECT_EQ(caption()->count(), 8);
  becomeActive(dialog);
  EXPECT_FALSE(caption()->isEnabled());
  addCaption()->click();
  EXPECT_TRUE(caption()->isEnabled());
  EXPECT_TRUE(settings.textAddCaption);
}

TEST_F(TextFormatDialogTest, ChangesReachTheRecordAtOnce) {
  changeEverything();
  EXPECT_TRUE(settings.textAddDateTime);
  EXPECT_TRUE(settings.textAddCaption);
  EXPECT_EQ(settings.textCaptionIndex, -1) << "a typed caption chooses no item";
  EXPECT_EQ(dialog.captionText(), utf8ToCp1251("Моя коллекция"));

  // The typed caption left the index at -1, so the key has to land on a list item, and the record
  // must follow it.
  pressKey(caption(), Qt::Key_Down);
  EXPECT_EQ(settings.textCaptionIndex, caption()->currentIndex());
  EXPECT_GE(settings.textCaptionIndex, 0);
}

TEST_F(TextFormatDialogTest, CancelPutsBackChecksAndCaption) {
  changeEverything();
  click(dialog, "Button2");
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_FALSE(settings.textAddDateTime);
  EXPECT_FALSE(settings.textAddCaption);
  // The box was enabled by the check in changeEverything, so undoing the check has to disable it
  // again.
  EXPECT_FALSE(caption()->isEnabled());
  EXPECT_EQ(dialog.captionText(), "Made in Earth");
}

TEST_F(TextFormatDialogTest, CloseBoxPutsBackChecksButKeepsTheCaption) {
  changeEverything();
  dialog.close();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_FALSE(settings.textAddDateTime);
  EXPECT_FALSE(settings.textAddCaption);
  EXPECT_EQ(dialog.captionText(), utf8ToCp1251("Моя коллекция"));
}

TEST_F(TextFormatDialogTest, OkKeepsEverything) {
  changeEverything();
  click(dialog, "Button1");
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_TRUE(settings.textAddDateTime);
  EXPECT_TRUE(settings.textAddCaption);
  EXPECT_EQ(dialog.captionText(), utf8ToCp1251("Моя коллекция"));
}

}  // namespace
}  // namespace melvorin
