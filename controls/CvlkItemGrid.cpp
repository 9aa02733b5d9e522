/*
 * A grid panel whose columns each take one editor kind and which keeps a typed value per cell in
 * TColumnKinds beside the string grid's display text; each setter writes both. HostGrid, the
 * string grid inside the frame, hands presses, releases, keys, wheel, scrolls and count changes to
 * the owner. OpenCell snapshots a cell and shows one hidden child editor over it, or flips a check
 * box, or arms a button. EditorChanged relays typing, LeaveEditor stores back and fires the
 * changed events, CancelEditing restores the snapshot and DropEditor discards. Empty editable
 * cells get default values from FillDefaults, run once per change of the counts.
 */
#include "controls/CvlkItemGrid.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFocusEvent>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <exception>

#include "controls/CvlkNumInp.h"
#include "controls/CvlkSpin.h"
#include "controls/vlkMessageBoxes.h"
#include "controls/vlkQtText.h"
#include "core/vlkStrUtil.h"

namespace quelvor {

// ---- column kinds ------------------------------------------------------------------------------

TColumnKind TColumnKinds::GetKind(std::int32_t col) const {
  // Out-of-range columns, negative ones included, read as a default-constructed kind, so every
  // column past the configured ones behaves alike.
  return col >= 0 && col < Count() ? kinds_[static_cast<std::size_t>(col)] : TColumnKind{};
}

// Keeps kinds_ and values_ the same length; it never shrinks, so Count() only grows.
void TColumnKinds::Grow(std::int32_t count) {
  if (count <= Count()) return;
  kinds_.resize(static_cast<std::size_t>(count));
  values_.resize(static_cast<std::size_t>(count));
}

// Negative columns are ignored; a column past the end grows both lists first, e.g. SetKind(4, k)
// on two kinds leaves columns 2 and 3 default.
void TColumnKinds::SetKind(std::int32_t col, TColumnKind kind) {
  if (col < 0) return;
  Grow(col + 1);
  kinds_[static_cast<std::size_t>(col)] = kind;
}

// A null result means no value was ever stored or it was cleared; the item grid's getters then
// fall back to their defaults.
const TDataValue* TColumnKinds::GetValue(std::int32_t col, std::int32_t row) const {
  if (col < 0 || col >= Count() || row < 0) return nullptr;
  const auto& list = values_[static_cast<std::size_t>(col)];
  return static_cast<std::size_t>(row) < list.size() ? list[static_cast<std::size_t>(row)].get() : nullptr;
}

// Creates the column slot, the row slot and the value itself on first use, so writing never fails
// for non-negative indexes; negative ones throw EvlkInvalidGridOperation, which Guarded turns into
// an error box.
TDataValue& TColumnKinds::Value(std::int32_t col, std::int32_t row) {
  if (col < 0 || row < 0) throw EvlkInvalidGridOperation("Grid index out of range");
  Grow(col + 1);
  auto& list = values_[static_cast<std::size_t>(col)];
  if (static_cast<std::size_t>(row) >= list.size()) list.resize(static_cast<std::size_t>(row) + 1);
  auto& value = list[static_cast<std::size_t>(row)];
  if (!value) value = std::make_unique<TDataValue>();
  return *value;
}

void TColumnKinds::ClearValue(std::int32_t col, std::int32_t row) {
  // GetValue checks the range first, so clearing a slot never grown does nothing.
  if (GetValue(col, row)) values_[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)].reset();
}

void TColumnKinds::ClearValues() {
  // Keeps the kinds; each column's list is emptied, so every getter returns its default
  // afterwards.
  for (auto& list : values_) list.clear();
}

namespace {
// Moves one entry to a new position, shifting those between by one, after padding the list with
// empty entries to hold both positions. Example: [A,B,C,D] from 1 to 3 gives [A,C,D,B]; from 3 to
// 1 gives [A,D,B,C].
template <typename T>
void MoveEntry(std::vector<T>& list, std::int32_t from, std::int32_t to) {
  if (from == to || from < 0 || to < 0) return;
  const auto needed = static_cast<std::size_t>(std::max(from, to)) + 1;
  if (list.size() < needed) list.resize(needed);
  const auto begin = list.begin();
  if (from < to) std::rotate(begin + from, begin + from + 1, begin + to + 1);
  else std::rotate(begin + to, begin + from, begin + from + 1);
}
}  // namespace

void TColumnKinds::MoveColumn(std::int32_t from, std::int32_t to) {
  if (from == to || from < 0 || to < 0) return;
  // Grows first so the kinds and the per-column value lists move together and stay the same
  // length.
  Grow(std::max(from, to) + 1);
  MoveEntry(kinds_, from, to);
  MoveEntry(values_, from, to);
}

void TColumnKinds::MoveRow(std::int32_t from, std::int32_t to) {
  // Only columns that already have a value list are shifted; each is padded as far as the higher
  // of the two rows.
  for (auto& list : values_) MoveEntry(list, from, to);
}

// Carries only the kinds: the values are emptied to one list per column, so anything stored before
// is gone.
void TColumnKinds::Assign(const TColumnKinds& source) {
  if (&source == this) return;
  kinds_ = source.kinds_;
  values_.clear();
  values_.resize(kinds_.size());
}

std::vector<std::int32_t> TColumnKinds::Streamed() const {
  std::vector<std::int32_t> numbers;
  // Three numbers per column, in order: editor, edit rows, right alignment.
  for (const TColumnKind& kind : kinds_) numbers.insert(numbers.end(), {kind.Editor, kind.EditRows, kind.AlignRight});
  return numbers;
}

// Reads groups of three, keeping the low byte of each; a trailing group of one or two numbers is
// ignored. Example: seven numbers give two columns, and 0x1FF is read as 0xFF.
void TColumnKinds::LoadStreamed(const std::vector<std::int32_t>& numbers) {
  kinds_.clear();
  values_.clear();
  const auto byte = [](std::int32_t n) { return static_cast<std::uint8_t>(n & 0xFF); };
  for (std::size_t i = 0; i + 2 < numbers.size(); i += 3)
    SetKind(static_cast<std::int32_t>(i / 3), {byte(numbers[i]), byte(numbers[i + 1]), byte(numbers[i + 2])});
}

// ---- hosted grid -------------------------------------------------------------------------------

