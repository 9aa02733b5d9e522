#pragma once
// The "Plots" and "Tables" tabs beside the properties page (the plot and
// table modules on the properties catalogue, rebuilt when their tab comes to
// front after the fluid or the units changed), and the "Compare" tab beside
// the properties, whose plots the same plot module draws.

#include <QObject>

#include <memory>

namespace quelvor {

class TFormQuelvor;
class TPlotModule;
class TComparePage;
class TPlotTab;
class TTableModule;
class TvlkPagePlotControl;

class TPropertyViews : public QObject {
  Q_OBJECT

 public:
  explicit TPropertyViews(TFormQuelvor& window);
  ~TPropertyViews() override;

  TPlotModule& PlotModule() { return *plotModule_; }
  TTableModule& TableModule() { return *tableModule_; }
  TPlotTab& PlotsTab() { return *plotsTab_; }
  TComparePage& ComparePage() { return *comparePage_; }

  bool PlotsStale() const { return plotsStale_; }
  bool TablesStale() const { return tablesStale_; }
  // Rebuilt now, whichever tab is in front.
  void BuildPropertyPlots();
  void BuildPropertyTables();
  // The plot module works on the properties plots (the properties pages in
  // front) and the properties catalogue.
  void UsePropertyPlots();
  // The plots of the main tab in front: the compare plots or the properties plots.
  void UsePlotsInFront();

  // What the plot actions show on one main tab's plots: curve labels and
  // names on or off, and the read-outs' decimals. Each main tab keeps its own.
  struct TPlotViewMemory {
    bool CurveLabels = false;
    bool CurveNames = true;
    int XDecimals = 3;
    int YDecimals = 3;
    friend bool operator==(const TPlotViewMemory&, const TPlotViewMemory&) = default;
  };
  TPlotViewMemory StorePlotView() const;
  // The view of the compare tab's plots (true) or of the properties plots,
  // whichever tab is in front.
  TPlotViewMemory ViewOf(bool compare) const;
  void RestorePlotView(const TPlotViewMemory& view);
  void Retranslate();

 private:
  void MarkStale();
  // The other main tab came to front: the plot view of the one left is kept
  // and the view of the one shown comes back.
  void MainPageChanged();
  // The active plot of the module's control shows labels and names as the
  // actions say.
  void ShowViewActionsOnActivePlot();
  // Every page of a plot control as the view shows its page in front.
  static void ShowViewOnEveryPage(TvlkPagePlotControl& control, const TPlotViewMemory& view);
  // What the plot tabs' read-outs name on each page.
  void SetReadOutQuantities();
  // What the printed report lists and prints of these pages.
  void RegisterReportPages();
  void BuildShownPage();

  TFormQuelvor& window_;
  std::unique_ptr<TPlotModule> plotModule_;
  std::unique_ptr<TTableModule> tableModule_;
  TPlotTab* plotsTab_ = nullptr;
  TComparePage* comparePage_ = nullptr;
  bool plotsStale_ = true;
  bool tablesStale_ = true;
  bool compareInFront_ = false;
  TPlotViewMemory propPlotView_;
  TPlotViewMemory comparePlotView_;
};

}  // namespace quelvor
