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

#include <cstdint>
#include <functional>
#include <string>

#include "controls/CvlkGridModel.h"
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
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void timerEvent(QTimerEvent* event) override;
  bool focusNextPrevChild(bool next) override;
  bool viewportEvent(QEvent* event) override;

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

}  // namespace quelvor
