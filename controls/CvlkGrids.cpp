/*
 * Builds the Qt widget layer over the window-free grid model: keys, mouse, wheel, timer and
 * scroll-bar events become calls on the model, and the model's window hooks are answered here with
 * viewport updates, focus changes and the in-place editor. Painting runs from CalcDrawInfo through
 * VisibleSpans: cells first (DrawCell per cell), then grid lines over them, the background beyond
 * the last cell, and finally the sizing or moving marks. The in-place editor is a QLineEdit on the
 * viewport that passes navigation keys back to the grid and writes each text change to the model
 * at once. The draw grid turns the model's hooks into optional callbacks. The string grid keeps
 * each row's texts and objects in a sparse list, offers row and column views over them, and adds
 * merged ranges, custom colours, automatic column widths and row sorting.
 */
#include "controls/CvlkGrids.h"

#include <QApplication>
#include <QDate>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>
#include <QTime>
#include <QTimerEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "controls/vlkQtText.h"
#include "core/vlkStrUtil.h"

namespace quelvor {
namespace {

// Rows lower than a line of the grid's font cut their text (a large font):
// the default height grows with the font, never shrinks below the set one.
void KeepRowsAsHighAsText(TvlkCustomGrid& grid) {
  // One text line of the current font plus four pixels; a font whose line is 15 pixels high asks
  // for 19, and one of 20 pixels asks for 24.
  const int needed = grid.fontMetrics().height() + 4;
  // The height only ever grows here, so a larger height set by the user is kept when the font
  // shrinks.
  if (grid.DefaultRowHeight() < needed) grid.SetDefaultRowHeight(needed);
}

}  // namespace

namespace {

// Returns nullopt for every key the model does not navigate with, which is how keyPressEvent tells
// navigation keys from typed characters.
std::optional<TvlkGridKey> GridKeyOf(int key) {
  switch (key) {
    case Qt::Key_PageUp: return TvlkGridKey::PageUp;
    case Qt::Key_PageDown: return TvlkGridKey::PageDown;
    case Qt::Key_End: return TvlkGridKey::End;
    case Qt::Key_Home: return TvlkGridKey::Home;
    case Qt::Key_Left: return TvlkGridKey::Left;
    case Qt::Key_Right: return TvlkGridKey::Right;
    case Qt::Key_Up: return TvlkGridKey::Up;
    case Qt::Key_Down: return TvlkGridKey::Down;
    case Qt::Key_Tab:
    // Backtab has its own Qt key code; it maps to Tab here and GridKeyDown adds the Shift that
    // makes it go backwards.
    case Qt::Key_Backtab: return TvlkGridKey::Tab;
    case Qt::Key_F2: return TvlkGridKey::F2;
    default: return std::nullopt;
  }
}

TvlkKeyModifiers ModifiersOf(Qt::KeyboardModifiers modifiers) {
  // The brace order follows the fields of TvlkKeyModifiers: shift, ctrl, alt.
  return {modifiers.testFlag(Qt::ShiftModifier), modifiers.testFlag(Qt::ControlModifier),
          modifiers.testFlag(Qt::AltModifier)};
}

// Both the main Return key and the keypad Enter count as Enter.
bool IsEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// A visible cell of one axis: fixed cells first, then the scrollable ones that show.
struct Span {
  // Start is a client pixel; extent is the cell alone, without the grid line that follows it.
  std::int32_t index, start, extent;
  bool fixed;
};

// Builds the list the painter walks: fixed cells laid from zero, each followed by one line width,
// then scrollable cells from FirstGridCell. A fixed column 64 wide with 1-pixel lines spans 0 to
// 63 and the first scrollable cell starts at FixedBoundary, 65, with no scroll offset.
std::vector<Span> VisibleSpans(const TvlkGridAxis& axis) {
  std::vector<Span> spans;
  std::int32_t position = 0;
  for (std::int32_t i = 0; i < axis.FixedCellCount; ++i) {
    spans.push_back({i, position, axis.Extent(i), true});
    position += axis.Extent(i) + axis.EffectiveLineWidth;
  }
  // Scrollable cells restart at FixedBoundary, less the pixel ScrollOffset, instead of continuing
  // from the fixed loop, so only they move when a one-column grid is scrolled by pixels.
  position = axis.FixedBoundary - axis.ScrollOffset;
  // A cell is added while its start lies before GridBoundary, so the last span may reach past the
  // client edge; painting clips it.
  for (std::int32_t i = axis.FirstGridCell; i < axis.GridCellCount && position < axis.GridBoundary; ++i) {
    spans.push_back({i, position, axis.Extent(i), false});
    position += axis.Extent(i) + axis.EffectiveLineWidth;
  }
  return spans;
}

}  // namespace

// ---- in-place editor ---------------------------------------------------------------

TvlkInplaceEdit::TvlkInplaceEdit(TvlkCustomGrid* grid) : QLineEdit(grid->viewport()), grid_(grid) {
  // No frame, and click focus only, so the editor sits flush in the cell and Tab never lands on it
  // through the focus chain.
  setFrame(false);
  setFocusPolicy(Qt::ClickFocus);  // not a tab stop
  setAttribute(Qt::WA_MacShowFocusRect, false);
  // Hidden until the grid places it with ShowEditorAt.
  hide();
  // textChanged fires for setText too; loading_ keeps the text loaded from the cell from being
  // written straight back to it.
  connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
    if (!loading_) grid_->EditorTextChanged(ToUtf8(text));
  });
}

void TvlkInplaceEdit::FitTextRect() {
  // Clears any text margins so the text starts at the editor's edge inside the cell rectangle.
  setTextMargins(0, 0, 0, 0);
}

void TvlkInplaceEdit::LoadCellContents(const QString& text, const QString& mask, int maxLength) {
  // loading_ stays set across clear, setInputMask and setText, each of which can emit textChanged.
  loading_ = true;
  clear();
  // The mask goes on before the text, so the loaded text is taken under the new mask and not the
  // previous cell's one.
  setInputMask(mask);
  setText(text);
  // A limit of zero or less, which is what the model's base GetEditLimit gives, becomes 32767.
  setMaxLength(maxLength > 0 ? maxLength : 32767);
  loading_ = false;
}

// Counts as at the start when the caret is at zero and nothing, or all the text, is selected; a
// freshly loaded cell has all its text selected, so Left or Home leaves it at once.
bool TvlkInplaceEdit::AtStart() const {
  const bool selectionFree = !hasSelectedText() || selectedText() == text();
  return cursorPosition() == 0 && selectionFree;
}

// Mirror of AtStart for the end of the text, used by Right and End.
bool TvlkInplaceEdit::AtEnd() const {
  const bool selectionFree = !hasSelectedText() || selectedText() == text();
  return cursorPosition() == text().size() && selectionFree;
}

// The event goes to the grid's own key handling and is accepted so QLineEdit does not act on it as
// well; the true result also serves event().
bool TvlkInplaceEdit::HandToGrid(QKeyEvent* event) {
  grid_->GridKeyDown(event);
  event->accept();
  return true;
}

// Tab is caught in event() because Qt consumes it for focus traversal before keyPressEvent would
// see it.
bool TvlkInplaceEdit::event(QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
    // With goTabs and no Alt, Tab and Backtab move the grid's current cell instead of moving focus
    // out of the editor.
    if (tab && !key->modifiers().testFlag(Qt::AltModifier) && grid_->HasOption(goTabs)) return HandToGrid(key);
  }
  return QLineEdit::event(event);
}

// Splits keys between the editor and the grid: navigation beyond the text goes to the grid, and
// keys that would change the text are dropped when CanEditModify is false.
void TvlkInplaceEdit::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  const bool ctrl = event->modifiers().testFlag(Qt::ControlModifier);
  const bool shift = event->modifiers().testFlag(Qt::ShiftModifier);
  const bool always = grid_->HasOption(goAlwaysShowEditor);
  const bool canModify = grid_->CanEditModify();
  switch (key) {
    case Qt::Key_Escape:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Up:
    // Escape, paging and vertical arrows always belong to the grid.
    case Qt::Key_Down: HandToGrid(event); return;
    case Qt::Key_Home:
    case Qt::Key_Left:
      // Only with goAlwaysShowEditor do Home and Left leave the cell, and then only with Ctrl or
      // when the caret already sits at the start; otherwise they move the caret.
      if (always && (ctrl || AtStart())) return void(HandToGrid(event));
      break;
    case Qt::Key_End:
    case Qt::Key_Right:
      // Same rule for End and Right at the end of the text.
      if (always && (ctrl || AtEnd())) return void(HandToGrid(event));
      break;
    case Qt::Key_Insert:
      // Insert without Shift goes to the grid; Shift+Insert pastes and is dropped when the cell
      // cannot be changed.
      if (!shift) return void(HandToGrid(event));
      if (!canModify) return;
      break;
    case Qt::Key_Delete:
      // Ctrl+Delete goes to the grid; a plain Delete edits and is dropped on a read-only cell.
      if (ctrl) return void(HandToGrid(event));
      if (!canModify) return;
      break;
    case Qt::Key_F2:
      // F2 lets the grid act first, then puts the caret at the end without a selection.
      grid_->GridKeyDown(event);
      end(false);
      return;
    default: break;
  }
  // Enter is offered to the grid's KeyPress first; if it is not consumed, it toggles between all
  // text selected and the caret at the end.
  if (IsEnter(key)) {
    if (grid_->GridKeyPress(event)) return;
    // When the whole text is selected from position zero the selection is dropped with the caret
    // at the end; otherwise everything is selected.
    if (selectionStart() == 0 && selectedText() == text()) end(false);
    else selectAll();
    return;
  }
  if (!event->text().isEmpty()) {
    // Typed characters are also offered to the grid first, which may consume them.
    if (grid_->GridKeyPress(event)) return;
    const char32_t code = event->text().at(0).unicode();
    // Codes from 32 up, backspace (8), paste and cut change the text; on a read-only cell they are
    // swallowed.
    const bool modifies = code >= 32 || code == 8 || event->matches(QKeySequence::Paste) ||
                          event->matches(QKeySequence::Cut);
    if (modifies && !canModify) return;
  }
  // Catches paste and cut chords that carry no text and so skipped the check above.
  if ((event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut)) && !canModify) return;
  QLineEdit::keyPressEvent(event);
}

