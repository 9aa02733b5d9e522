#pragma once
// The item grid: a panel hosting a string grid whose columns each carry a
// kind, deciding the editor a cell opens (text, float, integer, time,
// drop-down list), or whether it shows a push button or a check box, and which
// rows can be edited. Every edited cell keeps a typed value beside its text.

#include <QFrame>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "controls/CvlkGrids.h"

class QComboBox;
class QLineEdit;

namespace quelvor {

class TvlkMessageBoxes;
class TvlkNumInp;
class TvlkSpinEdit;

enum TColumnEditor : std::uint8_t {
  ceNone = 0, ceText = 1, ceFloat = 2, ceInteger = 3, ceButton = 4, ceCombo = 5, ceCheckBox = 6, ceTime = 7
};
enum TColumnEditRows : std::uint8_t { erDataRows = 0, erFirstRow = 1, erFixedRows = 2, erAllRows = 3 };

struct TColumnKind {
  std::uint8_t Editor = ceNone;
  std::uint8_t EditRows = erDataRows;
  std::uint8_t AlignRight = 0;  // 1: editable cells right-aligned
  friend bool operator==(const TColumnKind&, const TColumnKind&) = default;
};

struct TDataValue {
  std::string TextValue;  // text and time cells
  long double FloatValue = 0;
  std::int32_t IntValue = 0;  // integer cells, the item index of combo cells
  bool CheckedValue = false;
};

// The kind of every column and the typed values of its cells.
class TColumnKinds {
 public:
  std::int32_t Count() const { return static_cast<std::int32_t>(kinds_.size()); }
  // An all-zero record beyond the last column.
  TColumnKind GetKind(std::int32_t col) const;
  void SetKind(std::int32_t col, TColumnKind kind);
  // Nothing when the cell has no value.
  const TDataValue* GetValue(std::int32_t col, std::int32_t row) const;
  // The cell's value, made when missing.
  TDataValue& Value(std::int32_t col, std::int32_t row);
  // The cell holds no value afterwards.
  void ClearValue(std::int32_t col, std::int32_t row);
  void ClearValues();
  void MoveColumn(std::int32_t from, std::int32_t to);
  void MoveRow(std::int32_t from, std::int32_t to);
  // The kinds of another object; the values held here are released, none are copied.
  void Assign(const TColumnKinds& source);
  // The stored form: three integers per column (editor, edit rows, align right).
  std::vector<std::int32_t> Streamed() const;
  void LoadStreamed(const std::vector<std::int32_t>& numbers);

 private:
  void Grow(std::int32_t count);

  std::vector<TColumnKind> kinds_;
  std::vector<std::vector<std::unique_ptr<TDataValue>>> values_;  // by column, then row
};

enum class TEnterDirection : std::uint8_t { edRight, edDown, edLeft, edUp };

class TvlkItemGrid : public QFrame {
  Q_OBJECT

 public:
  explicit TvlkItemGrid(QWidget* parent = nullptr);
  ~TvlkItemGrid() override;

  TvlkStringGrid& Grid() const { return *grid_; }
  const TColumnKinds& ColumnKinds() const { return kinds_; }
  // Copies the kinds, raises ColCount to their count, applies the row height again.
  void SetColumnKinds(const TColumnKinds& kinds);
  void SetKind(std::int32_t col, TColumnKind kind);

  // ---- typed cells
  void SetText(std::int32_t col, std::int32_t row, const std::string& value);
  void SetDate(std::int32_t col, std::int32_t row, const std::string& value) { SetText(col, row, value); }
  void SetFloat(std::int32_t col, std::int32_t row, long double value);
  void SetInt(std::int32_t col, std::int32_t row, std::int32_t value);
  void SetComboIndex(std::int32_t col, std::int32_t row, std::int32_t index);
  void SetChecked(std::int32_t col, std::int32_t row, bool checked);
  std::string GetText(std::int32_t col, std::int32_t row) const;
  std::string GetDate(std::int32_t col, std::int32_t row) const { return GetText(col, row); }
  long double GetFloat(std::int32_t col, std::int32_t row) const;
  std::int32_t GetInt(std::int32_t col, std::int32_t row) const;
  std::int32_t GetComboIndex(std::int32_t col, std::int32_t row) const;
  bool GetChecked(std::int32_t col, std::int32_t row) const;
  bool IsEditableCell(std::int32_t col, std::int32_t row) const;
  // Empties the cell and frees its value: a float cell so emptied opens an
  // empty editor when the float editor takes an empty text.
  void ClearCell(std::int32_t col, std::int32_t row);
  // Empties every cell and frees every value; no default fill until a count changes.
  void Clear();
  void AutoSizeColumns();
  std::vector<std::string>& ColumnComboItems(std::int32_t col);
  std::string ComboItemText(std::int32_t col, std::int32_t index) const;
  // Fills the empty editable cells with the defaults when the counts changed since the last fill.
  void FillDefaults();

