#include "fit/UvlkCurveFiles.h"

#include <QFileDialog>
#include <QMessageBox>

#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>

#include "controls/CvlkDoubleCheckListBox.h"
#include "controls/vlkQtText.h"
#include "core/vlkFileUtil.h"
#include "fit/DvlkDataColSelect.h"
#include "fit/DvlkDataXCol.h"
#include "plot/CvlkPagePlotControl.h"

namespace quelvor {

namespace {

std::string Upper(std::string text) {
  for (char& ch : text) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return text;
}

std::string LowerExtension(const std::string& fileName) {
  std::string ext = Utf8FromPath(PathFromUtf8(fileName).extension());
  for (char& ch : ext) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return ext;
}

}  // namespace

TCurveImportDialogs DesktopCurveImportDialogs(QWidget* parent) {
  TCurveImportDialogs dialogs;
  dialogs.AskFiles = [parent] {
    QFileDialog dialog(parent);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilters({Tr("Data files (*.dat)"), Tr("All files (*.*)")});
    dialog.setDefaultSuffix("dat");
    std::vector<std::string> files;
    if (dialog.exec() == QDialog::Accepted)
      for (const QString& file : dialog.selectedFiles()) files.push_back(ToUtf8(file));
    return files;
  };
  dialogs.SelectColumns = [parent](const std::string& fileName, int count, const TvlkColumns& columns) {
    TvlkDataColSelectDlg dialog(parent);
    dialog.SetColumns(fileName, count, columns);
    dialog.exec();
    return dialog.GetColumns();
  };
  dialogs.XValues = [parent](const std::string& fileName) {
    TvlkDataXColDlg dialog(parent);
    dialog.SetFileName(fileName);
    dialog.exec();
    return std::pair(dialog.GetStart(), dialog.GetStep());
  };
  dialogs.ShowError = [parent](const std::string& text) {
    QMessageBox::critical(parent, Tr("Error"), ToQString(text));
  };
  dialogs.ShowMessage = [parent](const std::string& text) {
    QMessageBox::information(parent, QString(), ToQString(text));
  };
  return dialogs;
}

void AssignColumns(TvlkCurve& curve, const TvlkColumn& xColumn, const TvlkColumn& yColumn) {
  curve.Clear();
  // Reading y through a copy lets one column serve as x and y.
  TvlkColumn x;
  x.Assign(xColumn);
  TvlkColumn y;
  y.Assign(yColumn);
  x.Seek(1);
  y.Seek(1);
  const int count = std::min(x.GetCount(), y.GetCount());
  for (int i = 0; i < count; ++i) {
    const double px = x.NextValue();
    curve.AddPoint(px, y.NextValue());
  }
}

void LoadCurvesDlg(TvlkPagePlotControl& control, const TCurveImportDialogs& dialogs) {
  if (dialogs.AskFiles) LoadCurvesFromFiles(control, dialogs.AskFiles(), dialogs);
}

void LoadCurvesFromFiles(TvlkPagePlotControl& control, const std::vector<std::string>& fileNames,
                         const TCurveImportDialogs& dialogs) {
  for (const std::string& fileName : fileNames) LoadCurveFromFile(control, fileName, dialogs);
}

bool LoadCurveFromFile(TvlkPagePlotControl& control, const std::string& fileName, const TCurveImportDialogs& dialogs) {
  const auto showError = [&](const std::string& text) {
    if (dialogs.ShowError) dialogs.ShowError(text);
  };
  if (LowerExtension(fileName) == ".xls") {
    LoadExcelCurve(control);
    return false;
  }
  TvlkDataFile file(dialogs.ShowMessage);
  bool read = false;
  try {
    read = file.LoadFromFile(fileName);
  } catch (const std::exception& error) {
    showError(error.what());
    return false;
  }
  if (!read || file.GetColumnCount() < 1) {
    showError(TranslateText("Wrong file type:") + "\n" + fileName);
    return false;
  }
  std::unique_ptr<TvlkCurve> curve = control.CreateCurve("UserCurve", true, CycleColorRequest, 3);
  TvlkColumns& columns = file.Columns();
  const int count = file.GetColumnCount();
  const TvlkColumn* x = nullptr;
  const TvlkColumn* y = nullptr;
  TvlkColumn generated;
  if (count > 2) {
    const auto [xIndex, yIndex] = dialogs.SelectColumns ? dialogs.SelectColumns(fileName, count, columns)
                                                        : std::pair(1, 2);
    x = columns.GetColumn(xIndex);
    y = columns.GetColumn(yIndex);
  } else if (count == 2) {
    x = columns.GetColumn(1);
    y = columns.GetColumn(2);
  } else {
    const auto [start, step] = dialogs.XValues ? dialogs.XValues(fileName) : std::pair(0.0, 1.0);
    y = columns.GetColumn(1);
    double value = start;
    for (int i = 0; y != nullptr && i < y->GetCount(); ++i) {
      generated.AddValue(value);
      value += step;
    }
    x = &generated;
  }
  // A file of header lines only has fewer columns than it counted: no curve.
  if (x == nullptr || y == nullptr) return false;
  AssignColumns(*curve, *x, *y);
  control.AddHoldCurve(*curve);
  TvlkPlot& plot = control.GetActivePlot();
  plot.AutoScaleX();
  plot.AutoScaleY();
  plot.Rescale();
  plot.Redraw();
  return true;
}

void SetCurveChecked(TvlkPagePlotControl& control, int index, bool checked) {
  TvlkDoubleCheckListBox* list = control.CurveListBox();
  if (list == nullptr || index < 0 || index >= list->count()) return;
  list->SetChecked(index, checked);
  control.GetActiveSheet().Flags().CurveChecked.Set(control.GetCurveIndex(index) - 1, checked);
}

void UpdateCheckedCurves(TvlkPagePlotControl& control) { control.GetActivePlot().Redraw(); }

void UncheckAllCurves(TvlkPagePlotControl& control) {
  TvlkDoubleCheckListBox* list = control.CurveListBox();
  for (int i = 0; list != nullptr && i < list->count(); ++i) SetCurveChecked(control, i, false);
  UpdateCheckedCurves(control);
}

bool CurveNameMatches(const std::string& pattern, const std::string& name) {
  std::string text = Upper(pattern);
  const std::string upperName = Upper(name);
  const bool atEnd = !text.empty() && text.front() == '*';
  if (atEnd) text.erase(0, 1);
  if (text.empty()) return true;
  if (atEnd) {
    // The first occurrence must end at the name's last character.
    const std::size_t at = upperName.find(text);
    return at != std::string::npos && at + text.size() == upperName.size();
  }
  return upperName.starts_with(text);
}

void CheckCurvesByName(TvlkPagePlotControl& control, const std::string& pattern) {
  TvlkDoubleCheckListBox* list = control.CurveListBox();
  for (int i = 0; list != nullptr && i < list->count(); ++i)
    SetCurveChecked(control, i, CurveNameMatches(pattern, ToUtf8(list->item(i)->text())));
  UpdateCheckedCurves(control);
}

}  // namespace quelvor
