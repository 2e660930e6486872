/*
 * Shows, scrolls and selects in a packed document while laying out just the pieces it needs, so
 * that the size of the text hardly matters. The top line, the cursor and the selection's anchor
 * are byte positions in the document's text, and the scroll bar counts bytes too, scaled down for
 * huge texts. Scrolling and vertical moves walk from line to line across pieces, since no total of
 * lines or pixels is known. Layouts are cached by start position, so a change of text or width
 * must drop them before anything is measured again.
 */
#include "text/packed_text_view.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBoundaryFinder>
#include <QTextLine>
#include <algorithm>

#include "text/qt_rich_text.h"

namespace melvorin {

namespace {

// Long paragraphs are laid out in pieces of at most this many bytes, cut between characters.
constexpr std::size_t kPieceBytes = 4096;
// As a text edit's document margin.
constexpr qreal kMargin = 4;
constexpr qreal kTabStop = 80;
constexpr int kDragScrollMs = 50;

bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The length of the UTF-8 sequence at `position` and its code point; a byte that starts none is one
// character, U+FFFD.
std::size_t decodeAt(std::string_view text, std::size_t position, char32_t& codePoint) {
  const auto lead = static_cast<unsigned char>(text[position]);
  // The lead byte gives the length of the sequence; a continuation byte in its place gives 0 and
  // counts as broken.
  std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 && lead < 0xF8 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  if (length == 0 || position + length > text.size()) {
    codePoint = 0xFFFD;
    return 1;
  }
  // The mask keeps the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for
  // four. E2 80 A8 starts with 2, becomes 0x80 and then 0x2028.
  codePoint = length == 1 ? lead : lead & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    if (!isContinuationByte(text[position + k])) {
      // Only the lead byte is used up, so decoding resumes at the byte that broke the sequence.
      codePoint = 0xFFFD;
      return 1;
    }
    codePoint = (codePoint << 6) | (static_cast<unsigned char>(text[position + k]) & 0x3F);
  }
  return length;
}

}  // namespace

// A piece of a paragraph laid out at the view's width, with the map between its UTF-16 units and the
// text's byte positions.
struct PackedTextView::Piece {
  std::size_t start = 0;
  // Either the paragraph's newline or, in a long paragraph, the start of the next piece.
  std::size_t end = 0;
  std::vector<std::uint32_t> byteOfUnit;  // one more than units: the end
  QTextLayout layout;
  // Where the piece begins in the viewport. visiblePieces sets it anew on each call, and it is
  // negative when the top of the piece is scrolled out.
  qreal top = 0;
  qreal height = 0;

  std::size_t positionOf(int unit) const { return start + byteOfUnit[static_cast<std::size_t>(unit)]; }
  // Needs a position not before `start`, as the difference is unsigned; one past the end is taken
  // as the end. Both halves of a surrogate pair share a byte offset, and the search finds the
  // first. A position inside a character goes to the next one: with offsets 0, 1, 3, offset 2
  // gives unit 2.
  int unitOf(std::size_t position) const {
    const auto offset = static_cast<std::uint32_t>(std::min(position, end) - start);
    return static_cast<int>(std::lower_bound(byteOfUnit.begin(), byteOfUnit.end(), offset) - byteOfUnit.begin());
  }
  // The unit where a wrapped line stops is the start of the following line and is counted there;
  // the last line takes whatever remains, the end of the piece included.
  int lineOf(std::size_t position) const {
    const int unit = unitOf(position);
    const int count = layout.lineCount();
    for (int index = 0; index + 1 < count; ++index) {
      const QTextLine line = layout.lineAt(index);
      if (unit < line.textStart() + line.textLength()) return index;
    }
    return count - 1;
  }
};

PackedTextView::PackedTextView(QWidget* parent) : QAbstractScrollArea(parent) {
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setCursor(Qt::IBeamCursor);
  // With the bar always on, the viewport's width does not depend on the scroll range, which is
  // itself computed from layouts at that width.
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // actionTriggered arrives before the bar takes its new value, which lets line and page steps be
  // replaced by real line moves; valueChanged serves the drags.
  connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, &PackedTextView::scrollBarAction);
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &PackedTextView::scrollBarMoved);
}

