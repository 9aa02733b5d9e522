#pragma once
// The grid control: TvlkCustomGrid paints its own cells (fixed rows and columns
// included, since they are data that gets exported and printed) on a scroll
// area, TvlkCustomDrawGrid asks its events for everything a cell shows or
// edits, TvlkDrawGrid is the ready-to-use form, and TvlkInplaceEdit edits the
// current cell. The rules live in CvlkGridModel.h.

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>

#include <QFont>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/CvlkGridModel.h"
#include "controls/CvlkSparseList.h"
#include "controls/vlkQtColor.h"

class QPainter;

namespace quelvor {

using TvlkGridDrawState = std::uint8_t;
enum TvlkGridDrawStateFlag : TvlkGridDrawState { gdSelected = 1, gdFocused = 2, gdFixed = 4 };

enum class TvlkGridBorderStyle : std::uint8_t { bsNone, bsSingle };
enum class TvlkGridScrollBars : std::uint8_t { ssNone, ssHorizontal, ssVertical, ssBoth };

class TvlkCustomGrid;

// Edits the grid's current cell; every change of its text is stored at once.
class TvlkInplaceEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit TvlkInplaceEdit(TvlkCustomGrid* grid);

  // Places the text inside the cell with a small margin.
  virtual void FitTextRect();
  // Clears, then takes the mask, text and length limit (0: none) of the grid's current cell.
  virtual void LoadCellContents(const QString& text, const QString& mask, int maxLength);
  // The grid's last left click, for double clicks that end on the editor.
  void NoteGridClick() { lastGridClick_.start(); }

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;

 private:
  bool HandToGrid(QKeyEvent* event);
  bool AtStart() const;
  bool AtEnd() const;

  TvlkCustomGrid* grid_;
  QElapsedTimer lastGridClick_;
  bool loading_ = false;
};

class TvlkCustomGrid : public QAbstractScrollArea, public TvlkGridModel {
  Q_OBJECT

 public:
  explicit TvlkCustomGrid(QWidget* parent = nullptr);
  ~TvlkCustomGrid() override;

  ColorValue Color() const { return color_; }
  void SetColor(ColorValue color);
  ColorValue FixedColor() const { return fixedColor_; }
  void SetFixedColor(ColorValue color);
  bool Flat() const { return flat_; }
  void SetFlat(bool flat);
  bool Ctl3D() const { return ctl3D_; }
  void SetCtl3D(bool on);
  bool DefaultDrawing() const { return defaultDrawing_; }
  void SetDefaultDrawing(bool on) { defaultDrawing_ = on; }
  TvlkGridBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TvlkGridBorderStyle style);
  TvlkGridScrollBars ScrollBars() const { return scrollBars_; }
  void SetScrollBars(TvlkGridScrollBars bars);

  TvlkInplaceEdit* InplaceEditor() const { return editor_; }
  void RepaintCell(std::int32_t col, std::int32_t row);
  QSize sizeHint() const override;

  // The grid's key handling, also reached from the editor.
  void GridKeyDown(QKeyEvent* event);
  // A character for the grid first; true when the grid consumed it.
  bool GridKeyPress(QKeyEvent* event);
  void EditorDoubleClicked() { DblClick(); }

 signals:
  void clicked();
  void doubleClicked();

 protected:
  virtual TvlkInplaceEdit* CreateEditor();
  virtual void DrawCell(std::int32_t col, std::int32_t row, const QRect& rect, TvlkGridDrawState state,
                        QPainter& painter) = 0;

  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void timerEvent(QTimerEvent* event) override;
  bool focusNextPrevChild(bool next) override;
  bool viewportEvent(QEvent* event) override;

  // The cell the keys act on, painted with the focus: the current cell
  // unless an owner lets the keys act on a header cell.
  virtual TvlkCellCoord KeyCell() const { return Current(); }

  // Model hooks answered by the window.
  void Invalidate() override;
  void UpdateScrollRange() override;
  void Click() override;
  void DblClick() override;
  bool HasWindow() const override { return true; }
  bool IsActiveControl() const override;
  bool TakeFocus() override;
  void StartTimer() override;
  void StopTimer() override;
  std::int32_t CharWidth() const override;
  bool EnsureEditor() override;
  bool EditorExists() const override { return editor_ != nullptr; }
  std::string EditorText() const override;
  void LoadEditorContents(const std::string& text, const std::string& mask, std::int32_t maxLength) override;
  void ShowEditorAt(const TvlkGridRect& rect) override;
  void HideEditorWindow() override;
  void EditorCaretToEnd() override;

 private:
  friend class TvlkInplaceEdit;
  void PaintLines(QPainter& painter, const TvlkGridDrawInfo& info);
  void PaintCells(QPainter& painter, const TvlkGridDrawInfo& info, const QRect& clip);
  void PaintFixedEdges(QPainter& painter, const QRect& rect);
  void PaintOverlay(QPainter& painter, const TvlkGridDrawInfo& info);
  void ScrollBarAction(bool vertical, int action);
  void FocusChanged(QWidget* old, QWidget* now);
  QColor ColorOf(ColorValue value) const { return ToQColor(value, palette()); }

  ColorValue color_ = clWindow;
  ColorValue fixedColor_ = clBtnFace;
  bool flat_ = false;
  bool ctl3D_ = true;
  bool defaultDrawing_ = true;
  TvlkGridBorderStyle borderStyle_ = TvlkGridBorderStyle::bsSingle;
  TvlkGridScrollBars scrollBars_ = TvlkGridScrollBars::ssBoth;
  TvlkInplaceEdit* editor_ = nullptr;  // child of the viewport
  QBasicTimer scrollTimer_;
  bool updatingScrollBars_ = false;
  bool selectOnShow_ = false;
};