  // ---- pass-throughs
  std::string GetCells(std::int32_t col, std::int32_t row);
  void SetCells(std::int32_t col, std::int32_t row, const std::string& text) { grid_->SetCells(col, row, text); }
  std::int32_t ColCount() const { return grid_->ColCount(); }
  std::int32_t RowCount() const { return grid_->RowCount(); }
  void SetColCount(std::int32_t count) { grid_->SetColCount(count); }
  void SetRowCount(std::int32_t count) { grid_->SetRowCount(count); }
  std::int32_t FixedRows() const { return grid_->FixedRows(); }
  std::int32_t FixedCols() const { return grid_->FixedCols(); }
  void SetFixedRows(std::int32_t count) { grid_->SetFixedRows(count); }
  void SetFixedCols(std::int32_t count) { grid_->SetFixedCols(count); }
  std::int32_t CurrentCol() const { return grid_->CurrentCol(); }
  std::int32_t CurrentRow() const { return grid_->CurrentRow(); }
  void SetDefaultRowHeight(std::int32_t height);
  TvlkCellCoord EditCell() const { return editCell_; }
  // The cell the keys act on while no editor is open (Delete, typing,
  // Ctrl+V, Return): the header cell the user opened last, else the current
  // cell. SetKeyCell makes a data cell current, or lets the keys act on a
  // header cell.
  TvlkCellCoord KeyCell() const;
  void SetKeyCell(TvlkCellCoord cell);
  // What Delete empties: the header cell the keys act on, else the selection.
  TvlkCellRange KeyRange() const;

  // ---- defaults and switches
  std::string DefaultText;
  long double DefaultFloat = 0;
  std::int32_t DefaultInt = 0;
  std::string DefaultBtnCaption = "...";
  std::vector<std::string> DefaultComboItems;
  std::int32_t DefaultComboIndex() const { return defaultComboIndex_; }
  // Stored only when below the count of DefaultComboItems.
  void SetDefaultComboIndex(std::int32_t index);
  bool DefaultCheck = false;
  bool CenterVertical = false;
  bool ShowBoolString = true;
  // The flat look: the grid, the integer editor, flat buttons and check
  // boxes; the other editors without a border, the panel with a flat line.
  bool Flat() const { return flat_; }
  void SetFlat(bool flat);
  TEnterDirection EnterDirection = TEnterDirection::edRight;

  // ---- events
  std::function<void(std::int32_t col, std::int32_t row, bool& canEdit)> OnCanEdit;
  std::function<void(std::int32_t col, std::int32_t row, std::string& value)> OnTextGetValue, OnDateGetValue;
  std::function<void(std::int32_t col, std::int32_t row, long double& value)> OnFloatGetValue;
  std::function<void(std::int32_t col, std::int32_t row, std::int32_t& value)> OnIntGetValue;
  std::function<void(std::int32_t col, std::int32_t row, std::vector<std::string>& items, std::int32_t& index)>
      OnComboGetItems;
  std::function<void(std::int32_t col, std::int32_t row, bool& value)> OnCheckBoxGetChecked;
  std::function<void(std::int32_t col, std::int32_t row, std::string& value)> OnTextChange, OnDateChange;
  std::function<void(std::int32_t col, std::int32_t row, long double& value)> OnFloatChange;
  std::function<void(std::int32_t col, std::int32_t row, std::int32_t& value)> OnIntChange;
  std::function<void(std::int32_t col, std::int32_t row, std::int32_t& index, const std::string& item)> OnComboChange;
  std::function<void(std::int32_t col, std::int32_t row, const std::string& value)> OnTextChanged, OnDateChanged;
  std::function<void(std::int32_t col, std::int32_t row, long double value)> OnFloatChanged;
  std::function<void(std::int32_t col, std::int32_t row, std::int32_t value)> OnIntChanged;
  std::function<void(std::int32_t col, std::int32_t row, std::int32_t index)> OnComboChanged;
  std::function<void(std::int32_t col, std::int32_t row)> OnButtonClick;
  std::function<void(std::int32_t col, std::int32_t row, bool checked)> OnCheckBoxClick;
  std::function<void(std::int32_t col, std::int32_t row, const QRect& rect, TvlkGridDrawState state, QPainter& painter)>
      OnDrawCell;
  std::function<void(int key, Qt::KeyboardModifiers modifiers)> OnKeyDown;
  std::function<void(std::int32_t from, std::int32_t to)> OnRowMoved, OnColumnMoved;
  // Ctrl+V (Shift+Insert) where the owner pastes blocks of cells: called with
  // the cell the block starts at, the current one; or, when the clipboard
  // holds a block (a TAB or a line break inside), the one being edited, after
  // its editor was left into it. Unset, an editor pastes into its text alone.
  std::function<void(std::int32_t col, std::int32_t row)> OnPaste;

