/*
 * BeginDoc, NewPage and EndDoc only move counters, and each drawing call builds a TRecordedPageOp
 * that Record stamps with the current page and font and appends. Printing() is pageNumber_ above
 * 0, so a nested BeginDoc, or a page break or drawing outside a job, throws std::logic_error.
 */
#include "controls/vlkRecordingPageSurface.h"

#include <stdexcept>
#include <utility>

namespace quelvor {

void TvlkRecordingPageSurface::BeginDoc() {
  if (Printing()) throw std::logic_error("A print job is already running");
  pageNumber_ = 1;
  // Pages counts the current or last job only, while jobs_ adds up every BeginDoc over the
  // surface's life.
  pages_ = 1;
  ++jobs_;
}

void TvlkRecordingPageSurface::NewPage() {
  if (!Printing()) throw std::logic_error("Printing has not begun");
  ++pageNumber_;
  ++pages_;
}

void TvlkRecordingPageSurface::EndDoc() {
  if (!Printing()) throw std::logic_error("Printing has not begun");
  pageNumber_ = 0;
}

int TvlkRecordingPageSurface::TextWidth(const QString& text) const {
  // Every character has the same width: 5 characters at 10 pt and 300 dpi give 5 * trunc(3000 /
  // 144) = 5 * 20 = 100 pixels.
  return static_cast<int>(text.size()) * static_cast<int>(font_.size * info_.DpiX / 144);
}

int TvlkRecordingPageSurface::LineHeight() const { return static_cast<int>(1.2 * font_.size * info_.DpiY / 72); }

void TvlkRecordingPageSurface::Record(TRecordedPageOp op) {
  if (!Printing()) throw std::logic_error("Printing has not begun");
  // Page and font are taken at drawing time, so a later SetFont leaves ops already recorded as
  // they were.
  op.page = pageNumber_;
  op.font = font_;
  ops_.push_back(std::move(op));
}

void TvlkRecordingPageSurface::TextOut(int x, int y, const QString& text, bool opaque) {
  TRecordedPageOp op;
  op.kind = TRecordedPageOp::Kind::Text;
  // A text's rect spans its measured width and one line height from the given corner.
  op.rect = {x, y, x + TextWidth(text), y + LineHeight()};
  op.text = text;
  op.opaque = opaque;
  Record(std::move(op));
}

void TvlkRecordingPageSurface::Line(int x1, int y1, int x2, int y2, const Pen& pen) {
  TRecordedPageOp op;
  op.kind = TRecordedPageOp::Kind::Line;
  op.rect = {x1, y1, x2, y2};
  op.pen = pen;
  Record(std::move(op));
}

void TvlkRecordingPageSurface::Rectangle(const TPageRect& rect, const Pen& pen, const Brush& brush) {
  TRecordedPageOp op;
  op.kind = TRecordedPageOp::Kind::Rectangle;
  op.rect = rect;
  op.pen = pen;
  op.brush = brush;
  Record(std::move(op));
}

std::vector<TRecordedPageOp> TvlkRecordingPageSurface::Texts(int page) const {
  std::vector<TRecordedPageOp> texts;
  // Page 0 selects every page, since recorded pages start at 1.
  for (const TRecordedPageOp& op : ops_)
    if (op.kind == TRecordedPageOp::Kind::Text && (page == 0 || op.page == page)) texts.push_back(op);
  return texts;
}

const TRecordedPageOp* TvlkRecordingPageSurface::FindText(const QString& text) const {
  for (const TRecordedPageOp& op : ops_)
    if (op.kind == TRecordedPageOp::Kind::Text && op.text == text) return &op;
  return nullptr;
}

}  // namespace quelvor