void TvlkInplaceEdit::mousePressEvent(QMouseEvent* event) {
  // The grid stamps a left press on a cell with NoteGridClick; when that press showed the editor,
  // the second press of a double click lands here and is reported as the grid's double click.
  if (event->button() == Qt::LeftButton && lastGridClick_.isValid() &&
      lastGridClick_.elapsed() < QApplication::doubleClickInterval()) {
    // Invalidated so a third quick press does not count as another double click.
    lastGridClick_.invalidate();
    grid_->EditorDoubleClicked();
  }
  QLineEdit::mousePressEvent(event);
}

void TvlkInplaceEdit::mouseDoubleClickEvent(QMouseEvent* event) {
  grid_->EditorDoubleClicked();
  QLineEdit::mouseDoubleClickEvent(event);
}

// The wheel over the editor scrolls the grid instead of the line edit.
void TvlkInplaceEdit::wheelEvent(QWheelEvent* event) {
  grid_->MouseWheel(event->angleDelta().y() < 0);
  event->accept();
}

void TvlkInplaceEdit::focusInEvent(QFocusEvent* event) { QLineEdit::focusInEvent(event); }

// ---- grid ----------------------------------------------------------------------------

TvlkCustomGrid::TvlkCustomGrid(QWidget* parent) : QAbstractScrollArea(parent) {
  // Strong focus lets both Tab and clicks give the grid the keyboard.
  setFocusPolicy(Qt::StrongFocus);
  // Tracking without a pressed button lets mouseMoveEvent switch the cursor over sizing hot zones.
  viewport()->setMouseTracking(true);
  // No auto fill: paintEvent covers the whole viewport itself, including the area beyond the last
  // cell.
  viewport()->setAutoFillBackground(false);
  setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  for (const bool vertical : {false, true}) {
    QScrollBar* bar = vertical ? verticalScrollBar() : horizontalScrollBar();
    // Every bar action is translated into a model scroll code in ScrollBarAction.
    connect(bar, &QScrollBar::actionTriggered, this, [this, vertical](int action) { ScrollBarAction(vertical, action); });
    // When thumb tracking is off, ScrollBarAction ignores thumb moves, so the position is applied
    // here once the thumb is let go, and the bar is then synced back to the model.
    connect(bar, &QScrollBar::sliderReleased, this, [this, vertical, bar] {
      Scroll(vertical, TvlkScrollCode::ThumbPosition, bar->sliderPosition());
      UpdateScrollRange();
    });
  }
  // Watches focus across the whole application so that leaving both the grid and its editor ends
  // editing and any drag.
  connect(qApp, &QApplication::focusChanged, this, &TvlkCustomGrid::FocusChanged);
  KeepRowsAsHighAsText(*this);
  // With the model's defaults this asks for 5 times 64 by 5 times 19, 320 by 95 pixels, unless the
  // font raised the row height first.
  resize(ColCount() * DefaultColWidth(), RowCount() * DefaultRowHeight());
}

void TvlkCustomGrid::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  // A new font can need taller rows.
  if (event->type() == QEvent::FontChange) KeepRowsAsHighAsText(*this);
}

TvlkCustomGrid::~TvlkCustomGrid() {
  // Disconnected before the editor is deleted, so a focus change caused by that deletion cannot
  // reach FocusChanged on a grid being torn down.
  disconnect(qApp, &QApplication::focusChanged, this, nullptr);
  // editor_ is cleared after deletion so IsActiveControl and the editor hooks see no editor.
  delete editor_;
  editor_ = nullptr;
}

QSize TvlkCustomGrid::sizeHint() const {
  const int frame = 2 * frameWidth();
  // Uses the default sizes only, plus the frame on both sides of each axis; individually set
  // widths and heights do not count.
  return {ColCount() * DefaultColWidth() + frame, RowCount() * DefaultRowHeight() + frame};
}

void TvlkCustomGrid::SetColor(ColorValue color) {
  // Each appearance setter returns early when nothing changes and repaints the whole viewport
  // otherwise.
  if (color == color_) return;
  color_ = color;
  Invalidate();
}

void TvlkCustomGrid::SetFixedColor(ColorValue color) {
  if (color == fixedColor_) return;
  fixedColor_ = color;
  Invalidate();
}

void TvlkCustomGrid::SetFlat(bool flat) {
  if (flat == flat_) return;
  flat_ = flat;
  Invalidate();
}

void TvlkCustomGrid::SetCtl3D(bool on) {
  if (on == ctl3D_) return;
  ctl3D_ = on;
  Invalidate();
}

void TvlkCustomGrid::SetBorderStyle(TvlkGridBorderStyle style) {
  if (style == borderStyle_) return;
  borderStyle_ = style;
  // A single border is a sunken styled panel; any other style shows no frame.
  setFrameStyle(style == TvlkGridBorderStyle::bsSingle ? (QFrame::StyledPanel | QFrame::Sunken) : QFrame::NoFrame);
}

void TvlkCustomGrid::SetScrollBars(TvlkGridScrollBars bars) {
  if (bars == scrollBars_) return;
  scrollBars_ = bars;
  const bool horizontal = bars == TvlkGridScrollBars::ssHorizontal || bars == TvlkGridScrollBars::ssBoth;
  const bool vertical = bars == TvlkGridScrollBars::ssVertical || bars == TvlkGridScrollBars::ssBoth;
  // A bar that is not allowed is switched off outright; an allowed one shows only when needed.
  setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  // Adding or removing a bar changes the viewport, so the ranges are measured again.
  UpdateScrollRange();
}

// A cell out of view has empty bounds and causes no update.
void TvlkCustomGrid::RepaintCell(std::int32_t col, std::int32_t row) {
  const TvlkGridRect r = CellBounds(col, row);
  // The two-point QRect treats Right and Bottom as inclusive, so the update area reaches one pixel
  // past the cell's exclusive edges.
  if (!r.IsEmpty()) viewport()->update(QRect(QPoint(r.Left, r.Top), QPoint(r.Right, r.Bottom)));
}

// ---- model hooks -------------------------------------------------------------------------

void TvlkCustomGrid::Invalidate() { viewport()->update(); }

void TvlkCustomGrid::UpdateScrollRange() {
  // Setting a range can show or hide a bar, which resizes the viewport and calls back in here
  // through viewportEvent; the flag stops that nesting.
  if (updatingScrollBars_) return;
  updatingScrollBars_ = true;
  // A bar that appears or goes changes the client size, so settle twice at most.
  for (int pass = 0; pass < 2; ++pass) {
    // The model measures its geometry for the viewport as it is at the start of each pass.
    SetClientSize(viewport()->width(), viewport()->height());
    const auto sync = [this](QScrollBar* bar, bool vertical) {
      const int max = ScrollBarMax(vertical);
      bar->setRange(0, max);
      // A horizontal bar of a one-column grid works in pixels; every other bar works in positions
      // 0 to 127.
      const bool pixels = !vertical && ColCount() == 1;
      const int cells = vertical ? RowCount() - FixedRows() : ColCount() - FixedCols();
      const int visible = vertical ? VisibleRowCount() : VisibleColCount();
      // A page is the client width in pixel mode; otherwise the visible share of the 127
      // positions, so with 20 scrollable rows and 5 visible the page step is 127 * 5 / 15 = 42.
      bar->setPageStep(pixels ? std::max(1, ClientWidth()) : std::max(1, 127 * visible / std::max(1, cells - visible)));
      // One step is one character width in pixel mode and one position otherwise.
      bar->setSingleStep(pixels ? CharWidth() : 1);
      bar->setValue(ScrollBarPos(vertical));
    };
    sync(horizontalScrollBar(), false);
    sync(verticalScrollBar(), true);
    // When syncing the bars left the viewport as measured, no bar appeared or went, and no second
    // pass is needed.
    if (viewport()->width() == ClientWidth() && viewport()->height() == ClientHeight()) break;
  }
  // A final measure, since the second pass may have changed the viewport again.
  SetClientSize(viewport()->width(), viewport()->height());
  updatingScrollBars_ = false;
}

