/*
 * Tests the program settings dialog together with the text format and scan dialogs, all three
 * working on one settings record. Changes reach that record as the controls are used; becoming
 * active takes a snapshot, which Cancel and the close box put back, while OK keeps the changes. A
 * few settings lie outside the snapshot and survive Cancel, and restoring the defaults reaches
 * across the three dialogs. The tests therefore activate the dialog first, then compare the record
 * and the controls after each way of ending it.
 */
#include "store/settings_dialog.h"

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTabWidget>

#include "dialogs/dialog_test_helpers.h"
#include "platform/cp1251.h"
#include "scan/scan_settings_dialog.h"
#include "store/program_settings.h"
#include "text/text_format_dialog.h"

namespace melvorin {
namespace {

// Members are built in the order they are declared: the record comes first because the dialogs
// refer to it, and the settings dialog comes after the two it is given.
class SettingsDialogTest : public ::testing::Test {
 protected:
  SettingsDialogTest() {
    // Keeps each switch in order, so a test can tell one signal from two as well as check its
    // value.
    QObject::connect(&dialog, &TForm10::showHintsChanged, [this](bool on) { hintSwitches.push_back(on); });
  }

  // Searches the given window, since the same control names occur in more than one dialog.
  template <typename T = QCheckBox>
  T* control(QWidget& window, const char* name) {
    T* found = window.findChild<T*>(name);
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  QCheckBox* box(const char* name) { return control(dialog, name); }
  QComboBox* combo(QWidget& window, const char* name) { return control<QComboBox>(window, name); }
  QRadioButton* radio(const char* group, int item) {
    // Picks the button by its place among the group's children, counted from 0; at() requires that
    // the item exists.
    return qobject_cast<QRadioButton*>(control<QGroupBox>(dialog, group)->findChildren<QRadioButton*>().at(item));
  }
  // A fast pair of clicks reaches the text as a press and a double click.
  void clickStaticText1(int times, QEvent::Type secondOfPair = QEvent::MouseButtonPress) {
    QLabel* text = control<QLabel>(dialog, "StaticText1");
    for (int i = 0; i < times; ++i) {
      // Odd turns are the second click of a pair. With double clicks asked for, 11 turns give 6
      // presses and 5 double clicks.
      QMouseEvent press(i % 2 == 1 ? secondOfPair : QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2),
                        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(text, &press);
    }
  }

  // Changes every control in the snapshot and some outside it.
  void changeControls() {
    // The snapshot has to be taken before the changes, or Cancel would have nothing older to
    // return to.
    becomeActive(dialog);
    radio("RadioGroup1", 0)->click();
    for (const char* name : {"CheckBox1", "CheckBox2", "CheckBox3", "CheckBox6", "CheckBox7", "CheckBox9", "CheckBox10",
                             "CheckBox11", "CheckBox12", "CheckBox13", "CheckBox15", "CheckBox17", "CheckBox18"})
      box(name)->click();
    radio("RadioGroup2", 0)->click();
    // With no item chosen, the key moves the list from index -1 to its first item.
    pressKey(combo(dialog, "ComboBox1"), Qt::Key_Down);
    typeText(control<QLineEdit>(dialog, "Edit1"), QString::fromUtf8(" и всё"));
    // These boxes belong to the other two dialogs but change the same record, so the settings
    // dialog has to put them back too.
    control(textFormat, "CheckBox1")->click();
    control(textFormat, "CheckBox2")->click();
    control(scanSettings, "CheckBox1")->click();
  }

  // A home folder with Cyrillic letters, in the encoding of the settings, so a wrong conversion
  // would show in the paths.
  const std::string home = utf8ToCp1251("/home/юзер");
  ProgramSettings settings = defaultSettings(home);
  RecordingDialogs dialogs;
  TForm9 textFormat{settings};
  TForm3 scanSettings{settings};
  TForm10 dialog{settings, textFormat, scanSettings, dialogs, home};
  std::vector<bool> hintSwitches;
};

TEST_F(SettingsDialogTest, OpensOnTheScanTabFirstAndThenOnTheTabShownLast) {
  auto* pages = control<QTabWidget>(dialog, "PageControl1");
  becomeActive(dialog);
  EXPECT_EQ(pages->tabText(pages->currentIndex()), QString::fromUtf8("Сканирование"));
  // The tab at index 2 must still be in front after the dialog is ended with OK and becomes active
  // again.
  pages->setCurrentIndex(2);
  click(dialog, "Button2");
  becomeActive(dialog);
  EXPECT_EQ(pages->tabText(pages->currentIndex()), QString::fromUtf8("Экспорт в Excel"));
}

TEST_F(SettingsDialogTest, ShowsTheRecordWhenItBecomesActive) {
  // Set after the dialog is built, so what the controls show must have been read on activation.
  settings.excelAddLine = true;
  settings.columnWidthMode = 200;  // beyond the last item
  settings.excelList2Index = 3;
  becomeActive(dialog);
  EXPECT_TRUE(box("CheckBox12")->isChecked());
  EXPECT_TRUE(control<QLineEdit>(dialog, "Edit1")->isEnabled());
  EXPECT_EQ(control<QLineEdit>(dialog, "Edit1")->text(), QString::fromUtf8("Вся ЖИЗНЬ -- Праздник!"));
  // The width mode 200 falls back to the last button, index 2, instead of leaving the group empty.
  EXPECT_TRUE(radio("RadioGroup1", 2)->isChecked());
  EXPECT_EQ(dialog.list2Text(), "That's all!!!");
  EXPECT_EQ(dialog.list1Text(), utf8ToCp1251("Коллекция")) << "no item chosen: the built-in text";
}

TEST_F(SettingsDialogTest, HintsSwitchedOffStayOffAfterCancel) {
  becomeActive(dialog);
  box("CheckBox14")->click();
  EXPECT_FALSE(settings.showHints);
  // The switch is announced at the click, without waiting for OK.
  EXPECT_EQ(hintSwitches, std::vector<bool>{false});
  click(dialog, "Button1");
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_FALSE(settings.showHints);
  EXPECT_FALSE(box("CheckBox14")->isChecked());
  // Still a single signal: Cancel neither brings the hints back nor announces them again.
  EXPECT_EQ(hintSwitches, std::vector<bool>{false});
}

TEST_F(SettingsDialogTest, RowNumbersSwitchItalicAtOnceAndCancelBringsBoth) {
  becomeActive(dialog);
  box("CheckBox1")->click();
  EXPECT_FALSE(settings.excelRowNumbers);
  // CheckBox5 depends on the row numbers, so it is disabled with them and must be enabled again
  // when Cancel restores the tick.
  EXPECT_FALSE(box("CheckBox5")->isEnabled());
  click(dialog, "Button1");
  EXPECT_TRUE(settings.excelRowNumbers);
  EXPECT_TRUE(box("CheckBox1")->isChecked());
  EXPECT_TRUE(box("CheckBox5")->isEnabled());
}

TEST_F(SettingsDialogTest, EachCheckBoxEnablesItsDependentControl) {
  becomeActive(dialog);
  const std::pair<const char*, QWidget*> pairs[] = {{"CheckBox1", box("CheckBox5")},
                                                    {"CheckBox8", control<QGroupBox>(dialog, "RadioGroup2")},
                                                    {"CheckBox9", control<QGroupBox>(dialog, "RadioGroup3")},
                                                    {"CheckBox10", combo(dialog, "ComboBox1")},
                                                    {"CheckBox11", combo(dialog, "ComboBox2")},
                                                    {"CheckBox12", control<QLineEdit>(dialog, "Edit1")}};
  for (const auto& [name, dependent] : pairs) {
    // Two clicks pass through both states whatever the box starts with, and leave it as it was.
    for (int turn = 0; turn < 2; ++turn) {
      box(name)->click();
      EXPECT_EQ(dependent->isEnabled(), box(name)->isChecked()) << name;
    }
  }
}

TEST_F(SettingsDialogTest, CancelPutsBackTheSnapshotAndKeepsTheRest) {
  const ProgramSettings before = settings;
  changeControls();
  ProgramSettings changed = settings;
  // Makes sure that the changes really arrived; otherwise the comparison after Cancel would pass
  // without proving anything.
  ASSERT_NE(changed.excelList1Index, -1);
  ASSERT_EQ(changed.excelExtraLine, before.excelExtraLine + utf8ToCp1251(" и всё"));

  click(dialog, "Button1");

  // Outside the snapshot: the fill boxes, the border kind.
  ProgramSettings expected = before;
  // Starts from the old record and takes over just what Cancel leaves alone. The border kind is 0
  // because changeControls picked the first button of RadioGroup2.
  expected.excelHeaderFill = changed.excelHeaderFill;
  expected.excelTableFill = changed.excelTableFill;
  expected.excelBorderKind = 0;
  // Comparing whole records also catches a setting that Cancel forgets or changes by mistake.
  EXPECT_EQ(settings, expected);
  EXPECT_EQ(dialog.list1Text(), utf8ToCp1251("Коллекция"));
  EXPECT_EQ(control<QLineEdit>(dialog, "Edit1")->text(), QString::fromUtf8("Вся ЖИЗНЬ -- Праздник!"));
  // Cancel restores the controls of the other dialogs as well, so they do not disagree with the
  // record.
  EXPECT_FALSE(control(textFormat, "CheckBox2")->isChecked());
  EXPECT_FALSE(control(scanSettings, "CheckBox1")->isChecked());
  EXPECT_TRUE(box("CheckBox1")->isChecked());
}

TEST_F(SettingsDialogTest, CloseBoxPutsBackUnlessOkWasPressed) {
  changeControls();
  const ProgramSettings changed = settings;
  click(dialog, "Button2");
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(settings, changed);

  // Activating again takes a new snapshot, now of the values accepted with OK. The close box
  // returns to these and not to the ones from the first opening.
  becomeActive(dialog);
  box("CheckBox13")->click();
  dialog.close();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(settings, changed) << "the close box goes back to the values it became active with";
}

TEST_F(SettingsDialogTest, RestoreDefaultsAcrossTheProgram) {
  changeControls();
  box("CheckBox14")->click();
  pressKey(combo(dialog, "ComboBox2"), Qt::Key_Down);
  pressKey(combo(textFormat, "ComboBox1"), Qt::Key_Down);
  // Ten distinct widths show which ones the restore touches: the first seven get their defaults,
  // while 8, 9 and 10 stay.
  settings.storedColumnWidths = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  settings.complexRenameListIndex = 3;
  // The copy folder and the smart rename condition are not part of the restore and must come
  // through unchanged.
  settings.copyTargetFolder = "/elsewhere/";
  settings.smartRenameCondition = 1;
  // Drops the signal from CheckBox14 above, so the check below sees what the restore itself sends.
  hintSwitches.clear();

  click(dialog, "Button4");

  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(hintSwitches.back(), true);
  EXPECT_TRUE(box("CheckBox14")->isChecked());
  EXPECT_EQ(settings.complexRenameListIndex, 16);
  EXPECT_EQ(settings.storedColumnWidths, (std::array<std::int32_t, 10>{60, 60, 75, 60, 60, 60, 60, 8, 9, 10}));
  EXPECT_EQ(settings.copyTargetFolder, "/elsewhere/");
  EXPECT_EQ(settings.smartRenameCondition, 1);
  EXPECT_EQ(settings.lastScanFolder, home + "/");
  // The restored line differs from the one a fresh record starts with, "Вся ЖИЗНЬ -- Праздник!",
  // so restoring is not the same as calling defaultSettings again.
  EXPECT_EQ(settings.excelExtraLine, utf8ToCp1251("Всем ПрИвЕтИк!"));
  // The restore leaves these lists with neither an item nor a text, whereas Cancel shows the
  // built-in text when no item is chosen.
  for (QComboBox* list : {combo(dialog, "ComboBox1"), combo(dialog, "ComboBox2"), combo(textFormat, "ComboBox1")}) {
    EXPECT_EQ(list->currentText(), QString()) << list->objectName().toStdString();
    EXPECT_EQ(list->currentIndex(), -1);
  }
  EXPECT_EQ(settings.excelList1Index, -1);
  EXPECT_EQ(settings.textCaptionIndex, -1);
  EXPECT_EQ(control<QLineEdit>(dialog, "Edit1")->text(), QString::fromUtf8("Всем ПрИвЕтИк!"));
  EXPECT_TRUE(control(textFormat, "CheckBox1")->isChecked());
  // A fresh record has this box unticked, another place where the restored values differ from the
  // starting ones.
  EXPECT_TRUE(control(textFormat, "CheckBox2")->isChecked());
  EXPECT_FALSE(control(scanSettings, "CheckBox1")->isChecked());
  EXPECT_TRUE(radio("RadioGroup2", 2)->isChecked());
  EXPECT_TRUE(radio("RadioGroup1", 2)->isChecked());

  becomeActive(dialog);
  dialog.close();
  EXPECT_EQ(combo(dialog, "ComboBox1")->currentText(), QString()) << "hiding is not closing: nothing put back";
}

TEST_F(SettingsDialogTest, TwelfthClickOnTheDescriptionGreetsAndTheThirteenthDoesNot) {
  becomeActive(dialog);
  clickStaticText1(11);
  EXPECT_TRUE(dialogs.messages.empty());
  clickStaticText1(1);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(cp1251ToUtf8(dialogs.messages[0]),
            "Всем приветики!! Москва (Россия), Moscow (Russia)!!!  СУПЕР!!! Всех девушек с восьмым марта (с "
            "наступающем или прошедшем -- не знаю, какое сейчас у Вас число)!!! А написано это 05.03.2003г.  :-) "
            "!!!!");
  // These clicks bring the count to 32. A greeting at each multiple of 12 would come again at the
  // 24th, so the unchanged size shows that it comes once per activation.
  clickStaticText1(20);
  EXPECT_EQ(dialogs.messages.size(), 1u);

  becomeActive(dialog);
  clickStaticText1(12);
  EXPECT_EQ(dialogs.messages.size(), 2u) << "becoming active starts the count again";
}

TEST_F(SettingsDialogTest, FastClicksOnTheDescriptionCountTheirDoubleClicks) {
  becomeActive(dialog);
  // Six presses and five double clicks make 11, one short of the greeting. If double clicks were
  // ignored, the next click would be the 7th and bring no message.
  clickStaticText1(11, QEvent::MouseButtonDblClick);
  EXPECT_TRUE(dialogs.messages.empty());
  clickStaticText1(1);
  EXPECT_EQ(dialogs.messages.size(), 1u);
}

TEST_F(SettingsDialogTest, TypedListTextChoosesNoItem) {
  becomeActive(dialog);
  pressKey(combo(dialog, "ComboBox2"), Qt::Key_Down);
  EXPECT_EQ(settings.excelList2Index, 0);
  auto* edit = combo(dialog, "ComboBox2")->lineEdit();
  // Selecting the old text makes the first typed letter replace it instead of adding to the item's
  // text.
  edit->selectAll();
  typeText(edit, QString::fromUtf8("Сборник"));
  // Typed text has no index, so the record goes back to -1 and the words themselves come from
  // list2Text().
  EXPECT_EQ(settings.excelList2Index, -1);
  EXPECT_EQ(dialog.list2Text(), utf8ToCp1251("Сборник"));
}

TEST_F(SettingsDialogTest, ShowLoadedSettingsEmptiesListsWithNoItem) {
  // Called without activation: lists with no item become empty here, while becoming active fills
  // the first one with "Коллекция".
  dialog.showLoadedSettings();
  EXPECT_EQ(dialog.list1Text(), "");
  EXPECT_EQ(dialog.list2Text(), "");
  EXPECT_EQ(textFormat.captionText(), "");
}

}  // namespace
}  // namespace melvorin