PackedTextView::~PackedTextView() = default;

void PackedTextView::setDocument(PackedText document) {
  const bool hadSelection = hasSelection();
  document_ = std::move(document);
  // The cache knows a piece by its start alone, so pieces of the old text would be taken for the
  // new one's. The positions are reset before updateScrollRange too, because it reads top_.
  forgetLayouts();
  top_ = cursor_ = anchor_ = 0;
  if (hadSelection) emit copyAvailable(false);
  updateScrollRange();
  viewport()->update();
}

// Text is added only at the end, so the positions of the top line, the cursor and the anchor stay
// valid.
void PackedTextView::appendParagraph(std::string_view utf8Text) {
  document_.append(utf8Text, CharFormat{});
  document_.endParagraph({});
  forgetLayouts();
  updateScrollRange();
  viewport()->update();
}

std::string PackedTextView::selectedText() const {
  return document_.plainText(std::min(cursor_, anchor_), std::max(cursor_, anchor_));
}

void PackedTextView::copy() {
  if (hasSelection()) QApplication::clipboard()->setText(QString::fromStdString(selectedText()));
}

void PackedTextView::selectAll() {
  anchor_ = 0;
  moveCursor(lastPosition(), true);
}

// The last paragraph's newline is the furthest place the cursor can go.
std::size_t PackedTextView::lastPosition() const { return document_.empty() ? 0 : document_.text().size() - 1; }

std::size_t PackedTextView::pieceEnd(std::size_t start) const {
  const std::string_view text = document_.text();
  // The extra byte lets a paragraph of exactly 4096 bytes find its newline and stay one piece.
  const std::size_t newLine = text.substr(start, kPieceBytes + 1).find('\n');
  if (newLine != std::string_view::npos) return start + newLine;
  // No newline within reach means the text goes on past this point, so reading the byte at the cut
  // is in bounds. The cut moves back to the start of a character, but by at least one byte past
  // the start, so that walking the pieces makes progress. A paragraph of 10000 ASCII bytes is cut
  // at 4096 and 8192.
  std::size_t end = start + kPieceBytes;
  while (end > start + 1 && isContinuationByte(text[end])) --end;
  return end;
}

std::size_t PackedTextView::nextPieceStart(std::size_t start) const {
  const std::size_t end = pieceEnd(start);
  return document_.text()[end] == '\n' ? end + 1 : end;
}

// Cuts are counted from the paragraph's start, so the walk begins there. A position on a cut
// belongs to the piece after it, while one on the newline stays with the piece before: in a
// 10000-byte ASCII paragraph at 0, position 5000 gives 4096.
std::size_t PackedTextView::pieceStartAt(std::size_t position) const {
  position = std::min(position, lastPosition());
  std::size_t start = document_.paragraphStart(document_.paragraphAt(position));
  for (std::size_t end = pieceEnd(start); position >= end && document_.text()[end] != '\n'; end = pieceEnd(start))
    start = end;
  return start;
}

std::size_t PackedTextView::previousPieceStart(std::size_t start) const {
  // The byte before a piece is the previous paragraph's newline or the last byte of the previous
  // cut, and either lies in the piece wanted.
  return start == 0 ? 0 : pieceStartAt(start - 1);
}

// Keeps up to 16 pieces and drops the one made longest ago. Callers share ownership, so a piece
// they still use outlives its place in the cache.
std::shared_ptr<PackedTextView::Piece> PackedTextView::layOut(std::size_t start) const {
  constexpr std::size_t kKept = 16;
  const auto kept =
      std::find_if(layouts_.begin(), layouts_.end(), [start](const auto& p) { return p->start == start; });
  if (kept != layouts_.end()) return *kept;
  if (layouts_.size() == kKept) layouts_.erase(layouts_.begin());
  return layouts_.emplace_back(layOutAfresh(start));
}

void PackedTextView::forgetLayouts() { layouts_.clear(); }

