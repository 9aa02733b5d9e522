#pragma once
// The rules of the grid without a window: counts, fixed bands, column widths
// and row heights, the current cell and the selection, the first visible cell,
// geometry (extents, hit tests, sizing hot zones, visible ranges), keyboard and
// mouse navigation, the scroll bars and the in-place editor's life. The widget
// (CvlkGrids.h) derives from it, paints what it describes and forwards events;
// the virtual hooks are where the widget (or a test) answers.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace quelvor {

struct TvlkCellCoord {
  std::int32_t X = 0;  // column
  std::int32_t Y = 0;  // row
  friend bool operator==(const TvlkCellCoord&, const TvlkCellCoord&) = default;
};

// Inclusive on all sides.
struct TvlkCellRange {
  std::int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
  friend bool operator==(const TvlkCellRange&, const TvlkCellRange&) = default;
  bool Contains(std::int32_t col, std::int32_t row) const {
    return col >= Left && col <= Right && row >= Top && row <= Bottom;
  }
};

// Client rectangle: right and bottom exclusive; empty when nothing shows.
struct TvlkGridRect {
  std::int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
  friend bool operator==(const TvlkGridRect&, const TvlkGridRect&) = default;
  bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
};

// Cell alignments of the string grid's alignment lists.
enum TvlkCellAlignment : std::int32_t { caLeft = 0, caRight = 1, caCenter = 2 };

using TvlkGridOptions = std::uint16_t;
enum TvlkGridOption : TvlkGridOptions {
  goFixedVertLine = 1 << 0,
  goFixedHorzLine = 1 << 1,
  goVertLine = 1 << 2,
  goHorzLine = 1 << 3,
  goRangeSelect = 1 << 4,
  goDrawFocusSelected = 1 << 5,
  goRowSizing = 1 << 6,
  goColSizing = 1 << 7,
  goRowMoving = 1 << 8,
  goColMoving = 1 << 9,
  goEditing = 1 << 10,
  goTabs = 1 << 11,
  goRowSelect = 1 << 12,
  goAlwaysShowEditor = 1 << 13,
  goThumbTracking = 1 << 14,
};
inline constexpr TvlkGridOptions kDefaultGridOptions = 31;

enum class TvlkGridState : std::uint8_t { Normal, Selecting, RowSizing, ColSizing, RowMoving, ColMoving };

class EvlkInvalidGridOperation : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Keys the grid answers; the widget maps its toolkit's key codes onto them.
enum class TvlkGridKey { PageUp, PageDown, End, Home, Left, Right, Up, Down, Tab, F2, Other };
struct TvlkKeyModifiers {
  bool shift = false, ctrl = false, alt = false;
};

enum class TvlkScrollCode { LineUp, LineDown, PageUp, PageDown, ThumbPosition, ThumbTrack, Top, Bottom };

// One axis of the geometry, measured for the current client size.
struct TvlkGridAxis {
  std::int32_t EffectiveLineWidth = 0;
  std::int32_t FixedBoundary = 0;   // end of the fixed cells (lines included)
  std::int32_t GridBoundary = 0;    // end of the last partly visible cell, at most GridExtent
  std::int32_t GridExtent = 0;      // client extent
  std::int32_t LastFullVisibleCell = 0;
  std::int32_t FullVisBoundary = 0;
  std::int32_t FixedCellCount = 0;
  std::int32_t FirstGridCell = 0;
  std::int32_t GridCellCount = 0;
  std::int32_t ScrollOffset = 0;  // pixel scroll of a one-column grid
  const std::vector<std::int32_t>* Extents = nullptr;
  std::int32_t DefaultExtent = 0;

  std::int32_t Extent(std::int32_t index) const;
  // Start of the cell when it is shown (fixed, or scrollable from FirstGridCell on).
  std::optional<std::int32_t> CellStart(std::int32_t index) const;
  // The cell under a client coordinate, -1 outside the cells.
  std::int32_t CellAt(std::int32_t position) const;
};

struct TvlkGridDrawInfo {
  TvlkGridAxis Horz, Vert;
};

// The outcome of a press on a border hot zone.
struct TvlkSizingState {
  TvlkGridState State = TvlkGridState::Normal;
  std::int32_t Index = -1;
  std::int32_t Pos = 0;     // position of the border
  std::int32_t Offset = 0;  // border minus press
};

// What a key character did in the grid.
enum class TvlkKeyPressResult { Ignored, Consumed, StartsEditing };

class TvlkGridModel {
 public:
  static constexpr std::int32_t kMaxExtentEntries = 134'217'725;

