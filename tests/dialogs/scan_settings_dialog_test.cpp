/*
 * Checks that the scan options dialog writes each tick into the settings record at once, and that
 * ending it either keeps the changes or puts the old values back. Becoming active is the turning
 * point: the boxes are then filled from the record, and those values are what Cancel and the close
 * box return to. One parameterised test covers the three endings.
 */
#include "scan/scan_settings_dialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>

#include "dialogs/dialog_test_helpers.h"
#include "store/program_settings.h"
#include "support/test_names.h"

namespace melvorin {
namespace {

struct ScanDialogCase {
  const char* name;  // how the dialog is ended
  // Applies to the record and the boxes alike, which must agree after the dialog ends.
  bool keepsChange;
};

class ScanSettingsDialogTest : public ::testing::TestWithParam<ScanDialogCase> {};

TEST_P(ScanSettingsDialogTest, EndingKeepsOrPutsBackTheOptions) {
  ProgramSettings settings = defaultSettings("/home/u");
  TForm3 dialog(settings);
  becomeActive(dialog);
  auto* manyFiles = dialog.findChild<QCheckBox*>("CheckBox1");
  auto* keepMissing = dialog.findChild<QCheckBox*>("CheckBox2");
  // Both boxes must start unticked, or the clicks below would clear them and the later checks
  // would mean the opposite.
  ASSERT_FALSE(manyFiles->isChecked());
  ASSERT_FALSE(keepMissing->isChecked());
  EXPECT_EQ(keepMissing->text(), QString::fromUtf8("Оставить отсутствующие файлы"));

  manyFiles->click();
  keepMissing->click();
  EXPECT_TRUE(settings.manyFilesScan) << "a change reaches the record at once";
  EXPECT_TRUE(settings.updateKeepMissing);

  // A std::string, so that the comparisons below look at the text and not at pointers.
  const std::string ending = GetParam().name;
  if (ending == "close box")
    dialog.close();
  else
    click(dialog, ending == "OK" ? "Button1" : "Button2");
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(settings.manyFilesScan, GetParam().keepsChange);
  EXPECT_EQ(manyFiles->isChecked(), GetParam().keepsChange);
  EXPECT_EQ(settings.updateKeepMissing, GetParam().keepsChange);
  EXPECT_EQ(keepMissing->isChecked(), GetParam().keepsChange);
}

INSTANTIATE_TEST_SUITE_P(Endings, ScanSettingsDialogTest,
                         ::testing::Values(ScanDialogCase{"OK", true}, ScanDialogCase{"Cancel", false},
                                           ScanDialogCase{"close box", false}),
                         test::CaseName());

TEST(ScanSettingsDialog, ShowsTheRecordWhenItBecomesActive) {
  ProgramSettings settings = defaultSettings("/home/u");
  TForm3 dialog(settings);
  // Changed after the dialog is built, so a box filled in the constructor would still show the old
  // value.
  settings.manyFilesScan = true;
  becomeActive(dialog);
  EXPECT_TRUE(dialog.findChild<QCheckBox*>("CheckBox1")->isChecked());
  dialog.close();
  EXPECT_TRUE(settings.manyFilesScan) << "the state it became active with is what the close box puts back";
}

}  // namespace
}  // namespace melvorin
