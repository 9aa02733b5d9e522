#include "controls/CvlkGrids.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimerEvent>
#include <QWheelEvent>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "controls/vlkQtText.h"

namespace quelvor {
namespace {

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
    case Qt::Key_Backtab: return TvlkGridKey::Tab;
    case Qt::Key_F2: return TvlkGridKey::F2;
    default: return std::nullopt;
  }
}

TvlkKeyModifiers ModifiersOf(Qt::KeyboardModifiers modifiers) {
  return {modifiers.testFlag(Qt::ShiftModifier), modifiers.testFlag(Qt::ControlModifier),
          modifiers.testFlag(Qt::AltModifier)};
}

bool IsEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// A visible cell of one axis: fixed cells first, then the scrollable ones that show.
struct Span {
  std::int32_t index, start, extent;
  bool fixed;
};

std::vector<Span> VisibleSpans(const TvlkGridAxis& axis) {
  std::vector<Span> spans;
  std::int32_t position = 0;
  for (std::int32_t i = 0; i < axis.FixedCellCount; ++i) {
    spans.push_back({i, position, axis.Extent(i), true});
    position += axis.Extent(i) + axis.EffectiveLineWidth;
  }
  position = axis.FixedBoundary - axis.ScrollOffset;
  for (std::int32_t i = axis.FirstGridCell; i < axis.GridCellCount && position < axis.GridBoundary; ++i) {
    spans.push_back({i, position, axis.Extent(i), false});
    position += axis.Extent(i) + axis.EffectiveLineWidth;
  }
  return spans;
}

}  // namespace

// ---- in-place editor ---------------------------------------------------------------

TvlkInplaceEdit::TvlkInplaceEdit(TvlkCustomGrid* grid) : QLineEdit(grid->viewport()), grid_(grid) {
  setFrame(false);
  setFocusPolicy(Qt::ClickFocus);  // not a tab stop
  setAttribute(Qt::WA_MacShowFocusRect, false);
  hide();
  connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
    if (!loading_) grid_->EditorTextChanged(ToUtf8(text));
  });
}

void TvlkInplaceEdit::FitTextRect() {
  setTextMargins(0, 0, 0, 0);
}

void TvlkInplaceEdit::LoadCellContents(const QString& text, const QString& mask, int maxLength) {
  loading_ = true;
  clear();
  setInputMask(mask);
  setText(text);
  setMaxLength(maxLength > 0 ? maxLength : 32767);
  loading_ = false;
}

bool TvlkInplaceEdit::AtStart() const {
  const bool selectionFree = !hasSelectedText() || selectedText() == text();
  return cursorPosition() == 0 && selectionFree;
}

bool TvlkInplaceEdit::AtEnd() const {
  const bool selectionFree = !hasSelectedText() || selectedText() == text();
  return cursorPosition() == text().size() && selectionFree;
}

bool TvlkInplaceEdit::HandToGrid(QKeyEvent* event) {
  grid_->GridKeyDown(event);
  event->accept();
  return true;
}

bool TvlkInplaceEdit::event(QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
    if (tab && !key->modifiers().testFlag(Qt::AltModifier) && grid_->HasOption(goTabs)) return HandToGrid(key);
  }
  return QLineEdit::event(event);
}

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
    case Qt::Key_Down: HandToGrid(event); return;
    case Qt::Key_Home:
    case Qt::Key_Left:
      if (always && (ctrl || AtStart())) return void(HandToGrid(event));
      break;
    case Qt::Key_End:
    case Qt::Key_Right:
      if (always && (ctrl || AtEnd())) return void(HandToGrid(event));
      break;
    case Qt::Key_Insert:
      if (!shift) return void(HandToGrid(event));
      if (!canModify) return;
      break;
    case Qt::Key_Delete:
      if (ctrl) return void(HandToGrid(event));
      if (!canModify) return;
      break;
    case Qt::Key_F2:
      grid_->GridKeyDown(event);
      end(false);
      return;
    default: break;
  }
  if (IsEnter(key)) {
    if (grid_->GridKeyPress(event)) return;
    if (selectionStart() == 0 && selectedText() == text()) end(false);
    else selectAll();
    return;
  }
  if (!event->text().isEmpty()) {
    if (grid_->GridKeyPress(event)) return;
    const char32_t code = event->text().at(0).unicode();
    const bool modifies = code >= 32 || code == 8 || event->matches(QKeySequence::Paste) ||
                          event->matches(QKeySequence::Cut);
    if (modifies && !canModify) return;
  }
  if ((event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut)) && !canModify) return;
  QLineEdit::keyPressEvent(event);
}