// Both hooks only emit the widget's signals.
void TvlkCustomGrid::Click() { emit clicked(); }
void TvlkCustomGrid::DblClick() { emit doubleClicked(); }

// The grid counts as active while either it or its editor holds the focus, so moving into the
// editor keeps the focus look.
bool TvlkCustomGrid::IsActiveControl() const { return hasFocus() || (editor_ && editor_->hasFocus()); }

// False only for a grid that takes no focus at all; an active grid keeps the focus where it is,
// which may be the editor.
bool TvlkCustomGrid::TakeFocus() {
  if (focusPolicy() == Qt::NoFocus) return false;
  if (!IsActiveControl()) setFocus(Qt::MouseFocusReason);
  return true;
}

// The basic timer fires timerEvent every kScrollTimerMs (60 ms) until stopped.
void TvlkCustomGrid::StartTimer() { scrollTimer_.start(kScrollTimerMs, this); }
void TvlkCustomGrid::StopTimer() { scrollTimer_.stop(); }

// The width of a '0' in the grid's font is the pixel step of a one-column grid.
std::int32_t TvlkCustomGrid::CharWidth() const { return fontMetrics().horizontalAdvance(QLatin1Char('0')); }

// The factory is virtual so a derived grid can supply its own editor.
TvlkInplaceEdit* TvlkCustomGrid::CreateEditor() { return new TvlkInplaceEdit(this); }

// True only when the editor is made by this call, as the model's hook expects.
bool TvlkCustomGrid::EnsureEditor() {
  if (editor_) return false;
  editor_ = CreateEditor();
  return true;
}

std::string TvlkCustomGrid::EditorText() const { return editor_ ? ToUtf8(editor_->text()) : std::string(); }

// Uses editor_ without a check, so an editor must already exist.
void TvlkCustomGrid::LoadEditorContents(const std::string& text, const std::string& mask, std::int32_t maxLength) {
  editor_->LoadCellContents(ToQString(text), ToQString(mask), maxLength);
  editor_->selectAll();
  // Taking the focus in ShowEditorAt would drop the selection made here; the flag has it redone
  // there.
  selectOnShow_ = true;
}

// Right and Bottom are exclusive, so their differences are the editor's width and height.
void TvlkCustomGrid::ShowEditorAt(const TvlkGridRect& rect) {
  editor_->setGeometry(rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top);
  editor_->FitTextRect();
  // The editor takes the focus only when the grid held it, so a grid without focus does not pull
  // focus when the editor is shown.
  const bool hadFocus = hasFocus();
  editor_->show();
  if (hadFocus) editor_->setFocus(Qt::OtherFocusReason);
  // Taking the focus drops the selection; freshly loaded text stays all selected.
  if (std::exchange(selectOnShow_, false)) editor_->selectAll();
}

// The focus returns to the grid only if the editor had it, so keys keep reaching the grid after
// the editor goes.
void TvlkCustomGrid::HideEditorWindow() {
  const bool hadFocus = editor_->hasFocus();
  editor_->hide();
  // The cell under the editor is skipped while the editor is visible, so it has to be painted
  // again.
  viewport()->update();
  if (hadFocus) setFocus(Qt::OtherFocusReason);
}

void TvlkCustomGrid::EditorCaretToEnd() {
  // Safe to call with no editor made yet; it then does nothing.
  if (editor_) editor_->end(false);
}

// ---- input ---------------------------------------------------------------------------------

void TvlkCustomGrid::GridKeyDown(QKeyEvent* event) {
  // Keys the model does not know still reach KeyDown, as Other.
  const auto key = GridKeyOf(event->key());
  TvlkKeyModifiers modifiers = ModifiersOf(event->modifiers());
  // Shift is forced for Backtab so the model always reads it as a backward Tab.
  if (event->key() == Qt::Key_Backtab) modifiers.shift = true;
  KeyDown(key.value_or(TvlkGridKey::Other), modifiers);
}

// Enter is passed as a carriage return, anything else with text as its first UTF-16 unit; keys
// without text are not offered.
bool TvlkCustomGrid::GridKeyPress(QKeyEvent* event) {
  char32_t code = 0;
  if (IsEnter(event->key())) code = U'\r';
  else if (!event->text().isEmpty()) code = event->text().at(0).unicode();
  else return false;
  // Only Consumed counts; StartsEditing gives false so the caller can hand the same character on
  // to the editor.
  return KeyPress(code) == TvlkKeyPressResult::Consumed;
}

void TvlkCustomGrid::keyPressEvent(QKeyEvent* event) {
  // Navigation keys are handled first, then typed characters, then forwarding to the editor.
  if (GridKeyOf(event->key())) {
    GridKeyDown(event);
    event->accept();
    return;
  }
  if (GridKeyPress(event)) {
    event->accept();
    return;
  }
  // A typed character that opened the editor goes on to it.
  if (!event->text().isEmpty() && HasOption(goEditing) && editor_ && editor_->isVisible()) {
    // The character that opened the editor becomes the editor's first input instead of being lost.
    QApplication::sendEvent(editor_, event);
    return;
  }
  QAbstractScrollArea::keyPressEvent(event);
}

bool TvlkCustomGrid::focusNextPrevChild(bool next) {
  // Qt asks here when Tab is pressed; with goTabs, outside row selection and while the grid is
  // active, Tab moves the current cell, backwards for Shift+Tab, and focus stays.
  if (HasOption(goTabs) && !HasOption(goRowSelect) && IsActiveControl()) {
    KeyDown(TvlkGridKey::Tab, {!next, false, false});
    return true;
  }
  return QAbstractScrollArea::focusNextPrevChild(next);
}

void TvlkCustomGrid::mousePressEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  const bool left = event->button() == Qt::LeftButton;
  MouseDown(p.x(), p.y(), left, event->modifiers().testFlag(Qt::ShiftModifier), false);
  // Stamped after MouseDown so the press that showed the editor is the one that starts its
  // double-click window.
  if (left && editor_) editor_->NoteGridClick();
}

// Qt sends press, release, double click, release; the double click reaches the model as a second
// press with doubleClick set.
void TvlkCustomGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  MouseDown(p.x(), p.y(), event->button() == Qt::LeftButton, event->modifiers().testFlag(Qt::ShiftModifier), true);
}

void TvlkCustomGrid::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  // The cursor follows the hot zones only while no drag is running, so it keeps its shape during a
  // sizing or moving drag.
  if (GridState() == TvlkGridState::Normal) {
    const TvlkGridState zone = CalcSizingState(p.x(), p.y()).State;
    viewport()->setCursor(zone == TvlkGridState::ColSizing   ? Qt::SplitHCursor
                          : zone == TvlkGridState::RowSizing ? Qt::SplitVCursor
                                                             : Qt::ArrowCursor);
  }
  // Always passed on, also in Normal state, so the model sees each move.
  MouseMove(p.x(), p.y());
}

void TvlkCustomGrid::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  MouseUp(p.x(), p.y());
}

void TvlkCustomGrid::wheelEvent(QWheelEvent* event) {
  MouseWheel(event->angleDelta().y() < 0);
  event->accept();
}

void TvlkCustomGrid::timerEvent(QTimerEvent* event) {
  // Timers other than the scroll timer go to the base class.
  if (event->timerId() != scrollTimer_.timerId()) return QAbstractScrollArea::timerEvent(event);
  // Read fresh at each tick because the mouse may rest outside the cells, where no move events
  // come, while the selection keeps stepping towards it.
  const QPoint p = viewport()->mapFromGlobal(QCursor::pos());
  TimerTick(p.x(), p.y());
}

bool TvlkCustomGrid::viewportEvent(QEvent* event) {
  // The base class handles the resize first; then the model re-measures and the editor is placed
  // again for the new size.
  if (event->type() == QEvent::Resize) {
    const bool handled = QAbstractScrollArea::viewportEvent(event);
    UpdateScrollRange();
    UpdateEdit();
    return handled;
  }
  return QAbstractScrollArea::viewportEvent(event);
}

// A resize of the whole widget also re-measures, because the frame and bars change what the
// viewport gets.
void TvlkCustomGrid::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateScrollRange();
}

void TvlkCustomGrid::ScrollBarAction(bool vertical, int action) {
  QScrollBar* bar = vertical ? verticalScrollBar() : horizontalScrollBar();
  // Any use of a bar of a visible grid gives it the focus.
  if (isVisible()) TakeFocus();
  std::optional<TvlkScrollCode> code;
  switch (action) {
    case QAbstractSlider::SliderSingleStepSub: code = TvlkScrollCode::LineUp; break;
    case QAbstractSlider::SliderSingleStepAdd: code = TvlkScrollCode::LineDown; break;
    case QAbstractSlider::SliderPageStepSub: code = TvlkScrollCode::PageUp; break;
    case QAbstractSlider::SliderPageStepAdd: code = TvlkScrollCode::PageDown; break;
    case QAbstractSlider::SliderToMinimum: code = TvlkScrollCode::Top; break;
    case QAbstractSlider::SliderToMaximum: code = TvlkScrollCode::Bottom; break;
    case QAbstractSlider::SliderMove:
      // Without thumb tracking the thumb only moves visually until released.
      if (!HasOption(goThumbTracking)) return;  // applied when the thumb is released
      code = TvlkScrollCode::ThumbTrack;
      break;
    default: return;
  }
  // The slider position is read for each action; the model uses it only for the thumb codes.
  Scroll(vertical, *code, bar->sliderPosition());
  // The model may clamp or snap the scroll, so the thumb is set back to where the model ended up.
  bar->setSliderPosition(ScrollBarPos(vertical));
}

