#pragma once

#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "player/song_player.h"
#include "player/song_timeline.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;

namespace melvorin {

class FileSystem;
class LyricsView;
class UserDialogs;
class SongTable;
struct ProgramSettings;

// «Плеер»: a row's song with its words lighting up as they are sung. Play and pause (Space), stop, the
// position (the arrows seek by five seconds), the volume, the previous and next row of the table, or of
// the marked rows, and the marked rows in turn. Closing it stops the sound.
// Controls: TitleLabel, PerformerLabel, LyricsView, PlayButton, StopButton, PreviousButton, NextButton,
// PositionSlider, TimeLabel, VolumeSlider, MarkedOnlyBox, InTurnBox, DoubleClickBox, SoundFontButton.
class PlayerWindow : public QWidget {
  Q_OBJECT

 public:
  struct Services {
    const SongTable& table;
    ProgramSettings& settings;
    FileSystem& files;
    UserDialogs& dialogs;
    const PlaybackClock& clock;
    // Where the sound goes; gives the message to tell (Windows-1251) when there is no sound.
    std::function<SoundSink&(std::string& problem)> sound;
  };

  explicit PlayerWindow(const Services& services, QWidget* parent = nullptr);
  ~PlayerWindow() override;

  // Shows the window and plays the row's song from the start; a file that cannot be read is told.
  void playRow(int row);
  void playOrPause();
  void stop();
  void seek(double seconds);
  // The next or previous row whose file is a song (of the marked ones when the box says so); false when
  // there is none.
  bool nextRow();
  bool previousRow();

  int row() const { return row_; }
  bool playing() const;
  double position() const;
  LyricsView& lyrics() { return *lyrics_; }
  // Follows the clock: the position, the words and, at the song's end, the next row in turn. The
  // window's timer calls it.
  void followClock();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  std::unique_ptr<SongTimeline> loadRow(int row, std::string& failure) const;
  void start(int row, std::unique_ptr<SongTimeline> song);
  // Plays the next song `step` rows on; false when there is none.
  bool stepRow(int step);
  void showState();
  // "Звуковой шрифт...": the sound font the next song plays with.
  void chooseSoundFont();

  Services services_;
  int row_ = 0;
  std::unique_ptr<SongTimeline> song_;
  std::unique_ptr<PlayerThread> player_;
  SoundSink* sink_ = nullptr;
  QLabel* title_ = nullptr;
  QLabel* performer_ = nullptr;
  LyricsView* lyrics_ = nullptr;
  QPushButton* play_ = nullptr;
  QSlider* position_ = nullptr;
  QLabel* time_ = nullptr;
  QSlider* volume_ = nullptr;
  QCheckBox* markedOnly_ = nullptr;
  QCheckBox* inTurn_ = nullptr;
  QCheckBox* doubleClick_ = nullptr;
  QTimer timer_;
};

}  // namespace melvorin