// The string grid inside the panel: presses, releases, keys and count changes reach the item grid.
class TvlkItemGrid::HostGrid : public TvlkStringGrid {
 public:
  // owner_ is also the Qt parent, so the host grid lives and dies with the item grid.
  HostGrid(TvlkItemGrid* owner) : TvlkStringGrid(owner), owner_(owner) {}

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    // Every handler runs inside Guarded, so an exception from a grid operation becomes an error
    // box instead of leaving the Qt event handler.
    owner_->Guarded([&] {
      // An editor whose text is no number has said so as the press took its
      // focus, and has it back: the press goes nowhere.
      if (owner_->OpenEditor() && !owner_->EditorTextIsValue()) {
        event->accept();
        return;
      }
      // The base press runs first so the current cell moves, clearing any header key cell through
      // SelectCell, before the cell under the point is opened; only the left button opens.
      TvlkStringGrid::mousePressEvent(event);
      if (event->button() != Qt::LeftButton) return;
      const QPoint p = event->position().toPoint();
      const TvlkCellCoord cell = CellAtPoint(p.x(), p.y());
      if (cell.X >= 0 && cell.Y >= 0) owner_->OpenCell(cell.X, cell.Y);
    });
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    owner_->Guarded([&] {
      TvlkStringGrid::mouseReleaseEvent(event);
      owner_->ReleaseCell();
    });
  }
  void keyPressEvent(QKeyEvent* event) override {
    // Checks run in order: open keys, leaving Tab, paste, header arrows, a key that starts an
    // edit, and only then the base grid's own handling. OnKeyDown hears every key whichever branch
    // took it.
    owner_->Guarded([&] {
      const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
      const TvlkCellCoord cell = owner_->KeyCell();
      if (enter || event->key() == Qt::Key_F2) {
        owner_->OpenCell(cell.X, cell.Y);
        // A button opened from the keyboard has no release to follow, so it is released at once
        // and OnButtonClick fires on the same key.
        if (enter && owner_->kinds_.GetKind(cell.X).Editor == ceButton) owner_->ReleaseCell();
        event->accept();
      } else if (const auto next = LeavingTab(*event)) {
        LeaveGrid(*next);
        event->accept();
      } else if (event->matches(QKeySequence::Paste) && owner_->OnPaste) {
        owner_->OnPaste(cell.X, cell.Y);
        event->accept();
      } else if (owner_->MoveHeaderKeyCell(*event)) {
        event->accept();
      } else if (!owner_->StartEditingWith(event)) {
        TvlkStringGrid::keyPressEvent(event);
      }
      if (owner_->OnKeyDown) owner_->OnKeyDown(event->key(), event->modifiers());
    });
  }

 public:
  // With Tab kept for moving between cells, Ctrl+Tab (Ctrl+Shift+Tab) leaves
  // the grid: forwards (true) or backwards.
  std::optional<bool> LeavingTab(const QKeyEvent& event) const {
    const bool tab = event.key() == Qt::Key_Tab || event.key() == Qt::Key_Backtab;
    // Nothing unless the grid keeps Tab (goTabs) and Ctrl is held; Shift or Backtab turns the
    // direction backwards.
    if (!tab || !HasOption(goTabs) || !event.modifiers().testFlag(Qt::ControlModifier)) return std::nullopt;
    return event.key() == Qt::Key_Tab && !event.modifiers().testFlag(Qt::ShiftModifier);
  }
  // Calls the scroll area's own focus chain, past the override below, which would otherwise only
  // move to another cell.
  void LeaveGrid(bool forwards) { QAbstractScrollArea::focusNextPrevChild(forwards); }

 protected:
  bool focusNextPrevChild(bool next) override {
    // Without goTabs, or without the focus, the normal focus chain runs; otherwise Tab walks to
    // the next cell that opens an editor and the focus stays in the grid.
    if (!HasOption(goTabs) || !hasFocus()) return TvlkStringGrid::focusNextPrevChild(next);
    owner_->Guarded([&] { owner_->MoveByTab(!next); });
    return true;
  }
  void SizeChanged(std::int32_t oldCols, std::int32_t oldRows) override {
    // The base runs first so the counts the owner reads are already the new ones.
    TvlkStringGrid::SizeChanged(oldCols, oldRows);
    owner_->CountsChanged();
  }
  void ColumnMoved(std::int32_t from, std::int32_t to) override {
    // The kinds and values move before the texts, so a column's editor and stored values stay with
    // the column after a drag.
    owner_->kinds_.MoveColumn(from, to);
    TvlkStringGrid::ColumnMoved(from, to);
    if (owner_->OnColumnMoved) owner_->OnColumnMoved(from, to);
  }
  void RowMoved(std::int32_t from, std::int32_t to) override {
    // Every column's value list shifts too, so values follow their cell texts.
    owner_->kinds_.MoveRow(from, to);
    TvlkStringGrid::RowMoved(from, to);
    if (owner_->OnRowMoved) owner_->OnRowMoved(from, to);
  }
  // The wheel scrolls the rows, as the scroll bar does, and never moves the
  // cell the keys go to: an open editor stays with its own cell and keeps
  // what is being typed, and without one the current cell stays where it is.
  void wheelEvent(QWheelEvent* event) override {
    owner_->Guarded([&] {
      event->accept();
      // Whole notches only: 120 units make one notch, so smaller touchpad deltas give zero and
      // scroll nothing. Example: a delta of 240 with three wheel lines moves the top row up by
      // six; a negative delta scrolls down.
      const int notches = event->angleDelta().y() / QWheelEvent::DefaultDeltasPerStep;
      if (notches == 0) return;
      const TvlkCellCoord top = FirstVisibleCell();
      SetFirstVisibleCell({top.X, top.Y - notches * QApplication::wheelScrollLines()});
    });
  }
  void TopLeftChanged() override {
    TvlkStringGrid::TopLeftChanged();
    // Lets the owner move the open editor with its cell or, if the cell left view and the editor
    // lost the focus, store it.
    owner_->GridScrolled();
  }
  // The current cell moves: the keys act on it again.
  bool SelectCell(std::int32_t col, std::int32_t row) override {
    // A refused move leaves the header key cell in place; an accepted one hands the keys back to
    // the current cell and repaints the old header focus away.
    if (!TvlkStringGrid::SelectCell(col, row)) return false;
    if (owner_->headerKeyCell_) {
      owner_->headerKeyCell_.reset();
      viewport()->update();
    }
    return true;
  }
  // Painting and keys in the base grid use the owner's key cell, so a header cell can carry the
  // focus frame.
  TvlkCellCoord KeyCell() const override { return owner_->KeyCell(); }

 private:
  TvlkItemGrid* owner_;
};

// ---- item grid ----------------------------------------------------------------------------------

TvlkItemGrid::TvlkItemGrid(QWidget* parent)
    : QFrame(parent),
      grid_(new HostGrid(this)),
      floatEdit_(new TvlkNumInp(this)),
      intEdit_(new TvlkSpinEdit(this)),
      combo_(new QComboBox(this)),
      textEdit_(new QLineEdit(this)),
      timeEdit_(new QLineEdit(this)),
      boxes_(&PlatformMessageBoxes()) {
  // Applies the frame for the initial flat_ before the grid is laid out.
  ApplyFrame();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(grid_);
  // The frame draws the border, so the inner grid draws none.
  grid_->SetBorderStyle(TvlkGridBorderStyle::bsNone);
  floatEdit_->SetValidate(TValidate::vaSilent);
  // An optional hour digit, a required one, the separator and two minute digits.
  const QChar separator = QLocale().timeFormat(QLocale::ShortFormat).contains(QLatin1Char('.')) ? u'.' : u':';
  // The separator follows the locale's short time format: a dot when it contains one, a colon
  // otherwise; '_' marks blank positions.
  timeEdit_->setInputMask(QStringLiteral("09") + separator + QStringLiteral("99;_"));
  // Each editor starts hidden, since OpenEditor treats a shown one as open, and passes its events
  // through eventFilter first.
  for (QWidget* editor : {static_cast<QWidget*>(floatEdit_), static_cast<QWidget*>(intEdit_),
                          static_cast<QWidget*>(combo_), static_cast<QWidget*>(textEdit_),
                          static_cast<QWidget*>(timeEdit_)}) {
    editor->hide();
    editor->installEventFilter(this);
  }
  // textEdited fires only for what the user types, so setText from OpenCell or a handler does not
  // loop back into EditorChanged.
  for (QLineEdit* edit : {static_cast<QLineEdit*>(floatEdit_), static_cast<QLineEdit*>(intEdit_), textEdit_, timeEdit_})
    connect(edit, &QLineEdit::textEdited, this, [this] { Guarded([this] { EditorChanged(); }); });
  // currentIndexChanged also fires for changes made in code; changing_, set during OpenCell and
  // EditorChanged, keeps those from acting.
  connect(combo_, &QComboBox::currentIndexChanged, this, [this] { Guarded([this] { EditorChanged(); }); });
  // The host grid's painting goes through DrawGridCell, which paints the kinds and then calls this
  // grid's own OnDrawCell.
  grid_->OnDrawCell = [this](std::int32_t col, std::int32_t row, const QRect& rect, TvlkGridDrawState state,
                             QPainter& painter) { DrawGridCell(col, row, rect, state, painter); };
  // Starting size: every column at the default width and every row at the default height.
  resize(grid_->ColCount() * grid_->DefaultColWidth(), grid_->RowCount() * grid_->DefaultRowHeight());
}

