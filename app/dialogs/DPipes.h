#pragma once
// "Pipes": a pipe chosen from the catalogue (one tab per category), the
// pipe's length and the fittings of the pipe line. Read from a pipe line
// when opened (SetPipeLine) and written back only on OK (GetPipeLine).

#include <QDialog>
#include <QWidget>

#include <string>
#include <vector>

#include "app/dialogs/DEditPipe.h"
#include "app/engine/CvlkPipeLine.h"
#include "app/engine/UPipeGeometry.h"

class QLabel;
class QTabWidget;
class QTreeWidget;

namespace quelvor {

class TvlkItemGrid;
class TvlkNumInp;

// More tabs than anyone can choose from; a catalogue with more categories
// shows the first ones (the edit dialog still holds them all).
inline constexpr int MaxPipeCategoryTabs = 100;

// A tab that owns the list of one category's pipe types.
class TLVTabSheet : public QWidget {
  Q_OBJECT

 public:
  explicit TLVTabSheet(QWidget* parent = nullptr);
  QTreeWidget* ListView() const { return listView_; }

 private:
  QTreeWidget* listView_;
};

class TPipesDlg : public QDialog {
  Q_OBJECT

 public:
  explicit TPipesDlg(const TPipeDialogEnvironment& environment, QWidget* parent = nullptr);

  // The line's length and fittings, shown in the given units; its pipe is
  // highlighted where linePipeShown (the fields show it, not a typed one).
  void SetPipeLine(const TvlkPipeLine& line, ConvTypeNumber diameterUnit, ConvTypeNumber roughnessUnit,
                   ConvTypeNumber lengthUnit, bool linePipeShown);
  // The length the line's length is, as the pages' length field shows it
  // (a length converted into the unit to its decimals, not with all the
  // digits of the conversion).
  void ShowLength(const TPipeQuantity& length);
  // After OK: the pipe highlighted, its diameter and roughness as the
  // catalogue holds them, in the category's unit (in the dialog's where the
  // category names none they can be converted from), else the line's pipe as
  // it was; the length and the grid's fittings.
  void GetPipeLine(TvlkPipeLine& line) const { StorePipeLine(line, false); }
  // After OK: whether a pipe was highlighted (chosen), or the fields keep theirs.
  bool PipeChosen() const { return pipeChosen_; }
  // The grid's fittings into line (with fittingsOnly: counts 0 and no pipe).
  // Throws EPipeDataError for an unusable fitting or length.
  void StorePipeLine(TvlkPipeLine& line, bool fittingsOnly) const;

  // The tabs from the per-user catalogue (at most MaxPipeCategoryTabs, with a
  // message when there are more), the previous choice selected.
  void LoadPipeTabs();
  // Takes the selection of the tab in front (OK and a double click on a type);
  // refused while a fitting is unusable.
  void OKBtnClick();
  void AddFittingBtnClick();
  void SaveDefFittingsClick();
  void EditPipeBtnClick();

  QTabWidget* PipeTabs() const { return pcPipeTypes_; }
  TvlkItemGrid* FittingsGrid() const { return sgPipeLine_; }

 private:
  // False, after saying why, when the line would be unusable: a fitting of
  // the grid (a negative or endless loss coefficient, a count outside its
  // range) or a length below zero, which no reader of a line takes back.
  bool LineAcceptable();
  void FillFittingsGrid(const TvlkPipeLine& line);
  void AddCategoryTab(const TPipeTypes& category);

  TPipeDialogEnvironment environment_;
  TPipes pipes_;
  ConvTypeNumber diameterUnit_ = IllegalConvType;
  ConvTypeNumber roughnessUnit_ = IllegalConvType;
  ConvTypeNumber lengthUnit_ = IllegalConvType;
  int selectedKind_ = 0;
  int selectedType_ = 0;
  bool highlightLinePipe_ = false;
  bool pipeChosen_ = false;
  // The line as shown: what OK gives back where the user changed nothing
  // (the length with the digits the edit does not show).
  std::string shownTypeName_;
  std::string shownKindName_;
  std::vector<TFitting> shownFittings_;
  // The pipe's numbers as given (the catalogue's in its category's unit).
  TLineDimension selectedDiameter_;
  TLineDimension selectedRoughness_;
  // The length shown, as given, and the number its edit showed it as: OK
  // without an edit keeps it as given.
  TLineDimension givenLength_;
  std::optional<double> lengthShown_;
  std::string selectedTypeName_;
  std::string selectedKindName_;

  QTabWidget* pcPipeTypes_;
  QLabel* lblPipeLength_;
  TvlkNumInp* editLength_;
  TvlkItemGrid* sgPipeLine_;
};

}  // namespace quelvor
