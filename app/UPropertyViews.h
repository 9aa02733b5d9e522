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
  void Retranslate();

 private:
  void MarkStale();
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
};

}  // namespace quelvor
