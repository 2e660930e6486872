/*
 * Builds a fixed-size dialog in code and turns what the user does in it into signals: OK sends the
 * id of the checked choice, a click on the link label and the close box send notices of their own.
 * Each activation of the window also runs the settings step, which announces the load's outcome
 * unless the store answers that the settings are loaded already. The dialog closes by hiding, so
 * the same object can be shown again, and the work behind each signal is left to whoever is
 * connected.
 */
#include "app/start_wizard.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "store/settings_store.h"
#include "widgets/dialog_widgets.h"

namespace melvorin {

namespace {

constexpr int kClientWidth = 417;
constexpr int kClientHeight = 307;
constexpr QSize kBannerSize(214, 12);

// The gradient runs across the width, dark at both ends and lightest at x = 107, half of the 214
// pixels. A new QPixmap has undefined content, so the fill has to cover the whole rectangle.
QPixmap bannerPicture() {
  QPixmap picture(kBannerSize);
  QPainter painter(&picture);
  QLinearGradient gradient(0, 0, kBannerSize.width(), 0);
  gradient.setColorAt(0, QColor(0, 0, 128));
  gradient.setColorAt(0.5, QColor(0, 170, 255));
  gradient.setColorAt(1, QColor(0, 0, 128));
  painter.fillRect(picture.rect(), gradient);
  return picture;
}

// `text` is UTF-8, `name` Latin-1, and `parent` owns the label. Word wrap makes the label's height
// depend on its width, which is why the constructor asks the layout for heightForWidth() when it
// fixes the size.
QLabel* addText(const char* name, const char* text, QBoxLayout& layout, QWidget* parent) {
  auto* label = new QLabel(QString::fromUtf8(text), parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setWordWrap(true);
  layout.addWidget(label);
  return label;
}

}  // namespace

TForm1::TForm1(SettingsStore& store, ProgramSettings& settings, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint | Qt::WindowTitleHint),
      store_(store),
      settings_(settings),
      banner_(new QLabel(this)),
      choices_(new QButtonGroup(this)) {
  setObjectName(QStringLiteral("TForm1"));
  setWindowTitle(QString::fromUtf8("Что будем делать?"));
  setModal(false);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 6, 8, 6);
  layout->setSpacing(4);

  banner_->setObjectName(QStringLiteral("image2"));
  banner_->setPixmap(bannerPicture());
  banner_->setFixedSize(kBannerSize);
  // The layout keeps the banner centred.
  layout->addWidget(banner_, 0, Qt::AlignHCenter);

  QLabel* greeting =
      addText("StaticText2",
              "Здравствуйте! Вас приветствует Помошник. Сейчас Вам предлагается выбрать способ, с помощью которого Вы "
              "хотите поместить Ваши караоке файлы в таблицу для дальнейшей работы. Если Вы запустили эту программу в "
              "первый раз, то необходимо выбрать первый пункт \"Просканировать папку\". После этого выбрать папку, в "
              "которой у Вас хранятся караоке файлы.",
              *layout, this);
  greeting->setAlignment(Qt::AlignCenter);

  QLabel* question = addText("StaticText1", "Какое действие Вы бы хотели сейчас выполнить?", *layout, this);
  QFont bold = question->font();
  bold.setBold(true);
  question->setFont(bold);
  question->setStyleSheet(QStringLiteral("color: navy"));

  auto* group = new QGroupBox(QString::fromUtf8("Ваш выбор"), this);
  group->setObjectName(QStringLiteral("RadioGroup1"));
  auto* groupLayout = new QVBoxLayout(group);
  groupLayout->setSpacing(2);
  groupLayout->setContentsMargins(8, 4, 8, 4);
  const char* items[] = {"Просканировать папку", "Открыть файл списка", "Произвести иморт списка из файла Ms Excel"};
  for (int i = 0; i < 3; ++i) {
    auto* item = new QRadioButton(QString::fromUtf8(items[i]), group);
    // The button's id is its index here and is what commandChosen carries later, so the order of
    // `items` must match the enum Choice: index 1, the list file, is OpenList.
    choices_->addButton(item, i);
    groupLayout->addWidget(item);
  }
  // With one button checked from the start in an exclusive group, the user can move the choice but
  // not clear it, so checkedId() does not give -1 in Button2Click().
  choices_->button(ScanFolder)->setChecked(true);
  layout->addWidget(group);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  auto* ok = addButton(*buttons, "Button2", "OK", this);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &TForm1::Button2Click);
  // Goes straight to hide() and not through reject(), so cancelling does not emit closeBoxUsed.
  connect(addButton(*buttons, "Button3", "Отмена", this), &QPushButton::clicked, this, &QWidget::hide);
  layout->addLayout(buttons);

  introduction_ = addText("Label3", "А где взять караоке файлы и программы для их проигрывания?", *layout, this);
  introduction_->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline"));
  introduction_->setCursor(Qt::PointingHandCursor);
  // A QLabel has no clicked signal, so the dialog watches the label's events in eventFilter().
  introduction_->installEventFilter(this);

  // The texts need more room in today's fonts than the original's 417 x 307.
  setFixedSize(kClientWidth, std::max(kClientHeight, layout->heightForWidth(kClientWidth)));
}

// An AlreadyLoaded answer returns at once without a signal. In the other cases the signal goes out
// before the return, also after a read error, so directly connected slots have run by the time the
// caller sees false. An outcome that is neither Loaded nor ReadError emits false but still returns
// true.
bool TForm1::activationStep() {
  const SettingsLoadOutcome outcome = store_.load(settings_);
  if (outcome == SettingsLoadOutcome::AlreadyLoaded) return true;
  emit settingsLoaded(outcome == SettingsLoadOutcome::Loaded);
  return outcome != SettingsLoadOutcome::ReadError;
}

const QWidget& TForm1::introductionLink() const { return *introduction_; }

void TForm1::Button2Click() {
  // Hidden first, because a directly connected slot runs to its end inside the emit.
  hide();
  emit commandChosen(choices_->checkedId());
}

// QDialog sends both Escape and the close box here. The base reject() is not called, so no result
// code is set and no rejected signal follows; hide() is then what takes the window off the screen.
void TForm1::reject() {
  emit closeBoxUsed();
  hide();
}

bool TForm1::event(QEvent* event) {
  // The result is not used here: the event goes on to QDialog whether or not the load succeeded.
  if (event->type() == QEvent::WindowActivate) activationStep();
  return QDialog::event(event);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  // The release of any mouse button counts as a click. The event is passed on, not swallowed, so
  // the label still handles it.
  if (watched == introduction_ && event->type() == QEvent::MouseButtonRelease) emit introductionRequested();
  return QDialog::eventFilter(watched, event);
}

}  // namespace melvorin
