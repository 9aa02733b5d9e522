/*
 * Provides drawing services built on the data-to-pixel conversion that a subclass supplies. A
 * polyline in data coordinates starts with MoveToData or MoveToPixel, which set lineStarted_,
 * continues with LineToData, and ends with EndLine. LineToData on a line that has not started
 * moves instead of drawing, so the first point of a curve draws nothing. The symbol and
 * point-label helpers change the canvas pen, brush and font for their own drawing and put back
 * what they changed.
 */
#include "plot/vlkSurfaceView.h"

#include <algorithm>
#include <numbers>
#include <utility>

#include "plot/CvlkCurvebase.h"
#include "plot/vlkGrphUtil.h"

namespace quelvor {

void TvlkSurfaceView::MoveToPixel(TvlkCanvas& canvas, TPoint pixel) {
  canvas.MoveTo(pixel);
  lineStarted_ = true;
}

// This neither checks nor sets lineStarted_; it draws from the canvas's current pen position.
void TvlkSurfaceView::LineToPixel(TvlkCanvas& canvas, TPoint pixel) { canvas.LineTo(pixel); }

void TvlkSurfaceView::MoveToData(TvlkCanvas& canvas, double x, double y) { MoveToPixel(canvas, DataToPixel(x, y)); }

void TvlkSurfaceView::LineToData(TvlkCanvas& canvas, double x, double y) {
  if (lineStarted_)
    canvas.LineTo(DataToPixel(x, y));
  else
    MoveToData(canvas, x, y);
}

void TvlkSurfaceView::SetDataPixel(TvlkCanvas& canvas, ColorValue color, double x, double y) {
  canvas.SetPixel(DataToPixel(x, y), color);
}

void TvlkSurfaceView::DrawSymbol(TvlkCanvas& canvas, ColorValue color, double x, double y, int size,
                                 int symbolType) {
  const TPoint at = DataToPixel(x, y);
  // h is half the size, at least 1. Example: size 7 gives h 3, so the box spans at.X - 3 to at.X +
  // 3. Sizes 0 to 3 all give h 1.
  const int h = std::max(size / 2, 1);
  const Brush brush = canvas.GetBrush();
  const Pen pen = canvas.GetPen();
  canvas.SetPen(Pen{pen.style, color, pen.width});
  // Types from 4 up get a solid brush and the shape of type - 4. Type 7 and above, and negative
  // types, match no case and draw nothing.
  const bool filled = symbolType >= 4;
  canvas.SetBrush(Brush{filled ? BrushStyle::Solid : BrushStyle::Clear, color});
  const TRect box{at.X - h, at.Y - h, at.X + h, at.Y + h};
  switch (filled ? symbolType - 4 : symbolType) {
    case 0:
      canvas.Rectangle(box);
      break;
    case 1:
      canvas.Ellipse(box);
      break;
    case 2: {
      const TPoint corners[] = {{at.X, at.Y - h}, {at.X + h, at.Y + h}, {at.X - h, at.Y + h}};
      canvas.Polygon(corners);
      break;
    }
    default:
      break;
  }
  // The star is made only for type 3: two diagonals of the box plus a vertical and a horizontal
  // stroke through the centre.
  if (symbolType == 3) {
    const std::pair<TPoint, TPoint> strokes[] = {{{box.Left, box.Top}, {box.Right, box.Bottom}},
                                                 {{box.Left, box.Bottom}, {box.Right, box.Top}},
                                                 {{at.X, box.Top}, {at.X, box.Bottom}},
                                                 {{box.Left, at.Y}, {box.Right, at.Y}}};
    for (const auto& [from, to] : strokes) {
      canvas.MoveTo(from);
      canvas.LineTo(to);
    }
  }
  canvas.SetBrush(brush);
  canvas.SetPen(pen);
}

void TvlkSurfaceView::DrawVerticalText(TvlkCanvas& canvas, TPoint pixel, std::string_view text) {
  // The angle goes to RotatedTextOut in radians, as a quarter turn.
  RotatedTextOut(canvas, pixel.X, pixel.Y, text, std::numbers::pi / 2);
}

void TvlkSurfaceView::DrawTextLeftMiddle(TvlkCanvas& canvas, TPoint pixel, std::string_view text) {
  TextOutLeftMiddle(canvas, pixel.X, pixel.Y, text);
}

void TvlkSurfaceView::DrawTextBottomCenter(TvlkCanvas& canvas, TPoint pixel, std::string_view text) {
  TextOutBottomCenter(canvas, pixel.X, pixel.Y, text);
}

namespace {

// Top-left corner of a point label of extent (w, h) at pixel (x, y); n is the
// width of the letter "n", the gap between point and text.
TPoint PointLabelCorner(TPointLabelDirection direction, int x, int y, int w, int h, int n) {
  switch (direction) {
    case TPointLabelDirection::pldNorth:
      // Example: with w 30, h 12 and n 6 at (100, 100), the corner is (85, 80). The label is
      // centred above the point, and its bottom edge sits n + 2 = 8 pixels higher than the point.
      return {x - w / 2, y - h - n - 2};
    case TPointLabelDirection::pldNorthEast:
      return {x + n, y - n - h / 2 - 2};
    case TPointLabelDirection::pldEast:
      return {x + n, y - h / 2};
    case TPointLabelDirection::pldSouthEast:
      return {x + n, y + n - h / 2 + 2};
    case TPointLabelDirection::pldSouth:
      return {x - w / 2, y + n + 1};
    case TPointLabelDirection::pldSouthWest:
      return {x - n - w, y + n - h / 2 + 2};
    case TPointLabelDirection::pldWest:
      return {x - w - n, y - h / 2};
    case TPointLabelDirection::pldNorthWest:
      return {x - w - n, y - n - h / 2 - 2};
  }
  // A direction not listed puts the label's top-left corner on the point itself.
  return {x, y};
}

}  // namespace

void TvlkSurfaceView::DrawPointLabel(TvlkCanvas& canvas, const TvlkCoordinate& point, bool mark) {
  const TPoint at = DataToPixel(point.X, point.Y);
  const Font font = canvas.GetFont();
  const Brush brush = canvas.GetBrush();
  if (mark) {
    const TPoint r = PointMarkRadii();
    // A Clear brush makes the mark an outline only, drawn with the current pen.
    canvas.SetBrush({BrushStyle::Clear, brush.color});
    canvas.Ellipse({at.X - r.X, at.Y - r.Y, at.X + r.X, at.Y + r.Y});
  }
  // The label font is applied before measuring, so the extent and the width of "n" are taken in
  // the font the label is drawn with.
  point.PointLabelFont.ApplyTo(canvas);
  // A solid brush in the caller's brush colour serves as the label's background.
  canvas.SetBrush({BrushStyle::Solid, brush.color});
  const std::string& text = point.PointLabelText.Value;
  const TTextExtent extent = canvas.TextExtent(text);
  const int n = canvas.TextWidth("n");
  canvas.TextOut(PointLabelCorner(point.PointDirection.Value, at.X, at.Y, extent.Width, extent.Height, n), text);
  // Font and brush are restored; the pen is never touched here.
  canvas.SetFont(font);
  canvas.SetBrush(brush);
}

}  // namespace quelvor