  TvlkGridModel();
  virtual ~TvlkGridModel() = default;
  TvlkGridModel(const TvlkGridModel&) = delete;
  TvlkGridModel& operator=(const TvlkGridModel&) = delete;

  // ---- counts, extents, options
  std::int32_t ColCount() const { return colCount_; }
  std::int32_t RowCount() const { return rowCount_; }
  void SetColCount(std::int32_t value);
  void SetRowCount(std::int32_t value);
  std::int32_t FixedCols() const { return fixedCols_; }
  std::int32_t FixedRows() const { return fixedRows_; }
  void SetFixedCols(std::int32_t value);
  void SetFixedRows(std::int32_t value);
  std::int32_t DefaultColWidth() const { return defaultColWidth_; }
  std::int32_t DefaultRowHeight() const { return defaultRowHeight_; }
  void SetDefaultColWidth(std::int32_t value);
  void SetDefaultRowHeight(std::int32_t value);
  std::int32_t ColWidth(std::int32_t index) const;
  std::int32_t RowHeight(std::int32_t index) const;
  void SetColWidth(std::int32_t index, std::int32_t value);
  void SetRowHeight(std::int32_t index, std::int32_t value);
  bool HasColWidths() const { return colWidths_.has_value(); }
  bool HasRowHeights() const { return rowHeights_.has_value(); }
  bool TabStop(std::int32_t col) const;
  void SetTabStop(std::int32_t col, bool stop);
  std::int32_t GridLineWidth() const { return gridLineWidth_; }
  void SetGridLineWidth(std::int32_t value);
  TvlkGridOptions Options() const { return options_; }
  bool HasOption(TvlkGridOption option) const { return (options_ & option) != 0; }
  void SetOptions(TvlkGridOptions value);

  // ---- current cell, selection, scrolling
  TvlkCellCoord Current() const { return current_; }
  std::int32_t CurrentCol() const { return current_.X; }
  std::int32_t CurrentRow() const { return current_.Y; }
  void SetCurrentCol(std::int32_t col);
  void SetCurrentRow(std::int32_t row);
  TvlkCellCoord SelectionAnchor() const { return anchor_; }
  TvlkCellRange SelectedRange() const;
  TvlkCellCoord FirstVisibleCell() const { return topLeft_; }
  void SetFirstVisibleCell(TvlkCellCoord cell);  // clamped to the scrollable range
  std::int32_t ColumnOffset() const { return colOffset_; }
  void SetCurrentCell(std::int32_t col, std::int32_t row, bool moveAnchor, bool show);
  void FocusCell(std::int32_t col, std::int32_t row, bool moveAnchor);
  void MoveAnchor(TvlkCellCoord cell);

  // ---- geometry for the client size
  void SetClientSize(std::int32_t width, std::int32_t height);
  std::int32_t ClientWidth() const { return clientWidth_; }
  std::int32_t ClientHeight() const { return clientHeight_; }
  TvlkGridDrawInfo CalcDrawInfo() const;
  TvlkCellCoord MaxTopLeft() const;
  std::int32_t VisibleColCount() const;
  std::int32_t VisibleRowCount() const;
  TvlkCellCoord CellAtPoint(std::int32_t x, std::int32_t y) const;
  TvlkGridRect CellBounds(std::int32_t col, std::int32_t row) const;
  TvlkGridRect RangeRect(const TvlkCellRange& range) const;
  TvlkSizingState CalcSizingState(std::int32_t x, std::int32_t y) const;

  // ---- structure
  void RelocateColumn(std::int32_t from, std::int32_t to);
  void RelocateRow(std::int32_t from, std::int32_t to);
  virtual void DeleteColumn(std::int32_t col);
  virtual void DeleteRow(std::int32_t row);
  // Inserts (amount > 0) or deletes (amount < 0) a run of rows or columns at index with their sizes.
  void ChangeRun(bool rows, std::int32_t index, std::int32_t amount);

  // ---- input
  void KeyDown(TvlkGridKey key, TvlkKeyModifiers modifiers);
  TvlkKeyPressResult KeyPress(char32_t code);
  bool MouseWheel(bool down);
  void MouseDown(std::int32_t x, std::int32_t y, bool left, bool shift, bool doubleClick);
  void MouseMove(std::int32_t x, std::int32_t y);
  void MouseUp(std::int32_t x, std::int32_t y);
  void TimerTick(std::int32_t mouseX, std::int32_t mouseY);
  void CancelMode();
  TvlkGridState GridState() const { return state_; }
  const TvlkSizingState& Sizing() const { return sizing_; }
  std::int32_t MoveIndex() const { return moveIndex_; }
  std::int32_t MovePos() const { return movePos_; }
  static constexpr int kScrollTimerMs = 60;