void TvlkCustomGrid::FocusChanged(QWidget* old, QWidget* now) {
  // The editor counts as part of the grid, so moving the focus between them changes nothing.
  const auto ours = [this](QWidget* w) { return w != nullptr && (w == this || w == editor_); };
  // Only a change into or out of the grid as a whole matters.
  if (ours(old) == ours(now)) return;
  // Focus marks depend on IsActiveControl, so the whole viewport is repainted.
  viewport()->update();
  if (ours(old) && !ours(now)) {
    // A drag in progress is cancelled when the focus leaves.
    if (GridState() != TvlkGridState::Normal) CancelMode();
    // The editor closes when focus leaves unless it is meant to show at all times.
    if (!HasOption(goAlwaysShowEditor) && Editing()) SetEditing(false);
  }
}

// ---- painting ---------------------------------------------------------------------------------

void TvlkCustomGrid::paintEvent(QPaintEvent* event) {
  // Order matters: cells, then lines over them, then the background beyond the cells, then the
  // overlay on top of everything.
  QPainter painter(viewport());
  const TvlkGridDrawInfo info = CalcDrawInfo();
  PaintCells(painter, info, event->rect());
  PaintLines(painter, info);
  // The client area beyond the last column and row.
  const QColor background = ColorOf(color_);
  // The strip right of the last column, full height.
  if (info.Horz.GridBoundary < viewport()->width())
    painter.fillRect(QRect(info.Horz.GridBoundary, 0, viewport()->width() - info.Horz.GridBoundary,
                           viewport()->height()),
                     background);
  // The strip below the last row reaches only to the last column, because the strip above already
  // covered the corner.
  if (info.Vert.GridBoundary < viewport()->height())
    painter.fillRect(QRect(0, info.Vert.GridBoundary, info.Horz.GridBoundary,
                           viewport()->height() - info.Vert.GridBoundary),
                     background);
  // Sizing and moving marks go last so nothing paints over them.
  PaintOverlay(painter, info);
}

void TvlkCustomGrid::PaintCells(QPainter& painter, const TvlkGridDrawInfo& info, const QRect& clip) {
  const std::vector<Span> columns = VisibleSpans(info.Horz);
  const std::vector<Span> rows = VisibleSpans(info.Vert);
  // The selection is fetched once for the whole paint.
  const TvlkCellRange selection = SelectedRange();
  // Keys acting on a header cell: the selection is not theirs.
  const TvlkCellCoord keyCell = KeyCell();
  // Selected cells are only marked while the keys act on the current cell itself.
  const bool keysOnSelection = keyCell == Current();
  const bool focused = IsActiveControl();
  // The editor only covers a cell while editing is allowed, active and its window shows.
  const bool editorCovers = HasOption(goEditing) && Editing() && editor_ && editor_->isVisible();
  const bool rowSelect = HasOption(goRowSelect);
  for (const Span& row : rows) {
    for (const Span& col : columns) {
      // Cells of zero or negative extent are hidden rows or columns and take no paint.
      if (col.extent <= 0 || row.extent <= 0) continue;
      const QRect rect(col.start, row.start, col.extent, row.extent);
      // Only cells that meet the area being repainted are drawn.
      if (!rect.intersects(clip)) continue;
      const bool fixed = col.fixed || row.fixed;
      const bool current = col.index == CurrentCol() && row.index == CurrentRow();
      TvlkGridDrawState state = 0;
      if (fixed) state |= gdFixed;
      // Only the cell the keys act on gets the focused state, and only while the grid or its
      // editor has the focus.
      if (col.index == keyCell.X && row.index == keyCell.Y && focused) state |= gdFocused;
      // Fixed cells are never marked as selected.
      if (!fixed && keysOnSelection && selection.Contains(col.index, row.index)) state |= gdSelected;
      // Checked after the states are worked out, but the cell is not painted at all, since the
      // editor sits on it.
      if (current && editorCovers) continue;
      painter.save();
      painter.setClipRect(rect);
      // With default drawing the cell is filled and the pen set before DrawCell; without it
      // DrawCell paints from nothing.
      if (defaultDrawing_) {
        painter.setFont(font());
        // A selected cell is highlighted unless it is also the focused one, which keeps normal
        // colours with a dotted frame unless goDrawFocusSelected or row selection says otherwise.
        const bool highlight =
            (state & gdSelected) && (!(state & gdFocused) || HasOption(goDrawFocusSelected) || rowSelect);
        painter.fillRect(rect, highlight ? ColorOf(clHighlight) : ColorOf(fixed ? fixedColor_ : color_));
        painter.setPen(highlight ? ColorOf(clHighlightText) : ColorOf(clWindowText));
      }
      DrawCell(col.index, row.index, rect, state, painter);
      painter.restore();
      // Drawn after restore, without the cell clip, because PaintFixedEdges may widen the
      // rectangle over the grid line.
      if (fixed && defaultDrawing_ && ctl3D_) PaintFixedEdges(painter, rect);
      // No dotted frame in row selection, which frames the whole range below, nor when the editor
      // is always shown and marks the cell itself.
      if ((state & gdFocused) && defaultDrawing_ && !rowSelect &&
          !(HasOption(goEditing) && HasOption(goAlwaysShowEditor))) {
        painter.setPen(QPen(ColorOf(clWindowText), 1, Qt::DotLine));
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
      }
    }
  }
  // Row selection draws one dotted frame around the whole selected range instead of per cell.
  if (rowSelect && defaultDrawing_ && focused) {
    const TvlkGridRect r = RangeRect(selection);
    if (!r.IsEmpty()) {
      painter.setPen(QPen(ColorOf(clHighlightText), 1, Qt::DotLine));
      // One is taken from the width and height because drawRect with a one-pixel pen draws one
      // pixel past them.
      painter.drawRect(QRect(r.Left, r.Top, r.Right - r.Left - 1, r.Bottom - r.Top - 1));
    }
  }
}

// Draws the 3D edges of a fixed cell: a light top and left edge and a dark bottom and right edge,
// or only dark lines when flat.
void TvlkCustomGrid::PaintFixedEdges(QPainter& painter, const QRect& cell) {
  const bool vertLines = HasOption(goFixedVertLine);
  const bool horzLines = HasOption(goFixedHorzLine);
  QRect rect = cell;
  const int lineWidth = GridLineWidth();
  // Without vertical fixed lines the cell is widened over the line gap so its edge meets the next
  // cell; without horizontal ones it is lengthened downwards instead.
  if (!vertLines) rect.adjust(0, 0, lineWidth, 0);
  else if (!horzLines) rect.adjust(0, 0, 0, lineWidth);
  const QColor light = ColorOf(flat_ ? clBtnShadow : clBtnHighlight);
  const QColor dark = ColorOf(clBtnShadow);
  // The flat style draws only the dark right and bottom lines where lines are shown.
  if (flat_) {
    // flat: one shadow line where the cell meets its neighbours
    if (vertLines) painter.fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), dark);
    if (horzLines) painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), dark);
    return;
  }
  // The raised style draws a light edge on the left and top and a dark one on the right and
  // bottom.
  if (vertLines) {
    painter.fillRect(QRect(rect.left(), rect.top(), 1, rect.height()), light);
    painter.fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), dark);
  }
  if (horzLines) {
    painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), light);
    painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), dark);
  }
}

void TvlkCustomGrid::PaintLines(QPainter& painter, const TvlkGridDrawInfo& info) {
  const QColor fixedOn = ColorOf(clBlack);
  const QColor fixedOff = ColorOf(fixedColor_);
  // Grid lines are silver, or gray on a silver grid so they stay visible.
  const QColor gridOn = ColorOf(color_ == clSilver ? clGray : clSilver);
  const QColor gridOff = ColorOf(color_);
  // A switched-off line is painted in the background colour of its area, so the gap keeps its
  // width without showing a line.
  const auto colour = [&](bool fixedArea, bool vertical) {
    if (fixedArea) return HasOption(vertical ? goFixedVertLine : goFixedHorzLine) ? fixedOn : fixedOff;
    return HasOption(vertical ? goVertLine : goHorzLine) ? gridOn : gridOff;
  };
  const int vw = info.Horz.EffectiveLineWidth;
  const int hw = info.Vert.EffectiveLineWidth;
  // The fixed band is cut at the grid's end, for fixed rows or columns that run past the client
  // area.
  const int fixedBottom = std::min(info.Vert.FixedBoundary, info.Vert.GridBoundary);
  const int fixedRight = std::min(info.Horz.FixedBoundary, info.Horz.GridBoundary);
  if (vw > 0) {
    for (const Span& col : VisibleSpans(info.Horz)) {
      const int x = col.start + col.extent;
      // Lines at or beyond the end of the cells are not drawn.
      if (x >= info.Horz.GridBoundary) continue;
      // A vertical line has a part in the fixed rows band and a part below, each coloured for its
      // own area.
      painter.fillRect(QRect(x, 0, vw, fixedBottom), colour(true, true));
      // Below the fixed rows the colour depends on whether the column itself is fixed.
      painter.fillRect(QRect(x, fixedBottom, vw, info.Vert.GridBoundary - fixedBottom), colour(col.fixed, true));
    }
  }
  if (hw > 0) {
    for (const Span& row : VisibleSpans(info.Vert)) {
      const int y = row.start + row.extent;
      if (y >= info.Vert.GridBoundary) continue;
      painter.fillRect(QRect(0, y, fixedRight, hw), colour(true, false));
      painter.fillRect(QRect(fixedRight, y, info.Horz.GridBoundary - fixedRight, hw), colour(row.fixed, false));
    }
  }
}

