#pragma once
// The page surface on a Qt paged device: a QPrinter (printers through CUPS)
// or a QPdfWriter (print to PDF, always available). The painter starts with
// the first page drawn, so a title set after BeginDoc still names the job.

#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include <functional>
#include <memory>

#include "controls/vlkPageSurface.h"

namespace quelvor {

class TvlkQtPageSurface final : public TvlkPageSurface {
 public:
  // The device must outlive the surface; its page layout and resolution are
  // read once, here.
  explicit TvlkQtPageSurface(QPrinter& printer);
  explicit TvlkQtPageSurface(QPdfWriter& writer);
  // A job inside a document that several jobs share (a report in one file):
  // BeginDoc takes the painter on a fresh sheet from startSheet, EndDoc
  // leaves the document open for the next job.
  TvlkQtPageSurface(QPrinter& printer, std::function<QPainter&()> startSheet);
  ~TvlkQtPageSurface() override;

  TPrinterPageInfo PageInfo() const override { return info_; }
  void BeginDoc() override;
  void NewPage() override;
  void EndDoc() override;
  int PageNumber() const override { return pageNumber_; }
  void SetTitle(const QString& title) override;

  void SetFont(const Font& font) override;
  Font CurrentFont() const override { return font_; }
  int TextWidth(const QString& text) const override;
  int LineHeight() const override;

  void TextOut(int x, int y, const QString& text, bool opaque) override;
  void Line(int x1, int y1, int x2, int y2, const Pen& pen) override;
  void Rectangle(const TPageRect& rect, const Pen& pen, const Brush& brush) override;

 private:
  TvlkQtPageSurface(QPagedPaintDevice& device, QPrinter* printer, QPdfWriter* writer);
  QPainter& Painter();

  QPagedPaintDevice& device_;
  QPrinter* printer_;
  QPdfWriter* writer_;
  TPrinterPageInfo info_;
  Font font_{"Arial", 10, {}, 0};
  QFont qfont_;
  std::unique_ptr<QPainter> painter_;
  std::function<QPainter&()> startSheet_;
  QPainter* sharedPainter_ = nullptr;
  int pageNumber_ = 0;
  bool pendingPage_ = false;  // NewPage asked for before anything was drawn
};

}  // namespace quelvor
