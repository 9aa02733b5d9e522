/*
 * Runs the printer pass of a plot surface. BeginPrint switches the surface into its print form and
 * records what it changed in a TSavedScreen. PreparePartsForPrinter then rescales axes, curves and
 * texts, and the drawing sequence paints onto the job's canvas with the watermark and the print
 * frame. TPrintGuard restores the screen form from the saved state on every exit and aborts a
 * document that was started but not finished, while TOrientationGuard gives the job its own
 * orientation back. The background fill, the curve count and the output check also serve the
 * clipboard and image passes.
 */
#include "plot/vlkPlotOutput.h"

#include <cmath>
#include <stdexcept>

#include "core/vlkTranslate.h"

namespace quelvor {

namespace {

constexpr double kMMPerInch = 25.4;

// Stays silent when the surface has no message boxes; otherwise the text is translated first, so
// callers pass the untranslated N_ marked text.
void ShowError(TvlkPlotSurface& surface, const char* text) {
  if (surface.Messages() != nullptr) surface.Messages()->ShowMessage(TranslateText(text));
}

// Millimetres to device pixels, rounded to the nearest; e.g. 10 mm at 11.81 px/mm gives 118.
int Pixels(double mm, double pixelsPerMM) { return static_cast<int>(std::nearbyint(mm * pixelsPerMM)); }

// The state BeginPrint changes, kept for the way back.
struct TSavedScreen {
  TPixelsPerMM pixelsPerMM;
  bool pageMode = false;
  double scaleFactor = 1;
  // The surface's printer metrics before the job's page metrics replaced them; RestoreAfterPrint
  // sets them back as they were, null included.
  const TvlkPrinterPageMetrics* printer = nullptr;
};

TSavedScreen BeginPrint(TvlkPlotSurface& surface, const TvlkPrintJob& job) {
  TvlkPlotSettings& settings = surface.PlotSettings();
  // Captured before any setter runs, so the restore sees the screen's resolution, page mode, scale
  // and printer.
  TSavedScreen saved{surface.GetPixelsPerMM(), surface.GetPageMode(), surface.GetScaleFactor(), surface.Printer()};
  // The plot fills the page of the printer that prints it, not the page it
  // shows on the screen.
  if (job.PageMetrics() != nullptr) surface.SetPrinter(job.PageMetrics());
  surface.SetPrinting(true);
  // The screen margins are stored before the print margins overwrite them; RestoreMargins in
  // RestoreAfterPrint undoes exactly this step.
  settings.SaveMarginsForPrint();
  // Page mode is switched on only when it was off; saved.pageMode later decides whether to switch
  // it off again or to restore the old scale.
  if (!saved.pageMode) surface.SetPageMode(true);
  surface.SetScaleFactor(1);
  // The plot takes the printable page, the printer's resolution and the
  // print margins less the unprintable borders.
  settings.PrintPage = true;
  settings.SetPrintMargins(surface.PrintSettings());
  // This must follow SetPrinter, because the page is read from the printer that is set by now.
  surface.PrinterInfoMM = GetPrinterPageInfoMM(surface.PrintSettings().PageOf(surface.Printer()));
  return saved;
}

void PreparePartsForPrinter(TvlkPlotSurface& surface, const TSavedScreen& saved) {
  const TvlkPrintSettings& print = surface.PrintSettings();
  const bool allBlack = print.AllBlack.Value;
  const int addWidth = print.AddWidth.IntValue;
  // The axes take the surface's resolution as it stands after BeginPrint, while the curves are
  // given the saved screen resolution.
  for (TvlkLogLinAxis* axis : {&surface.XAxis(), &surface.YAxis()})
    axis->PrepareForPrinter(surface.PixelsPerMMX(), surface.PixelsPerMMY(), allBlack, addWidth);
  surface.GetCurves().PrepareForPrint(saved.pixelsPerMM.X, saved.pixelsPerMM.Y, addWidth, allBlack);
  surface.Texts().PrepareForPrinter();
}

void RestoreAfterPrint(TvlkPlotSurface& surface, const TSavedScreen& saved) {
  TvlkPlotSettings& settings = surface.PlotSettings();
  const TvlkPrintSettings& print = surface.PrintSettings();
  // The undo order mirrors BeginPrint: printer, printing flag, texts, margins, then page mode.
  surface.SetPrinter(saved.printer);
  surface.SetPrinting(false);
  surface.Texts().RestoreFromPrinter();
  settings.RestoreMargins();
  settings.PrintPage = false;
  // A surface that was already in page mode keeps it, gets its old scale back and has its print
  // margins applied again; one that was not in page mode leaves it.
  if (saved.pageMode) {
    surface.SetScaleFactor(saved.scaleFactor);
    settings.SetPrintMargins(print);
  } else {
    surface.SetPageMode(false);
  }
  // The surface draws on its own canvas again, and its metrics, scale and text boxes are
  // recomputed for that canvas before the repaint.
  surface.SetDrawingCanvas(nullptr);
  const bool allBlack = print.AllBlack.Value;
  const int addWidth = print.AddWidth.IntValue;
  for (TvlkLogLinAxis* axis : {&surface.XAxis(), &surface.YAxis()})
    axis->RestoreFromPrinter(saved.pixelsPerMM.X, saved.pixelsPerMM.Y, allBlack, addWidth);
  surface.GetCurves().RestoreAfterPrint(allBlack);
  surface.UpdateMetrics(surface.OwnCanvas());
  surface.ComputeScale();
  surface.Texts().UpdateBoxes();
  if (surface.OnRepaint) surface.OnRepaint();
}

// The plot's orientation for the job's page, the job's own again afterwards.
class TOrientationGuard {
 public:
  // The job's orientation is recorded before it is overridden, so the destructor puts it back even
  // when printing throws.
  TOrientationGuard(TvlkPrintJob& job, TPrinterOrientation orientation) : job_(job), saved_(job.PageOrientation()) {
    job_.SetPageOrientation(orientation);
  }
  TOrientationGuard(const TOrientationGuard&) = delete;
  TOrientationGuard& operator=(const TOrientationGuard&) = delete;
  ~TOrientationGuard() { job_.SetPageOrientation(saved_); }

