/*
 * Builds the tabbed general settings dialog and ties its controls directly to fields of a shared
 * settings record, so a changed check box or radio button is in the record at once. OK therefore
 * just hides the window, while cancelling copies part of a snapshot back. The snapshot is taken
 * whenever the window becomes active, after the controds have been refreshed from the record. It
 * also holds the on-screen text of the two editable lists, because typed text has no place in the
 * record. Two further settings dialogs are opened from here and refreshed when values are put back
 * or reset.
 */
#include "store/settings_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/cp1251.h"
#include "platform/user_dialogs.h"
#include "store/export_lists.h"
#include "store/settings_combo_box.h"
#include "widgets/dialog_widgets.h"
#include "widgets/qt_text.h"
#include "widgets/settings_sub_dialog.h"

namespace melvorin {

namespace {

// Captions here are UTF-8 literals; texts of the settings record are Windows-1251 and pass through
// toCp1251() and fromCp1251() instead.
QString ui(const char* utf8) { return QString::fromUtf8(utf8); }

QStringList uiList(const std::vector<std::string>& items) {
  QStringList list;
  for (const std::string& item : items) list << QString::fromStdString(item);
  return list;
}

// The values "Отмена" and the close box put back; the rest of the record keeps its changes.
void putBackSnapshotFields(ProgramSettings& target, const ProgramSettings& saved) {
  // The two list indexes are left out because putBackSnapshot() restores them together with their
  // texts. Some fields copied here, such as manyFilesScan and textAddCaption, have no control in
  // this dialog, which is why the other two dialogs are refreshed afterwards.
  target.columnWidthMode = saved.columnWidthMode;
  target.textAddDateTime = saved.textAddDateTime;
  target.textAddCaption = saved.textAddCaption;
  target.excelRowNumbers = saved.excelRowNumbers;
  target.excelHeaderTextColour = saved.excelHeaderTextColour;
  target.excelWidestLineWidths = saved.excelWidestLineWidths;
  target.excelColumnTitles = saved.excelColumnTitles;
  target.excelItalicNumbers = saved.excelItalicNumbers;
  target.excelTableTextColour = saved.excelTableTextColour;
  target.excelHeaderBorderColour = saved.excelHeaderBorderColour;
  target.excelTableBorders = saved.excelTableBorders;
  target.excelAddDateTime = saved.excelAddDateTime;
  target.excelUseList1 = saved.excelUseList1;
  target.excelUseList2 = saved.excelUseList2;
  target.excelAddLine = saved.excelAddLine;
  target.renameErrorMessages = saved.renameErrorMessages;
  target.renamePreview = saved.renamePreview;
  target.excelExtraLine = saved.excelExtraLine;
  target.manyFilesScan = saved.manyFilesScan;
}

QLabel* wrappedText(const char* name, const char* text, QWidget* parent) {
  auto* label = new QLabel(ui(text), parent);
  label->setObjectName(name);
  label->setWordWrap(true);
  return label;
}

QPushButton* button(const char* name, const char* caption, QWidget* parent) {
  auto* pushButton = new QPushButton(ui(caption), parent);
  pushButton->setObjectName(name);
  return pushButton;
}

}  // namespace

// The record, both sub-dialogs and the message service are held by reference and must outlive this
// dialog. The controls' handlers also refer directly to single fields of the record, so it must
// not move either.
TForm10::TForm10(ProgramSettings& settings, SettingsSubDialog& textFormat, SettingsSubDialog& scanSettings,
                 UserDialogs& dialogs, std::string homeFolder, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      settings_(settings),
      textFormat_(textFormat),
      scanSettings_(scanSettings),
      dialogs_(dialogs),
      homeFolder_(std::move(homeFolder)) {
  setWindowTitle(ui("Общие настройки"));

  pages_ = new QTabWidget(this);
  pages_->setObjectName("PageControl1");
  // The braces build the tabs in the order written. makeExcelTab() creates list1_, list2_ and
  // extraLine_, which showSettings() uses without testing for null, so the tabs must exist before
  // it is called. Each page has no parent until addTab() gives it to the tab widget.
  const std::pair<QWidget*, const char*> tabs[] = {{makeGeneralTab(), "Общие"},
                                                   {makeTextFormatTab(), "Текстовый формат"},
                                                   {makeExcelTab(), "Экспорт в Excel"},
                                                   {makeErrorMessagesTab(), "Сообщения об ошибках"},
                                                   {makeScanTab(), "Сканирование"}};
  int number = 1;
  for (const auto& [page, title] : tabs) {
    page->setObjectName(QString("TabSheet%1").arg(number++));
    pages_->addTab(page, ui(title));
  }
  pages_->setCurrentIndex(pages_->count() - 1);

  auto* buttons = new QHBoxLayout;
  connect(addButton(*buttons, "Button4", "&Восстановить значения по умолчанию", this), &QPushButton::clicked, this,
          &TForm10::Button4Click);
  buttons->addStretch();
  addOkAndCancel(
      *buttons, this, "Button2", "Button1", [this] { Button2Click(); }, [this] { Button1Click(); });
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pages_);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // False keeps the built-in texts that makeExcelTab() put into the two lists when no index is
  // stored for them.
  showSettings(false);
}

// Creates the box, makes each toggle write to `field`, and registers the pair so that
// showSettings() can set the box from the field. The caller places it in a layout.
QCheckBox* TForm10::addCheckBox(const char* name, const char* caption, bool& field, QWidget* parent) {
  auto* box = new QCheckBox(ui(caption), parent);
  box->setObjectName(name);
  connect(box, &QCheckBox::toggled, this, [&field](bool on) { field = on; });
  checkBoxes_.emplace_back(box, &field);
  return box;
}

QGroupBox* TForm10::addRadioGroup(const char* name, const char* title, const std::vector<const char*>& items,
                                  std::uint8_t& field, QWidget* parent) {
  auto* frame = new QGroupBox(ui(title), parent);
  frame->setObjectName(name);
  auto* group = new QButtonGroup(frame);
  auto* layout = new QVBoxLayout(frame);
  for (std::size_t i = 0; i < items.size(); ++i) {
    auto* item = new QRadioButton(ui(items[i]), frame);
    // The button's id is its position, the same number the field stores: the first item is 0.
    group->addButton(item, static_cast<int>(i));
    layout->addWidget(item);
  }
  // A new choice toggles two buttons, the one left and the one chosen. The test for `checked` lets
  // the chosen one alone set the field.
  connect(group, &QButtonGroup::idToggled, this, [&field](int id, bool checked) {
    if (checked) field = static_cast<std::uint8_t>(id);
  });
  radioGroups_.emplace_back(group, &field);
  return frame;
}

// The dependent control follows its check box whoever changes the mark.
void TForm10::addDependent(QCheckBox* box, QWidget* dependent) {
  // toggled is emitted on a change and not on registration, so the starting state comes from
  // updateDependentControls().
  connect(box, &QCheckBox::toggled, dependent, &QWidget::setEnabled);
  dependents_.emplace_back(box, dependent);
}

QWidget* TForm10::makeGeneralTab() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(addRadioGroup(
      "RadioGroup1", "Ширина колонок таблицы",
      {"Фиксированная ширина колонок (по умочанию)", "Пользовательские настройки", "По самой широкой строке в столбце"},
      settings_.columnWidthMode, page));
  auto* hints = addCheckBox("CheckBox14", "Всплывающие &подсказки", settings_.showHints, page);
  // Connected after the handler in addCheckBox(), so showHints already holds the new value when
  // showHintsChanged is emitted.
  connect(hints, &QCheckBox::toggled, this, &TForm10::showHintsChanged);
  layout->addWidget(hints);
  layout->addStretch();
  return page;
}