std::shared_ptr<PackedTextView::Piece> PackedTextView::layOutAfresh(std::size_t start) const {
  auto piece = std::make_shared<Piece>();
  piece->start = start;
  piece->end = pieceEnd(start);
  const std::string_view text = document_.text().substr(start, piece->end - start);
  QString units;
  units.reserve(static_cast<qsizetype>(text.size()));
  piece->byteOfUnit.reserve(text.size() + 1);
  // Decoding by hand gives each UTF-16 unit the byte its character starts at, broken bytes
  // included. A four-byte character makes two units with the same offset.
  for (std::size_t position = 0; position < text.size();) {
    char32_t codePoint = 0;
    const std::size_t length = decodeAt(text, position, codePoint);
    const QString character = QString::fromUcs4(&codePoint, 1);
    for (qsizetype unit = 0; unit < character.size(); ++unit)
      piece->byteOfUnit.push_back(static_cast<std::uint32_t>(position));
    units += character;
    position += length;
  }
  piece->byteOfUnit.push_back(static_cast<std::uint32_t>(text.size()));

  QList<QTextLayout::FormatRange> formats;
  for (const PackedText::FormatSpan& span : document_.formatSpans(piece->start, piece->end)) {
    if (span.format == CharFormat{}) continue;
    // Spans come in byte positions, while the layout counts UTF-16 units.
    const int first = piece->unitOf(span.start);
    formats.append({first, piece->unitOf(span.end) - first, qtCharFormat(span.format)});
  }
  const std::size_t paragraph = document_.paragraphAt(start);
  const ParagraphFormat format = document_.paragraphFormat(paragraph);
  // Later pieces of a long paragraph continue it, so they must not repeat the first-line indent.
  const bool firstPiece = start == document_.paragraphStart(paragraph);
  QTextOption option(qtAlignment(format.alignment));
  // There is no horizontal scrolling, so a word wider than the view has to break.
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  option.setTabStopDistance(kTabStop);

  QTextLayout& layout = piece->layout;
  layout.setText(units);
  layout.setFont(font());
  layout.setFormats(formats);
  layout.setTextOption(option);
  const qreal left = kMargin + pixelsOfTwips(format.leftIndent);
  const qreal width = viewport()->width() - left - kMargin - pixelsOfTwips(format.rightIndent);
  qreal y = 0;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    const qreal indent = y == 0 && firstPiece ? pixelsOfTwips(format.firstLineIndent) : 0;
    // Indents can exceed a narrow viewport; the line still gets a width of at least one pixel.
    line.setLineWidth(std::max<qreal>(1, width - indent));
    line.setPosition({left + indent, y});
    y += line.height();
  }
  layout.endLayout();
  piece->height = y;
  return piece;
}

std::vector<std::shared_ptr<PackedTextView::Piece>> PackedTextView::visiblePieces() const {
  std::vector<std::shared_ptr<Piece>> pieces;
  if (document_.empty()) return pieces;
  LineRef top = lineAt(top_);
  top.piece->top = kMargin - top.piece->layout.lineAt(top.line).y();
  qreal bottom = top.piece->top + top.piece->height;
  pieces.push_back(std::move(top.piece));
  for (std::size_t next = nextPieceStart(pieces.back()->start);
       bottom < viewport()->height() && next < document_.text().size(); next = nextPieceStart(next)) {
    pieces.push_back(layOut(next));
    pieces.back()->top = bottom;
    bottom += pieces.back()->height;
  }
  return pieces;
}

PackedTextView::LineRef PackedTextView::lineAt(std::size_t position) const {
  std::shared_ptr<Piece> piece = layOut(pieceStartAt(position));
  const int line = piece->lineOf(position);
  return {std::move(piece), line};
}

// Moves one line, into the neighbouring piece where needed. At either end of the text it returns
// false and leaves `ref` as it was, which callers use to stop.
bool PackedTextView::step(LineRef& ref, int direction) const {
  if (direction > 0) {
    if (ref.line + 1 < ref.piece->layout.lineCount()) {
      ++ref.line;
      return true;
    }
    const std::size_t next = nextPieceStart(ref.piece->start);
    if (next >= document_.text().size()) return false;
    ref = {layOut(next), 0};
    return true;
  }
  if (ref.line > 0) {
    --ref.line;
    return true;
  }
  if (ref.piece->start == 0) return false;
  ref.piece = layOut(previousPieceStart(ref.piece->start));
  ref.line = ref.piece->layout.lineCount() - 1;
  return true;
}