TvlkItemGrid::~TvlkItemGrid() = default;

void TvlkItemGrid::ApplyFrame() {
  // Flat draws a plain box in the palette's mid colour; otherwise the style's panel.
  if (flat_) {
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setForegroundRole(QPalette::Mid);
  } else {
    setFrameStyle(QFrame::StyledPanel | QFrame::Plain);
    setForegroundRole(QPalette::WindowText);
  }
  setLineWidth(1);
}

void TvlkItemGrid::SetFlat(bool flat) {
  if (flat == flat_) return;
  flat_ = flat;
  // Passes flatness to the grid and every editor; the row height is applied again since frameless
  // editors may report other size hints.
  grid_->SetFlat(flat);
  intEdit_->SetFlat(flat);
  for (QLineEdit* edit : {static_cast<QLineEdit*>(floatEdit_), textEdit_, timeEdit_}) edit->setFrame(!flat);
  combo_->setFrame(!flat);
  ApplyFrame();
  ApplyRowHeight();
  grid_->viewport()->update();
}

// Shown explicitly, whether or not its page is in front.
QWidget* TvlkItemGrid::OpenEditor() const {
  // The first of the five that is not hidden; OpenCell leaves the previous editor before showing
  // another, so normally at most one is shown.
  for (QWidget* editor : {static_cast<QWidget*>(floatEdit_), static_cast<QWidget*>(intEdit_),
                          static_cast<QWidget*>(combo_), static_cast<QWidget*>(textEdit_),
                          static_cast<QWidget*>(timeEdit_)})
    if (!editor->isHidden()) return editor;
  return nullptr;
}

template <typename Work>
void TvlkItemGrid::Guarded(const Work& work) {
  // Runs work and turns any std::exception into an error box after dropping the editor; the
  // exception goes no further, so it never crosses a Qt event handler.
  try {
    work();
  } catch (const std::exception& error) {
    // A refused grid operation leaves no editor over a cell it may not hold.
    DropEditor();
    boxes_->Error(this, Tr("The grid refused the operation:") + "\n" + ToQString(error.what()));
  }
}

bool TvlkItemGrid::InsideGrid(std::int32_t col, std::int32_t row) const {
  // Fixed cells count as inside; only the counts bound it.
  return col >= 0 && row >= 0 && col < ColCount() && row < RowCount();
}

void TvlkItemGrid::SetColumnKinds(const TColumnKinds& kinds) {
  // Values are dropped through Assign while texts stay; setting the fill counters to -1 makes the
  // next FillDefaults walk the whole grid, filling only empty editable cells. Columns are added
  // when the kinds outnumber them, never removed.
  DropEditor();  // its cell's kind may be another now
  kinds_.Assign(kinds);
  if (ColCount() < kinds_.Count()) SetColCount(kinds_.Count());
  fillCols_ = fillRows_ = -1;
  ApplyRowHeight();
  CountsChanged();
  grid_->viewport()->update();
}

void TvlkItemGrid::SetKind(std::int32_t col, TColumnKind kind) {
  // Copies the kinds, not the values, into a scratch set, changes one and applies it through
  // SetColumnKinds, so every stored value is dropped here too.
  TColumnKinds kinds;
  kinds.Assign(kinds_);
  kinds.SetKind(col, kind);
  SetColumnKinds(kinds);
}

std::string TvlkItemGrid::FloatText(long double value) const {
  // Display text of a float, using the separator DecimalSeparator() gives.
  return FormatGeneral(value, 15, 0, DecimalSeparator());
}

void TvlkItemGrid::SetText(std::int32_t col, std::int32_t row, const std::string& value) {
  // Each setter stores the typed value and writes its display text, so GetCells and the getters
  // agree.
  kinds_.Value(col, row).TextValue = value;
  grid_->SetCells(col, row, value);
}

void TvlkItemGrid::SetFloat(std::int32_t col, std::int32_t row, long double value) {
  kinds_.Value(col, row).FloatValue = value;
  grid_->SetCells(col, row, FloatText(value));
}

void TvlkItemGrid::SetInt(std::int32_t col, std::int32_t row, std::int32_t value) {
  kinds_.Value(col, row).IntValue = value;
  grid_->SetCells(col, row, std::to_string(value));
}

void TvlkItemGrid::SetComboIndex(std::int32_t col, std::int32_t row, std::int32_t index) {
  kinds_.Value(col, row).IntValue = index;
  // The text is the combo item at that index; an index outside the items gives the fallback
  // ComboItemText chooses.
  grid_->SetCells(col, row, ComboItemText(col, index));
}

void TvlkItemGrid::SetChecked(std::int32_t col, std::int32_t row, bool checked) {
  kinds_.Value(col, row).CheckedValue = checked;
  // The check state is painted, not written, unless ShowBoolString asks for a "True" or "False"
  // text; the repaint shows the box.
  if (ShowBoolString) grid_->SetCells(col, row, checked ? "True" : "False");
  grid_->viewport()->update();
}

std::string TvlkItemGrid::GetText(std::int32_t col, std::int32_t row) const {
  // Getters read only the stored value; a cell never written, or cleared, gives the default, not
  // its text.
  const TDataValue* value = kinds_.GetValue(col, row);
  return value ? value->TextValue : DefaultText;
}

long double TvlkItemGrid::GetFloat(std::int32_t col, std::int32_t row) const {
  const TDataValue* value = kinds_.GetValue(col, row);
  return value ? value->FloatValue : DefaultFloat;
}

std::int32_t TvlkItemGrid::GetInt(std::int32_t col, std::int32_t row) const {
  const TDataValue* value = kinds_.GetValue(col, row);
  return value ? value->IntValue : DefaultInt;
}

std::int32_t TvlkItemGrid::GetComboIndex(std::int32_t col, std::int32_t row) const {
  const TDataValue* value = kinds_.GetValue(col, row);
  return value ? value->IntValue : defaultComboIndex_;
}

bool TvlkItemGrid::GetChecked(std::int32_t col, std::int32_t row) const {
  const TDataValue* value = kinds_.GetValue(col, row);
  return value ? value->CheckedValue : DefaultCheck;
}

bool TvlkItemGrid::IsEditableCell(std::int32_t col, std::int32_t row) const {
  // Which rows a column edits, by its EditRows. Example with one fixed row: erDataRows edits rows
  // 1 and up, erFirstRow and erFixedRows only row 0, erAllRows every row; any other value none.
  switch (kinds_.GetKind(col).EditRows) {
    case erDataRows: return row >= FixedRows();
    case erFirstRow: return row == 0;
    case erFixedRows: return row < FixedRows();
    case erAllRows: return true;
    default: return false;
  }
}

void TvlkItemGrid::ClearCell(std::int32_t col, std::int32_t row) {
  // Getters then return defaults; unless a fill is still due, FillDefaults leaves the emptied cell
  // alone because the counts have not changed.
  kinds_.ClearValue(col, row);
  grid_->SetCells(col, row, {});
}

void TvlkItemGrid::Clear() {
  // Every text and value goes; setting the fill counters to the present counts keeps FillDefaults
  // from refilling the emptied cells until the counts change.
  DropEditor();  // its cell's value is gone
  for (std::int32_t c = 0; c < ColCount(); ++c) grid_->Cols(c).Clear();
  kinds_.ClearValues();
  fillCols_ = ColCount();
  fillRows_ = RowCount();
}

std::vector<std::string>& TvlkItemGrid::ColumnComboItems(std::int32_t col) {
  // Grows the list and gives every column without its own items a copy of DefaultComboItems, so
  // all columns up to col have own items from then on and later changes to DefaultComboItems no
  // longer reach them. The reference lasts only until the list grows again.
  if (col < 0) throw EvlkInvalidGridOperation("Grid index out of range");
  if (static_cast<std::size_t>(col) >= columnItems_.size()) columnItems_.resize(static_cast<std::size_t>(col) + 1);
  for (auto& items : columnItems_)
    if (!items) items = DefaultComboItems;
  return *columnItems_[static_cast<std::size_t>(col)];
}