QWidget* TForm10::makeTextFormatTab() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  description_ = wrappedText("StaticText1",
                             "Здесь можно настроить параметры вывода дополнительной информации в текстовом формате "
                             "(когда Вы хотите Сохранить или просто посмотреть информацию из таблицы в текстовом "
                             "формате)",
                             page);
  // A label has no clicked signal, so its mouse presses are caught in eventFilter().
  description_->installEventFilter(this);
  layout->addWidget(description_);
  auto* configure = button("Button3", "Настроить...", page);
  connect(configure, &QPushButton::clicked, this, [this] { bringToFront(textFormat_); });
  layout->addWidget(configure, 0, Qt::AlignLeft);
  layout->addStretch();
  return page;
}

QWidget* TForm10::makeExcelTab() {
  auto* page = new QWidget;
  auto* left = new QVBoxLayout;
  auto* right = new QVBoxLayout;
  ProgramSettings& s = settings_;

  auto* rowNumbers = addCheckBox("CheckBox1", "&Номера строк", s.excelRowNumbers, page);
  auto* italic = addCheckBox("CheckBox5", "Курсив", s.excelItalicNumbers, page);
  QFont italicFont("Times New Roman");
  italicFont.setItalic(true);
  italic->setFont(italicFont);
  addDependent(rowNumbers, italic);
  left->addWidget(rowNumbers);
  auto* indented = new QHBoxLayout;
  indented->addSpacing(20);
  indented->addWidget(italic);
  left->addLayout(indented);
  left->addWidget(addCheckBox("CheckBox2", "Выделение цветом заголовков (текст)", s.excelHeaderTextColour, page));
  left->addWidget(addCheckBox("CheckBox7", "Выделение цветом заголовков (границы)", s.excelHeaderBorderColour, page));
  left->addWidget(addCheckBox("CheckBox15", "Выделение цветом заголовков (заливка)", s.excelHeaderFill, page));
  left->addWidget(addCheckBox("CheckBox6", "Выделение цветом Всей таблицы (текст)", s.excelTableTextColour, page));
  auto* tableBorders = addCheckBox("CheckBox8", "Выделение цветом Всей таблицы (границы)", s.excelTableBorders, page);
  left->addWidget(tableBorders);
  left->addWidget(addCheckBox("CheckBox17", "&Заливка всей таблицы цветом", s.excelTableFill, page));
  auto* borderKind = addRadioGroup("RadioGroup2", "Какие границы рисовать", {"Вертикальные", "Горизонтальные", "Все"},
                                   s.excelBorderKind, page);
  addDependent(tableBorders, borderKind);
  left->addWidget(borderKind);
  left->addWidget(addCheckBox("CheckBox3", "&Ширина колонок по самой широкой строке", s.excelWidestLineWidths, page));
  // Hidden and in no layout, yet still registered: showSettings() keeps the box in step with
  // excelColumnTitles, and the snapshot and the defaults cover that field like the others.
  addCheckBox("CheckBox4", "Названия колонок", s.excelColumnTitles, page)->hide();
  left->addStretch();

  auto* addDateTime = addCheckBox("CheckBox9", "Добавить дату и/или &время", s.excelAddDateTime, page);
  right->addWidget(addDateTime);
  auto* dateTimeKind =
      addRadioGroup("RadioGroup3", "Что будет добавлено", {"Дата", "Время", "Дата и время"}, s.excelDateTimeKind, page);
  addDependent(addDateTime, dateTimeKind);
  right->addWidget(dateTimeKind);

  auto* useList1 = addCheckBox("CheckBox10", "Выбор из списка №1", s.excelUseList1, page);
  list1_ = new SettingsComboBox("ComboBox1", uiList(exportList1Items()), s.excelList1Index, page);
  // Puts a text on screen with no item behind it. setEditText() does not count as typing, so the
  // stored index is untouched; a valid index replaces this text at the first showSettings().
  list1_->setEditText(ui(kExportList1BuiltInText));
  addDependent(useList1, list1_);
  auto* useList2 = addCheckBox("CheckBox11", "Выбор из списка №2", s.excelUseList2, page);
  list2_ = new SettingsComboBox("ComboBox2", uiList(exportList2Items()), s.excelList2Index, page);
  list2_->setEditText(ui(kExportList2BuiltInText));
  addDependent(useList2, list2_);
  auto* addLine = addCheckBox("CheckBox12", "Добавить следующую строку", s.excelAddLine, page);
  extraLine_ = new QLineEdit(page);
  extraLine_->setObjectName("Edit1");
  // textEdited reports typing but not setText(), so showing the record does not write the line
  // back into it.
  connect(extraLine_, &QLineEdit::textEdited, this,
          [this](const QString& text) { settings_.excelExtraLine = toCp1251(text); });
  addDependent(addLine, extraLine_);
  for (QWidget* widget : std::initializer_list<QWidget*>{useList1, list1_, useList2, list2_, addLine, extraLine_})
    right->addWidget(widget);
  right->addStretch();

  auto* layout = new QHBoxLayout(page);
  layout->addLayout(left);
  layout->addSpacing(12);
  layout->addLayout(right);
  return page;
}