std::size_t PackedTextView::lineStartAt(std::size_t position) const {
  if (document_.empty()) return 0;
  const LineRef ref = lineAt(position);
  return ref.piece->positionOf(ref.piece->layout.lineAt(ref.line).textStart());
}

std::size_t PackedTextView::lineEndAt(std::size_t position) const {
  if (document_.empty()) return 0;
  const LineRef ref = lineAt(position);
  if (ref.line + 1 == ref.piece->layout.lineCount()) return ref.piece->end;
  const QTextLine line = ref.piece->layout.lineAt(ref.line);
  std::size_t end = ref.piece->positionOf(line.textStart() + line.textLength());
  // A line that ends with a line break contains it; taking its bytes off keeps the position on
  // this line instead of at the start of the next.
  if (document_.text().substr(0, end).ends_with(PackedText::kLineBreak)) end -= PackedText::kLineBreak.size();
  return end;
}

std::size_t PackedTextView::movedLines(std::size_t lineStart, long count) const {
  if (document_.empty()) return 0;
  LineRef ref = lineAt(lineStart);
  // The count runs towards zero from either side, and the walk ends early at the text's first or
  // last line.
  for (; count != 0 && step(ref, count > 0 ? 1 : -1); count += count > 0 ? -1 : 1) {
  }
  return ref.piece->positionOf(ref.piece->layout.lineAt(ref.line).textStart());
}

// The column wanted is the one where the vertical moves began, so that a short line on the way does not
// pull the cursor to its end for good.
void PackedTextView::moveVertically(long count, bool keepAnchor) {
  if (document_.empty()) return;
  LineRef ref = lineAt(cursor_);
  // A negative value means that no column is remembered yet.
  if (wantedX_ < 0) wantedX_ = ref.piece->layout.lineAt(ref.line).cursorToX(ref.piece->unitOf(cursor_));
  for (; count != 0 && step(ref, count > 0 ? 1 : -1); count += count > 0 ? -1 : 1) {
  }
  // moveCursor forgets the wanted column, so it is held here and put back afterwards.
  const qreal x = wantedX_;
  moveCursor(ref.piece->positionOf(ref.piece->layout.lineAt(ref.line).xToCursor(x)), keepAnchor);
  wantedX_ = x;
}

// An estimate from the view's own font; lines in larger formats make fewer fit.
int PackedTextView::linesShown() const {
  return std::max(1, static_cast<int>((viewport()->height() - 2 * kMargin) / fontMetrics().height()));
}

std::size_t PackedTextView::positionAt(QPoint point) const {
  const auto pieces = visiblePieces();
  if (pieces.empty()) return 0;
  for (const auto& piece : pieces) {
    // A point below the text falls through to the last piece, and there to its last line.
    if (point.y() >= piece->top + piece->height && &piece != &pieces.back()) continue;
    const int count = piece->layout.lineCount();
    for (int index = 0; index < count; ++index) {
      const QTextLine line = piece->layout.lineAt(index);
      if (point.y() < piece->top + line.y() + line.height() || index + 1 == count)
        return piece->positionOf(line.xToCursor(point.x()));
    }
  }
  return top_;
}

std::size_t PackedTextView::previousCharacter(std::size_t position) const {
  if (position == 0) return 0;
  // Steps back over continuation bytes to the lead byte; from a paragraph's start it lands on the
  // previous paragraph's newline.
  --position;
  while (position > 0 && isContinuationByte(document_.text()[position])) --position;
  return position;
}

std::size_t PackedTextView::nextCharacter(std::size_t position) const {
  if (position >= lastPosition()) return lastPosition();
  char32_t codePoint = 0;
  return position + decodeAt(document_.text(), position, codePoint);
}