  // The editors, for tests and owners that set their limits.
  TvlkNumInp* FloatEditor() const { return floatEdit_; }
  TvlkSpinEdit* IntEditor() const { return intEdit_; }
  QComboBox* ComboEditor() const { return combo_; }
  QLineEdit* TextEditor() const { return textEdit_; }
  QLineEdit* TimeEditor() const { return timeEdit_; }
  // The editor open over the edit cell, if any; one on a page not in front
  // is still open.
  QWidget* OpenEditor() const;
  // Closes an open editor before its grid changes under it: a text that is a
  // value is stored into its own cell (with the changed events), any other
  // is dropped. True when nothing was dropped.
  bool EndEditing();
  // Where the grid's own refusals are reported (not owned); the desktop's
  // boxes by default.
  void SetMessageBoxes(TvlkMessageBoxes& boxes) { boxes_ = &boxes; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  class HostGrid;
  friend class HostGrid;

  bool CanEdit(std::int32_t col, std::int32_t row) const;
  void DrawGridCell(std::int32_t col, std::int32_t row, const QRect& rect, TvlkGridDrawState state, QPainter& painter);
  void OpenCell(std::int32_t col, std::int32_t row);
  void ReleaseCell();
  void LeaveEditor();
  // Hides the open editor; nothing is stored and no event fires.
  void DropEditor();
  // Closes the open editor and gives its cell back the value and text it had
  // when the editor opened; no event fires.
  void CancelEditing();
  bool InsideGrid(std::int32_t col, std::int32_t row) const;
  // Runs an event's work; a failure is reported, never passed to the event loop.
  template <typename Work>
  void Guarded(const Work& work);
  // Checks the open editor as leaving it does (a text that is no number is
  // reported and keeps it open), then leaves it. False when it stays open.
  bool FinishEditing();
  bool EditorTextIsValue() const;
  static bool ClipboardHoldsBlock();
  void GridScrolled();
  void EditorChanged();
  bool EditorKey(QWidget* editor, QKeyEvent* event);
  bool OpensEditor(std::int32_t col, std::int32_t row) const;
  // The next cell after `cell` that opens an editor (Shift+Tab: the one
  // before), in reading order, header cells included, wrapping at the ends.
  TvlkCellCoord TabTarget(TvlkCellCoord cell, bool backwards) const;
  // Leaves the open editor as Return does and opens Tab's next cell.
  void MoveByTab(bool backwards);
  // A character typed while no editor is open starts the edit of the
  // current cell with that character, as in the plain grid; false when that
  // cell opens no editor.
  bool StartEditingWith(QKeyEvent* event);
  // The edit cell is wholly in view.
  bool EditCellInView() const;
  void PlaceEditor(QWidget* editor);
  void ShowEditor(QWidget* editor);
  void CountsChanged();
  std::int32_t MaxEditorHeight();
  void ApplyRowHeight();
  std::string FloatText(long double value) const;
  std::string TimeText() const;
  void ApplyFrame();
  void DrawCheckBox(QPainter& painter, const QRect& box, bool checked, bool enabled) const;

  TColumnKinds kinds_;
  TvlkStringGrid* grid_;  // a HostGrid
  TvlkNumInp* floatEdit_;
  TvlkSpinEdit* intEdit_;
  QComboBox* combo_;
  QLineEdit* textEdit_;
  QLineEdit* timeEdit_;
  TvlkMessageBoxes* boxes_;
  TvlkCellCoord editCell_{-1, -1};
  // A header cell the grid cannot make current, opened last; the keys act
  // on it until the current cell moves.
  std::optional<TvlkCellCoord> headerKeyCell_;
  // An arrow key moves the keys' header cell as an open editor's cell moves.
  bool MoveHeaderKeyCell(const QKeyEvent& event);
  struct TCellBefore {
    std::optional<TDataValue> value;  // none: the cell held no value
    std::string text;
  };
  std::optional<TCellBefore> cellBefore_;  // of the edit cell, before its editor opened
  std::vector<std::optional<std::vector<std::string>>> columnItems_;
  bool mouseDown_ = false;
  bool buttonPending_ = false;
  bool checkPending_ = false;
  bool flat_ = false;
  bool leaving_ = false;
  bool changing_ = false;
  std::int32_t fillCols_ = -1, fillRows_ = -1;
  std::int32_t defaultComboIndex_ = 0;
  std::int32_t requestedRowHeight_ = 19;
};

}  // namespace quelvor