QWidget* TForm10::makeErrorMessagesTab() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(
      addCheckBox("CheckBox13", "Сообщения об ошибках при переименовании файлов", settings_.renameErrorMessages, page));
  layout->addWidget(
      addCheckBox("CheckBox18", "Показывать новые имена файлов перед переименованием", settings_.renamePreview, page));
  layout->addStretch();
  return page;
}

QWidget* TForm10::makeScanTab() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  auto* intro = new QLabel(ui("Здесь Вы можите изменить параметры сканирования."), page);
  intro->setObjectName("Label1");
  QPalette navy = intro->palette();
  navy.setColor(QPalette::WindowText, QColor(0, 0, 128));
  intro->setPalette(navy);
  layout->addWidget(intro);
  auto* configure = button("BitBtn1", "Настроить...", page);
  connect(configure, &QPushButton::clicked, this, [this] { bringToFront(scanSettings_); });
  layout->addWidget(configure, 0, Qt::AlignLeft);
  layout->addSpacing(12);
  layout->addWidget(wrappedText("StaticText2",
                                "Совет: если после изменения настроек работа программы стала Вас не устраивать, "
                                "измените все как было или просто нажмите кнопку <Восстановить значения по "
                                "умолчанию> -- все настройки (во всей программе) примут первоначальный вид.",
                                page));
  layout->addStretch();
  return page;
}