std::size_t PackedTextView::wordStart(std::size_t position, int direction) const {
  if (document_.empty()) return 0;
  const std::shared_ptr<Piece> piece = layOut(pieceStartAt(position));
  const QString text = piece->layout.text();
  const int unit = piece->unitOf(position);
  // Between pieces and paragraphs the step is one character, as a text edit crosses a line end.
  if (direction < 0 && unit == 0) return previousCharacter(position);
  if (direction > 0 && unit >= text.size()) return nextCharacter(position);
  QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text);
  finder.setPosition(unit);
  // Boundaries lie at word ends as well as starts, and only starts stop the search: forward from 0
  // in "foo bar" it passes 3 and stops at 4. The ends of the piece stop it too.
  for (;;) {
    const qsizetype boundary = direction > 0 ? finder.toNextBoundary() : finder.toPreviousBoundary();
    if (boundary <= 0 || boundary >= text.size())
      return piece->positionOf(static_cast<int>(std::clamp<qsizetype>(boundary, 0, text.size())));
    if (finder.boundaryReasons() & QTextBoundaryFinder::StartOfItem)
      return piece->positionOf(static_cast<int>(boundary));
  }
}

// Key and mouse moves end here. The position is cut to the text, the anchor follows unless the
// selection is being extended, and copyAvailable is sent only when having a selection changes.
void PackedTextView::moveCursor(std::size_t position, bool keepAnchor) {
  const bool hadSelection = hasSelection();
  cursor_ = std::min(position, lastPosition());
  wantedX_ = -1;
  if (!keepAnchor) anchor_ = cursor_;
  if (hadSelection != hasSelection()) emit copyAvailable(hasSelection());
  ensureCursorVisible();
  viewport()->update();
}

// Scrolls as little as it can: a cursor line above the view becomes the top line, one that fits
// stays put, and one below is brought to the bottom.
void PackedTextView::ensureCursorVisible() {
  if (document_.empty()) return;
  const std::size_t cursorLine = lineStartAt(cursor_);
  if (cursorLine < top_) {
    setTop(cursorLine);
    return;
  }
  for (const auto& piece : visiblePieces()) {
    if (cursor_ < piece->start || cursor_ > piece->end) continue;
    const QTextLine line = piece->layout.lineAt(piece->lineOf(cursor_));
    if (piece->top + line.y() + line.height() <= viewport()->height()) return;
  }
  setTop(topShowingAtTheBottom(lineAt(cursor_)));
}

// Adds up real line heights going upwards and takes back the line that no longer fits. With lines
// of 20 pixels and room for 50, the third makes 60, so the result is the line just above `ref`.
std::size_t PackedTextView::topShowingAtTheBottom(LineRef ref) const {
  qreal height = ref.piece->layout.lineAt(ref.line).height();
  const qreal room = viewport()->height() - 2 * kMargin;
  while (step(ref, -1)) {
    height += ref.piece->layout.lineAt(ref.line).height();
    if (height > room) {
      step(ref, 1);
      break;
    }
  }
  return ref.piece->positionOf(ref.piece->layout.lineAt(ref.line).textStart());
}

void PackedTextView::setTop(std::size_t lineStart) {
  top_ = std::min(lineStart, maxTop_);
  // Without the blocker, setting the value would call scrollBarMoved from inside setTop.
  const QSignalBlocker blocker(verticalScrollBar());
  verticalScrollBar()->setValue(static_cast<int>(top_ >> scrollShift_));
  viewport()->update();
}

void PackedTextView::updateScrollRange() {
  maxTop_ = 0;
  // The bar's values are ints, while positions may need 32 unsigned bits. The shift grows until
  // the size is at most 2^30: a text of 3 * 2^30 bytes gets a shift of 2, four bytes to a unit.
  scrollShift_ = 0;
  if (!document_.empty()) {
    while ((document_.text().size() >> scrollShift_) > (1u << 30)) ++scrollShift_;
    maxTop_ = topShowingAtTheBottom(lineAt(lastPosition()));
  }
  const QSignalBlocker blocker(verticalScrollBar());
  verticalScrollBar()->setRange(0, static_cast<int>(maxTop_ >> scrollShift_));
  // The bytes on the first page stand for a page everywhere. This only sizes the bar's handle,
  // since page steps move by lines.
  const std::size_t page = document_.empty() ? 0 : movedLines(0, linesShown());
  verticalScrollBar()->setPageStep(std::max(1, static_cast<int>(page >> scrollShift_)));
  // Comes last because setTop cuts to the new maxTop_. After a change of width the old top may lie
  // inside a line, so it is first taken back to that line's start.
  setTop(document_.empty() ? 0 : lineStartAt(top_));
}

