/*
 * Keeps the non-visual state of a scrolling grid: column and row counts with fixed header cells,
 * optional per-cell widths, heights and tab stops, the current cell with its selection anchor, the
 * top-left scrolled cell and the in-place editor cell. CalcDrawInfo rebuilds one TvlkGridAxis per
 * direction from that state on every call, and hit testing, scrolling, sizing and keyboard moves
 * all work from those axes rather than from cached geometry. Changes pass through ApplyCounts,
 * SetCurrentCell and MoveTopLeft, which keep current, anchor and top-left inside the grid and then
 * call Invalidate, UpdateScrollRange and UpdateEdit. Mouse drags run a small state machine in
 * state_: MouseDown starts it, MouseMove and TimerTick advance it, and MouseUp or CancelMode end
 * it.
 */
#include "controls/CvlkGridModel.h"

#include <algorithm>
#include <utility>

namespace quelvor {
namespace {

// Messages for EvlkInvalidGridOperation; kTooLarge guards any growth past kMaxExtentEntries.
constexpr const char* kIndexOutOfRange = "Grid index out of range";
constexpr const char* kTooLarge = "Grid too large for operation";

// Applies the upper bound first and the lower bound last, so low wins when high is below it:
// Clamp(5, 3, 2) gives 3.
std::int32_t Clamp(std::int32_t value, std::int32_t low, std::int32_t high) {
  return std::max(low, std::min(value, high));
}

// Copies the entry out, erases it and inserts it at `to` in the shortened vector; with {a,b,c,d},
// from 0 and to 2, the result is {b,c,a,d}.
template <class T>
void MoveEntry(std::vector<T>& entries, std::int32_t from, std::int32_t to) {
  T entry = entries[static_cast<std::size_t>(from)];
  entries.erase(entries.begin() + from);
  entries.insert(entries.begin() + to, entry);
}

// A list position after the entry at `from` moved to `to`.
void Renumber(std::int32_t& index, std::int32_t from, std::int32_t to) {
  // Mirrors MoveEntry: for from 1 and to 3, index 1 becomes 3, indices 2 and 3 drop by one, and
  // every other index stays.
  if (index == from) index = to;
  else if (from < to && index > from && index <= to) --index;
  else if (from > to && index >= to && index < from) ++index;
}

// The smallest first cell that shows `last` fully (or `last` itself when even it does not fit).
std::int32_t FirstCellShowing(const TvlkGridAxis& axis, std::int32_t last) {
  // Room for the scrollable cells, plus one line width so the last cell's trailing grid line may
  // hang past the client edge, as CalcAxis also allows. With extent 100, fixed boundary 20, line
  // width 1 and cells 30 wide, the totals run 31, 62, 93, so the loop stops after two cells.
  const std::int32_t available = axis.GridExtent - axis.FixedBoundary + axis.EffectiveLineWidth;
  std::int32_t total = 0;
  std::int32_t first = last;
  // Walks back from `last` and never into the fixed cells.
  for (std::int32_t i = last; i >= axis.FixedCellCount; --i) {
    total += axis.Extent(i) + axis.EffectiveLineWidth;
    if (total > available) break;
    first = i;
  }
  return first;
}

// Fills GridBoundary, FullVisBoundary and LastFullVisibleCell from FirstGridCell onward. A cell
// counts as fully visible only while its end plus its grid line stays within GridExtent plus one
// line width.
void CalcAxis(TvlkGridAxis& axis) {
  const std::int32_t lineWidth = axis.EffectiveLineWidth;
  axis.GridBoundary = axis.FixedBoundary - axis.ScrollOffset;
  axis.FullVisBoundary = axis.GridBoundary;
  // Starts at FirstGridCell even when that cell does not fit, so visible counts derived from it
  // are never below one.
  axis.LastFullVisibleCell = axis.FirstGridCell;
  for (std::int32_t i = axis.FirstGridCell; i < axis.GridCellCount; ++i) {
    axis.GridBoundary += axis.Extent(i) + lineWidth;
    // The first cell that crosses the edge is only partly shown, and the grid then ends at the
    // client edge.
    if (axis.GridBoundary > axis.GridExtent + lineWidth) {
      axis.GridBoundary = axis.GridExtent;
      break;
    }
    axis.LastFullVisibleCell = i;
    axis.FullVisBoundary = axis.GridBoundary;
  }
  axis.GridBoundary = std::min(axis.GridBoundary, axis.GridExtent);
}

// Hot zone of the border at `line`: max(line width, 7) pixels wide.
bool InHotZone(std::int32_t position, std::int32_t line, std::int32_t lineWidth) {
  // A thin line widens to a zone seven pixels wide centred on it: line width 1 gives back 3, so
  // positions line-3 through line+3 hit.
  const std::int32_t back = lineWidth < 7 ? (7 - lineWidth) / 2 : 0;
  const std::int32_t width = std::max(lineWidth, 7);
  return position >= line - back && position < line - back + width;
}

// Returns sizing for the first visible border whose hot zone holds `position`. Offset is the
// border minus the pointer, so MouseMove can keep the line where it was grabbed.
std::optional<TvlkSizingState> AxisSizing(const TvlkGridAxis& axis, std::int32_t position, TvlkGridState state) {
  std::int32_t line = axis.FixedBoundary - axis.ScrollOffset;
  for (std::int32_t i = axis.FirstGridCell; i <= axis.LastFullVisibleCell && i < axis.GridCellCount; ++i) {
    // `line` is the end of cell i before its grid line, which is the border that resizes cell i.
    line += axis.Extent(i);
    if (line > axis.GridBoundary) break;
    if (InHotZone(position, line, axis.EffectiveLineWidth)) return TvlkSizingState{state, i, line, line - position};
    line += axis.EffectiveLineWidth;
  }
  // The client edge is a border of the next cell when the grid ends exactly there.
  const std::int32_t next = axis.LastFullVisibleCell + 1;
  if (axis.GridBoundary == axis.GridExtent && next < axis.GridCellCount &&
      InHotZone(position, axis.GridExtent, axis.EffectiveLineWidth))
    return TvlkSizingState{state, next, axis.GridExtent, axis.GridExtent - position};
  return std::nullopt;
}

// Start and end of the visible cells of [low, high] on one axis.
std::optional<std::pair<std::int32_t, std::int32_t>> AxisSpan(const TvlkGridAxis& axis, std::int32_t low,
                                                              std::int32_t high) {
  // Merges the pixel extents of the wanted cells that are on screen: fixed cells at their
  // unscrolled places, scrollable cells from FirstGridCell on. Cells scrolled off above or beyond
  // the client edge add nothing, so an empty result means no cell of [low, high] is shown.
  std::optional<std::pair<std::int32_t, std::int32_t>> span;
  const auto add = [&](std::int32_t start, std::int32_t end) {
    if (!span) span = {start, end};
    else span = {std::min(span->first, start), std::max(span->second, end)};
  };
  std::int32_t position = 0;
  for (std::int32_t i = 0; i < axis.FixedCellCount; ++i) {
    if (i >= low && i <= high) add(position, position + axis.Extent(i));
    position += axis.Extent(i) + axis.EffectiveLineWidth;
  }
  position = axis.FixedBoundary - axis.ScrollOffset;
  // Stops once past `high` or beyond the client edge.
  for (std::int32_t i = axis.FirstGridCell; i < axis.GridCellCount && i <= high && position < axis.GridExtent; ++i) {
    if (i >= low) add(position, position + axis.Extent(i));
    position += axis.Extent(i) + axis.EffectiveLineWidth;
  }
  return span;
}

}  // namespace

// ---- axis geometry -------------------------------------------------------------

std::int32_t TvlkGridAxis::Extent(std::int32_t index) const {
  // Per-cell extents win when present and in range; otherwise DefaultExtent applies, so an axis
  // with no array treats all its cells alike.
  if (Extents && index >= 0 && static_cast<std::size_t>(index) < Extents->size())
    return (*Extents)[static_cast<std::size_t>(index)];
  return DefaultExtent;
}

// A cell starts after all earlier cells and their grid lines. Fixed cells are measured from 0,
// scrollable ones from FixedBoundary less ScrollOffset.
std::optional<std::int32_t> TvlkGridAxis::CellStart(std::int32_t index) const {
  if (index < 0 || index >= GridCellCount) return std::nullopt;
  std::int32_t position = 0;
  if (index < FixedCellCount) {
    for (std::int32_t i = 0; i < index; ++i) position += Extent(i) + EffectiveLineWidth;
    return position;
  }
  // Scrollable cells scrolled off the top or left have no on-screen start.
  if (index < FirstGridCell) return std::nullopt;
  position = FixedBoundary - ScrollOffset;
  for (std::int32_t i = FirstGridCell; i < index; ++i) {
    position += Extent(i) + EffectiveLineWidth;
    // A cell that starts at or beyond the client edge is not shown.
    if (position >= GridExtent) return std::nullopt;
  }
  if (position >= GridExtent) return std::nullopt;
  return position;
}

// Each cell owns its trailing grid line, so a point on a line maps to the cell before it. The
// result is -1 outside [0, GridBoundary) or past the last shown cell.
std::int32_t TvlkGridAxis::CellAt(std::int32_t position) const {
  if (position < 0 || position >= GridBoundary) return -1;
  std::int32_t end = 0;
  if (position < FixedBoundary) {
    for (std::int32_t i = 0; i < FixedCellCount; ++i) {
      end += Extent(i) + EffectiveLineWidth;
      if (position < end) return i;
    }
    return -1;
  }
  end = FixedBoundary - ScrollOffset;
  for (std::int32_t i = FirstGridCell; i < GridCellCount && end <= GridExtent; ++i) {
    end += Extent(i) + EffectiveLineWidth;
    if (position < end) return i;
  }
  return -1;
}

// ---- construction, counts, extents ------------------------------------------------

TvlkGridModel::TvlkGridModel() = default;

void TvlkGridModel::SetColCount(std::int32_t value) {
  // The comparison runs before the clamp, so a request for 0 on a one-column grid goes through and
  // ends with the same single column.
  if (value == colCount_) return;
  // Counts never fall below 1, and fixed columns drop so that at least one scrollable column
  // remains.
  value = std::max(value, 1);
  if (fixedCols_ >= value) fixedCols_ = value - 1;
  ApplyCounts(value, rowCount_);
  // Under row select the anchor spans to the last column, so it has to follow the new count.
  if (HasOption(goRowSelect)) anchor_.X = colCount_ - 1;
  Invalidate();
}

// Same rules as SetColCount, applied to rows.
void TvlkGridModel::SetRowCount(std::int32_t value) {
  if (value == rowCount_) return;
  value = std::max(value, 1);
  if (fixedRows_ >= value) fixedRows_ = value - 1;
  ApplyCounts(colCount_, value);
}

// Only arrays that are already allocated get resized; absent ones keep reading the defaults. New
// entries take the default width, height or tab stop, and a count over kMaxExtentEntries throws,
// which ApplyCounts rolls back.
void TvlkGridModel::ResizeArrays() {
  const auto resize = [](auto& entries, std::int32_t count, auto fill) {
    if (!entries) return;
    if (count > kMaxExtentEntries) throw EvlkInvalidGridOperation(kTooLarge);
    entries->resize(static_cast<std::size_t>(count), fill);
  };
  resize(colWidths_, colCount_, defaultColWidth_);
  resize(tabStops_, colCount_, true);
  resize(rowHeights_, rowCount_, defaultRowHeight_);
}

void TvlkGridModel::ApplyCounts(std::int32_t cols, std::int32_t rows) {
  // Snapshots counts and arrays so that any exception below, from resizing or from the hooks it
  // calls, restores the previous shape before rethrowing.
  const std::int32_t oldCols = colCount_, oldRows = rowCount_, oldFixedCols = fixedCols_, oldFixedRows = fixedRows_;
  auto oldWidths = colWidths_;
  auto oldHeights = rowHeights_;
  auto oldTabStops = tabStops_;
  try {
    colCount_ = cols;
    rowCount_ = rows;
    fixedCols_ = std::min(fixedCols_, cols - 1);
    fixedRows_ = std::min(fixedRows_, rows - 1);
    ResizeArrays();
    // Shrinking can leave the current cell outside the grid; it is moved through FocusCell so the
    // hooks and the editor see the change.
    const TvlkCellCoord clamped{std::min(current_.X, cols - 1), std::min(current_.Y, rows - 1)};
    if (clamped != current_) {
      FocusCell(clamped.X, clamped.Y, true);
      // A refused selection must still leave the current cell inside the grid.
      if (current_.X >= cols || current_.Y >= rows) current_ = clamped;
    }
    const TvlkCellCoord anchor{HasOption(goRowSelect) ? cols - 1 : current_.X, current_.Y};
    if (anchor_ != anchor) anchor_ = anchor;
    // Top-left is clamped between the fixed cells and the furthest useful first cell for the new
    // size.
    const TvlkCellCoord maxTopLeft = MaxTopLeft();
    topLeft_ = {Clamp(topLeft_.X, fixedCols_, maxTopLeft.X), Clamp(topLeft_.Y, fixedRows_, maxTopLeft.Y)};
    // colOffset_ is a pixel scroll that only a single-column grid uses.
    if (colCount_ != 1) colOffset_ = 0;
    Invalidate();
    UpdateScrollRange();
    SizeChanged(oldCols, oldRows);
  } catch (...) {
    colCount_ = oldCols;
    rowCount_ = oldRows;
    fixedCols_ = oldFixedCols;
    fixedRows_ = oldFixedRows;
    colWidths_ = std::move(oldWidths);
    rowHeights_ = std::move(oldHeights);
    tabStops_ = std::move(oldTabStops);
    // The current cell may already have moved inside the try, so it and the anchor are clamped to
    // the restored counts.
    current_ = {std::min(current_.X, colCount_ - 1), std::min(current_.Y, rowCount_ - 1)};
    anchor_ = {std::min(anchor_.X, colCount_ - 1), std::min(anchor_.Y, rowCount_ - 1)};
    Invalidate();
    UpdateScrollRange();
    throw;
  }
}

// Puts current, anchor and top-left on the first scrollable cell; called after a fixed count
// changes, when old positions may now be fixed cells.
void TvlkGridModel::ResetCells() {
  current_ = anchor_ = topLeft_ = {fixedCols_, fixedRows_};
  if (HasOption(goRowSelect)) anchor_.X = colCount_ - 1;
  colOffset_ = 0;
  Invalidate();
  UpdateScrollRange();
}

void TvlkGridModel::SetFixedCols(std::int32_t value) {
  if (value == fixedCols_) return;
  // Requires 0 <= value < colCount_, so at least one scrollable column is left.
  if (value < 0) throw EvlkInvalidGridOperation(kIndexOutOfRange);
  if (value >= colCount_) throw EvlkInvalidGridOperation("Fixed column count must be less than column count");
  fixedCols_ = value;
  ResetCells();
}

void TvlkGridModel::SetFixedRows(std::int32_t value) {
  if (value == fixedRows_) return;
  if (value < 0) throw EvlkInvalidGridOperation(kIndexOutOfRange);
  if (value >= rowCount_) throw EvlkInvalidGridOperation("Fixed row count must be less than row count");
  fixedRows_ = value;
  ResetCells();
}

void TvlkGridModel::SetDefaultColWidth(std::int32_t value) {
  defaultColWidth_ = value;
  // Dropping the per-column widths makes every column take the new default; the array is rebuilt
  // on the next SetColWidth.
  colWidths_.reset();
  ColWidthsChanged();
  Invalidate();
}

void TvlkGridModel::SetDefaultRowHeight(std::int32_t value) {
  defaultRowHeight_ = value;
  rowHeights_.reset();
  RowHeightsChanged();
  Invalidate();
}

std::int32_t TvlkGridModel::ColWidth(std::int32_t index) const {
  // Out-of-range indexes read the default instead of throwing.
  if (!colWidths_ || index < 0 || index >= colCount_) return defaultColWidth_;
  return (*colWidths_)[static_cast<std::size_t>(index)];
}

std::int32_t TvlkGridModel::RowHeight(std::int32_t index) const {
  if (!rowHeights_ || index < 0 || index >= rowCount_) return defaultRowHeight_;
  return (*rowHeights_)[static_cast<std::size_t>(index)];
}

void TvlkGridModel::SetColWidth(std::int32_t index, std::int32_t value) {
  if (index < 0 || index >= colCount_) throw EvlkInvalidGridOperation(kIndexOutOfRange);
  // The array is created lazily, filled with the default, on the first explicit width.
  if (!colWidths_) colWidths_.emplace(static_cast<std::size_t>(colCount_), defaultColWidth_);
  auto& width = (*colWidths_)[static_cast<std::size_t>(index)];
  if (width == value) return;
  Invalidate();
  width = value;
  ColWidthsChanged();
}

void TvlkGridModel::SetRowHeight(std::int32_t index, std::int32_t value) {
  if (index < 0 || index >= rowCount_) throw EvlkInvalidGridOperation(kIndexOutOfRange);
  if (!rowHeights_) rowHeights_.emplace(static_cast<std::size_t>(rowCount_), defaultRowHeight_);
  auto& height = (*rowHeights_)[static_cast<std::size_t>(index)];
  if (height == value) return;
  Invalidate();
  height = value;
  RowHeightsChanged();
}

bool TvlkGridModel::TabStop(std::int32_t col) const {
  // Columns count as tab stops unless set otherwise, including out-of-range ones.
  if (!tabStops_ || col < 0 || col >= colCount_) return true;
  return (*tabStops_)[static_cast<std::size_t>(col)];
}

void TvlkGridModel::SetTabStop(std::int32_t col, bool stop) {
  if (col < 0 || col >= colCount_) throw EvlkInvalidGridOperation(kIndexOutOfRange);
  // Created lazily with every column a tab stop, like the width array.
  if (!tabStops_) tabStops_.emplace(static_cast<std::size_t>(colCount_), true);
  (*tabStops_)[static_cast<std::size_t>(col)] = stop;
}

void TvlkGridModel::SetGridLineWidth(std::int32_t value) {
  if (value == gridLineWidth_) return;
  // The line width feeds both axes through CalcDrawInfo, so the scroll ranges are recomputed.
  gridLineWidth_ = value;
  Invalidate();
  UpdateScrollRange();
}

void TvlkGridModel::ColWidthsChanged() {
  // Widths shift cell positions, so the scroll ranges and the editor's place are refreshed.
  UpdateScrollRange();
  UpdateEdit();
}

void TvlkGridModel::RowHeightsChanged() {
  UpdateScrollRange();
  UpdateEdit();
}

void TvlkGridModel::SetOptions(TvlkGridOptions value) {
  if (value == options_) return;
  // Row select and an always-shown editor exclude each other, and row select wins.
  if (value & goRowSelect) value &= static_cast<TvlkGridOptions>(~goAlwaysShowEditor);
  options_ = value;
  // An editor that is already open stays open; otherwise the new options decide whether to open or
  // close it.
  if (!editing_) {
    if (HasOption(goAlwaysShowEditor)) {
      editing_ = true;
      UpdateEdit();
    } else {
      HideEdit();
    }
  }
  // Reapplying the current cell under row select snaps its column to the first scrollable one and
  // stretches the anchor to the last column.
  if (HasOption(goRowSelect)) SetCurrentCell(current_.X, current_.Y, true, false);
  Invalidate();
}

// ---- current cell and selection ------------------------------------------------------

TvlkCellRange TvlkGridModel::SelectedRange() const {
  // Normalises current and anchor into a rectangle, whichever corner each one is.
  return {std::min(current_.X, anchor_.X), std::min(current_.Y, anchor_.Y), std::max(current_.X, anchor_.X),
          std::max(current_.Y, anchor_.Y)};
}

void TvlkGridModel::SetCurrentCell(std::int32_t col, std::int32_t row, bool moveAnchor, bool show) {
  // Out-of-range cells throw; SelectCell may then refuse the move, which leaves everything
  // unchanged.
  if (col < 0 || col >= colCount_ || row < 0 || row >= rowCount_) throw EvlkInvalidGridOperation(kIndexOutOfRange);
  if (!SelectCell(col, row)) return;
  current_ = {col, row};
  // Leaving a cell closes the editor unless the editor is always shown.
  if (!HasOption(goAlwaysShowEditor)) {
    HideEdit();
    editing_ = false;
  }
  // Without range select there is no separate anchor, so it always follows the current cell.
  if (moveAnchor || !HasOption(goRangeSelect)) {
    anchor_ = current_;
    if (HasOption(goRowSelect)) anchor_.X = colCount_ - 1;
  }
  // Row select keeps the current column on the first scrollable one: moving to (5,7) with 2 fixed
  // and 10 total columns gives current (2,7) and anchor (9,7).
  if (HasOption(goRowSelect)) current_.X = fixedCols_;
  if (show) ScrollIntoView(current_);
  Invalidate();
}

void TvlkGridModel::FocusCell(std::int32_t col, std::int32_t row, bool moveAnchor) {
  // The full move used by keyboard and mouse: sets the cell and scrolls it into view, then opens
  // or moves the editor and fires Click.
  SetCurrentCell(col, row, moveAnchor, true);
  UpdateEdit();
  Click();
}

void TvlkGridModel::SetCurrentCol(std::int32_t col) {
  // Moves only when the column differs, so repeating the same column fires no Click.
  if (col != current_.X) FocusCell(col, current_.Y, true);
}

void TvlkGridModel::SetCurrentRow(std::int32_t row) {
  if (row != current_.Y) FocusCell(current_.X, row, true);
}

void TvlkGridModel::MoveAnchor(TvlkCellCoord cell) {
  // Moves the other corner of a range; when ranges are off or editing is on, it moves the current
  // cell instead.
  if (!HasOption(goRangeSelect) || HasOption(goEditing)) {
    SetCurrentCell(cell.X, cell.Y, true, true);
    return;
  }
  anchor_ = cell;
  if (HasOption(goRowSelect)) anchor_.X = colCount_ - 1;
  ScrollIntoView(cell);
  Invalidate();
}

// Finds the new top-left per axis: a cell before the first scrollable one shown becomes the first;
// a cell past the last fully visible one becomes the last cell fully shown; fixed and visible
// cells change nothing.
void TvlkGridModel::ScrollIntoView(TvlkCellCoord cell) {
  const TvlkGridDrawInfo info = CalcDrawInfo();
  TvlkCellCoord target = topLeft_;
  const auto follow = [](const TvlkGridAxis& axis, std::int32_t index, std::int32_t& first) {
    if (index < axis.FixedCellCount) return;
    if (index < first) first = index;
    else if (index > axis.LastFullVisibleCell) first = FirstCellShowing(axis, index);
  };
  // A single-column grid scrolls sideways by pixels rather than by cells, so only rows follow.
  if (colCount_ != 1) follow(info.Horz, cell.X, target.X);
  follow(info.Vert, cell.Y, target.Y);
  MoveTopLeft(target);
}

void TvlkGridModel::SetFirstVisibleCell(TvlkCellCoord cell) {
  // Clamps to the fixed cells and MaxTopLeft, so callers may pass any value, such as a page step
  // past the end.
  const TvlkCellCoord maxTopLeft = MaxTopLeft();
  MoveTopLeft({Clamp(cell.X, fixedCols_, maxTopLeft.X), Clamp(cell.Y, fixedRows_, maxTopLeft.Y)});
}

void TvlkGridModel::MoveTopLeft(TvlkCellCoord cell) {
  // Does nothing when unchanged, so the hooks run only on real scrolls.
  if (cell == topLeft_) return;
  topLeft_ = cell;
  Invalidate();
  UpdateScrollRange();
  TopLeftChanged();
}

void TvlkGridModel::TopLeftChanged() {
  // An open editor has to follow its cell to the cell's new screen place.
  if (editorCell_.X != -1) UpdateEdit();
}

// ---- geometry -------------------------------------------------------------------------

void TvlkGridModel::SetClientSize(std::int32_t width, std::int32_t height) {
  // Only records the size; geometry is recomputed from it on the next query.
  clientWidth_ = width;
  clientHeight_ = height;
}

TvlkGridDrawInfo TvlkGridModel::CalcDrawInfo() const {
  // Both axes are rebuilt from the current state on every call. Extents point into colWidths_ and
  // rowHeights_, so the result is only good until those arrays change.
  const auto fixedAxis = [](TvlkGridAxis& axis, std::int32_t lineWidth, std::int32_t fixed, std::int32_t count) {
    axis.EffectiveLineWidth = lineWidth;
    axis.FixedCellCount = fixed;
    axis.GridCellCount = count;
    axis.FixedBoundary = 0;
    for (std::int32_t i = 0; i < fixed; ++i) axis.FixedBoundary += axis.Extent(i) + lineWidth;
  };
  TvlkGridDrawInfo info;
  info.Horz.Extents = colWidths_ ? &*colWidths_ : nullptr;
  info.Horz.DefaultExtent = defaultColWidth_;
  info.Vert.Extents = rowHeights_ ? &*rowHeights_ : nullptr;
  info.Vert.DefaultExtent = defaultRowHeight_;
  // Vertical lines separate columns, so they set the horizontal axis's line width; either fixed or
  // ordinary lines turn it on.
  fixedAxis(info.Horz, (options_ & (goFixedVertLine | goVertLine)) ? gridLineWidth_ : 0, fixedCols_, colCount_);
  fixedAxis(info.Vert, (options_ & (goFixedHorzLine | goHorzLine)) ? gridLineWidth_ : 0, fixedRows_, rowCount_);
  info.Horz.GridExtent = clientWidth_;
  info.Vert.GridExtent = clientHeight_;
  info.Horz.FirstGridCell = topLeft_.X;
  info.Vert.FirstGridCell = topLeft_.Y;
  // Only a single-column grid has a pixel offset.
  info.Horz.ScrollOffset = colCount_ == 1 ? colOffset_ : 0;
  CalcAxis(info.Horz);
  CalcAxis(info.Vert);
  return info;
}

// Furthest first cells that still show the last column and row fully. A single-column grid has
// only column 0, which the fixed-count rules keep non-fixed.
TvlkCellCoord TvlkGridModel::MaxTopLeft() const {
  const TvlkGridDrawInfo info = CalcDrawInfo();
  if (colCount_ == 1) return {0, FirstCellShowing(info.Vert, rowCount_ - 1)};
  return {FirstCellShowing(info.Horz, colCount_ - 1), FirstCellShowing(info.Vert, rowCount_ - 1)};
}

std::int32_t TvlkGridModel::VisibleColCount() const {
  const TvlkGridAxis axis = CalcDrawInfo().Horz;
  // Counts fully visible scrollable columns, leaving out the partly shown one at the edge.
  return axis.LastFullVisibleCell - axis.FirstGridCell + 1;
}

std::int32_t TvlkGridModel::VisibleRowCount() const {
  const TvlkGridAxis axis = CalcDrawInfo().Vert;
  return axis.LastFullVisibleCell - axis.FirstGridCell + 1;
}

TvlkCellCoord TvlkGridModel::CellAtPoint(std::int32_t x, std::int32_t y) const {
  const TvlkGridDrawInfo info = CalcDrawInfo();
  const TvlkCellCoord cell{info.Horz.CellAt(x), info.Vert.CellAt(y)};
  // A miss on either axis yields (-1, -1).
  if (cell.X < 0 || cell.Y < 0) return {-1, -1};
  return cell;
}

// Right and bottom exclude the grid line; the rectangle is empty when the cell is off screen on
// either axis.
TvlkGridRect TvlkGridModel::CellBounds(std::int32_t col, std::int32_t row) const {
  const TvlkGridDrawInfo info = CalcDrawInfo();
  const auto left = info.Horz.CellStart(col);
  const auto top = info.Vert.CellStart(row);
  if (!left || !top) return {};
  return {*left, *top, *left + info.Horz.Extent(col), *top + info.Vert.Extent(row)};
}

// Clips to the cells that are shown; the rectangle is empty when the range has none on screen on
// some axis.
TvlkGridRect TvlkGridModel::RangeRect(const TvlkCellRange& range) const {
  const TvlkGridDrawInfo info = CalcDrawInfo();
  const auto horz = AxisSpan(info.Horz, range.Left, range.Right);
  const auto vert = AxisSpan(info.Vert, range.Top, range.Bottom);
  if (!horz || !vert) return {};
  return {horz->first, vert->first, horz->second, vert->second};
}

TvlkSizingState TvlkGridModel::CalcSizingState(std::int32_t x, std::int32_t y) const {
  const TvlkGridDrawInfo info = CalcDrawInfo();
  // Column borders can be grabbed only in the fixed header rows to the right of the fixed columns,
  // and row borders only in the fixed columns below the fixed rows; otherwise a
  // default-constructed state is returned.
  if (HasOption(goColSizing) && y >= 0 && y < info.Vert.FixedBoundary && x >= info.Horz.FixedBoundary)
    if (auto sizing = AxisSizing(info.Horz, x, TvlkGridState::ColSizing)) return *sizing;
  if (HasOption(goRowSizing) && x >= 0 && x < info.Horz.FixedBoundary && y >= info.Vert.FixedBoundary)
    if (auto sizing = AxisSizing(info.Vert, y, TvlkGridState::RowSizing)) return *sizing;
  return {};
}

// ---- structure ---------------------------------------------------------------------------

void TvlkGridModel::RelocateColumn(std::int32_t from, std::int32_t to) {
  if (from == to) return;
  if (from < 0 || from >= colCount_ || to < 0 || to >= colCount_) throw EvlkInvalidGridOperation(kIndexOutOfRange);
  // Moves the column's width and tab stop and renumbers the current, anchor and editor columns the
  // same way; ColumnMoved then lets the owner move its own data.
  if (colWidths_) MoveEntry(*colWidths_, from, to);
  if (tabStops_) MoveEntry(*tabStops_, from, to);
  Renumber(current_.X, from, to);
  Renumber(anchor_.X, from, to);
  if (editorCell_.X != -1) Renumber(editorCell_.X, from, to);
  Invalidate();
  ColumnMoved(from, to);
  // Widths are reported only when per-column widths exist, since without them no position changes.
  if (colWidths_) ColWidthsChanged();
  UpdateEdit();
}

void TvlkGridModel::RelocateRow(std::int32_t from, std::int32_t to) {
  if (from == to) return;
  if (from < 0 || from >= rowCount_ || to < 0 || to >= rowCount_) throw EvlkInvalidGridOperation(kIndexOutOfRange);
  if (rowHeights_) MoveEntry(*rowHeights_, from, to);
  Renumber(current_.Y, from, to);
  Renumber(anchor_.Y, from, to);
  if (editorCell_.Y != -1) Renumber(editorCell_.Y, from, to);
  Invalidate();
  RowMoved(from, to);
  if (rowHeights_) RowHeightsChanged();
  UpdateEdit();
}

void TvlkGridModel::DeleteColumn(std::int32_t col) {
  // Moves the column to the end, then drops the last one. Deleting the only column leaves one
  // column, as counts stay at least 1.
  RelocateColumn(col, colCount_ - 1);
  SetColCount(colCount_ - 1);
}

void TvlkGridModel::DeleteRow(std::int32_t row) {
  RelocateRow(row, rowCount_ - 1);
  SetRowCount(rowCount_ - 1);
}

void TvlkGridModel::ChangeRun(bool rows, std::int32_t index, std::int32_t amount) {
  const std::int32_t count = rows ? rowCount_ : colCount_;
  // Inserts (amount > 0) or deletes (amount < 0) a run at index. The checks run before the zero
  // case returns, so a bad index throws even then; with count 10, index 8 and amount -3, 8 + 3 >
  // 10 throws.
  if (amount < 0 && index - amount > count) throw EvlkInvalidGridOperation("Too many rows or columns deleted");
  if (index < 0 || index > count) throw EvlkInvalidGridOperation(kIndexOutOfRange);
  const std::int64_t newCount = static_cast<std::int64_t>(count) + amount;
  if (newCount > kMaxExtentEntries) throw EvlkInvalidGridOperation(kTooLarge);
  if (amount == 0) return;
  // Only allocated arrays shift; inserted entries take the defaults.
  const auto shift = [&](auto& entries, auto fill) {
    if (!entries) return;
    if (amount > 0) entries->insert(entries->begin() + index, static_cast<std::size_t>(amount), fill);
    else entries->erase(entries->begin() + index, entries->begin() + index - amount);
  };
  // Positions before index stay, positions after the run move by amount, and positions inside a
  // deleted run snap to index: deleting 2 at index 3 moves 4 to 3 and 6 to 4.
  const auto follow = [&](std::int32_t& position) {
    if (position < index) return;
    if (amount > 0 || position >= index - amount) position += amount;
    else position = index;  // its row or column was deleted
  };
  if (rows) {
    shift(rowHeights_, defaultRowHeight_);
    follow(current_.Y);
    follow(anchor_.Y);
  } else {
    shift(colWidths_, defaultColWidth_);
    shift(tabStops_, true);
    follow(current_.X);
    follow(anchor_.X);
  }
  // The count is floored at 1; ApplyCounts then clamps current, anchor and top-left into the new
  // size.
  const auto newValue = std::max<std::int32_t>(static_cast<std::int32_t>(newCount), 1);
  if (rows) ApplyCounts(colCount_, newValue);
  else ApplyCounts(newValue, rowCount_);
}

// ---- keyboard -------------------------------------------------------------------------------

std::int32_t TvlkGridModel::StepOver(bool vertical, std::int32_t from, std::int32_t step) const {
  // Skips hidden cells of zero extent in the direction of `step`, within the scrollable cells.
  // When none is found it still returns one step, which may lie outside the range.
  const std::int32_t first = vertical ? fixedRows_ : fixedCols_;
  const std::int32_t last = (vertical ? rowCount_ : colCount_) - 1;
  for (std::int32_t i = from + step; i >= first && i <= last; i += step)
    if ((vertical ? RowHeight(i) : ColWidth(i)) > 0) return i;
  return from + step;  // clamped by the caller
}

// Cycles forward or back through columns, wrapping to the next or previous row and from the last
// row to the first, until it reaches a tab stop. The loop also ends back on the starting column,
// so with no tab stops it lands on that column in an adjacent row.
TvlkCellCoord TvlkGridModel::TabTarget(bool backwards) const {
  TvlkCellCoord cell = current_;
  const std::int32_t start = current_.X;
  do {
    if (!backwards) {
      if (++cell.X >= colCount_) {
        cell.X = fixedCols_;
        if (++cell.Y >= rowCount_) cell.Y = fixedRows_;
      }
    } else if (--cell.X < fixedCols_) {
      cell.X = colCount_ - 1;
      if (--cell.Y < fixedRows_) cell.Y = rowCount_ - 1;
    }
  } while (!TabStop(cell.X) && cell.X != start);
  return cell;
}

// Works on copies of the current cell and top-left, then clamps and applies both, so a key that
// overshoots lands on the edge.
void TvlkGridModel::KeyDown(TvlkGridKey key, TvlkKeyModifiers modifiers) {
  const bool rowSelect = HasOption(goRowSelect);
  const TvlkGridAxis horz = CalcDrawInfo().Horz;
  const TvlkGridAxis vert = CalcDrawInfo().Vert;
  // Page sizes are the fully visible cells, at least 1.
  const std::int32_t pageWidth = std::max(1, horz.LastFullVisibleCell - horz.FirstGridCell + 1);
  const std::int32_t pageHeight = std::max(1, vert.LastFullVisibleCell - vert.FirstGridCell + 1);
  TvlkCellCoord cell = current_;
  TvlkCellCoord topLeft = topLeft_;
  // Ctrl keys scroll the view (Up, Down) or jump: PageUp and PageDown go to the first or last
  // visible row, Home and End to the corners, and Left and Right page sideways except under row
  // select.
  if (modifiers.ctrl) {
    switch (key) {
      case TvlkGridKey::Up: topLeft.Y = StepOver(true, topLeft.Y, -1); break;
      case TvlkGridKey::Down: topLeft.Y = StepOver(true, topLeft.Y, 1); break;
      case TvlkGridKey::Left:
        if (!rowSelect) cell.X -= pageWidth, topLeft.X -= pageWidth;
        break;
      case TvlkGridKey::Right:
        if (!rowSelect) cell.X += pageWidth, topLeft.X += pageWidth;
        break;
      case TvlkGridKey::PageUp: cell.Y = topLeft_.Y; break;
      case TvlkGridKey::PageDown: cell.Y = vert.LastFullVisibleCell; break;
      case TvlkGridKey::Home: cell = {fixedCols_, fixedRows_}; break;
      case TvlkGridKey::End: cell = {colCount_ - 1, rowCount_ - 1}; break;
      default: break;
    }
  } else {
    switch (key) {
      case TvlkGridKey::Up: cell.Y = StepOver(true, cell.Y, -1); break;
      case TvlkGridKey::Down: cell.Y = StepOver(true, cell.Y, 1); break;
      case TvlkGridKey::Left:
        // Row select has no current column, so Left and Right move between rows.
        if (rowSelect) cell.Y = StepOver(true, cell.Y, -1);
        else cell.X = StepOver(false, cell.X, -1);
        break;
      case TvlkGridKey::Right:
        if (rowSelect) cell.Y = StepOver(true, cell.Y, 1);
        else cell.X = StepOver(false, cell.X, 1);
        break;
      case TvlkGridKey::PageUp: cell.Y -= pageHeight, topLeft.Y -= pageHeight; break;
      case TvlkGridKey::PageDown: cell.Y += pageHeight, topLeft.Y += pageHeight; break;
      case TvlkGridKey::Home:
        if (rowSelect) cell.Y = fixedRows_;
        else cell.X = fixedCols_;
        break;
      case TvlkGridKey::End:
        if (rowSelect) cell.Y = rowCount_ - 1;
        else cell.X = colCount_ - 1;
        break;
      case TvlkGridKey::Tab:
        // Alt+Tab is left alone; Shift+Tab goes backwards.
        if (!modifiers.alt) cell = TabTarget(modifiers.shift);
        break;
      case TvlkGridKey::F2: SetEditing(true); break;
      default: break;
    }
  }
  // Top-left is applied first, so the ScrollIntoView inside FocusCell starts from the new view.
  SetFirstVisibleCell(topLeft);
  cell = {Clamp(cell.X, fixedCols_, colCount_ - 1), Clamp(cell.Y, fixedRows_, rowCount_ - 1)};
  if (cell != current_) {
    // Shift extends a range selection; with editing the current cell simply moves.
    const bool extend = modifiers.shift && key != TvlkGridKey::Tab && HasOption(goRangeSelect) && !HasOption(goEditing);
    FocusCell(cell.X, cell.Y, !extend);
  }
}

TvlkKeyPressResult TvlkGridModel::KeyPress(char32_t code) {
  // Enter toggles editing unless the editor is always shown. Code 8, or any code from 32 up,
  // starts editing when goEditing is set.
  if (code == U'\r') {
    if (HasOption(goAlwaysShowEditor)) return TvlkKeyPressResult::Ignored;
    SetEditing(!editing_);
    return TvlkKeyPressResult::Consumed;
  }
  if (HasOption(goEditing) && (code == 8 || code >= 32)) {
    editing_ = true;
    UpdateEdit();
    return TvlkKeyPressResult::StartsEditing;
  }
  return TvlkKeyPressResult::Ignored;
}

bool TvlkGridModel::MouseWheel(bool down) {
  // Moves the current row by one, stops at the first scrollable row or the last row, and always
  // reports the wheel as handled.
  if (down && current_.Y < rowCount_ - 1) FocusCell(current_.X, current_.Y + 1, true);
  else if (!down && current_.Y > fixedRows_) FocusCell(current_.X, current_.Y - 1, true);
  return true;
}

// ---- mouse and timer --------------------------------------------------------------------------

void TvlkGridModel::MouseDown(std::int32_t x, std::int32_t y, bool left, bool shift, bool doubleClick) {
  // Closing the editor stores its text first; if focus is refused, the click stops there.
  HideEdit();
  if (!TakeFocus()) return;
  if (left && doubleClick) DblClick();
  if (!left) return;
  // A border hot zone takes priority over a cell hit.
  if (const TvlkSizingState sizing = CalcSizingState(x, y); sizing.State != TvlkGridState::Normal) {
    sizing_ = sizing;
    state_ = sizing.State;
    Invalidate();  // the sizing line
    return;
  }
  const TvlkCellCoord cell = CellAtPoint(x, y);
  if (cell.X < 0) return;
  // A fixed column beside a scrollable row is a row header. Dragging it moves the row when
  // goRowMoving is set and BeginRowDrag agrees; BeginRowDrag may change origin and destination.
  if (cell.X < fixedCols_ && cell.Y >= fixedRows_) {
    std::int32_t origin = cell.Y, destination = cell.Y;
    if (HasOption(goRowMoving) && BeginRowDrag(origin, destination)) {
      state_ = TvlkGridState::RowMoving;
      moveIndex_ = origin;
      movePos_ = destination;
      StartTimer();
      Invalidate();
    }
    return;
  }
  // A fixed row above a scrollable column is a column header, handled like row headers.
  if (cell.Y < fixedRows_ && cell.X >= fixedCols_) {
    std::int32_t origin = cell.X, destination = cell.X;
    if (HasOption(goColMoving) && BeginColumnDrag(origin, destination)) {
      state_ = TvlkGridState::ColMoving;
      moveIndex_ = origin;
      movePos_ = destination;
      StartTimer();
      Invalidate();
    }
    return;
  }
  // Fixed corner cells do nothing.
  if (cell.X < fixedCols_ || cell.Y < fixedRows_) return;
  // With editing on, a click on the current cell opens the editor and a click elsewhere moves
  // there; no drag selection starts.
  if (HasOption(goEditing)) {
    if (cell == current_) {
      editing_ = true;
      UpdateEdit();
    } else {
      SetCurrentCell(cell.X, cell.Y, true, true);
      UpdateEdit();
    }
    Click();
    return;
  }
  // Starts a drag selection, with the timer letting TimerTick scroll while the pointer stays
  // outside. Shift extends from the current cell.
  state_ = TvlkGridState::Selecting;
  StartTimer();
  if (shift) MoveAnchor(cell);
  else SetCurrentCell(cell.X, cell.Y, true, true);
}

// Picks the drop slot for a row or column drag. Past the grid end it scrolls one cell on and
// targets the cell after the last full one; over fixed cells it scrolls one back and targets the
// first; over a scrollable cell it targets that cell. The timer calls it too, so holding the
// pointer outside keeps scrolling.
void TvlkGridModel::MoveDrop(std::int32_t x, std::int32_t y) {
  const bool columns = state_ == TvlkGridState::ColMoving;
  const TvlkGridDrawInfo info = CalcDrawInfo();
  const TvlkGridAxis& axis = columns ? info.Horz : info.Vert;
  const std::int32_t position = columns ? x : y;
  const TvlkCellCoord maxTopLeft = MaxTopLeft();
  const std::int32_t maxFirst = columns ? maxTopLeft.X : maxTopLeft.Y;
  std::int32_t drop = movePos_;
  TvlkCellCoord topLeft = topLeft_;
  std::int32_t& first = columns ? topLeft.X : topLeft.Y;
  if (position >= axis.GridBoundary) {
    if (first < maxFirst) ++first;
    // Clamped so the target exists when the last cell is already shown.
    drop = std::min(axis.LastFullVisibleCell + 1, axis.GridCellCount - 1);
  } else if (position < axis.FixedBoundary) {
    if (first > axis.FixedCellCount) --first;
    drop = first;
  } else if (const std::int32_t cell = axis.CellAt(position); cell >= axis.FixedCellCount) {
    drop = cell;
  }
  MoveTopLeft(topLeft);
  if (drop != movePos_) {
    movePos_ = drop;
    Invalidate();
  }
}

void TvlkGridModel::MouseMove(std::int32_t x, std::int32_t y) {
  switch (state_) {
    case TvlkGridState::Selecting: {
      const TvlkGridDrawInfo info = CalcDrawInfo();
      const std::int32_t col = info.Horz.CellAt(x);
      const std::int32_t row = info.Vert.CellAt(y);
      // Allows one cell past the last fully visible one, so the partly shown edge cell can be
      // selected.
      const bool inside = col >= fixedCols_ && col <= info.Horz.LastFullVisibleCell + 1 && row >= fixedRows_ &&
                          row <= info.Vert.LastFullVisibleCell + 1;
      if (inside && TvlkCellCoord{col, row} != anchor_) MoveAnchor({col, row});
      break;
    }
    // Pos keeps the grab offset from AxisSizing, so the line tracks the pointer without jumping.
    case TvlkGridState::ColSizing: sizing_.Pos = x + sizing_.Offset, Invalidate(); break;
    case TvlkGridState::RowSizing: sizing_.Pos = y + sizing_.Offset, Invalidate(); break;
    case TvlkGridState::ColMoving:
    case TvlkGridState::RowMoving: MoveDrop(x, y); break;
    case TvlkGridState::Normal: break;
  }
}

void TvlkGridModel::StepSelectionEnd(bool left, bool right, bool up, bool down) {
  // Steps the range end one cell in each requested direction, staying within the scrollable cells.
  TvlkCellCoord cell = anchor_;
  if (left && cell.X > fixedCols_) --cell.X;
  if (right && cell.X < colCount_ - 1) ++cell.X;
  if (up && cell.Y > fixedRows_) --cell.Y;
  if (down && cell.Y < rowCount_ - 1) ++cell.Y;
  if (cell != anchor_) MoveAnchor(cell);
}

void TvlkGridModel::TimerTick(std::int32_t mouseX, std::int32_t mouseY) {
  // During selection, tells TimedScroll which sides the pointer is beyond; during drags it reruns
  // MoveDrop so the view keeps scrolling while the mouse is still.
  if (state_ == TvlkGridState::Selecting) {
    const TvlkGridDrawInfo info = CalcDrawInfo();
    TimedScroll(mouseX < info.Horz.FixedBoundary, mouseX >= info.Horz.GridBoundary,
                mouseY < info.Vert.FixedBoundary, mouseY >= info.Vert.GridBoundary);
  } else if (state_ == TvlkGridState::ColMoving || state_ == TvlkGridState::RowMoving) {
    MoveDrop(mouseX, mouseY);
  }
}

void TvlkGridModel::MouseUp(std::int32_t x, std::int32_t y) {
  // The state is saved because the branches reset state_ before acting.
  const TvlkGridState state = state_;
  switch (state) {
    case TvlkGridState::Selecting:
      // A final MouseMove applies the release point to the selection.
      MouseMove(x, y);
      state_ = TvlkGridState::Normal;
      StopTimer();
      UpdateEdit();
      Click();
      break;
    case TvlkGridState::ColSizing:
    case TvlkGridState::RowSizing: {
      const bool columns = state == TvlkGridState::ColSizing;
      state_ = TvlkGridState::Normal;
      const TvlkGridDrawInfo info = CalcDrawInfo();
      const auto start = (columns ? info.Horz : info.Vert).CellStart(sizing_.Index);
      // The new extent is the release position minus the cell start, e.g. start 100 and Pos 150
      // give 50. Under 2 pixels, or a cell no longer on screen, changes nothing.
      if (start && sizing_.Pos - *start >= 2) {
        if (columns) SetColWidth(sizing_.Index, sizing_.Pos - *start);
        else SetRowHeight(sizing_.Index, sizing_.Pos - *start);
      }
      break;
    }
    case TvlkGridState::ColMoving:
    case TvlkGridState::RowMoving: {
      MoveDrop(x, y);
      state_ = TvlkGridState::Normal;
      StopTimer();
      const bool columns = state == TvlkGridState::ColMoving;
      // Dropping on the original slot, or a refusal from EndColumnDrag or EndRowDrag, leaves the
      // order as it is.
      if (moveIndex_ != movePos_ &&
          (columns ? EndColumnDrag(moveIndex_, movePos_) : EndRowDrag(moveIndex_, movePos_))) {
        if (columns) RelocateColumn(moveIndex_, movePos_);
        else RelocateRow(moveIndex_, movePos_);
      }
      break;
    }
    case TvlkGridState::Normal: break;
  }
  state_ = TvlkGridState::Normal;
  Invalidate();
}

void TvlkGridModel::CancelMode() {
  // Ends a drag without applying it; only the timed states have a timer to stop.
  if (state_ == TvlkGridState::Selecting || state_ == TvlkGridState::ColMoving || state_ == TvlkGridState::RowMoving)
    StopTimer();
  state_ = TvlkGridState::Normal;
  Invalidate();
}

// ---- scroll bars ---------------------------------------------------------------------------------

std::int32_t TvlkGridModel::ScrollBarMax(bool vertical) const {
  // A single-column grid scrolls by pixels: the range is how far the column exceeds the room after
  // the fixed columns, e.g. width 500 in 300 pixels gives 200.
  if (!vertical && colCount_ == 1)
    return std::max(0, ColWidth(0) - (clientWidth_ - CalcDrawInfo().Horz.FixedBoundary));
  const TvlkCellCoord maxTopLeft = MaxTopLeft();
  // In cell mode the bar uses a fixed range of 0 to 127, or 0 when nothing can scroll.
  return (vertical ? maxTopLeft.Y > fixedRows_ : maxTopLeft.X > fixedCols_) ? 127 : 0;
}

std::int32_t TvlkGridModel::ScrollBarPos(bool vertical) const {
  if (!vertical && colCount_ == 1) return colOffset_;
  const TvlkCellCoord maxTopLeft = MaxTopLeft();
  const std::int32_t fixed = vertical ? fixedRows_ : fixedCols_;
  const std::int32_t range = (vertical ? maxTopLeft.Y : maxTopLeft.X) - fixed;
  if (range <= 0) return 0;
  // Scales the first cell into 0..127: fixed 1, max first 21 and first 11 give 10 * 127 / 20 = 63.
  // The 64-bit product cannot overflow.
  const std::int64_t offset = (vertical ? topLeft_.Y : topLeft_.X) - fixed;
  return static_cast<std::int32_t>(offset * 127 / range);
}

void TvlkGridModel::Scroll(bool vertical, TvlkScrollCode code, std::int32_t thumbPos) {
  if (!vertical && colCount_ == 1) {
    const std::int32_t max = ScrollBarMax(false);
    const std::int32_t page = std::max(1, clientWidth_ - CalcDrawInfo().Horz.FixedBoundary);
    std::int32_t offset = colOffset_;
    switch (code) {
      // Lines step by CharWidth pixels, pages by the room after the fixed columns.
      case TvlkScrollCode::LineUp: offset -= CharWidth(); break;
      case TvlkScrollCode::LineDown: offset += CharWidth(); break;
      case TvlkScrollCode::PageUp: offset -= page; break;
      case TvlkScrollCode::PageDown: offset += page; break;
      // Dragging the thumb scrolls live only with goThumbTracking; otherwise only the release
      // position counts.
      case TvlkScrollCode::ThumbTrack:
        if (!HasOption(goThumbTracking)) return;
        [[fallthrough]];
      case TvlkScrollCode::ThumbPosition: offset = thumbPos; break;
      case TvlkScrollCode::Top: offset = 0; break;
      case TvlkScrollCode::Bottom: offset = max; break;
    }
    // Clamped to 0..ScrollBarMax; an unchanged offset does nothing.
    offset = Clamp(offset, 0, max);
    if (offset == colOffset_) return;
    colOffset_ = offset;
    Invalidate();
    UpdateScrollRange();
    TopLeftChanged();
    return;
  }
  const std::int32_t min = vertical ? fixedRows_ : fixedCols_;
  const TvlkCellCoord maxTopLeft = MaxTopLeft();
  const std::int32_t max = vertical ? maxTopLeft.Y : maxTopLeft.X;
  TvlkCellCoord topLeft = topLeft_;
  std::int32_t& first = vertical ? topLeft.Y : topLeft.X;
  switch (code) {
    // Line steps skip hidden cells; SetFirstVisibleCell clamps any overshoot.
    case TvlkScrollCode::LineUp: first = StepOver(vertical, first, -1); break;
    case TvlkScrollCode::LineDown: first = StepOver(vertical, first, 1); break;
    case TvlkScrollCode::PageUp: first -= vertical ? VisibleRowCount() : VisibleColCount(); break;
    case TvlkScrollCode::PageDown: first += vertical ? VisibleRowCount() : VisibleColCount(); break;
    case TvlkScrollCode::ThumbTrack:
      if (!HasOption(goThumbTracking)) return;
      [[fallthrough]];
    case TvlkScrollCode::ThumbPosition:
      // Inverse of ScrollBarPos: thumb 63 with min 1 and max 21 gives 63 * 20 / 127 + 1 = 10.
      first = static_cast<std::int32_t>(static_cast<std::int64_t>(thumbPos) * (max - min) / 127 + min);
      break;
    case TvlkScrollCode::Top: first = min; break;
    case TvlkScrollCode::Bottom: first = max; break;
  }
  SetFirstVisibleCell(topLeft);
}

// ---- editor ----------------------------------------------------------------------------------------

bool TvlkGridModel::CanEditShow() const {
  // The editor shows only with goEditing, without row select, while editing_ is set and a window
  // exists, and then only when it is always shown or the control is active.
  return HasOption(goEditing) && !HasOption(goRowSelect) && editing_ && HasWindow() &&
         (HasOption(goAlwaysShowEditor) || IsActiveControl());
}

void TvlkGridModel::SetEditing(bool value) {
  if (value) {
    editing_ = true;
    UpdateEdit();
    // editorCell_ is set only when UpdateEdit actually showed the editor, so the caret moves only
    // then.
    if (editorCell_.X != -1) EditorCaretToEnd();
  } else {
    editing_ = false;
    HideEdit();
  }
}

void TvlkGridModel::StoreEditorText() {
  // Writes the editor text back to the cell it was loaded from, which may differ from the current
  // cell.
  if (EditorExists() && editorCell_.X != -1) SetEditText(editorCell_.X, editorCell_.Y, EditorText());
}

void TvlkGridModel::UpdateEdit() {
  if (!CanEditShow()) return;
  const bool created = EnsureEditor();
  // Contents reload only for a new editor or a new cell, after the old cell gets its text;
  // otherwise the editor is only repositioned.
  if (created || current_ != editorCell_) {
    StoreEditorText();
    editorCell_ = current_;
    const std::int32_t maxLength = GetEditLimit();
    LoadEditorContents(GetEditText(current_.X, current_.Y), GetEditMask(current_.X, current_.Y), maxLength);
    // A limit of -1 marks the cell as not modifiable.
    canEditModify_ = maxLength != -1;
  }
  ShowEditorAt(CellBounds(current_.X, current_.Y));
}

void TvlkGridModel::HideEdit() {
  if (!EditorExists()) return;
  // Storing comes before forgetting the cell, so typed text is kept.
  StoreEditorText();
  editorCell_ = {-1, -1};
  HideEditorWindow();
}

void TvlkGridModel::ReloadEditor() {
  // Forgetting the cell makes UpdateEdit load the cell's text afresh without first writing the
  // editor's text back.
  editorCell_ = {-1, -1};
  UpdateEdit();
}

void TvlkGridModel::EditorTextChanged(const std::string& text) {
  // Each change is written through at once while the editor has a cell.
  if (editorCell_.X != -1) SetEditText(editorCell_.X, editorCell_.Y, text);
}

}  // namespace quelvor