std::string TvlkItemGrid::ComboItemText(std::int32_t col, std::int32_t index) const {
  // Items are the column's own or DefaultComboItems. An index outside them gives, for a column
  // without own items, the item at defaultComboIndex_, else an empty text. Example: defaults
  // {"a","b"} with defaultComboIndex_ 1 and index 5 give "b"; a column owning {"a","b"} gives "".
  const bool own = col >= 0 && static_cast<std::size_t>(col) < columnItems_.size() &&
                   columnItems_[static_cast<std::size_t>(col)].has_value();
  const std::vector<std::string>& items = own ? *columnItems_[static_cast<std::size_t>(col)] : DefaultComboItems;
  const auto count = static_cast<std::int32_t>(items.size());
  if (index >= 0 && index < count) return items[static_cast<std::size_t>(index)];
  if (!own && defaultComboIndex_ >= 0 && defaultComboIndex_ < count)
    return items[static_cast<std::size_t>(defaultComboIndex_)];
  return {};
}

void TvlkItemGrid::SetDefaultComboIndex(std::int32_t index) {
  // Only an index below the default item count is taken; a larger one is ignored, a negative one
  // accepted.
  if (index < static_cast<std::int32_t>(DefaultComboItems.size())) defaultComboIndex_ = index;
}

TvlkCellCoord TvlkItemGrid::KeyCell() const {
  // A header key cell, when set, wins over the grid's current cell.
  return headerKeyCell_ ? *headerKeyCell_ : TvlkCellCoord{CurrentCol(), CurrentRow()};
}

void TvlkItemGrid::SetKeyCell(TvlkCellCoord cell) {
  // Cells outside the grid are ignored. A data cell becomes current, and the host's SelectCell
  // then clears any header key cell; a fixed cell becomes the header key cell and is repainted.
  if (!InsideGrid(cell.X, cell.Y)) return;
  if (cell.X >= FixedCols() && cell.Y >= FixedRows()) {
    grid_->SetCurrentCell(cell.X, cell.Y, true, true);
  } else {
    headerKeyCell_ = cell;
    grid_->viewport()->update();
  }
}

TvlkCellRange TvlkItemGrid::KeyRange() const {
  // A header key cell is a one-cell range; otherwise the grid's selection.
  if (headerKeyCell_) return {headerKeyCell_->X, headerKeyCell_->Y, headerKeyCell_->X, headerKeyCell_->Y};
  return grid_->SelectedRange();
}

bool TvlkItemGrid::MoveHeaderKeyCell(const QKeyEvent& event) {
  // Arrows only, with no modifier but the keypad's, while a header cell has the keys and no editor
  // is open. Each axis moves only while it stays within the data columns or rows, yet the key is
  // consumed even when nothing moves. Example with one fixed row: Down from (2,0) reaches (2,1),
  // which SetKeyCell makes current; Up from (2,0) stays.
  if (!headerKeyCell_ || OpenEditor() || event.modifiers() & ~Qt::KeypadModifier) return false;
  const int key = event.key();
  const int dx = key == Qt::Key_Left ? -1 : key == Qt::Key_Right ? 1 : 0;
  const int dy = key == Qt::Key_Up ? -1 : key == Qt::Key_Down ? 1 : 0;
  if (dx == 0 && dy == 0) return false;
  TvlkCellCoord cell = *headerKeyCell_;
  if (cell.X + dx >= FixedCols() && cell.X + dx < ColCount()) cell.X += dx;
  if (cell.Y + dy >= FixedRows() && cell.Y + dy < RowCount()) cell.Y += dy;
  SetKeyCell(cell);
  return true;
}

void TvlkItemGrid::CountsChanged() {
  // A header key cell that fell outside, or became a data cell after the fixed counts changed, is
  // dropped; so is an editor whose cell is gone.
  if (headerKeyCell_ && (!InsideGrid(headerKeyCell_->X, headerKeyCell_->Y) ||
                         (headerKeyCell_->X >= FixedCols() && headerKeyCell_->Y >= FixedRows())))
    headerKeyCell_.reset();
  if (OpenEditor() && !InsideGrid(editCell_.X, editCell_.Y)) DropEditor();
  // Filled when the event loop next runs, so a grid that is never shown is filled too;
  // reads and painting fill at once when it is still due.
  QTimer::singleShot(0, this, [this] { Guarded([this] { FillDefaults(); }); });
}

void TvlkItemGrid::FillDefaults() {
  // Runs once per pair of counts and fills only editable cells with an empty text, through the
  // setters so a value is stored too. Buttons get only the caption text; time and check box cells
  // are left alone. Example: after growing from 3 to 5 rows, an empty integer cell in row 4 gets
  // DefaultInt.
  if (fillCols_ == ColCount() && fillRows_ == RowCount()) return;
  fillCols_ = ColCount();
  fillRows_ = RowCount();
  for (std::int32_t c = 0; c < ColCount(); ++c) {
    const std::uint8_t editor = kinds_.GetKind(c).Editor;
    for (std::int32_t r = 0; r < RowCount(); ++r) {
      if (!IsEditableCell(c, r) || !grid_->GetCells(c, r).empty()) continue;
      switch (editor) {
        case ceText: SetText(c, r, DefaultText); break;
        case ceFloat: SetFloat(c, r, DefaultFloat); break;
        case ceInteger: SetInt(c, r, DefaultInt); break;
        case ceButton: grid_->SetCells(c, r, DefaultBtnCaption); break;
        case ceCombo: SetComboIndex(c, r, defaultComboIndex_); break;
        default: break;
      }
    }
  }
}

std::string TvlkItemGrid::GetCells(std::int32_t col, std::int32_t row) {
  // Fills any due defaults first so a read right after a count change sees them.
  FillDefaults();
  return grid_->GetCells(col, row);
}

bool TvlkItemGrid::CanEdit(std::int32_t col, std::int32_t row) const {
  // Every cell is editable unless OnCanEdit clears the flag.
  bool canEdit = true;
  if (OnCanEdit) OnCanEdit(col, row, canEdit);
  return canEdit;
}

// ---- painting ---------------------------------------------------------------------------------------