// The grid that asks its events for cell contents and edit texts.
class TvlkCustomDrawGrid : public TvlkCustomGrid {
  Q_OBJECT

 public:
  using TvlkCustomGrid::TvlkCustomGrid;
  using TvlkCustomGrid::CellBounds;

  // Returns the cell under a client point ((-1, -1) outside the cells).
  void MouseToCell(std::int32_t x, std::int32_t y, std::int32_t& col, std::int32_t& row) const;

  std::function<void(std::int32_t from, std::int32_t to)> OnColumnMoved;
  std::function<void(std::int32_t col, std::int32_t row, const QRect& rect, TvlkGridDrawState state, QPainter& painter)>
      OnDrawCell;
  std::function<void(std::int32_t col, std::int32_t row, std::string& mask)> OnGetEditMask;
  std::function<void(std::int32_t col, std::int32_t row, std::string& value)> OnGetEditText;
  std::function<void(std::int32_t from, std::int32_t to)> OnRowMoved;
  std::function<void(std::int32_t col, std::int32_t row, bool& canSelect)> OnSelectCell;
  std::function<void(std::int32_t col, std::int32_t row, const std::string& value)> OnSetEditText;
  std::function<void()> OnTopLeftChanged;
  std::function<bool(std::int32_t col, std::int32_t row)> OnCanEditCell;

 protected:
  void DrawCell(std::int32_t col, std::int32_t row, const QRect& rect, TvlkGridDrawState state,
                QPainter& painter) override;
  bool SelectCell(std::int32_t col, std::int32_t row) override;
  bool CanEditShow() const override;
  std::string GetEditText(std::int32_t col, std::int32_t row) override;
  std::string GetEditMask(std::int32_t col, std::int32_t row) override;
  void SetEditText(std::int32_t col, std::int32_t row, const std::string& value) override;
  void ColumnMoved(std::int32_t from, std::int32_t to) override;
  void RowMoved(std::int32_t from, std::int32_t to) override;
  void TopLeftChanged() override;
};

class TvlkDrawGrid : public TvlkCustomDrawGrid {
  Q_OBJECT

 public:
  using TvlkCustomDrawGrid::TvlkCustomDrawGrid;
};

class TvlkStringGrid;

// One text and its object, as a row or column of the string grid hands them over.
struct TvlkStringItem {
  std::string Text;
  void* Object = nullptr;
  friend bool operator==(const TvlkStringItem&, const TvlkStringItem&) = default;
};
using TvlkStringItems = std::vector<TvlkStringItem>;

