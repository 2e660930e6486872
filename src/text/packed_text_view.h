#pragma once

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QTextLayout>
#include <cstddef>
#include <memory>
#include <vector>

#include "text/packed_text.h"

namespace melvorin {

// A read-only view of a PackedText that lays out only the lines it shows, so that a file of millions
// of lines opens at once and costs no more than its PackedText. Paragraphs are laid out in pieces of a
// few kilobytes (a file of one huge line too), wrapped at the view's width; the scroll bar counts bytes
// of text. Keyboard and mouse select as in a text edit: arrows, Home/End, Page Up/Down, Ctrl+Home/End,
// Ctrl+arrows by words, with Shift to select, a click, a drag and a double click, Ctrl+A and Ctrl+C,
// and a context menu to copy.
class PackedTextView : public QAbstractScrollArea {
  Q_OBJECT

 public:
  explicit PackedTextView(QWidget* parent = nullptr);
  ~PackedTextView() override;

  void setDocument(PackedText document);
  const PackedText& document() const { return document_; }
  void appendParagraph(std::string_view utf8Text);

  std::size_t cursorPosition() const { return cursor_; }
  // The text position of the first line shown.
  std::size_t topPosition() const { return top_; }
  bool hasSelection() const { return cursor_ != anchor_; }
  // The selection as plain text, paragraphs and line breaks as "\n".
  std::string selectedText() const;

 public slots:
  void copy();
  void selectAll();

 signals:
  void copyAvailable(bool yes);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void timerEvent(QTimerEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  // The view draws from its own top line; nothing is scrolled by pixels.
  void scrollContentsBy(int, int) override {}
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  struct Piece;
  // One line of a laid-out piece.
  struct LineRef {
    std::shared_ptr<Piece> piece;
    int line;
  };

  std::size_t pieceStartAt(std::size_t position) const;
  std::size_t pieceEnd(std::size_t start) const;
  // The next piece's start; the text's size after the last.
  std::size_t nextPieceStart(std::size_t start) const;
  std::size_t previousPieceStart(std::size_t start) const;
  // Laid out at the view's width; the last few pieces are kept, as every key and paint needs them again.
  std::shared_ptr<Piece> layOut(std::size_t start) const;
  std::shared_ptr<Piece> layOutAfresh(std::size_t start) const;
  void forgetLayouts();
  // The pieces that cover the viewport from the top line on, with their vertical offsets.
  std::vector<std::shared_ptr<Piece>> visiblePieces() const;

  LineRef lineAt(std::size_t position) const;
  // Moves to the next line (direction 1) or the previous one (-1); false at either end of the text.
  bool step(LineRef& ref, int direction) const;
  std::size_t lineStartAt(std::size_t position) const;
  std::size_t lineEndAt(std::size_t position) const;
  // The start of the line `count` lines after (or, negative, before) the one starting at `lineStart`.
  std::size_t movedLines(std::size_t lineStart, long count) const;
  void moveVertically(long count, bool keepAnchor);
  // The top line from which `ref` is the last line shown whole.
  std::size_t topShowingAtTheBottom(LineRef ref) const;
  int linesShown() const;
  std::size_t positionAt(QPoint point) const;
  std::size_t lastPosition() const;
  std::size_t previousCharacter(std::size_t position) const;
  std::size_t nextCharacter(std::size_t position) const;
  // The start of the next word (direction 1) or of this or the previous one (-1), as Ctrl+arrows go.
  std::size_t wordStart(std::size_t position, int direction) const;

  void moveCursor(std::size_t position, bool keepAnchor);
  void ensureCursorVisible();
  void setTop(std::size_t lineStart);
  void updateScrollRange();
  void scrollBarAction(int action);
  void scrollBarMoved(int value);

  PackedText document_;
  std::size_t top_ = 0;
  std::size_t maxTop_ = 0;
  std::size_t cursor_ = 0;
  std::size_t anchor_ = 0;
  // The scroll bar's values are text positions shifted right by this, to fit an int.
  int scrollShift_ = 0;
  bool cursorShown_ = false;
  // Where Up and Down aim, from the first of a run of them; negative before one.
  qreal wantedX_ = -1;
  QBasicTimer dragScroll_;
  int dragDirection_ = 0;
  mutable std::vector<std::shared_ptr<Piece>> layouts_;
};

}  // namespace melvorin