  // ---- scroll bars (positions 0..127, pixels for a one-column grid)
  std::int32_t ScrollBarMax(bool vertical) const;
  std::int32_t ScrollBarPos(bool vertical) const;
  void Scroll(bool vertical, TvlkScrollCode code, std::int32_t thumbPos = 0);

  // ---- editor
  bool Editing() const { return editing_; }
  void SetEditing(bool value);
  TvlkCellCoord EditorCell() const { return editorCell_; }
  bool CanEditModify() const { return canEditModify_; }
  void UpdateEdit();
  void HideEdit();
  void ReloadEditor();
  // A change of the editor's text, stored at once.
  void EditorTextChanged(const std::string& text);

 protected:
  // Answers of descendants (base behaviour given).
  virtual bool SelectCell(std::int32_t, std::int32_t) { return true; }
  virtual bool CanEditShow() const;
  virtual std::string GetEditText(std::int32_t, std::int32_t) { return {}; }
  virtual void SetEditText(std::int32_t, std::int32_t, const std::string&) {}
  virtual std::int32_t GetEditLimit() { return 0; }
  virtual std::string GetEditMask(std::int32_t, std::int32_t) { return {}; }
  virtual void ColumnMoved(std::int32_t, std::int32_t) {}
  virtual void RowMoved(std::int32_t, std::int32_t) {}
  virtual void SizeChanged(std::int32_t, std::int32_t) {}
  virtual void TopLeftChanged();
  virtual void TimedScroll(bool left, bool right, bool up, bool down) { StepSelectionEnd(left, right, up, down); }
  virtual void ColWidthsChanged();
  virtual void RowHeightsChanged();
  virtual bool BeginColumnDrag(std::int32_t&, std::int32_t&) { return true; }
  virtual bool EndColumnDrag(std::int32_t, std::int32_t) { return true; }
  virtual bool BeginRowDrag(std::int32_t&, std::int32_t&) { return true; }
  virtual bool EndRowDrag(std::int32_t, std::int32_t) { return true; }

  // Window side (the widget answers; the base has no window).
  virtual void Invalidate() {}
  virtual void UpdateScrollRange() {}
  virtual void Click() {}
  virtual void DblClick() {}
  virtual bool HasWindow() const { return false; }
  virtual bool IsActiveControl() const { return false; }
  // Gives the grid the focus; false when it did not become the active control.
  virtual bool TakeFocus() { return true; }
  virtual void StartTimer() {}
  virtual void StopTimer() {}
  virtual std::int32_t CharWidth() const { return 8; }
  // The editor window: made on first need (true when new), loaded, placed, hidden.
  virtual bool EnsureEditor() { return false; }
  virtual bool EditorExists() const { return false; }
  virtual std::string EditorText() const { return {}; }
  virtual void LoadEditorContents(const std::string&, const std::string&, std::int32_t) {}
  virtual void ShowEditorAt(const TvlkGridRect&) {}
  virtual void HideEditorWindow() {}
  virtual void EditorCaretToEnd() {}

  void StepSelectionEnd(bool left, bool right, bool up, bool down);

 private:
  void ApplyCounts(std::int32_t cols, std::int32_t rows);
  void ResizeArrays();
  void ScrollIntoView(TvlkCellCoord cell);
  void MoveTopLeft(TvlkCellCoord cell);
  void ResetCells();
  void MoveDrop(std::int32_t x, std::int32_t y);
  void StoreEditorText();
  std::int32_t StepOver(bool vertical, std::int32_t from, std::int32_t step) const;
  TvlkCellCoord TabTarget(bool backwards) const;

  std::int32_t colCount_ = 5, rowCount_ = 5;
  std::int32_t fixedCols_ = 1, fixedRows_ = 1;
  std::int32_t defaultColWidth_ = 64, defaultRowHeight_ = 19;
  std::optional<std::vector<std::int32_t>> colWidths_, rowHeights_;
  std::optional<std::vector<bool>> tabStops_;
  std::int32_t gridLineWidth_ = 1;
  TvlkGridOptions options_ = kDefaultGridOptions;
  TvlkCellCoord current_{1, 1}, anchor_{1, 1}, topLeft_{1, 1};
  std::int32_t colOffset_ = 0;
  std::int32_t clientWidth_ = 320, clientHeight_ = 95;
  bool editing_ = false;
  bool canEditModify_ = true;
  TvlkCellCoord editorCell_{-1, -1};
  TvlkGridState state_ = TvlkGridState::Normal;
  TvlkSizingState sizing_;
  std::int32_t moveIndex_ = -1, movePos_ = -1;
};

}  // namespace quelvor
