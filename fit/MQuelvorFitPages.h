#pragma once
// The pages of the data-fit window as widgets without rules: a property page
// (degrees frame, counts, unit, grid and its fit results), the freezing-point
// and conversion pages (two one-independent fits each), the result panels
// and the report pages. The window binds them to its document.

#include <QFont>
#include <QGroupBox>
#include <QWidget>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSplitter;

namespace quelvor {

class TPolyFrame;
class TvlkItemGrid;
class TvlkNumInp;
class TvlkSpinEdit;

// The reports' and formulas' fixed-pitch font, 8 points.
QFont ReportFont();
// The fit results' fixed-pitch font at the program's size.
QFont ResultFont();
// A read-only memo in the report font with a vertical scroll bar.
QPlainTextEdit* MakeReportMemo(QWidget* parent);

// "Fit results": the summary of one fit, "Plot" and its x range "From"/"To".
class TFitResultPanel : public QGroupBox {
  Q_OBJECT

 public:
  explicit TFitResultPanel(QWidget* parent = nullptr);
  void BuildTexts(const QString& title);
  void ShowRange(bool shown);

  QPlainTextEdit* Memo = nullptr;
  QPushButton* PlotBtn = nullptr;
  TvlkNumInp* From = nullptr;
  TvlkNumInp* To = nullptr;

 private:
  QWidget* range_ = nullptr;
  QLabel* fromLabel_ = nullptr;
  QLabel* toLabel_ = nullptr;
};

// A data grid of the window: float cells, headers in row 0 and column 0.
TvlkItemGrid* MakeDataGrid(QWidget* parent);

// Input panel above, grid and result panels below, with a splitter between.
class TFitPageBase : public QWidget {
  Q_OBJECT

 public:
  explicit TFitPageBase(QWidget* parent = nullptr);

  QWidget* InputPanel = nullptr;
  QSplitter* Splitter = nullptr;
  TvlkItemGrid* Grid = nullptr;
  QPushButton* PasteBtn = nullptr;
  QPushButton* FitBtn = nullptr;

 protected:
  QWidget* lower_ = nullptr;
};

// Density, specific heat, conductivity or viscosity.
class TFitPropertyPage : public TFitPageBase {
  Q_OBJECT

 public:
  enum class TUnitInput { List, ViscosityValue };
  TFitPropertyPage(TUnitInput unitInput, bool sameTAndX, QWidget* parent = nullptr);
  void BuildTexts();

  TPolyFrame* Frame = nullptr;
  TvlkSpinEdit* ConcCount = nullptr;
  TvlkSpinEdit* TempCount = nullptr;
  QComboBox* Units = nullptr;           // the list pages
  TvlkNumInp* ViscosityUnit = nullptr;  // the viscosity page: Pa s per grid unit
  QPushButton* SameTXBtn = nullptr;     // the density page only
  TFitResultPanel* Results = nullptr;

 private:
  void SetReadingTabOrder();
  QLabel* concLabel_ = nullptr;
  QLabel* tempLabel_ = nullptr;
  QLabel* unitsLabel_ = nullptr;
  QLabel* viscosityUnitLabel_ = nullptr;
};

// The degree and formula of a one-independent fit.
class TFitDegreeGroup : public QGroupBox {
  Q_OBJECT

 public:
  explicit TFitDegreeGroup(QWidget* parent = nullptr);
  void BuildTexts(const QString& title, const QString& variable, bool showPolynomialDegree);

  TvlkSpinEdit* Degree = nullptr;
  QPlainTextEdit* Formula = nullptr;

 private:
  QLabel* degreeLabel_ = nullptr;
  QLabel* variableLabel_ = nullptr;
};

// The freezing-point page and the mass/volume conversion page: a count, two
// one-independent fits with their result panels.
class TFitCurvePage : public TFitPageBase {
  Q_OBJECT

 public:
  TFitCurvePage(bool freezingPoint, QWidget* parent = nullptr);
  void BuildTexts();

  TvlkSpinEdit* Count = nullptr;
  QComboBox* Units = nullptr;  // the freezing-point page only
  TFitDegreeGroup* Groups[2] = {};
  TFitResultPanel* Results[2] = {};

 private:
  bool freezingPoint_;
  QLabel* countLabel_ = nullptr;
  QLabel* unitsLabel_ = nullptr;
};

// A page of "Detailed fit results": the report and Print, Save, Copy.
class TFitReportPage : public QWidget {
  Q_OBJECT

 public:
  explicit TFitReportPage(QWidget* parent = nullptr);
  void BuildTexts();

  QPlainTextEdit* Memo = nullptr;
  QPushButton* PrintBtn = nullptr;
  QPushButton* SaveBtn = nullptr;
  QPushButton* CopyBtn = nullptr;
};

}  // namespace quelvor
