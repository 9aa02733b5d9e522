#pragma once
// The printed report: the Notepad, the chosen property plots, property
// tables and compare plots and the compare table, in this order, as jobs on
// one document with page numbers running on from job to job. Each job starts
// on a new sheet; a printer that writes a PDF file gets the whole report in
// that one file.

#include <QPageLayout>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

#include "plot/vlkPlotOutput.h"
#include "plot/vlkPlotOutputQt.h"

class QPainter;
class QPlainTextEdit;
class QPrinter;

namespace quelvor {

class TvlkCanvas;
class TvlkPageSurface;

class TReportDocument : public TvlkPrintJob {
 public:
  explicit TReportDocument(QPrinter& printer);
  ~TReportDocument() override;
  TReportDocument(const TReportDocument&) = delete;
  TReportDocument& operator=(const TReportDocument&) = delete;

  QPrinter& Printer() { return printer_; }
  // The painter on a fresh sheet: the document's first, or a new one.
  // Throws EvlkPrinterError when the printer refuses.
  QPainter& StartSheet();
  // A surface for a text or table job on the next sheets.
  std::unique_ptr<TvlkPageSurface> NewSurface();
  // Ends the document; throws EvlkPrinterError when the printer cannot
  // finish it. A document that goes unfinished is ended unchecked.
  void Finish();
  bool Started() const { return painter_ != nullptr; }

  // A plot job on the next sheet.
  bool HasPrinter() const override { return sheet_.HasPrinter(); }
  const TvlkPrinterPageMetrics* PageMetrics() const override { return &sheet_; }
  TPrinterOrientation PageOrientation() const override { return sheet_.PageOrientation(); }
  void SetPageOrientation(TPrinterOrientation orientation) override { sheet_.SetPageOrientation(orientation); }
  TvlkCanvas& BeginDoc() override;
  void EndDoc() override;
  void AbortDoc() override { EndDoc(); }
  TPixelsPerMM ScreenPixelsPerMM() const override { return sheet_.ScreenPixelsPerMM(); }

 private:
  QPrinter& printer_;
  TvlkQtPrinter sheet_;
  std::unique_ptr<QPainter> painter_;
  std::unique_ptr<TvlkCanvas> canvas_;
};

// The printer's orientation set for a job and put back when the guard goes.
class TPrinterOrientationGuard {
 public:
  TPrinterOrientationGuard(QPrinter& printer, QPageLayout::Orientation orientation);
  ~TPrinterOrientationGuard();
  TPrinterOrientationGuard(const TPrinterOrientationGuard&) = delete;
  TPrinterOrientationGuard& operator=(const TPrinterOrientationGuard&) = delete;

 private:
  QPrinter& printer_;
  QPageLayout::Orientation saved_;
};

// The Notepad as one job: title "Quelvor", the print date under "Printed:",
// "Courier New" 8 pt, a new page at every line "\p", page numbers from page
// on; page holds the next page number afterwards.
void PrintNotepad(TReportDocument& document, const QPlainTextEdit& notepad, int& page);

// Pages of the window that a report prints (the plot and table pages
// register themselves with the window).
struct TReportPages {
  // Brings the pages up to date before the report lists them (may be empty).
  std::function<void()> Prepare;
  std::function<QStringList()> Captions;
  // Prints page i when flags[i] is set; page runs on.
  std::function<void(const std::vector<bool>& flags, int& page, TReportDocument& document)> Print;
  // The captions of the pages flagged that have nothing to print (a plot
  // page without curves); the report says it left them out (may be empty).
  std::function<QStringList(const std::vector<bool>& flags)> NothingToPrint;
};
using TReportTablePrint = std::function<void(int& page, TReportDocument& document)>;

}  // namespace quelvor
