#pragma once

#include <QWidget>
#include <vector>

#include "player/song_timeline.h"

namespace melvorin {

// The words as a karaoke screen shows them: the line being sung large, its sung part coloured as it is
// sung, the next line smaller below.
class LyricsView : public QWidget {
  Q_OBJECT

 public:
  explicit LyricsView(QWidget* parent = nullptr);

  // `song` stays the caller's; nullptr for none.
  void setSong(const SongTimeline* song);
  void setPosition(double seconds);

  // The syllable sung now (-1 before the first) and the line shown large.
  int currentSyllable() const { return syllable_; }
  int currentLine() const { return line_; }
  // The syllables of a line: [first, end).
  std::pair<int, int> lineSyllables(int line) const;
  int lineCount() const { return static_cast<int>(lineStarts_.size()); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString lineText(int line) const;

  const SongTimeline* song_ = nullptr;
  std::vector<int> lineStarts_;
  double position_ = 0;
  int syllable_ = -1;
  int line_ = 0;
};

}  // namespace melvorin