// Sort keys of TvlkStringGrid::SortRows; any other kind compares everything equal.
enum TvlkSortKind : std::int32_t { skText = 0, skNumber = 1, skDate = 2, skDuration = 3, skCustom = 6 };
// A caller's comparison of two cell texts: negative, 0 or positive.
using TCellCompareFunc = std::function<double(const std::string& a, const std::string& b)>;

// The live view of one row or one column of a string grid.
class TvlkStringGridStrings {
 public:
  TvlkStringGridStrings(TvlkStringGrid* grid, std::int32_t index) : grid_(grid), index_(index) {}
  TvlkStringGridStrings(const TvlkStringGridStrings&) = delete;
  TvlkStringGridStrings& operator=(const TvlkStringGridStrings&) = delete;

  std::int32_t Count() const;
  std::string Get(std::int32_t index) const;
  void* GetObject(std::int32_t index) const;
  void Put(std::int32_t index, const std::string& text);
  void PutObject(std::int32_t index, void* object);
  // The first position with an empty text takes text (one blank when empty); -1 when all hold text.
  std::int32_t Add(const std::string& text);
  void Clear();
  // A grid's rows and columns are fixed by its counts: both throw EvlkInvalidGridOperation.
  [[noreturn]] void Insert(std::int32_t index, const std::string& text);
  [[noreturn]] void Delete(std::int32_t index);
  // The first min(source, Count) positions take the source's texts and objects, one repaint.
  void Assign(const TvlkStringItems& source);
  TvlkStringItems Items() const;
  void BeginUpdate();
  void EndUpdate();

 private:
  bool IsRow() const { return index_ > 0; }
  bool IsColumn() const { return index_ < 0; }
  std::int32_t Line() const { return IsRow() ? index_ - 1 : ~index_; }
  std::int32_t ColOf(std::int32_t position) const { return IsRow() ? position : Line(); }
  std::int32_t RowOf(std::int32_t position) const { return IsRow() ? Line() : position; }

  TvlkStringGrid* grid_;
  std::int32_t index_;  // k + 1 for row k, ~k for column k, 0 for none
};

using TvlkGridRectArray = std::vector<TvlkCellRange>;

// The grid every table uses: a text and an object per cell, kept sparse, with
// alignment lists, blank and custom colours and merged ranges.
class TvlkStringGrid : public TvlkDrawGrid {
  Q_OBJECT

 public:
  explicit TvlkStringGrid(QWidget* parent = nullptr);
  ~TvlkStringGrid() override;

  std::string GetCells(std::int32_t col, std::int32_t row) const;
  void SetCells(std::int32_t col, std::int32_t row, const std::string& value);
  void* GetObjects(std::int32_t col, std::int32_t row) const;
  void SetObjects(std::int32_t col, std::int32_t row, void* object);
  TvlkStringGridStrings& Cols(std::int32_t index);
  TvlkStringGridStrings& Rows(std::int32_t index);

  // Empties every cell and shrinks the grid to its fixed bands plus one row and one column.
  void Clear();
  // Every column as wide as its widest text + 6 pixels (with onlyGrow never narrower), merged ranges fitted.
  void AutoSizeColumns(bool onlyGrow);
  // Sorts rows lo..hi by their texts in column (quicksort, pivot the first row; not stable).
  void SortRows(std::int32_t lo, std::int32_t hi, std::int32_t column, std::int32_t kind, bool descending,
                const TCellCompareFunc& compare = {});
  // The comparison SortRows uses: key a against key b for a kind.
  static double CompareKeys(const std::string& a, const std::string& b, std::int32_t kind,
                            const TCellCompareFunc& compare);

  // Alignments (TvlkCellAlignment) by column, of normal and of fixed cells; missing entries are left.
  const std::vector<std::int32_t>& ColumnAlign() const { return columnAlign_; }
  const std::vector<std::int32_t>& FixedColumnAlign() const { return fixedColumnAlign_; }
  void SetColumnAlign(std::vector<std::int32_t> align);
  void SetFixedColumnAlign(std::vector<std::int32_t> align);
  std::int32_t ColumnAlignment(std::int32_t col, std::int32_t row) const;

