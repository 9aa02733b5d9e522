/*
 * Draws the abstract page surface's text, lines and rectangles on a Qt paged device through a
 * QPainter that Painter() begins lazily, on the first drawing or page break, and EndDoc or the
 * destructor ends. With a startSheet function the painter comes from a document that several jobs
 * share: BeginDoc takes it, and EndDoc forgets it without ending it. The font is kept both as the
 * core Font, for its colour, and as a QFont for drawing and measuring. pageNumber_ of 0 means no
 * job is running.
 */
#include "controls/vlkQtPageSurface.h"

#include <QFontMetrics>
#include <QGuiApplication>

#include <stdexcept>

#include "controls/vlkQtColor.h"
#include "controls/vlkQtIniValues.h"
#include "controls/vlkQtText.h"
#include "core/vlkTitleFileName.h"

namespace quelvor {

namespace {

// Palette the colour conversions resolve against, read from the application again at each drawing
// call.
QPalette PrintPalette() { return QGuiApplication::palette(); }

}  // namespace

TvlkQtPageSurface::TvlkQtPageSurface(QPagedPaintDevice& device, QPrinter* printer, QPdfWriter* writer)
    : device_(device), printer_(printer), writer_(writer), info_(PageInfoOf(device)), qfont_(ToQFont(font_)) {}

TvlkQtPageSurface::TvlkQtPageSurface(QPrinter& printer) : TvlkQtPageSurface(printer, &printer, nullptr) {}

TvlkQtPageSurface::TvlkQtPageSurface(QPdfWriter& writer) : TvlkQtPageSurface(writer, nullptr, &writer) {}

TvlkQtPageSurface::TvlkQtPageSurface(QPrinter& printer, std::function<QPainter&()> startSheet)
    : TvlkQtPageSurface(printer, &printer, nullptr) {
  startSheet_ = std::move(startSheet);
}

TvlkQtPageSurface::~TvlkQtPageSurface() {
  // Only a painter this surface began is ended here; a shared painter is left to whoever supplied
  // it.
  if (painter_ && painter_->isActive()) painter_->end();
}

void TvlkQtPageSurface::BeginDoc() {
  // A painter left from an earlier job is dropped, so the next drawing begins a fresh one on the
  // device.
  painter_.reset();
  if (startSheet_) sharedPainter_ = &startSheet_();
  pageNumber_ = 1;
}

QPainter& TvlkQtPageSurface::Painter() {
  // Drawing or a page break outside BeginDoc and EndDoc throws instead of opening the device.
  if (pageNumber_ == 0) throw std::logic_error("Printing has not begun");
  if (sharedPainter_ != nullptr) return *sharedPainter_;
  // begin() is where the device opens its document; a failure is raised as a translated error and
  // leaves painter_ empty, so a later call tries again.
  if (!painter_) {
    auto painter = std::make_unique<QPainter>();
    if (!painter->begin(&device_)) throw std::runtime_error(ToUtf8(Tr("The printer could not start the document")));
    painter_ = std::move(painter);
  }
  return *painter_;
}

void TvlkQtPageSurface::NewPage() {
  // Ensures the document is open, so the first page exists before newPage adds the next.
  Painter();
  if (!device_.newPage()) throw std::runtime_error(ToUtf8(Tr("The printer could not start a new page")));
  ++pageNumber_;
}

void TvlkQtPageSurface::EndDoc() {
  // A shared job leaves the document open for the next job and only clears its own state.
  if (sharedPainter_ != nullptr) {
    sharedPainter_ = nullptr;
    pageNumber_ = 0;
    return;
  }
  QPainter& painter = Painter();
  const bool ended = painter.end();
  // Cleared before any throw, so even a failed end leaves no painter and no running job.
  painter_.reset();
  pageNumber_ = 0;
  if (!ended) throw std::runtime_error(ToUtf8(Tr("The printer could not finish the document")));
}

void TvlkQtPageSurface::SetTitle(const QString& title) {
  // The print dialog proposes the document name as the PDF file's name.
  if (printer_ != nullptr) printer_->setDocName(ToQString(FileNameFromTitle(ToUtf8(title))));
  if (writer_ != nullptr) writer_->setTitle(title);
}

void TvlkQtPageSurface::SetFont(const Font& font) {
  font_ = font;
  qfont_ = ToQFont(font);
}

int TvlkQtPageSurface::TextWidth(const QString& text) const {
  // Measured against the device, so widths are in its pixels at its resolution, not in screen
  // pixels.
  return QFontMetrics(qfont_, &device_).horizontalAdvance(text);
}

int TvlkQtPageSurface::LineHeight() const { return QFontMetrics(qfont_, &device_).lineSpacing(); }

void TvlkQtPageSurface::TextOut(int x, int y, const QString& text, bool opaque) {
  QPainter& painter = Painter();
  painter.setFont(qfont_);
  // y is the text's top but drawText takes the baseline: with an ascent of 40, TextOut at y 100
  // draws on baseline 140.
  const QFontMetrics metrics = painter.fontMetrics();
  // The opaque background covers the text's advance and the font's full height in white.
  if (opaque) painter.fillRect(x, y, metrics.horizontalAdvance(text), metrics.height(), Qt::white);
  painter.setPen(FontColor(font_, PrintPalette()));
  painter.drawText(x, y + metrics.ascent(), text);
}

void TvlkQtPageSurface::Line(int x1, int y1, int x2, int y2, const Pen& pen) {
  QPainter& painter = Painter();
  painter.setPen(ToQPen(pen, PrintPalette()));
  painter.drawLine(x1, y1, x2, y2);
}

void TvlkQtPageSurface::Rectangle(const TPageRect& rect, const Pen& pen, const Brush& brush) {
  QPainter& painter = Painter();
  // TPageRect's Right and Bottom lie outside it, QRect's corners inside: Left 10, Right 20 gives a
  // box from 10 to 19, 10 pixels wide.
  const QRect box(QPoint(rect.Left, rect.Top), QPoint(rect.Right - 1, rect.Bottom - 1));
  if (brush.style != BrushStyle::Clear) painter.fillRect(box, ToQBrush(brush, PrintPalette()));
  if (pen.style == PenStyle::Clear) return;
  painter.setPen(ToQPen(pen, PrintPalette()));
  painter.setBrush(Qt::NoBrush);
  // An outline drawn with a pen covers one pixel more to the right and below, so it is pulled in
  // by one to stay on the filled box.
  painter.drawRect(box.adjusted(0, 0, -1, -1));
}

}  // namespace quelvor