void TvlkItemGrid::DrawGridCell(std::int32_t col, std::int32_t row, const QRect& cell, TvlkGridDrawState state,
                                QPainter& painter) {
  // Defaults are filled before the text is read, so painting never shows empty a cell about to be
  // filled.
  FillDefaults();
  const bool canEdit = CanEdit(col, row);
  const QPalette& pal = palette();
  // The keys' cell of a range of several is chosen too (Delete empties it):
  // drawn so, under its focus frame.
  const TvlkCellRange keys = KeyRange();
  const bool severalChosen = keys.Left != keys.Right || keys.Top != keys.Bottom;
  // Selected cells are highlighted, except the focused one when it is the only one chosen and
  // neither goDrawFocusSelected nor goRowSelect is on.
  const bool highlight = (state & gdSelected) && (!(state & gdFocused) || severalChosen ||
                                                  grid_->HasOption(goDrawFocusSelected) || grid_->HasOption(goRowSelect));
  QColor background = ToQColor(highlight ? clHighlight : ((state & gdFixed) ? grid_->FixedColor() : grid_->Color()), pal);
  // A cell OnCanEdit refuses takes the fixed colour, over any highlight.
  if (!canEdit) background = ToQColor(grid_->FixedColor(), pal);
  painter.fillRect(cell, background);
  // Painting the edit cell also places its editor, so the editor follows the cell as the grid
  // scrolls or resizes.
  if (QWidget* editor = OpenEditor(); editor && editCell_ == TvlkCellCoord{col, row}) PlaceEditor(editor);

  const TColumnKind kind = kinds_.GetKind(col);
  const bool editable = IsEditableCell(col, row);
  const QString text = ToQString(grid_->GetCells(col, row));
  const QFontMetrics metrics = painter.fontMetrics();
  QRect rect = cell;
  // Text starts 2 pixels in from the cell's top-left unless a kind below moves it.
  int x = rect.left() + 2;
  int y = rect.top() + 2;
  // Only the cell opened by a press draws sunken, until ReleaseCell clears mouseDown_.
  const bool pressed = mouseDown_ && editCell_ == TvlkCellCoord{col, row};
  if (kind.Editor == ceButton && editable) {
    rect.adjust(1, 1, -1, -1);
    if (flat_) {
      // A flat button is a plain frame, darker while pressed.
      painter.fillRect(rect, pal.color(pressed ? QPalette::Mid : QPalette::Button));
      painter.save();
      painter.setPen(pal.color(QPalette::Shadow));
      painter.drawRect(rect.adjusted(0, 0, -1, -1));
      painter.restore();
    } else {
      QStyleOptionButton option;
      option.initFrom(grid_);
      option.rect = rect;
      option.state |= pressed ? QStyle::State_Sunken : QStyle::State_Raised;
      style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, grid_);
    }
    // Text is centred in the button, one pixel lower while pressed. Example: a button from x 10 to
    // 89 with a 30-pixel text starts it at (10+89+1-30)/2 = 35.
    x = (rect.left() + rect.right() + 1 - metrics.horizontalAdvance(text)) / 2;
    y = (rect.top() + rect.bottom() + 1 - metrics.height()) / 2 + (pressed ? 1 : 0);
  } else if (kind.Editor == ceCheckBox && editable) {
    if (!flat_) rect.adjust(1, 1, -1, -1);
    // The box is the style's indicator width, centred vertically and clipped to the cell's width;
    // the text follows 3 pixels after it.
    const int size = style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, grid_);
    const int left = rect.left() + 1;
    const int top = (rect.top() + rect.bottom() + 1 - size) / 2;
    DrawCheckBox(painter, QRect(left, top, std::min(size, rect.right() + 1 - left), size), GetChecked(col, row),
                 canEdit);
    x = left + size + 3;
    y = (rect.top() + rect.bottom() + 1 - metrics.height()) / 2;
  } else {
    // Right alignment applies only to editable cells, 2 pixels from the right edge; other cells
    // stay left.
    if (editable && kind.AlignRight == 1) x = rect.right() + 1 - metrics.horizontalAdvance(text) - 2;
    if (CenterVertical) y = (rect.top() + rect.bottom() + 1 - metrics.height()) / 2;
  }
  // With DefaultDrawing off only the background and any button or box are painted, leaving the
  // text to OnDrawCell.
  if (grid_->DefaultDrawing()) {
    painter.save();
    // Clipped to the cell so a long text never spills into the next one.
    painter.setClipRect(cell, Qt::IntersectClip);
    painter.setPen(ToQColor(highlight ? clHighlightText : clWindowText, pal));
    painter.drawText(x, y + metrics.ascent(), text);
    painter.restore();
  }
  // OnDrawCell runs last and draws on top of everything painted here.
  if (OnDrawCell) OnDrawCell(col, row, cell, state, painter);
}

void TvlkItemGrid::DrawCheckBox(QPainter& painter, const QRect& box, bool checked, bool enabled) const {
  QStyleOptionButton option;
  option.initFrom(grid_);
  option.rect = box;
  // Focus and hover are removed so every box looks alike whatever the grid's state.
  option.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
  option.state |= checked ? QStyle::State_On : QStyle::State_Off;
  if (!enabled) option.state &= ~QStyle::State_Enabled;
  painter.save();
  // Flat: the style's box without its raised rim, inside a one-pixel frame.
  if (flat_) painter.setClipRect(box.adjusted(2, 2, -2, -2), Qt::IntersectClip);
  style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter, grid_);
  painter.restore();
  // The flat frame is drawn around the clipped indicator, one pixel inside the box.
  if (flat_) {
    painter.save();
    painter.setPen(palette().color(enabled ? QPalette::Active : QPalette::Disabled, QPalette::Shadow));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(box.adjusted(1, 1, -2, -2));
    painter.restore();
  }
}

// The time editor's text; a mask left without digits is an empty time, not its separator.
std::string TvlkItemGrid::TimeText() const {
  const QString text = timeEdit_->text();
  // Any digit keeps the whole text as it stands; no digit at all gives an empty text.
  return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); }) ? ToUtf8(text) : std::string();
}

// ---- editing -------------------------------------------------------------------------------------

bool TvlkItemGrid::EditCellInView() const {
  const TvlkGridRect r = grid_->CellBounds(editCell_.X, editCell_.Y);
  const QRect view = grid_->viewport()->rect();
  // In view means the cell has bounds and ends inside the viewport on the right and at the bottom;
  // a cell cut by either edge counts as out of view.
  return !r.IsEmpty() && r.Right <= view.right() + 1 && r.Bottom <= view.bottom() + 1;
}

void TvlkItemGrid::PlaceEditor(QWidget* editor) {
  QRect wanted;
  if (EditCellInView()) {
    const TvlkGridRect r = grid_->CellBounds(editCell_.X, editCell_.Y);
    // Cell bounds are in viewport coordinates; the editors are children of this frame, so the
    // corner is mapped into it.
    wanted = QRect(grid_->viewport()->mapTo(this, QPoint(r.Left, r.Top)), QSize(r.Right - r.Left, r.Bottom - r.Top));
  } else {
    // Its cell wholly or partly out of view: the editor keeps its text and
    // the focus out of sight, never over another cell or a scroll bar.
    wanted = QRect(QPoint(-editor->width() - 1, -editor->height() - 1), editor->size());
  }
  // Set only when different, since this runs on every paint of the edit cell.
  if (editor->geometry() != wanted) editor->setGeometry(wanted);
}

void TvlkItemGrid::ShowEditor(QWidget* editor) {
  // Placed before it is shown so it never appears at an old place; all text selected so the first
  // key typed replaces it.
  PlaceEditor(editor);
  editor->show();
  editor->raise();
  editor->setFocus(Qt::OtherFocusReason);
  if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
    edit->home(false);
    edit->selectAll();
  }
}

