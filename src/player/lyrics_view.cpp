/*
 * Shows a song's words in karaoke style. Setting a song cuts its syllables into lines once; each
 * new position then finds the syllable and line being sung and asks for a repaint, and painting
 * works from that stored state. The song is held by bare pointer, so it must stay alive until
 * another song or nullptr is set.
 */
#include "player/lyrics_view.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>

namespace melvorin {

namespace {

const QColor kSung(0, 90, 200);
const QColor kToSing(30, 30, 30);
const QColor kNextLine(120, 120, 120);

}  // namespace

LyricsView::LyricsView(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("LyricsView"));
  setMinimumSize(480, 160);
  setAutoFillBackground(true);
  QPalette colours = palette();
  colours.setColor(QPalette::Window, Qt::white);
  setPalette(colours);
}

void LyricsView::setSong(const SongTimeline* song) {
  song_ = song;
  lineStarts_.clear();
  if (song_) {
    // The first syllable opens a line even when it is not marked, so every syllable belongs to
    // one. Starts 0, 4 and 9 of 12 syllables give the lines [0, 4), [4, 9) and [9, 12).
    for (int i = 0; i < static_cast<int>(song_->lyrics.size()); ++i)
      if (i == 0 || song_->lyrics[static_cast<std::size_t>(i)].startsLine) lineStarts_.push_back(i);
  }
  // Reset here because setPosition returns early for a song without words and would leave the old
  // values.
  syllable_ = -1;
  line_ = 0;
  setPosition(0);
}

std::pair<int, int> LyricsView::lineSyllables(int line) const {
  const auto index = static_cast<std::size_t>(line);
  const int end = index + 1 < lineStarts_.size() ? lineStarts_[index + 1] : static_cast<int>(song_->lyrics.size());
  return {lineStarts_[index], end};
}

void LyricsView::setPosition(double seconds) {
  position_ = seconds;
  if (!song_ || lineStarts_.empty()) {
    update();
    return;
  }
  const int now = syllableAt(*song_, seconds);
  // The line of the syllable sung; before the first, the first line waits to be sung.
  const auto after = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), std::max(now, 0));
  // With lines starting at 0, 4 and 9 and syllable 5 sung, upper_bound points at the 9, index 2,
  // so the line is 1.
  line_ = static_cast<int>(after - lineStarts_.begin()) - 1;
  syllable_ = now;
  update();
}

QString LyricsView::lineText(int line) const {
  QString text;
  const auto [first, end] = lineSyllables(line);
  for (int i = first; i < end; ++i) text += QString::fromStdString(song_->lyrics[static_cast<std::size_t>(i)].text);
  return text;
}

void LyricsView::paintEvent(QPaintEvent*) {
  if (!song_ || lineStarts_.empty()) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::TextAntialiasing);
  QFont large = font();
  large.setPixelSize(std::max(18, height() / 5));
  large.setBold(true);
  QFont small = font();
  small.setPixelSize(std::max(12, height() / 9));

  // The large line, its sung part drawn over it in the other colour up to where the singing is; a long
  // line is set smaller so that it fits.
  const QString text = lineText(line_);
  const double room = width() * 0.96;
  // Text 1000 px wide in a 480 px view has 460.8 px of room, so 32 px letters shrink to 14.
  if (const double wide = QFontMetricsF(large, this).horizontalAdvance(text); wide > room)
    large.setPixelSize(std::max(10, static_cast<int>(large.pixelSize() * room / wide)));
  const QFontMetricsF metrics(large, this);
  const double width = metrics.horizontalAdvance(text);
  const double left = std::max(0.0, (this->width() - width) / 2);
  const double baseline = height() * 0.45;
  double sungWidth = 0;
  const auto [first, end] = lineSyllables(line_);
  QString sung;
  for (int i = first; i < end && i <= syllable_; ++i) {
    const Syllable& syllable = song_->lyrics[static_cast<std::size_t>(i)];
    const QString piece = QString::fromStdString(syllable.text);
    if (i < syllable_) {
      sung += piece;
      sungWidth = metrics.horizontalAdvance(sung);
      continue;
    }
    // The syllable being sung fills from its time to the next one's.
    const double next = i + 1 < static_cast<int>(song_->lyrics.size())
                            ? song_->lyrics[static_cast<std::size_t>(i) + 1].time
                            : syllable.time + 1;
    // A syllable from 10.0 to 10.4 s is a quarter filled at 10.1. The floor of 0.05 s avoids
    // dividing by zero when two syllables share a time.
    const double share = std::clamp((position_ - syllable.time) / std::max(next - syllable.time, 0.05), 0.0, 1.0);
    sungWidth = metrics.horizontalAdvance(sung) + metrics.horizontalAdvance(piece) * share;
  }
  painter.setFont(large);
  painter.setPen(kToSing);
  painter.drawText(QPointF(left, baseline), text);
  // The same text is drawn again at the same point, clipped to the sung width, so a letter can be
  // part coloured. restore lifts the clip, which would otherwise cut the next line too.
  painter.save();
  painter.setClipRect(QRectF(left, 0, sungWidth, height()));
  painter.setPen(kSung);
  painter.drawText(QPointF(left, baseline), text);
  painter.restore();

  if (line_ + 1 < lineCount()) {
    const QString next = lineText(line_ + 1);
    if (const double wide = QFontMetricsF(small, this).horizontalAdvance(next); wide > room)
      small.setPixelSize(std::max(8, static_cast<int>(small.pixelSize() * room / wide)));
    const QFontMetricsF smallMetrics(small, this);
    painter.setFont(small);
    painter.setPen(kNextLine);
    painter.drawText(
        QPointF(std::max(0.0, (this->width() - smallMetrics.horizontalAdvance(next)) / 2), height() * 0.75), next);
  }
}

}  // namespace melvorin
