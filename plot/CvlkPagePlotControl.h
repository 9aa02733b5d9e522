#pragma once
// The plots of both programs: a tab control whose pages are plot pages, all
// drawing from one curve list and one hold list, with the colour cycle,
// curve naming, an optional curve list box, editable and movable tabs, and the
// plots' events forwarded from whichever page raised them.

#include <QTabWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "controls/DvlkTablesExport.h"
#include "plot/CvlkPlotTabSheet.h"
#include "plot/vlkPlotOutputQt.h"
#include "plot/vlkPagePlotModel.h"

class QLineEdit;
class QMenu;
class QMouseEvent;

namespace quelvor {

class TvlkDoubleCheckListBox;
class TvlkMessageBoxes;

// A column of a data file: the names its header lines gave it, and its values.
struct TImportColumn {
  std::vector<std::string> Names;
  std::vector<double> Values;
};

// What loading curves from data files asks of the data-fit program: its
// data-file reader and import dialogs.
struct TCurveFileImport {
  // The files chosen, in the open dialog's order; none when cancelled. The
  // platform's open dialog when unset.
  std::function<std::vector<std::string>()> ChooseFiles;
  // The file's columns; nothing when it cannot be read as columns. An
  // exception's text is shown as the reason the file was not loaded.
  std::function<std::optional<std::vector<TImportColumn>>(const std::string& fileName)> ReadColumns;
  // "Select columns", for more than two columns: the x and y column, from 1.
  std::function<std::pair<int, int>(const std::string& fileName, const std::vector<TImportColumn>& columns)>
      SelectColumns;
  // "Specify x-values", for a single column: the first x and the step.
  std::function<std::pair<double, double>(const std::string& fileName)> SpecifyXValues;
  // The platform's boxes when unset.
  TvlkMessageBoxes* Messages = nullptr;
};

// One document for several plots: every plot printed through it after the
// first starts a new sheet; Finish ends the document.
class TvlkPagesPrintJob : public TvlkPrintJob {
 public:
  explicit TvlkPagesPrintJob(QPrinter& printer) : printer_(printer), sheet_(printer) {}
  ~TvlkPagesPrintJob() override;
  bool HasPrinter() const override { return sheet_.HasPrinter(); }
  const TvlkPrinterPageMetrics* PageMetrics() const override { return &sheet_; }
  TPrinterOrientation PageOrientation() const override { return sheet_.PageOrientation(); }
  void SetPageOrientation(TPrinterOrientation orientation) override { sheet_.SetPageOrientation(orientation); }
  TvlkCanvas& BeginDoc() override;
  void EndDoc() override { canvas_.reset(); }
  void AbortDoc() override;
  TPixelsPerMM ScreenPixelsPerMM() const override { return sheet_.ScreenPixelsPerMM(); }
  // Ends the document; throws EvlkPrinterError when the printer cannot.
  void Finish();

 private:
  QPrinter& printer_;
  TvlkQtPrinter sheet_;
  std::unique_ptr<QPainter> painter_;
  std::unique_ptr<TvlkCanvas> canvas_;
};

class TvlkPagePlotControl : public QTabWidget {
 public:
  // The plots are laid out for the printer's page, by default the page of the
  // system's default printer; a printer given stays the caller's.
  explicit TvlkPagePlotControl(QWidget* parent = nullptr, const TvlkPrinterPageMetrics* printer = nullptr);
  ~TvlkPagePlotControl() override;

  TvlkPagePlotModel& Model() { return model_; }
  TvlkCurves& Curves() { return model_.Curves(); }
  TvlkCurves& HoldCurves() { return model_.HoldCurves(); }

  // An empty caption gives "Plot " and the page counter. The new page shows
  // the active page's X axis, print settings and look, and becomes active.
  TvlkPlotTabSheet& AddPlotPage(const QString& caption = {});
  // The first page is made when the control is first shown or a page is
  // first asked for, whichever comes first.
  TvlkPlotTabSheet& GetActiveSheet();
  TvlkPlot& GetActivePlot() { return GetActiveSheet().Plot(); }
  TvlkPlotTabSheet& GetPage(int index);
  int GetPageCount() const { return count(); }
  int GetActivePageIndex() const { return currentIndex(); }
  void SetActivePageIndex(int index);