void TvlkItemGrid::OpenCell(std::int32_t col, std::int32_t row) {
  // An editor whose text is no number stays open; its own check said why
  // when the focus left it.
  if (OpenEditor() && !EditorTextIsValue()) return;
  // LeaveEditor stores the old editor into its own cell before editCell_ moves on.
  if (OpenEditor()) LeaveEditor();
  if (!InsideGrid(col, row)) {
    // A cell outside the grid only clears the edit cell; nothing opens.
    editCell_ = {-1, -1};
    return;
  }
  editCell_ = {col, row};
  // The keys go to the cell opened last, a header cell too.
  const bool header = col < FixedCols() || row < FixedRows();
  if (header || headerKeyCell_) {
    // A data cell clears the header key cell, a fixed cell becomes it.
    headerKeyCell_ = header ? std::optional(TvlkCellCoord{col, row}) : std::nullopt;
    grid_->viewport()->update();
  }
  // The edit cell and header key cell are recorded above even when OnCanEdit or the row rules then
  // stop the opening.
  if (!CanEdit(col, row)) return;
  // Set before the editable check, so any press OnCanEdit allows is tracked until ReleaseCell; a
  // button uses it to draw pressed.
  mouseDown_ = true;
  if (!IsEditableCell(col, row)) return;
  // As the cell was before the editor wrote into it: Escape gives this back.
  const TDataValue* held = kinds_.GetValue(col, row);
  TCellBefore before{held ? std::optional<TDataValue>(*held) : std::nullopt, grid_->GetCells(col, row)};
  // changing_ keeps the setText and setCurrentIndex calls below from reaching EditorChanged as if
  // typed.
  changing_ = true;
  switch (kinds_.GetKind(col).Editor) {
    case ceText:
    case ceTime: {
      const bool time = kinds_.GetKind(col).Editor == ceTime;
      std::string value = GetText(col, row);
      // The get event may change the text offered; what it leaves is stored before the editor
      // shows it.
      if (const auto& event = time ? OnDateGetValue : OnTextGetValue) event(col, row, value);
      SetText(col, row, value);
      QLineEdit* edit = time ? timeEdit_ : textEdit_;
      edit->setText(ToQString(value));
      ShowEditor(edit);
      break;
    }
    case ceFloat: {
      if (!held && floatEdit_->EmptyAllowed()) {
        // A cell without a number opens without one, so that nothing shows
        // a 0 it does not hold.
        floatEdit_->clear();
      } else {
        long double value = GetFloat(col, row);
        if (OnFloatGetValue) OnFloatGetValue(col, row, value);
        SetFloat(col, row, value);
        floatEdit_->SetValue(value);
      }
      ShowEditor(floatEdit_);
      break;
    }
    case ceInteger: {
      std::int32_t value = GetInt(col, row);
      if (OnIntGetValue) OnIntGetValue(col, row, value);
      SetInt(col, row, value);
      intEdit_->SetValue(value);
      ShowEditor(intEdit_);
      break;
    }
    case ceCombo: {
      // A copy, so OnComboGetItems may change this opening's items and index without touching the
      // column's list.
      std::vector<std::string> items = ColumnComboItems(col);
      std::int32_t index = GetComboIndex(col, row);
      if (OnComboGetItems) OnComboGetItems(col, row, items, index);
      combo_->clear();
      for (const std::string& item : items) combo_->addItem(ToQString(item));
      // The index the event chose is stored at once with its item text.
      SetComboIndex(col, row, index);
      combo_->setCurrentIndex(index);
      ShowEditor(combo_);
      break;
    }
    case ceButton:
      grid_->viewport()->update();
      // The button is only drawn pressed here; ReleaseCell fires OnButtonClick.
      buttonPending_ = true;
      break;
    case ceCheckBox: {
      // Flipped on the press itself, so the state never depends on when the cell repaints.
      bool value = GetChecked(col, row);
      if (OnCheckBoxGetChecked) OnCheckBoxGetChecked(col, row, value);
      SetChecked(col, row, !value);
      checkPending_ = true;
      break;
    }
    default: break;
  }
  // The snapshot is kept only while an editor is open; buttons and check boxes have nothing to
  // cancel.
  cellBefore_.reset();
  if (OpenEditor()) cellBefore_ = std::move(before);
  changing_ = false;
}

void TvlkItemGrid::ReleaseCell() {
  mouseDown_ = false;
  // Each pending action fires once, std::exchange clearing it, for the edit cell OpenCell
  // recorded. Example: a check box press flips the value; the release repaints and hands
  // OnCheckBoxClick the new state.
  if (std::exchange(buttonPending_, false)) {
    grid_->viewport()->update();
    if (OnButtonClick) OnButtonClick(editCell_.X, editCell_.Y);
  }
  if (std::exchange(checkPending_, false)) {
    grid_->viewport()->update();
    if (OnCheckBoxClick) OnCheckBoxClick(editCell_.X, editCell_.Y, GetChecked(editCell_.X, editCell_.Y));
  }
}

void TvlkItemGrid::LeaveEditor() {
  QWidget* editor = OpenEditor();
  // leaving_ stops re-entry from the hide and focus changes below and keeps DropEditor and
  // CancelEditing out meanwhile.
  if (!editor || leaving_) return;
  if (!InsideGrid(editCell_.X, editCell_.Y)) {
    DropEditor();  // its cell is gone: stored nowhere
    return;
  }
  leaving_ = true;
  const auto [col, row] = editCell_;
  // Read before hiding, since hiding moves the focus.
  const bool hadFocus = editor->hasFocus();
  switch (kinds_.GetKind(col).Editor) {
    case ceText:
    case ceTime: {
      const bool time = kinds_.GetKind(col).Editor == ceTime;
      SetText(col, row, time ? TimeText() : ToUtf8(textEdit_->text()));
      editor->hide();
      // The changed event runs after the value is stored; the text is then rewritten from the
      // stored value, so a handler that calls SetText has the last word.
      if (const auto& event = time ? OnDateChanged : OnTextChanged) event(col, row, GetText(col, row));
      grid_->SetCells(col, row, GetText(col, row));
      break;
    }
    case ceFloat:
      // A text that is no number is stored nowhere, not as the last good
      // value; an empty one the editor takes empties the cell.
      if (floatEdit_->TextIsNumber())
        SetFloat(col, row, floatEdit_->GetValue());
      else if (floatEdit_->TextIsAccepted())
        kinds_.ClearValue(col, row);
      editor->hide();
      if (OnFloatChanged) OnFloatChanged(col, row, GetFloat(col, row));
      // The text is rebuilt from the stored value, and is empty when the cell holds none.
      grid_->SetCells(col, row, kinds_.GetValue(col, row) ? FloatText(GetFloat(col, row)) : std::string());
      break;
    case ceInteger:
      // A refused whole number keeps the value the cell held, and the text is rewritten from it.
      if (intEdit_->TextIsAccepted()) SetInt(col, row, intEdit_->Value());
      editor->hide();
      if (OnIntChanged) OnIntChanged(col, row, GetInt(col, row));
      grid_->SetCells(col, row, std::to_string(GetInt(col, row)));
      break;
    case ceCombo:
      // An index of -1 stores nothing and keeps the cell's text.
      if (combo_->currentIndex() >= 0) SetComboIndex(col, row, combo_->currentIndex());
      if (OnComboChanged) OnComboChanged(col, row, GetComboIndex(col, row));
      if (combo_->currentIndex() >= 0) grid_->SetCells(col, row, ToUtf8(combo_->currentText()));
      editor->hide();
      break;
    default: editor->hide(); break;
  }
  // The focus returns to the grid only if the editor had it, so a click elsewhere that left the
  // editor keeps its focus.
  if (hadFocus) grid_->setFocus(Qt::OtherFocusReason);
  leaving_ = false;
}

void TvlkItemGrid::EditorChanged() {
  // Ignored while this class itself fills or leaves an editor, and when no cell is open.
  if (changing_ || leaving_ || editCell_.X < 0) return;
  changing_ = true;
  const auto [col, row] = editCell_;
  switch (kinds_.GetKind(col).Editor) {
    case ceText:
    case ceTime: {
      const bool time = kinds_.GetKind(col).Editor == ceTime;
      if (const auto& event = time ? OnDateChange : OnTextChange) {
        QLineEdit* edit = time ? timeEdit_ : textEdit_;
        std::string value = time ? TimeText() : ToUtf8(edit->text());
        event(col, row, value);
        // Written back only when the handler changed it, so the caret stays where the user typed.
        if (ToQString(value) != edit->text()) edit->setText(ToQString(value));
      }
      break;
    }
    case ceFloat:
      if (OnFloatChange) {
        // Written back only when the handler changed it: an incomplete text
        // ("-") stays as typed.
        const long double typed = floatEdit_->GetValue();
        long double value = typed;
        OnFloatChange(col, row, value);
        if (value != typed) floatEdit_->SetValue(value);
      }
      break;
    case ceInteger:
      if (OnIntChange) {
        const std::int32_t typed = intEdit_->Value();
        std::int32_t value = typed;
        OnIntChange(col, row, value);
        if (value != typed) intEdit_->SetValue(value);
      }
      break;
    case ceCombo: {
      std::int32_t index = combo_->currentIndex();
      // Each choice is stored at once, unlike the other kinds; after OnComboChange the combo is
      // put back to the chosen index, which is stored again.
      if (index >= 0) SetComboIndex(col, row, index);
      if (OnComboChange) {
        OnComboChange(col, row, index, ToUtf8(combo_->currentText()));
        combo_->setCurrentIndex(index);
        if (index >= 0) SetComboIndex(col, row, index);
      }
      break;
    }
    default: break;
  }
  changing_ = false;
}