void TvlkCustomGrid::PaintOverlay(QPainter& painter, const TvlkGridDrawInfo& info) {
  const TvlkGridState state = GridState();
  // During sizing a dotted line shows where the dragged border would go.
  if (state == TvlkGridState::ColSizing || state == TvlkGridState::RowSizing) {
    painter.setPen(QPen(ColorOf(clWindowText), 1, Qt::DotLine));
    const int pos = Sizing().Pos;
    if (state == TvlkGridState::ColSizing) painter.drawLine(pos, 0, pos, info.Vert.GridBoundary);
    else painter.drawLine(0, pos, info.Horz.GridBoundary, pos);
  } else if (state == TvlkGridState::ColMoving || state == TvlkGridState::RowMoving) {
    const bool columns = state == TvlkGridState::ColMoving;
    const TvlkGridAxis& axis = columns ? info.Horz : info.Vert;
    // The mark is drawn only when the drop target cell is on screen.
    const auto start = axis.CellStart(MovePos());
    if (!start) return;
    // Moving forward marks the far edge of the target, moving back its near edge; moving column 2
    // onto column 5 marks the end of column 5.
    const int line = MovePos() > MoveIndex() ? *start + axis.Extent(MovePos()) : *start;
    const QColor mark = ColorOf(clWindowText);
    // The mark is five pixels thick, centred on the border.
    if (columns) painter.fillRect(QRect(line - 2, 0, 5, info.Vert.GridBoundary), mark);
    else painter.fillRect(QRect(0, line - 2, info.Horz.GridBoundary, 5), mark);
  }
}

// ---- draw grid ------------------------------------------------------------------------------------

void TvlkCustomDrawGrid::MouseToCell(std::int32_t x, std::int32_t y, std::int32_t& col, std::int32_t& row) const {
  // Copies CellAtPoint's answer into the two output arguments.
  const TvlkCellCoord cell = CellAtPoint(x, y);
  col = cell.X;
  row = cell.Y;
}

void TvlkCustomDrawGrid::DrawCell(std::int32_t col, std::int32_t row, const QRect& rect, TvlkGridDrawState state,
                                  QPainter& painter) {
  // Only the callback draws here; with default drawing PaintCells has already filled the cell and
  // set the pen.
  if (OnDrawCell) OnDrawCell(col, row, rect, state, painter);
}

// Selection is allowed unless the callback clears the flag.
bool TvlkCustomDrawGrid::SelectCell(std::int32_t col, std::int32_t row) {
  bool canSelect = true;
  if (OnSelectCell) OnSelectCell(col, row, canSelect);
  return canSelect;
}

// The base rules decide first; the callback can only refuse further, for the current cell.
bool TvlkCustomDrawGrid::CanEditShow() const {
  if (!TvlkCustomGrid::CanEditShow()) return false;
  return !OnCanEditCell || OnCanEditCell(CurrentCol(), CurrentRow());
}

// The text starts empty, so without a callback the editor opens empty.
std::string TvlkCustomDrawGrid::GetEditText(std::int32_t col, std::int32_t row) {
  std::string value;
  if (OnGetEditText) OnGetEditText(col, row, value);
  return value;
}

std::string TvlkCustomDrawGrid::GetEditMask(std::int32_t col, std::int32_t row) {
  std::string mask;
  if (OnGetEditMask) OnGetEditMask(col, row, mask);
  return mask;
}

void TvlkCustomDrawGrid::SetEditText(std::int32_t col, std::int32_t row, const std::string& value) {
  if (OnSetEditText) OnSetEditText(col, row, value);
}

void TvlkCustomDrawGrid::ColumnMoved(std::int32_t from, std::int32_t to) {
  if (OnColumnMoved) OnColumnMoved(from, to);
}

void TvlkCustomDrawGrid::RowMoved(std::int32_t from, std::int32_t to) {
  if (OnRowMoved) OnRowMoved(from, to);
}

// The base grid's handling runs before the callback is told.
void TvlkCustomDrawGrid::TopLeftChanged() {
  TvlkCustomGrid::TopLeftChanged();
  if (OnTopLeftChanged) OnTopLeftChanged();
}

}  // namespace quelvor

// ---- string grid: row and column views ------------------------------------------------------