void TvlkInplaceEdit::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && lastGridClick_.isValid() &&
      lastGridClick_.elapsed() < QApplication::doubleClickInterval()) {
    lastGridClick_.invalidate();
    grid_->EditorDoubleClicked();
  }
  QLineEdit::mousePressEvent(event);
}

void TvlkInplaceEdit::mouseDoubleClickEvent(QMouseEvent* event) {
  grid_->EditorDoubleClicked();
  QLineEdit::mouseDoubleClickEvent(event);
}

void TvlkInplaceEdit::wheelEvent(QWheelEvent* event) {
  grid_->MouseWheel(event->angleDelta().y() < 0);
  event->accept();
}

void TvlkInplaceEdit::focusInEvent(QFocusEvent* event) { QLineEdit::focusInEvent(event); }

// ---- grid ----------------------------------------------------------------------------

TvlkCustomGrid::TvlkCustomGrid(QWidget* parent) : QAbstractScrollArea(parent) {
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setMouseTracking(true);
  viewport()->setAutoFillBackground(false);
  setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  for (const bool vertical : {false, true}) {
    QScrollBar* bar = vertical ? verticalScrollBar() : horizontalScrollBar();
    connect(bar, &QScrollBar::actionTriggered, this, [this, vertical](int action) { ScrollBarAction(vertical, action); });
    connect(bar, &QScrollBar::sliderReleased, this, [this, vertical, bar] {
      Scroll(vertical, TvlkScrollCode::ThumbPosition, bar->sliderPosition());
      UpdateScrollRange();
    });
  }
  connect(qApp, &QApplication::focusChanged, this, &TvlkCustomGrid::FocusChanged);
  resize(ColCount() * DefaultColWidth(), RowCount() * DefaultRowHeight());
}

TvlkCustomGrid::~TvlkCustomGrid() {
  disconnect(qApp, &QApplication::focusChanged, this, nullptr);
  delete editor_;
  editor_ = nullptr;
}

QSize TvlkCustomGrid::sizeHint() const {
  const int frame = 2 * frameWidth();
  return {ColCount() * DefaultColWidth() + frame, RowCount() * DefaultRowHeight() + frame};
}

void TvlkCustomGrid::SetColor(ColorValue color) {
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
  setFrameStyle(style == TvlkGridBorderStyle::bsSingle ? (QFrame::StyledPanel | QFrame::Sunken) : QFrame::NoFrame);
}

void TvlkCustomGrid::SetScrollBars(TvlkGridScrollBars bars) {
  if (bars == scrollBars_) return;
  scrollBars_ = bars;
  const bool horizontal = bars == TvlkGridScrollBars::ssHorizontal || bars == TvlkGridScrollBars::ssBoth;
  const bool vertical = bars == TvlkGridScrollBars::ssVertical || bars == TvlkGridScrollBars::ssBoth;
  setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  UpdateScrollRange();
}

void TvlkCustomGrid::RepaintCell(std::int32_t col, std::int32_t row) {
  const TvlkGridRect r = CellBounds(col, row);
  if (!r.IsEmpty()) viewport()->update(QRect(QPoint(r.Left, r.Top), QPoint(r.Right, r.Bottom)));
}

// ---- model hooks -------------------------------------------------------------------------

void TvlkCustomGrid::Invalidate() { viewport()->update(); }

void TvlkCustomGrid::UpdateScrollRange() {
  if (updatingScrollBars_) return;
  updatingScrollBars_ = true;
  // A bar that appears or goes changes the client size, so settle twice at most.
  for (int pass = 0; pass < 2; ++pass) {
    SetClientSize(viewport()->width(), viewport()->height());
    const auto sync = [this](QScrollBar* bar, bool vertical) {
      const int max = ScrollBarMax(vertical);
      bar->setRange(0, max);
      const bool pixels = !vertical && ColCount() == 1;
      const int cells = vertical ? RowCount() - FixedRows() : ColCount() - FixedCols();
      const int visible = vertical ? VisibleRowCount() : VisibleColCount();
      bar->setPageStep(pixels ? std::max(1, ClientWidth()) : std::max(1, 127 * visible / std::max(1, cells - visible)));
      bar->setSingleStep(pixels ? CharWidth() : 1);
      bar->setValue(ScrollBarPos(vertical));
    };
    sync(horizontalScrollBar(), false);
    sync(verticalScrollBar(), true);
    if (viewport()->width() == ClientWidth() && viewport()->height() == ClientHeight()) break;
  }
  SetClientSize(viewport()->width(), viewport()->height());
  updatingScrollBars_ = false;
}

