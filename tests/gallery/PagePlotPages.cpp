// The page plot control as the data-fit program shows it (pages, a curve list
// box, the data-window bar), a page with a fixed data window, and the chooser
// of the pages to print.

#include <QHBoxLayout>
#include <QListWidget>

#include <cmath>
#include <memory>

#include "GalleryRegistry.h"
#include "controls/CvlkDoubleCheckListBox.h"
#include "controls/DvlkTablesExport.h"
#include "controls/vlkQtText.h"
#include "plot/CvlkPagePlotControl.h"

namespace quelvor {
namespace {

// Temperatures logged every minute for four hours (seconds on the X axis).
void AddLoggedCurve(TvlkPagePlotControl& control, const char* name, double base, double swing) {
  auto curve = control.CreateCurve(ToUtf8(Tr(name)), true, CycleColorRequest, 1);
  for (int minute = 0; minute <= 240; ++minute) {
    const double t = minute * 60.0;
    curve->AddPoint(t, base + swing * std::sin(t / 2400.0) - minute / 60.0);
  }
  curve->LineStyle.Width.IntValue = 2;
  control.AddCurve(*curve);
}

void TitleAxes(TvlkPlot& plot) {
  plot.Surface().XAxis().Title.Value = ToUtf8(Tr("Time"));
  plot.Surface().YAxis().Title.Value = ToUtf8(Tr("Temperature [°C]"));
}

class PagePlotPage : public QWidget {
 public:
  explicit PagePlotPage(bool withList) {
    setFixedSize(760, 460);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(control, 1);
    if (withList) {
      list->setFixedWidth(150);
      layout->addWidget(list);
      control->SetCurveListBox(list);
    }
    TitleAxes(control->GetActivePlot());
  }
  TvlkPagePlotControl* control = new TvlkPagePlotControl;
  TvlkDoubleCheckListBox* list = new TvlkDoubleCheckListBox;
};

// Three pages sharing five curves, the second page in front showing two of them.
std::unique_ptr<QWidget> MakePagePlotControlPage() {
  auto page = std::make_unique<PagePlotPage>(true);
  TvlkPagePlotControl& control = *page->control;
  AddLoggedCurve(control, N_("Supply"), 4, 3);
  AddLoggedCurve(control, N_("Return"), 9, 2);
  control.AddPlotPage(Tr("Brine"));
  TitleAxes(control.GetActivePlot());
  AddLoggedCurve(control, N_("Inlet"), -2, 4);
  AddLoggedCurve(control, N_("Outlet"), 2, 3);
  control.AddPlotPage(Tr("Air"));
  AddLoggedCurve(control, N_("Room"), 20, 1);
  control.SetActivePageIndex(1);
  control.AutoScale();
  return page;
}

// One page with "1 hour" of the four logged hours chosen in the data-window bar.
std::unique_ptr<QWidget> MakeTabSheetPage() {
  auto page = std::make_unique<PagePlotPage>(false);
  TvlkPagePlotControl& control = *page->control;
  AddLoggedCurve(control, N_("Supply"), 4, 3);
  AddLoggedCurve(control, N_("Return"), 9, 2);
  control.AutoScale();
  control.GetActiveSheet().SetDataWindow(TDataWindow::dw1Hour);
  return page;
}

// The chooser PrintPlots shows, over the three pages above.
std::unique_ptr<QWidget> MakePrintChooserPage() {
  auto dialog = std::make_unique<TTablesExportDlg>();
  dialog->setWindowTitle(Tr("Print"));
  dialog->SetPrompt(Tr("Select plots to print"));
  for (const QString& caption : {Tr("Plot 1"), Tr("Brine"), Tr("Air")}) {
    auto* item = new QListWidgetItem(caption, dialog->List());
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(caption == Tr("Air") ? Qt::Unchecked : Qt::Checked);
  }
  return dialog;
}

const bool kPagePlotControlPage =
    gallery::RegisterPage("plot-page-control", "Page plot control", [] { return MakePagePlotControlPage(); });
const bool kTabSheetPage =
    gallery::RegisterPage("plot-page-data-window", "Plot page: data window", [] { return MakeTabSheetPage(); });
const bool kPrintChooserPage =
    gallery::RegisterPage("plot-page-print-chooser", "Print: pages", [] { return MakePrintChooserPage(); });

}  // namespace
}  // namespace quelvor