namespace quelvor {

// A row view is as long as the grid is wide, a column view as long as the grid is high; a view
// code of zero has no cells.
std::int32_t TvlkStringGridStrings::Count() const {
  if (IsRow()) return grid_->ColCount();
  if (IsColumn()) return grid_->RowCount();
  return 0;
}

// Reads from and writes to a view with code zero do nothing.
std::string TvlkStringGridStrings::Get(std::int32_t index) const {
  return index_ == 0 ? std::string() : grid_->GetCells(ColOf(index), RowOf(index));
}

void* TvlkStringGridStrings::GetObject(std::int32_t index) const {
  return index_ == 0 ? nullptr : grid_->GetObjects(ColOf(index), RowOf(index));
}

void TvlkStringGridStrings::Put(std::int32_t index, const std::string& text) {
  if (index_ != 0) grid_->SetCells(ColOf(index), RowOf(index), text);
}

void TvlkStringGridStrings::PutObject(std::int32_t index, void* object) {
  if (index_ != 0) grid_->SetObjects(ColOf(index), RowOf(index), object);
}

// Fills the first empty slot, storing an empty text as a single space so the slot counts as taken
// on the next Add; gives -1 when no slot is empty.
std::int32_t TvlkStringGridStrings::Add(const std::string& text) {
  for (std::int32_t i = 0; i < Count(); ++i) {
    if (!Get(i).empty()) continue;
    Put(i, text.empty() ? std::string(" ") : text);
    return i;
  }
  return -1;
}

void TvlkStringGridStrings::Clear() {
  if (index_ == 0) return;
  // Objects are cleared before texts; slots that already hold nothing are skipped so they cause no
  // cell change.
  const auto clearCell = [this](std::int32_t position) {
    if (GetObject(position) == nullptr && Get(position).empty()) return;
    PutObject(position, nullptr);
    Put(position, std::string());
  };
  if (IsRow()) {
    // Every cell of the row that holds something, also beyond the column count.
    std::vector<std::int32_t> filled;
    // The indexes are gathered first and cleared afterwards, so the sparse list is not written
    // while it is being walked.
    if (const TStringSparseList* cells = grid_->RowCells(Line()))
      for (std::int32_t c = 0; c < cells->Count(); ++c)
        if (!cells->Get(c).empty() || cells->GetObject(c) != nullptr) filled.push_back(c);
    for (const std::int32_t c : filled) clearCell(c);
  } else {
    // A column view clears every row of its column, from the last one back.
    for (std::int32_t r = Count() - 1; r >= 0; --r) clearCell(r);
  }
}

// A view's length is fixed by the grid's counts, so inserting and deleting through it always
// throw.
void TvlkStringGridStrings::Insert(std::int32_t, const std::string&) {
  throw EvlkInvalidGridOperation(ToUtf8(Tr("Cannot insert or delete rows from grid")));
}

void TvlkStringGridStrings::Delete(std::int32_t) {
  throw EvlkInvalidGridOperation(ToUtf8(Tr("Cannot insert or delete rows from grid")));
}

// Copies only as many items as both sides hold: extra source items are dropped, and slots beyond
// the source keep their contents.
void TvlkStringGridStrings::Assign(const TvlkStringItems& source) {
  // Between BeginUpdate and EndUpdate the cell changes only set a flag, so the whole copy repaints
  // once.
  BeginUpdate();
  const std::int32_t n = std::min(static_cast<std::int32_t>(source.size()), Count());
  for (std::int32_t i = 0; i < n; ++i) {
    Put(i, source[static_cast<std::size_t>(i)].Text);
    PutObject(i, source[static_cast<std::size_t>(i)].Object);
  }
  EndUpdate();
}

// A copy of the view's texts and objects, taken one slot at a time.
TvlkStringItems TvlkStringGridStrings::Items() const {
  TvlkStringItems items;
  items.reserve(static_cast<std::size_t>(Count()));
  for (std::int32_t i = 0; i < Count(); ++i) items.push_back({Get(i), GetObject(i)});
  return items;
}

void TvlkStringGridStrings::BeginUpdate() { grid_->BeginViewUpdate(); }
void TvlkStringGridStrings::EndUpdate() { grid_->EndViewUpdate(); }

// ---- string grid: cells ------------------------------------------------------------------------

TvlkStringGrid::TvlkStringGrid(QWidget* parent)
    : TvlkDrawGrid(parent),
      cellData_(RowCount() > 256 ? TSPAQuantum::SPALarge : TSPAQuantum::SPASmall),
      rowViews_(RowCount() > 256 ? TSPAQuantum::SPALarge : TSPAQuantum::SPASmall),
      colViews_(ColCount() > 512 ? TSPAQuantum::SPALarge : TSPAQuantum::SPASmall) {}

TvlkStringGrid::~TvlkStringGrid() {
  // The grid owns each row's cell list and each view, stored as plain pointers in the sparse
  // lists, and deletes them here.
  cellData_.ForAll([](std::int32_t, void* item) {
    delete static_cast<TStringSparseList*>(item);
    return 0;
  });
  for (TSparseList* views : {&rowViews_, &colViews_})
    views->ForAll([](std::int32_t, void* item) {
      delete static_cast<TvlkStringGridStrings*>(item);
      return 0;
    });
}

// Null for a negative row and for a row that holds nothing yet.
TStringSparseList* TvlkStringGrid::RowCells(std::int32_t row) const {
  return row < 0 ? nullptr : static_cast<TStringSparseList*>(cellData_.Get(row));
}

TStringSparseList& TvlkStringGrid::MakeRowCells(std::int32_t row) {
  if (TStringSparseList* cells = RowCells(row)) return *cells;
  // The row's list is made larger-grained for grids of more than 512 columns.
  auto cells = std::make_unique<TStringSparseList>(ColCount() > 512 ? TSPAQuantum::SPALarge : TSPAQuantum::SPASmall);
  cellData_.Put(row, cells.get());  // throws for a negative row before taking it
  return *cells.release();
}

// Views are made on first use and kept, so the same view comes back for the same index.
TvlkStringGridStrings& TvlkStringGrid::View(TSparseList& list, std::int32_t index, std::int32_t code) {
  if (auto* view = static_cast<TvlkStringGridStrings*>(list.Get(index))) return *view;
  auto view = std::make_unique<TvlkStringGridStrings>(this, code);
  list.Put(index, view.get());
  return *view.release();
}

// Column views get the code ~index and row views index + 1: column 0 gets -1, column 3 gets -4,
// row 0 gets 1, so neither kind gets zero.
TvlkStringGridStrings& TvlkStringGrid::Cols(std::int32_t index) { return View(colViews_, index, ~index); }
TvlkStringGridStrings& TvlkStringGrid::Rows(std::int32_t index) { return View(rowViews_, index, index + 1); }

// A missing row, or a negative column, reads as an empty text.
std::string TvlkStringGrid::GetCells(std::int32_t col, std::int32_t row) const {
  const TStringSparseList* cells = RowCells(row);
  return cells && col >= 0 ? cells->Get(col) : std::string();
}

void* TvlkStringGrid::GetObjects(std::int32_t col, std::int32_t row) const {
  const TStringSparseList* cells = RowCells(row);
  return cells && col >= 0 ? cells->GetObject(col) : nullptr;
}

// Writing a cell makes its row's list if needed, then sees that a view exists for its column and
// row.
void TvlkStringGrid::SetCells(std::int32_t col, std::int32_t row, const std::string& value) {
  MakeRowCells(row).Put(col, value);
  Cols(col);
  Rows(row);
  // The change is reported after the write so the repaint and editor reload see the new value.
  CellChanged(col, row);
}

void TvlkStringGrid::SetObjects(std::int32_t col, std::int32_t row, void* object) {
  MakeRowCells(row).PutObject(col, object);
  Cols(col);
  Rows(row);
  CellChanged(col, row);
}

void TvlkStringGrid::CellChanged(std::int32_t col, std::int32_t row) {
  // Inside a view update the repaint waits for EndViewUpdate; with merged ranges the whole
  // viewport is redrawn, otherwise only the one cell.
  if (updating_) repaintDeferred_ = true;
  else if (HasMergedRanges()) Invalidate();  // the cell may stand for a whole merged box
  else RepaintCell(col, row);
  // The editor is reloaded only for the current cell, and not while the change comes from the
  // editor itself, which would reset the text being typed.
  if (col == CurrentCol() && row == CurrentRow() && editUpdate_ == 0) ReloadEditor();
}

void TvlkStringGrid::BeginViewUpdate() {
  // Nesting counter: updating_ stays set from the first BeginViewUpdate to its matching last
  // EndViewUpdate.
  if (updateDepth_++ == 0) updating_ = true;
}

void TvlkStringGrid::EndViewUpdate() {
  // An unmatched end at depth zero is ignored, and inner ends only count down.
  if (updateDepth_ == 0 || --updateDepth_ > 0) return;
  updating_ = false;
  // A deferred repaint is done once, as a full invalidate.
  if (std::exchange(repaintDeferred_, false)) Invalidate();
}

// Clears every column's cells through its view, then cuts the grid to one row and one column
// beyond the fixed ones, so one fixed row leaves two rows.
void TvlkStringGrid::Clear() {
  for (std::int32_t k = 0; k < ColCount(); ++k) Cols(k).Clear();
  if (FixedRows() > 0) SetRowCount(FixedRows() + 1);
  if (FixedCols() > 0) SetColCount(FixedCols() + 1);
}

// The cell's text is the starting value; the callback may replace it.
std::string TvlkStringGrid::GetEditText(std::int32_t col, std::int32_t row) {
  std::string value = GetCells(col, row);
  if (OnGetEditText) OnGetEditText(col, row, value);
  return value;
}

void TvlkStringGrid::SetEditText(std::int32_t col, std::int32_t row, const std::string& value) {
  // The counter marks the write as coming from the editor, so CellChanged does not reload the
  // editor.
  ++editUpdate_;
  try {
    // An unchanged text is not written, which spares a repaint and the change report.
    if (value != GetCells(col, row)) SetCells(col, row, value);
  } catch (...) {
    // The counter is restored before a failure is passed on, so later changes still reload the
    // editor.
    --editUpdate_;
    throw;
  }
  --editUpdate_;
  // The callback hears of every edit, whether or not the cell changed.
  if (OnSetEditText) OnSetEditText(col, row, value);
}

// A column move shifts the entry in every row's list from one column to the other, then repaints
// and tells the draw grid.
void TvlkStringGrid::ColumnMoved(std::int32_t from, std::int32_t to) {
  cellData_.ForAll([from, to](std::int32_t, void* item) {
    static_cast<TStringSparseList*>(item)->Move(from, to);
    return 0;
  });
  Invalidate();
  TvlkDrawGrid::ColumnMoved(from, to);
}

void TvlkStringGrid::RowMoved(std::int32_t from, std::int32_t to) {
  // A row move shifts the whole row list at once.
  cellData_.Move(from, to);
  Invalidate();
  TvlkDrawGrid::RowMoved(from, to);
}

// Scrolling changes where merged boxes are cut at the edges, so with merged ranges everything is
// redrawn.
void TvlkStringGrid::TopLeftChanged() {
  TvlkDrawGrid::TopLeftChanged();
  if (HasMergedRanges()) Invalidate();
}

// ---- string grid: alignment, colours, merged ranges ---------------------------------------------------

void TvlkStringGrid::SetColumnAlign(std::vector<std::int32_t> align) {
  columnAlign_ = std::move(align);
  Invalidate();
}

void TvlkStringGrid::SetFixedColumnAlign(std::vector<std::int32_t> align) {
  fixedColumnAlign_ = std::move(align);
  Invalidate();
}

std::int32_t TvlkStringGrid::ColumnAlignment(std::int32_t col, std::int32_t row) const {
  // Any cell in a fixed row or fixed column takes the fixed list.
  const auto& list = row < FixedRows() || col < FixedCols() ? fixedColumnAlign_ : columnAlign_;
  // Columns beyond the list are left aligned; with a list of {caLeft, caRight}, column 1 is right
  // aligned and column 5 left aligned.
  return col >= 0 && col < static_cast<std::int32_t>(list.size()) ? list[static_cast<std::size_t>(col)] : caLeft;
}

void TvlkStringGrid::SetBlankColor(ColorValue color) {
  if (color == blankColor_) return;
  blankColor_ = color;
  Invalidate();
}

void TvlkStringGrid::SetColorBlanks(bool on) {
  if (on == colorBlanks_) return;
  colorBlanks_ = on;
  Invalidate();
}

// A cell is custom coloured when its column, its row or the cell itself is listed; each list is
// searched in turn.
bool TvlkStringGrid::IsCustomColored(std::int32_t col, std::int32_t row) const {
  return std::find(CustomColoredColumns.begin(), CustomColoredColumns.end(), col) != CustomColoredColumns.end() ||
         std::find(CustomColoredRows.begin(), CustomColoredRows.end(), row) != CustomColoredRows.end() ||
         std::find(CustomColoredCells.begin(), CustomColoredCells.end(), TvlkCellCoord{col, row}) !=
             CustomColoredCells.end();
}

// The first range in list order that contains the cell wins; range is left as it was when none
// does.
bool TvlkStringGrid::FindMergedRange(std::int32_t col, std::int32_t row, bool& isTopLeft, bool& isTopRight,
                                     TvlkCellRange& range) const {
  isTopLeft = isTopRight = false;
  const auto found = std::find_if(MergedRanges.begin(), MergedRanges.end(),
                                  [col, row](const TvlkCellRange& r) { return r.Contains(col, row); });
  if (found == MergedRanges.end()) return false;
  range = *found;
  // The two flags mark the range's top-left and top-right cells.
  isTopLeft = col == range.Left && row == range.Top;
  isTopRight = col == range.Right && row == range.Top;
  return true;
}

bool TvlkStringGrid::FindMergedRange(std::int32_t col, std::int32_t row) const {
  bool topLeft = false, topRight = false;
  TvlkCellRange range;
  return FindMergedRange(col, row, topLeft, topRight, range);
}

// Cells of a merged range all show the text of its top-left cell; a negative edge falls back to
// the cell's own column or row.
std::string TvlkStringGrid::MergedCellText(std::int32_t col, std::int32_t row) const {
  bool topLeft = false, topRight = false;
  TvlkCellRange range;
  if (!FindMergedRange(col, row, topLeft, topRight, range)) return GetCells(col, row);
  // An unmerged cell shows its own text.
  return GetCells(range.Left >= 0 ? range.Left : col, range.Top >= 0 ? range.Top : row);
}

// The font is taken by value, so the callback's change holds only for this cell.
QFont TvlkStringGrid::CellFont(std::int32_t col, std::int32_t row, const std::string& value, bool isMerged,
                               QFont font) const {
  if (OnGetCellFont) OnGetCellFont(col, row, value, isMerged, font);
  return font;
}

// ---- string grid: sizing and sorting ---------------------------------------------------------------------

void TvlkStringGrid::AutoSizeColumns(bool onlyGrow) {
  // Each cell is measured in its own font: a font the event changed for one cell never leaks into the next.
  const auto textWidth = [this](std::int32_t col, std::int32_t row) {
    // Each cell's own text and font give its width.
    const std::string text = GetCells(col, row);
    return QFontMetrics(CellFont(col, row, text, false, font())).horizontalAdvance(ToQString(text));
  };
  // Every column gets its widest text plus six pixels, so a widest text of 58 gives 64; with
  // onlyGrow a column that is already wider is kept.
  for (std::int32_t c = 0; c < ColCount(); ++c) {
    int widest = 0;
    for (std::int32_t r = 0; r < RowCount(); ++r) widest = std::max(widest, textWidth(c, r));
    if (!onlyGrow || ColWidth(c) < widest + 6) SetColWidth(c, widest + 6);
  }
  // Columns under a merged range are evened out after the per-column pass.
  for (const TvlkCellRange& range : MergedRanges) {
    // The range is cut to existing columns and skipped when nothing is left.
    const std::int32_t left = std::max(range.Left, 0);
    const std::int32_t right = std::min(range.Right, ColCount() - 1);
    if (left > right) continue;
    int widest = 0;
    std::int64_t sum = 0;
    for (std::int32_t c = left; c <= right; ++c) {
      // Only cells outside every merged range count for the widest text; the sum adds up the
      // widths set by the first pass.
      for (std::int32_t r = 0; r < RowCount(); ++r)
        if (!FindMergedRange(c, r)) widest = std::max(widest, textWidth(c, r));
      sum += ColWidth(c);
    }
    // A range whose columns hold no unmerged text keeps its widths.
    if (widest <= 0) continue;
    // The average of the range's widths, rounded to the nearest pixel: columns of 40 and 80 give
    // 60.
    const auto w = static_cast<std::int32_t>(std::nearbyint(static_cast<double>(sum) / (right - left + 1)));
    // Each column takes the widest text plus six or the average, whichever is larger: with a
    // widest text of 50, both columns become 60.
    for (std::int32_t c = left; c <= right; ++c) SetColWidth(c, std::max(widest + 6, w));
  }
  Invalidate();
}

namespace {

// Texts compared by character codes with a-z folded to upper case only.
double CompareTexts(const std::string& a, const std::string& b) {
  // Only the ASCII letters a to z are folded; every other byte is compared as it is.
  const auto fold = [](unsigned char c) { return c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c; };
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const int d = fold(static_cast<unsigned char>(a[i])) - fold(static_cast<unsigned char>(b[i]));
    // The result is the difference of the first differing bytes: "abc" against "ABD" gives 'C' -
    // 'D', that is -1.
    if (d != 0) return d;
  }
  // With equal leading bytes the shorter text sorts first.
  return a.size() == b.size() ? 0.0 : (a.size() < b.size() ? -1.0 : 1.0);
}

// A number with the program's decimal separator, else with '.'; -1e100 when neither reads.
double NumberKey(const std::string& text) {
  // The program's decimal separator is tried first, then a dot.
  auto value = TextToFloat(text, DecimalSeparator());
  if (!value) value = TextToFloat(text, '.');
  // An unreadable or infinite text gets a key far below any ordinary number, so it sorts before
  // numbers when ascending.
  return value && std::isfinite(*value) ? *value : -1e100;
}

std::optional<QDate> DateKey(const std::string& text) {
  // The text is trimmed and read in the locale's short date format; anything else has no date.
  const QDate date = QLocale().toDate(ToQString(text).trimmed(), QLocale::ShortFormat);
  if (date.isValid()) return date;
  return std::nullopt;
}

std::optional<QTime> TimeKey(const QString& text) {
  const QLocale locale;
  // The formats are tried in order and the first one that reads a valid time wins.
  for (const QString& format : {locale.timeFormat(QLocale::LongFormat), locale.timeFormat(QLocale::ShortFormat),
                                QString("h:m:s"), QString("h:m"), QString("h:m:s.z")}) {
    const QTime time = locale.toTime(text, format);
    if (time.isValid()) return time;
  }
  return std::nullopt;
}

// Days (before the first "-") plus the time of day as a fraction of a day.
double DurationKey(const std::string& text) {
  const QString q = ToQString(text).trimmed();
  // Only the first dash splits: text before it is the day count, text after it the time.
  const qsizetype dash = q.indexOf(QLatin1Char('-'));
  int days = 0;
  QString time = q;
  // Without a dash the whole text is read as a time of day.
  if (dash >= 0) {
    bool ok = false;
    days = q.left(dash).toInt(&ok);
    // A day count that does not read as an integer counts as zero days.
    if (!ok) days = 0;
    time = q.mid(dash + 1);
  }
  const auto clock = TimeKey(time);
  // An unreadable time makes the whole key zero, even when a day count was read.
  if (!clock) return 0.0;
  // "2-06:00:00" gives 2 days plus a quarter of a day, 2.25.
  return days + clock->msecsSinceStartOfDay() / 86'400'000.0;
}

}  // namespace