void TvlkCustomGrid::Click() { emit clicked(); }
void TvlkCustomGrid::DblClick() { emit doubleClicked(); }

bool TvlkCustomGrid::IsActiveControl() const { return hasFocus() || (editor_ && editor_->hasFocus()); }

bool TvlkCustomGrid::TakeFocus() {
  if (focusPolicy() == Qt::NoFocus) return false;
  if (!IsActiveControl()) setFocus(Qt::MouseFocusReason);
  return true;
}

void TvlkCustomGrid::StartTimer() { scrollTimer_.start(kScrollTimerMs, this); }
void TvlkCustomGrid::StopTimer() { scrollTimer_.stop(); }

std::int32_t TvlkCustomGrid::CharWidth() const { return fontMetrics().horizontalAdvance(QLatin1Char('0')); }

TvlkInplaceEdit* TvlkCustomGrid::CreateEditor() { return new TvlkInplaceEdit(this); }

bool TvlkCustomGrid::EnsureEditor() {
  if (editor_) return false;
  editor_ = CreateEditor();
  return true;
}

std::string TvlkCustomGrid::EditorText() const { return editor_ ? ToUtf8(editor_->text()) : std::string(); }

void TvlkCustomGrid::LoadEditorContents(const std::string& text, const std::string& mask, std::int32_t maxLength) {
  editor_->LoadCellContents(ToQString(text), ToQString(mask), maxLength);
  editor_->selectAll();
  selectOnShow_ = true;
}

void TvlkCustomGrid::ShowEditorAt(const TvlkGridRect& rect) {
  editor_->setGeometry(rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top);
  editor_->FitTextRect();
  const bool hadFocus = hasFocus();
  editor_->show();
  if (hadFocus) editor_->setFocus(Qt::OtherFocusReason);
  // Taking the focus drops the selection; freshly loaded text stays all selected.
  if (std::exchange(selectOnShow_, false)) editor_->selectAll();
}

void TvlkCustomGrid::HideEditorWindow() {
  const bool hadFocus = editor_->hasFocus();
  editor_->hide();
  viewport()->update();
  if (hadFocus) setFocus(Qt::OtherFocusReason);
}

void TvlkCustomGrid::EditorCaretToEnd() {
  if (editor_) editor_->end(false);
}

// ---- input ---------------------------------------------------------------------------------

void TvlkCustomGrid::GridKeyDown(QKeyEvent* event) {
  const auto key = GridKeyOf(event->key());
  TvlkKeyModifiers modifiers = ModifiersOf(event->modifiers());
  if (event->key() == Qt::Key_Backtab) modifiers.shift = true;
  KeyDown(key.value_or(TvlkGridKey::Other), modifiers);
}

bool TvlkCustomGrid::GridKeyPress(QKeyEvent* event) {
  char32_t code = 0;
  if (IsEnter(event->key())) code = U'\r';
  else if (!event->text().isEmpty()) code = event->text().at(0).unicode();
  else return false;
  return KeyPress(code) == TvlkKeyPressResult::Consumed;
}

void TvlkCustomGrid::keyPressEvent(QKeyEvent* event) {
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
    QApplication::sendEvent(editor_, event);
    return;
  }
  QAbstractScrollArea::keyPressEvent(event);
}

bool TvlkCustomGrid::focusNextPrevChild(bool next) {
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
  if (left && editor_) editor_->NoteGridClick();
}

void TvlkCustomGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  MouseDown(p.x(), p.y(), event->button() == Qt::LeftButton, event->modifiers().testFlag(Qt::ShiftModifier), true);
}

void TvlkCustomGrid::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  if (GridState() == TvlkGridState::Normal) {
    const TvlkGridState zone = CalcSizingState(p.x(), p.y()).State;
    viewport()->setCursor(zone == TvlkGridState::ColSizing   ? Qt::SplitHCursor
                          : zone == TvlkGridState::RowSizing ? Qt::SplitVCursor
                                                             : Qt::ArrowCursor);
  }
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
  if (event->timerId() != scrollTimer_.timerId()) return QAbstractScrollArea::timerEvent(event);
  const QPoint p = viewport()->mapFromGlobal(QCursor::pos());
  TimerTick(p.x(), p.y());
}

