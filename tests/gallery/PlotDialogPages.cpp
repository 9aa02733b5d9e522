// The plot's format and value-entry dialogs, each filled from a small plot.

#include <QTabWidget>

#include <memory>
#include <numbers>

#include "GalleryRegistry.h"
#include "controls/CvlkEf_Edit.h"
#include "controls/vlkQtText.h"
#include "core/vlkStrUtil.h"
#include "plot/CvlkPlot.h"
#include "plot/DvlkCurvtxt.h"
#include "plot/DvlkDelta.h"
#include "plot/DvlkMousel.h"
#include "plot/DvlkPlotSet.h"
#include "plot/DvlkPrinset.h"
#include "plot/DvlkTextSet.h"
#include "plot/DvlkTime.h"

namespace {

using namespace quelvor;

// One labelled curve over 0..10 on both axes.
TvlkCurve& FillSmallPlot(TvlkPlot& plot) {
  // Three pages build their plot through this function, so the curve, format and text dialogs all
  // start from the same 500 × 400 plot and the same curve.
  plot.resize(500, 400);
  TvlkPlotSurface& surface = plot.Surface();
  TvlkCurve curve(&surface);
  // Eleven points with y = 0.1·i², so x runs 0..10 and y runs from 0 (i = 0) through 2.5 (i = 5)
  // to 10 (i = 10).
  for (int i = 0; i <= 10; ++i) curve.AddPoint(i, 0.1 * i * i);
  curve.SetColor(0xC00000);
  curve.LineStyle.Width.IntValue = 2;
  curve.LineStyle.Symbols.Value = true;
  curve.LineStyle.SymbolType = 5;
  curve.Name.Value = "30 % ethanol";
  TvlkCurveLabel& label = curve.CurveLabel;
  // The label type is set first, then the three parts a text-and-value label is built from: front
  // text, value and back text.
  label.LabelType().Value = TCurveLabelType::ltTextValue;
  label.FrontText().Value = "c = ";
  label.Value().Value = 30;
  label.BackText().Value = " %";
  label.SetLabelEnd(TLabelEnd::leMiddle);
  // The surface's list receives the curve built here; the local object ends when this function
  // returns.
  surface.GetCurves().AddCurve(&surface, curve);
  // The reference handed back points into the surface's list, not at the local curve, so it stays
  // valid as long as the plot does; index 1 is what this code reads back for the plot's only
  // curve.
  return *surface.GetCurves().GetCurve(1);
}

std::unique_ptr<QWidget> MakeCurveDialogPage() {
  // A local plot is enough here: it only supplies the curve, whose line style, label and name
  // reach the dialog before the plot is destroyed at return.
  TvlkPlot plot;
  const TvlkCurve& curve = FillSmallPlot(plot);
  auto dialog = std::make_unique<TvlkCurveLabelStyleDlg>();
  dialog->SetSingleCurveMode();
  dialog->SetLineStyle(curve.LineStyle);
  dialog->SetCurveLabel(curve.CurveLabel);
  dialog->SetCurveName(curve.Name, curve.NameFont);
  dialog->setWindowTitle(Tr("Edit selected curve"));
  return dialog;
}

std::unique_ptr<QWidget> MakePlotFormatPage() {
  TvlkPlot plot;
  FillSmallPlot(plot);
  // The settings are taken from the filled plot's surface and changed there before they go to the
  // dialog.
  TvlkPlotSettings& settings = plot.Surface().PlotSettings();
  settings.SetResolution(3.78, 3.78);
  settings.PlotColor = 0xF0FFFF;
  auto dialog = std::make_unique<TvlkPlotOptionsDlg>();
  dialog->SetPlotSettings(settings);
  return dialog;
}

std::unique_ptr<QWidget> MakeTextDialogPage() {
  auto dialog = std::make_unique<TvlkFormatTextDlg>();
  // The plot stays with the dialog, whose anchor switch converts on it.
  auto* plot = new TvlkPlot(dialog.get());
  // As a child widget the plot would otherwise be shown with the dialog; hidden, it only serves
  // the anchor conversion and is deleted together with its parent.
  plot->hide();
  FillSmallPlot(*plot);
  TvlkTextSettings text(plot->Surface());
  text.Text.Value = "Freezing point";
  // 30° in radians: 30 · π / 180 ≈ 0.5236.
  text.SetAngle(30 * std::numbers::pi / 180);
  text.PosX = 2;
  text.PosY = 5;
  dialog->SetTextSettings(text);
  return dialog;
}

std::unique_ptr<QWidget> MakePageSetupPage() {
  TvlkPrintSettings settings;
  settings.XLeft.IntValue = 25;
  settings.AddWidth.IntValue = 1;
  auto dialog = std::make_unique<TvlkPagePrintSetupDlg>(nullptr);
  dialog->SetPrintSettings(settings);
  dialog->SetPrinterLimits();
  return dialog;
}

std::unique_ptr<QWidget> MakeTimePage() {
  auto dialog = std::make_unique<TvlkTimeDlg>();
  dialog->SetTime(1e7, 0, 200000);
  return dialog;
}

std::unique_ptr<QWidget> MakeMouseSelectPage() {
  auto dialog = std::make_unique<TvlkMouseselectDlg>();
  dialog->SetLimits(3600, 7200, 0.5, 12.5);
  dialog->SetSelectOption('z');
  dialog->SetXTimeMode();
  return dialog;
}

std::unique_ptr<QWidget> MakeDeltaPage() {
  auto dialog = std::make_unique<TvlkDeltaDlg>();
  // As a measurement writes them: with the desktop's decimal separator.
  const QChar separator = QLatin1Char(DecimalSeparator());
  // With ',' as separator this is "12,50", with '.' it is "12.50"; the Y field gets "-3,25" or
  // "-3.25" the same way.
  dialog->EditDeltaX->setText(QStringLiteral("12") + separator + QStringLiteral("50"));
  dialog->EditDeltaY->setText(QStringLiteral("-3") + separator + QStringLiteral("25"));
  return dialog;
}

// Each constant is initialised at program start-up by calling RegisterPage, which is how its page
// gets listed; the bool itself is not read in this file.
const bool kCurvePage = gallery::RegisterPage("plot-dialog-curve", "Edit selected curve", MakeCurveDialogPage);
const bool kFormatPage = gallery::RegisterPage("plot-dialog-format", "Plot format", MakePlotFormatPage);
const bool kTextPage = gallery::RegisterPage("plot-dialog-text", "Text format", MakeTextDialogPage);
const bool kPageSetupPage = gallery::RegisterPage("plot-dialog-page-setup", "Page setup", MakePageSetupPage);
const bool kTimePage = gallery::RegisterPage("plot-dialog-time", "Time", MakeTimePage);
const bool kMouseSelectPage = gallery::RegisterPage("plot-dialog-mouse-select", "Mouse select", MakeMouseSelectPage);
const bool kDeltaPage = gallery::RegisterPage("plot-dialog-delta", "Delta x,y", MakeDeltaPage);

}  // namespace
