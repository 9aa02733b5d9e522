/*
 * Builds one printed document for the whole report. A single QPainter is begun on the printer the
 * first time a sheet is asked for, and each later request turns the printer to a new page, so
 * text, table and plot jobs share one stream of pages. Text and table jobs get a page surface that
 * fetches sheets through StartSheet. Plot jobs go through the TvlkPrintJob interface, where
 * BeginDoc wraps a fresh sheet's painter in a canvas and EndDoc drops it. Finish must come last to
 * end the painter and report a failed end.
 */
#include "app/UReportPrint.h"

#include <QDateTime>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>

#include <stdexcept>

#include "controls/vlkQtPageSurface.h"
#include "controls/vlkQtText.h"
#include "controls/vlkTablePrint.h"
#include "plot/vlkQPainterCanvas.h"

namespace quelvor {

TReportDocument::TReportDocument(QPrinter& printer) : printer_(printer), sheet_(printer) {}

TReportDocument::~TReportDocument() {
  // The canvas draws through the painter, so it is dropped before the painter ends.
  canvas_.reset();
  if (painter_ && painter_->isActive()) painter_->end();
}

QPainter& TReportDocument::StartSheet() {
  if (!painter_) {
    auto painter = std::make_unique<QPainter>();
    // The painter is kept only after begin succeeds, so a refused start leaves Started() false and
    // the next call tries begin again.
    if (!painter->begin(&printer_)) throw EvlkPrinterError(ToUtf8(Tr("The printer could not start the document")));
    painter_ = std::move(painter);
  } else if (!printer_.newPage()) {
    throw EvlkPrinterError(ToUtf8(Tr("The printer could not start a new page")));
  }
  return *painter_;
}

std::unique_ptr<TvlkPageSurface> TReportDocument::NewSurface() {
  // The surface gets its sheets through this callback into this document, so it must not outlive
  // it.
  return std::make_unique<TvlkQtPageSurface>(printer_, [this]() -> QPainter& { return StartSheet(); });
}

TvlkCanvas& TReportDocument::BeginDoc() {
  canvas_ = std::make_unique<TvlkQPainterCanvas>(StartSheet());
  return *canvas_;
}

void TReportDocument::EndDoc() { canvas_.reset(); }

void TReportDocument::Finish() {
  canvas_.reset();
  // A document that never started counts as ended.
  const bool ended = !painter_ || painter_->end();
  // The painter goes even when end fails, so the destructor never ends it a second time.
  painter_.reset();
  if (!ended) throw EvlkPrinterError(ToUtf8(Tr("The printer could not finish the document")));
}

TPrinterOrientationGuard::TPrinterOrientationGuard(QPrinter& printer, QPageLayout::Orientation orientation)
    : printer_(printer), saved_(printer.pageLayout().orientation()) {
  printer_.setPageOrientation(orientation);
}

TPrinterOrientationGuard::~TPrinterOrientationGuard() { printer_.setPageOrientation(saved_); }

void PrintNotepad(TReportDocument& document, const QPlainTextEdit& notepad, int& page) {
  // The Notepad prints upright whatever orientation the last job left; the guard restores that
  // orientation on return, also when printing throws.
  const TPrinterOrientationGuard portrait(document.Printer(), QPageLayout::Portrait);
  // Dated as the report's tables are.
  const QString date = PrintedDateTime(QDateTime::currentDateTime());
  const std::unique_ptr<TvlkPageSurface> surface = document.NewSurface();
  PrintMemo(*surface, notepad, "Quelvor", Tr("Printed:") + " " + date, true, Tr("Page:"), page, "\\p", "Courier New",
            8, 8);
}

}  // namespace quelvor
