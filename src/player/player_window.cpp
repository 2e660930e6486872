/*
 * Plays table rows as songs and keeps the words, slider, time and play button in step with the
 * sound. A row is first read into a timeline; only then is the old player dropped and a new
 * PlayerThread started on the new song. From there a timer polls the player's position, and one
 * method refreshes the widgets from it. The player refers to the song, so it must be gone before
 * the song is replaced or freed.
 */
#include "player/player_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QSlider>
#include <QStyle>
#include <QVBoxLayout>
#include <cmath>

#include "file_ops/row_file.h"
#include "model/song_table.h"
#include "platform/cp1251.h"
#include "platform/failure.h"
#include "platform/user_dialogs.h"
#include "player/lyrics_view.h"
#include "songbook/songbook_content.h"
#include "store/program_settings.h"

namespace melvorin {

namespace {

// Slider positions are thousandths of the song: in a 200 s song, step 250 is 50 s.
constexpr int kSliderSteps = 1000;
constexpr double kSeekStep = 5;
// The words follow the clock this often: a syllable lights up within this time of being sung.
constexpr int kFollowMilliseconds = 10;

// Rounds to whole seconds before splitting, so 59.6 becomes 60 and shows as 1:00; the seconds are
// padded to two digits, 125 giving 2:05.
QString minutesAndSeconds(double seconds) {
  const long whole = std::lround(std::max(seconds, 0.0));
  return QStringLiteral("%1:%2").arg(whole / 60).arg(whole % 60, 2, 10, QLatin1Char('0'));
}

// Takes no keyboard focus, which leaves Space and the arrows to the window's shortcuts. The parent
// owns the button, so the caller need not delete it.
QPushButton* button(const char* name, QStyle::StandardPixmap icon, const char* hint, QWidget* parent) {
  auto* made = new QPushButton(parent->style()->standardIcon(icon), QString(), parent);
  made->setObjectName(QString::fromLatin1(name));
  made->setToolTip(QString::fromUtf8(hint));
  made->setFocusPolicy(Qt::NoFocus);
  return made;
}

}  // namespace

PlayerWindow::PlayerWindow(const Services& services, QWidget* parent)
    : QWidget(parent, Qt::Window), services_(services) {
  setObjectName(QStringLiteral("PlayerWindow"));
  setWindowTitle(QString::fromUtf8("Плеер"));
  title_ = new QLabel(this);
  title_->setObjectName(QStringLiteral("TitleLabel"));
  QFont titleFont = title_->font();
  titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
  titleFont.setBold(true);
  title_->setFont(titleFont);
  performer_ = new QLabel(this);
  performer_->setObjectName(QStringLiteral("PerformerLabel"));
  lyrics_ = new LyricsView(this);
  play_ = button("PlayButton", QStyle::SP_MediaPlay, "Играть / пауза (пробел)", this);
  QPushButton* stopButton = button("StopButton", QStyle::SP_MediaStop, "Стоп", this);
  QPushButton* previous = button("PreviousButton", QStyle::SP_MediaSkipBackward, "Предыдущая песня", this);
  QPushButton* next = button("NextButton", QStyle::SP_MediaSkipForward, "Следующая песня", this);
  position_ = new QSlider(Qt::Horizontal, this);
  position_->setObjectName(QStringLiteral("PositionSlider"));
  position_->setRange(0, kSliderSteps);
  position_->setFocusPolicy(Qt::NoFocus);
  time_ = new QLabel(this);
  time_->setObjectName(QStringLiteral("TimeLabel"));
  volume_ = new QSlider(Qt::Horizontal, this);
  volume_->setObjectName(QStringLiteral("VolumeSlider"));
  volume_->setRange(0, 100);
  volume_->setMaximumWidth(120);
  volume_->setToolTip(QString::fromUtf8("Громкость"));
  volume_->setFocusPolicy(Qt::NoFocus);
  // The range goes first, since a slider's default top of 99 would cut a stored 100. valueChanged
  // is connected later, so this does not write the setting back.
  volume_->setValue(services_.settings.playerVolume);
  markedOnly_ = new QCheckBox(QString::fromUtf8("Только отмеченные строки"), this);
  markedOnly_->setObjectName(QStringLiteral("MarkedOnlyBox"));
  inTurn_ = new QCheckBox(QString::fromUtf8("Играть подряд"), this);
  inTurn_->setObjectName(QStringLiteral("InTurnBox"));
  doubleClick_ = new QCheckBox(QString::fromUtf8("Двойной щелчок по строке таблицы открывает плеер"), this);
  doubleClick_->setObjectName(QStringLiteral("DoubleClickBox"));
  doubleClick_->setChecked(services_.settings.playerOnDoubleClick);
  for (QCheckBox* box : {markedOnly_, inTurn_, doubleClick_}) box->setFocusPolicy(Qt::NoFocus);
  auto* soundFont = new QPushButton(QString::fromUtf8("Звуковой шрифт..."), this);
  soundFont->setObjectName(QStringLiteral("SoundFontButton"));
  soundFont->setFocusPolicy(Qt::NoFocus);
  connect(soundFont, &QPushButton::clicked, this, &PlayerWindow::chooseSoundFont);

  auto* controls = new QHBoxLayout;
  for (QWidget* widget : std::initializer_list<QWidget*>{previous, play_, stopButton, next})
    controls->addWidget(widget);
  controls->addWidget(position_, 1);
  controls->addWidget(time_);
  controls->addWidget(volume_);
  auto* options = new QHBoxLayout;
  options->addWidget(markedOnly_);
  options->addWidget(inTurn_);
  options->addStretch();
  options->addWidget(doubleClick_);
  options->addWidget(soundFont);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(title_);
  layout->addWidget(performer_);
  layout->addWidget(lyrics_, 1);
  layout->addLayout(controls);
  layout->addLayout(options);
  resize(720, 420);

  connect(play_, &QPushButton::clicked, this, &PlayerWindow::playOrPause);
  connect(stopButton, &QPushButton::clicked, this, &PlayerWindow::stop);
  connect(next, &QPushButton::clicked, this, [this] { nextRow(); });
  connect(previous, &QPushButton::clicked, this, [this] { previousRow(); });
  // sliderMoved comes from the user's dragging, not from setValue, so showState can move the
  // handle without causing a seek.
  connect(position_, &QSlider::sliderMoved, this, [this](int step) {
    if (song_) seek(song_->length * step / kSliderSteps);
  });
  connect(volume_, &QSlider::valueChanged, this, [this](int volume) {
    services_.settings.playerVolume = volume;
    // sink_ is null until the first song starts; until then the volume is just kept, and start
    // applies the slider's value.
    if (sink_) sink_->setVolume(volume / 100.0);
  });
  connect(doubleClick_, &QCheckBox::toggled, this, [this](bool on) { services_.settings.playerOnDoubleClick = on; });
  const auto key = [this](QKeySequence sequence, auto handler) {
    connect(new QShortcut(sequence, this), &QShortcut::activated, this, handler);
  };
  key(Qt::Key_Space, [this] { playOrPause(); });
  // Seeks past either end need no check here, because SongPlayer clamps them: Left at 3 s asks for
  // -2 and lands on 0.
  key(Qt::Key_Right, [this] { seek(position() + kSeekStep); });
  key(Qt::Key_Left, [this] { seek(position() - kSeekStep); });
  key(Qt::Key_PageDown, [this] { nextRow(); });
  key(Qt::Key_PageUp, [this] { previousRow(); });
  timer_.setTimerType(Qt::PreciseTimer);
  timer_.setInterval(kFollowMilliseconds);
  connect(&timer_, &QTimer::timeout, this, &PlayerWindow::followClock);
  showState();
}

PlayerWindow::~PlayerWindow() { player_.reset(); }

void PlayerWindow::playRow(int row) {
  show();
  raise();
  activateWindow();
  std::string failure;
  if (std::unique_ptr<SongTimeline> song = loadRow(row, failure)) {
    start(row, std::move(song));
  } else {
    services_.dialogs.message(failure);
  }
}

// Changes nothing in the window: a Failure from finding or reading the file becomes text in
// `failure` and a null result, which lets stepRow try further rows. Other exceptions pass through.
std::unique_ptr<SongTimeline> PlayerWindow::loadRow(int row, std::string& failure) const {
  try {
    return std::make_unique<SongTimeline>(
        readSongTimeline(services_.files, rowFile(services_.table, row, services_.files).path));
  } catch (const Failure& refused) {
    failure = refused.text();
    return nullptr;
  }
}

void PlayerWindow::start(int row, std::unique_ptr<SongTimeline> song) {
  // The old player's thread reads *song_, so it is joined here before song_ is replaced below.
  player_.reset();
  row_ = row;
  const PerformerAndTitle texts = performerAndTitle(services_.table, row);
  title_->setText(QString::fromStdString(cp1251ToUtf8(texts.title)));
  performer_->setText(QString::fromStdString(cp1251ToUtf8(texts.performer)));
  song_ = std::move(song);
  // The view may still point at the song just freed, so it gets the new one before it can repaint.
  lyrics_->setSong(song_.get());
  std::string problem;
  sink_ = &services_.sound(problem);
  sink_->setVolume(volume_->value() / 100.0);
  player_ = std::make_unique<PlayerThread>(*song_, *sink_, services_.clock);
  player_->play();
  timer_.start();
  // Told last, when the player already runs: without sound the song still plays into the sink and
  // the words follow the clock.
  if (!problem.empty()) services_.dialogs.message(problem);
  showState();
}

bool PlayerWindow::playing() const { return player_ && player_->playing(); }

double PlayerWindow::position() const { return player_ ? player_->position() : 0; }

void PlayerWindow::playOrPause() {
  if (!player_) return;
  if (player_->playing()) {
    player_->pause();
  } else {
    player_->play();
  }
  showState();
}

void PlayerWindow::stop() {
  if (player_) player_->stop();
  showState();
}

void PlayerWindow::seek(double seconds) {
  if (!player_) return;
  player_->seek(seconds);
  showState();
}

// Walks from row_ in steps of 1 or -1 over rows numbered from 1: from row 5 backwards it tries 4,
// 3, 2 and 1. Before the first song row_ is 0, so next begins at row 1 and previous finds nothing.
// A walk that finds no song leaves row_ and the current player alone.
bool PlayerWindow::stepRow(int step) {
  const SongTable& table = services_.table;
  std::string failure;
  // A row whose file is no song is passed over; the first such failure is told when no song follows.
  for (int row = row_ + step; row >= 1 && row <= table.rowCount(); row += step) {
    if (markedOnly_->isChecked() && !table.isMarked(row)) continue;
    std::string refused;
    if (std::unique_ptr<SongTimeline> song = loadRow(row, refused)) {
      start(row, std::move(song));
      return true;
    }
    if (failure.empty()) failure = refused;
  }
  if (!failure.empty()) services_.dialogs.message(failure);
  return false;
}

bool PlayerWindow::nextRow() { return stepRow(1); }

bool PlayerWindow::previousRow() { return stepRow(-1); }

void PlayerWindow::followClock() {
  if (!player_) return;
  showState();
  // At the song's end the next song of the turn follows.
  if (song_ && player_->position() >= song_->length && inTurn_->isChecked()) {
    if (!nextRow()) timer_.stop();
  }
}

// Brings the widgets to the player's position; without a player that is 0 with the play icon.
void PlayerWindow::showState() {
  const double at = position();
  const double length = song_ ? song_->length : 0;
  lyrics_->setPosition(at);
  // While the user holds the handle, the clock must not pull it away. A missing song or zero
  // length puts it at 0 instead of dividing by zero.
  if (!position_->isSliderDown())
    position_->setValue(length > 0 ? static_cast<int>(std::lround(at / length * kSliderSteps)) : 0);
  time_->setText(minutesAndSeconds(at) + QStringLiteral(" / ") + minutesAndSeconds(length));
  play_->setIcon(style()->standardIcon(playing() ? QStyle::SP_MediaPause : QStyle::SP_MediaPlay));
}

// Only the setting changes here; the song being played keeps the sink it started with.
void PlayerWindow::chooseSoundFont() {
  const std::optional<std::string> chosen =
      services_.dialogs.chooseFileToOpen("Звуковые шрифты (*.sf2 *.sf3);;Все файлы (*)");
  if (chosen) services_.settings.playerSoundFont = *chosen;
}

void PlayerWindow::closeEvent(QCloseEvent* event) {
  player_.reset();
  timer_.stop();
  QWidget::closeEvent(event);
}

void PlayerWindow::hideEvent(QHideEvent* event) {
  // Closing or hiding the window stops the sound; the song is gone with it.
  player_.reset();
  timer_.stop();
  // With the player gone this shows position 0 and the play icon. song_ stays, so its words and
  // length remain, but play and seek do nothing until start makes a new player.
  showState();
  QWidget::hideEvent(event);
}

}  // namespace melvorin
