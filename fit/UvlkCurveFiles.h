#pragma once
// The data-fit program's curve files on its page plot control: curves loaded
// from column data files as hold curves (with the dialogs that choose the
// columns or give the x values), and the check helpers with which the results
// dialog chooses the curves it shows.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "fit/CvlkDatafile.h"

class QWidget;

namespace quelvor {

class TvlkCurve;
class TvlkPagePlotControl;

// The questions and boxes of a curve import; tests fake them.
struct TCurveImportDialogs {
  // The open dialog: the chosen files, in its order; none when cancelled.
  std::function<std::vector<std::string>()> AskFiles;
  // "Select columns": x and y column numbers (1-based) of a file of more than
  // two columns.
  std::function<std::pair<int, int>(const std::string& fileName, int columnCount, const TvlkColumns& columns)>
      SelectColumns;
  // "Specify x-values" of a one-column file: start and step.
  std::function<std::pair<double, double>(const std::string& fileName)> XValues;
  std::function<void(const std::string& text)> ShowError;
  std::function<void(const std::string& text)> ShowMessage;
};
// The desktop's dialogs and boxes over parent.
TCurveImportDialogs DesktopCurveImportDialogs(QWidget* parent);

// The points of the curve become pairs of the two columns, as many as the
// shorter one holds; the same column may serve as x and y.
void AssignColumns(TvlkCurve& curve, const TvlkColumn& xColumn, const TvlkColumn& yColumn);

// The open dialog, then every chosen file.
void LoadCurvesDlg(TvlkPagePlotControl& control, const TCurveImportDialogs& dialogs);
void LoadCurvesFromFiles(TvlkPagePlotControl& control, const std::vector<std::string>& fileNames,
                         const TCurveImportDialogs& dialogs);
// One hold curve "UserCurve" from one file; a file ending in ".xls" is passed
// over, one that reads as no columns gives "Wrong file type:" and the name.
// True when a curve was added.
bool LoadCurveFromFile(TvlkPagePlotControl& control, const std::string& fileName, const TCurveImportDialogs& dialogs);
// Spreadsheets are not read: nothing.
inline void LoadExcelCurve(TvlkPagePlotControl&) {}

// The first check of list item index and its curve's flag on the active page
// (no redraw).
void SetCurveChecked(TvlkPagePlotControl& control, int index, bool checked);
// Redraws the active page after check changes.
void UpdateCheckedCurves(TvlkPagePlotControl& control);
void UncheckAllCurves(TvlkPagePlotControl& control);
// Checks the items whose names match the pattern (letter case ignored): a
// pattern starting with "*" matches at the end of a name, any other at its
// start, an empty one every name; the others are unchecked. Then a redraw.
void CheckCurvesByName(TvlkPagePlotControl& control, const std::string& pattern);
bool CurveNameMatches(const std::string& pattern, const std::string& name);

}  // namespace quelvor
