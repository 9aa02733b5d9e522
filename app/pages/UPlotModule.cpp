/*
 * Builds the plot window's shared commands and fills a page plot control with property or compare
 * curves. The actions come from a table, and the menus, the decimals menus and each tab's toolbar
 * are built from those actions, so every tab drives the module's PlotControl and Fluids.
 * PlotPageTitles decides how many pages there are and what each is titled. SetupPlotPages creates
 * or reuses those pages, and BuildPropertyPlots or AddCompareCurves then visit the pages in order,
 * sampling curves and finishing each page. Most entry points do nothing until PlotControl and
 * Fluids are set. TPlotTab hosts a control with the menus, the toolbar and the mouse read-outs.
 */
#include "app/pages/UPlotModule.h"

#include <QAction>
#include <QActionGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

#include "controls/CvlkMathLabel.h"
#include "controls/vlkFlowLayout.h"
#include "controls/vlkNumberFormat.h"
#include "controls/vlkQtText.h"
#include "core/CvlkQuelvor.h"
#include "core/UvlkConvUtils.h"
#include "core/vlkStrUtil.h"
#include "core/vlkTranslate.h"
#include "plot/CvlkPagePlotControl.h"
#include "plot/CvlkPlot.h"
#include "plot/vlkPlotOutputQt.h"

