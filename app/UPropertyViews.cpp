/*
 * Adds a plots tab and a tables tab to the window's properties pages and a compare tab to the main
 * pages, and keeps them current. One plot module is shared: its PlotControl and Fluids point at
 * whichever plots are in use, so steps that switch plots end with UsePlotsInFront. A fluid change
 * marks plots and tables stale, and only the shown page is rebuilt at once; the other waits until
 * shown or until a report needs it. Each main tab keeps its own curve-label, curve-name and
 * decimal settings, saved and restored as the main tab changes, and the report callbacks print
 * with these settings.
 */
#include "app/UPropertyViews.h"

#include <algorithm>

#include <QAction>
#include <QSignalBlocker>
#include <QTabWidget>

#include "app/MQuelvor.h"
#include "app/pages/UComparePage.h"
#include "app/pages/UInformationPage.h"
#include "app/pages/UPlotModule.h"
#include "app/pages/UTableModule.h"
#include "app/UReportPrint.h"
#include "controls/vlkPageSurface.h"
#include "controls/vlkQtText.h"
#include "core/CvlkQuelvor.h"
#include "core/CvlkQuelvorFluid.h"
#include "plot/CvlkPagePlotControl.h"
#include "plot/CvlkPlot.h"
#include "plot/vlkPlotOutput.h"