 private:
  TvlkPrintJob& job_;
  TPrinterOrientation saved_;
};

// Runs the restore when the pass leaves early, by error or exception.
class TPrintGuard {
 public:
  TPrintGuard(TvlkPlotSurface& surface, TvlkPrintJob& job, const TSavedScreen& saved)
      : surface_(surface), job_(job), saved_(saved) {}
  TPrintGuard(const TPrintGuard&) = delete;
  TPrintGuard& operator=(const TPrintGuard&) = delete;
  ~TPrintGuard() {
    // A document that was begun but not finished is aborted before the surface is restored, so a
    // draw or EndDoc that throws leaves no half-done job.
    if (docStarted_ && !finished_) job_.AbortDoc();
    RestoreAfterPrint(surface_, saved_);
  }
  void DocStarted() { docStarted_ = true; }
  void Finished() { finished_ = true; }

 private:
  TvlkPlotSurface& surface_;
  TvlkPrintJob& job_;
  // A reference, so the TSavedScreen must outlive the guard; in RunPrintJob it is declared before
  // the guard and so is destroyed after it.
  const TSavedScreen& saved_;
  bool docStarted_ = false;
  bool finished_ = false;
};

}  // namespace

int PlotCurveCount(TvlkPlotSurface& surface) {
  int count = 0;
  // Walks the curve list and every list chained behind it until the chain ends in a null link.
  for (const TvlkCurves* list = &surface.GetCurves(); list != nullptr; list = list->ChainedList())
    count += list->GetCount();
  return count;
}

bool CanOutputPlot(TvlkPlotSurface& surface) {
  // A plot never drawn gets the message; a drawn plot without curves returns false silently.
  if (!surface.Plotted()) {
    ShowError(surface, N_("No curves on plot"));
    return false;
  }
  return PlotCurveCount(surface) > 0;
}

void FillBackground(TvlkPlotSurface& surface, TvlkCanvas& canvas, int width, int height) {
  // The window colour paints nothing, so the canvas keeps the background it already has; e.g. a
  // fresh white bitmap stays white.
  if (surface.Color() == plotcolor::Window) return;
  const Pen pen = canvas.GetPen();
  canvas.SetBrush({BrushStyle::Solid, surface.Color()});
  // A clear pen, so only the brush paints; the rectangle reaches one pixel past every edge, so no
  // border row or column stays unfilled.
  canvas.SetPen({PenStyle::Clear, pen.color, pen.width});
  canvas.Rectangle({-1, -1, width + 1, height + 1});
  canvas.SetPen(pen);
}

TRect PrintFrameRect(TvlkPlotSurface& surface) {
  const TvlkPrintSettings& margins = surface.PrintSettings();
  const TPrinterPageInfoMM& page = surface.PrinterInfoMM;
  // Margins are measured from the paper edge, so the printer's unprintable offset is taken off
  // first, and a margin inside that offset gives 0; e.g. 20 mm against an offset of 4.2 mm at
  // 11.81 px/mm gives 187 px.
  const auto inside = [](int margin, float offset, double pixelsPerMM) {
    return margin > offset ? Pixels(margin - offset, pixelsPerMM) : 0;
  };
  const int left = inside(margins.XLeft.IntValue, page.OffsetX, page.PixelsPerMMX);
  const int right = inside(margins.XRight.IntValue, page.RightMargin, page.PixelsPerMMX);
  const int top = inside(margins.YTop.IntValue, page.OffsetY, page.PixelsPerMMY);
  const int bottom = inside(margins.YBottom.IntValue, page.BottomMargin, page.PixelsPerMMY);
  const TvlkPlotSettings& settings = surface.PlotSettings();
  // Right and bottom are counted inwards from the plot's width and height.
  return {left, top, settings.PlotWidth - right, settings.PlotHeight - bottom};
}

void DrawPrintFrame(TvlkPlotSurface& surface, TvlkCanvas& canvas, bool frame, TPixelsPerMM screen) {
  const Pen pen = canvas.GetPen();
  canvas.SetPen({PenStyle::Solid, plotcolor::Black, 1});
  const TRect box = PrintFrameRect(surface);
  // The screen resolution must be above zero, since the printed size of the watermark divides by
  // it.
  if (const auto& mark = surface.WaterMark(); mark && screen.X > 0 && screen.Y > 0) {
    // The picture keeps its screen size on paper.
    const TPrinterPageInfoMM& page = surface.PrinterInfoMM;
    // Screen pixels are scaled by printer over screen pixels per mm and truncated; e.g. 100 px at
    // 3.78 px/mm on screen and 23.62 px/mm on paper give 624.
    const double width = std::trunc(page.PixelsPerMMX * mark->Width / screen.X);
    const double height = std::trunc(page.PixelsPerMMY * mark->Height / screen.Y);
    canvas.StretchDraw(TvlkPlotSurface::GetWaterMarkRect(surface.WaterMarkPos(), box.Left, box.Top, box.Right,
                                                         box.Bottom, width, height),
                       *mark);
  }
  if (frame) {
    // Drawn with the black one-pixel pen set above; the caller's pen is put back afterwards.
    canvas.MoveTo({box.Left, box.Top});
    canvas.LineTo({box.Right, box.Top});
    canvas.LineTo({box.Right, box.Bottom});
    canvas.LineTo({box.Left, box.Bottom});
    canvas.LineTo({box.Left, box.Top});
  }
  canvas.SetPen(pen);
}

namespace {

void RunPrintJob(TvlkPlotSurface& surface, TvlkPrintJob& job) {
  // Declared first so that it is destroyed last, after TPrintGuard has restored the surface; the
  // saved state is declared before the guard that refers to it.
  const TOrientationGuard orientation(job, surface.PrintSettings().PaperOrientation.Value());
  const TSavedScreen saved = BeginPrint(surface, job);
  TPrintGuard guard(surface, job, saved);
  // BeginDoc may throw before DocStarted runs; the guard then restores the surface without
  // aborting a document that never started.
  TvlkCanvas& canvas = job.BeginDoc();
  guard.DocStarted();
  surface.SetDrawingCanvas(&canvas);
  const TvlkPlotSettings& settings = surface.PlotSettings();
  FillBackground(surface, canvas, settings.PlotWidth, settings.PlotHeight);
  PreparePartsForPrinter(surface, saved);
  surface.ComputeScale();
  // A second ComputeScale runs only when AdjustMargins reports a change for this canvas.
  if (surface.AdjustMargins(canvas)) surface.ComputeScale();
  surface.Texts().UpdateBoxes();
  const bool frame = surface.PrintSettings().FramePlot.Value;
  // The watermark is sized from the job's screen resolution, not from the surface's.
  const TPixelsPerMM screen = job.ScreenPixelsPerMM();
  surface.DrawSequence(
      canvas, TDrawTo::dtPrinter, [&](TvlkCanvas& c) { DrawPrintFrame(surface, c, frame, screen); }, false);
  // If EndDoc throws, Finished is never reached and the guard aborts the document.
  job.EndDoc();
  guard.Finished();
}

}  // namespace

bool PrintPlot(TvlkPlotSurface& surface, TvlkPrintJob& job) {
  // A plot not yet drawn, and one without curves, return false without a message; only a missing
  // printer is reported.
  if (!surface.Plotted()) return false;
  if (!job.HasPrinter()) {
    ShowError(surface, N_("There are no printers on this computer!"));
    return false;
  }
  if (PlotCurveCount(surface) == 0) return false;
  try {
    RunPrintJob(surface, job);
    return true;
  } catch (const EvlkPrinterError&) {
    throw;
  } catch (const std::exception& error) {
    if (surface.Messages() != nullptr)
      surface.Messages()->ShowMessage(TranslateText("The plot could not be printed:") + " " + error.what());
    return false;
  }
}

bool PrintPlotWithDialog(TvlkPlotSurface& surface, TvlkPrintJob& job, const std::function<bool()>& askPrinter) {
  if (!surface.Plotted()) {
    ShowError(surface, N_("No curves on plot"));
    return false;
  }
  if (!job.HasPrinter()) {
    ShowError(surface, N_("There are no printers on this computer!"));
    return false;
  }
  // The copies chosen in the dialog are not used: one copy is printed.
  if (!askPrinter || !askPrinter()) return false;
  // PrintPlot checks the drawn plot and the printer once more, then adds its own check of the
  // curve count.
  return PrintPlot(surface, job);
}


}  // namespace quelvor