// Gives below zero when a sorts first, above zero when b does and zero when equal; unknown kinds
// compare as equal.
double TvlkStringGrid::CompareKeys(const std::string& a, const std::string& b, std::int32_t kind,
                                   const TCellCompareFunc& compare) {
  double result = 0.0;
  switch (kind) {
    case skText: result = CompareTexts(a, b); break;
    // The difference of the two number keys.
    case skNumber: result = NumberKey(a) - NumberKey(b); break;
    case skDate: {
      const auto da = DateKey(a), db = DateKey(b);
      // Positive when date a is later; if either text does not read as a date, the two compare as
      // equal.
      if (da && db) result = static_cast<double>(db->daysTo(*da));
      break;
    }
    case skDuration: result = DurationKey(a) - DurationKey(b); break;
    // Without a compare function custom keys compare as equal.
    case skCustom: result = compare ? compare(a, b) : 0.0; break;
    default: break;
  }
  // A NaN, for instance from a custom function, is treated as equal.
  return std::isnan(result) ? 0.0 : result;
}

// Swaps two whole rows, texts and objects, through their row views; the first row is copied before
// it is overwritten.
void TvlkStringGrid::ExchangeRows(std::int32_t a, std::int32_t b) {
  const TvlkStringItems held = Rows(a).Items();
  Rows(a).Assign(Rows(b).Items());
  Rows(b).Assign(held);
}