namespace quelvor {

// The window is the QObject parent, so this object goes with it; the tab widgets are given to
// QTabWidget, which takes ownership of them.
TPropertyViews::TPropertyViews(TFormQuelvor& window)
    : QObject(&window),
      window_(window),
      plotModule_(std::make_unique<TPlotModule>()),
      tableModule_(std::make_unique<TTableModule>()) {
  plotsTab_ = new TPlotTab(*plotModule_, "PPCProperties");
  plotsTab_->setObjectName("TSPlots");
  // The table module reads the same fluids catalogue as the properties page.
  tableModule_->Fluids = &window.PropFluids();
  QTabWidget* pages = window.PropertiesPages();
  // Properties, dP && Q, Plots, Tables, Information: documents keep the
  // page in front by this order.
  const int information = pages->indexOf(&window.InformationPage());
  // Plots go at the information page's old index and tables right after, which pushes the
  // information page behind both.
  pages->insertTab(information, plotsTab_, QString());
  pages->insertTab(information + 1, tableModule_->Page(), QString());
  comparePage_ = new TComparePage(window, *plotModule_);
  window.MainPages()->addTab(comparePage_, QString());
  // Starts with the module on the properties plots, matching compareInFront_ being false.
  UsePropertyPlots();
  RegisterReportPages();
  Retranslate();
  connect(&window, &TFormQuelvor::FluidViewChanged, this, &TPropertyViews::MarkStale);
  connect(pages, &QTabWidget::currentChanged, this, &TPropertyViews::BuildShownPage);
  connect(window.MainPages(), &QTabWidget::currentChanged, this, &TPropertyViews::MainPageChanged);
  for (TPlotTab* tab : {plotsTab_, &comparePage_->PlotsTab()}) {
    // Both plot tabs refresh their read-out captions on every change, but only the tab the module
    // currently drives re-applies the view actions.
    tab->PlotControl().OnChange = [this, tab] {
      tab->ShowReadOutCaptions();
      if (plotModule_->PlotControl == &tab->PlotControl()) ShowViewActionsOnActivePlot();
    };
  }
  SetReadOutQuantities();
}

namespace {

// The read-outs' quantities by plot page, as the pages' Y axes name them, in
// formula text (the indices lowered).
QString PropertyQuantity(int page, TFluidKind kind) {
  switch (page) {
    case 0: return QStringLiteral("ρ");
    // Only page 1 and the pages past 4 depend on the fluid kind; every page index above 4 takes
    // the default case.
    case 1: return kind == fkIceSlurry ? QStringLiteral("Δh") : QStringLiteral("c;_;p;^;");
    case 2: return QStringLiteral("λ");
    case 3: return QStringLiteral("μ");
    case 4: return QStringLiteral("ν");
    default: return kind == fkRefrigerant ? QStringLiteral("Δh") : QStringLiteral("T;_;f;^;");
  }
}

}  // namespace

void TPropertyViews::SetReadOutQuantities() {
  // The kind is looked up on each call, so captions follow a change of fluid; no fluid counts as a
  // solution.
  const auto kind = [this] {
    const TvlkQuelvorFluid* fluid = window_.PropFluids().Fluid();
    return fluid != nullptr ? fluid->FluidKind : fkSolution;
  };
  // The sixth page of the properties plots runs over the concentration.
  plotsTab_->XQuantity = [](int page) { return page == 5 ? QStringLiteral("X") : QStringLiteral("T"); };
  plotsTab_->YQuantity = [kind](int page) { return PropertyQuantity(page, kind()); };
  TPlotTab& compare = comparePage_->PlotsTab();
  compare.XQuantity = [](int) { return QStringLiteral("T"); };
  // The compare tab always uses solution captions, every page against T, with page 5 showing
  // "HTEF".
  compare.YQuantity = [](int page) { return page == 5 ? QStringLiteral("HTEF") : PropertyQuantity(page, fkSolution); };
  plotsTab_->ShowReadOutCaptions();
  compare.ShowReadOutCaptions();
}

TPropertyViews::~TPropertyViews() = default;

namespace {

// Hidden tabs are left out, so a caption's position can differ from its tab index.
QStringList PageCaptions(const QTabWidget& pages) {
  QStringList captions;
  for (int i = 0; i < pages.count(); ++i) {
    if (pages.isTabVisible(i)) captions << pages.tabText(i);
  }
  return captions;
}

}  // namespace

void TPropertyViews::RegisterReportPages() {
  // Each factory binds one plot control by reference; that control must outlive the registered
  // callbacks.
  const auto printPlots = [](TvlkPagePlotControl& control) {
    return [&control](const std::vector<bool>& flags, int& page, TReportDocument& document) {
      control.PrintPages(flags, page, document);
    };
  };
  const auto pagesWithoutCurves = [](TvlkPagePlotControl& control) {
    return [&control](const std::vector<bool>& flags) {
      QStringList captions;
      // Only flags for existing pages are read, so a flag list of any length works; the result
      // names the selected pages that have no curves.
      const int last = std::min(control.GetPageCount(), static_cast<int>(flags.size()));
      for (int i = 0; i < last; ++i) {
        if (flags[static_cast<std::size_t>(i)] && PlotCurveCount(control.GetPage(i).Plot().Surface()) == 0)
          captions << control.tabText(i);
      }
      return captions;
    };
  };
  TvlkPagePlotControl& propertyPlots = plotsTab_->PlotControl();
  // Rebuilds stale property plots first, then applies the properties tab's view to every page, so
  // pages never brought to front print as they would show.
  window_.SetReportPages(rlPropPlots, {[this, &propertyPlots] {
                                         if (plotsStale_) BuildPropertyPlots();
                                         ShowViewOnEveryPage(propertyPlots, ViewOf(false));
                                       },
                                       [&propertyPlots] { return PageCaptions(propertyPlots); },
                                       printPlots(propertyPlots), pagesWithoutCurves(propertyPlots)});
  window_.SetReportPages(rlPropTables, {[this] {
                                          if (tablesStale_) BuildPropertyTables();
                                        },
                                        [this] {
                                          // With the pure grid in front the report lists a single
                                          // "Properties" entry instead of the table pages'
                                          // captions.
                                          if (tableModule_->FrontGrid() == tableModule_->PureGrid()) {
                                            return QStringList{Tr("Properties")};
                                          }
                                          return PageCaptions(*tableModule_->TablePages());
                                        },
                                        [this](const std::vector<bool>& flags, int& page, TReportDocument& document) {
                                          tableModule_->PrintTables(flags, page, *document.NewSurface());
                                        },
                                        {}});
  TvlkPagePlotControl& comparePlots = comparePage_->PlotsTab().PlotControl();
  // Setting the compare pages up works on the compare plots; the plot
  // actions then act again on the plots of the tab in front.
  window_.SetReportPages(rlCompPlots, {[this, &comparePlots] {
                                         // UseComparePlots moves the shared module to the compare
                                         // plots; UsePlotsInFront moves it back if the properties
                                         // are in front.
                                         comparePage_->UseComparePlots();
                                         UsePlotsInFront();
                                         // Curves added while the other tab was in front (a
                                         // document's) are printed as the tab shows them.
                                         ShowViewOnEveryPage(comparePlots, ViewOf(true));
                                       },
                                       [&comparePlots] { return PageCaptions(comparePlots); },
                                       printPlots(comparePlots), pagesWithoutCurves(comparePlots)});
  window_.SetCompareTablePrint(
      [this](int& page, TReportDocument& document) { comparePage_->PrintCompareTable(*document.NewSurface(), page); });
}

void TPropertyViews::UsePropertyPlots() {
  plotModule_->PlotControl = &plotsTab_->PlotControl();
  plotModule_->Fluids = &window_.PropFluids();
}

void TPropertyViews::UsePlotsInFront() {
  if (window_.MainPages()->currentWidget() == comparePage_) {
    comparePage_->UseComparePlots();
  } else {
    UsePropertyPlots();
  }
}

void TPropertyViews::MainPageChanged() {
  const bool compare = window_.MainPages()->currentWidget() == comparePage_;
  // The view of the tab being left is saved before UsePlotsInFront repoints the module, and the
  // other tab's view is restored after. E.g. going from properties to compare stores the current
  // actions and decimals into propPlotView_, then applies comparePlotView_. With no change of tab
  // nothing is saved or restored.
  if (compare != compareInFront_) (compareInFront_ ? comparePlotView_ : propPlotView_) = StorePlotView();
  UsePlotsInFront();
  if (compare != compareInFront_) RestorePlotView(compare ? comparePlotView_ : propPlotView_);
  compareInFront_ = compare;
}

TPropertyViews::TPlotViewMemory TPropertyViews::StorePlotView() const {
  // The module's actions and decimals always describe the main tab in front, so that is the view
  // read here.
  return {plotModule_->Action("ViewCurveLabelsCmd")->isChecked(), plotModule_->Action("ViewCurveNamesCmd")->isChecked(),
          plotModule_->XDecimals, plotModule_->YDecimals};
}

void TPropertyViews::RestorePlotView(const TPlotViewMemory& view) {
  {
    // The actions' own handlers would redraw the plot twice.
    const QSignalBlocker labels(plotModule_->Action("ViewCurveLabelsCmd"));
    const QSignalBlocker names(plotModule_->Action("ViewCurveNamesCmd"));
    plotModule_->Action("ViewCurveLabelsCmd")->setChecked(view.CurveLabels);
    plotModule_->Action("ViewCurveNamesCmd")->setChecked(view.CurveNames);
  }
  // The decimal setters are not blocked; the final call applies labels and names to the active
  // plot and redraws it once.
  plotModule_->SetXDecimals(view.XDecimals);
  plotModule_->SetYDecimals(view.YDecimals);
  ShowViewActionsOnActivePlot();
}

TPropertyViews::TPlotViewMemory TPropertyViews::ViewOf(bool compare) const {
  // The tab in front is read live from the actions; the other tab's view is what was stored when
  // it was left, or the defaults if it was never shown.
  if (compare == compareInFront_) return StorePlotView();
  return compare ? comparePlotView_ : propPlotView_;
}

// Each page shows the view when it comes to front: a print shows them so.
void TPropertyViews::ShowViewOnEveryPage(TvlkPagePlotControl& control, const TPlotViewMemory& view) {
  for (int i = 0; i < control.GetPageCount(); ++i) {
    TvlkPlot& plot = control.GetPage(i).Plot();
    plot.SetShowCurveLabels(view.CurveLabels);
    plot.Surface().SetDisplayCurveNames(view.CurveNames);
  }
}

void TPropertyViews::ShowViewActionsOnActivePlot() {
  TvlkPagePlotControl* control = plotModule_->PlotControl;
  // With no control or no pages there is no active plot to update.
  if (control == nullptr || control->GetPageCount() == 0) return;
  TvlkPlot& plot = control->GetActivePlot();
  plot.SetShowCurveLabels(plotModule_->Action("ViewCurveLabelsCmd")->isChecked());
  plot.Surface().SetDisplayCurveNames(plotModule_->Action("ViewCurveNamesCmd")->isChecked());
  plot.Redraw();
}

void TPropertyViews::Retranslate() {
  QTabWidget* pages = window_.PropertiesPages();
  pages->setTabText(pages->indexOf(plotsTab_), Tr("Plots"));
  pages->setTabText(pages->indexOf(tableModule_->Page()), Tr("Tables"));
  QTabWidget* main = window_.MainPages();
  main->setTabText(main->indexOf(comparePage_), Tr("Compare"));
  comparePage_->RetranslateUi();
  plotModule_->Retranslate();
  tableModule_->Retranslate();
}

// Both are marked stale even though only one can be shown, so the other is rebuilt when it comes
// to front or a report asks for it.
void TPropertyViews::MarkStale() {
  plotsStale_ = true;
  tablesStale_ = true;
  BuildShownPage();
}

void TPropertyViews::BuildShownPage() {
  QWidget* shown = window_.PropertiesPages()->currentWidget();
  // Only the shown properties page is built; if neither tab is shown nothing is built now.
  if (shown == plotsTab_ && plotsStale_) BuildPropertyPlots();
  if (shown == tableModule_->Page() && tablesStale_) BuildPropertyTables();
}

void TPropertyViews::BuildPropertyPlots() {
  // The build runs through the shared module, so the module is pointed at the properties plots
  // first.
  UsePropertyPlots();
  plotModule_->BuildPropertyPlots(PlotUnitsOf(window_.Units()));
  plotsStale_ = false;
  plotsTab_->ShowReadOutCaptions();  // the fluid's kind names the pages
  // Built while another tab is in front (a report, a unit change): the plot
  // actions keep acting on that tab's plots.
  UsePlotsInFront();
}

void TPropertyViews::BuildPropertyTables() {
  // Tables have their own module, so no plot switching is needed.
  tableModule_->BuildPropertyTables(PlotUnitsOf(window_.Units()));
  tablesStale_ = false;
}

}  // namespace quelvor