bool TvlkItemGrid::OpensEditor(std::int32_t col, std::int32_t row) const {
  // Only cells Tab or typing may open: inside, in a tab-stop column, editable, allowed by
  // OnCanEdit and of a kind with an editor; buttons and check boxes never qualify.
  if (!InsideGrid(col, row) || !grid_->TabStop(col) || !IsEditableCell(col, row) || !CanEdit(col, row)) return false;
  switch (kinds_.GetKind(col).Editor) {
    case ceText:
    case ceFloat:
    case ceInteger:
    case ceCombo:
    case ceTime: return true;
    default: return false;
  }
}

TvlkCellCoord TvlkItemGrid::TabTarget(TvlkCellCoord cell, bool backwards) const {
  // Walks row by row, wrapping at both ends, trying each cell at most once (counted in 64 bits so
  // the product cannot overflow); with none found the start is returned. Example with 3 columns
  // and 2 rows: forward from (2,0) tries (0,1) first; backward from (0,0) tries (2,1). Fixed cells
  // are tried too.
  const std::int64_t cells = static_cast<std::int64_t>(ColCount()) * RowCount();
  TvlkCellCoord next = cell;
  for (std::int64_t i = 0; i < cells; ++i) {
    if (!backwards) {
      if (++next.X >= ColCount()) {
        next.X = 0;
        if (++next.Y >= RowCount()) next.Y = 0;
      }
    } else if (--next.X < 0) {
      next.X = ColCount() - 1;
      if (--next.Y < 0) next.Y = RowCount() - 1;
    }
    if (OpensEditor(next.X, next.Y)) return next;
  }
  return cell;
}

void TvlkItemGrid::MoveByTab(bool backwards) {
  const TvlkCellCoord from = OpenEditor() ? editCell_ : KeyCell();
  // A refused editor stops the move. Only a data cell can be made current; a fixed target becomes
  // the header key cell through OpenCell. mouseDown_ is cleared since no release will follow.
  if (OpenEditor() && !FinishEditing()) return;
  const TvlkCellCoord to = TabTarget(from, backwards);
  if (to.X >= FixedCols() && to.Y >= FixedRows()) grid_->SetCurrentCell(to.X, to.Y, true, true);
  OpenCell(to.X, to.Y);
  mouseDown_ = false;
}

bool TvlkItemGrid::StartEditingWith(QKeyEvent* event) {
  // Only when no editor is open and the key has text, and not with Ctrl, Alt or Meta.
  if (OpenEditor() || event->text().isEmpty()) return false;
  if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  // The characters that start an edit in the plain grid: backspace and
  // every printable one.
  const char16_t code = event->text().at(0).unicode();
  // Example: Backspace (8) and 'a' start an edit; Tab (9), Return (13) and Delete (127) do not.
  if (code != 8 && (code < 32 || code == 127)) return false;
  const auto [col, row] = KeyCell();
  // Combo cells never open by typing.
  if (!InsideGrid(col, row) || kinds_.GetKind(col).Editor == ceCombo || !OpensEditor(col, row)) return false;
  OpenCell(col, row);
  mouseDown_ = false;
  QWidget* editor = OpenEditor();
  if (!editor) return false;
  // All its text is selected: the key replaces it.
  QApplication::sendEvent(editor, event);
  return true;
}

bool TvlkItemGrid::EditorKey(QWidget* editor, QKeyEvent* event) {
  // The order of the checks matters: Escape, block paste, leaving Tab, Tab, then Enter and arrows.
  // A false return lets the editor take the key itself.
  const int key = event->key();
  // Escape ends the edit only: ignored by the editor, it would go on to
  // the dialog around the grid and cancel all of it.
  if (key == Qt::Key_Escape) {
    CancelEditing();
    return true;
  }
  // A block (a TAB or a line break inside) is no text for a cell: it goes
  // into the cells from this one on, once the editor is left into its cell.
  if (event->matches(QKeySequence::Paste) && OnPaste && ClipboardHoldsBlock()) {
    const TvlkCellCoord cell = editCell_;
    if (FinishEditing()) OnPaste(cell.X, cell.Y);
    return true;
  }
  auto* host = static_cast<HostGrid*>(grid_);
  if (const auto forwards = host->LeavingTab(*event)) {
    if (FinishEditing()) host->LeaveGrid(*forwards);
    return true;
  }
  // Where the grid keeps Tab (goTabs), it moves on to the next cell; it
  // never takes the text on to another field.
  if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && !event->modifiers().testFlag(Qt::AltModifier) &&
      grid_->HasOption(goTabs)) {
    MoveByTab(key == Qt::Key_Backtab || event->modifiers().testFlag(Qt::ShiftModifier));
    return true;
  }
  const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
  const bool arrow = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
  if (!enter && !arrow) return false;
  // Up and Down stay with the combo to change its choice.
  if (editor == combo_ && (key == Qt::Key_Up || key == Qt::Key_Down)) return false;
  if (auto* edit = qobject_cast<QLineEdit*>(editor); edit && (key == Qt::Key_Left || key == Qt::Key_Right)) {
    // Left and Right leave a line edit only from its edge with nothing selected; otherwise they
    // move the caret.
    const bool atEdge = !edit->hasSelectedText() &&
                        (key == Qt::Key_Left ? edit->cursorPosition() == 0 : edit->cursorPosition() == edit->text().size());
    if (!atEdge) return false;
  }
  // A refused value keeps the editor open and swallows the key.
  if (!FinishEditing()) return true;
  grid_->setFocus(Qt::OtherFocusReason);
  // From the cell being edited, which may be a header cell the grid cannot make current.
  std::int32_t col = editCell_.X, row = editCell_.Y;
  int dx = 0, dy = 0;
  if (enter) {
    switch (EnterDirection) {
      case TEnterDirection::edRight: dx = 1; break;
      case TEnterDirection::edDown: dy = 1; break;
      case TEnterDirection::edLeft: dx = -1; break;
      case TEnterDirection::edUp: dy = -1; break;
    }
  } else {
    dx = key == Qt::Key_Left ? -1 : key == Qt::Key_Right ? 1 : 0;
    dy = key == Qt::Key_Up ? -1 : key == Qt::Key_Down ? 1 : 0;
  }
  // Each axis moves only while it stays in the data columns or rows. Example: Enter with edRight
  // in the last column leaves col as it is, and the same cell opens again.
  if (col + dx >= FixedCols() && col + dx < ColCount()) col += dx;
  if (row + dy >= FixedRows() && row + dy < RowCount()) row += dy;
  // Only a data cell can become current; a header cell reopens as the header key cell.
  if (col >= FixedCols() && row >= FixedRows()) grid_->SetCurrentCell(col, row, true, true);
  OpenCell(col, row);
  mouseDown_ = false;
  return true;
}

bool TvlkItemGrid::ClipboardHoldsBlock() {
  // Trimmed first, so a single value copied with its line break still pastes into the editor.
  // Example: "12\n" is no block, "1\t2" is.
  const QString text = QGuiApplication::clipboard()->text().trimmed();
  return text.contains(u'\t') || text.contains(u'\n') || text.contains(u'\r');
}

bool TvlkItemGrid::EditorTextIsValue() const {
  // Only the number editors can hold a refused text; every other editor counts as valid.
  if (!floatEdit_->isHidden()) return floatEdit_->TextIsAccepted();
  if (!intEdit_->isHidden()) return intEdit_->TextIsAccepted();
  return true;
}