void PackedTextView::scrollBarAction(int action) {
  std::size_t target = top_;
  switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
      target = movedLines(top_, 1);
      break;
    case QAbstractSlider::SliderSingleStepSub:
      target = movedLines(top_, -1);
      break;
    case QAbstractSlider::SliderPageStepAdd:
      // One line less than a page, so that a line of the old page stays in view.
      target = movedLines(top_, linesShown() - 1);
      break;
    case QAbstractSlider::SliderPageStepSub:
      target = movedLines(top_, 1 - linesShown());
      break;
    case QAbstractSlider::SliderToMinimum:
      target = 0;
      break;
    case QAbstractSlider::SliderToMaximum:
      target = maxTop_;
      break;
    default:
      return;  // a drag: the value it sets is taken as it comes
  }
  setTop(target);
  // Qt takes the bar's value from the slider position after this signal, so the position must be
  // that of the line chosen here, not the bar's own step.
  verticalScrollBar()->setSliderPosition(static_cast<int>(top_ >> scrollShift_));
}

void PackedTextView::scrollBarMoved(int value) {
  // Shifting a value back loses the low bits of top_, so a value that already stands for it must
  // not be applied again; it could move the view to an earlier line.
  if (static_cast<std::size_t>(value) == (top_ >> scrollShift_)) return;
  setTop(lineStartAt(static_cast<std::size_t>(value) << scrollShift_));
}

void PackedTextView::wheelEvent(QWheelEvent* event) {
  const int steps = event->angleDelta().y() / 120;
  if (steps == 0) return;
  // A wheel notch is 120 units, positive when turned away from the user, which scrolls up. At
  // three lines a notch, 240 moves the top six lines back.
  setTop(movedLines(top_, -static_cast<long>(steps) * QApplication::wheelScrollLines()));
  event->accept();
}

void PackedTextView::keyPressEvent(QKeyEvent* event) {
  if (event == QKeySequence::Copy) {
    copy();
    return;
  }
  if (event == QKeySequence::SelectAll) {
    selectAll();
    return;
  }
  const bool keepAnchor = event->modifiers() & Qt::ShiftModifier;
  // With Ctrl, Home and End go to the text's ends and the arrows by words.
  const bool wholeText = event->modifiers() & Qt::ControlModifier;
  const long page = std::max(1, linesShown() - 1);
  switch (event->key()) {
    case Qt::Key_Left:
      moveCursor(wholeText ? wordStart(cursor_, -1) : previousCharacter(cursor_), keepAnchor);
      break;
    case Qt::Key_Right:
      moveCursor(wholeText ? wordStart(cursor_, 1) : nextCharacter(cursor_), keepAnchor);
      break;
    case Qt::Key_Up:
      moveVertically(-1, keepAnchor);
      break;
    case Qt::Key_Down:
      moveVertically(1, keepAnchor);
      break;
    case Qt::Key_PageUp:
      // The view and the cursor move by the same number of lines, so the cursor keeps its height
      // on the screen where the text allows it.
      setTop(movedLines(top_, -page));
      moveVertically(-page, keepAnchor);
      break;
    case Qt::Key_PageDown:
      setTop(movedLines(top_, page));
      moveVertically(page, keepAnchor);
      break;
    case Qt::Key_Home:
      moveCursor(wholeText ? 0 : lineStartAt(cursor_), keepAnchor);
      break;
    case Qt::Key_End:
      moveCursor(wholeText ? lastPosition() : lineEndAt(cursor_), keepAnchor);
      break;
    default:
      QAbstractScrollArea::keyPressEvent(event);
      return;
  }
  event->accept();
}

void PackedTextView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  moveCursor(positionAt(event->position().toPoint()), event->modifiers() & Qt::ShiftModifier);
}