  // A new curve of the active plot, not yet added; the caller keeps it.
  std::unique_ptr<TvlkCurve> CreateCurve(const std::string& name, bool visible, ColorValue color,
                                         std::uint8_t curveType);
  std::unique_ptr<TvlkCurve> NewCurve() { return GetActivePlot().NewCurve(); }
  // Copies appended to the lists; the caller's curve stays the caller's.
  TvlkCurve& AddCurve(const TvlkCurve& curve);
  TvlkCurve& AddHoldCurve(const TvlkCurve& curve);
  // Curve number of the curve list copied into the hold list.
  void HoldCurve(int number);
  int GetCurveIndex(int item) const;
  // All curves, hold curves and pages but the first go.
  void ClearCurves();
  void AutoScale();
  // Prints page i when flags[i] is set (pages beyond flags are not), each
  // activated in turn; printed goes up per printed page. The page active
  // before is active again afterwards.
  void PrintPages(const std::vector<bool>& flags, int& printed, TvlkPrintJob& job);
  // The two questions of PrintPlots; tests answer them.
  struct TPrintPlotsAsk {
    TTablesChooserRun ChoosePages;                 // default: the chooser shown modally
    std::function<bool(QPrinter&)> ChoosePrinter;  // default: the platform's print dialog
  };
  // The "Print" chooser with one ticked item per page, then the print dialog;
  // the ticked pages go into one document. The number of pages printed, 0
  // when either dialog was cancelled.
  int PrintPlots(const TPrintPlotsAsk& ask = {});
  bool GetTwoPlots() const { return false; }
  TvlkPlot* GetSecondPlot() { return nullptr; }

  // ---- the data-fit program's curves from data files and its check helpers
  TCurveFileImport CurveImport;
  // The open dialog, then every chosen file.
  void LoadCurvesDlg();
  void LoadCurvesFromFiles(const std::vector<std::string>& fileNames);
  // One hold curve "UserCurve" from the file's columns; the active plot is
  // auto-ranged. An unreadable file is reported ("Wrong file type:") and adds
  // nothing; a spreadsheet (".xls") is passed over. True when a curve was added.
  bool LoadCurveFromFile(const std::string& fileName);
  void LoadExcelCurve() {}
  // Redraws the active plot after check changes.
  void UpdateCheckedCurves();
  // The list item's check and its curve's flag on the active page; no redraw.
  void SetCurveChecked(int item, bool checked);
  void UncheckAllCurves();
  // Case ignored: "*end" checks the names ending in "end" (its first
  // occurrence), any other text the names starting with it, "" and "*" all.
  void CheckCurvesByName(const std::string& pattern);

  void SetCurveListBox(TvlkDoubleCheckListBox* listBox);
  TvlkDoubleCheckListBox* CurveListBox() const { return curveListBox_; }
  void RefreshCurveItem(const TvlkCurve& curve);

  bool OneColumnCurveList = false;
  bool DefaultMeasure = true;
  bool ColorCheck = true;
  bool MoveTabs() const { return moveTabs_; }
  void SetMoveTabs(bool on);
  bool EditCaption = true;
  bool ShowDataWindow() const { return showDataWindow_; }
  void SetShowDataWindow(bool show);

  // The caption editor over the active tab.
  void OpenCaptionEditor();
  bool CaptionEditorOpen() const;
  QLineEdit& CaptionEditor() { return *captionEditor_; }
  QMenu& CurveListMenu();

  // The "Delta x,y" window after a measurement (nothing while unset; the
  // dialog by default).
  std::function<void(double deltaX, double deltaY)> ShowDelta;

  std::function<void(TvlkPlotSurface& sender, TvlkCurve& curve)> OnPlotBeforeDelete;
  TvlkPlotSurface::TOnCurveFormat OnPlotCurveFormat;
  TvlkPlotSurface::TOnFormatAxis OnPlotFormatAxis;
  std::function<void(TvlkPlotSurface& sender, double x1, double y1, double x2, double y2)> OnPlotMeasure;
  std::function<void(TvlkPlot& sender, QMouseEvent& event)> OnPlotMouseMove;
  std::function<void(TvlkPlot& sender, QMouseEvent& event)> OnPlotMouseDown;
  TvlkPlotSurface::TDrawMsg OnPlotBeforePlot;
  TvlkPlotSurface::TDrawMsg OnPlotAfterPlot;
  std::function<void(TvlkPlotTabSheet& sender, int index, bool checked)> OnUpdateSelected1;
  std::function<void(TvlkPlotTabSheet& page, TDataWindow window)> OnDataWindowChange;
  std::function<void()> OnPageCaptionChanged;
  std::function<void()> OnChange;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BindPage(TvlkPlotTabSheet& page);
  void PageChanged(int index);
  void RunChangeHandling();
  void CloseCaptionEditor();
  void UpdateListColumns();
  void AddListItem(const TvlkCurve& curve);
  int PageIndexOf(const TvlkPlotTabSheet& page) const;
  void ListCheckClicked();
  void ListDoubleClicked();
  void SetAllChecked(bool checked);
  void HoldSelected();

  std::unique_ptr<TvlkPrinterPageMetrics> ownPrinter_;
  const TvlkPrinterPageMetrics* printer_;
  TvlkPagePlotModel model_;
  TvlkDoubleCheckListBox* curveListBox_ = nullptr;
  QMenu* listMenu_ = nullptr;
  QLineEdit* captionEditor_ = nullptr;
  std::vector<QMetaObject::Connection> listConnections_;
  bool moveTabs_ = true;
  bool showDataWindow_ = true;
  int shownPage_ = -1;
  bool reverting_ = false;
};

}  // namespace quelvor
