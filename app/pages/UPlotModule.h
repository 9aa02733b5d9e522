#pragma once
// The property plots of the main window: six pages (density, specific heat,
// conductivity, both viscosities and the freezing point, heat of evaporation
// or heat-transfer efficiency) of the properties fluid sampled every 1 K at
// each concentration step, or the compare curves of one fluid after another.
// The curves come from the engine (app/engine/UPlotSampling.h); the module
// puts them on a page plot control and owns the plot actions and menus the
// plot tabs show.

#include <QObject>
#include <QWidget>
#include <QString>

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/engine/UPlotSampling.h"
#include "app/engine/UUnitSelection.h"
#include "core/CvlkQuelvorFluid.h"
#include "core/CvlkSafeIniFile.h"
#include "plot/CvlkPagePlotControl.h"

class QAction;
class QActionGroup;
class QMenu;

namespace quelvor {

class TvlkMathLabel;
class TvlkPagePlotControl;
class TvlkPlot;
class TvlkQuelvor;

// ---- The page titles.

inline constexpr int PlotPageCount = 6;

// The page captions (translated) and the axis titles of the six pages; the
// pages a fluid kind does not have are not counted.
struct TPlotPageTitles {
  QString Caption;
  QString XTitle;
  QString YTitle;
};
std::vector<TPlotPageTitles> PlotPageTitles(const TvlkQuelvor& fluids, const TPlotUnits& units,
                                            bool propertiesMode);

// ---- The module.

class TPlotModule : public QObject {
  Q_OBJECT

 public:
  explicit TPlotModule(QObject* parent = nullptr);
  ~TPlotModule() override;

  // The control worked on and the catalogue whose current fluid is plotted.
  TvlkPagePlotControl* PlotControl = nullptr;
  TvlkQuelvor* Fluids = nullptr;
  // The page chooser and print dialog of "Print..." (tests answer them).
  TvlkPagePlotControl::TPrintPlotsAsk PrintAsk;
  int XDecimals = 3;
  int YDecimals = 3;

  void SetupPlotPages(const TPlotUnits& units, bool propertiesMode, bool hideWhileBuilding);
  // After a language change: the pages' captions, axis titles and title
  // blocks in the current language (units as given); the curves stay, the
  // compare curves' names follow the language.
  void RetitlePlotPages(const TPlotUnits& units, bool propertiesMode);
  void BuildPropertyPlots(const TPlotUnits& units);
  // The current fluid's curves at conc, named with the composition as its
  // field shows it (a typed 0.125 as 0.125).
  // conc in concBase (none: the fluid's current basis, which names the curve).
  void AddCompareCurves(double conc, const std::string& compositionText, double tFrom, double tTo,
                        TConcBase concBase = cbNone);
  // The colour of the next compare fluid: the cycle's colour after the
  // fluids on the compare plots, whatever the property plots did meanwhile.
  ColorValue NextCompareColor() const;
  void SetXDecimals(int n);
  void SetYDecimals(int n);
  void Retranslate();

  // The tool buttons the plot tabs show (Page Setup, Print, Polyline, Text,
  // the zooms, Fit to Screen, Measure), in rows that wrap, and the menus.
  void FillToolBar(QWidget& bar) const;
  QMenu* PlotMenu() const { return menus_[0]; }
  const std::array<QMenu*, 5>& Menus() const { return menus_; }
  QMenu* XDeciMenu() const { return xDeciMenu_; }
  QMenu* YDeciMenu() const { return yDeciMenu_; }
  QAction* Action(const char* objectName) const;

 private:
  void CreateActions();
  void CreateMenus();
  QMenu* CreateDecimalsMenu(const char* name, bool x);
  QAction* NewAction(const char* name);
  void SetupPlotTitle(const QString& xTitle, const QString& yTitle, bool propertiesMode);
  void ShowTitles(TvlkPlot& plot, const QString& xTitle, const QString& yTitle, bool propertiesMode);
  void RenameCompareCurves();
  void AddSampledCurve(const TSampledCurve& sampled, ColorValue color, bool labelled);
  void PlotPropertyCurves(TPropertyGetter getter);
  void FinishPage();
  void MakeViscosityAxisLog();
  void AddCompareCurve(TPropertyGetter getter, double conc, const std::string& name, double tFrom, double tTo,
                       ColorValue color);
  void RunOnActivePlot(void (*operation)(TvlkPlot&));
  void PrintPlots();

  // Each compare addition on the compare plots (since they were last set
  // up): its curve name as shown, and what it is made of.
  struct TCompareCurveName {
    std::string Shown;
    std::string TradeName;
    TFluidKind Kind;
    TConcBase Base;
    std::string CompositionText;
  };
  std::vector<TCompareCurveName> compareNames_;
  std::vector<QAction*> actions_;
  std::array<QMenu*, 5> menus_{};
  QMenu* xDeciMenu_ = nullptr;
  QMenu* yDeciMenu_ = nullptr;
  QActionGroup* xDeciGroup_ = nullptr;
  QActionGroup* yDeciGroup_ = nullptr;
};

// A plot tab: the module's tool bar, the page plot control and the X and Y
// read-outs under it, whose pop-up menus set their decimals.
class TPlotTab : public QWidget {
  Q_OBJECT

 public:
  TPlotTab(TPlotModule& module, const char* controlName, QWidget* parent = nullptr);
  TvlkPagePlotControl& PlotControl() const { return *control_; }
  TvlkMathLabel* XReadOut() const { return xReadOut_; }
  TvlkMathLabel* YReadOut() const { return yReadOut_; }
  // The quantity each read-out names on a plot page, in formula text (e.g.
  // "c;_;p;^;" for c with the index p); "X" and "Y" while unset.
  std::function<QString(int page)> XQuantity;
  std::function<QString(int page)> YQuantity;
  // Shows the read-outs' captions of the page in front, without values.
  void ShowReadOutCaptions();

 private:
  void ShowMousePosition(TvlkPlot& plot);
  QString ReadOutCaption(const std::function<QString(int page)>& quantity, const char* unset) const;

  TPlotModule& module_;
  TvlkPagePlotControl* control_;
  TvlkMathLabel* xReadOut_;
  TvlkMathLabel* yReadOut_;
};

}  // namespace quelvor