bool TvlkItemGrid::FinishEditing() {
  // CheckInput lets the shown number editor judge its text; on refusal the editor stays open and
  // nothing is stored.
  const bool accepted = !floatEdit_->isHidden()  ? floatEdit_->CheckInput()
                        : !intEdit_->isHidden() ? intEdit_->CheckInput()
                                                 : true;
  if (accepted) LeaveEditor();
  return accepted;
}

bool TvlkItemGrid::EndEditing() {
  // For a hide: a valid editor over a cell that still exists is stored and true returned;
  // otherwise it is dropped and false returned, with an error box unless the cell is gone or the
  // text is blank.
  QWidget* editor = OpenEditor();
  if (!editor) return true;
  const bool inside = InsideGrid(editCell_.X, editCell_.Y);
  if (EditorTextIsValue() && inside) {
    LeaveEditor();
    return true;
  }
  // A text that is no number, or a whole number outside the limits, is
  // never dropped unsaid.
  const auto* line = qobject_cast<QLineEdit*>(editor);
  const QString text = line ? line->text() : QString();
  const std::string message =
      editor == intEdit_ ? intEdit_->RefusalMessage() : TvlkNumInpModel::NotNumericMessage(ToUtf8(text));
  DropEditor();
  if (inside && !text.trimmed().isEmpty()) boxes_->Error(this, ToQString(message));
  return false;
}

void TvlkItemGrid::CancelEditing() {
  // The stored value, or its absence, and the text go back as they were before OpenCell, then the
  // editor is dropped without storing; without a snapshot only the drop happens.
  if (!OpenEditor() || leaving_) return;
  // The combo stores each choice at once: what it stored goes back too.
  if (cellBefore_ && InsideGrid(editCell_.X, editCell_.Y)) {
    if (cellBefore_->value)
      kinds_.Value(editCell_.X, editCell_.Y) = *cellBefore_->value;
    else
      kinds_.ClearValue(editCell_.X, editCell_.Y);
    grid_->SetCells(editCell_.X, editCell_.Y, cellBefore_->text);
  }
  DropEditor();
}

void TvlkItemGrid::DropEditor() {
  // Hides without storing anything and forgets the edit cell.
  QWidget* editor = OpenEditor();
  if (!editor || leaving_) return;
  leaving_ = true;
  // A text that is no number would be reported as the focus leaves.
  if (editor == floatEdit_ && !floatEdit_->TextIsAccepted()) floatEdit_->SetValue(DefaultFloat);
  if (editor == intEdit_ && !intEdit_->TextIsAccepted()) intEdit_->SetValue(DefaultInt);
  const bool hadFocus = editor->hasFocus();
  editor->hide();
  if (hadFocus) grid_->setFocus(Qt::OtherFocusReason);
  // An edit cell of -1 also keeps EditorChanged from acting on a late signal.
  editCell_ = {-1, -1};
  leaving_ = false;
}

// The editor sits over its own cell. Scrolled out of view by the wheel, it
// stays open with the focus, out of sight, and what is typed goes on into its
// cell; scrolled away otherwise (the scroll bar takes the focus), it is left.
void TvlkItemGrid::GridScrolled() {
  QWidget* editor = OpenEditor();
  if (!editor) return;
  // With the focus the editor stays open even off view, parked out of sight by PlaceEditor;
  // without it and off view it is stored.
  if (EditCellInView() || editor->hasFocus())
    PlaceEditor(editor);
  else
    LeaveEditor();
}

bool TvlkItemGrid::eventFilter(QObject* watched, QEvent* event) {
  auto* editor = qobject_cast<QWidget*>(watched);
  // Only shown editors are handled; hidden ones pass straight to QFrame.
  if (editor && !editor->isHidden()) {
    if (event->type() == QEvent::KeyPress) {
      bool handled = false;
      // A key EditorKey handled stops here; any other goes on to the editor.
      Guarded([&] { handled = EditorKey(editor, static_cast<QKeyEvent*>(event)); });
      if (handled) return true;
    }
    if (event->type() == QEvent::FocusOut) {
      const auto reason = static_cast<QFocusEvent*>(event)->reason();
      // Popups, such as the combo's list, and window switches do not leave the cell. Other focus
      // losses are checked once the event loop runs, and the editor is left only if it is still
      // the open one and has not regained the focus.
      if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
        QTimer::singleShot(0, this, [this, editor] {
          if (OpenEditor() == editor && !editor->hasFocus()) Guarded([this] { LeaveEditor(); });
        });
    }
  }
  return QFrame::eventFilter(watched, event);
}

// A page switch hides the grid in a window that stays shown: its editor is
// stored (or dropped) then, not left to reappear over whatever the grid holds
// when it shows again. A window closing or going away writes into no cell.
void TvlkItemGrid::hideEvent(QHideEvent* event) {
  QFrame::hideEvent(event);
  // Spontaneous hides come from the window system; only hides made by the program while the window
  // stays visible end the edit.
  if (!event->spontaneous() && window()->isVisible()) Guarded([this] { EndEditing(); });
}

// ---- sizes --------------------------------------------------------------------------------------

std::int32_t TvlkItemGrid::MaxEditorHeight() {
  // Tallest editor any configured column would show, from size hints; check boxes count their
  // indicator height and buttons add nothing.
  int height = 0;
  for (std::int32_t c = 0; c < kinds_.Count(); ++c) {
    switch (kinds_.GetKind(c).Editor) {
      case ceText: height = std::max(height, textEdit_->sizeHint().height()); break;
      case ceFloat: height = std::max(height, floatEdit_->sizeHint().height()); break;
      case ceInteger: height = std::max(height, intEdit_->sizeHint().height()); break;
      case ceCombo: height = std::max(height, combo_->sizeHint().height()); break;
      case ceTime: height = std::max(height, timeEdit_->sizeHint().height()); break;
      case ceCheckBox: height = std::max(height, style()->pixelMetric(QStyle::PM_IndicatorHeight)); break;
      default: break;
    }
  }
  return height;
}

void TvlkItemGrid::SetDefaultRowHeight(std::int32_t height) {
  requestedRowHeight_ = height;
  ApplyRowHeight();
}

// Rows are never lower than the tallest editor, so an editor fits its cell whatever height was
// asked for.
void TvlkItemGrid::ApplyRowHeight() { grid_->SetDefaultRowHeight(std::max(requestedRowHeight_, MaxEditorHeight())); }

void TvlkItemGrid::AutoSizeColumns() {
  // Defaults are filled first so their texts are measured too.
  FillDefaults();
  const QFontMetrics metrics(grid_->font());
  // A check box data cell draws its box, then the text beside it.
  const int checkBox = style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, grid_) + 6;
  for (std::int32_t c = 0; c < ColCount(); ++c) {
    const int besideText = kinds_.GetKind(c).Editor == ceCheckBox ? checkBox : 0;
    int w = 0;
    for (std::int32_t r = 0; r < RowCount(); ++r)
      w = std::max(w, metrics.horizontalAdvance(ToQString(grid_->GetCells(c, r))) +
                          (r >= FixedRows() ? besideText : 0));
    // Minimums per kind: 50 for text, number and check box columns, 20 for buttons; combo columns
    // fit their widest item plus 25 for the arrow. Example: a combo column with texts up to 40 and
    // items up to 60 gets 60 + 25 + 6 = 91.
    switch (kinds_.GetKind(c).Editor) {
      case ceText:
      case ceFloat:
      case ceInteger:
      case ceCheckBox: w = std::max(w, 50); break;
      case ceButton: w = std::max(w, 20); break;
      case ceCombo:
        for (const std::string& item : ColumnComboItems(c)) w = std::max(w, metrics.horizontalAdvance(ToQString(item)));
        w += 25;
        break;
      default: break;
    }
    // Six pixels of padding on every measured width.
    grid_->SetColWidth(c, w + 6);
  }
}

}  // namespace quelvor