bool TvlkCustomGrid::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::Resize) {
    const bool handled = QAbstractScrollArea::viewportEvent(event);
    UpdateScrollRange();
    UpdateEdit();
    return handled;
  }
  return QAbstractScrollArea::viewportEvent(event);
}

void TvlkCustomGrid::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateScrollRange();
}

void TvlkCustomGrid::ScrollBarAction(bool vertical, int action) {
  QScrollBar* bar = vertical ? verticalScrollBar() : horizontalScrollBar();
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
      if (!HasOption(goThumbTracking)) return;  // applied when the thumb is released
      code = TvlkScrollCode::ThumbTrack;
      break;
    default: return;
  }
  Scroll(vertical, *code, bar->sliderPosition());
  bar->setSliderPosition(ScrollBarPos(vertical));
}

void TvlkCustomGrid::FocusChanged(QWidget* old, QWidget* now) {
  const auto ours = [this](QWidget* w) { return w != nullptr && (w == this || w == editor_); };
  if (ours(old) == ours(now)) return;
  viewport()->update();
  if (ours(old) && !ours(now)) {
    if (GridState() != TvlkGridState::Normal) CancelMode();
    if (!HasOption(goAlwaysShowEditor) && Editing()) SetEditing(false);
  }
}

// ---- painting ---------------------------------------------------------------------------------

void TvlkCustomGrid::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  const TvlkGridDrawInfo info = CalcDrawInfo();
  PaintCells(painter, info, event->rect());
  PaintLines(painter, info);
  // The client area beyond the last column and row.
  const QColor background = ColorOf(color_);
  if (info.Horz.GridBoundary < viewport()->width())
    painter.fillRect(QRect(info.Horz.GridBoundary, 0, viewport()->width() - info.Horz.GridBoundary,
                           viewport()->height()),
                     background);
  if (info.Vert.GridBoundary < viewport()->height())
    painter.fillRect(QRect(0, info.Vert.GridBoundary, info.Horz.GridBoundary,
                           viewport()->height() - info.Vert.GridBoundary),
                     background);
  PaintOverlay(painter, info);
}

void TvlkCustomGrid::PaintCells(QPainter& painter, const TvlkGridDrawInfo& info, const QRect& clip) {
  const std::vector<Span> columns = VisibleSpans(info.Horz);
  const std::vector<Span> rows = VisibleSpans(info.Vert);
  const TvlkCellRange selection = SelectedRange();
  const bool focused = IsActiveControl();
  const bool editorCovers = HasOption(goEditing) && Editing() && editor_ && editor_->isVisible();
  const bool rowSelect = HasOption(goRowSelect);
  for (const Span& row : rows) {
    for (const Span& col : columns) {
      if (col.extent <= 0 || row.extent <= 0) continue;
      const QRect rect(col.start, row.start, col.extent, row.extent);
      if (!rect.intersects(clip)) continue;
      const bool fixed = col.fixed || row.fixed;
      const bool current = col.index == CurrentCol() && row.index == CurrentRow();
      TvlkGridDrawState state = 0;
      if (fixed) state |= gdFixed;
      if (current && focused) state |= gdFocused;
      if (!fixed && selection.Contains(col.index, row.index)) state |= gdSelected;
      if (current && editorCovers) continue;
      painter.save();
      painter.setClipRect(rect);
      if (defaultDrawing_) {
        painter.setFont(font());
        const bool highlight =
            (state & gdSelected) && (!(state & gdFocused) || HasOption(goDrawFocusSelected) || rowSelect);
        painter.fillRect(rect, highlight ? ColorOf(clHighlight) : ColorOf(fixed ? fixedColor_ : color_));
        painter.setPen(highlight ? ColorOf(clHighlightText) : ColorOf(clWindowText));
      }
      DrawCell(col.index, row.index, rect, state, painter);
      painter.restore();
      if (fixed && defaultDrawing_ && ctl3D_) PaintFixedEdges(painter, rect);
      if ((state & gdFocused) && defaultDrawing_ && !rowSelect &&
          !(HasOption(goEditing) && HasOption(goAlwaysShowEditor))) {
        painter.setPen(QPen(ColorOf(clWindowText), 1, Qt::DotLine));
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
      }
    }
  }
  if (rowSelect && defaultDrawing_ && focused) {
    const TvlkGridRect r = RangeRect(selection);
    if (!r.IsEmpty()) {
      painter.setPen(QPen(ColorOf(clHighlightText), 1, Qt::DotLine));
      painter.drawRect(QRect(r.Left, r.Top, r.Right - r.Left - 1, r.Bottom - r.Top - 1));
    }
  }
}

