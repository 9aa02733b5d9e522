/*
 * Stores each drawing call as a TCanvasOp instead of drawing it. MakeOp copies the pen, pen mode,
 * brush and font current at the call, so later state changes never alter an op already recorded.
 * Rectangle-shaped calls go through Record, which stores two corners. Ops pile up in call order
 * until Clear; Ops and OpsOf read them back.
 */
#include "plot/vlkRecordingCanvas.h"

#include <algorithm>

namespace quelvor {

namespace {

// Characters, not bytes: a UTF-8 continuation byte starts no character.
int CharacterCount(std::string_view text) {
  // Example: "né" is the bytes 6E C3 A9. A9 is a continuation byte, so the count is 2.
  return static_cast<int>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

}  // namespace

TvlkRecordingCanvas::TvlkRecordingCanvas(std::optional<TPixelsPerMM> pixelsPerMM) : pixelsPerMM_(pixelsPerMM) {}

TCanvasOp TvlkRecordingCanvas::MakeOp(TCanvasOp::Kind kind, std::vector<TPoint> points) const {
  TCanvasOp op;
  op.kind = kind;
  op.points = std::move(points);
  op.pen = GetPen();
  op.penMode = GetPenMode();
  op.brush = GetBrush();
  op.font = GetFont();
  return op;
}

void TvlkRecordingCanvas::Record(TCanvasOp::Kind kind, const TRect& rect) {
  // The corners are stored exactly as given, not put in order.
  ops_.push_back(MakeOp(kind, {{rect.Left, rect.Top}, {rect.Right, rect.Bottom}}));
}

void TvlkRecordingCanvas::DrawLine(TPoint from, TPoint to) {
  ops_.push_back(MakeOp(TCanvasOp::Kind::Line, {from, to}));
}

void TvlkRecordingCanvas::Rectangle(const TRect& rect) { Record(TCanvasOp::Kind::Rectangle, rect); }

// Only the target rectangle is recorded; the picture itself is not kept.
void TvlkRecordingCanvas::StretchDraw(const TRect& rect, const TvlkPicture&) {
  Record(TCanvasOp::Kind::Picture, rect);
}

void TvlkRecordingCanvas::Ellipse(const TRect& rect) { Record(TCanvasOp::Kind::Ellipse, rect); }

void TvlkRecordingCanvas::Polygon(std::span<const TPoint> points) {
  ops_.push_back(MakeOp(TCanvasOp::Kind::Polygon, {points.begin(), points.end()}));
}

void TvlkRecordingCanvas::FillRect(const TRect& rect) { Record(TCanvasOp::Kind::FillRect, rect); }

void TvlkRecordingCanvas::SetPixel(TPoint point, ColorValue color) {
  TCanvasOp op = MakeOp(TCanvasOp::Kind::Pixel, {point});
  op.color = color;
  ops_.push_back(std::move(op));
}

void TvlkRecordingCanvas::DrawFocusRect(const TRect& rect) { Record(TCanvasOp::Kind::FocusRect, rect); }

void TvlkRecordingCanvas::DrawText(TPoint topLeft, std::string_view text, double angleDegrees) {
  TCanvasOp op = MakeOp(TCanvasOp::Kind::Text, {topLeft});
  op.text = std::string(text);
  op.angleDegrees = angleDegrees;
  ops_.push_back(std::move(op));
}

TTextExtent TvlkRecordingCanvas::TextExtent(std::string_view text) const {
  // The integer division truncates. Example: 5 characters at size 10 measure 35 × 16, and one
  // character at size 9 is 63 / 10 = 6 pixels wide.
  return {CharacterCount(text) * GetFont().size * 7 / 10, GetFont().size * 16 / 10};
}

std::vector<TCanvasOp> TvlkRecordingCanvas::OpsOf(TCanvasOp::Kind kind) const {
  std::vector<TCanvasOp> found;
  // The ops are copied, so the result stays valid after Clear.
  std::copy_if(ops_.begin(), ops_.end(), std::back_inserter(found),
               [kind](const TCanvasOp& op) { return op.kind == kind; });
  return found;
}

}  // namespace quelvor