// Returns what the box shows, which may be typed or built-in text while the stored index is -1;
// the index alone could not give it.
std::string TForm10::list1Text() const { return toCp1251(list1_->currentText()); }

std::string TForm10::list2Text() const { return toCp1251(list2_->currentText()); }

// Copies the record into the controls. With `clearUnchosenLists` a list without a stored item is
// emptied; otherwise it keeps the text on screen.
void TForm10::showSettings(bool clearUnchosenLists) {
  // A box that changes here runs its toggled handler, which writes the same value back to the
  // field.
  for (const auto& [box, field] : checkBoxes_) box->setChecked(*field);
  for (const auto& [group, field] : radioGroups_) {
    // Limits a stored value to the last button, since button() returns null for an unknown id.
    // With three items, a stored 7 gives min(7, 2) = 2 and selects the third.
    const int last = static_cast<int>(group->buttons().size()) - 1;
    group->button(std::min<int>(*field, last))->setChecked(true);
  }
  list1_->showIndex(clearUnchosenLists);
  list2_->showIndex(clearUnchosenLists);
  const QString extraLine = fromCp1251(settings_.excelExtraLine);
  // Setting an equal text would still move the cursor to the end, and this runs at every
  // activation of the window.
  if (extraLine_->text() != extraLine) extraLine_->setText(extraLine);
  updateDependentControls();
}