namespace quelvor {

namespace {

constexpr ColorValue kFreezingLineColor = 0xFF0000;  // blue
constexpr double kLogAxisLowerBound = 1e-8;
constexpr int kCurveLabelFontSize = 8;
constexpr int kTitleBlockFontSize = 10;

// Gives the translated caption, a space, then whatever ConvTypeBracketSymbol returns for the unit;
// both the x and y axis titles are built this way.
QString WithUnit(const char* caption, ConvTypeNumber unit) {
  return Tr(caption) + ' ' + ToQString(ConvTypeBracketSymbol(unit));
}

}  // namespace

// ---- Page titles ------------------------------------------------------------

std::vector<TPlotPageTitles> PlotPageTitles(const TvlkQuelvor& fluids, const TPlotUnits& units, bool propertiesMode) {
  const TvlkQuelvorFluid* fluid = fluids.Fluid();
  // With no fluid the kind counts as pure, so only the five common pages are produced.
  const TFluidKind kind = fluid != nullptr ? fluid->FluidKind : fkPure;
  const QString xTitle = WithUnit(N_("Temperature"), units.Temperature);
  std::vector<TPlotPageTitles> pages;
  // The same untranslated caption becomes both the tab text and the y title, the latter with its
  // unit appended.
  const auto add = [&](const char* caption, ConvTypeNumber unit) {
    pages.push_back({Tr(caption), xTitle, WithUnit(caption, unit)});
  };
  add(N_("Density"), units.Density);
  // Ice slurry swaps specific heat for heat of fusion only in properties mode; compare mode keeps
  // specific heat, because its second getter is CpTX.
  if (propertiesMode && kind == fkIceSlurry) {
    add(N_("Heat of fusion"), units.Enthalpy);
  } else {
    add(N_("Specific heat"), units.SpecificHeat);
  }
  add(N_("Conductivity"), units.Conductivity);
  add(N_("Dynamic viscosity"), units.DynVisc);
  add(N_("Kinematic viscosity"), units.KinVisc);
  // Compare mode always gets a sixth HTEF page. Properties mode gets a sixth page only for
  // solutions and refrigerants, so it has 5 or 6 pages, and BuildPropertyPlots' page 5 relies on
  // this.
  if (!propertiesMode) {
    pages.push_back({Tr("HTEF"), xTitle, Tr("Heat Transfer Efficiency Factor")});
  } else if (kind == fkSolution) {
    // Reached only with a fluid, since a null fluid made the kind pure. For example, a mass-based
    // solution gets a freezing point page whose x axis is "Concentration [mass %]" instead of
    // temperature.
    const bool mass = fluid->GetConcBase() == cbMass;
    pages.push_back({Tr("Freezing point"), mass ? Tr("Concentration [mass %]") : Tr("Concentration [vol %]"),
                     WithUnit(N_("Freezing point"), units.Temperature)});
  } else if (kind == fkRefrigerant) {
    add(N_("Heat of evaporation"), units.Enthalpy);
  }
  return pages;
}

// ---- The module -------------------------------------------------------------

namespace {

// Name is the QAction's object name that Action() looks up. Caption is untranslated and gets
// translated in Retranslate. An empty Shortcut means no key.
struct TActionInfo {
  const char* Name;
  const char* Caption;
  const char* Shortcut;
};

// Every name used in the menu and toolbar tables, and in the Action() calls below, must appear
// here. Otherwise Action returns nullptr and its callers dereference it.
constexpr TActionInfo kActions[] = {
    {"PlotSavePictureCmd", N_("&Save Image..."), ""},
    {"PlotPageSetupCmd", N_("&Page Setup..."), ""},
    {"PlotPrintCmd", N_("Print..."), ""},
    {"PlotLoadCurveCmd", N_("Load Curve..."), ""},
    {"PlotSaveCurveCmd", N_("Save Curve..."), ""},
    {"PlotExitCmd", N_("Exit"), ""},
    {"EditSelectCurveCmd", N_("Select &Curve (Ctrl + Click)"), ""},
    {"EditSelectTextCmd", N_("Select &Text (Shift + Click)"), ""},
    {"EditDeleteCurveCmd", N_("Delete Curve"), ""},
    {"EditDeleteTextCmd", N_("Delete Text"), ""},
    {"EditCopyToClipboardCmd", N_("Copy to Clipboard"), "Ctrl+C"},
    {"DrawPolylineCmd", N_("&Polyline"), ""},
    {"DrawTextCmd", N_("&Text"), ""},
    {"ViewZoomInCmd", N_("Zoom &In"), ""},
    {"ViewZoomOutCmd", N_("Zoom &Out"), ""},
    {"ViewRestoreZoomCmd", N_("Restore &Zoom"), ""},
    {"ViewFitToScreenCmd", N_("&Fit to Screen"), ""},
    {"ViewRedrawCmd", N_("&Redraw"), "Ctrl+R"},
    {"ViewMeasureCmd", N_("Measure"), ""},
    {"ViewCurveNamesCmd", N_("&Curve Names"), ""},
    {"ViewCurveLabelsCmd", N_("Curve &Labels"), ""},
    {"ViewWysiwygCmd", N_("&Wysiwyg mode"), ""},
    {"FormatPlotCmd", N_("&Plot..."), ""},
    {"FormatXAxisCmd", N_("&X-Axis... (Doubleclick below axis)"), ""},
    {"FormatYAxisCmd", N_("&Y-Axis... (Doubleclick left of axis)"), ""},
    {"FormatCurveCmd", N_("&Curve... (Doubleclick on selected curve)"), ""},
    {"FormatTextCmd", N_("&Text... (Doubleclick on selected text)"), ""},
};

// These line up by position with kMenuItems and menus_, since CreateMenus and Retranslate index
// them all with the same i.
constexpr const char* kMenuTitles[] = {N_("&Plot"), N_("&Edit"), N_("&Draw"), N_("&View"), N_("&Format")};
// Menu items by action name; "-" is a separator.
const std::vector<std::vector<const char*>> kMenuItems = {
    {"PlotSavePictureCmd", "-", "PlotPageSetupCmd", "PlotPrintCmd"},
    {"EditSelectCurveCmd", "EditSelectTextCmd", "-", "EditDeleteCurveCmd", "EditDeleteTextCmd", "-",
     "EditCopyToClipboardCmd"},
    {"DrawPolylineCmd", "DrawTextCmd"},
    {"ViewZoomInCmd", "ViewZoomOutCmd", "ViewRestoreZoomCmd", "ViewFitToScreenCmd", "-", "ViewRedrawCmd", "-",
     "ViewMeasureCmd", "-", "ViewCurveNamesCmd", "ViewCurveLabelsCmd"},
    {"FormatPlotCmd", "FormatXAxisCmd", "FormatYAxisCmd", "-", "FormatCurveCmd", "FormatTextCmd"},
};
// Each entry becomes a text-only toolbar button that shares the named action.
constexpr const char* kToolBarItems[] = {"PlotPageSetupCmd", "PlotPrintCmd",       "DrawPolylineCmd",
                                         "DrawTextCmd",      "ViewZoomInCmd",      "ViewZoomOutCmd",
                                         "ViewRestoreZoomCmd", "ViewFitToScreenCmd", "ViewMeasureCmd"};

}  // namespace

// Actions must exist before CreateMenus looks them up by name. Retranslate comes last because it
// sets both action texts and menu titles.
TPlotModule::TPlotModule(QObject* parent) : QObject(parent) {
  setObjectName("PlotModule");
  CreateActions();
  CreateMenus();
  Retranslate();
}

TPlotModule::~TPlotModule() {
  // The menus and the decimals menus are created without a parent, so the module deletes them
  // itself. The actions are QObject children of the module.
  for (QMenu* menu : menus_) delete menu;
  delete xDeciMenu_;
  delete yDeciMenu_;
}

QAction* TPlotModule::NewAction(const char* name) {
  // The action is parented to the module and recorded in actions_, which is the only list Action()
  // searches.
  auto* action = new QAction(this);
  action->setObjectName(name);
  actions_.push_back(action);
  return action;
}

QAction* TPlotModule::Action(const char* objectName) const {
  // A linear search by object name; nullptr when the name is not in kActions.
  for (QAction* action : actions_) {
    if (action->objectName() == QLatin1String(objectName)) return action;
  }
  return nullptr;
}

void TPlotModule::RunOnActivePlot(void (*operation)(TvlkPlot&)) {
  // Commands are ignored until a control with at least one page exists.
  if (PlotControl == nullptr || PlotControl->GetPageCount() == 0) return;
  operation(PlotControl->GetActivePlot());
}

void TPlotModule::CreateActions() {
  for (const TActionInfo& info : kActions) {
    QAction* action = NewAction(info.Name);
    if (*info.Shortcut != '\0') {
      action->setShortcut(QKeySequence(QString::fromLatin1(info.Shortcut)));
      // With this context the key works only while the focus is inside a widget holding the
      // action, which TPlotTab arranges by adding the menu actions to itself.
      action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    }
  }
  // Takes a plain function pointer, so only captureless lambdas can be passed; each one runs on
  // the active plot through RunOnActivePlot.
  const auto on = [this](const char* name, void (*operation)(TvlkPlot&)) {
    connect(Action(name), &QAction::triggered, this, [this, operation] { RunOnActivePlot(operation); });
  };
  on("PlotSavePictureCmd", [](TvlkPlot& plot) { SavePlotPicture(plot.Surface()); });
  on("EditSelectCurveCmd", [](TvlkPlot& plot) { plot.Surface().SetSelectCurveMode(true); });
  on("EditSelectTextCmd", [](TvlkPlot& plot) { plot.Surface().SetSelectTextMode(true); });
  on("EditCopyToClipboardCmd", [](TvlkPlot& plot) { CopyPlotToClipboard(plot.Surface()); });
  on("DrawPolylineCmd", [](TvlkPlot& plot) { plot.Surface().SetDrawPolylineMode(true); });
  on("DrawTextCmd", [](TvlkPlot& plot) { plot.Surface().SetDrawTextMode(true); });
  // Zoom in and zoom out pass reciprocal factors, 2 and 0.5.
  on("ViewZoomInCmd", [](TvlkPlot& plot) { plot.BeginZoom(2); });
  on("ViewZoomOutCmd", [](TvlkPlot& plot) { plot.BeginZoom(0.5); });
  on("ViewRestoreZoomCmd", [](TvlkPlot& plot) { plot.RestoreZoom(); });
  on("ViewFitToScreenCmd", [](TvlkPlot& plot) { plot.FitToScreen(); });
  on("ViewRedrawCmd", [](TvlkPlot& plot) { plot.Redraw(); });
  on("ViewMeasureCmd", [](TvlkPlot& plot) { plot.Surface().SetMeasureMode(true); });
  on("FormatPlotCmd", [](TvlkPlot& plot) {
    // The plot is redrawn only when the format call returns true.
    if (plot.Surface().FormatPlot({plot.width(), plot.height()})) plot.Redraw();
  });
  on("FormatXAxisCmd", [](TvlkPlot& plot) {
    if (plot.Surface().FormatXAxis()) plot.Redraw();
  });
  on("FormatYAxisCmd", [](TvlkPlot& plot) {
    if (plot.Surface().FormatYAxis()) plot.Redraw();
  });
  on("FormatCurveCmd", [](TvlkPlot& plot) {
    if (plot.Surface().FormatSelectedCurve()) plot.Redraw();
  });
  on("FormatTextCmd", [](TvlkPlot& plot) {
    if (plot.Surface().FormatSelectedText()) plot.Redraw();
  });
  // Printing bypasses RunOnActivePlot, so it runs whenever a control exists, even one with no
  // pages.
  connect(Action("PlotPrintCmd"), &QAction::triggered, this, &TPlotModule::PrintPlots);
  on("PlotPageSetupCmd", [](TvlkPlot& plot) { plot.PageSetup(); });

  QAction* names = Action("ViewCurveNamesCmd");
  // Curve names start unchecked. The toggle changes only the active plot, and FinishPage copies
  // the checked state to each page as it is built.
  names->setCheckable(true);
  connect(names, &QAction::toggled, this, [this](bool on) {
    if (PlotControl == nullptr || PlotControl->GetPageCount() == 0) return;
    PlotControl->GetActivePlot().Surface().SetDisplayCurveNames(on);
    PlotControl->GetActivePlot().Redraw();
  });
  QAction* labels = Action("ViewCurveLabelsCmd");
  labels->setCheckable(true);
  // Curve labels start checked, so freshly built pages show their labels.
  labels->setChecked(true);
  connect(labels, &QAction::toggled, this, [this](bool on) {
    if (PlotControl == nullptr || PlotControl->GetPageCount() == 0) return;
    PlotControl->GetActivePlot().SetShowCurveLabels(on);
    PlotControl->GetActivePlot().Redraw();
  });
  QAction* wysiwyg = Action("ViewWysiwygCmd");
  wysiwyg->setCheckable(true);
  connect(wysiwyg, &QAction::toggled, this, [this](bool on) {
    // Unlike the other view toggles, this one neither redraws nor is copied to new pages by
    // FinishPage.
    if (PlotControl != nullptr && PlotControl->GetPageCount() > 0) PlotControl->GetActivePlot().SetWysiwyg(on);
  });
}

// Builds an exclusive 0 to 9 menu, with 3 checked at the start. Each item stores its number in
// data(), which SetXDecimals and SetYDecimals compare against, and the group is stored so they can
// re-check the items later.
QMenu* TPlotModule::CreateDecimalsMenu(const char* name, bool x) {
  auto* menu = new QMenu;
  menu->setObjectName(name);
  auto* group = new QActionGroup(menu);
  for (int n = 0; n <= 9; ++n) {
    QAction* item = menu->addAction(QString::number(n));
    item->setCheckable(true);
    item->setData(n);
    item->setChecked(n == 3);
    group->addAction(item);
    connect(item, &QAction::triggered, this, [this, n, x] {
      if (x) {
        SetXDecimals(n);
      } else {
        SetYDecimals(n);
      }
    });
  }
  (x ? xDeciGroup_ : yDeciGroup_) = group;
  return menu;
}

void TPlotModule::CreateMenus() {
  for (std::size_t i = 0; i < menus_.size(); ++i) {
    menus_[i] = new QMenu;
    for (const char* item : kMenuItems[i]) {
      // The "-" entries become separators; any other entry must be a known action name.
      if (QLatin1String(item) == QLatin1String("-")) {
        menus_[i]->addSeparator();
      } else {
        menus_[i]->addAction(Action(item));
      }
    }
  }
  xDeciMenu_ = CreateDecimalsMenu("XDeciMenu", true);
  yDeciMenu_ = CreateDecimalsMenu("YDeciMenu", false);
}

void TPlotModule::FillToolBar(QWidget& bar) const {
  auto* rows = new TvlkFlowLayout(&bar);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setSpacing(0);
  for (const char* item : kToolBarItems) {
    auto* button = new QToolButton(&bar);
    // For example, "ViewZoomInCmd" gives the object name "ViewZoomInCmdButton".
    button->setObjectName(QString::fromLatin1(item) + "Button");
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The default action supplies the button's text, tip, enabled state and checked state, so
    // Retranslate updates the buttons too.
    button->setDefaultAction(Action(item));
    rows->addWidget(button);
  }
}

void TPlotModule::Retranslate() {
  for (const TActionInfo& info : kActions) {
    QAction* action = Action(info.Name);
    action->setText(Tr(info.Caption));
    // The tip is the translated text with every ampersand removed; for example, "Zoom &In" becomes
    // "Zoom In".
    QString tip = action->text();
    tip.remove('&');
    action->setToolTip(tip);
  }
  for (std::size_t i = 0; i < menus_.size(); ++i) menus_[i]->setTitle(Tr(kMenuTitles[i]));
}

void TPlotModule::SetXDecimals(int n) {
  // Stores the count and syncs the check marks, for example n=5 checks item 5 only. A value
  // outside 0 to 9 leaves no item checked.
  XDecimals = n;
  for (QAction* item : xDeciGroup_->actions()) item->setChecked(item->data().toInt() == n);
}

void TPlotModule::SetYDecimals(int n) {
  YDecimals = n;
  for (QAction* item : yDeciGroup_->actions()) item->setChecked(item->data().toInt() == n);
}

// The user chooses the pages first, then the printer.
void TPlotModule::PrintPlots() {
  // Does nothing until the control is set.
  if (PlotControl != nullptr) PlotControl->PrintPlots(PrintAsk);
}

// ---- Building the pages -----------------------------------------------------

void TPlotModule::SetupPlotTitle(const QString& xTitle, const QString& yTitle, bool propertiesMode) {
  // Acts on the active plot, so it must run right after its page is added or made active, which is
  // what SetupPlotPages does.
  TvlkPlot& plot = PlotControl->GetActivePlot();
  TvlkPlotSurface& surface = plot.Surface();
  surface.XAxis().LabelType.Value = TLabelType::ltFixed;
  surface.XAxis().GridMajor.Value = true;
  surface.YAxis().GridMajor.Value = true;
  ShowTitles(plot, xTitle, yTitle, propertiesMode);
}

// The axis titles and the title block: the trade name, or "Compare".
void TPlotModule::ShowTitles(TvlkPlot& plot, const QString& xTitle, const QString& yTitle, bool propertiesMode) {
  TvlkPlotSurface& surface = plot.Surface();
  // Clearing first makes the title block replace any earlier one instead of stacking on top of it.
  plot.ClearLogo();
  surface.XAxis().Title.Value = ToUtf8(xTitle);
  surface.YAxis().Title.Value = ToUtf8(yTitle);
  const Font font{"Arial", kTitleBlockFontSize, {.bold = true}, 0};
  TvlkLogoList lines;
  const std::string text =
      propertiesMode && Fluids != nullptr && Fluids->Fluid() != nullptr ? Fluids->Fluid()->TradeName : ToUtf8(Tr("Compare"));
  lines.AddLine({text, &font});
  plot.SetLogo(true, lines, 1, 0, BrushStyle::Clear);
}

void TPlotModule::RetitlePlotPages(const TPlotUnits& units, bool propertiesMode) {
  // Retitles existing pages after a language or unit change without resampling any curves.
  if (PlotControl == nullptr || Fluids == nullptr) return;
  const std::vector<TPlotPageTitles> pages = PlotPageTitles(*Fluids, units, propertiesMode);
  // Only pages that have both a tab and titles are touched; for example, 6 tabs against 5 titles
  // retitles 5.
  const int count = std::min(PlotControl->GetPageCount(), static_cast<int>(pages.size()));
  for (int i = 0; i < count; ++i) {
    const TPlotPageTitles& titles = pages[static_cast<std::size_t>(i)];
    PlotControl->setTabText(i, titles.Caption);
    TvlkPlotTabSheet& sheet = PlotControl->GetPage(i);
    sheet.RetranslateUi();
    ShowTitles(sheet.Plot(), titles.XTitle, titles.YTitle, propertiesMode);
  }
  if (!propertiesMode) RenameCompareCurves();
  // All pages are redrawn once at the end, after the curve renames.
  for (int i = 0; i < count; ++i) PlotControl->GetPage(i).Plot().Redraw();
}

// The compare curves' names in the current language (the concentration's unit).
void TPlotModule::RenameCompareCurves() {
  // Matches curves by their shown name, so every curve added under that name (one per page) is
  // renamed. Curve numbers run from 1 to the count.
  TvlkCurves& curves = PlotControl->Curves();
  for (TCompareCurveName& added : compareNames_) {
    const std::string name = CompareCurveName(added.TradeName, added.Kind, added.Base, added.CompositionText);
    if (name == added.Shown) continue;
    for (int number = 1; number <= curves.GetCount(); ++number) {
      TvlkCurve& curve = *curves.GetCurve(number);
      if (curve.Name.Value == added.Shown) curve.Name.Value = name;
    }
    // Storing the new name lets the next call find these curves again.
    added.Shown = name;
  }
}

void TPlotModule::SetupPlotPages(const TPlotUnits& units, bool propertiesMode, bool hideWhileBuilding) {
  if (PlotControl == nullptr || Fluids == nullptr) return;
  // Hiding the control while building avoids repaints between pages. BuildPropertyPlots hides it
  // itself and passes false.
  if (hideWhileBuilding) PlotControl->hide();
  PlotControl->ClearCurves();
  // Only compare curves are tracked for renaming, so property mode leaves the list alone.
  if (!propertiesMode) compareNames_.clear();
  const std::vector<TPlotPageTitles> pages = PlotPageTitles(*Fluids, units, propertiesMode);
  for (std::size_t i = 0; i < pages.size(); ++i) {
    // The first page is reused when one exists, and every later title adds a new page.
    if (i == 0 && PlotControl->GetPageCount() == 0) {
      PlotControl->AddPlotPage(pages[0].Caption);
    } else if (i == 0) {
      PlotControl->setTabText(0, pages[0].Caption);
      PlotControl->GetPage(0).RetranslateUi();
      PlotControl->SetActivePageIndex(0);
      // The pages start empty, as a fresh program's: the numbers of the
      // curves gone (perhaps in another unit) would stand under the new
      // captions. The pages added below copy this page's axis.
      for (TvlkLogLinAxis* axis : {&PlotControl->GetActivePlot().Surface().XAxis(),
                                   &PlotControl->GetActivePlot().Surface().YAxis()}) {
        // Zero limits plus a linear type also undo a log axis left behind by a previous viscosity
        // page.
        axis->cMin.Value = 0;
        axis->cMax.Value = 0;
        axis->SetAxisType(TAxisType::atLinear);
      }
    } else {
      PlotControl->AddPlotPage(pages[i].Caption);
    }
    SetupPlotTitle(pages[i].XTitle, pages[i].YTitle, propertiesMode);
  }
  if (hideWhileBuilding) PlotControl->show();
  PlotControl->SetActivePageIndex(0);
}

void TPlotModule::AddSampledCurve(const TSampledCurve& sampled, ColorValue color, bool labelled) {
  // Labels are text-only, sit at the middle inside the curve and follow its angle. Unlabelled
  // curves get none of this.
  std::unique_ptr<TvlkCurve> curve = PlotControl->CreateCurve(sampled.Name, true, color, 1);
  if (labelled) {
    TvlkCurveLabel& label = curve->CurveLabel;
    label.Font().SetValue(Font{"Arial", kCurveLabelFontSize, {}, 0});
    label.LabelType().Value = TCurveLabelType::ltOnlyText;
    label.FrontText().Value = sampled.Name;
    label.SetLabelEnd(TLabelEnd::leMiddle);
    label.SetLabelPos(TLabelPos::lpInside);
    label.Orientation().Value = TLabelOrientation::loAngular;
  }
  // The points are added in the order they were sampled.
  for (const auto& [x, y] : sampled.Points) curve->AddPoint(x, y);
  PlotControl->AddCurve(*curve);
}

void TPlotModule::FinishPage() {
  TvlkPlot& plot = PlotControl->GetActivePlot();
  // Copies the two view toggles onto the page, then autoscales it.
  plot.SetShowCurveLabels(Action("ViewCurveLabelsCmd")->isChecked());
  plot.Surface().SetDisplayCurveNames(Action("ViewCurveNamesCmd")->isChecked());
  PlotControl->AutoScale();
}

void TPlotModule::PlotPropertyCurves(TPropertyGetter getter) {
  for (const TSampledCurve& curve : SamplePropertyCurves(*Fluids, getter)) {
    // The freezing line gets its own fixed colour and no label. Other curves take
    // CycleColorRequest and get a label only when they have a name.
    if (curve.FreezingLine) {
      AddSampledCurve(curve, kFreezingLineColor, false);
    } else {
      AddSampledCurve(curve, CycleColorRequest, !curve.Name.empty());
    }
  }
  FinishPage();
}

void TPlotModule::MakeViscosityAxisLog() {
  TvlkLogLinAxis& axis = PlotControl->GetActivePlot().Surface().YAxis();
  // A log axis cannot start at 0, so the minimum is set to 1e-8.
  axis.cMin.Value = kLogAxisLowerBound;
  // After SetupPlotPages reset the limits to 0, the maximum becomes 1, giving a valid range of
  // 1e-8 to 1 before autoscaling. The negated test also catches NaN.
  if (!(axis.cMax.Value > kLogAxisLowerBound)) axis.cMax.Value = 1;
  axis.SetAxisType(TAxisType::atLog);
  PlotControl->AutoScale();
}

void TPlotModule::BuildPropertyPlots(const TPlotUnits& units) {
  if (PlotControl == nullptr || Fluids == nullptr || Fluids->Fluid() == nullptr) return;
  TvlkQuelvorFluid& fluid = *Fluids->Fluid();
  PlotControl->hide();
  const int remembered = PlotControl->GetActivePageIndex();
  SetupPlotPages(units, true, false);
  // The second getter matches PlotPageTitles' second page, HEvapTX for ice slurry's heat of fusion
  // and CpTX otherwise. The five entries follow the five common pages in order.
  const TPropertyGetter getters[] = {&TvlkQuelvorFluid::RhoTX,
                                     fluid.FluidKind == fkIceSlurry ? &TvlkQuelvorFluid::HEvapTX
                                                                    : &TvlkQuelvorFluid::CpTX,
                                     &TvlkQuelvorFluid::CondTX, &TvlkQuelvorFluid::MuTX, &TvlkQuelvorFluid::NuTX};
  for (int page = 0; page < 5; ++page) {
    PlotControl->SetActivePageIndex(page);
    PlotPropertyCurves(getters[page]);
    // Pages 3 and 4 are the two viscosities; they get a log axis only when the fluid has a
    // concentration base.
    if (page >= 3 && fluid.GetConcBase() != cbNone) MakeViscosityAxisLog();
  }
  // The sixth page exists only for these two kinds, matching PlotPageTitles.
  if (fluid.FluidKind == fkSolution || fluid.FluidKind == fkRefrigerant) {
    PlotControl->SetActivePageIndex(5);
    AddSampledCurve(fluid.FluidKind == fkSolution ? SampleFreezingCurve(fluid) : SampleLatentHeatCurve(fluid),
                    CycleColorRequest, false);
    FinishPage();
  }
  const int last = PlotControl->GetPageCount() - 1;
  // Restores the page the user was on unless it is out of range; for example, remembered 5 with
  // only 5 pages (last 4) falls back to 0.
  PlotControl->SetActivePageIndex(remembered < 0 || remembered > last ? 0 : remembered);
  PlotControl->show();
}

void TPlotModule::AddCompareCurve(TPropertyGetter getter, double conc, const std::string& name, double tFrom,
                                  double tTo, ColorValue color) {
  TSampledCurve curve = SampleCompareCurve(*Fluids->Fluid(), getter, conc, tFrom, tTo);
  curve.Name = name;
  AddSampledCurve(curve, color, false);
  FinishPage();
}

ColorValue TPlotModule::NextCompareColor() const {
  // Runs before the new name is pushed, so the first set gets CycleColor(1). After k sets the
  // index is k % CycleColorCount + 1, wrapping back to 1.
  return CycleColor(static_cast<int>(compareNames_.size() % CycleColorCount) + 1);
}

void TPlotModule::AddCompareCurves(double conc, const std::string& compositionText, double tFrom, double tTo,
                                   TConcBase concBase) {
  if (PlotControl == nullptr || Fluids == nullptr || Fluids->Fluid() == nullptr) return;
  TvlkQuelvorFluid& fluid = *Fluids->Fluid();
  const ColorValue color = NextCompareColor();
  // The name uses the fluid's own base, computed before the scope below applies concBase.
  const std::string name = CompareCurveName(fluid.TradeName, fluid.FluidKind, fluid.GetConcBase(), compositionText);
  compareNames_.push_back({name, fluid.TradeName, fluid.FluidKind, fluid.GetConcBase(), compositionText});
  const int remembered = PlotControl->GetActivePageIndex();
  PlotControl->hide();
  // A concBase of cbNone keeps the fluid's current base for sampling.
  const TConcBaseScope base(fluid, concBase != cbNone ? concBase : fluid.GetConcBase());
  const TPropertyGetter getters[PlotPageCount] = {&TvlkQuelvorFluid::RhoTX,  &TvlkQuelvorFluid::CpTX,
                                                  &TvlkQuelvorFluid::CondTX, &TvlkQuelvorFluid::MuTX,
                                                  &TvlkQuelvorFluid::NuTX,   &TvlkQuelvorFluid::HTEFTX};
  // Bounded by both the getters array and the actual page count, so missing pages are skipped.
  for (int page = 0; page < PlotPageCount && page < PlotControl->GetPageCount(); ++page) {
    PlotControl->SetActivePageIndex(page);
    AddCompareCurve(getters[page], conc, name, tFrom, tTo, color);
    // Compare mode always gives the viscosity pages a log axis, whatever the concentration base.
    if (page == 3 || page == 4) MakeViscosityAxisLog();
  }
  const int last = PlotControl->GetPageCount() - 1;
  PlotControl->SetActivePageIndex(remembered < 0 || remembered > last ? 0 : remembered);
  PlotControl->show();
}

// ---- The plot tab -----------------------------------------------------------

TPlotTab::TPlotTab(TPlotModule& module, const char* controlName, QWidget* parent)
    : QWidget(parent), module_(module) {
  auto* bar = new QWidget;
  bar->setObjectName(QString::fromLatin1(controlName) + "ToolBar");
  auto* menuButton = new QToolBar;
  menuButton->setObjectName(QString::fromLatin1(controlName) + "MenuBar");
  // A click on a word opens its menu, as on a menu bar, and no arrow shows.
  menuButton->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0px; }"));
  for (QMenu* menu : module.Menus()) {
    menuButton->addAction(menu->menuAction());
    if (auto* button = qobject_cast<QToolButton*>(menuButton->widgetForAction(menu->menuAction())))
      button->setPopupMode(QToolButton::InstantPopup);
  }
  module.FillToolBar(*bar);
  control_ = new TvlkPagePlotControl;
  control_->setObjectName(controlName);
  // The window's plots keep their data window to themselves.
  control_->SetShowDataWindow(false);
  xReadOut_ = new TvlkMathLabel;
  xReadOut_->setObjectName("XReadOut");
  yReadOut_ = new TvlkMathLabel;
  yReadOut_->setObjectName("YReadOut");
  for (TvlkMathLabel* label : {xReadOut_, yReadOut_}) {
    // The quantities carry indices: the read-outs draw formula text.
    label->SetIsMath(true);
    label->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    // Wide enough for the sample "X = -0000.000000" plus 8 pixels.
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance("X = -0000.000000") + 8);
    label->setContextMenuPolicy(Qt::CustomContextMenu);
  }
  // Right-clicking a read-out opens the module's shared decimals menu, so the choice applies to
  // every tab.
  connect(xReadOut_, &QLabel::customContextMenuRequested, this,
          [this](const QPoint& at) { module_.XDeciMenu()->exec(xReadOut_->mapToGlobal(at)); });
  connect(yReadOut_, &QLabel::customContextMenuRequested, this,
          [this](const QPoint& at) { module_.YDeciMenu()->exec(yReadOut_->mapToGlobal(at)); });
  // Each mouse move over a plot refreshes both read-outs.
  control_->OnPlotMouseMove = [this](TvlkPlot& plot, QMouseEvent&) { ShowMousePosition(plot); };
  auto* top = new QHBoxLayout;
  top->setContentsMargins(0, 0, 0, 0);
  top->addWidget(menuButton, 0, Qt::AlignTop);
  top->addWidget(bar, 1);
  auto* readOuts = new QHBoxLayout;
  readOuts->addWidget(xReadOut_);
  readOuts->addWidget(yReadOut_);
  readOuts->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addLayout(top);
  layout->addWidget(control_, 1);
  layout->addLayout(readOuts);
  // The module's shortcuts work while this tab has the focus.
  for (QMenu* menu : module.Menus()) addActions(menu->actions());
}

QString TPlotTab::ReadOutCaption(const std::function<QString(int page)>& quantity, const char* unset) const {
  // Asks the quantity callback for the active page's name, or uses the fallback; for example, with
  // no XQuantity the caption is "X = ".
  return (quantity ? quantity(control_->GetActivePageIndex()) : QString::fromLatin1(unset)) + QStringLiteral(" = ");
}

void TPlotTab::ShowReadOutCaptions() {
  xReadOut_->setText(ReadOutCaption(XQuantity, "X"));
  yReadOut_->setText(ReadOutCaption(YQuantity, "Y"));
}

void TPlotTab::ShowMousePosition(TvlkPlot& plot) {
  // Appends the mouse coordinate as formatted by ShownFixed with the module's current decimals
  // setting.
  xReadOut_->setText(ReadOutCaption(XQuantity, "X") +
                     ShownFixed(plot.Surface().GetMouseX(), module_.XDecimals));
  yReadOut_->setText(ReadOutCaption(YQuantity, "Y") +
                     ShownFixed(plot.Surface().GetMouseY(), module_.YDecimals));
}

}  // namespace quelvor
