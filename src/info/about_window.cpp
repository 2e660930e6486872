/*
 * Builds a non-modal About dialog of fixed size, creating its widgets once in the constructor.
 * What depends on text widths or on the settings is left to FormActivate, which event() runs at
 * each show and activation, so the dialog can be hidden and shown again without going stale.
 * Clicks on two labels reach eventFilter, which shows the splash window. The settings, the texts
 * and the splash are held by reference and must outlive the dialog.
 */
#include "info/about_window.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>

#include "info/about_texts.h"
#include "info/project_addresses.h"
#include "info/splash_window.h"
#include "store/program_settings.h"
#include "widgets/qt_text.h"

namespace melvorin {

namespace {

constexpr int kWidth = 457;
constexpr int kHeight = 344;

QString utf8(const char* text) { return QString::fromUtf8(text); }

// The label is measured after its style is set, so that the style counts towards its size. The
// parent owns it.
QLabel* addLabel(QWidget* parent, const char* name, const QString& text, QPoint position, const char* style) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setStyleSheet(QString::fromLatin1(style));
  label->adjustSize();
  label->move(position);
  return label;
}

// The addresses pass through fromLatin1, so they have to stay within Latin-1. The licence
// paragraph arrives in Windows-1251 and is converted here, while the other texts are UTF-8
// literals.
QString description() {
  const QString site = QString::fromLatin1(kProjectWebSite);
  const QString mail = QString::fromLatin1(kProjectMail);
  return utf8(
             "Melvorin - программа, которая достаёт информацию из караоке файлов (*.kar) и работает с ней: "
             "например, переименовывает файлы по их внутренней информации. В этой информации могут быть "
             "название песни, исполнитель, авторы слов и музыки и многое другое.\n\n") +
         utf8("Новые версии программы и подробности о ней Вы найдёте на сайте ") + site + utf8(".\n\n") +
         utf8("Вопросы, замечания и предложения присылайте на ") + mail + utf8(".\n\n") +
         utf8(
             "Программа поставляется \"как есть\". Вы пользуетесь ею на свой страх и риск; её разработчики не "
             "отвечают ни за её работу, ни за последствия. У нас она работает прекрасно!\n\n"
             "Для начинающих: если при сканировании не нашлось ни одного kar-файла, значит, в выбранной папке "
             "их просто нет. И, пожалуйста, не присылайте жалоб на то, что программа плохо сделана :-)\n\n"
             "Названия программных продуктов других производителей являются зарегистрированными товарными "
             "знаками их владельцев.\n\n"
             "Надеемся, что программа сделает Вашу жизнь немного проще!\n\n") +
         fromCp1251(copyrightText());
}

}  // namespace

TForm5::TForm5(const ProgramSettings& settings, const DateTimeTexts& texts, TSplashForm& splash, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      settings_(settings),
      texts_(texts),
      splash_(splash) {
  setObjectName(QStringLiteral("TForm5"));
  setWindowTitle(utf8("О программе"));
  setModal(false);
  setFixedSize(kWidth, kHeight);

  QLabel* name = addLabel(this, "Label1", QStringLiteral("Melvorin"), QPoint(16, 8), "color: red");
  QFont nameFont(QStringLiteral("Arial"));
  nameFont.setPixelSize(23);
  nameFont.setItalic(true);
  name->setFont(nameFont);
  // addLabel measured the text in the default font; without a second measurement the larger font
  // could be cut off.
  name->adjustSize();

  auto* memo = new QTextEdit(this);
  memo->setObjectName(QStringLiteral("Memo1"));
  memo->setReadOnly(true);
  memo->setPlainText(description());
  memo->setStyleSheet(QStringLiteral("QTextEdit { background: yellow; }"));
  // Leaves 16 pixels on either side and ends at 44 + 180 = 224, just above the version line at
  // 232.
  memo->setGeometry(16, 44, kWidth - 32, 180);

  const char* navy = "color: navy";
  // The x of 0 is provisional for both version lines: FormActivate centres them once their widths
  // are known.
  version_ = addLabel(this, "Label2", utf8("Версия 2.1"), QPoint(0, 232), navy);
  englishVersion_ = addLabel(this, "Label3", QStringLiteral("Version 2.1"), QPoint(0, 250), navy);
  place_ = addLabel(this, "Label4", utf8("Россия, Москва"), QPoint(16, 270), navy);
  addLabel(this, "Label5", QStringLiteral("Russia, Moscow"), QPoint(kWidth - 120, 270), navy);
  splashLink_ =
      addLabel(this, "Label6", utf8("Показать заставку"), QPoint(16, 288), "color: navy; text-decoration: underline");
  // QLabel has no signal for a plain click, so this dialog watches the events of both labels
  // itself.
  for (QLabel* link : {place_, splashLink_}) {
    link->setCursor(Qt::PointingHandCursor);
    link->installEventFilter(this);
  }
  // Empty until the first activation, when FormActivate writes the line and sizes the label to it.
  lastShutdown_ = addLabel(this, "Label7", QString(), QPoint(16, 306), "");

  ok_ = new QPushButton(QStringLiteral("OK"), this);
  ok_->setObjectName(QStringLiteral("Button1"));
  ok_->setDefault(true);
  ok_->adjustSize();
  // Placed from the bottom by the button's own height, 6 pixels above the edge; FormActivate sets
  // its x.
  ok_->move(0, kHeight - ok_->height() - 6);
  // Hides the dialog and keeps it, so the next show reuses the same widgets.
  connect(ok_, &QPushButton::clicked, this, &QWidget::hide);
}

// Handles the show and the activation before QDialog does, then passes every event on. Subtracting
// rect().center(), half the dialog's size, from the screen's centre gives the top-left corner to
// move to. With no primary screen the position stays as it is.
bool TForm5::event(QEvent* event) {
  if (event->type() == QEvent::Show)
    if (const QScreen* screen = QGuiApplication::primaryScreen())
      move(screen->availableGeometry().center() - rect().center());
  // Show is included so that a window shown without becoming active is filled in too. Running
  // twice in a row does no harm, since everything is computed anew.
  if (event->type() == QEvent::WindowActivate || event->type() == QEvent::Show) FormActivate();
  return QDialog::event(event);
}

bool TForm5::eventFilter(QObject* watched, QEvent* event) {
  // Acts on the release of any mouse button, and the label still receives the event afterwards.
  if ((watched == splashLink_ || watched == place_) && event->type() == QEvent::MouseButtonRelease) splash_.show();
  return QDialog::eventFilter(watched, event);
}

// Only x changes; each control keeps the y given in the constructor. In the width of 457, a
// control 100 wide goes to 228 - 50 = 178.
void TForm5::FormActivate() {
  for (QWidget* control :
       {static_cast<QWidget*>(version_), static_cast<QWidget*>(englishVersion_), static_cast<QWidget*>(ok_)})
    control->move(width() / 2 - control->width() / 2, control->y());
  // Read from the settings at each call, so a changed shutdown time shows at the next activation.
  // The label is sized only after the new text is in.
  lastShutdown_->setText(fromCp1251(lastShutdownLine(settings_.lastShutdownTime, texts_)));
  lastShutdown_->adjustSize();
}

}  // namespace melvorin
