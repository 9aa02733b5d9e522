// The results dialog on a fitted glycol table: the curves per concentration,
// the filter buttons, the log axis of the viscosity, the readouts.

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QToolButton>

#include <cmath>
#include <map>

#include "GlycolResults.h"
#include "controls/CvlkDoubleCheckListBox.h"
#include "core/vlkTranslate.h"
#include "fit/DPlotRes.h"
#include "plot/CvlkPagePlotControl.h"

namespace quelvor {
namespace {

std::vector<std::string> ListedNames(TPlotResDlg& dialog) {
  std::vector<std::string> names;
  for (int i = 0; i < dialog.CurveList().count(); ++i) names.push_back(dialog.CurveList().item(i)->text().toStdString());
  return names;
}

std::vector<bool> Checks(TPlotResDlg& dialog) {
  std::vector<bool> checks;
  for (int i = 0; i < dialog.CurveList().count(); ++i) checks.push_back(dialog.CurveList().GetChecked(i));
  return checks;
}

struct Glycol {
  std::unique_ptr<TFitFluidBuilder> fits = testing::FittedGlycol();
  TPlotResDlg dialog;
  void Show(TFitIndex k, const TvlkFit* freeze) {
    dialog.SetFit(&fits->Fit(k), freeze, "Temperature [°C]", "Density [kg/m^3]", -400, -400);
    dialog.TradeName = "Glycol";
    dialog.Reference = "table";
    dialog.show();
  }
};

TEST(PlotResDlg, SolutionShowsDataAgainstFitPerConcentration) {
  Glycol g;
  ASSERT_TRUE(g.fits->Fit(fiRho).Succeeded());
  ASSERT_TRUE(g.fits->Fit(fiTf).Succeeded());
  g.Show(fiRho, &g.fits->Fit(fiTf));
  const std::vector<std::string> names = ListedNames(g.dialog);
  ASSERT_EQ(names.size(), 15u);
  EXPECT_EQ(names[0], "Data (X = 10)");
  EXPECT_EQ(names[2], "Fit (X = 15)");
  EXPECT_EQ(names[13], "Fit (X = 50)");
  EXPECT_EQ(names.back(), "TFreeze");
  EXPECT_TRUE(g.dialog.ButtonPanel().isVisible());

  TvlkPagePlotControl& control = g.dialog.PagePlotControl();
  EXPECT_EQ(control.tabText(0), "Rho");
  TvlkPlotSurface& surface = control.GetActivePlot().Surface();
  EXPECT_EQ(surface.YAxis().AxisType().Value, TAxisType::atLinear);
  EXPECT_EQ(surface.XAxis().Title.Value, "Temperature [°C]");
  EXPECT_EQ(surface.GetLogoList().Count(), 2);
  const TvlkCurve& data = *control.Curves().GetCurve(1);
  EXPECT_TRUE(data.LineStyle.Symbols.Value);
  EXPECT_FALSE(data.LineStyle.LineBetweenPts.Value);
  EXPECT_EQ(data.GetCount(), 5);
  // The fit meets its data: 30 % at 20 °C within 0.1 %.
  const TvlkCurve& fit30 = *control.Curves().GetCurve(8);
  ASSERT_EQ(fit30.Name.Value, "Fit (X = 30)");
  EXPECT_EQ(fit30.CurveLabel.FrontText().Value, "X = 30");
  double nearest = 0;
  for (const TvlkCoordinate& p : fit30)
    if (std::fabs(p.X - 20) < std::fabs(nearest - 20)) nearest = p.X;
  for (const TvlkCoordinate& p : fit30) {
    if (p.X == nearest) {
      EXPECT_NEAR(p.Y, 1023.78, 1.0);
    }
  }
}

TEST(PlotResDlg, FilterButtonsChooseTheCurves) {
  Glycol g;
  g.Show(fiRho, &g.fits->Fit(fiTf));
  EXPECT_EQ(Checks(g.dialog), std::vector<bool>(15, true));
  g.dialog.DataButton().click();
  g.dialog.FitButton().click();
  // "Other" alone: the midway fits (every third item from the third) and the last curve.
  const std::vector<bool> other = Checks(g.dialog);
  for (std::size_t i = 0; i < other.size(); ++i)
    EXPECT_EQ(other[i], (i % 3 == 2 && i < 14) || i == 14) << ListedNames(g.dialog)[i];
  // The checks are the page's flags: the plot draws what the list shows.
  TvlkPageFlags& flags = g.dialog.PagePlotControl().GetActiveSheet().Flags();
  EXPECT_FALSE(flags.CurveChecked.Get(0));
  EXPECT_TRUE(flags.CurveChecked.Get(2));
  // A new showing sets every button down again.
  g.dialog.hide();
  g.dialog.show();
  EXPECT_TRUE(g.dialog.DataButton().isChecked());
  EXPECT_EQ(Checks(g.dialog), std::vector<bool>(15, true));
}

// In German no curve name begins with "Data" or holds "Fit": the buttons
// still choose by what each curve is.
struct GermanCurveNames {
  GermanCurveNames() {
    SetTextTranslator([](std::string_view, std::string_view text) {
      static const std::map<std::string, std::string, std::less<>> german{
          {"Data (%1)", "Messwerte (%1)"}, {"Fit (%1)", "Ausgleich (%1)"}, {"TFreeze", "Gefrierkurve"},
          {"Data", "Messwerte"},           {"curve\004Fit", "Ausgleich"}};
      const auto found = german.find(text);
      return found == german.end() ? std::string(text) : found->second;
    });
  }
  ~GermanCurveNames() { SetTextTranslator({}); }
};

TEST(PlotResDlg, CurveNamesAndFiltersInGerman) {
  const GermanCurveNames german;
  Glycol g;
  g.Show(fiRho, &g.fits->Fit(fiTf));
  const std::vector<std::string> names = ListedNames(g.dialog);
  ASSERT_EQ(names.size(), 15u);
  EXPECT_EQ(names[0], "Messwerte (X = 10)");
  EXPECT_EQ(names[2], "Ausgleich (X = 15)");
  EXPECT_EQ(names.back(), "Gefrierkurve");
  g.dialog.OtherButton().click();
  g.dialog.FitButton().click();
  // "Data" alone: the data curves (every third item) and the last curve.
  const std::vector<bool> data = Checks(g.dialog);
  for (std::size_t i = 0; i < data.size(); ++i) EXPECT_EQ(data[i], i % 3 == 0 || i == 14) << names[i];
  g.dialog.DataButton().click();
  g.dialog.FitButton().click();
  // "Fit at data" alone: the fits at the measured concentrations.
  const std::vector<bool> fits = Checks(g.dialog);
  for (std::size_t i = 0; i < fits.size(); ++i) EXPECT_EQ(fits[i], i % 3 == 1 || i == 14) << names[i];

  g.dialog.hide();
  g.dialog.SetFit(&g.fits->Fit(fiTf), nullptr, "X", "Tf", 5, 55);
  g.dialog.show();
  EXPECT_EQ(ListedNames(g.dialog), (std::vector<std::string>{"Messwerte", "Ausgleich"}));
}

TEST(PlotResDlg, ViscosityOnALogAxisAndAPureFluidWithoutButtons) {
  Glycol g;
  g.Show(fiMu, &g.fits->Fit(fiTf));
  EXPECT_EQ(g.dialog.PagePlotControl().GetActivePlot().Surface().YAxis().AxisType().Value, TAxisType::atLog);

  // One independent: "Data" and "Fit" alone, the buttons hidden.
  g.dialog.hide();
  g.dialog.SetFit(&g.fits->Fit(fiTf), nullptr, "Concentration [Mass %]", "Freezing point temperature [°C]", 5, 55);
  g.dialog.show();
  EXPECT_EQ(ListedNames(g.dialog), (std::vector<std::string>{"Data", "Fit"}));
  EXPECT_FALSE(g.dialog.ButtonPanel().isVisible());
  EXPECT_EQ(g.dialog.PagePlotControl().GetActivePlot().Surface().YAxis().AxisType().Value, TAxisType::atLinear);
  EXPECT_EQ(g.dialog.PagePlotControl().Curves().GetCurve(1)->GetColor(), ResultColor(3));
}

TEST(PlotResDlg, ReadoutsAndCommands) {
  Glycol g;
  g.Show(fiRho, &g.fits->Fit(fiTf));
  g.dialog.SetXDecimals(1);
  g.dialog.ShowMousePosition(g.dialog.PagePlotControl().GetActivePlot());
  const QString x = g.dialog.PanelX().text();
  EXPECT_TRUE(x.startsWith(" x = ")) << x.toStdString();
  EXPECT_EQ(x.size() - x.indexOf('.'), 2) << x.toStdString();
  // Shown again on another plot, the read-outs forget the old position.
  g.dialog.hide();
  g.dialog.show();
  EXPECT_EQ(g.dialog.PanelX().text(), " x = ");
  EXPECT_EQ(g.dialog.PanelY().text(), " y = ");
  // At the dialog's own size every tool button is in sight.
  const QWidget* tools = g.dialog.findChild<QWidget*>("ToolBar");
  ASSERT_NE(tools, nullptr);
  const QList<QToolButton*> buttons = tools->findChildren<QToolButton*>();
  EXPECT_EQ(buttons.size(), 10);
  for (const QToolButton* button : buttons)
    EXPECT_TRUE(button->isVisible() && tools->rect().contains(button->geometry())) << button->text().toStdString();
  for (const char* caption : {"Load Curve...", "Save Curve...", "Print...", "&Page Setup...", "Curve &Labels",
                              "&Wysiwyg mode", "&Text... (Doubleclick on selected text)"})
    EXPECT_NE(g.dialog.Action(caption), nullptr) << caption;
  // Curve labels start on; the check mark follows the toggle.
  QAction* labels = g.dialog.Action("Curve &Labels");
  EXPECT_TRUE(labels->isChecked());
  labels->trigger();
  EXPECT_FALSE(labels->isChecked());
}

}  // namespace
}  // namespace quelvor