// A drag held past the top or the bottom scrolls a line at a time, as long as it stays there.
void PackedTextView::mouseMoveEvent(QMouseEvent* event) {
  if (!(event->buttons() & Qt::LeftButton)) return;
  const QPoint point = event->position().toPoint();
  dragDirection_ = point.y() < 0 ? -1 : point.y() >= viewport()->height() ? 1 : 0;
  if (dragDirection_ == 0) {
    dragScroll_.stop();
    moveCursor(positionAt(point), true);
  } else if (!dragScroll_.isActive()) {
    // The first line moves at once and the timer repeats it. A timer already running is not
    // restarted, so moving the mouse outside does not hold up the scrolling.
    moveVertically(dragDirection_, true);
    dragScroll_.start(kDragScrollMs, this);
  }
}

void PackedTextView::mouseReleaseEvent(QMouseEvent*) { dragScroll_.stop(); }

void PackedTextView::timerEvent(QTimerEvent* event) {
  if (event->timerId() == dragScroll_.timerId())
    moveVertically(dragDirection_, true);
  else
    QAbstractScrollArea::timerEvent(event);
}

void PackedTextView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || document_.empty()) return;
  const std::size_t position = positionAt(event->position().toPoint());
  const std::shared_ptr<Piece> piece = layOut(pieceStartAt(position));
  QTextBoundaryFinder finder(QTextBoundaryFinder::Word, piece->layout.text());
  finder.setPosition(piece->unitOf(position));
  // A position at a word's start begins the selection there; otherwise the previous boundary does.
  // In "foo bar" unit 5 selects "bar", and unit 3, just past the first word, selects "foo".
  const bool atStart = finder.isAtBoundary() && (finder.boundaryReasons() & QTextBoundaryFinder::StartOfItem);
  const qsizetype start = atStart ? finder.position() : std::max<qsizetype>(0, finder.toPreviousBoundary());
  finder.setPosition(start);
  const qsizetype end = finder.toNextBoundary();
  anchor_ = piece->positionOf(static_cast<int>(start));
  moveCursor(end < 0 ? piece->end : piece->positionOf(static_cast<int>(end)), true);
}

void PackedTextView::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  menu.addAction(QString::fromUtf8("&Копировать"), this, &PackedTextView::copy)->setEnabled(hasSelection());
  menu.addAction(QString::fromUtf8("Выделить вс&е"), this, &PackedTextView::selectAll);
  menu.exec(event->globalPos());
}

void PackedTextView::focusInEvent(QFocusEvent* event) {
  cursorShown_ = true;
  viewport()->update();
  QAbstractScrollArea::focusInEvent(event);
}

// A drag ends with the focus too: a window that comes up takes the release.
void PackedTextView::focusOutEvent(QFocusEvent* event) {
  dragScroll_.stop();
  cursorShown_ = false;
  viewport()->update();
  QAbstractScrollArea::focusOutEvent(event);
}

void PackedTextView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // Line breaks depend on the viewport's width, so the old layouts must go before the range is
  // measured.
  forgetLayouts();
  updateScrollRange();
}

void PackedTextView::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  painter.setPen(palette().color(QPalette::Text));
  const std::size_t selectionStart = std::min(cursor_, anchor_);
  const std::size_t selectionEnd = std::max(cursor_, anchor_);
  for (const auto& piece : visiblePieces()) {
    QList<QTextLayout::FormatRange> selections;
    if (selectionStart < piece->end && selectionEnd > piece->start) {
      QTextCharFormat selected;
      selected.setBackground(palette().brush(QPalette::Highlight));
      selected.setForeground(palette().brush(QPalette::HighlightedText));
      // unitOf cuts a position past the piece's end but not one before its start, so the start is
      // raised here.
      const int first = piece->unitOf(std::max(selectionStart, piece->start));
      selections.append({first, piece->unitOf(selectionEnd) - first, selected});
    }
    const QPointF origin(0, piece->top);
    piece->layout.draw(&painter, origin, selections);
    // A position on a cut touches two pieces; it is drawn in the later one, while a position on a
    // newline is drawn in the piece it ends. The cursor thus appears once.
    const bool cursorHere = cursor_ >= piece->start && (cursor_ < piece->end || document_.text()[piece->end] == '\n') &&
                            cursor_ <= piece->end;
    if (cursorShown_ && cursorHere) piece->layout.drawCursor(&painter, origin, piece->unitOf(cursor_));
  }
}

}  // namespace melvorin