void TForm10::showLoadedSettings() {
  // Typed or built-in list texts do not belong to the values just loaded, so a list whose index is
  // -1 is emptied.
  showSettings(true);
  textFormat_.showLoadedSettings();
  // The scan options have no text that a load could empty.
  scanSettings_.showSettings();
}

// Needed besides the connections of addDependent(): a new box is unchecked, so setChecked(false)
// emits nothing. With excelAddLine false, the line edit would otherwise stay enabled.
void TForm10::updateDependentControls() {
  for (const auto& [box, dependent] : dependents_) dependent->setEnabled(box->isChecked());
}

// WindowActivate arrives each time the window gains the focus, also on return from another window,
// so FormActivate() runs more than once while the dialog stays open.
bool TForm10::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate) FormActivate();
  return QDialog::event(event);
}

bool TForm10::eventFilter(QObject* watched, QEvent* event) {
  // The second press of a fast pair arrives as a double click: it counts as a click too.
  const bool pressed = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
  if (watched == description_ && pressed) StaticText1Click();
  return QDialog::eventFilter(watched, event);
}

void TForm10::FormActivate() {
  // Must come before the snapshot: the record may have changed elsewhere, and showing it can write
  // a limited radio value back.
  showSettings(false);
  // The list texts are saved beside the record because a typed text is stored there merely as
  // index -1.
  snapshot_ = {settings_, list1_->currentText(), list2_->currentText()};
  descriptionClicks_ = -1;
  confirmed_ = false;
}

// Restores the record first, then shows it in this dialog and in the two sub-dialogs, whose fields
// are partly among those put back.
void TForm10::putBackSnapshot() {
  putBackSnapshotFields(settings_, snapshot_.values);
  // Writes the index through the box's reference into the record and restores the text. If the
  // snapshot held -1 with a typed text and item 2 was chosen since, the index returns to -1 and
  // the typed text reappears.
  list1_->putBack(snapshot_.values.excelList1Index, snapshot_.list1Text);
  list2_->putBack(snapshot_.values.excelList2Index, snapshot_.list2Text);
  // False is required here, since true would erase the list texts just put back.
  showSettings(false);
  textFormat_.showSettings();
  scanSettings_.showSettings();
}

void TForm10::Button1Click() {
  putBackSnapshot();
  hide();
}

// The controls have already written their values, so nothing is copied. The flag keeps a later
// reject() from undoing them, until FormActivate() clears it.
void TForm10::Button2Click() {
  confirmed_ = true;
  hide();
}

// Escape and the close box end up here through QDialog. Hiding without calling the base method
// means that neither rejected() nor finished() is emitted.
void TForm10::reject() {
  if (!confirmed_) putBackSnapshot();
  hide();
}

// Takes effect at once and hides the window without putBackSnapshot(), so Cancel cannot undo it
// afterwards. The defaults set both list indexes to -1, so showLoadedSettings() leaves the two
// lists empty.
void TForm10::Button4Click() {
  restoreDefaults(settings_, homeFolder_);
  showLoadedSettings();
  // Emitted explicitly because the check box stays silent when showHints was already true.
  emit showHintsChanged(settings_.showHints);
  hide();
}

void TForm10::StaticText1Click() {
  // FormActivate() sets the counter to -1, so the first press makes it 0 and the twelfth makes it
  // 11. Further presses pass 11 and do nothing until the next activation resets it.
  if (++descriptionClicks_ != 11) return;
  dialogs_.message(utf8ToCp1251(
      "Всем приветики!! Москва (Россия), Moscow (Russia)!!!  СУПЕР!!! Всех девушек с восьмым марта (с "
      "наступающем или прошедшем -- не знаю, какое сейчас у Вас число)!!! А написано это 05.03.2003г.  :-) !!!!"));
}

}  // namespace melvorin
