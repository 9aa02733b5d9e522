#pragma once
// A plot leaving the screen: the printer pass of the plot surface and the
// steps it shares with the clipboard and image passes. Printing switches the
// surface into its print form (printer metrics and margins, page mode at scale
// 1, axes, curves and texts in print widths) and back again on every exit,
// also when the printer fails part-way.

#include <functional>
#include <stdexcept>
#include <string>

#include "plot/CvlkPlotSurface.h"

namespace quelvor {

// The printer failed the whole job (it cannot start the document or a new
// sheet, or finish the document): no plot of the job can print any more.
class EvlkPrinterError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One print job on the current printer.
class TvlkPrintJob {
 public:
  virtual ~TvlkPrintJob() = default;
  virtual bool HasPrinter() const = 0;
  // The page metrics of the printer the job prints on, which the plot is laid
  // out for while it prints; none: the surface's printer metrics.
  virtual const TvlkPrinterPageMetrics* PageMetrics() const { return nullptr; }
  // The orientation of the next page the job starts.
  virtual TPrinterOrientation PageOrientation() const = 0;
  virtual void SetPageOrientation(TPrinterOrientation orientation) = 0;
  // Starts the document; the canvas stays valid until EndDoc or AbortDoc.
  // Throws EvlkPrinterError when the printer cannot start, EndDoc when it
  // cannot finish.
  virtual TvlkCanvas& BeginDoc() = 0;
  virtual void EndDoc() = 0;
  // Ends a job that failed; nothing is printed.
  virtual void AbortDoc() = 0;
  // The screen's dots per inch, for watermarks kept at their screen size.
  virtual TPixelsPerMM ScreenPixelsPerMM() const = 0;
};

// The surface colour over (-1, -1, width + 1, height + 1), nothing for the
// window colour.
void FillBackground(TvlkPlotSurface& surface, TvlkCanvas& canvas, int width, int height);

// The print margins inside the printer's unprintable borders, in printer pixels.
TRect PrintFrameRect(TvlkPlotSurface& surface);
// The watermark inside the frame, then the frame itself when asked.
void DrawPrintFrame(TvlkPlotSurface& surface, TvlkCanvas& canvas, bool frame, TPixelsPerMM screen);

// Prints the plot in the orientation of its print settings (the job's
// orientation is put back afterwards): nothing before it was drawn or without
// curves; without a printer the error "There are no printers on this
// computer!". False when nothing was printed. A printer that fails the job
// (EvlkPrinterError) ends it for its caller: the error is passed on.
bool PrintPlot(TvlkPlotSurface& surface, TvlkPrintJob& job);

// The data-fit program's print command: "No curves on plot" before the plot
// was drawn, the no-printer error without a printer; otherwise askPrinter
// (the desktop's print dialog) and, when it is confirmed, PrintPlot.
bool PrintPlotWithDialog(TvlkPlotSurface& surface, TvlkPrintJob& job, const std::function<bool()>& askPrinter);

// "No curves on plot" before the plot was drawn, and false; true when an
// output may run (false and silent for a drawn plot without curves).
bool CanOutputPlot(TvlkPlotSurface& surface);

// The number of curves on the plot, chained lists included.
int PlotCurveCount(TvlkPlotSurface& surface);

}  // namespace quelvor