  ColorValue BlankColor() const { return blankColor_; }
  void SetBlankColor(ColorValue color);
  bool ColorBlanks() const { return colorBlanks_; }
  void SetColorBlanks(bool on);
  ColorValue CustomFixedColor() const { return customFixedColor_; }
  void SetCustomFixedColor(ColorValue color) { customFixedColor_ = color; }
  bool IsCustomColored(std::int32_t col, std::int32_t row) const;

  // The owner fills these and repaints; the grid never changes them (sorting and moving leave them).
  TvlkGridRectArray MergedRanges;
  std::vector<TvlkCellCoord> CustomColoredCells;
  std::vector<std::int32_t> CustomColoredRows;
  std::vector<std::int32_t> CustomColoredColumns;

  // The first merged range holding the cell, and whether the cell is its top-left or top-right cell.
  bool FindMergedRange(std::int32_t col, std::int32_t row, bool& isTopLeft, bool& isTopRight,
                       TvlkCellRange& range) const;
  bool FindMergedRange(std::int32_t col, std::int32_t row) const;
  std::string MergedCellText(std::int32_t col, std::int32_t row) const;
  bool HasMergedRanges() const { return !MergedRanges.empty(); }
  std::int32_t MergedRangeCount() const { return static_cast<std::int32_t>(MergedRanges.size()); }
  const TvlkCellRange& MergedRange(std::int32_t index) const { return MergedRanges.at(static_cast<std::size_t>(index)); }

  // Lets the owner change a cell's font before it is drawn, measured or exported.
  std::function<void(std::int32_t col, std::int32_t row, const std::string& value, bool isMerged, QFont& font)>
      OnGetCellFont;
  // The font of a cell after OnGetCellFont, starting from font.
  QFont CellFont(std::int32_t col, std::int32_t row, const std::string& value, bool isMerged, QFont font) const;

 protected:
  void DrawCell(std::int32_t col, std::int32_t row, const QRect& rect, TvlkGridDrawState state,
                QPainter& painter) override;
  void paintEvent(QPaintEvent* event) override;
  std::string GetEditText(std::int32_t col, std::int32_t row) override;
  void SetEditText(std::int32_t col, std::int32_t row, const std::string& value) override;
  void ColumnMoved(std::int32_t from, std::int32_t to) override;
  void RowMoved(std::int32_t from, std::int32_t to) override;
  void TopLeftChanged() override;

 private:
  friend class TvlkStringGridStrings;
  TStringSparseList* RowCells(std::int32_t row) const;
  TStringSparseList& MakeRowCells(std::int32_t row);
  TvlkStringGridStrings& View(TSparseList& list, std::int32_t index, std::int32_t code);
  void CellChanged(std::int32_t col, std::int32_t row);
  void BeginViewUpdate();
  void EndViewUpdate();
  void ExchangeRows(std::int32_t a, std::int32_t b);
  void DrawCellText(QPainter& painter, const QRect& rect, const std::string& text, std::int32_t align) const;
  void FillBlankCell(QPainter& painter, const QRect& rect) const;
  void DrawMergedCell(std::int32_t col, std::int32_t row, TvlkGridDrawState state, const QRect& rect,
                      QPainter& painter);
  void PaintMergedBoxes();
  QColor ColorOf(ColorValue value) const { return ToQColor(value, palette()); }

  TSparseList cellData_;  // row -> owned TStringSparseList of the row's cells
  TSparseList rowViews_;  // row -> owned view
  TSparseList colViews_;  // column -> owned view
  bool updating_ = false;
  bool repaintDeferred_ = false;
  std::int32_t updateDepth_ = 0;
  std::int32_t editUpdate_ = 0;
  std::vector<std::int32_t> columnAlign_, fixedColumnAlign_;
  ColorValue blankColor_ = clWindow;
  bool colorBlanks_ = false;
  ColorValue customFixedColor_ = clBtnFace;
};

}  // namespace quelvor