void TvlkCustomGrid::PaintFixedEdges(QPainter& painter, const QRect& cell) {
  const bool vertLines = HasOption(goFixedVertLine);
  const bool horzLines = HasOption(goFixedHorzLine);
  QRect rect = cell;
  const int lineWidth = GridLineWidth();
  if (!vertLines) rect.adjust(0, 0, lineWidth, 0);
  else if (!horzLines) rect.adjust(0, 0, 0, lineWidth);
  const QColor light = ColorOf(flat_ ? clBtnShadow : clBtnHighlight);
  const QColor dark = ColorOf(clBtnShadow);
  if (flat_) {
    // flat: one shadow line where the cell meets its neighbours
    if (vertLines) painter.fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), dark);
    if (horzLines) painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), dark);
    return;
  }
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
  const QColor gridOn = ColorOf(color_ == clSilver ? clGray : clSilver);
  const QColor gridOff = ColorOf(color_);
  const auto colour = [&](bool fixedArea, bool vertical) {
    if (fixedArea) return HasOption(vertical ? goFixedVertLine : goFixedHorzLine) ? fixedOn : fixedOff;
    return HasOption(vertical ? goVertLine : goHorzLine) ? gridOn : gridOff;
  };
  const int vw = info.Horz.EffectiveLineWidth;
  const int hw = info.Vert.EffectiveLineWidth;
  const int fixedBottom = std::min(info.Vert.FixedBoundary, info.Vert.GridBoundary);
  const int fixedRight = std::min(info.Horz.FixedBoundary, info.Horz.GridBoundary);
  if (vw > 0) {
    for (const Span& col : VisibleSpans(info.Horz)) {
      const int x = col.start + col.extent;
      if (x >= info.Horz.GridBoundary) continue;
      painter.fillRect(QRect(x, 0, vw, fixedBottom), colour(true, true));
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
  if (state == TvlkGridState::ColSizing || state == TvlkGridState::RowSizing) {
    painter.setPen(QPen(ColorOf(clWindowText), 1, Qt::DotLine));
    const int pos = Sizing().Pos;
    if (state == TvlkGridState::ColSizing) painter.drawLine(pos, 0, pos, info.Vert.GridBoundary);
    else painter.drawLine(0, pos, info.Horz.GridBoundary, pos);
  } else if (state == TvlkGridState::ColMoving || state == TvlkGridState::RowMoving) {
    const bool columns = state == TvlkGridState::ColMoving;
    const TvlkGridAxis& axis = columns ? info.Horz : info.Vert;
    const auto start = axis.CellStart(MovePos());
    if (!start) return;
    const int line = MovePos() > MoveIndex() ? *start + axis.Extent(MovePos()) : *start;
    const QColor mark = ColorOf(clWindowText);
    if (columns) painter.fillRect(QRect(line - 2, 0, 5, info.Vert.GridBoundary), mark);
    else painter.fillRect(QRect(0, line - 2, info.Horz.GridBoundary, 5), mark);
  }
}

// ---- draw grid ------------------------------------------------------------------------------------

void TvlkCustomDrawGrid::MouseToCell(std::int32_t x, std::int32_t y, std::int32_t& col, std::int32_t& row) const {
  const TvlkCellCoord cell = CellAtPoint(x, y);
  col = cell.X;
  row = cell.Y;
}

void TvlkCustomDrawGrid::DrawCell(std::int32_t col, std::int32_t row, const QRect& rect, TvlkGridDrawState state,
                                  QPainter& painter) {
  if (OnDrawCell) OnDrawCell(col, row, rect, state, painter);
}

bool TvlkCustomDrawGrid::SelectCell(std::int32_t col, std::int32_t row) {
  bool canSelect = true;
  if (OnSelectCell) OnSelectCell(col, row, canSelect);
  return canSelect;
}

bool TvlkCustomDrawGrid::CanEditShow() const {
  if (!TvlkCustomGrid::CanEditShow()) return false;
  return !OnCanEditCell || OnCanEditCell(CurrentCol(), CurrentRow());
}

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

void TvlkCustomDrawGrid::TopLeftChanged() {
  TvlkCustomGrid::TopLeftChanged();
  if (OnTopLeftChanged) OnTopLeftChanged();
}

}  // namespace quelvor