// Quicksorts rows lo to hi by the texts in one column; each swap exchanges whole rows.
void TvlkStringGrid::SortRows(std::int32_t lo, std::int32_t hi, std::int32_t column, std::int32_t kind,
                              bool descending, const TCellCompareFunc& compare) {
  // The bounds are clamped to existing rows first.
  lo = std::max(lo, 0);
  hi = std::min(hi, RowCount() - 1);
  const auto greater = [&](std::int32_t row, std::int32_t pivot) {
    const double result = CompareKeys(GetCells(column, row), GetCells(column, pivot), kind, compare);
    // Descending order flips the sign of the comparison, so equal keys stay equal either way.
    return (descending ? -result : result) > 0;
  };
  // The row at first is the pivot; rows not greater than it gather at the front, greater ones at
  // the back, and the pivot row then swaps into the boundary, whose index is returned.
  const auto partition = [&](std::int32_t first, std::int32_t last) {
    // With keys 3, 1, 4, 2 and pivot 3, the pair 4 and 2 is swapped, then the pivot swaps into the
    // third place, giving 2, 1, 3, 4 and returning that place.
    std::int32_t i = first + 1, j = last;
    do {
      while (i < j && !greater(i, first)) ++i;
      // When the scans meet, that last row is still compared, so it lands on the correct side.
      if (i == j && !greater(i, first)) ++i;
      while (j >= i && greater(j, first)) --j;
      // A greater row before a not-greater one is swapped and both scans move on.
      if (j > i) ExchangeRows(i++, j--);
    } while (j >= i);
    // The pivot takes the boundary place, where every row before it is not greater and every row
    // after it is greater.
    ExchangeRows(first, j);
    return j;
  };
  // The smaller part recurses, the larger one loops: sorted input cannot exhaust the stack.
  const std::function<void(std::int32_t, std::int32_t)> sort = [&](std::int32_t first, std::int32_t last) {
    // The pivot row is already in its final place, so both parts leave it out.
    while (first < last) {
      const std::int32_t p = partition(first, last);
      if (p - first < last - p) {
        sort(first, p - 1);
        first = p + 1;
      } else {
        sort(p + 1, last);
        last = p - 1;
      }
    }
  };
  sort(lo, hi);
}

// ---- string grid: painting ---------------------------------------------------------------------------------

void TvlkStringGrid::DrawCellText(QPainter& painter, const QRect& rect, const std::string& text,
                                  std::int32_t align) const {
  const QString q = ToQString(text);
  const QFontMetrics metrics = painter.fontMetrics();
  const int width = metrics.horizontalAdvance(q);
  const int right = rect.x() + rect.width();
  const int bottom = rect.y() + rect.height();
  // Left aligned text is inset two pixels.
  int left = rect.x() + 2;
  // Right aligned text ends two pixels from the edge, centred text sits midway: in a cell starting
  // at 10 and 64 wide, a text 30 wide starts at 12, 42 or 27.
  if (align == caRight) left = right - width - 2;
  else if (align == caCenter) left = (rect.x() + right - width) / 2;
  // The text line is centred vertically and drawn on its baseline, top plus ascent.
  const int top = (rect.y() + bottom - metrics.height()) / 2;
  painter.save();
  // The clip is narrowed to the cell so a long text does not spill into its neighbours.
  painter.setClipRect(rect, Qt::IntersectClip);
  painter.drawText(left, top + metrics.ascent(), q);
  painter.restore();
}

// Empty cells of a grid with colorBlanks_ get this colour instead of text.
void TvlkStringGrid::FillBlankCell(QPainter& painter, const QRect& rect) const {
  painter.fillRect(rect, ColorOf(blankColor_));
}

void TvlkStringGrid::DrawCell(std::int32_t col, std::int32_t row, const QRect& rect, TvlkGridDrawState state,
                              QPainter& painter) {
  const bool fixed = (state & gdFixed) != 0;
  // Fixed cells are never custom coloured.
  if (fixed || !IsCustomColored(col, row)) {
    // With merged ranges every cell is painted through DrawMergedCell instead of here.
    if (DefaultDrawing() && !HasMergedRanges()) {
      const std::string text = GetCells(col, row);
      // Fixed cells and cells with text show their text; empty normal cells are filled with the
      // blank colour when colorBlanks_ is on.
      if (!colorBlanks_ || !text.empty() || fixed) {
        painter.setFont(CellFont(col, row, text, false, painter.font()));
        DrawCellText(painter, rect, text, ColumnAlignment(col, row));
      } else {
        FillBlankCell(painter, rect);
      }
    }
    if (HasMergedRanges()) DrawMergedCell(col, row, state, rect, painter);
    // The draw grid's callback runs after the default text, so it can paint over it.
    TvlkDrawGrid::DrawCell(col, row, rect, state, painter);
    return;
  }
  // A custom-coloured cell never shows the selection.
  painter.fillRect(rect, ColorOf(customFixedColor_));
  // A custom coloured cell draws its text in the window text colour and does not reach the draw
  // grid's callback.
  painter.setPen(ColorOf(clWindowText));
  const std::string text = GetCells(col, row);
  painter.setFont(CellFont(col, row, text, false, font()));
  DrawCellText(painter, rect, text, ColumnAlignment(col, row));
}

void TvlkStringGrid::DrawMergedCell(std::int32_t col, std::int32_t row, TvlkGridDrawState state, const QRect& rect,
                                    QPainter& painter) {
  bool topLeft = false, topRight = false;
  TvlkCellRange range;
  const bool merged = FindMergedRange(col, row, topLeft, topRight, range);
  // The current cell anywhere in a range makes the whole range count as focused.
  const bool inRangeFocus = merged && range.Contains(CurrentCol(), CurrentRow());
  painter.setFont(CellFont(col, row, GetCells(col, row), merged, font()));
  const bool focused = (state & gdFocused) || inRangeFocus;
  const bool fixed = (state & gdFixed) != 0;
  // Highlight follows the same rule as PaintCells: a focused selected box keeps normal colours
  // unless goDrawFocusSelected or row selection is on.
  const bool highlight =
      (state & gdSelected) && (!focused || HasOption(goDrawFocusSelected) || HasOption(goRowSelect));
  const QColor brush = highlight ? ColorOf(clHighlight) : ColorOf(fixed ? FixedColor() : Color());
  painter.setPen(ColorOf(highlight ? clHighlightText : clWindowText));

  QRect box = rect;
  std::string text;
  std::int32_t align = caCenter;
  // A merged cell paints the box of its whole range, when it shows, with the range's text centred.
  if (merged) {
    const TvlkGridRect r = RangeRect(range);
    if (!r.IsEmpty()) box = QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
    text = MergedCellText(col, row);
  } else {
    text = GetCells(col, row);
    align = ColumnAlignment(col, row);
  }
  // Blank colouring applies to the whole box when its text is empty and it is not fixed.
  if (colorBlanks_ && text.empty() && !fixed) {
    FillBlankCell(painter, box);
  } else {
    painter.fillRect(box, brush);
    DrawCellText(painter, box, text, align);
  }
  // The dotted frame goes around the whole box, with the same exceptions as PaintCells.
  if (focused && !(HasOption(goEditing) && HasOption(goAlwaysShowEditor)) && !HasOption(goRowSelect)) {
    painter.save();
    painter.setPen(QPen(ColorOf(clWindowText), 1, Qt::DotLine));
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    painter.restore();
  }
}

void TvlkStringGrid::paintEvent(QPaintEvent* event) {
  TvlkDrawGrid::paintEvent(event);
  // Without merged ranges the base painting is complete.
  if (!HasMergedRanges()) return;
  // Each cell has drawn its part of its range's box; the grid lines went over them.
  // The boxes are drawn once more, whole, so a range shows as one cell.
  QPainter painter(viewport());
  // Only the area being repainted is drawn again.
  painter.setClipRect(event->rect());
  const TvlkCellRange selection = SelectedRange();
  // Ranges are drawn from the last to the first, so where ranges overlap the first one in the
  // list, which FindMergedRange picks, ends up on top.
  for (auto it = MergedRanges.rbegin(); it != MergedRanges.rend(); ++it) {
    const TvlkCellRange& range = *it;
    const TvlkGridRect r = RangeRect(range);
    if (r.IsEmpty()) continue;
    // A range that reaches into the fixed rows or columns is drawn as fixed.
    const bool fixed = range.Left < FixedCols() || range.Top < FixedRows();
    TvlkGridDrawState state = fixed ? gdFixed : 0;
    // A range counts as selected when its top-left cell lies in the selection.
    if (!fixed && selection.Contains(range.Left, range.Top)) state |= gdSelected;
    // Focused while the grid is active and the current cell lies inside the range.
    if (IsActiveControl() && range.Contains(CurrentCol(), CurrentRow())) state |= gdFocused;
    const QRect box(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
    painter.save();
    DrawMergedCell(range.Left, range.Top, state, box, painter);
    painter.restore();
    // Fixed boxes of a raised 3D grid get a light top and left edge and a dark bottom and right
    // edge around the whole box.
    if (fixed && DefaultDrawing() && Ctl3D() && !Flat()) {
      painter.fillRect(QRect(box.left(), box.top(), box.width(), 1), ColorOf(clBtnHighlight));
      painter.fillRect(QRect(box.left(), box.top(), 1, box.height()), ColorOf(clBtnHighlight));
      painter.fillRect(QRect(box.left(), box.bottom(), box.width(), 1), ColorOf(clBtnShadow));
      painter.fillRect(QRect(box.right(), box.top(), 1, box.height()), ColorOf(clBtnShadow));
    }
  }
}

}  // namespace quelvor
