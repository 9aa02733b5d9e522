// The plot control with two curves over a logarithmic axis, labels, a free
// text, the title block and the legend, on the screen and as a page.

#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>
#include <iterator>
#include <memory>

#include "GalleryRegistry.h"
#include "plot/CvlkPlot.h"
#include "plot/DvlkAxisset.h"

namespace {

using namespace quelvor;

constexpr ColorValue kRed = 0x0000C0;
// kBlue has the same value the dialog pages' small plot gives its curve.
constexpr ColorValue kBlue = 0xC00000;

void AddCurve(TvlkPlotSurface& surface, const char* name, ColorValue color, double scale) {
  TvlkCurve curve(&surface);
  // t starts at 1 and grows by 1.25 while it stays ≤ 100, giving 21 points up to 1.25^20 ≈ 86.7,
  // evenly spaced on the logarithmic x axis. With L = log10 t, y = scale·(1 + L·(3 − L)), which
  // equals scale at t = 1 and peaks at 3.25·scale near L = 1.5.
  for (double t = 1; t <= 100; t *= 1.25) curve.AddPoint(t, scale * (1.0 + std::log10(t) * (3 - std::log10(t))));
  curve.SetColor(color);
  curve.LineStyle.Width.IntValue = 2;
  curve.Name.Value = name;
  curve.CurveLabel.LabelType().Value = TCurveLabelType::ltOnlyText;
  curve.CurveLabel.FrontText().Value = name;
  curve.CurveLabel.SetLabelEnd(TLabelEnd::leLast);
  surface.GetCurves().AddCurve(&surface, curve);
}

void FillPlot(TvlkPlot& plot) {
  TvlkPlotSurface& surface = plot.Surface();
  TvlkLogLinAxis& x = surface.XAxis();
  // A logarithmic axis cannot reach 0, so the range starts at 1, which is also where both curves
  // start.
  x.cMin.Value = 1;
  x.cMax.Value = 100;
  x.SetAxisType(TAxisType::atLog);
  x.Title.Value = "Shear rate [1/s]";
  x.GridMajor.Value = true;
  TvlkLogLinAxis& y = surface.YAxis();
  y.cMin.Value = 0;
  y.cMax.Value = 10;
  // Major ticks every 2 over 0..10 give six of them: 0, 2, 4, 6, 8 and 10.
  y.MajorTickSpace.Value = 2;
  y.MinorTickPrMajor.IntValue = 1;
  y.LabelNumDec.IntValue = 0;
  y.Title.Value = "Viscosity [mPa s]";
  y.GridMajor.Value = true;
  // The curves peak at 3.25 × 2 = 6.5 and 3.25 × 3 = 9.75, both below the Y axis's cMax of 10.
  AddCurve(surface, "20 %", kBlue, 2);
  AddCurve(surface, "40 %", kRed, 3);
  TvlkCurve& labelled = *surface.GetCurves().GetCurve(2);
  // This is the 11th point, at t = 1.25^10 ≈ 9.31; std::next needs the curve to hold at least 11
  // points, and it holds 21.
  auto point = std::next(labelled.begin(), 10);
  point->ShowPointLabel.Value = true;
  point->MarkPoint.Value = true;
  point->PointLabelText.Value = "maximum";
  point->PointDirection.Value = TPointLabelDirection::pldNorth;
  TvlkTextSettings text(surface);
  text.Text.Value = "Propylene glycol at 20 degC";
  text.PosX = 1.5;
  text.PosY = 1;
  surface.Texts().Add(text);
  TvlkLogoList logo;
  logo.AddLine({"Quelvor", nullptr});
  logo.AddLine({"gallery plot", nullptr});
  surface.SetLogo(true, logo, 3, plotcolor::Black, BrushStyle::Solid);
  surface.SetDisplayCurveNames(true);
}

std::unique_ptr<QWidget> MakePlotPage(bool wysiwyg) {
  auto page = std::make_unique<QWidget>();
  page->setFixedSize(640, 480);
  // The layout installed on the page takes the plot in addWidget and makes the page its parent, so
  // returning the page alone keeps the plot alive.
  auto* layout = new QVBoxLayout(page.get());
  layout->setContentsMargins(0, 0, 0, 0);
  auto* plot = new TvlkPlot;
  layout->addWidget(plot);
  FillPlot(*plot);
  // Before the page is shown, its layout has not sized the plot yet, so the plot is resized to the
  // page's 640 × 480 by hand before the page-view calls.
  if (wysiwyg) {
    plot->resize(page->size());
    plot->SetWysiwyg(true);
    plot->FitToScreen();
  }
  return page;
}

const bool kPlotPage = gallery::RegisterPage("plot-control", "Plot", [] { return MakePlotPage(false); });
const bool kPlotPageView =
    gallery::RegisterPage("plot-control-page", "Plot, page view", [] { return MakePlotPage(true); });

// The axis dialog on the gallery plot's logarithmic X axis, and on its linear
// Y axis at the Ticks page.
std::unique_ptr<QWidget> MakeAxisDialogPage(bool vertical) {
  // As on the dialog pages, the plot only supplies the axis and is destroyed when the function
  // returns.
  TvlkPlot plot;
  FillPlot(plot);
  auto dialog = std::make_unique<TvlkAxisOptionsDlg>();
  dialog->SetAxis(vertical ? plot.Surface().YAxis() : plot.Surface().XAxis());
  if (vertical) dialog->Controls().pages->setCurrentIndex(1);
  return dialog;
}

const bool kAxisDialogPage =
    gallery::RegisterPage("plot-dialog-axis", "Axis options", [] { return MakeAxisDialogPage(false); });
const bool kAxisDialogTicksPage =
    gallery::RegisterPage("plot-dialog-axis-ticks", "Axis options, ticks", [] { return MakeAxisDialogPage(true); });

}  // namespace
